// SPDX-License-Identifier: MIT

#pragma once

// A readable comparison of whole grids, for the tests' failure messages.

#include "cellgrid.h"

#include <cstring>
#include <string>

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
