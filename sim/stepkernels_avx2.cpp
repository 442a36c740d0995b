// SPDX-License-Identifier: MIT

#include "stepkernels.h"

// The AVX2 build, for x86 processors that have it; only functions marked for AVX2 use its
// instructions, so the file builds and runs in a baseline x86-64 program.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>

#define ZORVEX_AVX2 __attribute__((target("avx2")))

namespace stepkernels {
namespace {

ZORVEX_AVX2 __m256i Load(const void *p)
{
    return _mm256_loadu_si256(static_cast<const __m256i *>(p));
}

ZORVEX_AVX2 void Store(void *p, __m256i v)
{
    _mm256_storeu_si256(static_cast<__m256i *>(p), v);
}

// Thirty-two cells at a time: a two-source dword shuffle takes the states of eight cells without
// their ages, two rounds of signed saturating packs narrow them to bytes, and one cross-lane and
// one in-lane shuffle undo the order the packs leave them in. The packs map 0 to 0, 1 to 1 and
// every other state to another byte, so the OR of the bytes tells whether all states are 0 or 1.
ZORVEX_AVX2 __m256i StatesOfEight(const Cell *pCells)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(Load(pCells)),
        _mm256_castsi256_ps(Load(pCells + 4)), _MM_SHUFFLE(2, 0, 2, 0)));
}

ZORVEX_AVX2 ZORVEX_STEP_INLINE PlaneFacts ExtractRun(
    const Cell *pPlane, int nCells, std::uint8_t *live)
{
    // The packs leave pairs of cells 0, 2, 4 ... 14 in the low lane and 1, 3 ... 15 in the high
    // one.
    const __m256i pairOrder = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
        0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    __m256i all = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= nCells; i += 32) {
        const __m256i low
            = _mm256_packs_epi32(StatesOfEight(pPlane + i), StatesOfEight(pPlane + i + 8));
        const __m256i high
            = _mm256_packs_epi32(StatesOfEight(pPlane + i + 16), StatesOfEight(pPlane + i + 24));
        const __m256i bytes = _mm256_packs_epi16(low, high);
        all = _mm256_or_si256(all, bytes);
        Store(live + FIRST + i,
            _mm256_shuffle_epi8(
                _mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0)), pairOrder));
    }
    std::uint32_t nAll = 0;
    for (; i < nCells; ++i) {
        const std::uint32_t nState = static_cast<std::uint32_t>(pPlane[i].nState);
        live[FIRST + i] = static_cast<std::uint8_t>(nState);
        nAll |= nState;
    }
    const bool bOdd = (nAll & ~1u) != 0 || !_mm256_testz_si256(all, _mm256_set1_epi8(-2));
    if (bOdd)
        return ExtractOddLiveness(pPlane, nCells, live);
    return { nAll != 0 || !_mm256_testz_si256(all, all), false };
}

ZORVEX_AVX2 ZORVEX_STEP_INLINE void SumRun(
    const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum, int nCells)
{
    SumPlane(live, work, sums, sum, nCells);
}

// The rule runs on bytes, 32 cells at a time, and leaves two codes per cell in memory: keep (0xFF
// unless a live cell dies) and the pair (born, alive), each 0 or 0xFF. The commit then widens them
// as it loads them, four cells at a time: cell := (cell & keep) - (born, alive) as 32-bit lanes,
// which clears a dying cell, sets the state of a newborn and ages every live cell by one (modulo
// 2^32). The figures come out of the same two loops: counts of the byte masks in the first, the
// oldest and youngest of the committed ages, masked by alive, in the second.

// A byte plane's cells rounded up to whole vectors; the cells past a run read whatever follows it
// in the byte planes, and their results are dropped.
inline constexpr int CODE_CELLS = (PLANE_CELLS + 31) / 32 * 32;
static_assert(FIRST + CODE_CELLS <= PLANE_BYTES, "the last vector stays within the byte plane");

