// SPDX-License-Identifier: MIT

#pragma once

// Inside the generation step: the byte planes it sums liveness into and the per-plane kernels
// that do the bulk work on planes whose states are all 0 and 1. The kernels exist in a portable
// build and, on x86-64, in one for AVX2 that the step picks at run time.

#include "cellgrid.h"
#include "census.h"
#include "liverows.h"

#include <algorithm>
#include <cstdint>

namespace stepkernels {

// A byte plane holds one byte per cell of a plane of constant x: cell i of the plane (in storage
// order, i = y * GRID_SIDE + z) at FIRST + i, with a zero row before and after the plane's rows.
inline constexpr int PLANE_CELLS = GRID_SIDE * GRID_SIDE;
inline constexpr int PLANE_BYTES = (GRID_SIDE + 2) * GRID_SIDE;
inline constexpr int FIRST = GRID_SIDE;

// What one plane contributes to its cells' counts and to those of the planes either side.
enum class Sum {
    Box, // 3x3 in (y, z)
    AlongY, // 3 along y
    AlongZ, // 3 along z
};

struct PlaneFacts
{
    bool bLive = false; // some state > 0
    bool bOdd = false; // some state other than 0 and 1
};

// The rule on t, the count of live cells in the neighbourhood with the cell itself included,
// clamped into bytes (see ByteRuleOf). A live cell survives when nSurviveMin <= t <= nSurviveMax;
// an empty cell is born when t == nBirth.
struct ByteRule
{
    std::uint8_t nSurviveMin;
    std::uint8_t nSurviveMax;
    std::uint8_t nBirth;
};

// The kernels work on a run of nCells cells of one plane that starts at the beginning of a row:
// every pointer points at the run's first cell (or byte), and a byte plane's index FIRST + i still
// names cell i of the run. Rows either side of the run that the sums read must hold zeros.
struct Kernels
{
    // Liveness of the run into live, and its facts.
    PlaneFacts (*extract)(const Cell *pRun, int nCells, std::uint8_t *live);
    // The run's sums into sums; work is scratch whose rows either side of the run must be zero.
    void (*sum)(
        const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum, int nCells);
    // Rule and commit for a run of states 0 and 1, given the sums of the planes x - 1, x, x + 1;
    // the run's figures are added into census, and after[i] is made 0xFF for each cell i alive
    // afterwards and 0 for every other (after has room for a whole vector past the run). pAhead,
    // when not null, is the run the next extraction reads: it is fetched into cache meanwhile, so
    // that the reading waits less.
    void (*apply)(Cell *pRun, int nCells, const std::uint8_t *live, const std::uint8_t *prev,
        const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule, GenerationCensus &census,
        std::uint8_t *after, const Cell *pAhead);
    // Rows of such bytes, 0 or 0xFF, into the masks of their cells; the bytes read run on for 32
    // past the last row.
    void (*pack)(const std::uint8_t *alive, int nRows, RowMask *pRows);
};

extern const Kernels PORTABLE_KERNELS;

// The AVX2 build when this processor has AVX2, else null.
const Kernels *Avx2Kernels();

// Code shared by both builds, compiled into each with its own target.

#define ZORVEX_STEP_INLINE inline __attribute__((always_inline))

// The exact liveness (state > 0), for planes that hold other states than 0 and 1.
ZORVEX_STEP_INLINE PlaneFacts ExtractOddLiveness(
    const Cell *__restrict pPlane, int nCells, std::uint8_t *__restrict live)
{
    std::uint8_t nLive = 0;
    for (int i = 0; i < nCells; ++i) {
        const std::uint8_t bLive = pPlane[i].nState > 0;
        live[FIRST + i] = bLive;
        nLive |= bLive;
    }
    return { nLive != 0, true };
}

// Masks that drop the neighbour across the start and the end of a row, per cell of a plane.
struct RowEndMasks
{
    std::uint8_t notFirst[PLANE_CELLS];
    std::uint8_t notLast[PLANE_CELLS];
};

inline constexpr RowEndMasks ROW_END_MASKS = [] {
    RowEndMasks masks {};
    for (int i = 0; i < PLANE_CELLS; ++i) {
        masks.notFirst[i] = i % GRID_SIDE == 0 ? 0 : 0xFF;
        masks.notLast[i] = i % GRID_SIDE == GRID_SIDE - 1 ? 0 : 0xFF;
    }
    return masks;
}();

ZORVEX_STEP_INLINE void SumAlongZ(
    const std::uint8_t *__restrict live, std::uint8_t *__restrict out, int nCells)
{
    for (int i = 0; i < nCells; ++i) {
        const int n = FIRST + i;
        out[n] = live[n] + (live[n - 1] & ROW_END_MASKS.notFirst[i])
            + (live[n + 1] & ROW_END_MASKS.notLast[i]);
    }
}

ZORVEX_STEP_INLINE void SumPlane(const std::uint8_t *__restrict live, std::uint8_t *__restrict work,
    std::uint8_t *__restrict sums, Sum sum, int nCells)
{
    const int nLast = FIRST + nCells;
    switch (sum) {
    case Sum::AlongY:
        for (int i = FIRST; i < nLast; ++i)
            sums[i] = live[i - GRID_SIDE] + live[i] + live[i + GRID_SIDE];
        break;
    case Sum::AlongZ:
        SumAlongZ(live, sums, nCells);
        break;
    case Sum::Box:
        SumAlongZ(live, work, nCells);
        for (int i = FIRST; i < nLast; ++i)
            sums[i] = work[i - GRID_SIDE] + work[i] + work[i + GRID_SIDE];
        break;
    }
}

// One cell's part in the figures, given its state before the generation and the cell after it.
ZORVEX_STEP_INLINE void CountCell(GenerationCensus &census, std::int32_t nStateBefore, Cell after)
{
    const bool bBefore = nStateBefore != CELL_EMPTY, bAfter = after.nState != CELL_EMPTY;
    census.nBirths += !bBefore && bAfter;
    census.nDeaths += bBefore && !bAfter;
    if (bAfter) {
        ++census.census.nPopulation;
        census.census.nOldest = std::max(census.census.nOldest, after.nAge);
        census.census.nYoungest = std::min(census.census.nYoungest, after.nAge);
    }
}

// One cell of a plane of states 0 and 1, for the cells after the last whole vector.
ZORVEX_STEP_INLINE void ApplyCell(Cell &cell, const std::uint8_t *prev, const std::uint8_t *cur,
    const std::uint8_t *next, int i, ByteRule rule, GenerationCensus &census, std::uint8_t *after)
{
    const int t = prev[FIRST + i] + cur[FIRST + i] + next[FIRST + i];
    const bool bSurvive = t >= rule.nSurviveMin && t <= rule.nSurviveMax;
    const std::int32_t nBefore = cell.nState;
    if (cell.nState != 0)
        cell = bSurvive ? Cell { CELL_ALIVE, AgeByOne(cell.nAge) } : Cell { CELL_EMPTY, 0 };
    else if (t == rule.nBirth)
        cell = Cell { CELL_ALIVE, AgeByOne(cell.nAge) };
    CountCell(census, nBefore, cell);
    after[i] = cell.nState != CELL_EMPTY ? 0xFF : 0;
}

} // namespace stepkernels
