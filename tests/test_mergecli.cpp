// SPDX-License-Identifier: MIT

#include "censusparts.h"
#include "clifixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

// zorvex3d-cli sweep --shard auto/N, the part records of sharded sweeps, and zorvex3d-cli merge.

namespace {

// Nine jobs: four shards of three, two, two and two rows.
const std::string SMALL = "--rules '4555;B3/S23 5,6,7/6' --density 0.15 --seeds 4..6 --steps 6";

// The index variables of every batch system unset, so that the machine's own cannot leak in.
const std::string NO_INDEX
    = "env -u SLURM_ARRAY_TASK_ID -u JOB_COMPLETION_INDEX -u AWS_BATCH_JOB_ARRAY_INDEX";

// The groups are the shard's index, the shard count, the rows in this part and the jobs of the
// whole sweep. The newline and the end of the text are part of the pattern, so a record counts
// only as the very last line.
const std::regex RECORD(R"(# part: run=[0-9a-f]{16} shard=(\d+)/(\d+) rows=(\d+) of=(\d+)\n$)");

// Returns the last line with its newline. The search starts at the last character but one to step
// over the final newline: in "a\nb\n" it starts at 'b', finds the newline at 1 and gives "b\n". A
// text of a single line comes back whole.
std::string LastLine(const std::string &sText)
{
    const std::size_t nStart = sText.rfind('\n', sText.size() >= 2 ? sText.size() - 2 : 0);
    return nStart == std::string::npos ? sText : sText.substr(nStart + 1);
}

// Cuts the record before " shard=", which leaves the text up to and including the fingerprint;
// parts of one run agree in it whatever their shard is.
std::string RunOf(const std::string &sPart)
{
    return LastLine(sPart).substr(0, LastLine(sPart).find(" shard="));
}

class CliMerge : public Cli
{
protected:
    // The whole sweep in one.csv and its four shards in part0.csv to part3.csv.
    void MakeParts(const std::string &sSweep = SMALL)
    {
        ASSERT_EQ(Run("sweep " + sSweep + " one.csv").nExit, 0);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(Run("sweep " + sSweep + " --shard " + std::to_string(i) + "/4 part"
                          + std::to_string(i) + ".csv")
                          .nExit,
                0);
    }
};

// ---- --shard auto/N ----------------------------------------------------------------------------

struct AutoShard
{
    const char *pName;
    const char *pEnvironment; // VAR=value ... for env(1)
    const char *pShard; // the --shard value
    const char *pSameAs; // the explicit shard it equals, or null for a refusal
    // Read for a refusal only, and searched for as a piece of the error text.
    const char *pMessage; // of the refusal
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct;
// otherwise a failure would show the parameter as raw bytes.
void PrintTo(const AutoShard &c, std::ostream *os)
{
    *os << c.pEnvironment << " --shard " << c.pShard;
}

// The fixture is already a test class, so only the parameter interface is added; deriving from
// TestWithParam as well would bring in a second Test base.
class CliAutoShard : public CliMerge, public testing::WithParamInterface<AutoShard>
{
};

TEST_P(CliAutoShard, TakesTheIndexFromExactlyOneBatchVariable)
{
    const AutoShard &c = GetParam();
    // The case's assignments follow the -u options in the same env command, so a variable is first
    // removed and then set only if the case names it. With an empty pEnvironment none of the three
    // is set.
    const CliRun run = Run("sweep " + SMALL + " --shard " + c.pShard + " out.csv", {},
        NO_INDEX + " " + c.pEnvironment);
    // A refusal has no explicit shard to compare with, so the test must return before pSameAs is
    // used. The output file must not even have been created.
    if (!c.pSameAs) {
        EXPECT_EQ(run.nExit, 2);
        EXPECT_NE(run.sErr.find(c.pMessage), std::string::npos) << run.sErr;
        EXPECT_FALSE(fs::exists(Work() / "out.csv"));
        return;
    }
    ASSERT_EQ(run.nExit, 0) << run.sErr;
    ASSERT_EQ(Run("sweep " + SMALL + " --shard " + c.pSameAs + " explicit.csv").nExit, 0);
    // The whole files are compared, record included, so the record has to name the index found,
    // such as 2/4, and nothing of "auto".
    EXPECT_EQ(Get("out.csv"), Get("explicit.csv"));
}

// For auto/4 the indices 0 and 3 are taken and 4 is refused. A variable set to nothing counts as
// set and fails as an index, which differs from the case where none is set. Two variables are
// refused even when they agree, as both hold 1 here.
INSTANTIATE_TEST_SUITE_P(Cases, CliAutoShard,
    testing::Values(AutoShard { "Slurm", "SLURM_ARRAY_TASK_ID=2", "auto/4", "2/4", nullptr },
        AutoShard { "Kubernetes", "JOB_COMPLETION_INDEX=0", "auto/4", "0/4", nullptr },
        AutoShard { "AwsBatch", "AWS_BATCH_JOB_ARRAY_INDEX=3", "auto/4", "3/4", nullptr },
        // A task run again alone is still shard 3 of 4, whatever Slurm's own count says.
        AutoShard { "SlurmTaskAlone", "SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_COUNT=1", "auto/4",
            "3/4", nullptr },
        AutoShard { "NoneSet", "", "auto/4", nullptr,
            "--shard: 'auto/4' takes the index from exactly one of SLURM_ARRAY_TASK_ID, "
            "JOB_COMPLETION_INDEX, AWS_BATCH_JOB_ARRAY_INDEX; none is set" },
        AutoShard { "TwoSet", "SLURM_ARRAY_TASK_ID=1 AWS_BATCH_JOB_ARRAY_INDEX=1", "auto/4",
            nullptr, "set are SLURM_ARRAY_TASK_ID='1', AWS_BATCH_JOB_ARRAY_INDEX='1'" },
        AutoShard { "IndexAtTheCount", "JOB_COMPLETION_INDEX=4", "auto/4", nullptr,
            "JOB_COMPLETION_INDEX='4' is not an index from 0 to 3" },
        AutoShard { "IndexEmpty", "SLURM_ARRAY_TASK_ID=", "auto/4", nullptr,
            "SLURM_ARRAY_TASK_ID='' is not an index" },
        AutoShard { "IndexNotANumber", "SLURM_ARRAY_TASK_ID=1x", "auto/4", nullptr,
            "SLURM_ARRAY_TASK_ID='1x' is not an index" },
        AutoShard { "IndexNegative", "SLURM_ARRAY_TASK_ID=-1", "auto/4", nullptr,
            "SLURM_ARRAY_TASK_ID='-1' is not an index" },
        AutoShard { "NoCount", "SLURM_ARRAY_TASK_ID=0", "auto/0", nullptr,
            "--shard: 'auto/0' needs N of 1 or more" },
        AutoShard { "CountMissing", "SLURM_ARRAY_TASK_ID=0", "auto", nullptr,
            "is not of the form I/N or auto/N" },
        AutoShard { "NotAuto", "SLURM_ARRAY_TASK_ID=0", "automatic/4", nullptr,
            "is not of the form I/N or auto/N" }),
    [](const testing::TestParamInfo<AutoShard> &info) { return std::string(info.param.pName); });

// ---- Part records ------------------------------------------------------------------------------

TEST_F(CliMerge, ShardsEndWithARecordOfTheirRunAndTheWholeSweepWithout)
{
    MakeParts();
    EXPECT_EQ(Get("one.csv").find('#'), std::string::npos) << "no record without --shard";
    std::string sRun;
    for (int i = 0; i < 4; ++i) {
        const std::string sPart = Get("part" + std::to_string(i) + ".csv");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(sPart, match, RECORD)) << sPart;
        EXPECT_EQ(match[1], std::to_string(i));
        EXPECT_EQ(match[2], "4");
        // Nine jobs in four shards are two each with one left over, and shard 0 has it.
        EXPECT_EQ(match[3], i == 0 ? "3" : "2");
        EXPECT_EQ(match[4], "9");
        // Each part is compared with the one before it, which makes all four equal; shard 0 has
        // none before it.
        if (i > 0)
            EXPECT_EQ(RunOf(sPart), sRun) << "every shard is of one run";
        sRun = RunOf(sPart);
    }
    // --shard 0/1 is the whole sweep as a part of one.
    ASSERT_EQ(Run("sweep " + SMALL + " --shard 0/1 all.csv").nExit, 0);
    // A part of one holds the same bytes as the plain sweep, with nothing but the record added at
    // the end.
    EXPECT_EQ(Get("all.csv"), Get("one.csv") + LastLine(Get("all.csv")));
    // The run is the same for one shard as for four, so the shard count is not in the fingerprint.
    EXPECT_EQ(RunOf(Get("all.csv")), sRun);
}

// Whatever changes the rows changes the run; the threads, the shard and the colony's file name
// do not.
TEST_F(CliMerge, TheFingerprintFollowsTheDefinitionOfTheSweep)
{
    // The files a.zor and b.zor hold the same two cells in a different order and spacing; in c.zor
    // the second cell has age 3 instead of 0.
    Put("a.zor", "1 1 1 1 0 2 2 2 1 0 555");
    Put("b.zor", "2 2 2 1 0   1 1 1 1 0 555");
    Put("c.zor", "1 1 1 1 0 2 2 2 1 3 555");
    // Runs a sweep to standard output and returns its run. The shard is needed because a sweep
    // without one ends with no record. The check is an EXPECT since a fatal assertion cannot be
    // used in a function that returns a value.
    const auto RunFor = [&](const std::string &sSweep) {
        const CliRun run = Run("sweep " + sSweep + " --shard 1/2 -");
        EXPECT_EQ(run.nExit, 0) << sSweep << ": " << run.sErr;
        return RunOf(run.sOut);
    };
    const std::string sSeeds = "--density 0.15 --seeds 4..6 --steps 6";
    const std::string sBase = RunFor("--rules '4555 5766' " + sSeeds);
    EXPECT_EQ(RunFor("--rules '4555 5766' " + sSeeds + " --jobs 3"), sBase);
    // A blank and a semicolon separate rules equally well, so both give the same list.
    EXPECT_EQ(RunFor("--rules '4555;5766' " + sSeeds), sBase);
    // Each entry departs from the base in one respect: the order of the rules, the way one is
    // written, the plane, the last or first seed, the density by a millionth, the steps, or a
    // colony instead of random cells. The shard stays 1/2 throughout, so a change of the run comes
    // from the sweep alone.
    for (const std::string &sOther : std::vector<std::string> { "--rules '5766 4555' " + sSeeds,
             "--rules '4,5,5,5 5766' " + sSeeds, "--rules '4555 5766' --plane xy " + sSeeds,
             "--rules '4555 5766' --density 0.15 --seeds 4..7 --steps 6",
             "--rules '4555 5766' --density 0.15 --seeds 3..6 --steps 6",
             "--rules '4555 5766' --density 0.150001 --seeds 4..6 --steps 6",
             "--rules '4555 5766' --density 0.15 --seeds 4..6 --steps 7",
             "--rules '4555 5766' --colony a.zor --steps 6" })
        EXPECT_NE(RunFor(sOther), sBase) << sOther;

    const std::string sColony = RunFor("--rules 4555 --colony a.zor");
    EXPECT_EQ(RunFor("--rules 4555 --colony b.zor"), sColony) << "the same cells";
    EXPECT_NE(RunFor("--rules 4555 --colony c.zor"), sColony) << "an age differs";
}

// ---- merge -------------------------------------------------------------------------------------

TEST_F(CliMerge, MergesShardsInAnyOrderIntoTheWholeSweep)
{
    MakeParts();
    // The parts are given out of order; the merged rows must still come out in the order of the
    // whole sweep.
    const CliRun run = Run("merge merged.csv part3.csv part1.csv part0.csv part2.csv");
    EXPECT_EQ(run.nExit, 0) << run.sErr;
    EXPECT_EQ(run.sErr, "merge: 4 parts, 9 rows\n");
    // Equality with the unsharded file also shows that the four records are dropped from the
    // result.
    EXPECT_TRUE(Get("merged.csv") == Get("one.csv")) << Get("merged.csv");
    // The shell expands the pattern to the four parts, and "-" sends the result to standard
    // output.
    const CliRun piped = Run("merge - part*.csv");
    EXPECT_EQ(piped.nExit, 0) << piped.sErr;
    EXPECT_TRUE(piped.sOut == Get("one.csv")) << piped.sOut;
    // On Linux every write to /dev/full fails as on a full disk, so this shows that a failed write
    // is reported and gives exit code 1.
    const CliRun full = Run("merge - part*.csv >/dev/full");
    EXPECT_EQ(full.nExit, 1);
    EXPECT_NE(full.sErr.find("cannot write to standard output"), std::string::npos) << full.sErr;

    // More shards than jobs: the empty parts merge too.
    ASSERT_EQ(Run("sweep --rules 4555 --density 0.1 --seeds 1..2 --steps 3 two.csv").nExit, 0);
    std::string sParts;
    // Two jobs in five shards leave at least three parts without a row. These still count: a merge
    // has to be given every shard.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Run("sweep --rules 4555 --density 0.1 --seeds 1..2 --steps 3 --shard "
                      + std::to_string(i) + "/5 s" + std::to_string(i) + ".csv")
                      .nExit,
            0);
        // The leading blank lets the list follow the output's name directly in the command below.
        sParts += " s" + std::to_string(i) + ".csv";
    }
    EXPECT_EQ(Run("merge five.csv" + sParts).nExit, 0);
    EXPECT_TRUE(Get("five.csv") == Get("two.csv")) << Get("five.csv");
}

