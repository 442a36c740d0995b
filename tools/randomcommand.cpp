// SPDX-License-Identifier: MIT

#include "randomcommand.h"

#include "cellgrid.h"
#include "colonyfile.h"
#include "commandline.h"
#include "outputset.h"
#include "randomcolony.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// Turns the arguments of one command into a colony file of randomly filled cells. The options and
// the operand are all checked before the grid is allocated, so a usage error costs no memory and
// leaves the output alone. The filled grid is then turned into text in memory, and WriteOutput
// does all the file handling. Each failing step reports its error and returns its exit status at
// once.
constexpr char COMMAND[] = "random";

} // namespace

void PrintRandomHelp()
{
    // The world size, the default seed and the exit statuses are written out in this text, so a
    // change to GRID_SIDE or RANDOM_DEFAULT_SEED has to be made here too.
    std::fputs("Usage: zorvex3d-cli random --density D [--seed S] [--block SIDE] OUTPUT\n"
               "\n"
               "Writes a colony file ('-' for standard output) in which every cell of the\n"
               "70x70x70 world is alive (state 1, age 0) with probability D.\n"
               "\n"
               "Options:\n"
               "  --density D   a number from 0 to 1 (required)\n"
               "  --seed S      an integer from 0 to 18446744073709551615 (5489)\n"
               "  --block SIDE  fill only the cube of SIDE cells (1 to 70) at the centre of the\n"
               "                world, its lower corner at (70 - SIDE) / 2 rounded down on\n"
               "                every axis; the rest stays empty (70: the whole world)\n"
               "  -h, --help    show this text\n"
               "\n"
               "The same seed and density give the same file on every machine: the cells are\n"
               "drawn in grid order (x outermost, z innermost), one mt19937_64 output u each, and\n"
               "a cell is alive when (u >> 11) * 2^-53 < D. With --block only the cube's cells\n"
               "are drawn, in the same order; 'search' runs the soup of seed S as the colony\n"
               "'random --density D --seed S --block SIDE' writes.\n"
               "\n"
               "OUTPUT is replaced as a whole once written, so its folder must be writable; it\n"
               "keeps the old file's mode. '/dev/stdout' or '/dev/fd/N' is written through\n"
               "that descriptor, appending where it appends ('zorvex3d-cli random ...\n"
               "/dev/stdout >> log'); see 'zorvex3d-cli run --help' for every kind of target.\n"
               "\n"
               "Exit status: 0 done, 1 the file could not be written, 2 bad usage.\n",
        stdout);
}

int RandomCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    if (!ParseCommandLine(args, { "--density", "--seed", "--block" }, line, sError))
        return ReportUsageError(COMMAND, sError);
    // Answered before the required option is looked for, so --help works without --density.
    if (line.bHelp) {
        PrintRandomHelp();
        return EXIT_DONE;
    }

    const std::string *pDensity = line.Find("--density");
    if (!pDensity)
        return ReportUsageError(COMMAND, "the option '--density' is required");
    double dDensity = 0.0;
    if (const int nStatus = ParseDensity(COMMAND, *pDensity, dDensity); nStatus != EXIT_DONE)
        return nStatus;
    // Holds the default unless --seed is given; both parse failures below return, so a rejected
    // seed never reaches the fill.
    std::uint64_t nSeed = RANDOM_DEFAULT_SEED;
    if (const std::string *pSeed = line.Find("--seed")) {
        switch (ParseUInt64(*pSeed, nSeed)) {
        case NumberParse::Ok:
            break;
        case NumberParse::NotANumber:
            return ReportUsageError(COMMAND, "--seed: " + Quoted(*pSeed) + " is not an integer");
        case NumberParse::OutOfRange:
            return ReportUsageError(COMMAND,
                "--seed: " + Quoted(*pSeed) + " is out of range (0 to 18446744073709551615)");
        }
    }
    // Starting from the full side makes a run without --block fill the whole world.
    int nSide = GRID_SIDE;
    if (const std::string *pBlock = line.Find("--block"))
        if (const int nStatus = ParseBlockSide(COMMAND, *pBlock, GRID_SIDE, nSide);
            nStatus != EXIT_DONE)
            return nStatus;
    // Must come before operands[0] is read, which needs at least one element.
    if (line.operands.size() != 1)
        return ReportUsageError(
            COMMAND, "expected the operand OUTPUT, got " + std::to_string(line.operands.size()));
    if (line.operands[0].empty())
        return ReportUsageError(COMMAND, "the file name is empty");

    const std::unique_ptr<CellGrid> pGrid = AllocateGrid();
    if (!pGrid) {
        ReportError("not enough memory for the grid");
        return EXIT_FILE_ERROR;
    }
    // By the formula in the help text, a side of 5 starts at (70 - 5) / 2 = 32 and covers 32 to 36
    // on every axis.
    FillRandomBlock(*pGrid, dDensity, nSeed, nSide);

    std::ostringstream colony;
    WriteColony(*pGrid, colony);
    // The temporary string lives until WriteOutput returns, so the view it receives stays valid.
    return WriteOutput(COMMAND, line.operands[0], std::move(colony).str());
}
