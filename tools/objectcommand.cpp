// SPDX-License-Identifier: MIT

#include "objectcommand.h"

#include "cellgrid.h"
#include "commandline.h"
#include "objectsample.h"
#include "outputset.h"
#include "planename.h"

#include <cstdio>

namespace {

// Writes the object that a name describes as a colony file. ObjectCommand settles the plane and
// the operands, has NamedObjectColony build the whole text in memory, and calls WriteOutput only
// if that worked. A bad plane or name is thus reported as a usage error before the output is
// touched.
constexpr char COMMAND[] = "object";

} // namespace

void PrintObjectHelp()
{
    std::fputs(R"(Usage: zorvex3d-cli object [--plane MODE] NAME OUTPUT

Writes the object of a name that 'search' or 'identify' gave as a colony file
('-' for standard output): the cells of the phase the name draws, state 1,
age 0, its box centred in the world (lower corner (70 - size) / 2 on each
axis), ready to open in the window or to run.

Options:
  --plane MODE  the neighbourhood the name was found in: 3d, xy, xz or zy (3d);
                a plane mode lays the name's x and y on the plane's axes (xz: x
                and z, zy: z and y) and needs a name one cell thick
  -h, --help    show this text

'zorvex3d-cli identify' of the file gives the name back under the rule it was
found in. See 'zorvex3d-cli search --help' for the form of names.

Exit status: 0 done, 1 the file could not be written, 2 bad usage (not a name).
)",
        stdout);
}

int ObjectCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    if (!ParseCommandLine(args, { "--plane" }, line, sError))
        return ReportUsageError(COMMAND, sError);
    if (line.bHelp) {
        PrintObjectHelp();
        return EXIT_DONE;
    }
    int nPlane = PLANE_3D;
    // Without the option Find returns null, the parse is skipped and nPlane stays PLANE_3D.
    if (const std::string *pPlane = line.Find("--plane");
        pPlane && !ParsePlaneName(*pPlane, nPlane))
        return ReportUsageError(
            COMMAND, "--plane: " + Quoted(*pPlane) + " is not one of 3d, xy, xz, zy");
    if (line.operands.size() != 2)
        return ReportUsageError(COMMAND,
            "expected the operands NAME and OUTPUT, got " + std::to_string(line.operands.size()));
    // Only OUTPUT is tested here; an empty NAME is left to NamedObjectColony.
    if (line.operands[1].empty())
        return ReportUsageError(COMMAND, "the file name is empty");
    std::string sColony, sWhy;
    if (!NamedObjectColony(line.operands[0], nPlane, sColony, sWhy)) {
        // Keeps the message short: of a 75-byte name the first 60 bytes are quoted and "..."
        // follows the closing quote, while one of exactly 60 is shown whole.
        const bool bLong = line.operands[0].size() > 60;
        return ReportUsageError(
            COMMAND, Quoted(line.operands[0].substr(0, 60)) + (bLong ? "..." : "") + ": " + sWhy);
    }
    return WriteOutput(COMMAND, line.operands[1], sColony);
}
