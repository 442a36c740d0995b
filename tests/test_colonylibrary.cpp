// SPDX-License-Identifier: MIT

#include "colonyfile.h"
#include "colonyrun.h"
#include "rulenotation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The colonies shipped in res/colonies/ do what their README says, in the walled 70^3 world.

namespace {

struct LibraryCase
{
    const char *pName;
    const char *pFile;
    const char *pRule;
    int nPlane;
    // Generations run before the fate is watched for: a glider is seen to glide from the start,
    // and what it becomes at the wall only once it gets there.
    int nLead;
    ColonyFate eFate;
    int nStep; // counted from the end of the lead
    Settling settling; // its nStep is not compared
    Census census;
    const char *pFinal = nullptr; // the colony file of the last generation, where it matters
};

void PrintTo(const LibraryCase &c, std::ostream *os)
{
    *os << c.pFile << " under " << c.pRule << " after " << c.nLead;
}

class ColonyLibrary : public testing::TestWithParam<LibraryCase>
{
};

TEST_P(ColonyLibrary, MeetsTheFateItsReadmeGives)
{
    const LibraryCase &c = GetParam();
    std::ifstream file(std::string(ZORVEX_COLONIES) + "/" + c.pFile, std::ios::binary);
    ASSERT_TRUE(file.is_open()) << c.pFile;
    auto grid = AllocateGrid();
    const ColonyReadResult read = ReadColony(file, *grid);
    ASSERT_TRUE(read.SawEndMark() && !read.IsDamaged());

    RuleSettings rules;
    std::string sReason;
    ASSERT_TRUE(ParseRuleText(c.pRule, c.nPlane, rules, sReason)) << sReason;
    CColonyRun run;
    if (c.nLead > 0)
        ASSERT_EQ(run.Run(*grid, rules, c.nLead, false).eFate, ColonyFate::Running);
    Census last;
    const ColonyOutcome outcome = run.Run(*grid, rules, 1000, true,
        [&last](int, const GenerationCensus &census) { return last = census.census, true; });

    EXPECT_EQ(outcome.eFate, c.eFate);
    EXPECT_EQ(outcome.nStep, c.nStep);
    EXPECT_EQ(outcome.settling.nPeriod, c.settling.nPeriod);
    EXPECT_EQ(outcome.settling.nDx, c.settling.nDx);
    EXPECT_EQ(outcome.settling.nDy, c.settling.nDy);
    EXPECT_EQ(outcome.settling.nDz, c.settling.nDz);
    EXPECT_EQ(last.nPopulation, c.census.nPopulation);
    EXPECT_EQ(last.nYoungest, c.census.nYoungest);
    EXPECT_EQ(last.nOldest, c.census.nOldest);
    if (c.pFinal) {
        std::ostringstream written;
        WriteColony(*grid, written);
        EXPECT_EQ(written.str(), c.pFinal);
    }
}

// The wall fates: either plane glider freezes into a block in the corner where x and y reach 69,
// still at generation 264 (a lead of 257, then 7); the 4555 glider dies where y and z reach 69
// in generation 265 (a lead of 261, then 4); the period-8 spaceship of 5766 dies where y reaches 0
// in generation 137 (a lead of 128, then 9), the period-2 spaceship of 6855 in the edge where x
// reaches 0 and y 69 in generation 71 (a lead of 68, then 3). The lightweight spaceship of Life
// bounces off the wall where y reaches 69 as a glider (moving from generation 73), which freezes
// into a block where x reaches 69 (still at generation 204).
INSTANTIATE_TEST_SUITE_P(Library, ColonyLibrary,
    testing::Values(LibraryCase { "Glider4555", "glider-4555.zor", "4555", PLANE_3D, 0,
                        ColonyFate::Moving, 4, { 0, 4, 0, 1, 1 }, { 10, 4, 1 } },
        LibraryCase { "Glider4555DiesAtTheWall", "glider-4555.zor", "4555", PLANE_3D, 261,
            ColonyFate::Extinct, 4, {}, { 0, -1, 100000 }, "555" },
        LibraryCase { "Glider5766", "glider-5766.zor", "5766", PLANE_3D, 0, ColonyFate::Moving, 4,
            { 0, 4, 1, 1, 0 }, { 10, 4, 1 } },
        LibraryCase { "Glider5766FreezesInTheCorner", "glider-5766.zor", "5766", PLANE_3D, 257,
            ColonyFate::Still, 7, { 0, 1, 0, 0, 0 }, { 8, 7, 2 },
            "68 68 34 1 2 68 68 35 1 2 68 69 34 1 7 68 69 35 1 7 "
            "69 68 34 1 6 69 68 35 1 6 69 69 34 1 5 69 69 35 1 5 555" },
        LibraryCase { "PlaneGlider", "glider-b3s23-xy.zor", "B3/S23", PLANE_XY, 0,
            ColonyFate::Moving, 4, { 0, 4, 1, 1, 0 }, { 5, 4, 1 } },
        LibraryCase { "PlaneGliderFreezesInTheCorner", "glider-b3s23-xy.zor", "B3/S23", PLANE_XY,
            257, ColonyFate::Still, 7, { 0, 1, 0, 0, 0 }, { 4, 7, 2 },
            "68 68 35 1 2 68 69 35 1 7 69 68 35 1 6 69 69 35 1 5 555" },
        LibraryCase { "Spaceship5766", "spaceship-5766-p8.zor", "5766", PLANE_3D, 0,
            ColonyFate::Moving, 8, { 0, 8, 0, -2, 0 }, { 16, 7, 1 } },
        LibraryCase { "Spaceship5766DiesAtTheWall", "spaceship-5766-p8.zor", "5766", PLANE_3D, 128,
            ColonyFate::Extinct, 9, {}, { 0, -1, 100000 }, "555" },
        LibraryCase { "Spaceship6855", "spaceship-6855-p2.zor", "6855", PLANE_3D, 0,
            ColonyFate::Moving, 2, { 0, 2, -1, 1, 0 }, { 12, 2, 1 } },
        LibraryCase { "Spaceship6855DiesAtTheWall", "spaceship-6855-p2.zor", "6855", PLANE_3D, 68,
            ColonyFate::Extinct, 3, {}, { 0, -1, 100000 }, "555" },
        LibraryCase { "LightweightSpaceship", "lwss-b3s23-xy.zor", "B3/S23", PLANE_XY, 0,
            ColonyFate::Moving, 4, { 0, 4, 0, 2, 0 }, { 9, 3, 1 } },
        LibraryCase { "LightweightSpaceshipTurnsIntoAGlider", "lwss-b3s23-xy.zor", "B3/S23",
            PLANE_XY, 63, ColonyFate::Moving, 10, { 0, 4, 1, -1, 0 }, { 5, 4, 1 } },
        LibraryCase { "LightweightSpaceshipEndsAsABlock", "lwss-b3s23-xy.zor", "B3/S23", PLANE_XY,
            198, ColonyFate::Still, 6, { 0, 1, 0, 0, 0 }, { 4, 7, 2 },
            "68 34 34 1 6 68 35 34 1 2 69 34 34 1 5 69 35 34 1 7 555" },
        LibraryCase { "Block", "block-2x2x2.zor", "B9/S4-11", PLANE_3D, 0, ColonyFate::Still, 1,
            { 0, 1, 0, 0, 0 }, { 8, 1, 1 } },
        LibraryCase { "Oscillator", "oscillator-4555-p4.zor", "4555", PLANE_3D, 0,
            ColonyFate::Oscillating, 4, { 0, 4, 0, 0, 0 }, { 8, 4, 1 },
            "34 35 37 1 4 34 36 37 1 4 35 34 37 1 1 35 35 36 1 2 35 36 36 1 2 35 37 37 1 1 "
            "36 35 37 1 4 36 36 37 1 4 555" },
        LibraryCase { "SoupSettlesLate", "soup-16.zor", "B9/S5-13", PLANE_3D, 0, ColonyFate::Still,
            408, { 0, 1, 0, 0, 0 }, { 5098, 408, 2 } },
        LibraryCase { "SoupUnderTheProgramsRule", "soup-16.zor", "B9/S4-11", PLANE_3D, 0,
            ColonyFate::Still, 60, { 0, 1, 0, 0, 0 }, { 2384, 60, 2 } }),
    [](const testing::TestParamInfo<LibraryCase> &info) { return std::string(info.param.pName); });

} // namespace
