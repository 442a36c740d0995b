// SPDX-License-Identifier: MIT

#include "sweepcommand.h"

#include "colonyinput.h"
#include "commandline.h"
#include "outputset.h"
#include "planename.h"
#include "progressline.h"
#include "rangeoptions.h"
#include "rulenotation.h"
#include "rulespace.h"
#include "sweepoutcome.h"
#include "sweeprun.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr char COMMAND[] = "sweep";
constexpr int MAX_THREADS = 1024;

// What the command line asks for: ParseSweepSettings fills it, and SweepCommand moves the rules on
// into the plan and reads the rest. One kind of start is set: starts.bSeeded with a range of
// seeds, or sColony with a file name.
struct SweepSettings
{
    std::vector<SweepRule> rules;
    SweepStarts starts;
    std::string sColony; // empty with seeds
    std::string sRulesFile; // empty without --rules-file
    std::int32_t nSteps = 1000;
    int nJobs = 1;
    bool bDefaultJobs = true; // --jobs not given
    std::uint64_t nShard = 0;
    std::uint64_t nShards = 1;
    std::string sOutput;
};

// Cuts white space from both ends; text of white space alone gives an empty string. For two
// spaces, 4555 and a carriage return, nFirst is 2 and nLast is 5, so 5 - 2 + 1 = 4 characters are
// kept. Rules files with CR LF line ends need the carriage return cut.
std::string Trimmed(std::string_view sText)
{
    const std::size_t nFirst = sText.find_first_not_of(" \t\r\n\v\f");
    if (nFirst == std::string_view::npos)
        return {};
    const std::size_t nLast = sText.find_last_not_of(" \t\r\n\v\f");
    return std::string(sText.substr(nFirst, nLast - nFirst + 1));
}

// sWhere names the rule's place in messages ("--rules", "rules.txt:3"). Returns EXIT_DONE or the
// usage error already reported.
int AddRule(
    const std::string &sText, const std::string &sWhere, int nPlane, std::vector<SweepRule> &rules)
{
    // The text is kept beside the thresholds parsed from it, since the rule column of the CSV
    // shows the rule as it was given. nPlane has to be final by now, as the rule is checked
    // against that neighbourhood.
    SweepRule rule { sText, {} };
    std::string sWhy;
    if (!ParseRuleText(sText, nPlane, rule.rules, sWhy))
        return ReportUsageError(COMMAND, sWhere + ": rule " + Quoted(sText) + " refused: " + sWhy);
    rules.push_back(std::move(rule));
    return EXIT_DONE;
}

// Rules separated by white space or semicolons; commas belong to the rule forms.
int ParseRuleList(const std::string &sList, int nPlane, std::vector<SweepRule> &rules)
{
    // For "4555;B3/S23" the pieces are 0 to 4 and 5 to 11, the second ending at the list's size;
    // nStart then becomes 12 and the loop ends.
    std::size_t nStart = 0;
    while (nStart <= sList.size()) {
        std::size_t nEnd = sList.find_first_of(" \t\r\n\v\f;", nStart);
        if (nEnd == std::string::npos)
            nEnd = sList.size();
        // Two separators in a row, or one at either end, make an empty piece, which is passed
        // over. A list of nothing but separators thus adds no rule and is refused at the end of
        // ParseSweepSettings.
        if (nEnd > nStart)
            if (const int nStatus
                = AddRule(sList.substr(nStart, nEnd - nStart), "--rules", nPlane, rules);
                nStatus != EXIT_DONE)
                return nStatus;
        nStart = nEnd + 1;
    }
    return EXIT_DONE;
}

// A longer line is no rule, and an endless one (/dev/zero) must not fill the memory.
constexpr std::size_t MAX_RULE_LINE = 4096;

// The next line without its line break; false at the end of the text. A line longer than
// MAX_RULE_LINE is cut there, with bTooLong set.
bool ReadRuleLine(std::istream &in, std::string &sLine, bool &bTooLong)
{
    sLine.clear();
    bTooLong = false;
    std::streambuf *pBuffer = in.rdbuf();
    for (;;) {
        const int c = pBuffer->sbumpc();
        // A last line without a line break still counts as a line; the call after it finds sLine
        // empty at the end and returns false.
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A line that a read error cut short is no rule.
            return !sLine.empty() && !in.bad();
        }
        // The line break is tested before the length, so a line of exactly 4096 bytes is taken
        // whole, and a 4097th byte sets bTooLong. The rest of that line stays unread, so a caller
        // must not go on reading after bTooLong.
        if (c == '\n')
            return true;
        if (sLine.size() == MAX_RULE_LINE) {
            bTooLong = true;
            return true;
        }
        sLine += static_cast<char>(c);
    }
}

