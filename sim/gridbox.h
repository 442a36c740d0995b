// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

#include <algorithm>

// A block of whole rows: the planes of constant x from nX0 to nX1 and, in each of them, the rows
// of constant y from nY0 to nY1, every cell along z. The run state keeps the rows that hold every
// cell whose state is not empty (live cells and any other state a file brings); the step, the
// census, the settle watch and emptying a grid work on those rows alone. Rows run along z, the
// storage's innermost axis, so a box's part of each plane is one contiguous run of cells.
struct GridBox
{
    int nX0 = 0, nX1 = -1; // no plane when nX1 < nX0
    int nY0 = 0, nY1 = -1;

    bool IsEmpty() const { return nX1 < nX0 || nY1 < nY0; }
    bool operator==(const GridBox &) const = default;

    static constexpr GridBox World() { return { 0, GRID_SIDE - 1, 0, GRID_SIDE - 1 }; }

    // Grown to hold the row of (x, y).
    void Include(int x, int y)
    {
        if (IsEmpty()) {
            *this = { x, x, y, y };
            return;
        }
        nX0 = std::min(nX0, x);
        nX1 = std::max(nX1, x);
        nY0 = std::min(nY0, y);
        nY1 = std::max(nY1, y);
    }
    // Grown to hold another box as well.
    void Include(const GridBox &other)
    {
        if (other.IsEmpty())
            return;
        Include(other.nX0, other.nY0);
        Include(other.nX1, other.nY1);
    }
    // Its first cell of plane x and the cells after it, as offsets within the plane.
    int PlaneBegin() const { return nY0 * GRID_SIDE; }
    int PlaneCells() const { return (nY1 - nY0 + 1) * GRID_SIDE; }
};

// The rows that hold every cell whose state is not empty, found by reading the whole grid; the
// empty box when there is none.
GridBox FindBox(const CellGrid &grid);
// The same, and into used the rows that hold an empty cell whose age is not 0, in one reading:
// every cell outside both boxes is all zeros.
void FindBoxes(const CellGrid &grid, GridBox &occupied, GridBox &used);

// Both fields of every cell of the box set to 0.
void ClearBox(CellGrid &grid, const GridBox &box);
