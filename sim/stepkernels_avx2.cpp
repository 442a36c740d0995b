#include "stepkernels.h"

// The AVX2 build, for x86 processors that have it; only functions marked for AVX2 use its
// instructions, so the file builds and runs in a baseline x86-64 program.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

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

// Thirty-two cells at a time: the age halves are masked off, three rounds of saturating packs
// narrow the states (0 or 1 here) to bytes, and one cross-lane and one in-lane shuffle undo the
// order the packs leave them in. The OR of all cells tells whether every state is 0 or 1.
ZORVEX_AVX2 PlaneFacts Extract(const Cell *pPlane, std::uint8_t *live)
{
    const __m256i stateHalves = _mm256_set1_epi64x(0xFFFFFFFF);
    const __m256i pairOrder = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
        0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    __m256i all = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= PLANE_CELLS; i += 32) {
        __m256i v[8];
        for (int j = 0; j < 8; ++j) {
            v[j] = Load(pPlane + i + 4 * j);
            all = _mm256_or_si256(all, v[j]);
            v[j] = _mm256_and_si256(v[j], stateHalves);
        }
        const __m256i w0
            = _mm256_packus_epi32(_mm256_packus_epi32(v[0], v[1]), _mm256_packus_epi32(v[2], v[3]));
        const __m256i w1
            = _mm256_packus_epi32(_mm256_packus_epi32(v[4], v[5]), _mm256_packus_epi32(v[6], v[7]));
        // Lane 0 now holds the state pairs (0,1) (4,5) ... (28,29), lane 1 (2,3) (6,7) ... (30,31).
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(w0, w1), 0xD8);
        Store(live + FIRST + i, _mm256_shuffle_epi8(bytes, pairOrder));
    }
    std::uint32_t nAll = 0;
    for (; i < PLANE_CELLS; ++i) {
        const std::uint32_t nState = static_cast<std::uint32_t>(pPlane[i].nState);
        live[FIRST + i] = static_cast<std::uint8_t>(nState);
        nAll |= nState;
    }
    const __m256i states = _mm256_and_si256(all, stateHalves);
    const bool bOdd
        = (nAll & ~1u) != 0 || !_mm256_testz_si256(states, _mm256_set1_epi64x(0xFFFFFFFE));
    if (bOdd)
        return ExtractOddLiveness(pPlane, live);
    return { nAll != 0 || !_mm256_testz_si256(states, states), false };
}

ZORVEX_AVX2 void SumKernel(
    const std::uint8_t *live, std::uint8_t *work, std::uint8_t *sums, Sum sum)
{
    SumPlane(live, work, sums, sum);
}

// Byte-shuffle indices that spread the codes of cells 4G..4G+3 of sixteen (held in both lanes)
// over those cells' 8 bytes each; -1 gives a zero byte. Keep: the age bytes take the keep mask,
// the state bytes are cleared. Add: the alive bit goes to the state's and the age's low byte.
template<int G> ZORVEX_AVX2 __m256i KeepIndices()
{
    constexpr char a = 4 * G, b = a + 1, c = a + 2, d = a + 3;
    return _mm256_setr_epi8(-1, -1, -1, -1, a, a, a, a, -1, -1, -1, -1, b, b, b, b, -1, -1, -1, -1,
        c, c, c, c, -1, -1, -1, -1, d, d, d, d);
}

template<int G> ZORVEX_AVX2 __m256i AddIndices()
{
    constexpr char a = 4 * G, b = a + 1, c = a + 2, d = a + 3;
    return _mm256_setr_epi8(a, -1, -1, -1, a, -1, -1, -1, b, -1, -1, -1, b, -1, -1, -1, c, -1, -1,
        -1, c, -1, -1, -1, d, -1, -1, -1, d, -1, -1, -1);
}

// Cells 4G..4G+3 of sixteen: cell := (cell & keep) + add; the age grows modulo 2^32.
template<int G> ZORVEX_AVX2 void CommitFour(Cell *pSixteen, __m256i keep, __m256i alive)
{
    Cell *pCells = pSixteen + 4 * G;
    const __m256i cells
        = _mm256_and_si256(Load(pCells), _mm256_shuffle_epi8(keep, KeepIndices<G>()));
    Store(pCells, _mm256_add_epi32(cells, _mm256_shuffle_epi8(alive, AddIndices<G>())));
}

ZORVEX_AVX2 void CommitSixteen(Cell *pCells, __m256i keep, __m256i alive)
{
    CommitFour<0>(pCells, keep, alive);
    CommitFour<1>(pCells, keep, alive);
    CommitFour<2>(pCells, keep, alive);
    CommitFour<3>(pCells, keep, alive);
}

ZORVEX_AVX2 void Apply(Cell *pPlane, const std::uint8_t *live, const std::uint8_t *prev,
    const std::uint8_t *cur, const std::uint8_t *next, ByteRule rule)
{
    const __m256i surviveMin = _mm256_set1_epi8(static_cast<char>(rule.nSurviveMin));
    const __m256i surviveMax = _mm256_set1_epi8(static_cast<char>(rule.nSurviveMax));
    const __m256i birth = _mm256_set1_epi8(static_cast<char>(rule.nBirth));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    int i = 0;
    for (; i + 32 <= PLANE_CELLS; i += 32) {
        const __m256i t = _mm256_add_epi8(
            _mm256_add_epi8(Load(prev + FIRST + i), Load(cur + FIRST + i)), Load(next + FIRST + i));
        const __m256i l = Load(live + FIRST + i);
        // Unsigned byte compares, 0 or all ones per byte.
        const __m256i survive
            = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(t, surviveMin), t),
                _mm256_cmpeq_epi8(_mm256_min_epu8(t, surviveMax), t));
        const __m256i born = _mm256_cmpeq_epi8(t, birth);
        const __m256i empty = _mm256_cmpeq_epi8(l, zero);
        const __m256i alive = _mm256_and_si256(_mm256_blendv_epi8(survive, born, empty), one);
        const __m256i keep = _mm256_or_si256(survive, empty); // all ones unless a live cell dies
        CommitSixteen(pPlane + i, _mm256_permute2x128_si256(keep, keep, 0x00),
            _mm256_permute2x128_si256(alive, alive, 0x00));
        CommitSixteen(pPlane + i + 16, _mm256_permute2x128_si256(keep, keep, 0x11),
            _mm256_permute2x128_si256(alive, alive, 0x11));
    }
    for (; i < PLANE_CELLS; ++i)
        ApplyCell(pPlane[i], prev, cur, next, i, rule);
}

} // namespace

const Kernels *Avx2Kernels()
{
    static const Kernels kernels = { Extract, SumKernel, Apply };
    return __builtin_cpu_supports("avx2") ? &kernels : nullptr;
}

} // namespace stepkernels

#endif