// One rule a line; '#' starts a comment that runs to the end of the line. Returns EXIT_DONE, or
// EXIT_FILE_ERROR or EXIT_USAGE, reported.
int ReadRulesFile(const std::string &sPath, int nPlane, std::vector<SweepRule> &rules)
{
    const std::unique_ptr<CDescriptorInput> pIn = OpenInput(sPath);
    if (!pIn)
        return EXIT_FILE_ERROR;
    std::string sLine;
    bool bTooLong = false;
    // nLine counts blank and comment lines too, so the number in a message is the line's place in
    // the file itself.
    for (std::uint64_t nLine = 1; ReadRuleLine(*pIn, sLine, bTooLong); ++nLine) {
        const std::string sWhere = "--rules-file " + sPath + ":" + std::to_string(nLine);
        if (bTooLong)
            return ReportUsageError(COMMAND,
                sWhere + ": the line is longer than " + std::to_string(MAX_RULE_LINE) + " bytes");
        // Without a '#', find gives npos and substr takes the whole line. A line holding nothing
        // but a comment or blanks comes out empty and adds no rule.
        const std::string sRule = Trimmed(std::string_view(sLine).substr(0, sLine.find('#')));
        if (sRule.empty())
            continue;
        if (const int nStatus = AddRule(sRule, sWhere, nPlane, rules); nStatus != EXIT_DONE)
            return nStatus;
    }
    // ReadRuleLine returns false both at the end of the file and after a read error. Without this
    // test a file that broke off halfway would pass as a shorter list of rules.
    if (pIn->ReadFailed()) {
        ReportReadError(sPath, *pIn);
        return EXIT_FILE_ERROR;
    }
    return EXIT_DONE;
}

// Returns EXIT_DONE or the status of the error already reported.
int ParseSweepSettings(const CommandLine &line, SweepSettings &settings)
{
    int nPlane = PLANE_3D;
    // Read first, whatever the order: it sets the neighbourhood the rules are checked against.
    if (const std::string *pPlane = line.Find("--plane");
        pPlane && !ParsePlaneName(*pPlane, nPlane))
        return ReportUsageError(
            COMMAND, "--plane: " + Quoted(*pPlane) + " is not one of 3d, xy, xz, zy");

    const std::string *pRules = line.Find("--rules");
    const std::string *pRulesFile = line.Find("--rules-file");
    const bool bAllRules = line.Has("--all-rules");
    // Each term is 1 or 0, so a sum of 1 means one source of rules: none gives 0 and two give 2,
    // and both are refused.
    if ((pRules != nullptr) + (pRulesFile != nullptr) + bAllRules != 1)
        return ReportUsageError(
            COMMAND, "give exactly one of '--rules', '--rules-file' and '--all-rules'");
    const std::string *pColony = line.Find("--colony");
    const std::string *pDensity = line.Find("--density");
    const std::string *pSeeds = line.Find("--seeds");
    // Equal means that both or neither were given. Once this test and the next have passed, a
    // missing colony means that pDensity and pSeeds are both set, which is why the else branch
    // below uses them without a test of its own.
    if ((pColony != nullptr) == (pDensity != nullptr))
        return ReportUsageError(COMMAND, "give exactly one of '--colony' and '--density'");
    if ((pDensity != nullptr) != (pSeeds != nullptr))
        return ReportUsageError(COMMAND,
            pSeeds ? "'--seeds' goes with '--density'" : "'--density' needs '--seeds A..B'");

    if (pColony) {
        if (pColony->empty())
            return ReportUsageError(COMMAND, "--colony: the file name is empty");
        settings.sColony = *pColony;
    } else {
        settings.starts.bSeeded = true;
        if (const int nStatus = ParseDensity(COMMAND, *pDensity, settings.starts.dDensity);
            nStatus != EXIT_DONE)
            return nStatus;
        if (const int nStatus = ParseSeedRange(
                COMMAND, "--seeds", *pSeeds, settings.starts.nFirstSeed, settings.starts.nLastSeed);
            nStatus != EXIT_DONE)
            return nStatus;
    }

    if (const int nStatus = ParseBatchOptions(COMMAND, line, MAX_THREADS, settings.nSteps,
            settings.nJobs, settings.bDefaultJobs, settings.nShard, settings.nShards);
        nStatus != EXIT_DONE)
        return nStatus;

    if (line.operands.size() != 1)
        return ReportUsageError(
            COMMAND, "expected the operand OUTPUT, got " + std::to_string(line.operands.size()));
    settings.sOutput = line.operands[0];
    if (settings.sOutput.empty())
        return ReportUsageError(COMMAND, "the file name is empty");
    // Standard input can be read through once, so '-' can serve one of the two but not both.
    if (pRulesFile && *pRulesFile == "-" && pColony && *pColony == "-")
        return ReportUsageError(
            COMMAND, "the rules file and the colony cannot both come from standard input");

    // The rules last: a rules file may be long, and may fail to be read.
    if (pRules) {
        if (const int nStatus = ParseRuleList(*pRules, nPlane, settings.rules);
            nStatus != EXIT_DONE)
            return nStatus;
    } else if (pRulesFile) {
        if (pRulesFile->empty())
            return ReportUsageError(COMMAND, "--rules-file: the file name is empty");
        settings.sRulesFile = *pRulesFile;
        if (const int nStatus = ReadRulesFile(*pRulesFile, nPlane, settings.rules);
            nStatus != EXIT_DONE)
            return nStatus;
    } else {
        // Gives each rule the text that a typed one would bring along. The count is n times one
        // plus the number of ranges a..b: with 26 neighbours 26 * (1 + 27 * 28 / 2) = 9854 rules,
        // and in a plane with 8 it is 8 * (1 + 9 * 10 / 2) = 368.
        for (const RuleSettings &rules : EnumerateRules(nPlane))
            settings.rules.push_back({ FormatRule(rules), rules });
    }
    if (settings.rules.empty())
        return ReportUsageError(COMMAND,
            pRulesFile ? "--rules-file: the file holds no rule" : "--rules: no rule given");
    return EXIT_DONE;
}

