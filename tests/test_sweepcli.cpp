// SPDX-License-Identifier: MIT

#include "clifixture.h"
#include "planename.h"
#include "rulenotation.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

// zorvex3d-cli sweep: its options, its files and its output whatever the threads or shards.

namespace {

// Three rules on three soups, a few steps: small enough for every build, varied enough that the
// rows differ from one another.
const std::string SMALL = "--rules '4555;B3/S23 5,6,7/6' --density 0.15 --seeds 4..6 --steps 6";

// Spelled out here and not taken from the program, so that a changed column shows up in these
// tests. The line break is included, which makes HEADER.size() the offset of the first row.
const std::string HEADER = "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,"
                           "dy,dz,population,youngest,oldest\n";

class CliSweep : public Cli
{
};

TEST_F(CliSweep, HelpShowsAWorkedSweepAndTheMergeOfShards)
{
    // The third form lacks a start and an output file and names a rule that is none; -h has to win
    // over those complaints and still exit with 0.
    for (const char *pArgs : { "sweep --help", "help sweep", "sweep --rules x -h" }) {
        const CliRun run = Run(pArgs);
        EXPECT_EQ(run.nExit, 0) << pArgs;
        EXPECT_EQ(run.sErr, "");
        // The merge command looked for here is the one the shard test below really runs, so the
        // help text and a working command stay together.
        for (const std::string sShows : { "Usage: zorvex3d-cli sweep", "--all-rules",
                 "job,rule,birth,death_low,death_high,plane,seed,fate", "--shard $i/3 part$i.csv",
                 "(head -n 1 part0.csv; tail -q -n +2 part*.csv | sort -t, -k1,1n)" })
            EXPECT_NE(run.sOut.find(sShows), std::string::npos) << pArgs << ": " << sShows;
    }
}

// ---- Refusals: bad usage (exit 2) and files that cannot be read or written (exit 1) ----------

struct SweepRefusal
{
    int nExit;
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char *pName;
    // A shell reads this text, which is why cases can use quotes, $(printf ...) and a redirection
    // to /dev/full.
    const char *pArgs; // after "sweep"
    // Searched for anywhere in standard error, so a case gives just the part that tells its
    // refusal from others.
    const char *pMessage;
};

// GoogleTest finds this by argument-dependent lookup and prints the arguments for a failing case
// in place of the raw bytes of the struct. It has to stay in the namespace of SweepRefusal.
void PrintTo(const SweepRefusal &c, std::ostream *os)
{
    *os << c.pArgs;
}

// CliSweep already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class CliSweepRefusal : public CliSweep, public testing::WithParamInterface<SweepRefusal>
{
};

// The work directory holds rules.txt with a bad rule on line 5, comments.txt without a rule, a
// colony and an existing out.csv. Nothing of it changes, and no temporary file is left.
TEST_P(CliSweepRefusal, NamesTheProblemAndLeavesEveryFileAsItWas)
{
    Put("rules.txt", "# three rules\n4555\n\n  B3/S23   # Conway's, in a plane\nB3/S2x\n");
    Put("comments.txt", "# nothing\n\n   # else\n");
    Put("c.zor", "1 1 1 1 0 555");
    Put("out.csv", "keep me");
    // Must come after the files are put in place and before the run, as it is the state the
    // refusal has to preserve.
    const auto before = Snapshot();
    const CliRun run = Run(std::string("sweep ") + GetParam().pArgs);
    EXPECT_EQ(run.nExit, GetParam().nExit);
    EXPECT_NE(run.sErr.find(GetParam().pMessage), std::string::npos) << run.sErr;
    EXPECT_EQ(run.sOut, "");
    // Comparing the whole directory catches an out.csv emptied too early as well as a leftover
    // temporary file, which a look at the exit status would miss.
    EXPECT_EQ(Snapshot(), before);
}

// Several cases turn on a detail of the arguments. /dev/zero never ends its line, so the reader
// must give up at a length and not wait for a line break. In SeedsNegative and ShardNegative a
// value starting with a dash is still the option's value, not an option. OutputIsTheColony spells
// one file in two ways, so comparing the names as text would miss it. 18446744073709551616 is
// 2^64, one more than 64 bits hold. StandardOutputFull gets through the option checks and fails
// only on writing, hence exit 1.
INSTANTIATE_TEST_SUITE_P(Cases, CliSweepRefusal,
    testing::Values(SweepRefusal { 2, "NoRules", "--density 0.1 --seeds 1 out.csv",
                        "exactly one of '--rules'" },
        SweepRefusal { 2, "TwoRuleSources", "--rules 4555 --all-rules --colony c.zor out.csv",
            "exactly one of" },
        SweepRefusal { 2, "NoStart", "--rules 4555 out.csv", "exactly one of '--colony'" },
        SweepRefusal { 2, "ColonyAndDensity", "--rules 4555 --colony c.zor --density 0.1 out.csv",
            "exactly one of '--colony'" },
        SweepRefusal { 2, "DensityWithoutSeeds", "--rules 4555 --density 0.1 out.csv",
            "needs '--seeds A..B'" },
        SweepRefusal { 2, "SeedsWithColony", "--rules 4555 --colony c.zor --seeds 1..2 out.csv",
            "'--seeds' goes with '--density'" },
        SweepRefusal { 2, "RefusedInList", "--rules '4555;B3/S2x' --colony c.zor out.csv",
            "--rules: rule 'B3/S2x' refused" },
        // The plane comes after the rules and still sets the neighbourhood they are read for.
        SweepRefusal { 2, "CountAboveThePlane", "--rules B9/S23 --colony c.zor --plane xy out.csv",
            "rule 'B9/S23' refused" },
        SweepRefusal { 2, "RefusedInFile", "--rules-file rules.txt --colony c.zor out.csv",
            "--rules-file rules.txt:5: rule 'B3/S2x' refused" },
        SweepRefusal { 2, "EndlessLine", "--rules-file /dev/zero --colony c.zor out.csv",
            "--rules-file /dev/zero:1: the line is longer than 4096 bytes" },
        SweepRefusal { 2, "RefusedAfterALineBreak",
            "--rules \"$(printf '4555\\n5x66')\" --colony c.zor out.csv",
            "--rules: rule '5x66' refused" },
        SweepRefusal { 2, "EmptyList", "--rules ' ; ;' --colony c.zor out.csv", "no rule given" },
        SweepRefusal { 2, "FileWithoutRules", "--rules-file comments.txt --colony c.zor out.csv",
            "the file holds no rule" },
        SweepRefusal { 2, "SeedsReversed", "--rules 4555 --density 0.1 --seeds 5..3 out.csv",
            "--seeds: '5..3' is an empty range" },
        SweepRefusal { 2, "SeedsNotNumbers", "--rules 4555 --density 0.1 --seeds 1..x out.csv",
            "--seeds: '1..x' is not a seed" },
        SweepRefusal { 2, "SeedsNegative", "--rules 4555 --density 0.1 --seeds -1..3 out.csv",
            "--seeds: '-1..3'" },
        SweepRefusal { 2, "TooManyJobs",
            "--rules '4555 5766' --density 0.1 --seeds 0..18446744073709551615 out.csv",
            "more than 2^62 jobs" },
        SweepRefusal { 2, "DensityAboveOne", "--rules 4555 --density 2 --seeds 1 out.csv",
            "--density: '2' is out of range" },
        SweepRefusal { 2, "ShardBeyondCount", "--rules 4555 --colony c.zor --shard 3/3 out.csv",
            "--shard: '3/3'" },
        SweepRefusal {
            2, "ShardOfNone", "--rules 4555 --colony c.zor --shard 0/0 out.csv", "--shard: '0/0'" },
        SweepRefusal { 2, "ShardWithoutSlash", "--rules 4555 --colony c.zor --shard 2 out.csv",
            "is not of the form I/N" },
        // The form is right, only a number is not.
        SweepRefusal { 2, "ShardNegative", "--rules 4555 --colony c.zor --shard -1/2 out.csv",
            "--shard: '-1/2' needs N of 1 or more and I from 0 to N-1" },
        SweepRefusal { 2, "ShardsBeyond64Bits",
            "--rules 4555 --colony c.zor --shard 0/18446744073709551616 out.csv",
            "needs N of 1 or more" },
        SweepRefusal { 2, "NoThreads", "--rules 4555 --colony c.zor --jobs 0 out.csv",
            "--jobs: '0' is out of" },
        SweepRefusal {
            2, "TooManyThreads", "--rules 4555 --colony c.zor --jobs 1025 out.csv", "(1 to 1024)" },
        SweepRefusal { 2, "StepsNegative", "--rules 4555 --colony c.zor --steps -1 out.csv",
            "--steps: '-1' is out of range" },
        SweepRefusal { 2, "NoOutput", "--rules 4555 --colony c.zor", "got 0" },
        SweepRefusal {
            2, "BothFromStandardInput", "--rules-file - --colony - out.csv", "both come from" },
        SweepRefusal {
            2, "OutputIsTheColony", "--rules 4555 --colony c.zor ./c.zor", "are the same file" },
        SweepRefusal {
            2, "UnknownOption", "--rule 4555 --colony c.zor out.csv", "unknown option '--rule'" },
        SweepRefusal { 2, "RulesTwice", "--rules 4555 --colony c.zor --rules 5766 out.csv",
            "option '--rules' is given twice" },
        SweepRefusal { 2, "AllRulesTwice", "--all-rules --all-rules --colony c.zor out.csv",
            "option '--all-rules' is given twice" },
        SweepRefusal { 1, "RulesFileMissing", "--rules-file none.txt --colony c.zor out.csv",
            "cannot open 'none.txt'" },
        SweepRefusal {
            1, "RulesFileIsAFolder", "--rules-file . --colony c.zor out.csv", "cannot open '.'" },
        SweepRefusal { 1, "ColonyMissing", "--rules 4555 --colony none.zor out.csv",
            "cannot open 'none.zor'" },
        SweepRefusal { 1, "OutputFolderMissing", "--rules 4555 --colony c.zor nodir/out.csv",
            "cannot write 'nodir/out.csv'" },
        SweepRefusal { 1, "StandardOutputFull",
            "--rules 4555 --colony c.zor --steps 1 - >/dev/full",
            "cannot write to standard output" }),
    [](const testing::TestParamInfo<SweepRefusal> &info) { return std::string(info.param.pName); });

// ---- Output ----------------------------------------------------------------------------------

// The row a job must have, made from what 'run --until-settled' says of the same rule on the same
// start colony: its message on standard error and the last row of its census.
std::string RowFromRun(const CliRun &run, const std::string &sCensus, std::uint64_t nJob,
    const std::string &sRule, int nPlane, const std::optional<std::uint64_t> &seed, int nSteps)
{
    // Birth and death limits are worked out from the rule text for the given plane, since a row
    // lists them next to the text.
    RuleSettings rules;
    std::string sReason;
    // EXPECT because GoogleTest's ASSERT macros return without a value and so cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(ParseRuleText(sRule, nPlane, rules, sReason)) << sReason;
    // Overwritten by each data line, so what remains is the last census row. Empty lines and those
    // starting with # do not count.
    std::string sLast;
    for (const std::string &sLine : Lines(sCensus))
        if (!sLine.empty() && sLine[0] != '#')
            sLast = sLine;
    // step,population,youngest,oldest,births,deaths: the three census figures in the middle.
    const std::size_t nFirst = sLast.find(',');
    // Read from the inside out: three commas further on from nFirst. In "30,7,3,12,1,0" nFirst is
    // 2 and nAfter is 9, and the text between them is "7,3,12".
    const std::size_t nAfter
        = sLast.find(',', sLast.find(',', sLast.find(',', nFirst + 1) + 1) + 1);
    const std::string sFigures = sLast.substr(nFirst + 1, nAfter - nFirst - 1);

    // Holds unless one of the two messages is found: a run that neither settled nor died out has
    // used up its steps. The four commas leave period, dx, dy and dz empty; the one before the
    // census figures is added at the end.
    std::string sFate = "running," + std::to_string(nSteps) + ",,,,";
    std::smatch match;
    // match keeps iterators into run.sErr and no copies, which works because the caller's CliRun
    // outlives this function's use of it.
    if (std::regex_search(run.sErr, match,
            std::regex(
                R"(settled at step (\d+): period (\d+), displacement \((-?\d+), (-?\d+), (-?\d+)\))"))) {
        // Displacement is looked at before the period: a pattern that has moved is moving even
        // with period 1. Without displacement, period 1 means still and a longer one oscillating.
        const bool bMoved = match[3] != "0" || match[4] != "0" || match[5] != "0";
        sFate = std::string(bMoved        ? "moving"
                        : match[2] == "1" ? "still"
                                          : "oscillating")
            + "," + match[1].str() + "," + match[2].str() + "," + match[3].str() + ","
            + match[4].str() + "," + match[5].str();
    } else if (std::regex_search(run.sErr, match, std::regex(R"(died out in generation (\d+))"))) {
        // An extinct colony has the step at which it died but no period or displacement, so those
        // four fields stay empty as for a running one.
        sFate = "extinct," + match[1].str() + ",,,,";
    }
    // Quoting for commas is enough for the rules used here, as none of them contains a quotation
    // mark.
    const std::string sText = sRule.find(',') == std::string::npos ? sRule : "\"" + sRule + "\"";
    // Ends without a line break, which the callers add. An absent seed leaves its field empty but
    // keeps the comma.
    return std::to_string(nJob) + "," + sText + "," + std::to_string(rules.nBirth) + ","
        + std::to_string(rules.nDeathLow) + "," + std::to_string(rules.nDeathHigh) + ","
        + PlaneName(nPlane) + "," + (seed ? std::to_string(*seed) : "") + "," + sFate + ","
        + sFigures;
}

// Rules and soups chosen so that every fate shows: 4555 and 5766 let the thin soups die or
// oscillate, B/S0-26 keeps every cell and is still at once, B3/S23 keeps growing; on the glider
// 4,5,5,5 is moving and B9/S4-11 dies.
TEST_F(CliSweep, EveryRowIsWhatRunUntilSettledSaysOfItsJob)
{
    // Must list the same rules in the same order as the --rules text below, because the loop finds
    // a job's rule by its position.
    const std::vector<std::string> soupRules = { "4555", "5766", "B/S0-26", "B3/S23" };
    // Spaces and semicolons are mixed on purpose in the rule list: both separate rules.
    const CliRun soups = Run("sweep --rules '4555 5766;B/S0-26 B3/S23' --density 0.02 --seeds 1..2 "
                             "--steps 30 soups.csv");
    ASSERT_EQ(soups.nExit, 0) << soups.sErr;
    std::string sExpected = HEADER;
    for (std::uint64_t nJob = 0; nJob < 8; ++nJob) {
        // Two seeds per rule, the seed moving fastest: job 5 is rule 5 / 2 = 2, B/S0-26, with seed
        // 1 + 5 % 2 = 2.
        const std::uint64_t nSeed = 1 + nJob % 2;
        const std::string &sRule = soupRules[nJob / 2];
        // The sweep makes its soups itself; here 'random' writes the same one to a file. The rows
        // can agree only if both commands build the same colony from the same density and seed.
        ASSERT_EQ(
            Run("random --density 0.02 --seed " + std::to_string(nSeed) + " start.zor").nExit, 0);
        // The step limit has to equal the sweep's 30, or the rows of colonies still running would
        // differ in step and census.
        const CliRun run = Run("run --rule '" + sRule
            + "' --until-settled --steps 30 --census c.csv "
              "start.zor end.zor");
        ASSERT_EQ(run.nExit, 0) << run.sErr;
        // c.csv is written anew by each run, so it is read before the next round replaces it.
        sExpected += RowFromRun(run, Get("c.csv"), nJob, sRule, PLANE_3D, nSeed, 30) + "\n";
    }
    EXPECT_EQ(Get("soups.csv"), sExpected);
    // Guards the choice of inputs, not the program: if the soups no longer covered these four
    // fates, the comparison above would pass while testing less. The glider adds the fifth,
    // moving.
    for (const char *pFate : { ",extinct,", ",still,", ",oscillating,", ",running," })
        EXPECT_NE(sExpected.find(pFate), std::string::npos) << pFate << " among the fates";

    const std::string sGlider = ShellQuoted(std::string(ZORVEX_COLONIES) + "/glider-4555.zor");
    // The output name - sends the table to standard output, so this half is compared with sOut and
    // not with a file.
    const CliRun glider
        = Run("sweep --rules '4,5,5,5;B9/S4-11' --colony " + sGlider + " --steps 30 -");
    ASSERT_EQ(glider.nExit, 0) << glider.sErr;
    sExpected = HEADER;
    const std::vector<std::string> gliderRules = { "4,5,5,5", "B9/S4-11" };
    for (std::uint64_t nJob = 0; nJob < 2; ++nJob) {
        const CliRun run = Run("run --rule '" + gliderRules[nJob]
            + "' --until-settled --steps 30 "
              "--census c.csv "
            + sGlider + " end.zor");
        ASSERT_EQ(run.nExit, 0) << run.sErr;
        // A sweep from a colony file has no seeds, so there is one job per rule and the job number
        // alone picks the rule.
        sExpected
            += RowFromRun(run, Get("c.csv"), nJob, gliderRules[nJob], PLANE_3D, std::nullopt, 30)
            + "\n";
    }
    EXPECT_EQ(glider.sOut, sExpected);
    EXPECT_NE(sExpected.find(",moving,"), std::string::npos);
}

TEST_F(CliSweep, OneThreadSeveralAndMergedShardsWriteTheSameBytes)
{
    // Three rules on seeds 4 to 6 make nine jobs. The single-threaded file is the yardstick for
    // the two comparisons below.
    const CliRun one = Run("sweep " + SMALL + " --jobs 1 one.csv");
    ASSERT_EQ(one.nExit, 0) << one.sErr;
    const std::string sOne = Get("one.csv");
    ASSERT_EQ(sOne.substr(0, HEADER.size()), HEADER);
    EXPECT_EQ(std::count(sOne.begin(), sOne.end(), '\n'), 10) << "the header and nine rows";
    // Not a terminal: no progress line, only the count by fate.
    EXPECT_EQ(one.sErr.find('\r'), std::string::npos);
    // The summary goes to standard error, which keeps it out of the table when that is written to
    // standard output.
    EXPECT_NE(one.sErr.find("sweep: 9 jobs: "), std::string::npos) << one.sErr;

    // Five threads may finish jobs in a different order, yet the rows must come out the same, and
    // so must a table sent to standard output instead of a file.
    const CliRun many = Run("sweep " + SMALL + " --jobs 5 -");
    EXPECT_EQ(many.nExit, 0) << many.sErr;
    EXPECT_TRUE(many.sOut == sOne) << many.sOut;

    // Four shards for nine jobs (shard 3 has two), merged by the line the README gives.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Run("sweep " + SMALL + " --jobs 2 --shard " + std::to_string(i) + "/4 part"
                      + std::to_string(i) + ".csv")
                      .nExit,
            0);
    // Jobs 3 and 7 are in this shard. A shard file is a complete table of its own, which is why
    // the merge has to drop the repeated headers.
    EXPECT_EQ(Get("part3.csv").substr(0, HEADER.size()), HEADER) << "every shard has the header";
    EXPECT_EQ(
        Shell("(head -n 1 part0.csv; tail -q -n +2 part*.csv | sort -t, -k1,1n) >merged.csv"), 0);
    EXPECT_TRUE(Get("merged.csv") == sOne) << Get("merged.csv");
}

