#include "runcommand.h"

#include "census.h"
#include "colonyfile.h"
#include "commandline.h"
#include "generationstep.h"
#include "outputset.h"
#include "rulesettings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

constexpr char COMMAND[] = "run";

struct RunSettings
{
    RuleSettings rules;
    std::int32_t nSteps = 1;
    std::string sCensus; // empty: no census
    std::string sInput;
    std::string sOutput;
};

bool ParsePlane(const std::string &sText, int &nPlane)
{
    static const struct
    {
        const char *pName;
        int nPlane;
    } planes[] = { { "3d", PLANE_3D }, { "xy", PLANE_XY }, { "xz", PLANE_XZ }, { "zy", PLANE_ZY },
        { "3D", PLANE_3D }, { "XY", PLANE_XY }, { "XZ", PLANE_XZ }, { "ZY", PLANE_ZY } };
    for (const auto &plane : planes)
        if (sText == plane.pName) {
            nPlane = plane.nPlane;
            return true;
        }
    return false;
}

// Returns EXIT_DONE, or the usage error already reported.
int ParseRunSettings(const CommandLine &line, RunSettings &settings)
{
    const struct
    {
        const char *pName;
        int *pValue;
        std::int32_t nMin;
    } counts[] = { { "--birth", &settings.rules.nBirth, INT32_MIN },
        { "--death-low", &settings.rules.nDeathLow, INT32_MIN },
        { "--death-high", &settings.rules.nDeathHigh, INT32_MIN },
        { "--steps", &settings.nSteps, 0 } };
    for (const auto &count : counts) {
        const std::string *pText = line.Find(count.pName);
        if (!pText)
            continue;
        std::int32_t nValue = 0;
        const NumberParse eParse = ParseInt32(*pText, nValue);
        const std::string sRange
            = count.nMin == 0 ? "0 to 2147483647" : "-2147483648 to 2147483647";
        if (eParse == NumberParse::NotANumber)
            return ReportUsageError(
                COMMAND, std::string(count.pName) + ": " + Quoted(*pText) + " is not an integer");
        if (eParse == NumberParse::OutOfRange || nValue < count.nMin)
            return ReportUsageError(COMMAND,
                std::string(count.pName) + ": " + Quoted(*pText) + " is out of range (" + sRange
                    + ")");
        *count.pValue = nValue;
    }
    if (const std::string *pPlane = line.Find("--plane");
        pPlane && !ParsePlane(*pPlane, settings.rules.nPlane))
        return ReportUsageError(
            COMMAND, "--plane: " + Quoted(*pPlane) + " is not one of 3d, xy, xz, zy");
    if (const std::string *pCensus = line.Find("--census")) {
        if (pCensus->empty())
            return ReportUsageError(COMMAND, "--census: the file name is empty");
        settings.sCensus = *pCensus;
    }

    if (line.operands.size() != 2)
        return ReportUsageError(COMMAND,
            "expected the operands INPUT and OUTPUT, got " + std::to_string(line.operands.size()));
    settings.sInput = line.operands[0];
    settings.sOutput = line.operands[1];
    if (settings.sInput.empty() || settings.sOutput.empty())
        return ReportUsageError(COMMAND, "a file name is empty");
    return EXIT_DONE;
}