struct MergeRefusal
{
    const char *pName;
    const char *pPrepare; // shell commands run in the work directory first
    const char *pParts;
    // It is 2 when the command line itself is refused and 1 when a part cannot be opened or the
    // parts do not make up one run.
    int nExit;
    std::vector<std::string> messages; // every one must appear
};

void PrintTo(const MergeRefusal &c, std::ostream *os)
{
    *os << c.pParts;
}

class CliMergeRefusal : public CliMerge, public testing::WithParamInterface<MergeRefusal>
{
};

// The work directory holds one.csv, part0.csv to part3.csv, other1.csv (shard 1/4 of a sweep of
// 7 steps), third1.csv (shard 1/3 of the same sweep) and an old merged.csv.
TEST_P(CliMergeRefusal, NamesEveryProblemAndWritesNothing)
{
    const MergeRefusal &c = GetParam();
    MakeParts();
    // Its shard number fits the gap of part1.csv exactly; only the 7 steps instead of 6 make it a
    // part of another run.
    ASSERT_EQ(Run("sweep --rules '4555;B3/S23 5,6,7/6' --density 0.15 --seeds 4..6 --steps 7 "
                  "--shard 1/4 other1.csv")
                  .nExit,
        0);
    // This one has the same fingerprint as the four parts, because the shard count does not enter
    // it. It is foreign only by its count of 3.
    ASSERT_EQ(Run("sweep " + SMALL + " --shard 1/3 third1.csv").nExit, 0);
    // An output that exists already shows whether a refused merge touches it.
    Put("merged.csv", "keep me");
    ASSERT_EQ(Shell(c.pPrepare), 0) << c.pPrepare;
    // Taken after the case's own commands, so that their changes are not held against the merge.
    // The comparison at the end then covers the old output, the parts and any file left behind.
    const auto before = Snapshot();
    const CliRun run = Run(std::string("merge merged.csv ") + c.pParts);
    EXPECT_EQ(run.nExit, c.nExit);
    // One run has to name every problem, so that a user need not mend the parts one at a time.
    for (const std::string &sMessage : c.messages)
        EXPECT_NE(run.sErr.find(sMessage), std::string::npos) << sMessage << "\n" << run.sErr;
    EXPECT_EQ(run.sOut, "");
    EXPECT_EQ(Snapshot(), before);
}

