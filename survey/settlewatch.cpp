// SPDX-License-Identifier: MIT

#include "settlewatch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// A generation's live cells are read row by row (z innermost) into 70-bit row masks, only over
// the rows that can hold one: those of the box the step leaves, or, when no box is given, the
// last bounding box grown by one, since a cell comes alive only where the generation before had a
// live neighbour. (Without a box, a loaded colony can hold the transient state -1, which comes
// alive without any neighbour, and a birth count of 0 gives birth anywhere: those generations are
// read in full.)

namespace {

constexpr int WORDS = (GRID_CELLS + 63) / 64; // a bit set of any box within the cube

// Eight bytes of 0 or 1 into eight bits, byte i to bit i. The partial products never overlap,
// so nothing carries into the top byte.
inline std::uint64_t PackEight(std::uint64_t nBytes)
{
    return (nBytes * 0x0102040810204080ULL) >> 56;
}

struct BitWriter
{
    std::uint64_t *pWord;
    std::uint64_t nHash;
    std::uint64_t nPending = 0;
    int nBits = 0; // in nPending

    void Word(std::uint64_t n)
    {
        *pWord++ = n;
        nHash = (nHash ^ n) * 0x9E3779B97F4A7C15ULL;
        nHash ^= nHash >> 31;
    }
    // The low nCount bits of n, 1 <= nCount <= 64; the other bits of n are 0.
    void Put(std::uint64_t n, int nCount)
    {
        nPending |= n << nBits;
        if (nBits + nCount < 64) {
            nBits += nCount;
            return;
        }
        Word(nPending);
        nPending = nBits == 0 ? 0 : n >> (64 - nBits);
        nBits += nCount - 64;
    }
    void Flush()
    {
        if (nBits > 0)
            Word(nPending);
        nPending = 0;
        nBits = 0;
    }
};

// Reads the live cells of nRows consecutive rows into their masks; returns how many there are.
using RowReader = int (*)(const Cell *pCells, int nRows, RowMask *pRows);

// The portable build: liveness bytes first, which vectorise, then eight at a time into bits.
int ReadRowsPortable(const Cell *pCells, int nRows, RowMask *pRows)
{
    alignas(64) std::uint8_t flags[GRID_SIDE * GRID_SIDE + 8];
    int nLive = 0;
    for (int i = 0; i < nRows * GRID_SIDE; ++i) {
        const std::uint8_t bLive = pCells[i].nState > 0;
        flags[i] = bLive;
        nLive += bLive;
    }
    std::memset(flags + nRows * GRID_SIDE, 0, 8); // read by the last row's last group
    for (int r = 0; r < nRows; ++r) {
        const std::uint8_t *pRow = flags + r * GRID_SIDE;
        RowMask row { 0, 0 };
        std::uint64_t nBytes;
        for (int g = 0; g < 8; ++g) {
            std::memcpy(&nBytes, pRow + 8 * g, sizeof nBytes);
            row.nLow |= PackEight(nBytes) << (8 * g);
        }
        std::memcpy(&nBytes, pRow + 64, sizeof nBytes);
        row.nHigh = PackEight(nBytes) & 0x3F; // the rest reaches into the next row
        pRows[r] = row;
    }
    return nLive;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight cells at a time: their states gathered from two loads of four cells, compared with 0
// and taken as eight sign bits.
__attribute__((target("avx2,popcnt"))) int ReadRowsAvx2(
    const Cell *pCells, int nRows, RowMask *pRows)
{
    const __m256i zero = _mm256_setzero_si256();
    int nLive = 0;
    for (int r = 0; r < nRows; ++r) {
        const Cell *pRow = pCells + r * GRID_SIDE;
        RowMask row { 0, 0 };
        for (int g = 0; g < 8; ++g) {
            const __m256 a = _mm256_loadu_ps(reinterpret_cast<const float *>(pRow + 8 * g));
            const __m256 b = _mm256_loadu_ps(reinterpret_cast<const float *>(pRow + 8 * g + 4));
            // States of cells 0 1 4 5 | 2 3 6 7, then the middle quarters swapped into order.
            const __m256i states = _mm256_permute4x64_epi64(
                _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                _MM_SHUFFLE(3, 1, 2, 0));
            const int nBits
                = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(states, zero)));
            row.nLow |= static_cast<std::uint64_t>(nBits) << (8 * g);
        }
        for (int z = 64; z < GRID_SIDE; ++z)
            row.nHigh |= static_cast<std::uint64_t>(pRow[z].nState > 0) << (z - 64);
        pRows[r] = row;
        nLive += __builtin_popcountll(row.nLow) + __builtin_popcountll(row.nHigh);
    }
    return nLive;
}
#endif

