// SPDX-License-Identifier: MIT

#include "cellgrid.h"

#include <cstring>
#include <new>

void ClearGrid(CellGrid &grid)
{
    std::memset(grid.cells, 0, sizeof grid.cells);
}

std::unique_ptr<CellGrid> AllocateGrid()
{
    // Plain new leaves the cells uninitialised, and nothrow turns a failed allocation into null,
    // hence the check.
    std::unique_ptr<CellGrid> grid(new (std::nothrow) CellGrid);
    if (grid)
        ClearGrid(*grid);
    return grid;
}
