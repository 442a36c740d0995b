// SPDX-License-Identifier: MIT

#include "randomcolony.h"

#include <random>

void FillRandomColony(CellGrid &grid, double dDensity, std::uint64_t nSeed)
{
    FillRandomBlock(grid, dDensity, nSeed, GRID_SIDE);
}

namespace {

// Calls put(x, y, z, cell) for every cell of the centred cube of side nSide, in grid order.
template<typename Put> void DrawBlock(double dDensity, std::uint64_t nSeed, int nSide, Put put)
{
    const int nLow = RandomBlockCorner(nSide);
    // Our own mapping to [0, 1): the standard distributions differ between libraries.
    std::mt19937_64 generator(nSeed);
    for (int x = nLow; x < nLow + nSide; ++x)
        for (int y = nLow; y < nLow + nSide; ++y)
            for (int z = nLow; z < nLow + nSide; ++z)
                put(x, y, z,
                    static_cast<double>(generator() >> 11) * 0x1.0p-53 < dDensity
                        ? Cell { CELL_ALIVE, 0 }
                        : Cell { CELL_EMPTY, 0 });
}

} // namespace

void FillRandomBlock(CellGrid &grid, double dDensity, std::uint64_t nSeed, int nSide)
{
    if (nSide < GRID_SIDE)
        ClearGrid(grid);
    DrawBlock(dDensity, nSeed, nSide,
        [&grid](int x, int y, int z, Cell cell) { CellAt(grid, x, y, z) = cell; });
}

void FillRandomBlock(CColonyGrid &grid, double dDensity, std::uint64_t nSeed, int nSide)
{
    grid.Clear();
    DrawBlock(dDensity, nSeed, nSide, [&grid](int x, int y, int z, Cell cell) {
        if (cell.nState != CELL_EMPTY)
            grid.Place(x, y, z, cell);
    });
}
