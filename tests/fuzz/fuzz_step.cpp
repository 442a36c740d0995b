// SPDX-License-Identifier: MIT

// libFuzzer target: the fast generation step against the rule applied literally, cell by cell
// (built by the "fuzz" preset; scripts/fuzz.sh runs it).
//
// An input places up to 216 cells in a box of 6 x 6 x 6 somewhere in the world (at its faces,
// edges and corners as often as inside), with thresholds that take any 32-bit value, states that
// include the transient and odd ones, ages near the wrap, one of the four neighbourhoods and one
// to three generations (mostly one). The reference follows the colony in a small copy of the box
// and the rim the generations can reach; only that region is compared, and only it is cleared
// afterwards, so an input costs little more than the fast steps themselves. A birth count of 0
// makes every empty cell of the world come alive; those inputs run one generation and are compared
// over the whole grid. The census each generation reports (population, ages, births, deaths) is
// checked against the reference too.
//
// Each input runs twice: in one grid by the step over the whole world, in another by the step on
// the colony's rows, which must also leave the rows of the reference's cells after every
// generation and the masks of their live cells.

#include "cellgrid.h"
#include "census.h"
#include "generationstep.h"
#include "gridbox.h"
#include "rulesettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int BOX = 6;
constexpr int MAX_STEPS = 3;

class CInput
{
public:
    CInput(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool Empty() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int32_t Int32()
    {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n = n << 8 | Byte();
        return static_cast<std::int32_t>(n);
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Mostly counts a neighbourhood can have, sometimes anything at all.
std::int32_t Threshold(CInput &in)
{
    const std::uint8_t b = in.Byte();
    return b < 224 ? std::int32_t(b % 30) - 1 : in.Int32();
}

// As a threshold, but 0 (every empty cell of the world is born, the slow comparison) is rare.
std::int32_t BirthCount(CInput &in)
{
    const std::uint8_t b = in.Byte();
    if (b < 224)
        return 1 + b % 28;
    return b < 226 ? 224 - b : in.Int32();
}

std::int32_t State(CInput &in)
{
    const std::uint8_t b = in.Byte();
    if (b < 150)
        return CELL_ALIVE;
    if (b < 170)
        return CELL_EMPTY;
    if (b < 190)
        return CELL_DYING;
    if (b < 210)
        return CELL_NEWBORN;
    return b < 230 ? std::int32_t(b % 8) - 3 : in.Int32();
}

std::int32_t Age(CInput &in)
{
    const std::uint8_t b = in.Byte();
    if (b < 96)
        return b % 4;
    if (b < 160)
        return INT32_MAX - b % 3;
    if (b < 192)
        return INT32_MIN + b % 3;
    return in.Int32();
}

// Where the box starts on one axis: at either face as often as anywhere.
int Origin(CInput &in)
{
    const std::uint8_t b = in.Byte();
    switch (b & 3) {
    case 0:
        return 0;
    case 1:
        return GRID_SIDE - BOX;
    default:
        return (b >> 2) % (GRID_SIDE - BOX + 1);
    }
}

bool CountsIn(int dx, int dy, int dz, int nPlane)
{
    switch (nPlane) {
    case PLANE_XY:
        return dz == 0;
    case PLANE_XZ:
        return dy == 0;
    case PLANE_ZY:
        return dx == 0;
    default:
        return true;
    }
}

// A box of world cells, inclusive, clipped to the world.
struct Region
{
    int lo[3], hi[3];

    Region Grown(int n) const
    {
        Region r = *this;
        for (int a = 0; a < 3; ++a) {
            r.lo[a] = std::max(0, lo[a] - n);
            r.hi[a] = std::min(GRID_SIDE - 1, hi[a] + n);
        }
        return r;
    }
    bool Contains(int x, int y, int z) const
    {
        return x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1] && z >= lo[2] && z <= hi[2];
    }
    bool operator==(const Region &) const = default;
    template<class F> void ForEach(F f) const
    {
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z)
                    f(x, y, z);
    }
};

// The colony within a region; every cell outside it is empty with age 0.
class CLocalColony
{
public:
    explicit CLocalColony(const Region &region)
        : m_region(region)
        , m_cells(Side(0) * Side(1) * Side(2), Cell { CELL_EMPTY, 0 })
    { }

    const Region &Area() const { return m_region; }
    Cell At(int x, int y, int z) const
    {
        return m_region.Contains(x, y, z) ? m_cells[Index(x, y, z)] : Cell { CELL_EMPTY, 0 };
    }
    Cell &Ref(int x, int y, int z) { return m_cells[Index(x, y, z)]; }
    // The rows that hold its cells whose state is not empty.
    GridBox Rows() const
    {
        GridBox box;
        m_region.ForEach([&](int x, int y, int z) {
            if (At(x, y, z).nState != CELL_EMPTY)
                box.Include(x, y);
        });
        return box;
    }

