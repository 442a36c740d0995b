# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix and checks that the colony library came along whole:
# cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DPREFIX=<empty dir> -P colonyinstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(GLOB shipped RELATIVE ${SOURCE}/res/colonies ${SOURCE}/res/colonies/*)
list(LENGTH shipped count)
if(count LESS 7)
    message(FATAL_ERROR "the library holds only ${shipped}")
endif()
foreach(name ${shipped})
    file(READ ${SOURCE}/res/colonies/${name} expected)
    set(installed ${PREFIX}/share/zorvex3d/colonies/${name})
    if(NOT EXISTS ${installed})
        message(FATAL_ERROR "${name} is not installed in share/zorvex3d/colonies")
    endif()
    file(READ ${installed} actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${name} differs once installed")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