// "sweep: 120 of 9854 jobs, 35.2 jobs/s, 4:36 left".
std::string SweepProgress(std::uint64_t nDone, std::uint64_t nTotal, double dSeconds)
{
    // At the first call no job is done, so the rate is 0 and the time left, which is divided by
    // it, is left out below.
    const double dRate = dSeconds > 0.0 ? static_cast<double>(nDone) / dSeconds : 0.0;
    char text[160];
    int nLength = std::snprintf(text, sizeof text, "%s: %llu of %llu jobs, %.1f jobs/s", COMMAND,
        static_cast<unsigned long long>(nDone), static_cast<unsigned long long>(nTotal), dRate);
    if (dRate > 0.0) {
        // With 120 of 9854 jobs done at 35.2 a second, 9734 / 35.2 gives 276 whole seconds: 276 /
        // 3600 = 0 hours, 276 / 60 % 60 = 4 minutes and 276 % 60 = 36 seconds, shown as 0:04:36.
        const auto nLeft
            = static_cast<unsigned long long>(static_cast<double>(nTotal - nDone) / dRate);
        std::snprintf(text + nLength, sizeof text - static_cast<std::size_t>(nLength),
            ", %llu:%02llu:%02llu left", nLeft / 3600, nLeft / 60 % 60, nLeft % 60);
    }
    return text;
}

std::string FateCounts(const std::array<std::uint64_t, COLONY_FATE_COUNT> &counts)
{
    // The jobs are added up while the list is built, because the total stands in front of it.
    // Fates with a count of 0 are listed too.
    std::uint64_t nAll = 0;
    std::string sList;
    for (int i = 0; i < COLONY_FATE_COUNT; ++i) {
        nAll += counts[static_cast<std::size_t>(i)];
        sList += (i == 0 ? ": " : ", ") + std::to_string(counts[static_cast<std::size_t>(i)]) + " "
            + FateName(static_cast<ColonyFate>(i));
    }
    return std::string(COMMAND) + ": " + std::to_string(nAll) + (nAll == 1 ? " job" : " jobs")
        + sList;
}

} // namespace