// A damaged start colony still runs, from the cells read before the damage, and the exit status
// says so.
TEST_F(CliSweep, DamagedColonyRunsAndExitsThree)
{
    // The x stands where a number is expected, so reading stops there: the first cell counts, and
    // the one at 2 2 2 after the damage is not used.
    Put("c.zor", "1 1 1 1 0 x 2 2 2 1 0 555");
    const CliRun run = Run("sweep --rules 4555 --colony c.zor out.csv");
    // Status 3 sets this apart from success and from the refusals' 1 and 2: the table has been
    // written, but from an incomplete start.
    EXPECT_EQ(run.nExit, 3);
    EXPECT_NE(run.sErr.find("warning: 'c.zor' is damaged"), std::string::npos) << run.sErr;
    // A lone cell has no neighbours and 4555 needs 4 or 5 for survival, so it dies in the first
    // step. The two commas after 3d enclose the empty seed.
    EXPECT_NE(Get("out.csv").find("\n0,4555,5,3,6,3d,,extinct,1,"), std::string::npos)
        << Get("out.csv");
}

TEST_F(CliSweep, RulesFileRowsKeepTheRuleTextsAsGiven)
{
    // Covers Windows line ends, a blank line, leading spaces and a comment behind a rule. None of
    // these may end up in the rule column, while the order S before B must be kept.
    Put("rules.txt", "# two rules\r\n4,5,5,5\r\n\r\n  S567/B6   # in either order\r\n");
    // Two cells touching at a corner have one neighbour each, too few for survival or birth under
    // either rule, so both jobs end extinct at step 1.
    Put("c.zor", "1 1 1 1 0 2 2 2 1 0 555");
    const CliRun run = Run("sweep --rules-file rules.txt --colony c.zor --steps 3 -");
    EXPECT_EQ(run.nExit, 0) << run.sErr;
    // An empty colony still fills the age columns: youngest 100000 and oldest -1, so the youngest
    // is above the oldest. Whoever reads the table should look at the population first.
    EXPECT_EQ(run.sOut,
        HEADER
            + "0,\"4,5,5,5\",5,3,6,3d,,extinct,1,,,,,0,100000,-1\n"
              "1,S567/B6,6,4,8,3d,,extinct,1,,,,,0,100000,-1\n");
    EXPECT_NE(run.sErr.find("sweep: 2 jobs: 2 extinct, 0 still, 0 oscillating, 0 moving, "
                            "0 running"),
        std::string::npos)
        << run.sErr;
}

