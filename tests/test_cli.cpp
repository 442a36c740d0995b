// SPDX-License-Identifier: MIT

#include "census.h"
#include "clifixture.h"
#include "colonyfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 2x2x2 block at 10..11, ages 0: under the default rule every cell keeps its 7 neighbours and
// survives, and no empty cell reaches 9, so a generation only adds 1 to every age.
const std::string BLOCK = "10 10 10 1 0 10 10 11 1 0 10 11 10 1 0 10 11 11 1 0 "
                          "11 10 10 1 0 11 10 11 1 0 11 11 10 1 0 11 11 11 1 0 555";

std::string BlockAged(int nAge)
{
    std::string sText;
    for (int x = 10; x <= 11; ++x)
        for (int y = 10; y <= 11; ++y)
            for (int z = 10; z <= 11; ++z)
                sText += std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(z)
                    + " 1 " + std::to_string(nAge) + ' ';
    return sText + "555";
}

// Every cell of the world alive at that age, as the writer puts it.
std::string FullWorldAged(int nAge)
{
    const std::string sTail = " 1 " + std::to_string(nAge) + ' ';
    std::string sText;
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z)
                sText += std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(z)
                    + sTail;
    return sText + "555";
}

// ---- Help and usage errors ----------------------------------------------------------------

struct HelpCase
{
    const char *pName;
    const char *pArgs;
    const char *pShows;
};

void PrintTo(const HelpCase &c, std::ostream *os)
{
    *os << c.pArgs;
}

class CliHelp : public Cli, public testing::WithParamInterface<HelpCase>
{
};

TEST_P(CliHelp, PrintsOnStandardOutputAndExitsZero)
{
    const CliRun run = Run(GetParam().pArgs);
    EXPECT_EQ(run.nExit, 0);
    EXPECT_NE(run.sOut.find(GetParam().pShows), std::string::npos) << run.sOut;
    EXPECT_EQ(run.sErr, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliHelp,
    testing::Values(HelpCase { "Tool", "--help", "Usage: zorvex3d-cli COMMAND" },
        HelpCase { "ToolShort", "-h", "Usage: zorvex3d-cli COMMAND" },
        HelpCase { "HelpWord", "help", "Usage: zorvex3d-cli COMMAND" },
        HelpCase { "Version", "--version", "zorvex3d-cli " ZORVEX_VERSION "\n" },
        HelpCase { "Run", "run --help", "--census FILE" },
        HelpCase { "HelpRun", "help run", "--death-high N" },
        HelpCase { "RunRules", "run --help",
            "--rule B3/S23 --plane xy    birth 3, death-low 1, death-high 4" },
        HelpCase { "RunDespiteBadOption", "run --steps x --help", "Usage: zorvex3d-cli run" },
        HelpCase { "Random", "random -h", "--density D" },
        HelpCase { "RunTargets", "run --help", "/dev/fd/N or /proc/self/fd/N" },
        HelpCase { "RunExitStatus", "run --help", "3 done, but INPUT was damaged" },
        HelpCase { "ToolExitStatus", "--help", "3 done, but an input colony was damaged" }),
    [](const testing::TestParamInfo<HelpCase> &info) { return std::string(info.param.pName); });

struct UsageCase
{
    const char *pName;
    std::string sArgs;
    std::string sMessage; // must appear on standard error
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.sArgs;
}

class CliUsage : public Cli, public testing::WithParamInterface<UsageCase>
{
};

TEST_P(CliUsage, NamesTheProblemAndExitsTwo)
{
    Put("in.zor", BLOCK);
    const auto before = Snapshot();
    const CliRun run = Run(GetParam().sArgs);
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.sErr.find(GetParam().sMessage), std::string::npos) << run.sErr;
    EXPECT_EQ(run.sOut, "");
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsage,
    testing::Values(UsageCase { "NoArguments", "", "Usage: zorvex3d-cli" },
        UsageCase { "UnknownCommand", "frob in.zor", "unknown command 'frob'" },
        UsageCase {
            "OptionBeforeCommand", "--steps 2 run in.zor out.zor", "unknown option '--steps'" },
        UsageCase { "HelpOfUnknownCommand", "help frob", "unknown command 'frob'" },
        UsageCase { "UnknownOption", "run --frob 1 in.zor out.zor", "unknown option '--frob'" },
        UsageCase {
            "MissingValue", "run in.zor out.zor --steps", "option '--steps' needs a value" },
        UsageCase { "StepsNotInteger", "run --steps abc in.zor out.zor",
            "--steps: 'abc' is not an integer" },
        UsageCase { "StepsTrailingText", "run --steps 3x in.zor out.zor",
            "--steps: '3x' is not an integer" },
        UsageCase {
            "StepsNegative", "run --steps -1 in.zor out.zor", "--steps: '-1' is out of range" },
        UsageCase { "BirthAboveInt32", "run --birth 2147483648 in.zor out.zor",
            "--birth: '2147483648' is out of range" },
        UsageCase { "DeathLowBelowInt32", "run --death-low=-2147483649 in.zor out.zor",
            "'-2147483649' is out of range" },
        UsageCase {
            "DeathHighDecimal", "run --death-high 1.5 in.zor out.zor", "'1.5' is not an integer" },
        UsageCase { "EmptyValue", "run --birth= in.zor out.zor", "--birth: '' is not an integer" },
        UsageCase {
            "UnknownPlane", "run --plane yz in.zor out.zor", "--plane: 'yz' is not one of" },
        UsageCase { "OneOperand", "run in.zor", "got 1" },
        UsageCase { "ThreeOperands", "run in.zor a.zor b.zor", "got 3" },
        UsageCase { "RuleTwice", "run --rule 4555 --rule=5766 in.zor out.zor",
            "option '--rule' is given twice" },
        UsageCase { "SameValueTwice", "run --steps 2 in.zor --steps 2 out.zor",
            "option '--steps' is given twice" },
        UsageCase { "FlagTwice", "run --until-settled --until-settled in.zor out.zor",
            "option '--until-settled' is given twice" },
        UsageCase { "SeedTwice", "random --density 0.1 --seed 1 --seed 2 out.zor",
            "option '--seed' is given twice" },
        UsageCase { "RuleWithThreshold", "run --death-low 2 --rule 4555 in.zor out.zor",
            "--rule cannot be given with --birth, --death-low or --death-high" },
        UsageCase { "RuleWithAGap", "run --rule B5/S46 in.zor out.zor",
            "--rule: 'B5/S46': survival counts with a gap (4, 6)" },
        UsageCase {
            "RuleTwoBirths", "run --rule 4556 in.zor out.zor", "more than one birth count (5, 6)" },
        // The plane is read first wherever it stands: 9 is above the 8 of a plane.
        UsageCase { "RuleAboveThePlane", "run --rule B9/S23 --plane xy in.zor out.zor",
            "the count 9 is above 8" },
        UsageCase { "RuleInNoForm", "run --rule conway in.zor out.zor",
            "--rule: 'conway': not in a known form" },
        UsageCase { "RuleLongTextCut", "run --rule " + std::string(200, '7') + " in.zor out.zor",
            "'" + std::string(60, '7') + "'...: not in a known form" },
        UsageCase { "UntilSettledWithValue", "run --until-settled=yes in.zor out.zor",
            "option '--until-settled' takes no value" },
        UsageCase {
            "CensusAndOutputBothStdout", "run --census - in.zor -", "both go to standard output" },
        UsageCase { "DensityMissing", "random out.zor", "'--density' is required" },
        UsageCase { "DensityAboveOne", "random --density 1.5 out.zor",
            "--density: '1.5' is out of range (0 to 1)" },
        UsageCase {
            "DensityNegative", "random --density -0.1 out.zor", "is out of range (0 to 1)" },
        UsageCase {
            "DensityNaN", "random --density nan out.zor", "--density: 'nan' is not a number" },
        UsageCase { "DensityWord", "random --density half out.zor", "'half' is not a number" },
        UsageCase { "SeedNegative", "random --density 0.5 --seed -3 out.zor", "--seed: '-3'" },
        UsageCase { "SeedAbove64Bits", "random --density 0.5 --seed 18446744073709551616 out.zor",
            "is out of range" },
        UsageCase { "RandomWithoutOutput", "random --density 0.5", "got 0" },
        UsageCase { "BlockTooLarge", "random --density 0.5 --block 71 out.zor",
            "--block: '71' is out of range (1 to 70)" },
        UsageCase { "BlockZero", "random --density 0.5 --block 0 out.zor", "out of range" },
        UsageCase { "BlockWord", "random --density 0.5 --block big out.zor", "not an integer" }),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.pName); });

