// SPDX-License-Identifier: MIT

#include "runcommand.h"

#include "census.h"
#include "colonyfile.h"
#include "colonyinput.h"
#include "colonyrun.h"
#include "commandline.h"
#include "generationstep.h"
#include "outputset.h"
#include "ruleoptions.h"
#include "rulesettings.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

// Runs a colony file through generations of a rule and writes the result, with a census on
// request. RunCommand drives it: ParseRunSettings reads the command line, the targets are checked,
// the grid is loaded, and CColonyRun advances it while a callback appends census rows.
// ReportOutcome then tells how the run ended, and only after that is OUTPUT opened and everything
// committed together. A step that fails ends the command with its status, whereas damaged input is
// carried in a flag and shows only in the final status.
constexpr char COMMAND[] = "run";

// What the command line asked for, with the defaults for options left out: without --steps, one
// generation is run. ParseRunSettings refuses empty operands, so after it succeeds both sInput and
// sOutput are non-empty.
struct RunSettings
{
    RuleSettings rules;
    std::int32_t nSteps = 1;
    // When set, nSteps is no longer the exact length of the run but its upper limit.
    bool bUntilSettled = false;
    std::string sCensus; // empty: no census
    std::string sInput;
    std::string sOutput;
};

// Returns EXIT_DONE, or the usage error already reported.
int ParseRunSettings(const CommandLine &line, RunSettings &settings)
{
    if (const std::string *pSteps = line.Find("--steps"))
        if (const int nStatus = ParseStepLimit(COMMAND, *pSteps, settings.nSteps);
            nStatus != EXIT_DONE)
            return nStatus;
    if (const int nStatus = ParseRuleOptions(COMMAND, line, settings.rules); nStatus != EXIT_DONE)
        return nStatus;
    settings.bUntilSettled = line.Has("--until-settled");
    if (const std::string *pCensus = line.Find("--census")) {
        // An empty sCensus means no census, so accepting an empty name here would silently drop
        // the file the user asked for.
        if (pCensus->empty())
            return ReportUsageError(COMMAND, "--census: the file name is empty");
        settings.sCensus = *pCensus;
    }

    // Guards the two index reads below, which need both operands to be there.
    if (line.operands.size() != 2)
        return ReportUsageError(COMMAND,
            "expected the operands INPUT and OUTPUT, got " + std::to_string(line.operands.size()));
    settings.sInput = line.operands[0];
    settings.sOutput = line.operands[1];
    if (settings.sInput.empty() || settings.sOutput.empty())
        return ReportUsageError(COMMAND, "a file name is empty");
    return EXIT_DONE;
}

// The column order must match the order of the values in CensusRow, which writes no names of its
// own.
constexpr char CENSUS_HEADER[] = "step,population,youngest,oldest,births,deaths\n";

// One census row, "step,population,youngest,oldest,births,deaths\n", formatted without
// allocating: a run may write two billion of them.
std::string_view CensusRow(char (&row)[96], std::int32_t nStep, const GenerationCensus &figures)
{
    const Census &census = figures.census;
    char *p = row;
    // Room enough for any row: a 32-bit value takes at most 11 characters ("-2147483648") and one
    // separator, so six values need 6 * 12 = 72 of the 96 bytes. That is why the error code of
    // to_chars is not looked at; a further column has to keep within this bound.
    char *const end = row + sizeof row;
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (const std::int32_t nValue : { nStep, std::int32_t(census.nPopulation),
             std::int32_t(census.nYoungest), std::int32_t(census.nOldest),
             std::int32_t(figures.nBirths), std::int32_t(figures.nDeaths) }) {
        p = std::to_chars(p, end, nValue).ptr;
        *p++ = ',';
    }
    // Every value is followed by a comma, and the last one becomes the line end: "0,10,0,0,0,0,"
    // turns into "0,10,0,0,0,0" and a newline.
    p[-1] = '\n';
    // The view points into the caller's buffer, so it holds only until the next row is formatted
    // there.
    return std::string_view(row, static_cast<std::size_t>(p - row));
}

