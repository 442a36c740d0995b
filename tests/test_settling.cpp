// SPDX-License-Identifier: MIT

#include "colonyrun.h"
#include "rulenotation.h"
#include "settlewatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Pos = std::array<int, 3>;

RuleSettings Rule(const char *pText, int nPlane = PLANE_3D)
{
    RuleSettings rules;
    std::string sReason;
    EXPECT_TRUE(ParseRuleText(pText, nPlane, rules, sReason)) << sReason;
    return rules;
}

std::unique_ptr<CellGrid> Colony(const std::vector<Pos> &cells, Pos at, int nState = CELL_ALIVE)
{
    auto grid = AllocateGrid();
    for (const Pos &p : cells)
        CellAt(*grid, at[0] + p[0], at[1] + p[1], at[2] + p[2]) = Cell { nState, 0 };
    return grid;
}

// The ten-cell glider of the runner's documentation: under 4555 it moves by (0, 1, 1) every
// four generations.
const std::vector<Pos> GLIDER = { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 }, { 1, 2, 0 }, { 1, 2, 1 },
    { 2, 0, 1 }, { 2, 2, 0 }, { 2, 2, 1 }, { 3, 1, 0 }, { 3, 1, 1 } };

const std::vector<Pos> BLOCK = { { 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 0 },
    { 1, 0, 1 }, { 1, 1, 0 }, { 1, 1, 1 } };

struct FateCase
{
    const char *pName;
    std::vector<Pos> cells;
    Pos at;
    const char *pRule;
    int nPlane;
    ColonyFate eFate;
    int nStep, nPeriod;
    Pos move;
};

void PrintTo(const FateCase &c, std::ostream *os)
{
    *os << c.pName;
}

class Fate : public testing::TestWithParam<FateCase>
{
};

TEST_P(Fate, IsFoundAtItsFirstGeneration)
{
    const FateCase &c = GetParam();
    auto grid = Colony(c.cells, c.at);
    CColonyRun run;
    std::vector<int> steps;
    const ColonyOutcome outcome = run.Run(
        *grid, Rule(c.pRule, c.nPlane), 100, true, [&](int nStep, const GenerationCensus &) {
            steps.push_back(nStep);
            return true;
        });
    EXPECT_EQ(outcome.eFate, c.eFate);
    EXPECT_EQ(outcome.nStep, c.nStep);
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(c.nStep + 1)) << "a row for every generation";
    if (c.eFate != ColonyFate::Extinct) {
        EXPECT_EQ(outcome.settling.nStep, c.nStep);
        EXPECT_EQ(outcome.settling.nPeriod, c.nPeriod);
        EXPECT_EQ(
            (Pos { outcome.settling.nDx, outcome.settling.nDy, outcome.settling.nDz }), c.move);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Fate,
    testing::Values(FateCase { "GliderMoves", GLIDER, { 30, 30, 30 }, "4555", PLANE_3D,
                        ColonyFate::Moving, 4, 4, { 0, 1, 1 } },
        // Against the far walls the glider still moves while it has room.
        FateCase { "GliderNearTheWall", GLIDER, { 66, 64, 65 }, "4555", PLANE_3D,
            ColonyFate::Moving, 4, 4, { 0, 1, 1 } },
        FateCase { "BlockIsStill", BLOCK, { 0, 0, 0 }, "B9/S4-11", PLANE_3D, ColonyFate::Still, 1,
            1, { 0, 0, 0 } },
        // Three in a row within one plane blink with period 2, in each plane mode.
        FateCase { "BlinkerXY", { { 0, 0, 5 }, { 1, 0, 5 }, { 2, 0, 5 } }, { 20, 20, 0 }, "B3/S23",
            PLANE_XY, ColonyFate::Oscillating, 2, 2, { 0, 0, 0 } },
        FateCase { "BlinkerXZ", { { 0, 5, 0 }, { 0, 5, 1 }, { 0, 5, 2 } }, { 20, 0, 20 }, "B3/S23",
            PLANE_XZ, ColonyFate::Oscillating, 2, 2, { 0, 0, 0 } },
        FateCase { "BlinkerZY", { { 5, 0, 0 }, { 5, 1, 0 }, { 5, 2, 0 } }, { 0, 68 - 2, 40 },
            "B3/S23", PLANE_ZY, ColonyFate::Oscillating, 2, 2, { 0, 0, 0 } },
        // In 3D the same row has too few neighbours under 4555 and dies in one generation.
        FateCase { "RowDies", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 5, 5, 5 }, "4555",
            PLANE_3D, ColonyFate::Extinct, 1, 0, {} },
        FateCase {
            "EmptyAtTheStart", {}, { 0, 0, 0 }, "4555", PLANE_3D, ColonyFate::Extinct, 0, 0, {} }),
    [](const testing::TestParamInfo<FateCase> &info) { return std::string(info.param.pName); });

