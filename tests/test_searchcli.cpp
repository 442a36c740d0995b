// SPDX-License-Identifier: MIT

#include "clifixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

// zorvex3d-cli search, identify and object: their files, and what they say of one another.

namespace {

// Soups of 4555 around one that sends out the rule's glider: quick in every build.
const std::string SOUPS = "--rule 4555 --soups 690..700";

class CliSearch : public Cli
{
};

// The census names the glider of the library, and its first soup.
TEST_F(CliSearch, CensusFollowsTheAgreedFormAndFindsTheGlider)
{
    // The range is inclusive at both ends, so 690..700 makes the 11 soups that the summary and the
    // totals line must both report.
    const CliRun run = Run("search " + SOUPS + " --jobs 2 census.csv");
    ASSERT_EQ(run.nExit, 0) << run.sErr;
    EXPECT_NE(run.sErr.find("search: 11 soups: 11 settled, 0 unsettled, 0 touching the wall"),
        std::string::npos)
        << run.sErr;
    const std::vector<std::string> lines = Lines(Get("census.csv"));
    // Six is the least a census with one object can have: the header, the column names, one row
    // and three closing lines. The assertion also guards the indexing from both ends below.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0],
        "# zorvex3d-cli search: rule=B5/S45 plane=3d block=16 density=0.5 soups=690..700 "
        "steps=2000 version=" ZORVEX_VERSION);
    EXPECT_EQ(lines[1], "name,kind,period,dx,dy,dz,cells,count,first_soup");
    EXPECT_EQ(lines[lines.size() - 3], "# unsettled:");
    EXPECT_EQ(lines[lines.size() - 2], "# wall:");
    EXPECT_TRUE(std::regex_match(lines.back(),
        std::regex("# totals: soups=11 settled=11 unsettled=0 wall=0 objects=[1-9][0-9]*")))
        << lines.back();

    // With no output file named, identify prints its rows to standard output. The path is quoted
    // because it goes through a command line.
    const CliRun glider = Run(
        "identify --rule 4555 " + ShellQuoted(std::string(ZORVEX_COLONIES) + "/glider-4555.zor"));
    ASSERT_EQ(glider.nExit, 0) << glider.sErr;
    const std::vector<std::string> rows = Lines(glider.sOut);
    ASSERT_EQ(rows.size(), 2u) << glider.sOut;
    EXPECT_EQ(rows[0], "name,kind,period,dx,dy,dz,cells,x,y,z");
    // The name is taken from identify rather than written out here, so the search below also
    // proves that both commands name the glider alike.
    const std::string sName = rows[1].substr(0, rows[1].find(','));
    EXPECT_TRUE(std::regex_match(
        rows[1], std::regex("q4_10_[^,]*,moving,4,-?[01],-?[01],-?[01],10,33,2,2")))
        << rows[1];
    // Objects by count, most first, then by name; the glider was first seen in soup 699.
    std::uint64_t nLastCount = UINT64_MAX;
    std::string sLastName;
    bool bGlider = false;
    // Skips the two lines at the top and the three at the end. Adding 3 to i, instead of
    // subtracting it from the unsigned size, cannot wrap round.
    for (std::size_t i = 2; i + 3 < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match,
            std::regex("([a-z0-9_]+),(still|oscillating|moving|unstable),(\\d+),(-?\\d+),(-?\\d+),"
                       "(-?\\d+),(\\d+),(\\d+),(\\d+)")))
            << lines[i];
        const std::uint64_t nCount = std::stoull(match[8]);
        // The first row passes because the last count starts at UINT64_MAX. Names must strictly
        // increase within equal counts, so an object listed twice in a row with the same count
        // fails.
        EXPECT_TRUE(nCount < nLastCount || (nCount == nLastCount && match[1] > sLastName))
            << lines[i];
        nLastCount = nCount;
        sLastName = match[1];
        if (match[1] == sName) {
            bGlider = true;
            EXPECT_EQ(match[9], "699");
        }
    }
    // Without this flag a census lacking the glider would pass, since the check of its first soup
    // would never run.
    EXPECT_TRUE(bGlider) << Get("census.csv");
}

TEST_F(CliSearch, ThreadsAndShardsChangeNoByte)
{
    ASSERT_EQ(Run("search " + SOUPS + " --jobs 1 one.csv").nExit, 0);
    ASSERT_EQ(Run("search " + SOUPS + " --jobs 3 three.csv").nExit, 0);
    EXPECT_TRUE(Get("one.csv") == Get("three.csv"));
    // The shard goes by the offset from the start of the range, not by the seed: 691 - 690 = 1,
    // and 695 and 699 lie at 5 and 9, which also leave 1 when divided by 4.
    ASSERT_EQ(Run("search " + SOUPS + " --shard 1/4 part.csv").nExit, 0);
    const std::vector<std::string> lines = Lines(Get("part.csv"));
    EXPECT_NE(lines[0].find(" steps=2000 shard=1/4 version="), std::string::npos) << lines[0];
    // Soups 691, 695 and 699: the glider's soup among them.
    EXPECT_EQ(lines.back().substr(0, 25), "# totals: soups=3 settled");
    // The line break ties the match to the last column, first_soup.
    EXPECT_NE(Get("part.csv").find(",699\n"), std::string::npos);
}

