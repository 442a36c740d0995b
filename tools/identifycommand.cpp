// SPDX-License-Identifier: MIT

#include "identifycommand.h"

#include "colonyinput.h"
#include "commandline.h"
#include "objectidentify.h"
#include "objectsplit.h"
#include "outputset.h"
#include "ruleoptions.h"

#include <cstdio>
#include <memory>

namespace {

// Turns one colony file into a CSV list of its objects. IdentifyCommand checks the arguments
// first, then loads the colony into a grid, splits the live cells into objects, identifies each
// under the given rule and gathers the rows in one string. The output is opened only once that
// string is complete, then appended to and committed, so a colony that cannot be loaded ends the
// command before the output is opened. The command word below goes to the shared helpers, which
// report their errors under it.
constexpr char COMMAND[] = "identify";

} // namespace

void PrintIdentifyHelp()
{
    std::fputs(R"(Usage: zorvex3d-cli identify (--rule R | --birth N --death-low N --death-high N)
                             [--plane MODE] COLONY [OUTPUT]

Splits the live cells of a colony file ('-' for standard input) into objects
and names each as 'search' does, by running it alone in an empty world. Writes
a CSV to OUTPUT (standard output when not given or '-') with the header
  name,kind,period,dx,dy,dz,cells,x,y,z
and one row per object, in the order of their first cells in the file. The
first seven columns are those of a census row (see 'zorvex3d-cli search
--help'); x, y, z is the lower corner of the object's box in the colony.

Options:
  --rule TEXT, --birth N, --death-low N, --death-high N, --plane MODE
                the rule, as 'zorvex3d-cli run' takes it (birth 9, death-low 3,
                death-high 12 in 3d when none is given)
  -h, --help    show this text

Objects are groups of live cells whose cells lie within two cells of one
another on every axis (in a plane mode, within one plane): farther apart,
nothing passes between them in one generation.

Example: the glider of 4555 from the colony library, and back from its name:
  zorvex3d-cli identify --rule 4555 glider-4555.zor
  zorvex3d-cli object q4_10_2x3x4_0jpi9 g.zor

Exit status: 0 done, 1 a file could not be read or written, 2 bad usage, 3 done
from a damaged colony (the objects of the cells read before the damage).
)",
        stdout);
}

int IdentifyCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    // ParseCommandLine wants a vector, so the rule option array is copied into one. No flags are
    // passed, so each of these options takes a value.
    std::vector<std::string_view> known(std::begin(RULE_OPTIONS), std::end(RULE_OPTIONS));
    if (!ParseCommandLine(args, known, line, sError))
        return ReportUsageError(COMMAND, sError);
    // Tested before the rule and the operands, so that "identify --help" works without a COLONY.
    if (line.bHelp) {
        PrintIdentifyHelp();
        return EXIT_DONE;
    }
    RuleSettings rules;
    if (const int nStatus = ParseRuleOptions(COMMAND, line, rules); nStatus != EXIT_DONE)
        return nStatus;
    if (line.operands.empty() || line.operands.size() > 2)
        return ReportUsageError(COMMAND,
            "expected the operands COLONY and OUTPUT, or COLONY alone, got "
                + std::to_string(line.operands.size()));
    const std::string &sInput = line.operands[0];
    // A copy, since the default "-" has no operand to refer to.
    const std::string sOutput = line.operands.size() == 2 ? line.operands[1] : "-";
    // An empty argument still counts as an operand: identify "" passes the count check with 1 and
    // is refused here.
    if (sInput.empty() || sOutput.empty())
        return ReportUsageError(COMMAND, "a file name is empty");

    COutputSet outputs(COMMAND);
    CStagedOutput &csv = outputs.Add(sOutput, "OUTPUT");
    if (const int nStatus = outputs.Check(sInput); nStatus != EXIT_DONE)
        return nStatus;
    const std::unique_ptr<CellGrid> pGrid = AllocateGrid();
    auto pSplitter = std::make_unique<CObjectSplitter>();
    auto pIdentifier = std::make_unique<CObjectIdentifier>();
    // The grid can come back null and the identifier tells through Ready() whether it can be used.
    // The splitter needs no test, as make_unique throws instead of returning null.
    if (!pGrid || !pIdentifier->Ready()) {
        ReportError("not enough memory for the grid");
        return EXIT_FILE_ERROR;
    }
    bool bDamaged = false;
    // Damage is no failure here: the status is still EXIT_DONE, and bDamaged is carried to the
    // last line to choose the exit status.
    if (const int nStatus = LoadColony(sInput, *pGrid, bDamaged); nStatus != EXIT_DONE)
        return nStatus;

    std::string sText = "name,kind,period,dx,dy,dz,cells,x,y,z\n";
    // The split and the identification must use the same plane, so both take it from rules. With
    // no objects the CSV is the header alone.
    for (const ObjectCells &object : pSplitter->Split(LiveCells(*pGrid), rules.nPlane)) {
        const ObjectIdentity id = pIdentifier->Identify(object, rules);
        // Taken from the object as it lies in the loaded colony; the other columns come from the
        // identity.
        const CellBox box = BoxOf(object);
        // The ten fields must keep the order of the header above.
        sText += id.sName + "," + ObjectKindName(id.eKind) + "," + std::to_string(id.nPeriod) + ","
            + std::to_string(id.nDx) + "," + std::to_string(id.nDy) + "," + std::to_string(id.nDz)
            + "," + std::to_string(id.nCells) + "," + std::to_string(box.lo[0]) + ","
            + std::to_string(box.lo[1]) + "," + std::to_string(box.lo[2]) + "\n";
    }
    if (const int nStatus = outputs.Open(csv); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Append(csv, sText); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Commit(); nStatus != EXIT_DONE)
        return nStatus;
    // Reached only after the commit, so a failed write returns its own status even when the colony
    // was damaged.
    return bDamaged ? EXIT_DAMAGED_INPUT : EXIT_DONE;
}