TEST(ColonyRun, StopsAtTheLimitAndWhenTheSinkSaysSo)
{
    auto grid = Colony(GLIDER, { 30, 30, 30 });
    CColonyRun run;
    ColonyOutcome outcome = run.Run(*grid, Rule("4555"), 3, true);
    EXPECT_EQ(outcome.eFate, ColonyFate::Running);
    EXPECT_EQ(outcome.nStep, 3);

    // Without watching, a settled colony runs on to the limit.
    grid = Colony(GLIDER, { 30, 30, 30 });
    outcome = run.Run(*grid, Rule("4555"), 12, false);
    EXPECT_EQ(outcome.eFate, ColonyFate::Running);
    EXPECT_EQ(outcome.nStep, 12);
    EXPECT_EQ(CellAt(*grid, 30 + 0, 30 + 1 + 3, 30 + 0 + 3).nState, CELL_ALIVE);

    // The same instance starts afresh: nothing of the last run's history is matched.
    grid = Colony(GLIDER, { 10, 10, 10 });
    int nRows = 0;
    outcome = run.Run(*grid, Rule("4555"), 100, true, [&](int nStep, const GenerationCensus &) {
        ++nRows;
        return nStep < 2;
    });
    EXPECT_EQ(outcome.eFate, ColonyFate::Running);
    EXPECT_EQ(outcome.nStep, 2);
    EXPECT_EQ(nRows, 3);
}

// A -1 cell comes alive in the first generation without any neighbour, far from the block; it
// dies in the second, so generation 2 repeats generation 0 and not generation 1.
TEST(SettleWatch, SeesCellsBornFarFromTheColony)
{
    auto grid = Colony(BLOCK, { 10, 10, 10 });
    CellAt(*grid, 50, 60, 5) = Cell { CELL_NEWBORN, 0 };
    CColonyRun run;
    const ColonyOutcome outcome = run.Run(*grid, RuleSettings {}, 10, true);
    EXPECT_EQ(outcome.eFate, ColonyFate::Oscillating);
    EXPECT_EQ(outcome.nStep, 2);
    EXPECT_EQ(outcome.settling.nPeriod, 2);
}

// Fed by hand (a birth count of 0 lets any generation follow any other): shapes that differ in
// one cell, shapes moved, and the bound of the history.
TEST(SettleWatch, MatchesExactShapesWithinItsHistory)
{
    CSettleWatch watch(CGenerationStep::Code::Portable);
    RuleSettings anything;
    anything.nBirth = 0;
    watch.Reset(anything);
    auto line = [](int nLength, Pos at) {
        std::vector<Pos> cells;
        for (int i = 0; i < nLength; ++i)
            cells.push_back({ 0, i % 7, i / 7 });
        return Colony(cells, at);
    };
    // Generation t is a line of t + 1 cells; lengths never repeat until 66.
    int nStep = 0;
    for (; nStep <= CSettleWatch::HISTORY; ++nStep)
        ASSERT_FALSE(watch.Observe(*line(nStep + 1, { 3, 3, 3 }), nStep)) << nStep;
    // Generation 0 is 65 back: forgotten.
    EXPECT_FALSE(watch.Observe(*line(1, { 40, 2, 9 }), nStep++));
    // Generation 2 is 64 back: found, moved.
    const auto settling = watch.Observe(*line(3, { 5, 0, 60 }), nStep);
    ASSERT_TRUE(settling);
    EXPECT_EQ(settling->nPeriod, CSettleWatch::HISTORY);
    EXPECT_EQ((Pos { settling->nDx, settling->nDy, settling->nDz }), (Pos { 2, -3, 57 }));

    // Same box, same population, one cell elsewhere: no match.
    watch.Reset(anything);
    auto a = Colony({ { 0, 0, 0 }, { 1, 1, 1 }, { 1, 0, 1 } }, { 0, 0, 0 });
    auto b = Colony({ { 0, 0, 0 }, { 1, 1, 1 }, { 0, 1, 1 } }, { 0, 0, 0 });
    EXPECT_FALSE(watch.Observe(*a, 0));
    EXPECT_FALSE(watch.Observe(*b, 1));
    // Ages and odd live states do not count: only whether a cell is live.
    (*a).cells[0].nAge = 99;
    CellAt(*a, 1, 1, 1).nState = 7;
    CellAt(*a, 69, 69, 69).nState = -5;
    const auto again = watch.Observe(*a, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->nPeriod, 2);
}