RowReader ChooseRowReader(CGenerationStep::Code code)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // Asked once, so that threads starting their watches together never race on it.
    static const bool bAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    if (code == CGenerationStep::Code::Fastest && bAvx2)
        return ReadRowsAvx2;
#endif
    (void)code;
    return ReadRowsPortable;
}

} // namespace

struct CSettleWatch::Shape
{
    int nStep = 0;
    int nPopulation = 0;
    int lo[3] = {}; // the bounding box's lowest corner; 0 when there is no live cell
    int size[3] = {}; // its extent along x, y, z; 0 when there is no live cell
    std::uint64_t nHash = 0;
    int nWords = 0;
    std::uint64_t *pBits = nullptr; // the box's cells, x outermost and z innermost, one bit each

    bool SameCells(const Shape &other) const
    {
        return nPopulation == other.nPopulation && nHash == other.nHash
            && std::equal(size, size + 3, other.size) && nWords == other.nWords
            && std::memcmp(pBits, other.pBits, sizeof(std::uint64_t) * nWords) == 0;
    }
};

struct CSettleWatch::Store
{
    std::vector<std::uint64_t> bits = std::vector<std::uint64_t>((HISTORY + 1) * WORDS);
    Shape shapes[HISTORY + 1]; // a ring of the remembered ones, and a slot for the new one
    int nNewest = 0; // slot of the latest generation remembered
    int nKept = 0; // how many are remembered
    int nSeen = 0; // generations fed since Reset
    bool bBirthFromNothing = false;
    LiveRows own = {}; // rows read from a grid
    RowReader readRows;

    explicit Store(CGenerationStep::Code code)
        : readRows(ChooseRowReader(code))
    {
        for (int i = 0; i <= HISTORY; ++i)
            shapes[i].pBits = &bits[static_cast<std::size_t>(i) * WORDS];
    }

    // The rows that can hold a live cell of the next generation, from those seen.
    GridBox RowsAhead() const;
    // The shape of the box's live cells, read from the grid or taken from the masks given.
    void Read(const CellGrid *pGrid, const LiveRows *pGiven, const GridBox &box, Shape &shape);
    std::optional<Settling> Observe(
        const CellGrid *pGrid, const LiveRows *pGiven, const GridBox &box, int nStep);
};

GridBox CSettleWatch::Store::RowsAhead() const
{
    // All of them, or the last box grown by one.
    if (nSeen < 2 || bBirthFromNothing)
        return GridBox::World();
    const Shape &last = shapes[nNewest];
    if (last.nPopulation == 0)
        return GridBox {};
    return { std::max(last.lo[0] - 1, 0), std::min(last.lo[0] + last.size[0], GRID_SIDE - 1),
        std::max(last.lo[1] - 1, 0), std::min(last.lo[1] + last.size[1], GRID_SIDE - 1) };
}