// Sum of the 32 bytes of v.
ZORVEX_AVX2 int SumBytes(__m256i v)
{
    const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
    const __m128i half
        = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<int>(_mm_cvtsi128_si64(_mm_add_epi64(half, _mm_unpackhi_epi64(half, half))));
}

// The greatest (bMax) or smallest of the eight 32-bit lanes.
template<bool bMax> ZORVEX_AVX2 std::int32_t LaneExtreme(__m256i v)
{
    __m128i m = _mm256_castsi256_si128(v);
    const __m128i high = _mm256_extracti128_si256(v, 1);
    m = bMax ? _mm_max_epi32(m, high) : _mm_min_epi32(m, high);
    const __m128i swapped = _mm_shuffle_epi32(m, 0x4E);
    m = bMax ? _mm_max_epi32(m, swapped) : _mm_min_epi32(m, swapped);
    const __m128i swapped2 = _mm_shuffle_epi32(m, 0xB1);
    m = bMax ? _mm_max_epi32(m, swapped2) : _mm_min_epi32(m, swapped2);
    return _mm_cvtsi128_si32(m);
}

// Per lane, over the ages of the cells alive afterwards. Apply keeps two sets, which take turns so
// that successive maxima and minima do not wait on one another.
struct AgeExtremes
{
    __m256i oldest;
    __m256i youngest;
};

// Per 32-bit lane: b where the mask's lane is negative, else a. Written out because the compiler
// turns the blend intrinsics into a compare and a blend, not knowing that the masks are whole.
ZORVEX_AVX2 __m256i BlendLanes(__m256i a, __m256i b, __m256i mask)
{
    __m256i result;
    asm("vblendvps %3, %2, %1, %0" : "=x"(result) : "x"(a), "x"(b), "x"(mask));
    return result;
}

// Four cells: their codes are 4 keep bytes and 8 pair bytes; the committed cells are returned, and
// their pairs, widened to 32-bit lanes, left in pairs.
ZORVEX_AVX2 __m256i CommitFour(
    Cell *pCells, const std::uint8_t *pKeep, const std::uint8_t *pPairs, __m256i &pairs)
{
    std::int32_t nKeep;
    std::memcpy(&nKeep, pKeep, sizeof nKeep);
    const __m256i keep = _mm256_cvtepi8_epi64(_mm_cvtsi32_si128(nKeep));
    pairs = _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(pPairs)));
    const __m256i cells = _mm256_sub_epi32(_mm256_and_si256(Load(pCells), keep), pairs);
    Store(pCells, cells);
    return cells;
}

// The odd 32-bit lanes of a and b, in the order [a1 a3 b1 b3 | a5 a7 b5 b7].
ZORVEX_AVX2 __m256i OddLanes(__m256i a, __m256i b)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Two fours of committed cells into the extremes: one shuffle gathers their ages, one more the
// alive codes beside them; where a cell is not alive its age stands aside, INT_MIN for the oldest
// and INT_MAX for the youngest.
ZORVEX_AVX2 void CountEight(
    __m256i cells0, __m256i pairs0, __m256i cells1, __m256i pairs1, AgeExtremes &extremes)
{
    const __m256i ages = OddLanes(cells0, cells1), alive = OddLanes(pairs0, pairs1);
    extremes.oldest
        = _mm256_max_epi32(extremes.oldest, BlendLanes(_mm256_set1_epi32(INT32_MIN), ages, alive));
    extremes.youngest = _mm256_min_epi32(
        extremes.youngest, BlendLanes(_mm256_set1_epi32(INT32_MAX), ages, alive));
}

// The rule for 32 cells at i: their codes and their alive bytes into memory, their counts into
// the byte counters. Where inRun is 0 a cell is left out of the figures (its codes and bytes are
// written all the same, and never used).
struct RuleCounters
{
    __m256i nAlive, nBorn, nLiveBefore;
};

