// SPDX-License-Identifier: MIT

#pragma once

// What the step tests share: every implementation of the step, and the figures of a generation
// counted apart from it.

#include "cellgrid.h"
#include "census.h"
#include "generationstep.h"
#include "gridbox.h"
#include "griddifference.h"
#include "literalstep.h"
#include "rulesettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Births and deaths by comparing the grids cell by cell, the rest by the census of the result.
inline GenerationCensus SeparateCensus(const CellGrid &before, const CellGrid &after)
{
    GenerationCensus figures;
    figures.census = TakeCensus(after);
    for (int i = 0; i < GRID_CELLS; ++i) {
        const bool bBefore = before.cells[i].nState != CELL_EMPTY;
        const bool bAfter = after.cells[i].nState != CELL_EMPTY;
        figures.nBirths += !bBefore && bAfter;
        figures.nDeaths += bBefore && !bAfter;
    }
    return figures;
}

// The literal step, its figures counted apart.
inline GenerationCensus LiteralGeneration(CellGrid &grid, const RuleSettings &rules)
{
    const auto before = std::make_unique<CellGrid>(grid);
    LiteralStep(grid, rules);
    return SeparateCensus(*before, grid);
}

inline std::string FiguresText(const GenerationCensus &figures)
{
    return "population " + std::to_string(figures.census.nPopulation) + ", oldest "
        + std::to_string(figures.census.nOldest) + ", youngest "
        + std::to_string(figures.census.nYoungest) + ", births " + std::to_string(figures.nBirths)
        + ", deaths " + std::to_string(figures.nDeaths);
}

inline std::string BoxText(const GridBox &box)
{
    if (box.IsEmpty())
        return "no rows";
    return "x " + std::to_string(box.nX0) + ".." + std::to_string(box.nX1) + ", y "
        + std::to_string(box.nY0) + ".." + std::to_string(box.nY1);
}

// The first row of the box whose mask differs from the live cells (state > 0) of the grid's row,
// or the first plane whose count of them differs.
inline std::string MaskDifference(const CellGrid &grid, const LiveRows &live, const GridBox &box)
{
    for (int x = box.nX0; x <= box.nX1; ++x) {
        int nLive = 0;
        for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
            nLive += grid.cells[CellIndex(x, 0, 0) + i].nState > 0;
        if (nLive != live.nPlaneLive[x])
            return "plane x " + std::to_string(x) + " counted " + std::to_string(live.nPlaneLive[x])
                + " live cells of " + std::to_string(nLive);
        for (int y = box.nY0; y <= box.nY1; ++y) {
            RowMask row { 0, 0 };
            for (int z = 0; z < GRID_SIDE; ++z)
                if (CellAt(grid, x, y, z).nState > 0)
                    (z < 64 ? row.nLow : row.nHigh) |= std::uint64_t { 1 } << (z % 64);
            if (row.nLow != live.rows[x][y].nLow || row.nHigh != live.rows[x][y].nHigh)
                return "row x " + std::to_string(x) + " y " + std::to_string(y);
        }
    }
    return {};
}

// A generation of the step on the grid's own rows, and a check that the rows it leaves are those
// of the cells it leaves, with the masks of their live cells.
inline GenerationCensus BoxGeneration(
    CGenerationStep &step, CellGrid &grid, const RuleSettings &rules)
{
    GridBox box = FindBox(grid);
    const auto live = std::make_unique<LiveRows>();
    const GenerationCensus figures = step.Advance(grid, box, rules, live.get());
    EXPECT_EQ(BoxText(box), BoxText(FindBox(grid))) << "the rows the step leaves";
    EXPECT_EQ(MaskDifference(grid, *live, box), "") << "the masks of the live cells";
    return figures;
}

struct NamedStep
{
    std::string name;
    std::function<GenerationCensus(CellGrid &, const RuleSettings &)> advance;
};

// The fast step in both builds of its vector code (the same one where the processor lacks AVX2),
// on the whole world and on the colony's rows, and the literal reference.
inline std::vector<NamedStep> AllSteps()
{
    auto fastest = std::make_shared<CGenerationStep>(CGenerationStep::Code::Fastest);
    auto portable = std::make_shared<CGenerationStep>(CGenerationStep::Code::Portable);
    return {
        { "fastest",
            [fastest](CellGrid &grid, const RuleSettings &rules) {
                return fastest->Advance(grid, rules);
            } },
        { "portable",
            [portable](CellGrid &grid, const RuleSettings &rules) {
                return portable->Advance(grid, rules);
            } },
        { "fastest in its rows",
            [fastest](CellGrid &grid, const RuleSettings &rules) {
                return BoxGeneration(*fastest, grid, rules);
            } },
        { "portable in its rows",
            [portable](CellGrid &grid, const RuleSettings &rules) {
                return BoxGeneration(*portable, grid, rules);
            } },
        { "literal", LiteralGeneration },
    };
}
