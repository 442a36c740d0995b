// SPDX-License-Identifier: MIT

#include "stepimplementations.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>

// The fast step against the literal one on random colonies: the whole grid and the figures after
// every generation, the figures counted apart from the step.

namespace {

struct Colony
{
    std::string name;
    double dDensity; // share of live cells
    double dOdd; // share of cells with a state other than 0 and 1
    RuleSettings rules;
    int nGenerations;
};

void PrintTo(const Colony &c, std::ostream *os)
{
    *os << c.name;
}

const Colony COLONIES[] = {
    { "Default3D", 0.30, 0, RuleSettings {}, 3 },
    { "DefaultXY", 0.30, 0, RuleSettings { 9, 3, 12, PLANE_XY }, 2 },
    { "DefaultXZ", 0.30, 0, RuleSettings { 9, 3, 12, PLANE_XZ }, 2 },
    { "DefaultZY", 0.30, 0, RuleSettings { 9, 3, 12, PLANE_ZY }, 2 },
    { "PlaneRuleXY", 0.35, 0, RuleSettings { 3, 1, 4, PLANE_XY }, 3 },
    { "Sparse3D", 0.03, 0, RuleSettings { 2, 0, 5, PLANE_3D }, 3 },
    { "Dense3D", 0.85, 0, RuleSettings { 20, 14, 25, PLANE_3D }, 2 },
    { "BirthZeroZY", 0.05, 0, RuleSettings { 0, 1, 4, PLANE_ZY }, 2 },
    // About one plane in three holds another state: plain planes lie next to exact ones.
    { "OddStates3D", 0.30, 0.0001, RuleSettings {}, 3 },
    { "OddStatesXZ", 0.40, 0.01, RuleSettings { 4, 2, 6, PLANE_XZ }, 2 },
    { "LimitsOutsideTheCounts", 0.30, 0.001, RuleSettings { 30, -10, 40, PLANE_3D }, 2 },
    { "NegativeAndExtremeLimits", 0.30, 0, RuleSettings { -1, INT_MIN, INT_MAX, PLANE_XY }, 1 },
    { "LowAboveHigh", 0.50, 0, RuleSettings { 5, 9, 4, PLANE_3D }, 2 },
};

const std::int32_t ODD_STATES[] = { CELL_DYING, CELL_NEWBORN, 5, -3, 256, INT_MAX, INT_MIN };

std::unique_ptr<CellGrid> RandomGrid(const Colony &c)
{
    auto grid = AllocateGrid();
    std::uint64_t nSeed = 14695981039346656037u; // FNV-1a of the name: a fixed colony per case
    for (char ch : c.name)
        nSeed = (nSeed ^ static_cast<unsigned char>(ch)) * 1099511628211u;
    std::mt19937_64 random(nSeed);
    // One draw per cell: the low 32 bits pick the state, the high ones the age.
    const auto nOdd = static_cast<std::uint64_t>(c.dOdd * 4294967296.0);
    const auto nLive = nOdd + static_cast<std::uint64_t>(c.dDensity * 4294967296.0);
    for (Cell &cell : grid->cells) {
        const std::uint64_t n = random();
        const std::uint64_t nShare = n & 0xFFFFFFFF, nHigh = n >> 32;
        cell.nState = nShare < nOdd ? ODD_STATES[nHigh % std::size(ODD_STATES)]
            : nShare < nLive        ? CELL_ALIVE
                                    : CELL_EMPTY;
        // Half the slots keep an age from an earlier life, a few close enough to wrap.
        const auto nAge = static_cast<std::int32_t>(nHigh % 1000);
        cell.nAge = nHigh % 1024 == 0 ? INT_MAX - nAge % 3 : nHigh % 2 == 0 ? nAge : 0;
    }
    return grid;
}

class StepEquivalence : public ::testing::TestWithParam<Colony>
{
};

TEST_P(StepEquivalence, FastStepMatchesTheLiteralStepAndItsCensus)
{
    const Colony &c = GetParam();
    auto reference = RandomGrid(c);
    std::vector<NamedStep> steps = AllSteps();
    steps.pop_back(); // the literal one is the reference
    std::vector<std::unique_ptr<CellGrid>> grids;
    for (std::size_t i = 0; i < steps.size(); ++i)
        grids.push_back(std::make_unique<CellGrid>(*reference));

    for (int nGeneration = 1; nGeneration <= c.nGenerations; ++nGeneration) {
        const std::string expected = FiguresText(LiteralGeneration(*reference, c.rules));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const GenerationCensus figures = steps[i].advance(*grids[i], c.rules);
            ASSERT_EQ(Difference(*grids[i], *reference), "")
                << steps[i].name << " after generation " << nGeneration;
            EXPECT_EQ(FiguresText(figures), expected)
                << steps[i].name << " after generation " << nGeneration;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Colonies, StepEquivalence, ::testing::ValuesIn(COLONIES),
    [](const ::testing::TestParamInfo<Colony> &info) { return info.param.name; });

} // namespace
