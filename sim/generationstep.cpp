// SPDX-License-Identifier: MIT

#include "generationstep.h"

#include "stepkernels.h"

#include <algorithm>
#include <cstring>

// One pass over the active box grown by the neighbourhood's reach, plane of constant x by plane.
// The liveness (state > 0) of each plane's run of rows is summed over the plane's share of the
// neighbourhood into a byte plane; a ring of three such sums (x - 1, x, x + 1) gives every cell of
// plane x its count t of live cells in the neighbourhood with the cell itself included. Plane
// x + 1 is summed before plane x is written, so every count sees the previous generation and no
// transient states are needed.
//
// Outside the grown box every cell is empty and has no live neighbour, so nothing changes there,
// except under a birth count of 0, where such a cell is born: then the box is the whole world.
//
// Planes whose states are all 0 or 1 (the normal case) go through the vector kernels; a plane
// holding any other state, which only a colony file can bring, goes through exact scalar code.
// Both count the new generation as they commit it, and note the first and last cell that is not
// empty afterwards, so neither the census nor the next box needs a pass of its own; a plane left
// alone holds no present cell before or after and adds nothing to either.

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

// The cells of a run that are not empty after the generation, as offsets within the run; nLast
// is -1 when there is none.
struct CellRange
{
    int nFirst = -1;
    int nLast = -1;

    void Include(int i)
    {
        if (nFirst < 0)
            nFirst = i;
        nLast = i;
    }
};

// A plane holding other states: the rule cell by cell on the exact counts; alive[i] is 0xFF where
// cell i is live afterwards (state > 0) and 0 elsewhere, after tells which ones are not empty.
// Returns how many are live.
int ApplyOddPlane(Cell *pPlane, int nCells, const std::uint8_t *prev, const std::uint8_t *cur,
    const std::uint8_t *next, const RuleSettings &rules, GenerationCensus &census,
    std::uint8_t *alive, CellRange &after)
{
    int nLive = 0;
    for (int i = 0; i < nCells; ++i) {
        Cell &cell = pPlane[i];
        const int k
            = prev[FIRST + i] + cur[FIRST + i] + next[FIRST + i] - (cell.nState > 0 ? 1 : 0);
        const std::int32_t nBefore = cell.nState;
        cell = OddCellAfter(cell, k, rules);
        CountCell(census, nBefore, cell);
        alive[i] = cell.nState > 0 ? 0xFF : 0;
        nLive += cell.nState > 0;
        if (cell.nState != CELL_EMPTY)
            after.Include(i);
    }
    return nLive;
}

// The first and last of nCells bytes that are not 0, eight at a time: a plane of live cells finds
// them at once.
CellRange NonZeroBytes(const std::uint8_t *pBytes, int nCells)
{
    CellRange range;
    int i = 0;
    for (;; i += 8) {
        if (i + 8 > nCells) {
            while (i < nCells && pBytes[i] == 0)
                ++i;
            if (i == nCells)
                return range;
            break;
        }
        std::uint64_t n;
        std::memcpy(&n, pBytes + i, sizeof n);
        if (n != 0) {
            while (pBytes[i] == 0)
                ++i;
            break;
        }
    }
    range.nFirst = i;
    // Byte i is not 0, so the search back ends there at the latest.
    int j = nCells;
    while (j - 8 > i) {
        std::uint64_t n;
        std::memcpy(&n, pBytes + j - 8, sizeof n);
        if (n != 0)
            break;
        j -= 8;
    }
    --j;
    while (pBytes[j] == 0)
        --j;
    range.nLast = j;
    return range;
}

// The rows the generation computes: the box grown by the mode's reach across planes and rows,
// within the world; the whole world when an empty cell without live neighbours is born.
GridBox RegionOf(const GridBox &box, const RuleSettings &rules, const Mode &mode)
{
    if (BirthFromNothing(rules))
        return GridBox::World();
    if (box.IsEmpty())
        return box;
    const int nAcrossX = mode.bAcrossX ? 1 : 0;
    const int nAcrossY = mode.sum == Sum::AlongZ ? 0 : 1;
    return { std::max(box.nX0 - nAcrossX, 0), std::min(box.nX1 + nAcrossX, GRID_SIDE - 1),
        std::max(box.nY0 - nAcrossY, 0), std::min(box.nY1 + nAcrossY, GRID_SIDE - 1) };
}

} // namespace

struct CGenerationStep::Scratch
{
    alignas(64) std::uint8_t live[2][PLANE_BYTES] = {}; // planes x and x + 1, by x's parity
    alignas(64) std::uint8_t work[PLANE_BYTES] = {};
    alignas(64) std::uint8_t sums[3][PLANE_BYTES] = {}; // a ring: planes x - 1, x, x + 1
    alignas(64) std::uint8_t alive[PLANE_BYTES] = {}; // of the plane written, afterwards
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
    GridBox box = GridBox::World();
    return Advance(grid, box, rules);
}

