// SPDX-License-Identifier: MIT

#include "colonygrid.h"
#include "colonyrun.h"
#include "stepimplementations.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Colonies kept on their rows, generation after generation, against the literal step on the
// whole world: the grid, the figures, the rows each generation leaves and the census read from
// them, in both builds of the vector code.

namespace {

using Placer = std::function<void(CColonyGrid &)>;

struct BoxCase
{
    std::string name;
    Placer place;
    RuleSettings rules;
    int nGenerations;
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

// A cube of cells at (x, y, z) onwards, each alive with probability dDensity.
Placer Cube(int x, int y, int z, int nSide, double dDensity, std::uint64_t nSeed)
{
    return [=](CColonyGrid &grid) {
        std::mt19937_64 random(nSeed);
        std::bernoulli_distribution alive(dDensity);
        for (int i = 0; i < nSide; ++i)
            for (int j = 0; j < nSide; ++j)
                for (int k = 0; k < nSide; ++k)
                    if (alive(random))
                        grid.Place(x + i, y + j, z + k, Cell { CELL_ALIVE, i + j + k });
    };
}

Placer Both(Placer first, Placer second)
{
    return [=](CColonyGrid &grid) {
        first(grid);
        second(grid);
    };
}

Placer Nothing()
{
    return [](CColonyGrid &) {};
}

// Other states, some next to the age wrap, with live cells around them, at a wall.
Placer OddStatesAtAWall()
{
    return [](CColonyGrid &grid) {
        Cube(0, 30, 30, 5, 0.5, 3)(grid);
        grid.Place(0, 31, 31, Cell { CELL_NEWBORN, INT_MAX });
        grid.Place(2, 33, 32, Cell { CELL_DYING, 7 });
        grid.Place(1, 34, 30, Cell { 5, INT_MAX - 1 });
        grid.Place(3, 30, 34, Cell { INT_MIN, INT_MAX });
        grid.Place(0, 60, 69, Cell { CELL_NEWBORN, 0 }); // far from the rest
        grid.Place(4, 35, 35, Cell { CELL_EMPTY, 9 }); // an age without a cell
    };
}

const RuleSettings RULE_4555 { 5, 3, 6, PLANE_3D };
// Grows by one cell each way every generation: a cell with one live neighbour is born.
const RuleSettings RULE_GROWTH { 1, -1, 27, PLANE_3D };
// Erodes a solid cube from its faces: only cells with 17 or more live neighbours survive.
const RuleSettings RULE_EROSION { 100, 16, 27, PLANE_3D };
// Every live cell dies.
const RuleSettings RULE_DEATH { 100, 30, 0, PLANE_3D };

RuleSettings InPlane(RuleSettings rules, int nPlane)
{
    rules.nPlane = nPlane;
    return rules;
}

std::vector<BoxCase> Cases()
{
    std::vector<BoxCase> cases = {
        { "CornersFarApart", Both(Cube(0, 0, 0, 4, 0.6, 1), Cube(66, 66, 66, 4, 0.6, 2)), RULE_4555,
            4 },
        { "EveryFace",
            Both(Both(Cube(0, 30, 30, 4, 0.6, 3), Cube(66, 30, 30, 4, 0.6, 4)),
                Both(Cube(30, 0, 66, 4, 0.6, 5), Cube(30, 66, 0, 4, 0.6, 6))),
            RULE_4555, 3 },
        { "GrowsToTheWalls", Cube(60, 8, 34, 1, 1.0, 7), RULE_GROWTH, 12 },
        { "ShrinksFromASolidCube", Cube(20, 20, 20, 12, 1.0, 8), RULE_EROSION, 5 },
        { "DiesOut", Cube(40, 40, 40, 5, 0.3, 9), RULE_DEATH, 2 },
        { "BirthZeroFromAnEmptyWorld", Nothing(), { 0, 3, 12, PLANE_3D }, 2 },
        { "BirthZeroFromOneCell", Cube(69, 0, 35, 1, 1.0, 10), { 0, 1, 4, PLANE_3D }, 2 },
        { "OddStatesAtAWall", OddStatesAtAWall(), RULE_4555, 3 },
        { "EmptyWorld", Nothing(), RULE_4555, 2 },
    };
    const char *pPlaneNames[] = { "", "XY", "XZ", "ZY" };
    for (int nPlane : { PLANE_XY, PLANE_XZ, PLANE_ZY }) {
        auto name = [&](const char *pWhat) { return pWhat + std::string(pPlaneNames[nPlane]); };
        const RuleSettings planeLife { 3, 1, 4, nPlane };
        cases.push_back({ name("CornersFarApart"),
            Both(Cube(0, 0, 0, 5, 0.5, 11), Cube(65, 65, 65, 5, 0.5, 12)), planeLife, 4 });
        cases.push_back({ name("GrowsToTheWalls"), Cube(3, 66, 50, 1, 1.0, 13),
            InPlane(RULE_GROWTH, nPlane), 6 });
        cases.push_back({ name("OddStatesAtAWall"), OddStatesAtAWall(), planeLife, 3 });
        // Only cells with all 8 neighbours in their plane survive.
        cases.push_back({ name("ShrinksFromASolidCube"), Cube(20, 20, 20, 12, 1.0, 15),
            { 100, 7, 9, nPlane }, 4 });
        cases.push_back(
            { name("BirthZeroFromOneCell"), Cube(0, 69, 0, 1, 1.0, 14), { 0, 2, 5, nPlane }, 2 });
    }
    return cases;
}

class ColonyGridSteps : public testing::TestWithParam<BoxCase>
{
};

TEST_P(ColonyGridSteps, MatchTheLiteralStepOnTheWholeWorld)
{
    const BoxCase &c = GetParam();
    for (const auto code : { CGenerationStep::Code::Fastest, CGenerationStep::Code::Portable }) {
        const std::string sCode = code == CGenerationStep::Code::Fastest ? "fastest" : "portable";
        CGenerationStep step(code);
        CColonyGrid grid;
        ASSERT_TRUE(grid.HasGrid());
        c.place(grid);
        auto reference = std::make_unique<CellGrid>(grid.Cells());
        ASSERT_EQ(BoxText(FindBox(grid.Cells())), BoxText(grid.Box())) << "rows after placing";
        EXPECT_EQ(FiguresText({ grid.TakeCensus(), 0, 0 }),
            FiguresText({ TakeCensus(*reference), 0, 0 }));
        for (int nGeneration = 1; nGeneration <= c.nGenerations; ++nGeneration) {
            const std::string sWhere = sCode + " generation " + std::to_string(nGeneration);
            const std::string sExpected = FiguresText(LiteralGeneration(*reference, c.rules));
            const GenerationCensus figures = grid.Advance(step, c.rules);
            ASSERT_EQ(Difference(grid.Cells(), *reference), "") << sWhere;
            EXPECT_EQ(FiguresText(figures), sExpected) << sWhere;
            EXPECT_EQ(BoxText(grid.Box()), BoxText(FindBox(grid.Cells()))) << sWhere;
            EXPECT_EQ(FiguresText({ grid.TakeCensus(), 0, 0 }),
                FiguresText({ TakeCensus(*reference), 0, 0 }))
                << sWhere;
        }
        grid.Clear();
        EXPECT_EQ(Difference(grid.Cells(), *AllocateGrid()), "") << sCode << ": emptied";
        EXPECT_TRUE(grid.Box().IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColonyGridSteps, testing::ValuesIn(Cases()),
    [](const testing::TestParamInfo<BoxCase> &info) { return info.param.name; });

// What a step keeps from one generation for the next must not reach a colony elsewhere: a small
// colony after a big one, in the same step, in every mode.
TEST(ColonyGrid, OneStepServesColoniesOneAfterAnother)
{
    for (const auto code : { CGenerationStep::Code::Fastest, CGenerationStep::Code::Portable })
        for (int nPlane : { PLANE_3D, PLANE_XY, PLANE_XZ, PLANE_ZY }) {
            const RuleSettings rules { 3, 1, 4, nPlane };
            const std::string sWhere
                = std::string(code == CGenerationStep::Code::Fastest ? "fastest" : "portable")
                + " plane " + std::to_string(nPlane);
            CGenerationStep step(code);
            CColonyGrid grid;
            Cube(0, 0, 0, GRID_SIDE, 0.4, 31)(grid);
            grid.Advance(step, rules);
            grid.Clear();
            Cube(30, 30, 30, 3, 0.7, 32)(grid);
            auto reference = std::make_unique<CellGrid>(grid.Cells());
            for (int n = 0; n < 2; ++n) {
                const std::string sExpected = FiguresText(LiteralGeneration(*reference, rules));
                EXPECT_EQ(FiguresText(grid.Advance(step, rules)), sExpected) << sWhere;
                ASSERT_EQ(Difference(grid.Cells(), *reference), "") << sWhere;
            }
        }
}

// Emptying costs only the rows used, and yet leaves no trace of any colony: cells that moved
// away from where they were placed, ages without cells that a copy brought, and cells written by
// hand and announced. Places outside the world are refused.
TEST(ColonyGrid, ClearLeavesNothingOfEarlierColonies)
{
    CGenerationStep step;
    CColonyGrid grid;
    auto empty = AllocateGrid();

    Cube(30, 30, 30, 8, 0.5, 21)(grid);
    for (int n = 0; n < 6; ++n)
        grid.Advance(step, { 1, -1, 27, PLANE_3D });
    grid.Clear();
    EXPECT_EQ(Difference(grid.Cells(), *empty), "") << "after a growing colony";

    auto copy = AllocateGrid();
    CellAt(*copy, 10, 60, 5) = Cell { CELL_ALIVE, 3 };
    CellAt(*copy, 69, 0, 69) = Cell { CELL_EMPTY, 12 };
    grid.Assign(*copy);
    grid.Advance(step, RULE_DEATH);
    grid.Clear();
    EXPECT_EQ(Difference(grid.Cells(), *empty), "") << "after a copy";

    for (const auto &p : { std::array { -1, 0, 0 }, std::array { 0, GRID_SIDE, 0 },
             std::array { 0, 0, GRID_SIDE }, std::array { INT_MIN, 5, 5 } })
        EXPECT_FALSE(grid.Place(p[0], p[1], p[2], Cell { CELL_ALIVE, 1 }));
    EXPECT_TRUE(grid.Box().IsEmpty()) << "nothing placed outside the world";

    CellAt(grid.Cells(), 5, 6, 7) = Cell { 2, 0 };
    CellAt(grid.Cells(), 65, 6, 7) = Cell { CELL_EMPTY, -4 };
    grid.GridChanged();
    EXPECT_EQ(grid.TakeCensus().nPopulation, 1);
    grid.Clear();
    EXPECT_EQ(Difference(grid.Cells(), *empty), "") << "after cells written by hand";
}

// Runs on a grid that keeps its rows end as runs on a bare grid do, and leave the rows the last
// generation holds, so that soups can follow one another in one grid.
TEST(ColonyGrid, RunsAsABareGridRuns)
{
    CColonyRun boxedRun, bareRun;
    CColonyGrid grid;
    for (std::uint64_t nSeed = 0; nSeed < 6; ++nSeed) {
        grid.Clear();
        Cube(27, 27, 27, 16, 0.5, nSeed)(grid);
        auto bare = std::make_unique<CellGrid>(grid.Cells());
        const ColonyOutcome boxed = boxedRun.Run(grid, RULE_4555, 200, true);
        const ColonyOutcome plain = bareRun.Run(*bare, RULE_4555, 200, true);
        const std::string sWhere = "seed " + std::to_string(nSeed);
        EXPECT_EQ(boxed.eFate, plain.eFate) << sWhere;
        EXPECT_EQ(boxed.nStep, plain.nStep) << sWhere;
        EXPECT_EQ(boxed.settling.nPeriod, plain.settling.nPeriod) << sWhere;
        ASSERT_EQ(Difference(grid.Cells(), *bare), "") << sWhere;
        EXPECT_EQ(BoxText(grid.Box()), BoxText(FindBox(*bare))) << sWhere;
    }
}

} // namespace
