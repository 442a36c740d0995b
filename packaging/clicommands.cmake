# Writes the help2man include of the runner's manual (or the plotter's): the text of every command
# that `zorvex3d-cli --help` lists, as `zorvex3d-cli help COMMAND` prints it, then the hand-written
# sections of EXTRA. So the manual follows the program's own help and cannot drift from it.
#
#     cmake -DCLI=<zorvex3d-cli> -DEXTRA=<file.h2m> -DOUTPUT=<file> -P clicommands.cmake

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

set(roff "[COMMANDS]\n")
foreach(command IN LISTS commands)
    execute_process(COMMAND ${CLI} help ${command} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CLI} help ${command} failed: ${status}")
    endif()
    # Shown as printed: backslashes escaped, and no line may start a roff request.
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    string(APPEND roff ".SS \"${command}\"\n.nf\n${text}.fi\n")
endforeach()

file(READ ${EXTRA} extra)
file(WRITE ${OUTPUT} "${roff}\n${extra}")