// The live cells of each generation relative to their box, the slow way.
std::vector<Pos> NormalisedLiveCells(const CellGrid &grid, Pos &lo)
{
    std::vector<Pos> cells;
    lo = { GRID_SIDE, GRID_SIDE, GRID_SIDE };
    for (int i = 0; i < GRID_CELLS; ++i)
        if (grid.cells[i].nState > 0) {
            cells.push_back(
                { i / (GRID_SIDE * GRID_SIDE), i / GRID_SIDE % GRID_SIDE, i % GRID_SIDE });
            for (int a = 0; a < 3; ++a)
                lo[a] = std::min(lo[a], cells.back()[a]);
        }
    for (Pos &p : cells)
        for (int a = 0; a < 3; ++a)
            p[a] -= lo[a];
    return cells;
}

struct RandomCase
{
    const char *pRule;
    int nPlane;
    Pos size; // of the random box near the centre
    double dDensity;
    int nColonies;
};

// Small random colonies under rules that settle, die or churn: the watch agrees with a plain
// comparison of the live cells of every generation with each of the 64 before it.
TEST(SettleWatch, AgreesWithAPlainComparisonOnRandomColonies)
{
    const RandomCase cases[] = { { "4555", PLANE_3D, { 8, 8, 8 }, 0.3, 1 },
        { "B5/S45", PLANE_3D, { 12, 12, 12 }, 0.2, 1 },
        { "B6/S5-7", PLANE_3D, { 10, 10, 10 }, 0.25, 1 },
        { "B3/S23", PLANE_XY, { 10, 10, 1 }, 0.4, 2 },
        { "B3/S23", PLANE_XZ, { 10, 1, 10 }, 0.4, 2 },
        { "B3/S23", PLANE_ZY, { 1, 10, 10 }, 0.4, 2 }, { "B3/S23", PLANE_XY, { 8, 8, 2 }, 0.4, 2 },
        { "B/S1-26", PLANE_3D, { 6, 6, 6 }, 0.5, 1 } };
    std::mt19937 random(7);
    int nSettled = 0, nColony = 0;
    for (const RandomCase &c : cases) {
        for (int nRepeat = 0; nRepeat < c.nColonies; ++nRepeat) {
            auto grid = AllocateGrid();
            std::bernoulli_distribution alive(c.dDensity);
            for (int x = 0; x < c.size[0]; ++x)
                for (int y = 0; y < c.size[1]; ++y)
                    for (int z = 0; z < c.size[2]; ++z)
                        if (alive(random))
                            CellAt(*grid, 30 + x, 30 + y, 30 + z) = Cell { CELL_ALIVE, 0 };
            const RuleSettings rules = Rule(c.pRule, c.nPlane);

            std::deque<std::pair<std::vector<Pos>, Pos>> history;
            std::optional<Settling> expected;
            auto reference = [&](int nStep, const GenerationCensus &) {
                Pos lo;
                std::vector<Pos> cells = NormalisedLiveCells(*grid, lo);
                for (std::size_t nBack = 0; nBack < history.size() && !expected; ++nBack) {
                    const auto &[oldCells, oldLo] = history[history.size() - 1 - nBack];
                    if (oldCells == cells)
                        expected = Settling { nStep, static_cast<int>(nBack) + 1,
                            cells.empty() ? 0 : lo[0] - oldLo[0],
                            cells.empty() ? 0 : lo[1] - oldLo[1],
                            cells.empty() ? 0 : lo[2] - oldLo[2] };
                }
                history.emplace_back(std::move(cells), lo);
                if (history.size() > CSettleWatch::HISTORY)
                    history.pop_front();
                return true;
            };
            // Colonies take turns with the fastest and the portable reading code.
            CColonyRun run(
                ++nColony % 2 ? CGenerationStep::Code::Fastest : CGenerationStep::Code::Portable);
            const ColonyOutcome outcome = run.Run(*grid, rules, 80, true, reference);
            const std::string sWhere = std::string(c.pRule) + " plane " + std::to_string(c.nPlane)
                + " repeat " + std::to_string(nRepeat);
            if (outcome.eFate == ColonyFate::Extinct || outcome.eFate == ColonyFate::Running) {
                EXPECT_FALSE(expected) << sWhere << ": missed at " << expected->nStep;
                continue;
            }
            ++nSettled;
            ASSERT_TRUE(expected) << sWhere << ": settled at " << outcome.nStep << " wrongly";
            EXPECT_EQ(outcome.settling.nStep, expected->nStep) << sWhere;
            EXPECT_EQ(outcome.settling.nPeriod, expected->nPeriod) << sWhere;
            EXPECT_EQ(outcome.settling.nDx, expected->nDx) << sWhere;
            EXPECT_EQ(outcome.settling.nDy, expected->nDy) << sWhere;
            EXPECT_EQ(outcome.settling.nDz, expected->nDz) << sWhere;
        }
    }
    EXPECT_GE(nSettled, 4) << "too few colonies settled to test anything";
}

} // namespace
