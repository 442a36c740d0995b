# SPDX-License-Identifier: MIT

# Writes the runner's manual: help2man's page from `zorvex3d-cli --help`, with a COMMANDS section
# that holds the text of every command the overview lists, as `zorvex3d-cli help COMMAND` prints
# it, and the hand-written sections of EXTRA. So the manual follows the program's own help and
# cannot drift from it, whatever commands and options come and go.
#
#     cmake -DCLI=<zorvex3d-cli> -DHELP2MAN=<help2man> -DNAME=<what the page's NAME says>
#           -DEXTRA=<file.h2m> -DCOLONIES=<folder> [-DBATCH=<folder>] -DINCLUDE=<file.h2m>
#           -DOUTPUT=<file.1> -P clicommands.cmake
#
# The plotter's manual is made the same way from zorvex3d-plot.
#
# The help is laid out for an 80-column terminal; the manual indents it, so it is set as roff
# rather than copied: paragraphs are filled, the lines of an option list (an indented line that
# starts with "-" or holds a gap of two spaces, with the deeper indented lines under it) become
# tagged paragraphs, and the other indented lines (examples) stay as they are, wrapped only where
# they would not fit.

cmake_policy(VERSION 3.25)

# The widest example line that the manual shows unwrapped: the 78 columns that man sets on an
# 80-column terminal, less the indent of a section's text.
set(VERBATIM_WIDTH 71)

