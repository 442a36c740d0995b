# SPDX-License-Identifier: MIT

# Fails when a copy of the version differs from project()'s: the programs' --version, the
# changelog's newest entry, the metainfo's newest release, the manuals' footers and the package.
# (zorvex3d-plot, a script, keeps its copy in plot/zorvexplot/__init__.py.)
#
#     cmake -DVERSION=<x.y> -DCLI=<zorvex3d-cli> -DPLOT=<zorvex3d-plot> [-DPROGRAM=<zorvex3d>]
#           -DCHANGELOG=<file> [-DMETAINFO=<file>] -DMANUALS=<page;...>
#           -DCPACK_CONFIG=<CPackConfig.cmake> -P checkversion.cmake
cmake_policy(VERSION 3.25)
set(wrong "")

function(expect what actual expected)
    if(NOT actual STREQUAL expected)
        set(wrong "${wrong}\n  ${what}: '${actual}', not '${expected}'" PARENT_SCOPE)
    endif()
endfunction()

foreach(program IN ITEMS ${CLI} ${PLOT} ${PROGRAM})
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${program} --version
        OUTPUT_VARIABLE answer ERROR_QUIET)
    string(REGEX MATCH "^[^\n]*" answer "${answer}")
    expect("${name} --version" "${answer}" "${name} ${VERSION}")
endforeach()

file(STRINGS ${CHANGELOG} top LIMIT_COUNT 1)
string(REGEX REPLACE "^zorvex3d \\(([^)]*)\\).*" "\\1" top "${top}")
expect("the changelog's newest entry" "${top}" "${VERSION}")

if(METAINFO)
    file(READ ${METAINFO} metainfo)
    string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo}")
    expect("the metainfo's newest release" "${CMAKE_MATCH_1}" "${VERSION}")
endif()

foreach(page IN LISTS MANUALS)
    file(STRINGS ${page} th REGEX "^\\.TH " LIMIT_COUNT 1)
    # .TH TITLE SECTION DATE SOURCE MANUAL: the source is "program version".
    string(REGEX MATCH "\"(zorvex3d[a-z-]*) ([^\"]*)\" \"[^\"]*\"$" source "${th}")
    expect("the footer of ${page}" "${CMAKE_MATCH_2}" "${VERSION}")
endforeach()

include(${CPACK_CONFIG})
expect("the package" "${CPACK_PACKAGE_VERSION}" "${VERSION}")

if(wrong)
    message(FATAL_ERROR "copies of the version ${VERSION} (project() in CMakeLists.txt) differ:"
        "${wrong}")
endif()