GenerationCensus CGenerationStep::Advance(
    CellGrid &grid, GridBox &box, const RuleSettings &rules, LiveRows *pLive)
{
    Scratch &s = *m_pScratch;
    const Kernels &k = *s.pKernels;
    const Mode mode = ModeOf(rules.nPlane);
    const ByteRule byteRule = ByteRuleOf(rules);
    const GridBox region = RegionOf(box, rules, mode);
    GenerationCensus census;
    box = GridBox {};
    if (region.IsEmpty())
        return census;

    // Every plane's run: the same rows in each. The rows either side of the run are summed over
    // and must read as empty; nothing in this generation writes them.
    const int nBegin = region.PlaneBegin(), nCells = region.PlaneCells();
    for (int nRow : { region.nY0 - 1, region.nY1 + 1 }) {
        if (nRow < 0 || nRow >= GRID_SIDE)
            continue;
        for (std::uint8_t *pBytes : { s.live[0], s.live[1], s.work })
            std::memset(pBytes + FIRST + nRow * GRID_SIDE, 0, GRID_SIDE);
    }
    auto runOf = [&](int x) { return &grid.cells[CellIndex(x, 0, 0) + nBegin]; };
    auto emptySlot = [&](int nSlot) {
        std::memset(s.sums[nSlot] + FIRST + nBegin, 0, nCells);
        s.facts[nSlot] = PlaneFacts {};
    };
    auto sumPlane = [&](int x, int nSlot) {
        std::uint8_t *live = s.live[x & 1] + nBegin;
        s.facts[nSlot] = k.extract(runOf(x), nCells, live);
        k.sum(live, s.work + nBegin, s.sums[nSlot] + nBegin, mode.sum, nCells);
    };
    // xAhead: the plane that the next extraction reads.
    auto applyPlane = [&](int x, int nPrev, int nCur, int nNext, bool bNeighboursLive, int xAhead) {
        Cell *pRun = runOf(x);
        const Cell *pAhead = xAhead <= region.nX1 ? runOf(xAhead) : nullptr;
        const std::uint8_t *prev = s.sums[nPrev] + nBegin, *cur = s.sums[nCur] + nBegin,
                           *next = s.sums[nNext] + nBegin;
        CellRange after;
        int nLive;
        if (s.facts[nCur].bOdd) {
            nLive = ApplyOddPlane(pRun, nCells, prev, cur, next, rules, census, s.alive, after);
        } else if (bNeighboursLive || BirthFromNothing(rules)) {
            // In a plane of states 0 and 1 the cells present afterwards are the live ones.
            const int nBefore = census.census.nPopulation;
            k.apply(pRun, nCells, s.live[x & 1] + nBegin, prev, cur, next, byteRule, census,
                s.alive, pAhead);
            nLive = census.census.nPopulation - nBefore;
            if (nLive > 0)
                after = NonZeroBytes(s.alive, nCells);
        } else {
            // The plane is empty and every count is 0, which gives no birth: no change.
            if (pLive) {
                std::fill(
                    &pLive->rows[x][region.nY0], &pLive->rows[x][region.nY1] + 1, RowMask { 0, 0 });
                pLive->nPlaneLive[x] = 0;
            }
            return;
        }
        if (after.nLast >= 0) {
            box.Include(x, region.nY0 + after.nFirst / GRID_SIDE);
            box.Include(x, region.nY0 + after.nLast / GRID_SIDE);
        }
        if (pLive) {
            pLive->nPlaneLive[x] = nLive;
            if (nLive > 0)
                k.pack(s.alive, region.nY1 - region.nY0 + 1, &pLive->rows[x][region.nY0]);
            else
                std::fill(
                    &pLive->rows[x][region.nY0], &pLive->rows[x][region.nY1] + 1, RowMask { 0, 0 });
        }
    };

    if (!mode.bAcrossX) {
        // Planes evolve alone; slots 1 and 2 stand for the planes either side, always empty.
        emptySlot(1);
        emptySlot(2);
        for (int x = region.nX0; x <= region.nX1; ++x) {
            sumPlane(x, 0);
            applyPlane(x, 1, 0, 2, s.facts[0].bLive, x + 1);
        }
        return census;
    }

    // nPrev, nCur and nNext are the slots of planes x - 1, x and x + 1; a plane beyond the region
    // (empty, or beyond the cube) is an empty slot.
    int nPrev = 2, nCur = 0, nNext = 1;
    emptySlot(nPrev);
    sumPlane(region.nX0, nCur);
    for (int x = region.nX0; x <= region.nX1; ++x) {
        if (x + 1 <= region.nX1)
            sumPlane(x + 1, nNext);
        else
            emptySlot(nNext);
        applyPlane(x, nPrev, nCur, nNext,
            s.facts[nPrev].bLive || s.facts[nCur].bLive || s.facts[nNext].bLive, x + 2);
        const int nOld = nPrev;
        nPrev = nCur;
        nCur = nNext;
        nNext = nOld;
    }
    return census;
}
