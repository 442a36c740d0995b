// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "colonygrid.h"

#include <cstdint>

// Makes every cell of the grid alive (state 1, age 0) with probability dDensity, independently,
// and every other cell empty with age 0. The same seed and density give the same colony on every
// machine: the cells are drawn in grid order (x outermost, z innermost), one mt19937_64 output u
// each, and a cell is alive when (u >> 11) * 2^-53 < dDensity.
void FillRandomColony(CellGrid &grid, double dDensity, std::uint64_t nSeed);

// The lower corner, on every axis, of the centred cube of side nSide (1..GRID_SIDE).
constexpr int RandomBlockCorner(int nSide)
{
    return (GRID_SIDE - nSide) / 2;
}

// As FillRandomColony, but only the cells of the centred cube of side nSide (1..GRID_SIDE) are
// drawn, in grid order within the cube; every other cell is empty. Side GRID_SIDE is
// FillRandomColony.
void FillRandomBlock(CellGrid &grid, double dDensity, std::uint64_t nSeed, int nSide);
// The same cube placed into a grid that keeps its rows, emptied first: costs the rows of the
// colonies since its last emptying and the cube, not the world.
void FillRandomBlock(CColonyGrid &grid, double dDensity, std::uint64_t nSeed, int nSide);
