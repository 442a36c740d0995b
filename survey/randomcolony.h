// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

#include <cstdint>

// Makes every cell of the grid alive (state 1, age 0) with probability dDensity, independently,
// and every other cell empty with age 0. The same seed and density give the same colony on every
// machine: the cells are drawn in grid order (x outermost, z innermost), one mt19937_64 output u
// each, and a cell is alive when (u >> 11) * 2^-53 < dDensity.
void FillRandomColony(CellGrid &grid, double dDensity, std::uint64_t nSeed);