// Through a pseudo-terminal (script(1)): the progress line shows and is wiped at the end.
TEST_F(CliSweep, ProgressLineOnATerminalOnly)
{
    // With -e script passes on the exit status of the command it runs, so a failure of the
    // harmless 'true' means that script is missing or cannot get a terminal.
    if (Shell("script -qec true /dev/null >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pseudo-terminal to be had";
    Put("c.zor", "1 1 1 1 0 555");
    // With no steps to take, the single cell is neither extinct nor settled, so both jobs count as
    // running. The path is quoted here for the inner shell, and the whole command is quoted once
    // more below for the outer one.
    const std::string sSweep = ShellQuoted(ZORVEX_CLI_PATH)
        + " sweep --rules '4555 5766' --colony c.zor --steps 0 --jobs 1 out.csv";
    ASSERT_EQ(Shell("script -qec " + ShellQuoted(sSweep) + " /dev/null >tty.txt"), 0);
    const std::string sTty = Get("tty.txt");
    const std::string sShown = "sweep: 0 of 2 jobs, 0.0 jobs/s";
    // The carriage return puts the text at the start of the line, so each new progress line
    // overwrites the one before.
    EXPECT_NE(sTty.find("\r" + sShown), std::string::npos) << sTty;
    // Wiped with as many spaces as it was long before the count by fate comes.
    EXPECT_NE(sTty.find(std::string(sShown.size(), ' ')
                  + "\rsweep: 2 jobs: 0 extinct, 0 still, "
                    "0 oscillating, 0 moving, 2 running"),
        std::string::npos)
        << sTty;
    // Progress belongs to the terminal alone; the file must still begin with the plain header.
    EXPECT_EQ(Get("out.csv").substr(0, HEADER.size()), HEADER);
}

} // namespace