ZORVEX_AVX2 ZORVEX_STEP_INLINE void RuleThirtyTwo(int i, const std::uint8_t *live,
    const std::uint8_t *prev, const std::uint8_t *cur, const std::uint8_t *next,
    const __m256i &surviveMin, const __m256i &surviveMax, const __m256i &birth,
    std::uint8_t *keepCodes, std::uint8_t *pairCodes, std::uint8_t *after, __m256i inRun,
    RuleCounters &counters)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = _mm256_add_epi8(
        _mm256_add_epi8(Load(prev + FIRST + i), Load(cur + FIRST + i)), Load(next + FIRST + i));
    const __m256i l = _mm256_and_si256(Load(live + FIRST + i), inRun);
    // Unsigned byte compares, 0 or all ones per byte.
    const __m256i survive = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(t, surviveMin), t),
        _mm256_cmpeq_epi8(_mm256_min_epu8(t, surviveMax), t));
    const __m256i empty = _mm256_cmpeq_epi8(l, zero);
    const __m256i born
        = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(t, birth), empty), inRun);
    const __m256i alive = _mm256_or_si256(born, _mm256_andnot_si256(empty, survive));
    Store(keepCodes + i, _mm256_or_si256(survive, empty));
    Store(pairCodes + 2 * i, _mm256_unpacklo_epi8(born, alive));
    Store(pairCodes + 2 * i + 32, _mm256_unpackhi_epi8(born, alive));
    Store(after + i, alive);
    counters.nAlive = _mm256_sub_epi8(counters.nAlive, alive);
    counters.nBorn = _mm256_sub_epi8(counters.nBorn, born);
    counters.nLiveBefore = _mm256_add_epi8(counters.nLiveBefore, l);
}

ZORVEX_AVX2 ZORVEX_STEP_INLINE void ApplyRun(Cell *pPlane, int nCells, const std::uint8_t *live,
    const std::uint8_t *prev, const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule,
    GenerationCensus &census, std::uint8_t *after, const Cell *pAhead)
{
    alignas(32) std::uint8_t keepCodes[CODE_CELLS];
    // Per 32 cells, as the in-lane byte interleave leaves them: the pairs of cells 0-7 and 16-23,
    // then those of cells 8-15 and 24-31.
    alignas(32) std::uint8_t pairCodes[2 * CODE_CELLS];

    // The vector code takes whole fours of cells; the last one or two of a run of an odd number of
    // rows go cell by cell.
    const int nFours = nCells / 4 * 4;
    const __m256i surviveMin = _mm256_set1_epi8(static_cast<char>(rule.nSurviveMin));
    const __m256i surviveMax = _mm256_set1_epi8(static_cast<char>(rule.nSurviveMax));
    const __m256i birth = _mm256_set1_epi8(static_cast<char>(rule.nBirth));
    // Byte counters: at most CODE_CELLS / 32 increments each, well within a byte.
    RuleCounters counters { _mm256_setzero_si256(), _mm256_setzero_si256(),
        _mm256_setzero_si256() };
    int i = 0;
    for (; i + 32 <= nFours; i += 32)
        RuleThirtyTwo(i, live, prev, cur, next, surviveMin, surviveMax, birth, keepCodes, pairCodes,
            after, _mm256_set1_epi8(-1), counters);
    if (i < nFours) {
        // The cells past the fours are committed and counted apart; whatever the bytes there
        // hold, they add nothing here.
        const __m256i inRun = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(nFours - i)),
            _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
        RuleThirtyTwo(i, live, prev, cur, next, surviveMin, surviveMax, birth, keepCodes, pairCodes,
            after, inRun, counters);
    }
    const __m256i nAlive = counters.nAlive, nBorn = counters.nBorn,
                  nLiveBefore = counters.nLiveBefore;
    const int nPopulation = SumBytes(nAlive), nBirths = SumBytes(nBorn);
    census.census.nPopulation += nPopulation;
    census.nBirths += nBirths;
    census.nDeaths += SumBytes(nLiveBefore) + nBirths - nPopulation;

    const AgeExtremes start { _mm256_set1_epi32(INT32_MIN), _mm256_set1_epi32(INT32_MAX) };
    AgeExtremes ages[2] = { start, start };
    // Where the four cells of each eighth of 32 find their pairs.
    constexpr int PAIR_OFFSETS[8] = { 0, 8, 32, 40, 16, 24, 48, 56 };
    for (i = 0; i + 32 <= nFours; i += 32) {
        // Into the second-level cache: the first holds this plane's working set.
        if (pAhead) {
            for (int nLine = 0; nLine < 4; ++nLine)
                _mm_prefetch(reinterpret_cast<const char *>(pAhead + i + 8 * nLine), _MM_HINT_T1);
        }
        for (int g = 0; g < 8; g += 2) {
            __m256i pairs0, pairs1;
            const __m256i cells0 = CommitFour(pPlane + i + 4 * g, keepCodes + i + 4 * g,
                pairCodes + 2 * i + PAIR_OFFSETS[g], pairs0);
            const __m256i cells1 = CommitFour(pPlane + i + 4 * g + 4, keepCodes + i + 4 * g + 4,
                pairCodes + 2 * i + PAIR_OFFSETS[g + 1], pairs1);
            CountEight(cells0, pairs0, cells1, pairs1, ages[g / 2 % 2]);
        }
    }
    // The fours after the last whole 32; a four counted twice over leaves the extremes as they
    // are.
    for (int g = 0; i + 4 * g < nFours; ++g) {
        __m256i pairs;
        const __m256i cells = CommitFour(
            pPlane + i + 4 * g, keepCodes + i + 4 * g, pairCodes + 2 * i + PAIR_OFFSETS[g], pairs);
        CountEight(cells, pairs, cells, pairs, ages[0]);
    }
    census.census.nOldest = std::max(
        census.census.nOldest, LaneExtreme<true>(_mm256_max_epi32(ages[0].oldest, ages[1].oldest)));
    census.census.nYoungest = std::min(census.census.nYoungest,
        LaneExtreme<false>(_mm256_min_epi32(ages[0].youngest, ages[1].youngest)));
    for (int j = nFours; j < nCells; ++j)
        ApplyCell(pPlane[j], prev, cur, next, j, rule, census, after);
}

