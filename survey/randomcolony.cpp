// SPDX-License-Identifier: MIT

#include "randomcolony.h"

#include <random>

void FillRandomColony(CellGrid &grid, double dDensity, std::uint64_t nSeed)
{
    FillRandomBlock(grid, dDensity, nSeed, GRID_SIDE);
}

void FillRandomBlock(CellGrid &grid, double dDensity, std::uint64_t nSeed, int nSide)
{
    if (nSide < GRID_SIDE)
        ClearGrid(grid);
    const int nLow = RandomBlockCorner(nSide);
    // Our own mapping to [0, 1): the standard distributions differ between libraries.
    std::mt19937_64 generator(nSeed);
    for (int x = nLow; x < nLow + nSide; ++x)
        for (int y = nLow; y < nLow + nSide; ++y)
            for (int z = nLow; z < nLow + nSide; ++z)
                CellAt(grid, x, y, z)
                    = static_cast<double>(generator() >> 11) * 0x1.0p-53 < dDensity
                    ? Cell { CELL_ALIVE, 0 }
                    : Cell { CELL_EMPTY, 0 };
}