const char *const REFUSED = "nothing written: the parts are not the shards of one run";

// A lost or damaged shard leads to the list of shards to run again, in which neighbours that are
// missing join up: with only part1 given it is 0,2-3. In the case with every problem, part2 and
// part0 outvote other1, two against one. Shards 1 and 3 are then missing and 2 is damaged, and the
// array list is 1,2,3. A record whose total is changed to 10 no longer fits the others and counts
// as another run, while one with 3 rows of 9 contradicts itself.
INSTANTIATE_TEST_SUITE_P(Cases, CliMergeRefusal,
    testing::Values(MergeRefusal { "OneMissing", "true", "part0.csv part1.csv part3.csv", 1,
                        { "shard 2/4 is missing",
                            "run again: --shard 2/4 (a Slurm array: --array=2)", REFUSED } },
        MergeRefusal { "SeveralMissing", "true", "part1.csv", 1,
            { "shard 0/4 is missing", "shards 2 to 3/4 are missing",
                "run again: --shard 0/4, --shard 2/4 to --shard 3/4 (a Slurm array: "
                "--array=0,2-3)" } },
        MergeRefusal { "GivenTwice", "cp part1.csv copy1.csv",
            "part0.csv part1.csv part2.csv part3.csv copy1.csv", 1,
            { "shard 1/4 is given more than once: 'part1.csv', 'copy1.csv'", REFUSED } },
        MergeRefusal { "SameFileTwice", "true", "part0.csv part1.csv part2.csv part3.csv part2.csv",
            1, { "shard 2/4 is given more than once: 'part2.csv', 'part2.csv'" } },
        MergeRefusal { "OfAnotherRun", "true", "part0.csv other1.csv part2.csv part3.csv", 1,
            { "'other1.csv' is shard 1/4 of another run", "shard 1/4 is missing", "--array=1)" } },
        MergeRefusal { "CutIntoOtherShards", "true", "part0.csv third1.csv part2.csv part3.csv", 1,
            { "'third1.csv' is shard 1/3 of another run", "3 shards", "shard 1/4 is missing" } },
        // A foreign part given first does not make the run: most parts do.
        MergeRefusal { "ForeignFirst", "true", "other1.csv part0.csv part1.csv part2.csv part3.csv",
            1, { "'other1.csv' is shard 1/4 of another run" } },
        MergeRefusal { "TheWholeSweep", "true", "one.csv part0.csv part1.csv part2.csv part3.csv",
            1,
            { "'one.csv' is no part of a sharded run: its last line is no part record of a "
              "sweep" } },
        MergeRefusal { "AnEarlierMerge", "cp one.csv done.csv", "done.csv", 1,
            { "'done.csv' is no part of a sharded run" } },
        MergeRefusal { "NotASweep", "echo 'a,b' >t.csv",
            "t.csv part0.csv part1.csv part2.csv part3.csv", 1,
            { "'t.csv' is no part of a sharded run: it does not start with the header of a "
              "sweep" } },
        // Cut short as a pipe would leave it: the record never came.
        MergeRefusal { "CutShort", "head -c 150 part1.csv >cut1.csv",
            "part0.csv cut1.csv part2.csv part3.csv", 1,
            { "'cut1.csv' is no part of a sharded run", "shard 1/4 is missing", "--array=1)" } },
        MergeRefusal { "ARowLost", "sed -i 2d part2.csv", "part0.csv part1.csv part2.csv part3.csv",
            1,
            { "'part2.csv' (shard 2/4) is incomplete or damaged: it holds 1 rows, its record 2",
                "--array=2)" } },
        MergeRefusal { "ARowOfAnotherJob", "sed -i 's/^6,/5,/' part2.csv",
            "part0.csv part1.csv part2.csv part3.csv", 1,
            { "'part2.csv' (shard 2/4) is incomplete or damaged: line 3 is not the row of job "
              "6" } },
        MergeRefusal { "ARecordThatMiscounts", "sed -i 's/rows=2 of=9/rows=2 of=10/' part3.csv",
            "part0.csv part1.csv part2.csv part3.csv", 1,
            { "'part3.csv' is shard 3/4 of another run" } },
        MergeRefusal { "ARecordOfTooManyRows", "sed -i 's/rows=2 of=9/rows=3 of=9/' part3.csv",
            "part0.csv part1.csv part2.csv part3.csv", 1,
            { "its record counts 3 rows where shard 3/4 of 9 jobs has 2" } },
        MergeRefusal { "EveryProblemAtOnce", "sed -i 2d part2.csv",
            "other1.csv part2.csv one.csv part0.csv", 1,
            { "'other1.csv' is shard 1/4 of another run", "'part2.csv' (shard 2/4) is incomplete",
                "'one.csv' is no part", "shard 1/4 is missing", "shard 3/4 is missing",
                "run again: --shard 1/4, --shard 2/4, --shard 3/4 (a Slurm array: "
                "--array=1,2,3)" } },
        MergeRefusal { "PartMissing", "true", "part0.csv nothing.csv", 1,
            { "cannot open 'nothing.csv': No such file or directory" } },
        MergeRefusal { "PartIsAFolder", "mkdir dir.csv", "part0.csv dir.csv", 1,
            { "cannot open 'dir.csv': not a regular file" } },
        MergeRefusal {
            "PartFromStandardInput", "true", "part0.csv -", 2, { "standard input is none" } },
        MergeRefusal { "OutputIsAPart", "true", "part0.csv ./merged.csv", 2,
            { "OUTPUT and INPUT are the same file" } },
        MergeRefusal {
            "NoPart", "true", "", 2, { "expected the operands OUTPUT and PART..., got 1" } },
        MergeRefusal {
            "UnknownOption", "true", "--shard 1/4 part0.csv", 2, { "unknown option '--shard'" } }),
    [](const testing::TestParamInfo<MergeRefusal> &info) { return std::string(info.param.pName); });

