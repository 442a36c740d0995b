// SPDX-License-Identifier: MIT

#include "stepkernels.h"

#include <cstdint>
#include <cstring>

// The portable build: plain loops for the vectoriser and GCC/Clang vector types, which lower to
// SSE2 on x86-64 and to whatever vectors (or scalars) another target has.

namespace stepkernels {
namespace {

typedef std::uint8_t U8x16 __attribute__((vector_size(16)));
typedef std::uint32_t U32x4 __attribute__((vector_size(16)));

ZORVEX_STEP_INLINE PlaneFacts ExtractRun(
    const Cell *__restrict pPlane, int nCells, std::uint8_t *__restrict live)
{
    // States 0 and 1 are their own liveness; the OR of all states tells whether that holds.
    std::uint32_t nAll = 0;
    for (int i = 0; i < nCells; ++i) {
        const std::uint32_t nState = static_cast<std::uint32_t>(pPlane[i].nState);
        live[FIRST + i] = static_cast<std::uint8_t>(nState);
        nAll |= nState;
    }
    if ((nAll & ~1u) != 0)
        return ExtractOddLiveness(pPlane, nCells, live);
    return { nAll != 0, false };
}

ZORVEX_STEP_INLINE void SumRun(
    const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum, int nCells)
{
    SumPlane(live, work, sums, sum, nCells);
}

typedef std::int32_t I32x4 __attribute__((vector_size(16)));

// Two cells: with each cell's code byte copied into all 8 of its bytes (bit 0 alive afterwards,
// bit 1 dies now), cell := (cell & keep) + add, where keep clears the state always and the age
// when the cell dies, and add puts the alive bit into the state and the age (modulo 2^32).
ZORVEX_STEP_INLINE U32x4 CommitTwo(Cell *pCells, const U8x16 &code)
{
    const U8x16 aliveBits = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
    const U8x16 diesBits = { 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2 };
    // State bytes never match (they are always cleared); age bytes match unless the cell dies.
    const U8x16 keptWhen
        = { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
    U8x16 cells;
    std::memcpy(&cells, pCells, sizeof cells);
    const U8x16 keep = reinterpret_cast<U8x16>((code & diesBits) == keptWhen);
    const U32x4 result
        = reinterpret_cast<U32x4>(cells & keep) + reinterpret_cast<U32x4>(code & aliveBits);
    std::memcpy(pCells, &result, sizeof result);
    return result;
}

// The oldest and youngest ages per lane, over the cells alive afterwards.
struct AgeExtremes
{
    I32x4 oldest;
    I32x4 youngest;
};

// Four committed cells, their codes one per 32-bit lane: the ages side by side, and where a cell
// is not alive its lane stands aside (-1 for the oldest, which starts there anyway, and INT_MAX
// for the youngest).
ZORVEX_STEP_INLINE void CountAges(
    const U32x4 &cells01, const U32x4 &cells23, const U8x16 &codes, AgeExtremes &extremes)
{
    const I32x4 ages
        = reinterpret_cast<I32x4>(__builtin_shufflevector(cells01, cells23, 1, 3, 5, 7));
    const I32x4 notAlive = (reinterpret_cast<I32x4>(codes) & 0x01010101) == 0;
    const I32x4 forOldest = ages | notAlive;
    const I32x4 forYoungest = forOldest ^ (notAlive & INT32_MIN);
    extremes.oldest = forOldest > extremes.oldest ? forOldest : extremes.oldest;
    extremes.youngest = forYoungest < extremes.youngest ? forYoungest : extremes.youngest;
}

// Sixteen cells; the codes are spread over their cells' bytes by interleaving, which every target
// has as single instructions.
ZORVEX_STEP_INLINE void CommitSixteen(Cell *pCells, const U8x16 &c, AgeExtremes &extremes)
{
    const U8x16 c2[2] = {
        __builtin_shufflevector(c, c, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7),
        __builtin_shufflevector(c, c, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15),
    };
    for (int h = 0; h < 2; ++h) {
        const U8x16 c4[2] = {
            __builtin_shufflevector(c2[h], c2[h], 0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7),
            __builtin_shufflevector(
                c2[h], c2[h], 8, 9, 8, 9, 10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15),
        };
        for (int q = 0; q < 2; ++q) {
            Cell *pFour = pCells + 8 * h + 4 * q;
            const U32x4 cells01 = CommitTwo(pFour,
                __builtin_shufflevector(
                    c4[q], c4[q], 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7));
            const U32x4 cells23 = CommitTwo(pFour + 2,
                __builtin_shufflevector(
                    c4[q], c4[q], 8, 9, 10, 11, 8, 9, 10, 11, 12, 13, 14, 15, 12, 13, 14, 15));
            CountAges(cells01, cells23, c4[q], extremes);
        }
    }
}

int SumBytes(const U8x16 &v)
{
    int n = 0;
    for (int i = 0; i < 16; ++i)
        n += v[i];
    return n;
}

ZORVEX_STEP_INLINE void ApplyRun(Cell *pPlane, int nCells, const std::uint8_t *live,
    const std::uint8_t *prev, const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule,
    GenerationCensus &census, std::uint8_t *after, const Cell *pAhead)
{
    AgeExtremes ages { I32x4 {} - 1, I32x4 {} + INT32_MAX };
    // Byte counters of the cells alive afterwards, born, and live before; emptied into the
    // totals before they could wrap.
    U8x16 nAlive {}, nBorn {}, nLive {};
    auto flushCounts = [&] {
        const int nPopulation = SumBytes(nAlive), nBirths = SumBytes(nBorn);
        census.census.nPopulation += nPopulation;
        census.nBirths += nBirths;
        census.nDeaths += SumBytes(nLive) + nBirths - nPopulation;
        nAlive = nBorn = nLive = U8x16 {};
    };
    int i = 0;
    for (; i + 16 <= nCells; i += 16) {
        // Two cache lines of the plane ahead, into the second-level cache.
        if (pAhead) {
            __builtin_prefetch(pAhead + i, 0, 2);
            __builtin_prefetch(pAhead + i + 8, 0, 2);
        }
        U8x16 l, p, c, n;
        std::memcpy(&l, live + FIRST + i, sizeof l);
        std::memcpy(&p, prev + FIRST + i, sizeof p);
        std::memcpy(&c, cur + FIRST + i, sizeof c);
        std::memcpy(&n, next + FIRST + i, sizeof n);
        const U8x16 t = p + c + n;
        // Comparisons give 0 or all ones in each byte.
        const U8x16 bLive = reinterpret_cast<U8x16>(l != 0);
        const U8x16 bSurvive
            = reinterpret_cast<U8x16>((t >= rule.nSurviveMin) & (t <= rule.nSurviveMax));
        const U8x16 bBorn = ~bLive & reinterpret_cast<U8x16>(t == rule.nBirth);
        const U8x16 bAlive = (bLive & bSurvive) | bBorn;
        CommitSixteen(pPlane + i, (bAlive & 1) | (bLive & ~bSurvive & 2), ages);
        std::memcpy(after + i, &bAlive, sizeof bAlive);
        nAlive -= bAlive;
        nBorn -= bBorn;
        nLive += l;
        if (i / 16 % 128 == 127)
            flushCounts();
    }
    flushCounts();
    for (int j = 0; j < 4; ++j) {
        census.census.nOldest = std::max(census.census.nOldest, ages.oldest[j]);
        census.census.nYoungest = std::min(census.census.nYoungest, ages.youngest[j]);
    }
    for (; i < nCells; ++i)
        ApplyCell(pPlane[i], prev, cur, next, i, rule, census, after);
}

// The kernels proper: a whole plane, the usual case, is compiled apart with its length known.
PlaneFacts Extract(const Cell *pPlane, int nCells, std::uint8_t *live)
{
    return nCells == PLANE_CELLS ? ExtractRun(pPlane, PLANE_CELLS, live)
                                 : ExtractRun(pPlane, nCells, live);
}

void SumKernel(
    const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum, int nCells)
{
    if (nCells == PLANE_CELLS)
        SumRun(live, work, sums, sum, PLANE_CELLS);
    else
        SumRun(live, work, sums, sum, nCells);
}

void Apply(Cell *pPlane, int nCells, const std::uint8_t *live, const std::uint8_t *prev,
    const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule, GenerationCensus &census,
    std::uint8_t *after, const Cell *pAhead)
{
    if (nCells == PLANE_CELLS)
        ApplyRun(pPlane, PLANE_CELLS, live, prev, cur, next, rule, census, after, pAhead);
    else
        ApplyRun(pPlane, nCells, live, prev, cur, next, rule, census, after, pAhead);
}

// Eight bytes, each 0 or 0xFF, into eight bits, byte i to bit i. The partial products never
// overlap, so nothing carries into the top byte.
std::uint64_t PackEight(const std::uint8_t *pBytes)
{
    std::uint64_t n;
    std::memcpy(&n, pBytes, sizeof n);
    return ((n & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56;
}

void Pack(const std::uint8_t *alive, int nRows, RowMask *pRows)
{
    for (int r = 0; r < nRows; ++r) {
        const std::uint8_t *pRow = alive + r * GRID_SIDE;
        RowMask row { 0, 0 };
        for (int g = 0; g < 8; ++g)
            row.nLow |= PackEight(pRow + 8 * g) << (8 * g);
        row.nHigh = PackEight(pRow + 64) & 0x3F;
        pRows[r] = row;
    }
}

} // namespace

const Kernels PORTABLE_KERNELS = { Extract, SumKernel, Apply, Pack };

#if !(defined(__x86_64__) || defined(__i386__))
const Kernels *Avx2Kernels()
{
    return nullptr;
}
#endif

} // namespace stepkernels