// ---- run: inputs, rule options, census -----------------------------------------------------

struct InputCase
{
    const char *pName;
    std::string sInput;
    std::vector<std::string> warning; // pieces of the warning; none: standard error stays empty
    std::string sOutput; // after --steps 0
    int nExit = 3; // a damaged input
};

void PrintTo(const InputCase &c, std::ostream *os)
{
    *os << c.pName;
}

class CliInput : public Cli, public testing::WithParamInterface<InputCase>
{
};

TEST_P(CliInput, KeepsTheCellsReadAndWarnsOfDamage)
{
    const InputCase &c = GetParam();
    Put("in.zor", c.sInput);
    const CliRun run = Run("run --steps 0 in.zor out.zor");
    EXPECT_EQ(run.nExit, c.nExit);
    EXPECT_EQ(Get("out.zor"), c.sOutput);
    if (c.warning.empty())
        EXPECT_EQ(run.sErr, "");
    for (const std::string &sPiece : c.warning)
        EXPECT_NE(run.sErr.find(sPiece), std::string::npos) << run.sErr;
    EXPECT_EQ(Snapshot().size(), 2u) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliInput,
    testing::Values(InputCase { "Clean", "1 2 3 1 4\r\n1 2 5 1 0\r\n555\r\n", {},
                        "1 2 3 1 4 1 2 5 1 0 555", 0 },
        // Every complete record is kept; the file may have been cut short between two of them.
        InputCase { "NoEndMark", "1 1 1 1 0 2 2 2 1 0",
            { "warning: 'in.zor' has no end mark (555) and may have been cut short",
                "2 records read, all kept" },
            "1 1 1 1 0 2 2 2 1 0 555", 0 },
        InputCase { "Unreadable", "1 1 1 1 0 1 1 2 1 0 abc 3 3 3 1 0 555",
            { "warning: 'in.zor'", "unreadable item 'abc' at byte 20", "2 records read" },
            "1 1 1 1 0 1 1 2 1 0 555" },
        InputCase { "CutOff", "5 5 5 1 3 6 6",
            { "warning: 'in.zor'", "ends inside the record that starts at byte 10",
                "1 record read" },
            "5 5 5 1 3 555" },
        InputCase { "Skipped", "70 0 0 1 0 4 4 4 1 1 555",
            { "warning: 'in.zor'", "1 record with a coordinate outside 0..69 skipped",
                "2 records read" },
            "4 4 4 1 1 555" }),
    [](const testing::TestParamInfo<InputCase> &info) { return std::string(info.param.pName); });

// A damaged input is never written over itself, under whatever name OUTPUT gives it: the
// records after the damage would be lost. A file that only lacks its end mark lost nothing in
// the reading and may be replaced.
TEST_F(Cli, DamagedInputIsNeverReplacedByItsOwnRun)
{
    const struct
    {
        const char *pOutput;
        const char *pInput;
        int nExit;
        const char *pAfter;
    } cases[] = {
        { "in.zor", "1 1 1 1 0 1 1 2 1 0 x 3 3 3 1 0 555", 1,
            "1 1 1 1 0 1 1 2 1 0 x 3 3 3 1 0 555" },
        { "./link.zor", "7 7 7 1 0 70 0 0 1 0 555", 1, "7 7 7 1 0 70 0 0 1 0 555" },
        { "hard.zor", "5 5 5 1 3 6 6", 1, "5 5 5 1 3 6 6" },
        { "in.zor", "1 1 1 1 0", 0, "1 1 1 1 0 555" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pInput) + " to " + c.pOutput);
        fs::remove_all(Work());
        fs::create_directory(Work());
        Put("in.zor", c.pInput);
        fs::create_symlink("in.zor", Work() / "link.zor");
        fs::create_hard_link(Work() / "in.zor", Work() / "hard.zor");
        const CliRun run = Run(std::string("run --steps 0 --census c.csv in.zor ") + c.pOutput);
        EXPECT_EQ(run.nExit, c.nExit) << run.sErr;
        EXPECT_EQ(Get("in.zor"), c.pAfter);
        if (c.nExit != 0) {
            EXPECT_NE(run.sErr.find("not writing OUTPUT over the damaged INPUT 'in.zor'"),
                std::string::npos)
                << run.sErr;
            EXPECT_EQ(std::distance(fs::directory_iterator(Work()), fs::directory_iterator()), 3)
                << "no census, no temporary";
        }
    }
}