void CSettleWatch::Store::Read(
    const CellGrid *pGrid, const LiveRows *pGiven, const GridBox &box, Shape &shape)
{
    const int from[2] = { box.nX0, box.nY0 }, to[2] = { box.nX1, box.nY1 };
    const LiveRows &live = pGiven ? *pGiven : own;

    int lo[3] = { GRID_SIDE, GRID_SIDE, GRID_SIDE }, hi[3] = { -1, -1, -1 };
    std::uint64_t nAllLow = 0, nAllHigh = 0;
    int nPopulation = 0;
    for (int x = from[0]; x <= to[0]; ++x) {
        int nLive = 0;
        if (pGiven) {
            nLive = pGiven->nPlaneLive[x];
        } else {
            RowMask *pRows = &own.rows[x][from[1]];
            nLive = readRows(&pGrid->cells[CellIndex(x, from[1], 0)], to[1] - from[1] + 1, pRows);
            if (nLive == 0)
                // The plane may lie inside the box between planes with cells.
                std::fill(pRows, pRows + (to[1] - from[1] + 1), RowMask { 0, 0 });
        }
        if (nLive == 0)
            continue;
        nPopulation += nLive;
        lo[0] = std::min(lo[0], x);
        hi[0] = x;
        for (int y = from[1]; y <= to[1]; ++y) {
            const RowMask &row = live.rows[x][y];
            if ((row.nLow | row.nHigh) == 0)
                continue;
            lo[1] = std::min(lo[1], y);
            hi[1] = std::max(hi[1], y);
            nAllLow |= row.nLow;
            nAllHigh |= row.nHigh;
        }
    }

    shape.nPopulation = nPopulation;
    if (nPopulation == 0) {
        shape = Shape { shape.nStep, 0, {}, {}, 0, 0, shape.pBits };
        return;
    }
    lo[2] = nAllLow ? std::countr_zero(nAllLow) : 64 + std::countr_zero(nAllHigh);
    hi[2] = nAllHigh ? 127 - std::countl_zero(nAllHigh) : 63 - std::countl_zero(nAllLow);
    for (int a = 0; a < 3; ++a) {
        shape.lo[a] = lo[a];
        shape.size[a] = hi[a] - lo[a] + 1;
    }

    // Each row of the box, shifted down to its first z, as size[2] bits.
    const int nDepth = shape.size[2];
    const int nShift = lo[2];
    BitWriter writer { shape.pBits,
        0xCBF29CE484222325ULL
            ^ static_cast<std::uint64_t>(
                (shape.size[0] * GRID_SIDE + shape.size[1]) * GRID_SIDE + nDepth) };
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y) {
            const RowMask &row = live.rows[x][y];
            std::uint64_t nFirst, nRest;
            if (nShift == 0) {
                nFirst = row.nLow;
                nRest = row.nHigh;
            } else if (nShift < 64) {
                nFirst = (row.nLow >> nShift) | (row.nHigh << (64 - nShift));
                nRest = row.nHigh >> nShift;
            } else {
                nFirst = row.nHigh >> (nShift - 64);
                nRest = 0;
            }
            if (nDepth < 64) {
                writer.Put(nFirst & ((std::uint64_t { 1 } << nDepth) - 1), nDepth);
            } else {
                writer.Put(nFirst, 64);
                if (nDepth > 64)
                    writer.Put(nRest, nDepth - 64);
            }
        }
    writer.Flush();
    shape.nWords = static_cast<int>(writer.pWord - shape.pBits);
    shape.nHash = writer.nHash;
}

CSettleWatch::CSettleWatch(CGenerationStep::Code code)
    : m_pStore(std::make_unique<Store>(code))
{ }

CSettleWatch::~CSettleWatch() = default;

void CSettleWatch::Reset(const RuleSettings &rules)
{
    m_pStore->nKept = 0;
    m_pStore->nSeen = 0;
    m_pStore->bBirthFromNothing = BirthFromNothing(rules);
}

std::optional<Settling> CSettleWatch::Observe(const CellGrid &grid, int nStep)
{
    return m_pStore->Observe(&grid, nullptr, m_pStore->RowsAhead(), nStep);
}

std::optional<Settling> CSettleWatch::Observe(const CellGrid &grid, const GridBox &box, int nStep)
{
    return m_pStore->Observe(&grid, nullptr, box, nStep);
}

std::optional<Settling> CSettleWatch::Observe(const LiveRows &live, const GridBox &box, int nStep)
{
    return m_pStore->Observe(nullptr, &live, box, nStep);
}

std::optional<Settling> CSettleWatch::Store::Observe(
    const CellGrid *pGrid, const LiveRows *pGiven, const GridBox &box, int nStep)
{
    Store &s = *this;
    // At most HISTORY of the HISTORY + 1 slots are remembered, so the one after the newest is
    // free: the new shape goes there and the oldest drops out once it is compared.
    const int nSlot = (s.nNewest + 1) % (HISTORY + 1);
    Shape &shape = s.shapes[nSlot];
    shape.nStep = nStep;
    s.Read(pGrid, pGiven, box, shape);
    ++s.nSeen;

    std::optional<Settling> settling;
    for (int nBack = 0; nBack < s.nKept && !settling; ++nBack) {
        const Shape &old = s.shapes[(s.nNewest - nBack + HISTORY + 1) % (HISTORY + 1)];
        if (shape.SameCells(old))
            settling = Settling { nStep, nStep - old.nStep, shape.lo[0] - old.lo[0],
                shape.lo[1] - old.lo[1], shape.lo[2] - old.lo[2] };
    }
    s.nNewest = nSlot;
    s.nKept = std::min(s.nKept + 1, HISTORY);
    return settling;
}