// Says how the run ended on standard error, and ends the census with the settling.
int ReportOutcome(const ColonyOutcome &outcome, const RunSettings &settings, COutputSet &outputs,
    CStagedOutput *pCensus)
{
    const std::string sSteps = std::to_string(settings.nSteps);
    switch (outcome.eFate) {
    case ColonyFate::Extinct:
        // Extinct at step 0 means that the colony was empty as loaded. With --steps 0 no
        // generation was asked for, so there is nothing to explain and nothing is said.
        if (outcome.nStep == 0) {
            if (settings.nSteps > 0)
                ReportError("the loaded colony is empty (generation 0) and no cell is born in an "
                            "empty world under birth "
                    + std::to_string(settings.rules.nBirth) + "; no generation was run");
        } else {
            ReportError("the colony died out in generation " + std::to_string(outcome.nStep)
                + " of " + sSteps + "; the run stopped there");
        }
        return EXIT_DONE;
    case ColonyFate::Running:
        // Without --until-settled, reaching the step count is the normal end and stays silent.
        if (settings.bUntilSettled)
            ReportError("not settled in " + sSteps + " generations (--steps " + sSteps
                + "); the run stopped there");
        return EXIT_DONE;
    // The three settled fates share one report; the period and displacement tell them apart, as a
    // still life has period 1 and displacement (0, 0, 0).
    case ColonyFate::Still:
    case ColonyFate::Oscillating:
    case ColonyFate::Moving:
        break;
    }
    const Settling &s = outcome.settling;
    // Sent through ReportError although nothing failed: the outcome belongs on standard error, so
    // that standard output can carry the colony or the census.
    ReportError("settled at step " + std::to_string(s.nStep) + ": period "
        + std::to_string(s.nPeriod) + ", displacement (" + std::to_string(s.nDx) + ", "
        + std::to_string(s.nDy) + ", " + std::to_string(s.nDz) + ")");
    if (!pCensus)
        return EXIT_DONE;
    // The leading '#' sets this line apart from the numeric rows. The census is still uncommitted
    // here, so a failed append ends the command before OUTPUT is opened.
    return outputs.Append(*pCensus,
        "# settled step=" + std::to_string(s.nStep) + " period=" + std::to_string(s.nPeriod)
            + " dx=" + std::to_string(s.nDx) + " dy=" + std::to_string(s.nDy)
            + " dz=" + std::to_string(s.nDz) + "\n");
}

} // namespace

