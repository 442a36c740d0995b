// SPDX-License-Identifier: MIT

#include "census.h"

#include <algorithm>
#include <climits>

// AVX2 has packed 32-bit min and max (SSE2 has not); the plain build stays portable. Clang 14
// (the fuzz build) names the clones' entry point so that no other file can call it.
#if defined(__x86_64__) && defined(__GNUC__) && !(defined(__clang__) && __clang_major__ < 15)
__attribute__((target_clones("avx2", "default")))
#endif
Census
TakeCensus(const CellGrid &grid)
{
    // Branch-free, so that a scattered colony costs no mispredictions and the loop vectorises.
    // Taking max and min from the starting figures gives the same result as comparing in turn.
    const Census none;
    int nPopulation = none.nPopulation;
    int nOldest = none.nOldest;
    int nYoungest = none.nYoungest;
    for (const Cell &cell : grid.cells) {
        const int nPresent = cell.nState != CELL_EMPTY;
        const int nMask = -nPresent; // all ones for a present cell
        nPopulation += nPresent;
        nOldest = std::max(nOldest, (cell.nAge & nMask) | (INT_MIN & ~nMask));
        nYoungest = std::min(nYoungest, (cell.nAge & nMask) | (INT_MAX & ~nMask));
    }
    return { nPopulation, nOldest, nYoungest };
}