// Each sample holds its object: identify names it as the census does, and object writes it.
TEST_F(CliSearch, SamplesAreTheObjectsOfTheirNames)
{
    ASSERT_EQ(Run("search " + SOUPS + " --samples shapes census.csv").nExit, 0);
    const std::vector<std::string> lines = Lines(Get("census.csv"));
    std::set<std::string> names;
    for (std::size_t i = 2; i + 3 < lines.size(); ++i)
        names.insert(lines[i].substr(0, lines[i].find(',')));
    std::set<std::string> files;
    for (const auto &entry : fs::directory_iterator(Work() / "shapes"))
        files.insert(entry.path().stem().string());
    // Equality of the sets works both ways: an object without a sample fails, and so does a file
    // that no row names.
    EXPECT_EQ(files, names);
    for (const std::string &sName : names) {
        const CliRun identify = Run("identify --rule 4555 shapes/" + sName + ".zor");
        ASSERT_EQ(identify.nExit, 0) << identify.sErr;
        // The comma is compared too, so a longer name that merely begins with this one does not
        // match.
        EXPECT_EQ(Lines(identify.sOut).at(1).substr(0, sName.size() + 1), sName + ",");
        ASSERT_EQ(Run("object " + sName + " again.zor").nExit, 0);
        EXPECT_TRUE(Get("again.zor") == Get("shapes/" + sName + ".zor")) << sName;
    }
}

TEST_F(CliSearch, IdentifyNamesEveryObjectWhereItIs)
{
    // A block of Life and a blinker, in the plane of constant y.
    Put("two.zor",
        "10 5 10 1 0 10 5 11 1 0 11 5 10 1 0 11 5 11 1 0 "
        "40 5 40 1 0 40 5 41 1 0 40 5 42 1 0 555");
    const CliRun run = Run("identify --rule B3/S23 --plane xz two.zor out.csv");
    ASSERT_EQ(run.nExit, 0) << run.sErr;
    // Each position is the lowest corner of the object's cells. The blinker's box reads 1x3x1
    // although its cells run along z, so the name does not record how the object lay in the grid.
    EXPECT_EQ(Get("out.csv"),
        "name,kind,period,dx,dy,dz,cells,x,y,z\n"
        "s4_2x2x1_f,still,1,0,0,0,4,10,5,10\n"
        "p2_3_1x3x1_7,oscillating,2,0,0,0,3,40,5,40\n");
    // The plane option decides how the shape is laid out: the same 1x3x1 name comes out as a row
    // along z, from 33 to 35, with y fixed at 34.
    const CliRun object = Run("object --plane xz p2_3_1x3x1_7 -");
    EXPECT_EQ(object.sOut, "34 34 33 1 0 34 34 34 1 0 34 34 35 1 0 555");
}

struct SearchRefusal
{
    const char *pName;
    std::string sArgs;
    const char *pMessage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SearchRefusal. It makes a failing case show its command line.
void PrintTo(const SearchRefusal &c, std::ostream *os)
{
    *os << c.sArgs;
}

class CliSearchRefusal : public Cli, public testing::WithParamInterface<SearchRefusal>
{
};

TEST_P(CliSearchRefusal, NamesTheProblem)
{
    const CliRun run = Run(GetParam().sArgs);
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.sErr.find(GetParam().pMessage), std::string::npos) << run.sErr;
    // A refused command must not leave an output behind, not even an empty one.
    EXPECT_FALSE(fs::exists(Work() / "out.csv"));
}

// Several cases sit just past a limit: block 55 against 54, or shard 4 of 4 when 1/4 takes offset
// 1. EverySeed asks for 2^64 soups, a count that no longer fits in 64 bits. NotAName claims 5
// cells in a 2x2x1 box, which has room for 4, and ThickInAPlane is 2 cells deep in every
// direction.
INSTANTIATE_TEST_SUITE_P(Cases, CliSearchRefusal,
    testing::Values(SearchRefusal { "NoSoups", "search --rule 4555 out.csv", "'--soups A..B'" },
        SearchRefusal { "EmptyRange", "search --rule 4555 --soups 5..4 out.csv", "empty range" },
        SearchRefusal { "BlockPastTheMargin", "search --rule 4555 --soups 1 --block 55 out.csv",
            "--block: '55' is out of range (1 to 54)" },
        SearchRefusal {
            "BadShard", "search --rule 4555 --soups 1 --shard 4/4 out.csv", "--shard: '4/4'" },
        SearchRefusal { "BadRule", "search --rule 4,5,5,9 --soups 1 out.csv", "--rule: '4,5,5,9'" },
        SearchRefusal { "NoOutput", "search --rule 4555 --soups 1", "got 0" },
        SearchRefusal { "EverySeed", "search --rule 4555 --soups 0..18446744073709551615 out.csv",
            "more than 2^62 soups" },
        SearchRefusal { "NotAName", "object s5_2x2x1_f out.csv", "'s5_2x2x1_f': the name gives" },
        SearchRefusal { "ThickInAPlane", "object --plane xy s8_2x2x2_v7 out.csv", "not one plane" },
        SearchRefusal { "IdentifyNoColony", "identify --rule 4555", "got 0" }),
    [](const testing::TestParamInfo<SearchRefusal> &info) {
        // GoogleTest accepts only letters, digits and underscores here, and each name must be
        // unique within the suite.
        return std::string(info.param.pName);
    });

} // namespace