    // One generation exactly as the rule is worded: a live-neighbour count over the previous
    // generation (a state above 0 is live), then the classification and the commit.
    CLocalColony Next(const RuleSettings &rules) const
    {
        CLocalColony next(m_region.Grown(1));
        next.m_region.ForEach([&](int x, int y, int z) {
            int k = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        if ((dx | dy | dz) != 0 && CountsIn(dx, dy, dz, rules.nPlane)
                            && InGrid(x + dx, y + dy, z + dz)
                            && At(x + dx, y + dy, z + dz).nState > 0)
                            ++k;
            Cell cell = At(x, y, z);
            if (cell.nState == CELL_ALIVE && (k <= rules.nDeathLow || k >= rules.nDeathHigh))
                cell.nState = CELL_DYING;
            else if (cell.nState == CELL_EMPTY && k == rules.nBirth)
                cell.nState = CELL_NEWBORN;
            if (cell.nState == CELL_DYING)
                cell = Cell { CELL_EMPTY, 0 };
            else if (cell.nState == CELL_NEWBORN)
                cell.nState = CELL_ALIVE;
            if (cell.nState != CELL_EMPTY)
                cell.nAge = AgeByOne(cell.nAge);
            next.Ref(x, y, z) = cell;
        });
        return next;
    }

private:
    int Side(int a) const { return m_region.hi[a] - m_region.lo[a] + 1; }
    std::size_t Index(int x, int y, int z) const
    {
        return (std::size_t(x - m_region.lo[0]) * Side(1) + (y - m_region.lo[1])) * Side(2)
            + (z - m_region.lo[2]);
    }