void PrintSweepHelp()
{
    // Raw text sent through fputs, so backslashes and percent signs print as typed; it must not
    // hold a closing parenthesis followed at once by a double quote, which would end it. The step
    // default and the thread limit repeat those of SweepSettings and MAX_THREADS and must change
    // with them.
    std::fputs(R"(Usage: zorvex3d-cli sweep (--rules LIST | --rules-file FILE | --all-rules)
                          [--plane MODE]
                          (--colony FILE | --density D --seeds A..B)
                          [--steps N] [--jobs N] [--shard I/N] OUTPUT

Runs every rule on every start colony and writes a CSV row for each job to
OUTPUT ('-' for standard output). A job runs as 'run --until-settled --steps N'
would: it ends when the colony dies out (not under birth 0, where an empty
world fills again), when it settles (its live cells repeat those of one of the
64 generations before, moved as a whole or in place), or at step N.

Rules (one of the three):
  --rules LIST       rule texts in any form 'run --rule' takes, separated by
                     spaces or semicolons (commas belong to the rule forms):
                     '4555;B3/S23 5,6,7/6'
  --rules-file FILE  one rule a line ('-' for standard input); '#' starts a
                     comment that runs to the end of the line; blank lines are
                     skipped
  --all-rules        every rule the neighbourhood of n cells can express:
                     birth 1 to n, survival none or one range a..b with
                     0 <= a <= b <= n (9854 rules in 3d, 368 in a plane); birth
                     ascending, within it no survival first, then a ascending
                     and within it b ascending
  --plane MODE       neighbourhood of every rule: 3d, xy, xz or zy (3d)

Start colonies (one of the two):
  --colony FILE      one colony file for every rule ('-' for standard input)
  --density D --seeds A..B
                     for each seed S from A to B, the colony that
                     'random --density D --seed S' writes; '--seeds S' is S..S

Options:
  --steps N          step limit of every job, 0 to 2147483647 (1000)
  --jobs N           threads, 1 to 1024 (the processors this process may use;
                     fewer, said on standard error, where memory is short)
  --shard I/N        only the jobs whose number modulo N is I, 0 <= I < N, so
                     that N machines share a sweep; each writes its own OUTPUT
  -h, --help         show this text

OUTPUT has the header (one line)
  job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,
  population,youngest,oldest
and one row for each job, in job order whatever --jobs is. Jobs are numbered
from 0: rules in the order given, seeds ascending within a rule. 'rule' is the
text as given (with --all-rules its B.../S... form), in double quotes when it
holds a comma; birth, death_low and death_high are its thresholds; 'seed' is
empty with --colony. 'fate' is extinct, still (period 1, in place), oscillating
(period above 1, in place), moving (displaced by dx, dy, dz every period) or
running (still going at step N). 'step' is the step of extinction or settling,
or N. Period and displacement are empty unless the colony settled; population,
youngest and oldest are the census of the last generation.

Each row is written as soon as every earlier one is. A file OUTPUT is written
to a temporary in its folder (unnamed where the file system allows, so nothing
is ever left) and put in its place when the sweep ends, so its folder must be
writable; it keeps the old file's mode (and, for root, owner), and a file the
user may not write is refused. '-', /dev/stdout or /dev/fd/N is written through
that descriptor, appending where it appends; 'run --help' lists every kind of
target. To watch a long sweep, or to keep its rows should it be stopped, send
them to standard output: 'zorvex3d-cli sweep ... - | tee sweep.csv'.

On a terminal, standard error shows the jobs done, the jobs per second and the
time left; at the end it gives the count of jobs by fate.

Example: two rules on four random soups; then the same sweep in three shards,
and their merge into the very file the single run wrote:
  zorvex3d-cli sweep --rules '4555 5766' --density 0.2 --seeds 1..4 sweep.csv
  for i in 0 1 2; do
    zorvex3d-cli sweep --rules '4555 5766' --density 0.2 --seeds 1..4 \
      --shard $i/3 part$i.csv
  done
  (head -n 1 part0.csv; tail -q -n +2 part*.csv | sort -t, -k1,1n) >merged.csv

Exit status: 0 done, 1 a file could not be read or written, 2 bad usage (a
rule refused, with its line in a rules file; a bad range, shard or option), 3
done, but the --colony file was damaged (its cells before the damage used).
)",
        stdout);
}

