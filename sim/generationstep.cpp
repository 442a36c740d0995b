// SPDX-License-Identifier: MIT

#include "generationstep.h"

#include "stepkernels.h"

#include <algorithm>
#include <cstring>

// One pass over the grid, plane of constant x by plane. The liveness (state > 0) of each plane is
// summed over the plane's share of the neighbourhood into a byte plane; a ring of three such sums
// (x - 1, x, x + 1) gives every cell of plane x its count t of live cells in the neighbourhood
// with the cell itself included. Plane x + 1 is summed before plane x is written, so every count
// sees the previous generation and no transient states are needed.
//
// Planes whose states are all 0 or 1 (the normal case) go through the vector kernels; a plane
// holding any other state, which only a colony file can bring, goes through exact scalar code.
// Both count the new generation as they commit it, so the census needs no pass of its own; a
// plane left alone holds no present cell before or after and adds nothing to it.

using namespace stepkernels;

namespace {

struct Mode
{
    Sum sum;
    bool bAcrossX; // whether planes x - 1 and x + 1 take part
};

Mode ModeOf(int nPlane)
{
    switch (nPlane) {
    case PLANE_XY:
        return { Sum::AlongY, true };
    case PLANE_XZ:
        return { Sum::AlongZ, true };
    case PLANE_ZY:
        return { Sum::Box, false };
    default:
        return { Sum::Box, true };
    }
}

std::uint8_t ClampToByte(long long n)
{
    return static_cast<std::uint8_t>(std::clamp(n, 0LL, 255LL));
}

// A live cell has t = k + 1 >= 1 and survives when low < k < high, that is low + 2 <= t <= high;
// an upper limit of 0 or less clamps to 0, which no live cell's t reaches. An empty cell has
// t = k. Counts never pass 27, so 255 stands for "never" in the birth count.
ByteRule ByteRuleOf(const RuleSettings &rules)
{
    ByteRule rule;
    rule.nSurviveMin = ClampToByte(static_cast<long long>(rules.nDeathLow) + 2);
    rule.nSurviveMax = ClampToByte(rules.nDeathHigh);
    rule.nBirth
        = rules.nBirth >= 0 && rules.nBirth < 255 ? static_cast<std::uint8_t>(rules.nBirth) : 255;
    return rule;
}

// One cell of a plane holding other states, by value, given its exact live-neighbour count.
Cell OddCellAfter(Cell cell, int k, const RuleSettings &rules)
{
    switch (cell.nState) {
    case CELL_ALIVE:
        if (k <= rules.nDeathLow || k >= rules.nDeathHigh)
            return Cell { CELL_EMPTY, 0 };
        break;
    case CELL_EMPTY:
        if (k != rules.nBirth)
            return cell;
        cell.nState = CELL_ALIVE;
        break;
    case CELL_DYING:
        return Cell { CELL_EMPTY, 0 };
    case CELL_NEWBORN:
        cell.nState = CELL_ALIVE;
        break;
    default:
        break;
    }
    cell.nAge = AgeByOne(cell.nAge);
    return cell;
}

// A plane holding other states: the rule cell by cell on the exact counts.
void ApplyOddPlane(Cell *pPlane, const std::uint8_t *prev, const std::uint8_t *cur,
    const std::uint8_t *next, const RuleSettings &rules, GenerationCensus &census)
{
    for (int i = 0; i < PLANE_CELLS; ++i) {
        Cell &cell = pPlane[i];
        const int k
            = prev[FIRST + i] + cur[FIRST + i] + next[FIRST + i] - (cell.nState > 0 ? 1 : 0);
        const std::int32_t nBefore = cell.nState;
        cell = OddCellAfter(cell, k, rules);
        CountCell(census, nBefore, cell);
    }
}

} // namespace

struct CGenerationStep::Scratch
{
    alignas(64) std::uint8_t live[2][PLANE_BYTES] = {}; // planes x and x + 1, by x's parity
    alignas(64) std::uint8_t work[PLANE_BYTES] = {};
    alignas(64) std::uint8_t sums[3][PLANE_BYTES] = {}; // a ring: planes x - 1, x, x + 1
    PlaneFacts facts[3]; // of the planes in sums
    const Kernels *pKernels = nullptr;
};

CGenerationStep::CGenerationStep(Code code)
    : m_pScratch(std::make_unique<Scratch>())
{
    const Kernels *pAvx2 = code == Code::Fastest ? Avx2Kernels() : nullptr;
    m_pScratch->pKernels = pAvx2 ? pAvx2 : &PORTABLE_KERNELS;
}

CGenerationStep::~CGenerationStep() = default;

GenerationCensus CGenerationStep::Advance(CellGrid &grid, const RuleSettings &rules)
{
    Scratch &s = *m_pScratch;
    const Kernels &k = *s.pKernels;
    const Mode mode = ModeOf(rules.nPlane);
    const ByteRule byteRule = ByteRuleOf(rules);
    GenerationCensus census;

    auto sumPlane = [&](int x, int nSlot) {
        std::uint8_t *live = s.live[x & 1];
        s.facts[nSlot] = k.extract(&grid.cells[CellIndex(x, 0, 0)], live);
        k.sum(live, s.work, s.sums[nSlot], mode.sum);
    };
    // xAhead: the plane that the next extraction reads.
    auto applyPlane = [&](int x, int nPrev, int nCur, int nNext, bool bNeighboursLive, int xAhead) {
        Cell *pPlane = &grid.cells[CellIndex(x, 0, 0)];
        const Cell *pAhead = xAhead < GRID_SIDE ? &grid.cells[CellIndex(xAhead, 0, 0)] : nullptr;
        if (s.facts[nCur].bOdd)
            ApplyOddPlane(pPlane, s.sums[nPrev], s.sums[nCur], s.sums[nNext], rules, census);
        else if (bNeighboursLive || BirthFromNothing(rules))
            k.apply(pPlane, s.live[x & 1], s.sums[nPrev], s.sums[nCur], s.sums[nNext], byteRule,
                census, pAhead);
        // Otherwise the plane is empty and every count is 0, which gives no birth: no change.
    };

    if (!mode.bAcrossX) {
        // Planes evolve alone; slots 1 and 2 stand for the planes either side, always empty.
        std::memset(s.sums[1], 0, PLANE_BYTES);
        std::memset(s.sums[2], 0, PLANE_BYTES);
        for (int x = 0; x < GRID_SIDE; ++x) {
            sumPlane(x, 0);
            applyPlane(x, 1, 0, 2, s.facts[0].bLive, x + 1);
        }
        return census;
    }

    // nPrev, nCur and nNext are the slots of planes x - 1, x and x + 1; beyond the cube a plane
    // is an empty slot.
    int nPrev = 2, nCur = 0, nNext = 1;
    std::memset(s.sums[nPrev], 0, PLANE_BYTES);
    s.facts[nPrev] = PlaneFacts {};
    sumPlane(0, nCur);
    for (int x = 0; x < GRID_SIDE; ++x) {
        if (x + 1 < GRID_SIDE) {
            sumPlane(x + 1, nNext);
        } else {
            std::memset(s.sums[nNext], 0, PLANE_BYTES);
            s.facts[nNext] = PlaneFacts {};
        }
        applyPlane(x, nPrev, nCur, nNext,
            s.facts[nPrev].bLive || s.facts[nCur].bLive || s.facts[nNext].bLive, x + 2);
        const int nOld = nPrev;
        nPrev = nCur;
        nCur = nNext;
        nNext = nOld;
    }
    return census;
}
