#include "census.h"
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

#include <sys/wait.h>

// Runs the built zorvex3d-cli through the shell in a fresh directory.

namespace {

namespace fs = std::filesystem;

struct CliRun
{
    int nExit = -1;
    std::string sOut;
    std::string sErr;
};

std::string ShellQuoted(const std::string &sText)
{
    std::string sOut = "'";
    for (const char c : sText)
        sOut += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return sOut + "'";
}

std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void WriteAll(const fs::path &path, const std::string &sText)
{
    std::ofstream(path, std::ios::binary) << sText;
}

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

class Cli : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string sPattern = (fs::temp_directory_path() / "zorvex_cli_XXXXXX").string();
        ASSERT_NE(::mkdtemp(sPattern.data()), nullptr);
        m_root = sPattern;
        fs::create_directory(Work());
        fs::create_directory(m_root / "streams");
    }

    void TearDown() override { fs::remove_all(m_root); }

    // Where the tool runs and its files live; captured streams are kept elsewhere.
    fs::path Work() const { return m_root / "work"; }

    // sArgs goes to the shell as it stands, after the stream redirections, so a case may
    // redirect again. sPrefix runs in the same shell first (ulimit, trap).
    CliRun Run(
        const std::string &sArgs, const std::string &sStdin = {}, const std::string &sPrefix = {})
    {
        const fs::path streams = m_root / "streams";
        WriteAll(streams / "in", sStdin);
        const std::string sCommand = "cd " + ShellQuoted(Work().string()) + " && " + sPrefix + " "
            + ShellQuoted(ZORVEX_CLI_PATH) + " <" + ShellQuoted((streams / "in").string()) + " >"
            + ShellQuoted((streams / "out").string()) + " 2>"
            + ShellQuoted((streams / "err").string()) + " " + sArgs;
        const int nStatus = std::system(sCommand.c_str());
        CliRun run;
        run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        run.sOut = ReadAll(streams / "out");
        run.sErr = ReadAll(streams / "err");
        return run;
    }

    // Every entry of the work directory with its content ("<dir>" for a directory).
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> entries;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Work()))
            entries[fs::relative(entry.path(), Work()).string()]
                = entry.is_directory() ? "<dir>" : ReadAll(entry.path());
        return entries;
    }

    void Put(const std::string &sName, const std::string &sText) const
    {
        WriteAll(Work() / sName, sText);
    }
    std::string Get(const std::string &sName) const { return ReadAll(Work() / sName); }

    fs::path m_root;
};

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
        HelpCase { "Random", "random -h", "--density D" }),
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
        UsageCase { "RandomWithoutOutput", "random --density 0.5", "got 0" }),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.pName); });

// ---- run: inputs, rule options, census -----------------------------------------------------

struct InputCase
{
    const char *pName;
    std::string sInput;
    std::vector<std::string> warning; // pieces of the warning; none: standard error stays empty
    std::string sOutput; // after --steps 0
};

void PrintTo(const InputCase &c, std::ostream *os)
{
    *os << c.pName;
}

class CliInput : public Cli, public testing::WithParamInterface<InputCase>
{
};

TEST_P(CliInput, KeepsTheCellsReadAndWarnsOnlyOfDamage)
{
    const InputCase &c = GetParam();
    Put("in.zor", c.sInput);
    const CliRun run = Run("run --steps 0 in.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(Get("out.zor"), c.sOutput);
    if (c.warning.empty())
        EXPECT_EQ(run.sErr, "");
    for (const std::string &sPiece : c.warning)
        EXPECT_NE(run.sErr.find(sPiece), std::string::npos) << run.sErr;
    EXPECT_EQ(Snapshot().size(), 2u) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliInput,
    testing::Values(
        InputCase { "Clean", "1 2 3 1 4\r\n1 2 5 1 0\r\n555\r\n", {}, "1 2 3 1 4 1 2 5 1 0 555" },
        InputCase { "NoEndMarkIsClean", "1 1 1 1 0", {}, "1 1 1 1 0 555" },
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
        FileFailureCase { "WriteFailsPartWay", "random --density 1 out.zor",
            "cannot write 'out.zor'", "trap '' XFSZ; ulimit -f 8;" },
        FileFailureCase { "StandardOutputFull", "random --density 0.5 - >/dev/full",
            "cannot write to standard output" }),
    [](const testing::TestParamInfo<FileFailureCase> &info) {
        return std::string(info.param.pName);
    });

// ---- random --------------------------------------------------------------------------------

// The colony file the mapping documented in the tool's help gives.
std::string ExpectedRandom(std::uint64_t nSeed, double dDensity)
{
    std::mt19937_64 generator(nSeed);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    for (Cell &cell : grid->cells)
        if (static_cast<double>(generator() >> 11) / 9007199254740992.0 < dDensity)
            cell = Cell { 1, 0 };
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
    EXPECT_TRUE(sFile == ExpectedRandom(c.nSeed, c.dDensity)) << "differs from the mapping";

    std::istringstream in(sFile);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    ReadColony(in, *grid);
    const int nPopulation = TakeCensus(*grid).nPopulation;
    if (c.dDensity == 0.0)
        EXPECT_EQ(nPopulation, 0);
    else if (c.dDensity == 1.0)
        EXPECT_EQ(nPopulation, GRID_CELLS);
    else // far inside a binomial spread of about 250 cells
        EXPECT_NEAR(nPopulation, c.dDensity * GRID_CELLS, 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRandom,
    testing::Values(RandomCase { "Quarter", "--density 0.25 --seed 42", 42, 0.25 },
        RandomCase { "DefaultSeed", "--density=0.5", 5489, 0.5 },
        RandomCase { "LargestSeed", "--seed 18446744073709551615 --density 1e-1", UINT64_MAX, 0.1 },
        RandomCase { "NoCell", "--density 0 --seed 3", 3, 0.0 },
        RandomCase { "EveryCell", "--density 1", 5489, 1.0 }),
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

TEST_F(Cli, EmptyInputSaysItWasEmptyFromTheStart)
{
    Put("empty.zor", "555");
    const CliRun run = Run("run --steps 4 --census c.csv empty.zor out.zor");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.sErr,
        "zorvex3d-cli: the loaded colony is empty (generation 0); no generation was run\n");
    EXPECT_EQ(Get("c.csv"), "step,population,youngest,oldest,births,deaths\n0,0,100000,-1,0,0\n");
    EXPECT_EQ(Get("out.zor"), "555");
    EXPECT_EQ(Run("run --steps 0 empty.zor out.zor").sErr, "");
}

} // namespace
