// SPDX-License-Identifier: MIT

#include "randomcolony.h"

#include <random>

void FillRandomColony(CellGrid &grid, double dDensity, std::uint64_t nSeed)
{
    // Our own mapping to [0, 1): the standard distributions differ between libraries.
    std::mt19937_64 generator(nSeed);
    for (Cell &cell : grid.cells)
        cell = static_cast<double>(generator() >> 11) * 0x1.0p-53 < dDensity
            ? Cell { CELL_ALIVE, 0 }
            : Cell { CELL_EMPTY, 0 };
}
