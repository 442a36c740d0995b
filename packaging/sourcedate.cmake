# SPDX-License-Identifier: MIT

# The time that a build of these sources stands for, in seconds since 1970 (SOURCE_DATE_EPOCH, as
# reproducible builds define it): the variable's own value where it is set, else the date of the
# commit checked out, else (sources outside git) the time CMakeLists.txt was last changed, which
# an unpacked source archive keeps. Two builds of one commit thus carry the same dates.
#
#     include(sourcedate.cmake)
#     zorvex_source_date_epoch(<variable> <source folder>)
function(zorvex_source_date_epoch out source)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    find_program(ZORVEX_GIT git)
    if(ZORVEX_GIT)
        # Only the sources' own repository: an unpacked archive may lie inside another one.
        execute_process(COMMAND ${ZORVEX_GIT} -C ${source} rev-parse --show-toplevel
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
            RESULT_VARIABLE status)
        if(status EQUAL 0)
            file(REAL_PATH ${top} top)
            file(REAL_PATH ${source} source_path)
        endif()
        if(status EQUAL 0 AND top STREQUAL source_path)
            execute_process(COMMAND ${ZORVEX_GIT} -C ${source} log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE status)
            if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
                set(${out} ${epoch} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    file(TIMESTAMP ${source}/CMakeLists.txt epoch "%s" UTC)
    set(${out} ${epoch} PARENT_SCOPE)
endfunction()
