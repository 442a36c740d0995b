// SPDX-License-Identifier: MIT

#include "census.h"

#include <algorithm>
#include <climits>

namespace {

// AVX2 has packed 32-bit min and max (SSE2 has not); the plain build stays portable. Clang 14
// (the fuzz build) names the clones' entry point so that no other file can call it.
#if defined(__x86_64__) && defined(__GNUC__) && !(defined(__clang__) && __clang_major__ < 15)
__attribute__((target_clones("avx2", "default")))
#endif
void CountCells(const Cell *pCells, int nCells, Census &census)
{
    // Branch-free, so that a scattered colony costs no mispredictions and the loop vectorises.
    // Taking max and min from the starting figures gives the same result as comparing in turn.
    int nPopulation = census.nPopulation;
    int nOldest = census.nOldest;
    int nYoungest = census.nYoungest;
    for (int i = 0; i < nCells; ++i) {
        const Cell &cell = pCells[i];
        const int nPresent = cell.nState != CELL_EMPTY;
        const int nMask = -nPresent; // all ones for a present cell
        nPopulation += nPresent;
        nOldest = std::max(nOldest, (cell.nAge & nMask) | (INT_MIN & ~nMask));
        nYoungest = std::min(nYoungest, (cell.nAge & nMask) | (INT_MAX & ~nMask));
    }
    census = { nPopulation, nOldest, nYoungest };
}

} // namespace

Census TakeCensus(const CellGrid &grid)
{
    Census census;
    CountCells(grid.cells, GRID_CELLS, census);
    return census;
}

Census TakeCensus(const CellGrid &grid, const GridBox &box)
{
    Census census;
    if (box.IsEmpty())
        return census;
    for (int x = box.nX0; x <= box.nX1; ++x)
        CountCells(&grid.cells[CellIndex(x, 0, 0) + box.PlaneBegin()], box.PlaneCells(), census);
    return census;
}