// A search in three shards (4, 4 and 4 soups), each a part with its record, merged into the
// census of the unsharded search; a part of another search or of a sweep is foreign.
TEST_F(CliMerge, MergesTheCensusesOfASearchIntoThatOfTheWhole)
{
    const std::string sSearch = "search --rule B5/S4-5 --soups 1..12 --steps 40 --jobs 2";
    ASSERT_EQ(Run(sSearch + " whole.csv").nExit, 0);
    EXPECT_EQ(Get("whole.csv").find("# part:"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        // The index comes from the environment here, so a search takes auto/N in the same way as a
        // sweep.
        const CliRun run = Run(sSearch + " --shard auto/3 c" + std::to_string(i) + ".csv", {},
            NO_INDEX + " JOB_COMPLETION_INDEX=" + std::to_string(i));
        ASSERT_EQ(run.nExit, 0) << run.sErr;
        // A census names its shard twice: in a line that also has the version, and in the record
        // at the very end. The record counts soups where that of a sweep counts rows, 4 of 12 for
        // each of the three.
        EXPECT_TRUE(std::regex_search(Get("c" + std::to_string(i) + ".csv"),
            std::regex("shard=" + std::to_string(i)
                + "/3 version=[^\n]*\n(.*\n)*# part: run=[0-9a-f]{16} shard=" + std::to_string(i)
                + "/3 soups=4 of=12\n$")))
            << Get("c" + std::to_string(i) + ".csv");
    }
    const CliRun merge = Run("merge census.csv c2.csv c0.csv c1.csv");
    EXPECT_EQ(merge.nExit, 0) << merge.sErr;
    EXPECT_EQ(merge.sErr, "merge: 3 parts, 12 soups\n");
    // The merged census is byte for byte that of the unsharded search, although the parts came in
    // the order 2, 0, 1.
    EXPECT_TRUE(Get("census.csv") == Get("whole.csv")) << Get("census.csv");

    // It differs from the search above only in its 41 steps, which is enough to make it another
    // run.
    ASSERT_EQ(Run("search --rule B5/S4-5 --soups 1..12 --steps 41 --shard 1/3 other.csv").nExit, 0);
    MakeParts();
    // Two of the four files, c0 and c2, share a run, so they decide which one it is. The other
    // search and the sweep's part are both foreign, and shard 1/3, whose place other.csv seemed to
    // fill, is reported missing.
    const CliRun mixed = Run("merge census.csv c0.csv other.csv c2.csv part1.csv");
    EXPECT_EQ(mixed.nExit, 1);
    for (const char *pMessage : { "'other.csv' is shard 1/3 of another run",
             "'part1.csv' is shard 1/4 of another run", "shard 1/3 is missing", "--array=1)" })
        EXPECT_NE(mixed.sErr.find(pMessage), std::string::npos) << pMessage << "\n" << mixed.sErr;
    // The refused merge was given the name of the earlier result, which must still be there
    // unchanged.
    EXPECT_TRUE(Get("census.csv") == Get("whole.csv"));
}

TEST_F(CliMerge, HelpGivesTheRecordAndHowToSkipIt)
{
    // Both ways of asking must show the same points: the usage, the form of the record, how a
    // reader can skip it as a comment, and the array list.
    for (const char *pArgs : { "merge --help", "help merge" }) {
        const CliRun run = Run(pArgs);
        EXPECT_EQ(run.nExit, 0) << pArgs;
        for (const char *pShows : { "Usage: zorvex3d-cli merge OUTPUT PART...",
                 "# part: run=FINGERPRINT shard=I/N rows=K of=T", "comment=\"#\"", "--array list" })
            EXPECT_NE(run.sOut.find(pShows), std::string::npos) << pArgs << ": " << pShows;
    }
    // The blanks around the word make it match an indented entry of the general help and not any
    // other mention of merge.
    EXPECT_NE(Run("--help").sOut.find("  merge "), std::string::npos);
}

} // namespace
