// SPDX-License-Identifier: MIT

#include "gridbox.h"

#include <cstring>

// Scans every row along z once to find the smallest boxes around non-empty states and around
// leftover ages of empty cells, and zeroes a box plane by plane; FindBox runs the same scan and
// drops the second box.
GridBox FindBox(const CellGrid &grid)
{
    GridBox occupied, used;
    FindBoxes(grid, occupied, used);
    return occupied;
}

void FindBoxes(const CellGrid &grid, GridBox &occupied, GridBox &used)
{
    occupied = used = GridBox {};
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y) {
            const Cell *pRow = &grid.cells[CellIndex(x, y, 0)];
            std::int32_t nStates = 0, nEmptyAges = 0;
            for (int z = 0; z < GRID_SIDE; ++z) {
                // OR, unlike a sum, cannot cancel: states 1 and -1 still leave it non-zero.
                nStates |= pRow[z].nState;
                nEmptyAges |= pRow[z].nState == CELL_EMPTY ? pRow[z].nAge : 0;
            }
            if (nStates != 0)
                occupied.Include(x, y);
            if (nEmptyAges != 0)
                used.Include(x, y);
        }
}

void ClearBox(CellGrid &grid, const GridBox &box)
{
    // Without this, nY1 below nY0 - 1 would give memset a negative count, converted to a huge
    // size.
    if (box.IsEmpty())
        return;
    // One memset covers a plane's part: rows 2 to 4 are 3 * GRID_SIDE cells starting at offset 2 *
    // GRID_SIDE.
    for (int x = box.nX0; x <= box.nX1; ++x)
        std::memset(
            &grid.cells[CellIndex(x, 0, 0) + box.PlaneBegin()], 0, sizeof(Cell) * box.PlaneCells());
}
