// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

#include <array>
#include <compare>
#include <vector>

// The live cells of one object, as world coordinates.
struct CellPosition
{
    int x = 0, y = 0, z = 0;

    auto operator<=>(const CellPosition &) const = default;
};

using ObjectCells = std::vector<CellPosition>;

// The smallest box that holds a set of cells, both corners included. Empty when lo > hi.
struct CellBox
{
    std::array<int, 3> lo { GRID_SIDE, GRID_SIDE, GRID_SIDE };
    std::array<int, 3> hi { -1, -1, -1 };

    bool Empty() const { return lo[0] > hi[0]; }
    void Add(const CellPosition &cell);
};

CellBox BoxOf(const ObjectCells &cells);

// The live cells (state above 0) of the grid, in grid order; box narrows the scan.
ObjectCells LiveCells(const CellGrid &grid, const CellBox &box);
ObjectCells LiveCells(const CellGrid &grid);

// The box of the grid's live cells (state above 0); empty when there are none. within narrows the
// scan.
CellBox LiveBox(const CellGrid &grid, const CellBox &within);
CellBox LiveBox(const CellGrid &grid);
