// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

#include <cstdint>

// The live cells (state > 0) of one row of constant x and y as a bit mask: bit z for cell z, z
// 0..63 in nLow and 64..69 in nHigh.
struct RowMask
{
    std::uint64_t nLow, nHigh;
};

// The row masks of a generation, rows[x][y], and how many live cells the rows written of each
// plane hold. Whoever fills it says which rows it wrote.
struct LiveRows
{
    RowMask rows[GRID_SIDE][GRID_SIDE];
    int nPlaneLive[GRID_SIDE];
};
