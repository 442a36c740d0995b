# SPDX-License-Identifier: MIT

# Run by cpack on the staged files before it packs: strips the programs as Debian's dh_strip does,
# which also drops the compiler's .comment section that a plain strip leaves. Scripts (the
# plotter) are left as they are.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
if(NOT programs)
    message(FATAL_ERROR "no programs staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
    file(READ ${program} start LIMIT 2 HEX)
    if(start STREQUAL "2321") # "#!"
        continue()
    endif()
    execute_process(COMMAND ${CPACK_STRIP_PROGRAM} --remove-section=.comment --remove-section=.note
        ${program} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not strip ${program}")
    endif()
endforeach()