std::string Plural(std::int64_t n, const char *pWord)
{
    return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

std::string DescribeDamage(const ColonyReadResult &result)
{
    std::string sWhat;
    if (result.eStop == ColonyStop::UnreadableText) {
        const bool bTruncated = result.sUnreadable.size() >= ColonyReadResult::UNREADABLE_KEPT;
        sWhat = "unreadable item " + Quoted(result.sUnreadable) + (bTruncated ? "..." : "")
            + " at byte " + std::to_string(result.nStopOffset) + ", reading stopped there";
    } else if (result.eStop == ColonyStop::CutOffRecord) {
        sWhat = "the text ends inside the record that starts at byte "
            + std::to_string(result.nStopOffset) + ", which was not stored";
    }
    if (result.nSkipped > 0) {
        if (!sWhat.empty())
            sWhat += "; ";
        sWhat += Plural(result.nSkipped, "record") + " with a coordinate outside 0.."
            + std::to_string(GRID_SIDE - 1) + " skipped";
    }
    return sWhat + "; " + Plural(result.nStored + result.nSkipped, "record") + " read ("
        + std::to_string(result.nStored) + " stored, " + std::to_string(result.nSkipped)
        + " skipped), " + Plural(result.nCells, "distinct cell") + " kept";
}

// Clears the grid and reads the colony as the program's Open does. Returns EXIT_DONE or
// EXIT_FILE_ERROR (reported).
int LoadColony(const std::string &sInput, CellGrid &grid)
{
    ClearGrid(grid);
    std::ifstream file;
    std::istream *pIn = &std::cin;
    const std::string sName = sInput == "-" ? "standard input" : Quoted(sInput);
    if (sInput != "-") {
        // A directory opens for reading on Linux and fails only at the first read.
        std::error_code error;
        if (std::filesystem::is_directory(sInput, error)) {
            ReportError("cannot open " + sName + ": " + std::strerror(EISDIR));
            return EXIT_FILE_ERROR;
        }
        file.open(sInput, std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            ReportError("cannot open " + sName + ": " + std::strerror(errno));
            return EXIT_FILE_ERROR;
        }
        pIn = &file;
    }
    const ColonyReadResult result = ReadColony(*pIn, grid);
    if (result.eStop == ColonyStop::ReadError) {
        ReportError("cannot read " + sName + ": read error after "
            + std::to_string(result.nStopOffset) + " bytes");
        return EXIT_FILE_ERROR;
    }
    if (result.IsDamaged())
        ReportError("warning: " + sName + " is damaged: " + DescribeDamage(result));
    return EXIT_DONE;
}

// One census row, "step,population,youngest,oldest\n", formatted without allocating: a run may
// write two billion of them.
std::string_view CensusRow(char (&row)[64], std::int32_t nStep, const Census &census)
{
    char *p = row;
    char *const end = row + sizeof row;
    for (const std::int32_t nValue : { nStep, std::int32_t(census.nPopulation),
             std::int32_t(census.nYoungest), std::int32_t(census.nOldest) }) {
        p = std::to_chars(p, end, nValue).ptr;
        *p++ = ',';
    }
    p[-1] = '\n';
    return std::string_view(row, static_cast<std::size_t>(p - row));
}

} // namespace

void PrintRunHelp()
{
    std::fputs("Usage: zorvex3d-cli run [OPTIONS] INPUT OUTPUT\n"
               "\n"
               "Loads the colony file INPUT into an empty 70x70x70 world as generation 0, runs\n"
               "generations under the rule and writes the resulting colony file to OUTPUT.\n"
               "'-' stands for standard input (INPUT) or standard output (OUTPUT). When the\n"
               "colony dies out the run stops at that generation and says so on standard error.\n"
               "\n"
               "Options:\n"
               "  --birth N        an empty cell with exactly N live neighbours comes alive (9)\n"
               "  --death-low N    a live cell with N or fewer live neighbours dies (3)\n"
               "  --death-high N   a live cell with N or more live neighbours dies (12)\n"
               "  --plane MODE     neighbourhood: 3d (the 26 cells around), or xy, xz, zy (the 8\n"
               "                   cells around in that plane) (3d)\n"
               "  --steps N        number of generations, 0 or more (1)\n"
               "  --census FILE    write a CSV 'step,population,youngest,oldest' to FILE ('-' for\n"
               "                   standard output): a row for the loaded colony (step 0) and one\n"
               "                   after each generation; an empty world shows youngest 100000\n"
               "                   and oldest -1\n"
               "  -h, --help       show this text\n"
               "The three thresholds take any signed 32-bit value; every number may carry a\n"
               "sign, '+' or '-'.\n"
               "\n"
               "A damaged INPUT (unreadable text, a record cut short, a coordinate outside 0..69)\n"
               "gives a warning on standard error; the cells read before the damage are kept.\n"
               "\n"
               "Output files:\n"
               "  OUTPUT and the census file are written in full to a hidden temporary file\n"
               "  beside them and then renamed over them, both only once both are complete: a\n"
               "  failure or an interrupt leaves them as they were. Their folder must therefore\n"
               "  be writable (the file is replaced, not edited; a hard link to it keeps the old\n"
               "  contents). A symbolic link is followed and the file it names is replaced. A\n"
               "  character device or FIFO (/dev/null, /dev/stdout, a named pipe) is written\n"
               "  directly, the census as the run goes. A folder, socket or block device is\n"
               "  refused, and so are the census file and OUTPUT or INPUT naming one file\n"
               "  (OUTPUT may be INPUT: the run then replaces it).\n"
               "\n"
               "Exit status: 0 done, 1 a file could not be opened, read or written, 2 bad usage.\n",
        stdout);
}

int RunCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    if (!ParseCommandLine(args,
            { "--birth", "--death-low", "--death-high", "--plane", "--steps", "--census" }, line,
            sError))
        return ReportUsageError(COMMAND, sError);
    if (line.bHelp) {
        PrintRunHelp();
        return EXIT_DONE;
    }
    RunSettings settings;
    if (const int nStatus = ParseRunSettings(line, settings); nStatus != EXIT_DONE)
        return nStatus;

    // Every target is looked at before the run, which may be long, and before the input is read.
    COutputSet outputs(COMMAND);
    CStagedOutput &colony = outputs.Add(settings.sOutput, "OUTPUT", true);
    CStagedOutput *pCensus
        = settings.sCensus.empty() ? nullptr : &outputs.Add(settings.sCensus, "the census file");
    if (const int nStatus = outputs.Check(settings.sInput); nStatus != EXIT_DONE)
        return nStatus;

    const std::unique_ptr<CellGrid> pGrid = AllocateGrid();
    if (!pGrid) {
        ReportError("not enough memory for the grid");
        return EXIT_FILE_ERROR;
    }
    if (const int nStatus = LoadColony(settings.sInput, *pGrid); nStatus != EXIT_DONE)
        return nStatus;

    // The census goes out row by row as the run goes, so a long run needs no more memory.
    char row[64];
    const auto writeRow = [&](std::int32_t nStep, const Census &census) {
        return pCensus ? outputs.Append(*pCensus, CensusRow(row, nStep, census)) : EXIT_DONE;
    };
    if (pCensus) {
        if (const int nStatus = outputs.Open(*pCensus); nStatus != EXIT_DONE)
            return nStatus;
        if (const int nStatus = outputs.Append(*pCensus, "step,population,youngest,oldest\n");
            nStatus != EXIT_DONE)
            return nStatus;
    }
    if (const int nStatus = writeRow(0, TakeCensus(*pGrid)); nStatus != EXIT_DONE)
        return nStatus;
    CGenerationStep step;
    // Counted so that --steps 2147483647 ends without the counter passing the maximum.
    for (std::int32_t nDone = 0; nDone < settings.nSteps;) {
        step.Advance(*pGrid, settings.rules);
        ++nDone;
        const Census census = TakeCensus(*pGrid);
        if (const int nStatus = writeRow(nDone, census); nStatus != EXIT_DONE)
            return nStatus;
        if (census.nPopulation == 0) {
            ReportError("the colony died out in generation " + std::to_string(nDone) + " of "
                + std::to_string(settings.nSteps) + "; the run stopped there");
            break;
        }
    }

    // Opened only now, so that a run stopped before its end leaves no file behind.
    std::ostringstream text;
    WriteColony(*pGrid, text);
    if (const int nStatus = outputs.Open(colony); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Append(colony, std::move(text).str()); nStatus != EXIT_DONE)
        return nStatus;
    return outputs.Commit();
}