TEST_F(Cli, RunsGenerationsInPlaceOfTheInput)
{
    Put("block.zor", BLOCK);
    const CliRun run = Run("run --steps 2 block.zor block.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sErr, "");
    EXPECT_EQ(run.sOut, "");
    EXPECT_EQ(Get("block.zor"), BlockAged(2));
    EXPECT_EQ(Snapshot().size(), 1u);
}

struct RuleCase
{
    const char *pName;
    const char *pOptions;
    bool bDiesOut;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.pOptions;
}

class CliRule : public Cli, public testing::WithParamInterface<RuleCase>
{
};

// The block's cells have 7 neighbours: the extreme thresholds decide alone whether they live.
TEST_P(CliRule, ThresholdsTakeAnyInt32)
{
    Put("in.zor", BLOCK);
    const CliRun run = Run(std::string("run ") + GetParam().pOptions + " in.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(Get("out.zor"), GetParam().bDiesOut ? "555" : BlockAged(1));
    EXPECT_EQ(run.sErr.find("died out in generation 1") != std::string::npos, GetParam().bDiesOut)
        << run.sErr;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRule,
    testing::Values(RuleCase { "LowAtMaximumKillsAll", "--death-low 2147483647", true },
        RuleCase { "HighAtMinimumKillsAll", "--death-high=-2147483648", true },
        RuleCase { "WidestSurvival",
            "--birth -2147483648 --death-low -2147483648 --death-high 2147483647", false },
        // In a plane a block cell has 3 neighbours: 3 <= 3 kills it, 2 lets it live.
        RuleCase { "PlaneDefaultsKill", "--plane xy", true },
        RuleCase { "PlaneLowLimitTwo", "--plane ZY --death-low 2", false },
        // By name: a block cell has 7 neighbours in 3D and 3 in a plane; around the block no
        // empty cell has more than 4 in 3D or 2 in a plane.
        RuleCase { "RuleNoSurvival", "--rule B/S", true },
        RuleCase { "RuleSevenSurvives", "--rule 7777", false },
        RuleCase { "RuleEightKills", "--rule=b5/s8", true },
        RuleCase { "RulePlaneBefore", "--plane xy --rule B3/S3", false },
        RuleCase { "RulePlaneAfter", "--rule B3/S3 --plane xy", false },
        RuleCase { "RulePlaneKills", "--rule 3D2/3 --plane zy", true }),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.pName); });

// Three cells on a diagonal in the plane z = 3, ages 5, 4, 7, under B3/S23 within XY planes.
// Generation 1: the ends have 1 neighbour and die, the centre has 2 and survives (age 5); no
// empty cell sees 3 (those beside the diagonal see 2). Generation 2: the centre alone dies.
const std::string DIAGONAL = "10 10 3 1 5 11 11 3 1 4 12 12 3 1 7 555";
const std::string CONWAY_XY = "--birth 3 --death-low 1 --death-high 4 --plane xy";
const std::string DIAGONAL_CENSUS = "step,population,youngest,oldest,births,deaths\n"
                                    "0,3,4,7,0,0\n"
                                    "1,1,5,5,0,2\n"
                                    "2,0,100000,-1,0,1\n";

TEST_F(Cli, CensusRowsStopAtExtinction)
{
    Put("in.zor", DIAGONAL);
    const CliRun run = Run("run " + CONWAY_XY + " --steps 5 --census census.csv in.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(Get("census.csv"), DIAGONAL_CENSUS);
    EXPECT_NE(run.sErr.find("the colony died out in generation 2 of 5"), std::string::npos)
        << run.sErr;
    EXPECT_EQ(Get("out.zor"), "555");
}

TEST_F(Cli, CensusToStandardOutput)
{
    Put("in.zor", DIAGONAL);
    const CliRun run = Run("run " + CONWAY_XY + " --steps 1 --census - in.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(
        run.sOut, "step,population,youngest,oldest,births,deaths\n0,3,4,7,0,0\n1,1,5,5,0,2\n");
    EXPECT_EQ(run.sErr, "");
    EXPECT_EQ(Get("out.zor"), "11 11 3 1 5 555");
}

TEST_F(Cli, DashReadsStandardInputAndWritesStandardOutput)
{
    const CliRun run = Run("run --steps 3 - -", BLOCK);
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sOut, BlockAged(3));
    EXPECT_EQ(run.sErr, "");
    EXPECT_TRUE(Snapshot().empty());
}

// ---- File failures -------------------------------------------------------------------------

// One byte more than a folder's entry may hold.
const std::string RUN_FOREVER_TO_LONG_NAME
    = "run --steps 2147483647 in.zor " + std::string(256, 'n');

struct FileFailureCase
{
    const char *pName;
    const char *pArgs;
    const char *pMessage;
    const char *pPrefix = "";
};

void PrintTo(const FileFailureCase &c, std::ostream *os)
{
    *os << c.pArgs;
}

class CliFileFailure : public Cli, public testing::WithParamInterface<FileFailureCase>
{
};

// The work directory holds in.zor, an existing out.zor and a directory adir with a file in it.
TEST_P(CliFileFailure, ExitsOneAndLeavesEveryFileAsItWas)
{
    Put("in.zor", BLOCK);
    Put("out.zor", "keep me");
    fs::create_directory(Work() / "adir");
    Put("adir/inside.zor", "555");
    const auto before = Snapshot();
    const CliRun run = Run(GetParam().pArgs, {}, GetParam().pPrefix);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.sErr.find(GetParam().pMessage), std::string::npos) << run.sErr;
    EXPECT_EQ(Snapshot(), before) << "targets untouched, no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFileFailure,
    testing::Values(
        FileFailureCase { "InputMissing", "run missing.zor out.zor", "cannot open 'missing.zor'" },
        FileFailureCase { "InputIsDirectory", "run adir out.zor", "cannot open 'adir'" },
        FileFailureCase {
            "OutputDirectoryMissing", "run in.zor nodir/out.zor", "cannot write 'nodir/out.zor'" },
        FileFailureCase { "OutputIsDirectory", "run in.zor adir", "cannot write 'adir'" },
        // Staged together: a census that cannot be written keeps OUTPUT from being replaced.
        FileFailureCase { "CensusUnwritable", "run --census nodir/c.csv in.zor out.zor",
            "cannot write 'nodir/c.csv'" },
        // A write that fails part way (the file size limit stands in for a full disk).
        // Both outputs are checked before anything is replaced.
        FileFailureCase { "CensusIsDirectory", "run --census adir in.zor out.zor",
            "cannot write 'adir': Is a directory" },
        // A write that fails part way (the file size limit stands in for a full disk), whether
        // or not the shell has SIGXFSZ ignored already.
        FileFailureCase { "WriteFailsPartWay", "random --density 1 out.zor",
            "cannot write 'out.zor': File too large", "trap '' XFSZ; ulimit -f 8;" },
        FileFailureCase { "SizeLimitSignal", "random --density 1 out.zor",
            "cannot write 'out.zor': File too large", "ulimit -f 8;" },
        FileFailureCase { "StandardOutputFull", "random --density 0.5 - >/dev/full",
            "cannot write to standard output" },
        // Refused before the run, which would otherwise never end.
        FileFailureCase {
            "NameTooLong", RUN_FOREVER_TO_LONG_NAME.c_str(), "File name too long", "timeout 20" }),
    [](const testing::TestParamInfo<FileFailureCase> &info) {
        return std::string(info.param.pName);
    });

// ---- Hostile targets and inputs -----------------------------------------------------------

// What a name in the work directory is: "file:<content>", "link-><target>", "fifo", "chr",
// "blk", "socket", "dir" or "none". Never reads a FIFO or a device.
std::string WhatIs(const fs::path &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return "none";
    if (S_ISLNK(st.st_mode))
        return "link->" + fs::read_symlink(path).string();
    if (S_ISREG(st.st_mode))
        return "file:" + ReadAll(path);
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode))
        return "chr";
    if (S_ISBLK(st.st_mode))
        return "blk";
    if (S_ISSOCK(st.st_mode))
        return "socket";
    return S_ISDIR(st.st_mode) ? "dir" : "other";
}

