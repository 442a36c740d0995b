// SPDX-License-Identifier: MIT

#pragma once

// What the step tests share: every implementation of the step, and the figures of a generation
// counted apart from it.

#include "cellgrid.h"
#include "census.h"
#include "generationstep.h"
#include "griddifference.h"
#include "literalstep.h"
#include "rulesettings.h"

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

struct NamedStep
{
    std::string name;
    std::function<GenerationCensus(CellGrid &, const RuleSettings &)> advance;
};

// The fast step in both builds of its vector code (the same one where the processor lacks AVX2),
// and the literal reference.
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
        { "literal", LiteralGeneration },
    };
}