// The kernels proper: a whole plane, the usual case, is compiled apart with its length known.
ZORVEX_AVX2 PlaneFacts Extract(const Cell *pPlane, int nCells, std::uint8_t *live)
{
    return nCells == PLANE_CELLS ? ExtractRun(pPlane, PLANE_CELLS, live)
                                 : ExtractRun(pPlane, nCells, live);
}

ZORVEX_AVX2 void SumKernel(
    const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum, int nCells)
{
    if (nCells == PLANE_CELLS)
        SumRun(live, work, sums, sum, PLANE_CELLS);
    else
        SumRun(live, work, sums, sum, nCells);
}

ZORVEX_AVX2 void Apply(Cell *pPlane, int nCells, const std::uint8_t *live, const std::uint8_t *prev,
    const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule, GenerationCensus &census,
    std::uint8_t *after, const Cell *pAhead)
{
    if (nCells == PLANE_CELLS)
        ApplyRun(pPlane, PLANE_CELLS, live, prev, cur, next, rule, census, after, pAhead);
    else
        ApplyRun(pPlane, nCells, live, prev, cur, next, rule, census, after, pAhead);
}

// The sign bits of 32 bytes.
ZORVEX_AVX2 std::uint64_t SignBits(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(Load(p)));
}

// One sign bit per byte: three loads give a row's 70 bits and 26 of the next row's.
ZORVEX_AVX2 void Pack(const std::uint8_t *alive, int nRows, RowMask *pRows)
{
    for (int r = 0; r < nRows; ++r) {
        const std::uint8_t *pRow = alive + r * GRID_SIDE;
        pRows[r]
            = RowMask { SignBits(pRow) | SignBits(pRow + 32) << 32, SignBits(pRow + 64) & 0x3F };
    }
}

} // namespace

const Kernels *Avx2Kernels()
{
    static const Kernels kernels = { Extract, SumKernel, Apply, Pack };
    return __builtin_cpu_supports("avx2") ? &kernels : nullptr;
}

} // namespace stepkernels

#endif