    Region m_region;
    std::vector<Cell> m_cells;
};

// What a generation reported, worked out from the reference: the census of the new generation
// and the cells that appeared and vanished. Every cell outside next's region is empty before
// and after, except nOutsideBorn cells born with age 1.
GenerationCensus ExpectedCensus(
    const CLocalColony &prev, const CLocalColony &next, int nOutsideBorn)
{
    GenerationCensus expected;
    Census &census = expected.census;
    const auto count = [&](std::int32_t nAge) {
        ++census.nPopulation;
        census.nOldest = std::max(census.nOldest, nAge);
        census.nYoungest = std::min(census.nYoungest, nAge);
    };
    next.Area().ForEach([&](int x, int y, int z) {
        const bool bBefore = prev.At(x, y, z).nState != CELL_EMPTY;
        const Cell after = next.At(x, y, z);
        if (after.nState != CELL_EMPTY)
            count(after.nAge);
        expected.nBirths += !bBefore && after.nState != CELL_EMPTY;
        expected.nDeaths += bBefore && after.nState == CELL_EMPTY;
    });
    if (nOutsideBorn > 0) {
        census.nPopulation += nOutsideBorn - 1;
        count(1);
        expected.nBirths += nOutsideBorn;
    }
    return expected;
}

[[noreturn]] void FailCensus(const GenerationCensus &got, const GenerationCensus &expected)
{
    std::fprintf(stderr,
        "fuzz_step: census population %d oldest %d youngest %d births %d deaths %d, expected "
        "%d %d %d %d %d\n",
        got.census.nPopulation, got.census.nOldest, got.census.nYoungest, got.nBirths, got.nDeaths,
        expected.census.nPopulation, expected.census.nOldest, expected.census.nYoungest,
        expected.nBirths, expected.nDeaths);
    std::abort();
}

void CheckCensus(const GenerationCensus &got, const GenerationCensus &expected)
{
    if (got.census.nPopulation != expected.census.nPopulation
        || got.census.nOldest != expected.census.nOldest
        || got.census.nYoungest != expected.census.nYoungest || got.nBirths != expected.nBirths
        || got.nDeaths != expected.nDeaths)
        FailCensus(got, expected);
}

[[noreturn]] void Fail(int x, int y, int z, const Cell &got, const Cell &expected)
{
    std::fprintf(stderr,
        "fuzz_step: cell (%d, %d, %d) is state %d age %d, expected state %d age %d\n", x, y, z,
        got.nState, got.nAge, expected.nState, expected.nAge);
    std::abort();
}

void CheckRows(const GridBox &got, const GridBox &expected)
{
    if (got == expected)
        return;
    std::fprintf(stderr,
        "fuzz_step: rows x %d..%d y %d..%d after the generation, expected x %d..%d y %d..%d\n",
        got.nX0, got.nX1, got.nY0, got.nY1, expected.nX0, expected.nX1, expected.nY0, expected.nY1);
    std::abort();
}

// The masks the step left for the rows of the new generation against the reference's live cells.
void CheckMasks(const LiveRows &live, const GridBox &rows, const CLocalColony &colony)
{
    for (int x = rows.nX0; x <= rows.nX1; ++x)
        for (int y = rows.nY0; y <= rows.nY1; ++y) {
            RowMask expected { 0, 0 };
            for (int z = 0; z < GRID_SIDE; ++z)
                if (colony.At(x, y, z).nState > 0)
                    (z < 64 ? expected.nLow : expected.nHigh) |= std::uint64_t { 1 } << (z % 64);
            if (live.rows[x][y].nLow != expected.nLow || live.rows[x][y].nHigh != expected.nHigh) {
                std::fprintf(stderr, "fuzz_step: the live mask of row x %d y %d is wrong\n", x, y);
                std::abort();
            }
        }
}

void CheckCell(const Cell &got, int x, int y, int z, const Cell &expected)
{
    if (got.nState != expected.nState || got.nAge != expected.nAge)
        Fail(x, y, z, got, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The grids stay empty between inputs: each input clears what it wrote. The whole-world step
    // runs in grid, the step on the colony's rows in boxed.
    static const std::unique_ptr<CellGrid> grid = AllocateGrid();
    static const std::unique_ptr<CellGrid> boxed = AllocateGrid();
    static CGenerationStep fastest(CGenerationStep::Code::Fastest);
    static CGenerationStep portable(CGenerationStep::Code::Portable);
    static const std::unique_ptr<LiveRows> live = std::make_unique<LiveRows>();

    CInput in(data, size);
    RuleSettings rules;
    rules.nBirth = BirthCount(in);
    rules.nDeathLow = Threshold(in);
    rules.nDeathHigh = Threshold(in);
    const std::uint8_t mode = in.Byte();
    rules.nPlane = mode % 4;
    // Mostly one generation (each costs a whole fast step), sometimes up to MAX_STEPS.
    const int nSteps = (mode & 0x0C) != 0x0C ? 1 : 2 + (mode >> 4) % (MAX_STEPS - 1);
    CGenerationStep &step = (mode & 0x80) != 0 ? portable : fastest;
    CGenerationStep &boxStep = (mode & 0x40) != 0 ? portable : fastest;

    Region box;
    for (int a = 0; a < 3; ++a) {
        box.lo[a] = Origin(in);
        box.hi[a] = box.lo[a] + BOX - 1;
    }
    CLocalColony colony(box);
    while (!in.Empty()) {
        const std::uint8_t at = in.Byte();
        const std::uint8_t at2 = in.Byte();
        const int x = box.lo[0] + at % BOX, y = box.lo[1] + at / BOX % BOX,
                  z = box.lo[2] + at2 % BOX;
        const Cell cell { State(in), Age(in) };
        colony.Ref(x, y, z) = cell;
        CellAt(*grid, x, y, z) = cell;
        CellAt(*boxed, x, y, z) = cell;
    }
    GridBox rows = colony.Rows();

    if (rules.nBirth == 0) {
        // Every empty cell with no live neighbour is born, all over the world: one generation,
        // the region as the reference has it and every other cell newly alive.
        const GenerationCensus reported = step.Advance(*grid, rules);
        const GenerationCensus reportedInRows = boxStep.Advance(*boxed, rows, rules);
        const CLocalColony next = colony.Next(rules);
        const Region &area = next.Area();
        const int nArea = (area.hi[0] - area.lo[0] + 1) * (area.hi[1] - area.lo[1] + 1)
            * (area.hi[2] - area.lo[2] + 1);
        const GenerationCensus expected = ExpectedCensus(colony, next, GRID_CELLS - nArea);
        CheckCensus(reported, expected);
        CheckCensus(reportedInRows, expected);
        // Every cell outside the region is alive, so every row holds one.
        CheckRows(rows, GridBox::World());
        for (int x = 0; x < GRID_SIDE; ++x)
            for (int y = 0; y < GRID_SIDE; ++y)
                for (int z = 0; z < GRID_SIDE; ++z) {
                    const Cell expectedCell
                        = next.Area().Contains(x, y, z) ? next.At(x, y, z) : Cell { CELL_ALIVE, 1 };
                    CheckCell(CellAt(*grid, x, y, z), x, y, z, expectedCell);
                    CheckCell(CellAt(*boxed, x, y, z), x, y, z, expectedCell);
                }
        ClearGrid(*grid);
        ClearGrid(*boxed);
        return 0;
    }

    for (int i = 0; i < nSteps; ++i) {
        const GenerationCensus reported = step.Advance(*grid, rules);
        const GenerationCensus reportedInRows = boxStep.Advance(*boxed, rows, rules, live.get());
        CLocalColony next = colony.Next(rules);
        const GenerationCensus expected = ExpectedCensus(colony, next, 0);
        CheckCensus(reported, expected);
        CheckCensus(reportedInRows, expected);
        CheckRows(rows, next.Rows());
        CheckMasks(*live, rows, next);
        colony = std::move(next);
    }
    // Beyond the reach of the generations nothing may change; one more ring checks that. The
    // step on the colony's rows writes whole rows along z: those are checked from wall to wall.
    const Region ring = colony.Area().Grown(1);
    ring.ForEach([&](int x, int y, int z) {
        CheckCell(CellAt(*grid, x, y, z), x, y, z, colony.At(x, y, z));
        CellAt(*grid, x, y, z) = Cell { CELL_EMPTY, 0 };
    });
    for (int x = ring.lo[0]; x <= ring.hi[0]; ++x)
        for (int y = ring.lo[1]; y <= ring.hi[1]; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                CheckCell(CellAt(*boxed, x, y, z), x, y, z, colony.At(x, y, z));
                CellAt(*boxed, x, y, z) = Cell { CELL_EMPTY, 0 };
            }
    return 0;
}
