// SPDX-License-Identifier: MIT

#include "colonyinput.h"
#include "commandline.h"
#include "identifycommand.h"
#include "mergecommand.h"
#include "objectcommand.h"
#include "randomcommand.h"
#include "runcommand.h"
#include "searchcommand.h"
#include "standarddescriptors.h"
#include "sweepcommand.h"

#include <cstdio>
#include <string>
#include <vector>

// zorvex3d-cli: runs colonies without a window, on the same engine and file code as the program.

namespace {

// Starts the tool and hands the arguments to the command named first, whose status becomes that of
// the process. main settles the standard descriptors, splits off the command word and compares it
// with the known ones. "help COMMAND" goes through ShowHelpOf, while "COMMAND --help" reaches the
// command with its other arguments. A new command therefore needs a line in the general help, a
// branch in ShowHelpOf and one in main. The stream is a parameter because help that was asked for
// goes to standard output, and the same text for a call without arguments to standard error.
void PrintHelp(std::FILE *out)
{
    std::fputs("Usage: zorvex3d-cli COMMAND [OPTIONS] OPERANDS\n"
               "\n"
               "Runs Zorvex 3D colonies without a window.\n"
               "\n"
               "Commands:\n"
               "  run      load a colony file, run generations, write the resulting colony\n"
               "  random   write a colony of randomly placed live cells\n"
               "  sweep    run many rules on many start colonies, one CSV row each\n"
               "  search   run many small random soups and count the objects they leave\n"
               "  identify name every object of a colony file\n"
               "  object   write the object of a name as a colony file\n"
               "  merge    join the parts of a sharded sweep or search into the whole file\n"
               "  help     show this text, or 'help COMMAND' the text of a command\n"
               "\n"
               "'zorvex3d-cli COMMAND --help' shows the options of a command.\n"
               "\n"
               "Options:\n"
               "  -h, --help  show this text and exit\n"
               "  --version   show the version and exit\n"
               "\n"
               "Output files are written whole or not at all, through a temporary that nothing\n"
               "leaves behind; an open descriptor (/dev/stdout, /dev/fd/N) is written as the\n"
               "shell opened it. 'zorvex3d-cli run --help' describes the kinds of target.\n"
               "\n"
               "Exit status: 0 done, 1 a file could not be opened, read or written, 2 bad usage,\n"
               "3 done, but an input colony was damaged (only the cells before the damage used).\n",
        out);
}

// Takes the words after "help"; an empty list means the general text, which is how main answers
// "--help" and "-h" too.
int ShowHelpOf(const std::vector<std::string> &args)
{
    // Refused before anything is printed: "help run sweep" shows neither text.
    if (args.size() > 1)
        return ReportUsageError("", "'help' takes at most one command");
    // Has to come first, as the branches below read args[0].
    if (args.empty())
        PrintHelp(stdout);
    else if (args[0] == "run")
        PrintRunHelp();
    else if (args[0] == "random")
        PrintRandomHelp();
    else if (args[0] == "sweep")
        PrintSweepHelp();
    else if (args[0] == "merge")
        PrintMergeHelp();
    else if (args[0] == "search")
        PrintSearchHelp();
    else if (args[0] == "identify")
        PrintIdentifyHelp();
    else if (args[0] == "object")
        PrintObjectHelp();
    else
        return ReportUsageError("", "unknown command " + Quoted(args[0]));
    return EXIT_DONE;
}

} // namespace

int main(int argc, char **argv)
{
    // Standard input first: closed, it is held on a pipe of its own, so that "-" fails to read
    // as the closed descriptor would.
    HoldClosedStandardInput();
    // Nothing to say it with when this fails, and nothing may be written on a descriptor that
    // will be reused.
    if (!OpenStandardDescriptors())
        return EXIT_FILE_ERROR;
    // Leaves out argv[0], the program's own name. For "zorvex3d-cli run a.zor b.zor" this holds
    // run, a.zor and b.zor, and args below holds the last two.
    const std::vector<std::string> all(argv + 1, argv + argc);
    // Also guards all[0] and all.begin() + 1 below, which need at least one element.
    if (all.empty()) {
        PrintHelp(stderr);
        return EXIT_USAGE;
    }
    const std::string &sCommand = all[0];
    const std::vector<std::string> args(all.begin() + 1, all.end());
    // Only as the first word; a later "--help" stays in args for the command. Words after it are
    // ignored here: "--help run" prints the general text, "help run" that of run.
    if (sCommand == "--help" || sCommand == "-h")
        return ShowHelpOf({});
    if (sCommand == "--version") {
        std::printf("%s %s\n", CLI_NAME, ZORVEX_VERSION);
        return EXIT_DONE;
    }
    if (sCommand == "help")
        return ShowHelpOf(args);
    // The comparisons are exact, so "Run" falls through to the unknown command message.
    if (sCommand == "run")
        return RunCommand(args);
    if (sCommand == "random")
        return RandomCommand(args);
    if (sCommand == "sweep")
        return SweepCommand(args);
    if (sCommand == "merge")
        return MergeCommand(args);
    if (sCommand == "search")
        return SearchCommand(args);
    if (sCommand == "identify")
        return IdentifyCommand(args);
    if (sCommand == "object")
        return ObjectCommand(args);
    // Catches options put before the command, as in "--rule 4555 identify", with a message that
    // says so. An empty first word goes on to the last line and is reported as an unknown command.
    if (!sCommand.empty() && sCommand[0] == '-')
        return ReportUsageError(
            "", "unknown option " + Quoted(sCommand) + " (a command comes first)");
    return ReportUsageError("", "unknown command " + Quoted(sCommand));
}