// The names of the work directory and what each is; hidden temporaries show up here too.
std::map<std::string, std::string> Entries(const fs::path &work)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(work))
        entries[entry.path().lexically_relative(work).string()] = WhatIs(entry.path());
    return entries;
}

void MakeSocket(const fs::path &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

struct TargetCase
{
    const char *pName;
    void (*setUp)(const fs::path &work); // besides in.zor (the block) and old.zor ("old")
    const char *pArgs;
    int nExit;
    const char *pMessage; // on standard error; empty: nothing there
    std::map<std::string, std::string> after; // changed or new entries; the rest stay as they were
    bool bNeedsRoot = false; // mknod
};

void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.pArgs;
}

class CliTarget : public Cli, public testing::WithParamInterface<TargetCase>
{
};

TEST_P(CliTarget, OnlyRegularFilesAreReplaced)
{
    const TargetCase &c = GetParam();
    if (c.bNeedsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "mknod needs root";
    Put("in.zor", BLOCK);
    Put("old.zor", "old");
    c.setUp(Work());
    std::map<std::string, std::string> expected = Entries(Work());
    for (const auto &[sName, sWhat] : c.after)
        expected[sName] = sWhat;

    const CliRun run = Run(c.pArgs, {}, "timeout 20");
    EXPECT_EQ(run.nExit, c.nExit);
    if (*c.pMessage == '\0')
        EXPECT_EQ(run.sErr, "");
    else
        EXPECT_NE(run.sErr.find(c.pMessage), std::string::npos) << run.sErr;
    EXPECT_EQ(Entries(Work()), expected) << "targets as expected, no temporary file left";
}

void NoSetUp(const fs::path &) { }

const std::string NEW = "file:" + BlockAged(1);
const std::string RUN_TO_LONGEST_NAME = "run in.zor " + std::string(255, 'n');
const char CENSUS_OF_BLOCK[]
    = "file:step,population,youngest,oldest,births,deaths\n0,8,0,0,0,0\n1,8,1,1,0,0\n";

INSTANTIATE_TEST_SUITE_P(Cases, CliTarget,
    testing::Values(
        // A link is followed; the file it names is replaced, and the link stays a link.
        TargetCase { "Link",
            [](const fs::path &work) { fs::create_symlink("old.zor", work / "link.zor"); },
            "run in.zor link.zor", 0, "", { { "old.zor", NEW } } },
        TargetCase { "LinkIntoAnotherFolder",
            [](const fs::path &work) {
                fs::create_directory(work / "sub");
                WriteAll(work / "sub/real.zor", "old");
                fs::create_symlink("sub/real.zor", work / "link.zor");
            },
            "run in.zor link.zor", 0, "", { { "sub/real.zor", NEW } } },
        TargetCase { "DanglingLink",
            [](const fs::path &work) { fs::create_symlink("new.zor", work / "dangling.zor"); },
            "run in.zor dangling.zor", 0, "", { { "new.zor", NEW } } },
        TargetCase { "LinkLoop",
            [](const fs::path &work) {
                fs::create_symlink("b.zor", work / "a.zor");
                fs::create_symlink("a.zor", work / "b.zor");
            },
            "run in.zor a.zor", 1, "cannot write 'a.zor'", {} },
        TargetCase { "Socket", [](const fs::path &work) { MakeSocket(work / "sock"); },
            "run in.zor sock", 1,
            "cannot write 'sock': not a regular file, character device or FIFO", {} },
        TargetCase { "CensusToSocket", [](const fs::path &work) { MakeSocket(work / "sock"); },
            "run --census sock in.zor old.zor", 1, "cannot write 'sock'", {} },
        // A character device is written as it is, never replaced: here a null device of our own.
        TargetCase { "DeviceNode",
            [](const fs::path &work) {
                ASSERT_EQ(::mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            },
            "run in.zor null", 0, "", {}, true },
        TargetCase { "CensusToDeviceNode",
            [](const fs::path &work) {
                ASSERT_EQ(::mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            },
            "run --census null in.zor old.zor", 0, "", { { "old.zor", NEW } }, true },
        // A block device is refused (one with no driver, should the refusal ever fail).
        TargetCase { "BlockDevice",
            [](const fs::path &work) {
                ASSERT_EQ(::mknod((work / "blk").c_str(), S_IFBLK | 0600, makedev(240, 77)), 0);
            },
            "run in.zor blk", 1, "not a regular file, character device or FIFO", {}, true },
        // One file under two names: the census would overwrite the colony.
        TargetCase { "SameFileAsYetUnwritten", NoSetUp, "run --census ./new.zor in.zor new.zor", 2,
            "the census file and OUTPUT are the same file", {} },
        TargetCase { "SameFileByHardLink",
            [](const fs::path &work) { fs::create_hard_link(work / "old.zor", work / "hard.zor"); },
            "run --census hard.zor in.zor old.zor", 2,
            "the census file and OUTPUT are the same file", {} },
        TargetCase { "SameFileByLink",
            [](const fs::path &work) { fs::create_symlink("old.zor", work / "link.zor"); },
            "run --census old.zor in.zor link.zor", 2,
            "the census file and OUTPUT are the same file", {} },
        TargetCase { "CensusOverInput", NoSetUp, "run --census ./in.zor in.zor old.zor", 2,
            "the census file and INPUT are the same file", {} },
        TargetCase { "BothThroughStandardOutput", NoSetUp, "run --census /dev/stdout in.zor -", 2,
            "the census file and OUTPUT are the same file", {} },
        TargetCase { "CensusAndColony", NoSetUp, "run --census c.csv in.zor old.zor", 0, "",
            { { "old.zor", NEW }, { "c.csv", CENSUS_OF_BLOCK } } },
        // A descriptor the shell opened is written through, appending where it appends; the
        // file behind it is never replaced.
        TargetCase { "StandardOutputAppends", NoSetUp, "run in.zor /dev/stdout >>old.zor", 0, "",
            { { "old.zor", "file:old" + BlockAged(1) } } },
        TargetCase { "DashAppends", NoSetUp, "run in.zor - >>old.zor", 0, "",
            { { "old.zor", "file:old" + BlockAged(1) } } },
        TargetCase { "DescriptorAppends", NoSetUp, "run in.zor /dev/fd/3 3>>old.zor", 0, "",
            { { "old.zor", "file:old" + BlockAged(1) } } },
        TargetCase { "ProcDescriptorAppends", NoSetUp,
            "run --census /proc/self/fd/4 in.zor /dev/fd/3 3>>old.zor 4>>c.csv", 0, "",
            { { "old.zor", "file:old" + BlockAged(1) }, { "c.csv", CENSUS_OF_BLOCK } } },
        TargetCase { "StandardErrorAppends", NoSetUp, "run in.zor /dev/stderr 2>>old.zor", 0, "",
            { { "old.zor", "file:old" + BlockAged(1) } } },
        TargetCase { "LinkToADescriptor",
            [](const fs::path &work) { fs::create_symlink("/dev/fd/3", work / "link.zor"); },
            "run in.zor link.zor 3>>old.zor", 0, "", { { "old.zor", "file:old" + BlockAged(1) } } },
        TargetCase { "DescriptorForReading", NoSetUp, "run in.zor /dev/fd/3 3<old.zor", 1,
            "cannot write '/dev/fd/3': descriptor 3 is not open for writing", {} },
        TargetCase { "DescriptorNotOpen", NoSetUp, "run in.zor /dev/fd/7", 1,
            "cannot write '/dev/fd/7'", {} },
        // Through a descriptor onto the file OUTPUT replaces, the census would be lost.
        TargetCase { "DescriptorOntoOutput", NoSetUp,
            "run --census /dev/fd/3 in.zor old.zor 3>>old.zor", 2,
            "the census file and OUTPUT are the same file", {} },
        // A device takes any number of writers: only files that are replaced cannot be shared.
        TargetCase { "NullTwice", NoSetUp, "run --census /dev/null in.zor /dev/null", 0, "", {} },
        TargetCase { "LongestName", NoSetUp, RUN_TO_LONGEST_NAME.c_str(), 0, "",
            { { std::string(255, 'n'), NEW } } }),
    [](const testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.pName); });

// A FIFO is written directly, waiting for its reader, and stays a FIFO.
TEST_F(Cli, FifoOutputIsWrittenAsItIs)
{
    Put("in.zor", BLOCK);
    ASSERT_EQ(::mkfifo((Work() / "pipe").c_str(), 0600), 0);
    const CliRun run = Run("run --steps 1 --census c.csv in.zor pipe; s=$?; wait; exit $s", {},
        "{ (sleep 0.3; cat pipe > ../streams/piped) & } && timeout 20");
    EXPECT_EQ(run.nExit, 0) << run.sErr;
    EXPECT_EQ(ReadAll(m_root / "streams" / "piped"), BlockAged(1));
    EXPECT_EQ(Entries(Work()),
        (std::map<std::string, std::string> {
            { "in.zor", "file:" + BLOCK }, { "pipe", "fifo" }, { "c.csv", CENSUS_OF_BLOCK } }));
}

// With the standard descriptors closed, the files the runner opens must not take their places:
// the warning would end up inside the census, and the census on the terminal.
TEST_F(Cli, ClosedStandardDescriptorsTakeNoFile)
{
    Put("in.zor", "10 10 10 1 0"); // no end mark: a warning on standard error
    for (const char *pClosed : { "2>&-", "<&- >&- 2>&-" }) {
        SCOPED_TRACE(pClosed);
        const CliRun run = Run(std::string("run --census c.csv in.zor out.zor ") + pClosed);
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(Get("c.csv"),
            "step,population,youngest,oldest,births,deaths\n0,1,0,0,0,0\n"
            "1,0,100000,-1,0,1\n");
        EXPECT_EQ(Get("out.zor"), "555");
    }
}

// Runs a command in the work directory as user and group 65534 when the test is root (who may
// write any file); as itself otherwise.
std::string AsAnotherUser()
{
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

// A file the user may not write is refused as a shell's redirection refuses it; a file that is
// replaced keeps its mode, and root keeps its owner and group.
TEST_F(Cli, PermissionsAndOwnersAreKept)
{
    ASSERT_EQ(::chmod(m_root.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Work().c_str(), 0777), 0);
    Put("in.zor", BLOCK);
    Put("ro.zor", "old");
    ASSERT_EQ(::chmod((Work() / "ro.zor").c_str(), 0444), 0);
    const CliRun refused = Run("run in.zor ro.zor", {}, AsAnotherUser());
    EXPECT_EQ(refused.nExit, 1);
    EXPECT_NE(refused.sErr.find("cannot write 'ro.zor': OUTPUT is read-only"), std::string::npos)
        << refused.sErr;
    EXPECT_EQ(Get("ro.zor"), "old");

    const bool bRoot = ::geteuid() == 0;
    Put("user.zor", "old");
    Put("user.csv", "old");
    for (const char *pName : { "user.zor", "user.csv" }) {
        if (bRoot)
            ASSERT_EQ(::chown((Work() / pName).c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod((Work() / pName).c_str(), 0640), 0);
    }
    const CliRun replaced = Run("run --census user.csv in.zor user.zor");
    EXPECT_EQ(replaced.nExit, 0) << replaced.sErr;
    for (const char *pName : { "user.zor", "user.csv" }) {
        struct stat st;
        ASSERT_EQ(::stat((Work() / pName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << pName;
        EXPECT_EQ(st.st_uid, bRoot ? 65534u : ::geteuid()) << pName;
        EXPECT_EQ(st.st_gid, bRoot ? 65534u : ::getegid()) << pName;
    }
    EXPECT_EQ(Get("user.zor"), BlockAged(1));
}

struct EndlessCase
{
    const char *pName;
    const char *pPrefix; // makes the input "endless" in the work directory
    const char *pExcerpt;
};

void PrintTo(const EndlessCase &c, std::ostream *os)
{
    *os << c.pName;
}

class CliEndless : public Cli, public testing::WithParamInterface<EndlessCase>
{
};

// Reading stops where the item can no longer be a number, so an endless input ends soon; the
// time limit only turns a hang into a failure.
TEST_P(CliEndless, InputStopsAtTheFirstBadItem)
{
    const CliRun run = Run("run --steps 0 endless out.zor", {}, GetParam().pPrefix);
    EXPECT_EQ(run.nExit, 3) << run.sErr;
    EXPECT_NE(run.sErr.find(std::string("unreadable item '") + GetParam().pExcerpt + "'..."),
        std::string::npos)
        << run.sErr;
    EXPECT_NE(run.sErr.find("at byte 0"), std::string::npos) << run.sErr;
    EXPECT_EQ(Get("out.zor"), "555");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliEndless,
    testing::Values(EndlessCase { "DevZero", "ln -s /dev/zero endless; timeout 20",
                        "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
                        "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00" },
        EndlessCase { "Ones", "mkfifo endless; (yes 1 | tr -d '\\n' > endless &); timeout 20",
            "111111111111111111111111" },
        EndlessCase { "Zeros", "mkfifo endless; (yes 0 | tr -d '\\n' > endless &); timeout 20",
            "000000000000000000000000" }),
    [](const testing::TestParamInfo<EndlessCase> &info) { return std::string(info.param.pName); });

// The runner reads pipes: a FIFO without a writer is read once one comes.
TEST_F(Cli, FifoInputWaitsForItsWriter)
{
    ASSERT_EQ(::mkfifo((Work() / "late").c_str(), 0600), 0);
    const CliRun run = Run("run --steps 0 late out.zor", {},
        "{ (sleep 0.3; printf '1 1 1 1 0 555' > late) & } && timeout 20");
    EXPECT_EQ(run.nExit, 0) << run.sErr;
    EXPECT_EQ(Get("out.zor"), "1 1 1 1 0 555");
}

// --steps takes the whole int32 range; a run that long ends only by extinction or a signal.
TEST_F(Cli, LongestRunEndsByExtinction)
{
    Put("in.zor", DIAGONAL);
    const CliRun run = Run("run " + CONWAY_XY + " --steps 2147483647 --census - in.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sOut, DIAGONAL_CENSUS);
    EXPECT_NE(run.sErr.find("died out in generation 2 of 2147483647"), std::string::npos)
        << run.sErr;
}

class CliSignal : public Cli, public testing::WithParamInterface<int>
{
};

// Whether the process has a file open in the folder, named or not (an unnamed one shows in /proc
// as "/folder/#123 (deleted)").
bool HasFileOpenIn(pid_t pid, const fs::path &folder)
{
    std::error_code error;
    for (const fs::directory_entry &entry :
        fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder)
            return true;
    }
    return false;
}

// Stopped while the census is being written, by any signal that ends the process, SIGKILL
// included: no temporary is left, and every target is as it was.
TEST_P(CliSignal, LeavesNoTemporaryAndTheTargetsIntact)
{
    Put("in.zor", BLOCK);
    Put("out.zor", "old colony");
    Put("census.csv", "old census");
    const auto before = Snapshot();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // What the test was started with must not decide (a signal ignored by nohup), nor a
        // sanitizer's own handler of faults in a sanitized build.
        std::signal(GetParam(), SIG_DFL);
        const char *pOptions = std::getenv("ASAN_OPTIONS");
        const std::string sOptions
            = (pOptions ? std::string(pOptions) + ":" : "") + "handle_segv=0:handle_sigbus=0";
        ::setenv("ASAN_OPTIONS", sOptions.c_str(), 1);
        if (::chdir(Work().c_str()) == 0 && std::freopen("/dev/null", "w", stderr))
            ::execl(ZORVEX_CLI_PATH, ZORVEX_CLI_PATH, "run", "--steps", "2147483647", "--census",
                "census.csv", "in.zor", "out.zor", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    bool bStaging = false;
    for (int i = 0; i < 2000 && !bStaging; ++i) {
        bStaging = HasFileOpenIn(pid, fs::canonical(Work()));
        if (!bStaging)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(bStaging) << "the census's temporary file never showed";
    ::kill(pid, GetParam());
    int nStatus = 0;
    pid_t nDone = 0;
    for (int i = 0; i < 2000 && nDone == 0; ++i) {
        nDone = ::waitpid(pid, &nStatus, WNOHANG);
        if (nDone == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (nDone == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &nStatus, 0);
        FAIL() << "the signal did not stop the run";
    }
    EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == GetParam()) << nStatus;
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal,
    testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
        SIGXCPU, SIGABRT, SIGBUS, SIGSEGV, SIGTRAP, SIGKILL),
    [](const testing::TestParamInfo<int> &info) {
        return std::string(::sigabbrev_np(info.param));
    });

// ---- random --------------------------------------------------------------------------------

// The colony file the mapping documented in the tool's help gives, for the centred cube of side
// nSide (70 the whole world).
std::string ExpectedRandom(std::uint64_t nSeed, double dDensity, int nSide = GRID_SIDE)
{
    std::mt19937_64 generator(nSeed);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    const int nLow = (GRID_SIDE - nSide) / 2;
    for (int x = nLow; x < nLow + nSide; ++x)
        for (int y = nLow; y < nLow + nSide; ++y)
            for (int z = nLow; z < nLow + nSide; ++z)
                if (static_cast<double>(generator() >> 11) / 9007199254740992.0 < dDensity)
                    CellAt(*grid, x, y, z) = Cell { 1, 0 };
    std::ostringstream out;
    WriteColony(*grid, out);
    return std::move(out).str();
}

struct RandomCase
{
    const char *pName;
    const char *pOptions;
    std::uint64_t nSeed;
    double dDensity;
    int nSide = GRID_SIDE;
};

void PrintTo(const RandomCase &c, std::ostream *os)
{
    *os << c.pOptions;
}

class CliRandom : public Cli, public testing::WithParamInterface<RandomCase>
{
};

TEST_P(CliRandom, FollowsTheDocumentedMapping)
{
    const RandomCase &c = GetParam();
    const CliRun run = Run(std::string("random ") + c.pOptions + " colony.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sErr, "");
    const std::string sFile = Get("colony.zor");
    EXPECT_TRUE(sFile == ExpectedRandom(c.nSeed, c.dDensity, c.nSide))
        << "differs from the mapping";

    std::istringstream in(sFile);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    ReadColony(in, *grid);
    const int nPopulation = TakeCensus(*grid).nPopulation;
    if (c.dDensity == 0.0)
        EXPECT_EQ(nPopulation, 0);
    else if (c.dDensity == 1.0)
        EXPECT_EQ(nPopulation, c.nSide * c.nSide * c.nSide);
    else if (c.nSide == GRID_SIDE) // far inside a binomial spread of about 250 cells
        EXPECT_NEAR(nPopulation, c.dDensity * GRID_CELLS, 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRandom,
    testing::Values(RandomCase { "Quarter", "--density 0.25 --seed 42", 42, 0.25 },
        RandomCase { "DefaultSeed", "--density=0.5", 5489, 0.5 },
        RandomCase { "LargestSeed", "--seed 18446744073709551615 --density 1e-1", UINT64_MAX, 0.1 },
        RandomCase { "NoCell", "--density 0 --seed 3", 3, 0.0 },
        RandomCase { "EveryCell", "--density 1", 5489, 1.0 },
        // One number syntax: a plus sign anywhere, and a density too small to tell from 0 is 0.
        RandomCase { "PlusSigns", "--density +.25 --seed +42", 42, 0.25 },
        RandomCase { "TooSmallToTellFromZero", "--density 1e-400", 5489, 0.0 },
        // A centred cube: odd and even sides round the corner down; 70 is the whole world.
        RandomCase { "BlockOfSixteen", "--density 0.5 --seed 9 --block 16", 9, 0.5, 16 },
        RandomCase { "BlockOddSide", "--density 1 --block 5", 5489, 1.0, 5 },
        RandomCase { "BlockOfOne", "--density 1 --block 1", 5489, 1.0, 1 },
        RandomCase { "BlockWholeWorld", "--density 0.25 --seed 42 --block 70", 42, 0.25 }),
    [](const testing::TestParamInfo<RandomCase> &info) { return std::string(info.param.pName); });

TEST_F(Cli, RandomIsRepeatableAndSeedDependent)
{
    ASSERT_EQ(Run("random --density 0.3 --seed 7 a.zor").nExit, 0);
    ASSERT_EQ(Run("random --density 0.3 --seed 7 b.zor").nExit, 0);
    ASSERT_EQ(Run("random --density 0.3 --seed 8 c.zor").nExit, 0);
    const CliRun toStdout = Run("random --density 0.3 --seed 7 -");
    EXPECT_TRUE(Get("a.zor") == Get("b.zor"));
    EXPECT_TRUE(toStdout.sOut == Get("a.zor"));
    EXPECT_FALSE(Get("a.zor") == Get("c.zor"));
}

} // namespace

// ---- run: rules by name, settling ----------------------------------------------------------

namespace {

// The two worked mappings of the help: the named rule and its thresholds give the same colony.
TEST_F(Cli, RuleNamesGiveTheirThresholds)
{
    ASSERT_EQ(Run("random --density 0.3 --seed 11 in.zor").nExit, 0);
    const struct
    {
        const char *pRule, *pThresholds;
    } pairs[] = { { "--rule 4555", "--birth 5 --death-low 3 --death-high 6" },
        { "--rule B3/S23 --plane xy", "--plane xy --birth 3 --death-low 1 --death-high 4" } };
    for (const auto &pair : pairs) {
        ASSERT_EQ(Run(std::string("run --steps 3 ") + pair.pRule + " in.zor named.zor").nExit, 0);
        ASSERT_EQ(
            Run(std::string("run --steps 3 ") + pair.pThresholds + " in.zor counts.zor").nExit, 0);
        EXPECT_TRUE(Get("named.zor") == Get("counts.zor")) << pair.pRule;
        EXPECT_FALSE(Get("named.zor") == Get("in.zor")) << "the rule must change the colony";
    }
}

// The live cells of a colony file.
std::set<std::array<int, 3>> LiveCells(const std::string &sColony)
{
    std::istringstream in(sColony);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    ReadColony(in, *grid);
    std::set<std::array<int, 3>> cells;
    for (int i = 0; i < GRID_CELLS; ++i)
        if (grid->cells[i].nState > 0)
            cells.insert({ i / (GRID_SIDE * GRID_SIDE), i / GRID_SIDE % GRID_SIDE, i % GRID_SIDE });
    return cells;
}

// The ten-cell glider, cells relative to (30, 30, 30).
const int GLIDER[][3] = { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 }, { 1, 2, 0 }, { 1, 2, 1 },
    { 2, 0, 1 }, { 2, 2, 0 }, { 2, 2, 1 }, { 3, 1, 0 }, { 3, 1, 1 } };

std::string GliderAt(int nY, int nZ)
{
    std::string sText;
    for (const auto &c : GLIDER)
        sText += std::to_string(30 + c[0]) + ' ' + std::to_string(nY + c[1]) + ' '
            + std::to_string(nZ + c[2]) + " 1 0 ";
    return sText + "555";
}

TEST_F(Cli, GliderSettlesMovedAfterFourGenerations)
{
    Put("glider.zor", GliderAt(30, 30));
    const CliRun run = Run("run --rule 4555 --until-settled --steps 100 --census census.csv "
                           "glider.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sErr, "zorvex3d-cli: settled at step 4: period 4, displacement (0, 1, 1)\n");
    const std::string sCensus = Get("census.csv");
    EXPECT_TRUE(
        sCensus.starts_with("step,population,youngest,oldest,births,deaths\n0,10,0,0,0,0\n"))
        << sCensus;
    EXPECT_TRUE(sCensus.ends_with("\n4,10,1,4,4,4\n# settled step=4 period=4 dx=0 dy=1 dz=1\n"))
        << sCensus;
    EXPECT_EQ(LiveCells(Get("out.zor")), LiveCells(GliderAt(31, 31)));
}

// Three in a row in the plane z = 5 blink under B3/S23: the ends die and two cells are born
// beside the centre, then back. Without --until-settled the run goes on to the limit.
TEST_F(Cli, BlinkerSettlesInItsPlane)
{
    Put("row.zor", "20 20 5 1 0 21 20 5 1 0 22 20 5 1 0 555");
    CliRun run = Run("run --rule B3/S23 --plane xy --until-settled --steps 50 --census - row.zor "
                     "out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sOut,
        "step,population,youngest,oldest,births,deaths\n0,3,0,0,0,0\n1,3,1,1,2,2\n2,3,1,2,2,2\n"
        "# settled step=2 period=2 dx=0 dy=0 dz=0\n");
    EXPECT_EQ(run.sErr, "zorvex3d-cli: settled at step 2: period 2, displacement (0, 0, 0)\n");

    run = Run("run --rule B3/S23 --plane xy --steps 5 --census c.csv row.zor out.zor");
    EXPECT_EQ(run.sErr, "");
    EXPECT_TRUE(Get("c.csv").ends_with("\n5,3,1,5,2,2\n")) << Get("c.csv");

    run = Run("run --rule B3/S23 --plane zy --until-settled --steps 5 row.zor out.zor");
    EXPECT_EQ(run.sErr,
        "zorvex3d-cli: the colony died out in generation 1 of 5; the run stopped "
        "there\n");
    run = Run("run --rule B2/S --plane xy --until-settled --steps 3 row.zor out.zor");
    EXPECT_EQ(run.sErr,
        "zorvex3d-cli: not settled in 3 generations (--steps 3); the run stopped "
        "there\n");
}

// ---- Runs to their fate: empty colonies and inputs that cannot be read ----------------------

// An empty world after a generation under birth 0: every cell was born, aged 1.
const std::string FILLED_ROW = "1,343000,1,1,343000,0\n";
const std::string CENSUS_HEAD = "step,population,youngest,oldest,births,deaths\n";
const std::string EMPTY_ROW = "0,0,100000,-1,0,0\n";
const std::string SWEEP_HEAD = "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,"
                               "dx,dy,dz,population,youngest,oldest\n";

std::string NotBornMessage(const std::string &sBirth)
{
    return "zorvex3d-cli: the loaded colony is empty (generation 0) and no cell is born in an "
           "empty world under birth "
        + sBirth + "; no generation was run\n";
}

struct FateCase
{
    const char *pName;
    std::string sArgs; // the rule, the colony and the outputs; may redirect
    int nExit;
    std::string sErr; // the whole of standard error: the fate or the reason
    std::map<std::string, std::string> written; // the files the run adds or replaces, in full
    const char *pPrefix = "";
};

void PrintTo(const FateCase &c, std::ostream *os)
{
    *os << c.sArgs;
}

class CliFate : public Cli, public testing::WithParamInterface<FateCase>
{
};

// The work directory holds empty.zor, an existing out.zor and a directory adir. A filled world
// has 343000 cells, so the files are compared by size and first difference.
TEST_P(CliFate, EndsAsTheRuleAndTheInputDecide)
{
    const FateCase &c = GetParam();
    Put("empty.zor", "555");
    Put("out.zor", "keep me");
    fs::create_directory(Work() / "adir");
    std::map<std::string, std::string> expected = Snapshot();
    for (const auto &[sName, sText] : c.written)
        expected[sName] = sText;
    const CliRun run = Run(c.sArgs, {}, c.pPrefix);
    EXPECT_EQ(run.nExit, c.nExit);
    EXPECT_EQ(run.sErr, c.sErr);
    const std::map<std::string, std::string> found = Snapshot();
    for (const auto &[sName, sText] : expected) {
        const auto it = found.find(sName);
        if (it == found.end()) {
            ADD_FAILURE() << sName << " is missing";
            continue;
        }
        if (it->second == sText)
            continue;
        const auto diff
            = std::mismatch(sText.begin(), sText.end(), it->second.begin(), it->second.end());
        ADD_FAILURE() << sName << ": " << it->second.size() << " bytes, expected " << sText.size()
                      << "; they differ from byte " << (diff.first - sText.begin()) << ": "
                      << it->second.substr(diff.second - it->second.begin(), 40);
    }
    for (const auto &[sName, sText] : found)
        EXPECT_TRUE(expected.count(sName)) << sName << " was written";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFate,
    testing::Values(
        // Only birth 0 brings cells into an empty world, in every plane mode.
        FateCase { "Birth0Fills3D", "run --birth 0 --census c.csv empty.zor out.zor", 0, "",
            { { "c.csv", CENSUS_HEAD + EMPTY_ROW + FILLED_ROW },
                { "out.zor", FullWorldAged(1) } } },
        FateCase { "Birth0FillsXY", "run --birth 0 --plane xy --census c.csv empty.zor -", 0, "",
            { { "c.csv", CENSUS_HEAD + EMPTY_ROW + FILLED_ROW } } },
        FateCase { "Birth0FillsXZ",
            "run --rule B0/S1 --plane xz --census c.csv - /dev/null <empty.zor", 0, "",
            { { "c.csv", CENSUS_HEAD + EMPTY_ROW + FILLED_ROW } } },
        FateCase { "Birth0FillsZY", "run --birth +0 --plane zy --census c.csv empty.zor /dev/null",
            0, "", { { "c.csv", CENSUS_HEAD + EMPTY_ROW + FILLED_ROW } } },
        // Emptied again, the world fills again: no extinction under birth 0.
        FateCase { "Birth0EmptiedRunsOn",
            "run --birth 0 --death-low 2147483647 --steps 3 --census c.csv empty.zor /dev/null", 0,
            "",
            { { "c.csv",
                CENSUS_HEAD + EMPTY_ROW + FILLED_ROW + "2,0,100000,-1,0,343000\n" + "3"
                    + FILLED_ROW.substr(1) } } },
        FateCase { "Birth0EmptiedSettles",
            "run --rule B0/S --until-settled --steps 9 --census c.csv empty.zor out.zor", 0,
            "zorvex3d-cli: settled at step 2: period 2, displacement (0, 0, 0)\n",
            { { "c.csv",
                  CENSUS_HEAD + EMPTY_ROW + FILLED_ROW + "2,0,100000,-1,0,343000\n"
                      + "# settled step=2 period=2 dx=0 dy=0 dz=0\n" },
                { "out.zor", "555" } } },
        FateCase { "Birth0SweepOscillates",
            "sweep --rules 'B0/S' --colony empty.zor --steps 5 --jobs 1 s.csv", 0,
            "sweep: 1 job: 0 extinct, 0 still, 1 oscillating, 0 moving, 0 running\n",
            { { "s.csv", SWEEP_HEAD + "0,B0/S,0,0,1,3d,,oscillating,2,2,0,0,0,0,100000,-1\n" } } },
        // Any other count leaves an empty world empty: the run stops at once and says why.
        FateCase { "Birth9Stops", "run --steps 4 --census c.csv empty.zor out.zor", 0,
            NotBornMessage("9"), { { "c.csv", CENSUS_HEAD + EMPTY_ROW }, { "out.zor", "555" } } },
        FateCase { "BirthNegativeStops", "run --birth -1 --plane xy empty.zor out.zor", 0,
            NotBornMessage("-1"), { { "out.zor", "555" } } },
        FateCase { "BirthLowestStops", "run --birth -2147483648 --plane zy empty.zor out.zor", 0,
            NotBornMessage("-2147483648"), { { "out.zor", "555" } } },
        FateCase { "BirthAbove26Stops", "run --birth 27 empty.zor out.zor", 0, NotBornMessage("27"),
            { { "out.zor", "555" } } },
        FateCase { "Birth255Stops", "run --birth 255 --plane xz empty.zor out.zor", 0,
            NotBornMessage("255"), { { "out.zor", "555" } } },
        FateCase { "NoBirthCountStops", "run --rule B/S4-5 empty.zor out.zor", 0,
            NotBornMessage("27"), { { "out.zor", "555" } } },
        FateCase { "NoStepsSaysNothing", "run --steps 0 empty.zor out.zor", 0, "",
            { { "out.zor", "555" } } },
        FateCase { "Birth9SweepExtinct", "sweep --rules 4555 --colony empty.zor --jobs 1 s.csv", 0,
            "sweep: 1 job: 1 extinct, 0 still, 0 oscillating, 0 moving, 0 running\n",
            { { "s.csv", SWEEP_HEAD + "0,4555,5,3,6,3d,,extinct,0,,,,,0,100000,-1\n" } } },
        // Standard input that cannot be read is an error, and nothing is written.
        FateCase { "StdinFolder", "run --census c.csv - out.zor <adir", 1,
            "zorvex3d-cli: cannot read standard input: Is a directory\n" },
        FateCase { "StdinClosed", "run --birth 0 - out.zor <&-", 1,
            "zorvex3d-cli: cannot read standard input: Bad file descriptor\n" },
        FateCase { "StdinWriteOnly", "run - out.zor 0>>empty.zor", 1,
            "zorvex3d-cli: cannot read standard input: Bad file descriptor\n" },
        // The shell's own memory from address 0, which is not mapped.
        FateCase { "StdinReadError", "run - out.zor <&3", 1,
            "zorvex3d-cli: cannot read standard input: Input/output error\n", {},
            "exec 3</proc/self/mem;" },
        FateCase { "FileReadError", "run --birth 0 /proc/self/mem out.zor", 1,
            "zorvex3d-cli: cannot read '/proc/self/mem': Input/output error\n" },
        // So are rules files and sweep colonies.
        FateCase { "RulesFileReadError",
            "sweep --rules-file /proc/self/mem --colony empty.zor s.csv", 1,
            "zorvex3d-cli: cannot read '/proc/self/mem': Input/output error\n" },
        FateCase { "RulesFileFolder", "sweep --rules-file adir --colony empty.zor s.csv", 1,
            "zorvex3d-cli: cannot open 'adir': Is a directory\n" },
        FateCase { "RulesStdinReadError", "sweep --rules-file - --colony empty.zor s.csv <&3", 1,
            "zorvex3d-cli: cannot read standard input: Input/output error\n", {},
            "exec 3</proc/self/mem;" },
        FateCase { "RulesStdinClosed", "sweep --rules-file - --colony empty.zor s.csv <&-", 1,
            "zorvex3d-cli: cannot read standard input: Bad file descriptor\n" },
        FateCase { "SweepColonyReadError", "sweep --rules 4555 --colony /proc/self/mem s.csv", 1,
            "zorvex3d-cli: cannot read '/proc/self/mem': Input/output error\n" }),
    [](const testing::TestParamInfo<FateCase> &info) { return std::string(info.param.pName); });

} // namespace