void PrintRunHelp()
{
    // The defaults, the census columns and the exit statuses are written out by hand, so a change
    // to RunSettings, CENSUS_HEADER or the rule parser has to be made here too. The rule examples
    // can be checked by hand: 4555 survives on 4 to 5, so death-low is 4 - 1 = 3 and death-high 5
    // + 1 = 6, with birth 5; B3/S23 gives 2 - 1 = 1 and 3 + 1 = 4.
    std::fputs("Usage: zorvex3d-cli run [OPTIONS] INPUT OUTPUT\n"
               "\n"
               "Loads the colony file INPUT into an empty 70x70x70 world as generation 0, runs\n"
               "generations under the rule and writes the resulting colony file to OUTPUT.\n"
               "'-' stands for standard input (INPUT) or standard output (OUTPUT). When the\n"
               "colony dies out the run stops at that generation and says so on standard error,\n"
               "unless the birth count is 0: every cell of an empty world then has 0 live\n"
               "neighbours and is born, so the run goes on.\n"
               "\n"
               "Options:\n"
               "  --birth N        an empty cell with exactly N live neighbours comes alive (9)\n"
               "  --death-low N    a live cell with N or fewer live neighbours dies (3)\n"
               "  --death-high N   a live cell with N or more live neighbours dies (12)\n"
               "  --rule TEXT      the rule by name, in place of the three options above (see\n"
               "                   Rules below)\n"
               "  --plane MODE     neighbourhood: 3d (the 26 cells around), or xy, xz, zy (the 8\n"
               "                   cells around in that plane) (3d)\n"
               "  --steps N        number of generations, 0 or more (1); the limit also with\n"
               "                   --until-settled\n"
               "  --until-settled  stop at the first generation T whose live cells (state > 0)\n"
               "                   are those of generation T - P for some P from 1 to 64, moved\n"
               "                   as a whole by (DX, DY, DZ), with P the smallest such; ages are\n"
               "                   not compared. Standard error then says 'settled at step T:\n"
               "                   period P, displacement (DX, DY, DZ)': (0, 0, 0) is a still\n"
               "                   life (P 1) or an oscillator\n"
               "  --census FILE    write a CSV 'step,population,youngest,oldest,births,deaths'\n"
               "                   to FILE ('-' for standard output): a row for the loaded\n"
               "                   colony (step 0, births and deaths 0) and one after each\n"
               "                   generation; births and deaths count the cells that became\n"
               "                   occupied and empty in it; an empty world shows youngest\n"
               "                   100000 and oldest -1. A settled run ends the file with the\n"
               "                   row '# settled step=T period=P dx=DX dy=DY dz=DZ'\n"
               "  -h, --help       show this text\n"
               "The three thresholds take any signed 32-bit value; every number may carry a\n"
               "sign, '+' or '-'.\n"
               "\n"
               "Rules (--rule; letters in either case, spaces ignored):\n"
               "  4555, 4,5,5,5       survive from, survive to, born from, born to\n"
               "  5,6,7/6  5..7/6  5-7/6  3D5..7/6\n"
               "                      survival counts / birth counts\n"
               "  B6/S5-7  B6/S567  S567/B6\n"
               "                      birth and survival counts, in either order\n"
               "In a list without commas each digit is one count: a count of 10 or more needs\n"
               "commas or a range (S10-12, S4,10). The rule becomes birth = the birth count,\n"
               "death-low = the lowest survival count - 1, death-high = the highest + 1. No\n"
               "survival count (B5/S) gives death-low 0 and death-high 1: every live cell dies;\n"
               "no birth count (B/S4-5) gives birth 27, which no count reaches. Refused: more\n"
               "than one birth count, survival counts with a gap, a count above the size of the\n"
               "neighbourhood (26 for --plane 3d, 8 in a plane; --plane counts wherever it\n"
               "stands), and --rule with --birth, --death-low or --death-high. Examples:\n"
               "  --rule 4555                 birth 5, death-low 3, death-high 6\n"
               "  --rule B3/S23 --plane xy    birth 3, death-low 1, death-high 4\n"
               "\n"
               "Example: a glider that moves by (0, 1, 1) every 4 generations under 4555:\n"
               "  printf '30 31 30 1 0 30 31 31 1 0 31 30 31 1 0 31 32 30 1 0 31 32 31 1 0\n"
               "          32 30 31 1 0 32 32 30 1 0 32 32 31 1 0 33 31 30 1 0 33 31 31 1 0\n"
               "          555' > glider.zor\n"
               "  zorvex3d-cli run --rule 4555 --until-settled --steps 100 glider.zor out.zor\n"
               "  says: settled at step 4: period 4, displacement (0, 1, 1)\n"
               "\n"
               "A damaged INPUT (unreadable text, a record cut short, a coordinate outside 0..69)\n"
               "gives a warning on standard error; the cells read before the damage are run and\n"
               "written to OUTPUT, and the exit status is 3. OUTPUT is then never INPUT itself\n"
               "(by any name): that would lose what follows the damage, so the run is refused\n"
               "with status 1 and INPUT stays as it was. An INPUT without the end mark 555 keeps\n"
               "every complete record, with a warning that it may have been cut short.\n"
               "An INPUT that cannot be read (a folder, a closed standard input, a read error)\n"
               "is exit status 1, and nothing is written.\n"
               "\n"
               "Output files (OUTPUT and the census file):\n"
               "  - '-', /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N (or a link to\n"
               "    one of them) is written through that open descriptor as the shell opened\n"
               "    it, appending where it appends ('/dev/stdout >> log'), whatever it is;\n"
               "  - a regular file, or a name not yet there, is written in full to a temporary\n"
               "    file in its folder and put in its place only once both outputs are\n"
               "    complete: a failure or an interrupt leaves both as they were. The temporary\n"
               "    has no name where the file system allows (Linux O_TMPFILE), so not even\n"
               "    kill -9 leaves it; elsewhere it is '.NAME.zorvex3d-cli.XXXXXX', removed on\n"
               "    a failure and on every signal that can be caught. The folder must therefore\n"
               "    be writable (the file is replaced, not edited; a hard link to it keeps the\n"
               "    old contents). The new file keeps the old one's mode, and, when run as root,\n"
               "    its owner and group; a file the user may not write is refused ('OUTPUT is\n"
               "    read-only'). A symbolic link is followed and the file it names replaced;\n"
               "  - a character device or FIFO (/dev/null, a named pipe) is written directly,\n"
               "    the census as the run goes;\n"
               "  - a folder, socket or block device is refused.\n"
               "  Every target is checked before the run. The census file and OUTPUT or INPUT\n"
               "  may not be one regular file under two names (OUTPUT may be INPUT: the run\n"
               "  then replaces it); a device may take both.\n"
               "\n"
               "Exit status: 0 done, 1 a file could not be opened, read or written, 2 bad usage,\n"
               "3 done, but INPUT was damaged.\n",
        stdout);
}

int RunCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    // The first list holds the options that carry a value, the last one the switches without,
    // which are asked for with Has instead of Find. An option read in ParseRunSettings or
    // ParseRuleOptions has to be listed here as well; the first five names are those of
    // RULE_OPTIONS.
    if (!ParseCommandLine(args,
            { "--birth", "--death-low", "--death-high", "--rule", "--plane", "--steps",
                "--census" },
            line, sError, { "--until-settled" }))
        return ReportUsageError(COMMAND, sError);
    // Comes before the settings are parsed, so --help works without the two operands.
    if (line.bHelp) {
        PrintRunHelp();
        return EXIT_DONE;
    }
    RunSettings settings;
    if (const int nStatus = ParseRunSettings(line, settings); nStatus != EXIT_DONE)
        return nStatus;

    // Every target is looked at before the run, which may be long, and before the input is read.
    COutputSet outputs(COMMAND);
    // The true lets OUTPUT be the same file as INPUT, for a run in place. The census is added
    // without it, so a census file that is the regular file INPUT is refused as bad usage.
    CStagedOutput &colony = outputs.Add(settings.sOutput, "OUTPUT", true);
    // Null stands for no census from here on, and each later use tests for it.
    CStagedOutput *pCensus
        = settings.sCensus.empty() ? nullptr : &outputs.Add(settings.sCensus, "the census file");
    if (const int nStatus = outputs.Check(settings.sInput); nStatus != EXIT_DONE)
        return nStatus;

    const std::unique_ptr<CellGrid> pGrid = AllocateGrid();
    if (!pGrid) {
        ReportError("not enough memory for the grid");
        return EXIT_FILE_ERROR;
    }
    // Damage is not a failed load: LoadColony can return EXIT_DONE with this flag set, and the run
    // goes on with the cells read before the damage.
    bool bDamaged = false;
    if (const int nStatus = LoadColony(settings.sInput, *pGrid, bDamaged); nStatus != EXIT_DONE)
        return nStatus;
    // Written over itself, a damaged file would lose everything after the damage.
    if (bDamaged && outputs.Replaces(colony, settings.sInput)) {
        // Only the load can reveal the damage, so this refusal cannot be part of Check. It comes
        // before any output is opened, and because Replaces compares file identities, another name
        // for INPUT is caught too.
        ReportError("not writing OUTPUT over the damaged INPUT " + InputName(settings.sInput)
            + ", which stays as it was; give another OUTPUT to keep the cells read");
        return EXIT_FILE_ERROR;
    }

    // The census goes out row by row as the run goes, so a long run needs no more memory.
    if (pCensus) {
        if (const int nStatus = outputs.Open(*pCensus); nStatus != EXIT_DONE)
            return nStatus;
        // The header goes in before the run starts, so that it stands above the row for step 0.
        if (const int nStatus = outputs.Append(*pCensus, CENSUS_HEADER); nStatus != EXIT_DONE)
            return nStatus;
    }
    // One buffer serves all rows; each is appended before the next call overwrites it.
    char row[96];
    // The callback can hand the run only true or false, so the exit status of a failed append is
    // kept here for after the run. Without a census it stays EXIT_DONE and the callback returns
    // true each time.
    int nWriteStatus = EXIT_DONE;
    const auto writeRow = [&](std::int32_t nStep, const GenerationCensus &census) {
        if (pCensus)
            nWriteStatus = outputs.Append(*pCensus, CensusRow(row, nStep, census));
        return nWriteStatus == EXIT_DONE;
    };
    // The grid goes in as generation 0 and holds the last generation afterwards, which is what
    // WriteColony turns into text below.
    CColonyRun run;
    const ColonyOutcome outcome
        = run.Run(*pGrid, settings.rules, settings.nSteps, settings.bUntilSettled, writeRow);
    // Tested before the outcome is reported: after a failed census row the error is already on
    // standard error, and a message about how the colony ended would mislead.
    if (nWriteStatus != EXIT_DONE)
        return nWriteStatus;
    // Has to precede Commit, since it may still append the settling line to the census.
    if (const int nStatus = ReportOutcome(outcome, settings, outputs, pCensus);
        nStatus != EXIT_DONE)
        return nStatus;

    // Opened only now, so that a run stopped before its end leaves no file behind.
    std::ostringstream text;
    // Built whole in memory first, so OUTPUT is opened only when its complete text is ready.
    WriteColony(*pGrid, text);
    if (const int nStatus = outputs.Open(colony); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Append(colony, std::move(text).str()); nStatus != EXIT_DONE)
        return nStatus;
    // Covers the census as well as OUTPUT: both are finished before either is renamed, so a census
    // that cannot be completed also keeps the old OUTPUT.
    const int nStatus = outputs.Commit();
    // Damage replaces only a success. If the commit fails after damaged input, the file error is
    // returned and not EXIT_DAMAGED_INPUT, so that status also tells the caller that OUTPUT was
    // written.
    return nStatus == EXIT_DONE && bDamaged ? EXIT_DAMAGED_INPUT : nStatus;
}