# One line of help as roff text: backslashes and minus signs as themselves, and no line that
# starts a roff request.
function(roff_text out text)
    string(REPLACE "<backslash>" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(indent_of out line)
    string(REGEX MATCH "^ +" lead "${line}")
    string(LENGTH "${lead}" n)
    set(${out} ${n} PARENT_SCOPE)
endfunction()

# Semicolons, backslashes and square brackets would split or join CMake list items: they travel
# as placeholders until the text is set.
function(protect out text)
    string(REPLACE "\\" "<backslash>" text "${text}")
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(unprotect out text)
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<open>" "[" text "${text}")
    string(REPLACE "<close>" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help text of one command as roff.
function(help_to_roff out text)
    protect(text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    list(LENGTH lines n)
    set(roff "")
    set(new_paragraph TRUE)
    set(in_example FALSE)
    set(i 0)
    while(i LESS n)
        list(GET lines ${i} line)
        math(EXPR i "${i} + 1")
        if(line MATCHES "^ *$")
            set(new_paragraph TRUE)
            set(in_example FALSE)
            continue()
        endif()
        indent_of(indent "${line}")
        if(indent EQUAL 0)
            set(in_example FALSE)
            if(line MATCHES "^Usage:")
                # The synopsis and its continuation lines, filled as one paragraph.
                while(i LESS n)
                    list(GET lines ${i} next)
                    if(next MATCHES "^ *$")
                        break()
                    endif()
                    string(STRIP "${next}" next)
                    string(APPEND line " ${next}")
                    math(EXPR i "${i} + 1")
                endwhile()
                set(new_paragraph TRUE)
            endif()
            if(new_paragraph)
                string(APPEND roff ".PP\n")
                set(new_paragraph FALSE)
            endif()
            roff_text(line "${line}")
            string(APPEND roff "${line}\n")
            continue()
        endif()

        # An indented line and the lines indented deeper under it.
        set(under "")
        while(i LESS n)
            list(GET lines ${i} next)
            indent_of(next_indent "${next}")
            if(next MATCHES "^ *$" OR NOT next_indent GREATER indent)
                break()
            endif()
            list(APPEND under "${next}")
            math(EXPR i "${i} + 1")
        endwhile()
        string(STRIP "${line}" item)
        set(prose "")
        if(NOT under AND NOT item MATCHES "^-" AND NOT item MATCHES "[^ ]  +[^ ]")
            # Three or more plain lines at one indent, the last ending a sentence: an indented
            # paragraph, filled.
            set(prose "${item}")
            set(j ${i})
            while(j LESS n)
                list(GET lines ${j} next)
                indent_of(next_indent "${next}")
                if(next MATCHES "^ *$" OR NOT next_indent EQUAL indent)
                    break()
                endif()
                string(STRIP "${next}" next)
                if(next MATCHES "^-" OR next MATCHES "[^ ]  +[^ ]")
                    break()
                endif()
                list(APPEND prose "${next}")
                math(EXPR j "${j} + 1")
            endwhile()
            list(LENGTH prose count)
            list(GET prose -1 last)
            if(count LESS 3 OR NOT last MATCHES "\\.\\)?$")
                set(prose "")
            else()
                set(i ${j})
            endif()
        endif()
        if(prose)
            set(in_example FALSE)
            string(APPEND roff ".RS 2\n")
            foreach(text IN LISTS prose)
                roff_text(text "${text}")
                string(APPEND roff "${text}\n")
            endforeach()
            string(APPEND roff ".RE\n")
        elseif(item MATCHES "^-" OR item MATCHES "[^ ]  +[^ ]")
            # A tagged paragraph: the tag, then its description from the column where the
            # lines under it start, or after the first gap of two spaces.
            set(tag "${item}")
            set(description "")
            if(under)
                list(GET under 0 first)
                indent_of(column "${first}")
                string(LENGTH "${line}" length)
                math(EXPR gap "${column} - 2")
                if(length GREATER column)
                    string(SUBSTRING "${line}" ${gap} 2 before)
                    string(SUBSTRING "${line}" ${column} 1 start)
                    if(before STREQUAL "  " AND NOT start STREQUAL " ")
                        string(SUBSTRING "${line}" 0 ${column} tag)
                        string(SUBSTRING "${line}" ${column} -1 description)
                    endif()
                endif()
            elseif(item MATCHES "^([^ ]+( [^ ]+)*)  +(.*)$")
                set(tag "${CMAKE_MATCH_1}")
                set(description "${CMAKE_MATCH_3}")
            endif()
            set(in_example FALSE)
            string(STRIP "${tag}" tag)
            roff_text(tag "${tag}")
            string(APPEND roff ".TP\n\\fB${tag}\\fR\n")
            foreach(text IN LISTS description under)
                string(STRIP "${text}" text)
                if(NOT text STREQUAL "")
                    roff_text(text "${text}")
                    string(APPEND roff "${text}\n")
                endif()
            endforeach()
        else()
            # An example: each line as it stands, from the example's own indent; the lines
            # of one example follow each other without a gap.
            if(NOT in_example)
                string(APPEND roff ".PP\n")
            endif()
            set(in_example TRUE)
            foreach(text IN LISTS line under)
                string(SUBSTRING "${text}" ${indent} -1 text)
                unprotect(plain "${text}")
                string(REPLACE "<backslash>" "\\" plain "${plain}")
                string(LENGTH "${plain}" length)
                roff_text(text "${text}")
                if(length GREATER VERBATIM_WIDTH)
                    # Too wide: filled, continuation lines indented; a comma may end a line.
                    indent_of(lead "${text}")
                    math(EXPR hanging "${lead} + 4")
                    string(REGEX REPLACE "^ +" "" text "${text}")
                    string(REPLACE "," ",\\:" text "${text}")
                    string(APPEND roff ".in +${hanging}n\n.ti -4n\n${text}\n.in -${hanging}n\n.br\n")
                else()
                    string(REGEX REPLACE " " "\\\\ " text "${text}")
                    string(APPEND roff "${text}\n.br\n")
                endif()
            endforeach()
        endif()
        set(new_paragraph TRUE)
    endwhile()
    unprotect(roff "${roff}")
    set(${out} "${roff}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE overview RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()
string(REGEX MATCH "\nCommands:\n([^\n]+\n)+" listing "${overview}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" commands "${listing}")
list(TRANSFORM commands STRIP)
list(REMOVE_ITEM commands help)
if(NOT commands)
    message(FATAL_ERROR "${CLI} --help lists no commands")
endif()

# No hyphenation and a ragged right edge, as the help itself is set.
set(roff "[COMMANDS]\n.nh\n.ad l\n")
foreach(command IN LISTS commands)
    execute_process(COMMAND ${CLI} help ${command} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CLI} help ${command} failed: ${status}")
    endif()
    help_to_roff(text "${text}")
    string(APPEND roff ".SS \"${command}\"\n${text}")
endforeach()

file(READ ${EXTRA} extra)
# Its leading comment lines are the file's own.
string(REGEX REPLACE "^(#[^\n]*\n)+" "" extra "${extra}")
string(REPLACE "@COLONIES@" "${COLONIES}" extra "${extra}")
string(REPLACE "@BATCH@" "${BATCH}" extra "${extra}")
file(WRITE ${INCLUDE} "${roff}\n${extra}")

execute_process(COMMAND ${HELP2MAN} --no-info --section=1 "--name=${NAME}"
        --include=${INCLUDE} --output=${OUTPUT} ${CLI}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man failed: ${status}")
endif()
# The short lines on the exit status, the overview's and each command's, say again what EXIT
# STATUS says in full: the manual says it once.
file(READ ${OUTPUT} page)
string(REGEX REPLACE "\n\\.PP\nExit status:[^\n]*(\n[^.\n][^\n]*)*" "" page "${page}")
file(WRITE ${OUTPUT} "${page}")