// The options, the target and the colony are all checked before the first job starts, since the
// jobs may take long. The rows are then written from the sink as RunSweep hands them over, and
// Commit finishes OUTPUT after the last one.
int SweepCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    if (!ParseCommandLine(args,
            { "--rules", "--rules-file", "--plane", "--colony", "--density", "--seeds", "--steps",
                "--jobs", "--shard" },
            line, sError, { "--all-rules" }))
        return ReportUsageError(COMMAND, sError);
    if (line.bHelp) {
        PrintSweepHelp();
        return EXIT_DONE;
    }
    SweepSettings settings;
    if (const int nStatus = ParseSweepSettings(line, settings); nStatus != EXIT_DONE)
        return nStatus;

    CSweepPlan plan;
    // Moves the rules out of settings: from here on they are read through plan.Rules(), which the
    // sink indexes with job.nRule.
    if (!plan.Set(std::move(settings.rules), settings.starts, settings.nShard, settings.nShards))
        return ReportUsageError(COMMAND, "the sweep would hold more than 2^62 jobs");

    // The target is looked at before the colony is read and the sweep, which may be long, runs.
    COutputSet outputs(COMMAND);
    CStagedOutput &csv = outputs.Add(settings.sOutput, "OUTPUT");
    for (const std::string &sInput : { settings.sColony, settings.sRulesFile })
        if (const int nStatus = outputs.Check(sInput); nStatus != EXIT_DONE)
            return nStatus;

    // Stays null when the starts come from seeds. RunSweep gets the bare pointer, so the grid must
    // outlive the run.
    std::unique_ptr<CellGrid> pColony;
    // A damaged colony is not a failure: LoadColony returns EXIT_DONE and sets this, the sweep
    // runs with the cells before the damage, and the exit status tells of it at the end.
    bool bDamaged = false;
    if (!settings.starts.bSeeded) {
        pColony = AllocateGrid();
        if (!pColony) {
            ReportError("not enough memory for the grid");
            return EXIT_FILE_ERROR;
        }
        if (const int nStatus = LoadColony(settings.sColony, *pColony, bDamaged);
            nStatus != EXIT_DONE)
            return nStatus;
    }
    // Opened before the run, as rows are written while it goes on, but after the colony is loaded,
    // so that a colony that cannot be read ends the command before OUTPUT is opened.
    if (const int nStatus = outputs.Open(csv); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Append(csv, SweepCsvHeader()); nStatus != EXIT_DONE)
        return nStatus;

    // Rows go out as they come, flushed a few times a second so that a pipe or a terminal shows
    // them. A write error is kept for after the progress line, which it would otherwise break.
    std::string sWriteError;
    auto lastFlush = std::chrono::steady_clock::now();
    std::array<std::uint64_t, COLONY_FATE_COUNT> counts {};
    CProgressLine progress;
    const auto showProgress = [&](std::uint64_t nDone) {
        if (progress.Shown())
            progress.Show(SweepProgress(nDone, plan.ShardJobCount(), progress.Seconds()));
    };
    showProgress(0);
    SweepThreads threads { settings.nJobs, settings.bDefaultJobs };
    const PoolEnd eEnd = RunSweep(
        plan, pColony.get(), settings.nSteps, threads,
        [&](const SweepJob &job, const SweepOutcome &outcome) {
            ++counts[static_cast<std::size_t>(outcome.run.eFate)];
            // Returning false stops the sweep. The sink does so only when Append or Flush has
            // failed, so sWriteError is there to be reported when eEnd is Stopped.
            if (!csv.Append(FormatSweepRow(job, plan.Rules()[job.nRule], outcome), sWriteError))
                return false;
            const auto now = std::chrono::steady_clock::now();
            // The clock is looked at only when a row comes. With rows 100, 200 and 260 ms after
            // the last flush, the first two wait and the third flushes all three.
            if (now - lastFlush < std::chrono::milliseconds(250))
                return true;
            lastFlush = now;
            return csv.Flush(sWriteError);
        },
        showProgress);
    progress.Clear();
    if (const int nStatus = ReportThreadsRun(COMMAND, threads, plan.ShardJobCount(), eEnd);
        nStatus != EXIT_DONE)
        return nStatus;
    if (eEnd == PoolEnd::Stopped) {
        ReportError((settings.sOutput == "-" ? std::string("cannot write to standard output")
                                             : "cannot write " + Quoted(settings.sOutput))
            + ": " + sWriteError);
        return EXIT_FILE_ERROR;
    }
    std::fprintf(stderr, "%s\n", FateCounts(counts).c_str());
    const int nStatus = outputs.Commit();
    // Damage in the colony shows in the exit status only if the commit went well; a failed commit
    // keeps its own status.
    return nStatus == EXIT_DONE && bDamaged ? EXIT_DAMAGED_INPUT : nStatus;
}
