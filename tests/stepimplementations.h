#pragma once

// What the step tests share: every implementation of the step, and a readable grid comparison.

#include "cellgrid.h"
#include "generationstep.h"
#include "literalstep.h"
#include "rulesettings.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct NamedStep
{
    std::string name;
    std::function<void(CellGrid &, const RuleSettings &)> advance;
};

// The fast step in both builds of its vector code (the same one where the processor lacks AVX2),
// and the literal reference.
inline std::vector<NamedStep> AllSteps()
{
    auto fastest = std::make_shared<CGenerationStep>(CGenerationStep::Code::Fastest);
    auto portable = std::make_shared<CGenerationStep>(CGenerationStep::Code::Portable);
    return {
        { "fastest",
            [fastest](
                CellGrid &grid, const RuleSettings &rules) { fastest->Advance(grid, rules); } },
        { "portable",
            [portable](
                CellGrid &grid, const RuleSettings &rules) { portable->Advance(grid, rules); } },
        { "literal", LiteralStep },
    };
}

inline std::string CellText(const CellGrid &grid, int i)
{
    const int x = i / (GRID_SIDE * GRID_SIDE), y = i / GRID_SIDE % GRID_SIDE, z = i % GRID_SIDE;
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z)
        + ") state " + std::to_string(grid.cells[i].nState) + " age "
        + std::to_string(grid.cells[i].nAge);
}

// Empty when the grids are equal, else the first cell that differs and how many do.
inline std::string Difference(const CellGrid &actual, const CellGrid &expected)
{
    if (std::memcmp(&actual, &expected, sizeof(CellGrid)) == 0)
        return {};
    int nFirst = -1, nCount = 0;
    for (int i = 0; i < GRID_CELLS; ++i) {
        if (actual.cells[i].nState != expected.cells[i].nState
            || actual.cells[i].nAge != expected.cells[i].nAge) {
            if (nFirst < 0)
                nFirst = i;
            ++nCount;
        }
    }
    return std::to_string(nCount) + " cells differ, first " + CellText(actual, nFirst)
        + ", expected " + CellText(expected, nFirst);
}
