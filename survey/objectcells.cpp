// SPDX-License-Identifier: MIT

#include "objectcells.h"

#include <algorithm>

void CellBox::Add(const CellPosition &cell)
{
    const std::array<int, 3> at { cell.x, cell.y, cell.z };
    // The default box has lo at GRID_SIDE and hi at -1, so the first cell sets both corners
    // without a special case.
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], at[i]);
        hi[i] = std::max(hi[i], at[i]);
    }
}

CellBox BoxOf(const ObjectCells &cells)
{
    CellBox box;
    for (const CellPosition &cell : cells)
        box.Add(cell);
    return box;
}

ObjectCells LiveCells(const CellGrid &grid, const CellBox &box)
{
    ObjectCells cells;
    // A box may reach past the grid and is cut to it. A default, empty box keeps its low bounds
    // above its high ones, so the loops do not run and no cells are returned.
    const int nLoX = std::max(box.lo[0], 0), nHiX = std::min(box.hi[0], GRID_SIDE - 1);
    const int nLoY = std::max(box.lo[1], 0), nHiY = std::min(box.hi[1], GRID_SIDE - 1);
    const int nLoZ = std::max(box.lo[2], 0), nHiZ = std::min(box.hi[2], GRID_SIDE - 1);
    for (int x = nLoX; x <= nHiX; ++x)
        for (int y = nLoY; y <= nHiY; ++y) {
            // Cells along z lie side by side, so one lookup serves the row. Going up in x, then y,
            // then z also leaves the result sorted by CellPosition's own order.
            const Cell *pRow = &CellAt(grid, x, y, 0);
            for (int z = nLoZ; z <= nHiZ; ++z)
                if (pRow[z].nState > 0)
                    cells.push_back({ x, y, z });
        }
    return cells;
}

ObjectCells LiveCells(const CellGrid &grid)
{
    return LiveCells(
        grid, CellBox { { 0, 0, 0 }, { GRID_SIDE - 1, GRID_SIDE - 1, GRID_SIDE - 1 } });
}

CellBox LiveBox(const CellGrid &grid, const CellBox &within)
{
    CellBox box;
    const int nLoX = std::max(within.lo[0], 0), nHiX = std::min(within.hi[0], GRID_SIDE - 1);
    const int nLoY = std::max(within.lo[1], 0), nHiY = std::min(within.hi[1], GRID_SIDE - 1);
    const int nLoZ = std::max(within.lo[2], 0), nHiZ = std::min(within.hi[2], GRID_SIDE - 1);
    for (int x = nLoX; x <= nHiX; ++x)
        for (int y = nLoY; y <= nHiY; ++y) {
            const Cell *pRow = &CellAt(grid, x, y, 0);
            // Within a row only z varies, so its first and last live cells stretch the box as far
            // as all of them would: live cells at z 4, 9 and 12 add just 4 and 12.
            int nFirst = -1, nLast = -1;
            for (int z = nLoZ; z <= nHiZ; ++z)
                if (pRow[z].nState > 0) {
                    if (nFirst < 0)
                        nFirst = z;
                    nLast = z;
                }
            if (nFirst >= 0) {
                box.Add({ x, y, nFirst });
                box.Add({ x, y, nLast });
            }
        }
    return box;
}

CellBox LiveBox(const CellGrid &grid)
{
    return LiveBox(grid, CellBox { { 0, 0, 0 }, { GRID_SIDE - 1, GRID_SIDE - 1, GRID_SIDE - 1 } });
}
