// SPDX-License-Identifier: MIT

#include "stepimplementations.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>

// The rule, the neighbourhoods and the boundaries, checked on every implementation of the step
// against expectations worked out from the rule itself.

namespace {

struct Pos
{
    int x, y, z;
};

Pos operator+(Pos a, Pos b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}

bool InGrid(Pos p)
{
    return ::InGrid(p.x, p.y, p.z);
}

Cell &At(CellGrid &grid, Pos p)
{
    return CellAt(grid, p.x, p.y, p.z);
}

// Whether the offset (dx, dy, dz), each of -1, 0 and 1, leads to a neighbour in the mode: a plane
// mode keeps those that stay in its plane.
bool IsNeighbourOffset(int dx, int dy, int dz, int nPlane)
{
    const bool bInPlane = nPlane == PLANE_3D || (nPlane == PLANE_XY && dz == 0)
        || (nPlane == PLANE_XZ && dy == 0) || (nPlane == PLANE_ZY && dx == 0);
    return bInPlane && (dx != 0 || dy != 0 || dz != 0);
}

// The neighbour offsets of a mode.
const std::vector<Pos> &Offsets(int nPlane)
{
    static const auto table = [] {
        std::vector<std::vector<Pos>> modes(4);
        for (int nMode = PLANE_3D; nMode <= PLANE_ZY; ++nMode)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        if (IsNeighbourOffset(dx, dy, dz, nMode))
                            modes[nMode].push_back({ dx, dy, dz });
        return modes;
    }();
    return table.at(nPlane);
}

bool IsNeighbour(Pos a, Pos b, int nPlane)
{
    const int dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const bool bNear = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && dz >= -1 && dz <= 1;
    return bNear && IsNeighbourOffset(dx, dy, dz, nPlane);
}

// How many of c - 1, c, c + 1 are coordinates.
int Span(int c)
{
    return c == 0 || c == GRID_SIDE - 1 ? 2 : 3;
}

int PossibleNeighbours(Pos p, int nPlane)
{
    switch (nPlane) {
    case PLANE_XY:
        return Span(p.x) * Span(p.y) - 1;
    case PLANE_XZ:
        return Span(p.x) * Span(p.z) - 1;
    case PLANE_ZY:
        return Span(p.y) * Span(p.z) - 1;
    default:
        return Span(p.x) * Span(p.y) * Span(p.z) - 1;
    }
}

struct StepCase
{
    std::string name;
    RuleSettings rules;
    bool bFullCube = false; // every cell alive before the step; else only the cells in live
    std::vector<Pos> live;
    std::function<int(Pos)> expect; // after the step: 1 alive, 0 empty, -1 not checked
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr Pos CENTRE { 35, 35, 35 };

// Cell CENTRE, live or empty, with its first k 3D neighbours alive.
StepCase Threshold(std::string name, RuleSettings rules, bool bCentreLive, int k, bool bAliveAfter)
{
    StepCase c { std::move(name), rules };
    const std::vector<Pos> &offsets = Offsets(PLANE_3D);
    for (int i = 0; i < k; ++i)
        c.live.push_back(CENTRE + offsets[i]);
    if (bCentreLive)
        c.live.push_back(CENTRE);
    c.expect = [bAliveAfter](Pos p) {
        return p.x == CENTRE.x && p.y == CENTRE.y && p.z == CENTRE.z ? int(bAliveAfter) : -1;
    };
    return c;
}

// A lone live cell under birth count 1: it dies, and exactly its neighbours come alive.
StepCase LoneBirth(std::string name, int nPlane, Pos cell)
{
    StepCase c { std::move(name), RuleSettings { 1, 3, 12, nPlane }, false, { cell } };
    c.expect = [cell, nPlane](Pos p) { return int(IsNeighbour(cell, p, nPlane)); };
    return c;
}

// A full cube under limits that let a cell live only with exactly n live neighbours: the cells
// with n possible neighbours survive, every other one dies.
StepCase FullCubeExactly(std::string name, int nPlane, int n)
{
    StepCase c { std::move(name), RuleSettings { 9, n - 1, n + 1, nPlane }, true };
    c.expect = [nPlane, n](Pos p) { return int(PossibleNeighbours(p, nPlane) == n); };
    return c;
}

StepCase FullCube(std::string name, RuleSettings rules, bool bAllSurvive)
{
    StepCase c { std::move(name), rules, true };
    c.expect = [bAllSurvive](Pos) { return int(bAllSurvive); };
    return c;
}

std::vector<StepCase> Cases()
{
    const RuleSettings rules3D {};
    std::vector<StepCase> cases = {
        Threshold("EmptyWith8StaysEmpty", rules3D, false, 8, false),
        Threshold("EmptyWith9IsBorn", rules3D, false, 9, true),
        Threshold("EmptyWith10StaysEmpty", rules3D, false, 10, false),
        Threshold("LiveWith3Dies", rules3D, true, 3, false),
        Threshold("LiveWith4Survives", rules3D, true, 4, true),
        Threshold("LiveWith11Survives", rules3D, true, 11, true),
        Threshold("LiveWith12Dies", rules3D, true, 12, false),
        Threshold("BirthCountAbove26NeverGivesBirth", RuleSettings { 27, 3, 12, PLANE_3D }, false,
            26, false),
        // All 26 around are alive but only 8 of them are in the plane, under birth count 9.
        Threshold(
            "XYBirthCount9NeverGivesBirth", RuleSettings { 9, 3, 12, PLANE_XY }, false, 26, false),
        Threshold(
            "XYLiveWith8InPlaneSurvives", RuleSettings { 9, 3, 12, PLANE_XY }, true, 26, true),
        // The first 9 lie in the plane x - 1, none in the cell's own.
        Threshold("ZYLiveWithNoneInPlaneDies", RuleSettings { 9, 3, 12, PLANE_ZY }, true, 9, false),

        LoneBirth("CornerOrigin", PLANE_3D, { 0, 0, 0 }),
        LoneBirth("CornerFar", PLANE_3D, { 69, 69, 69 }),
        LoneBirth("Edge", PLANE_3D, { 0, 35, 69 }),
        LoneBirth("Face", PLANE_3D, { 35, 69, 35 }),
        LoneBirth("Interior", PLANE_3D, CENTRE),
        // Cells next to these in storage, across a face, are no neighbours: (5, 5, 0) follows
        // (5, 4, 69), (5, 0, 0) follows (4, 69, 69).
        LoneBirth("EndOfRow", PLANE_3D, { 5, 4, 69 }),
        LoneBirth("StartOfRow", PLANE_3D, { 5, 5, 0 }),
        LoneBirth("EndOfPlane", PLANE_3D, { 4, 69, 69 }),
        LoneBirth("StartOfPlane", PLANE_3D, { 5, 0, 0 }),
        LoneBirth("XYCorner", PLANE_XY, { 0, 69, 12 }),
        LoneBirth("XYInterior", PLANE_XY, CENTRE),
        LoneBirth("XZEndOfRow", PLANE_XZ, { 69, 4, 69 }),
        LoneBirth("XZInterior", PLANE_XZ, CENTRE),
        LoneBirth("ZYEndOfRow", PLANE_ZY, { 35, 4, 69 }),
        LoneBirth("ZYStartOfPlane", PLANE_ZY, { 5, 0, 0 }),

        FullCubeExactly("FullCubeCornersHave7", PLANE_3D, 7),
        FullCubeExactly("FullCubeEdgesHave11", PLANE_3D, 11),
        FullCubeExactly("FullCubeFacesHave17", PLANE_3D, 17),
        FullCubeExactly("FullCubeInteriorHas26", PLANE_3D, 26),
        FullCubeExactly("FullCubeXYCornersHave3", PLANE_XY, 3),
        FullCubeExactly("FullCubeXYEdgesHave5", PLANE_XY, 5),
        FullCubeExactly("FullCubeXYInteriorHas8", PLANE_XY, 8),
        FullCubeExactly("FullCubeXZCornersHave3", PLANE_XZ, 3),
        FullCubeExactly("FullCubeXZEdgesHave5", PLANE_XZ, 5),
        FullCubeExactly("FullCubeZYCornersHave3", PLANE_ZY, 3),
        FullCubeExactly("FullCubeZYEdgesHave5", PLANE_ZY, 5),

        // Both limits kill, so a lower limit at or above the upper one less 1 leaves no survivor.
        FullCube("LowOneBelowHighKillsAll", RuleSettings { 9, 16, 17, PLANE_3D }, false),
        FullCube("LowEqualsHighKillsAll", RuleSettings { 9, 11, 11, PLANE_3D }, false),
        FullCube("LowAboveHighKillsAll", RuleSettings { 9, 20, 8, PLANE_XY }, false),
        FullCube("NonPositiveHighKillsAll", RuleSettings { 9, -5, 0, PLANE_3D }, false),
        FullCube(
            "ExtremeLimitsKeepAll", RuleSettings { INT_MIN, INT_MIN, INT_MAX, PLANE_3D }, true),
    };

    StepCase column { "XYColumnActsAsSingleCells", RuleSettings { 1, 3, 12, PLANE_XY } };
    for (int z = 0; z < GRID_SIDE; ++z)
        column.live.push_back({ 35, 35, z });
    column.expect = [](Pos p) { return int(IsNeighbour({ 35, 35, p.z }, p, PLANE_XY)); };
    cases.push_back(column);

    // Birth count 0: every empty cell without a live neighbour comes alive, in every plane.
    for (int nPlane : { PLANE_3D, PLANE_XZ, PLANE_ZY }) {
        StepCase c { "BirthZeroFillsTheWorldMode" + std::to_string(nPlane),
            RuleSettings { 0, 3, 12, nPlane }, false, { CENTRE } };
        c.expect = [nPlane](Pos p) {
            return int(!IsNeighbour(CENTRE, p, nPlane)
                && !(p.x == CENTRE.x && p.y == CENTRE.y && p.z == CENTRE.z));
        };
        cases.push_back(c);
    }

    StepCase empty { "EmptyWorldStaysEmpty", rules3D };
    empty.expect = [](Pos) { return 0; };
    cases.push_back(empty);
    StepCase negativeBirth { "NegativeBirthCountNeverGivesBirth",
        RuleSettings { -1, 3, 12, PLANE_3D }, false, { CENTRE } };
    negativeBirth.expect = [](Pos) { return 0; };
    cases.push_back(negativeBirth);
    return cases;
}

class StepRule : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(StepRule, LeavesTheExpectedCells)
{
    const StepCase &c = GetParam();
    auto start = AllocateGrid();
    for (Cell &cell : start->cells)
        cell.nState = c.bFullCube ? CELL_ALIVE : CELL_EMPTY;
    for (const Pos &p : c.live)
        At(*start, p).nState = CELL_ALIVE;
    std::vector<signed char> expected(GRID_CELLS);
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z)
                expected[CellIndex(x, y, z)] = static_cast<signed char>(c.expect({ x, y, z }));

    for (const NamedStep &step : AllSteps()) {
        SCOPED_TRACE(step.name);
        auto grid = std::make_unique<CellGrid>(*start);
        step.advance(*grid, c.rules);
        // Every cell starts at age 0, so a cell alive afterwards has age 1 and any other age 0.
        const Cell *cells = grid->cells;
        const signed char *pExpected = expected.data();
        int nWrong = 0, nFirst = -1;
        for (int i = 0; i < GRID_CELLS; ++i) {
            if (pExpected[i] >= 0
                && (cells[i].nState != pExpected[i] || cells[i].nAge != pExpected[i]))
                nFirst = nWrong++ == 0 ? i : nFirst;
        }
        EXPECT_EQ(nWrong, 0) << "first wrong: " << (nFirst < 0 ? "none" : CellText(*grid, nFirst));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StepRule, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<StepCase> &info) { return info.param.name; });

// The literal two passes with the classification visiting the cells backwards.
void ReverseOrderStep(CellGrid &grid, const RuleSettings &rules)
{
    for (int x = GRID_SIDE - 1; x >= 0; --x)
        for (int y = GRID_SIDE - 1; y >= 0; --y)
            for (int z = GRID_SIDE - 1; z >= 0; --z) {
                int k = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            const int nx = x + dx, ny = y + dy, nz = z + dz;
                            if (IsNeighbourOffset(dx, dy, dz, rules.nPlane) && ::InGrid(nx, ny, nz))
                                k += grid.cells[CellIndex(nx, ny, nz)].nState > 0;
                        }
                Cell &cell = grid.cells[CellIndex(x, y, z)];
                if (cell.nState == CELL_ALIVE && (k <= rules.nDeathLow || k >= rules.nDeathHigh))
                    cell.nState = CELL_DYING;
                else if (cell.nState == CELL_EMPTY && k == rules.nBirth)
                    cell.nState = CELL_NEWBORN;
            }
    for (Cell &cell : grid.cells) {
        if (cell.nState == CELL_DYING)
            cell = Cell { CELL_EMPTY, 0 };
        else if (cell.nState == CELL_NEWBORN)
            cell.nState = CELL_ALIVE;
        if (cell.nState != CELL_EMPTY)
            cell.nAge = AgeByOne(cell.nAge);
    }
}

TEST(Step, OutcomeDoesNotDependOnTheVisitingOrder)
{
    auto start = AllocateGrid();
    std::mt19937_64 random(7);
    for (Cell &cell : start->cells) {
        const auto n = random() % 100;
        cell.nState = n < 30 ? CELL_ALIVE
            : n == 30        ? CELL_DYING
            : n == 31        ? CELL_NEWBORN
                             : CELL_EMPTY;
    }
    auto reversed = std::make_unique<CellGrid>(*start);
    const RuleSettings rules { 5, 3, 12, PLANE_3D };
    ReverseOrderStep(*reversed, rules);
    for (const NamedStep &step : AllSteps()) {
        SCOPED_TRACE(step.name);
        auto grid = std::make_unique<CellGrid>(*start);
        step.advance(*grid, rules);
        EXPECT_EQ(Difference(*grid, *reversed), "");
    }
}

// Cells a little apart so that the small scenes below do not touch one another.
struct Scene
{
    std::unique_ptr<CellGrid> grid = AllocateGrid();

    // An empty (or given) cell with n live 3D neighbours, the last of which has state nLast.
    void Surround(Pos p, int n, std::int32_t nLast = CELL_ALIVE)
    {
        const std::vector<Pos> &offsets = Offsets(PLANE_3D);
        for (int i = 0; i < n; ++i)
            At(*grid, p + offsets[i]).nState = i == n - 1 ? nLast : CELL_ALIVE;
    }
};

struct Expected
{
    Pos p;
    Cell cell;
};

void ExpectCells(const CellGrid &start, const std::vector<Expected> &expected)
{
    for (const NamedStep &step : AllSteps()) {
        SCOPED_TRACE(step.name);
        auto grid = std::make_unique<CellGrid>(start);
        step.advance(*grid, RuleSettings {});
        for (const Expected &e : expected) {
            const Cell &cell = At(*grid, e.p);
            EXPECT_TRUE(cell.nState == e.cell.nState && cell.nAge == e.cell.nAge)
                << "at (" << e.p.x << ", " << e.p.y << ", " << e.p.z << "): state " << cell.nState
                << " age " << cell.nAge << ", expected state " << e.cell.nState << " age "
                << e.cell.nAge;
        }
    }
}

TEST(Step, OtherStatesBehaveByValue)
{
    Scene s;
    At(*s.grid, { 10, 10, 10 }) = Cell { CELL_DYING, 7 };
    At(*s.grid, { 10, 10, 30 }) = Cell { CELL_NEWBORN, 4 };
    At(*s.grid, { 10, 30, 10 }) = Cell { 5, 9 }; // alone, yet only state 1 dies
    At(*s.grid, { 10, 30, 30 }) = Cell { -3, 2 }; // 9 live neighbours, yet only state 0 is born
    s.Surround({ 10, 30, 30 }, 9);
    s.Surround({ 30, 10, 10 }, 9, CELL_DYING); // 2 counts as live: 9
    s.Surround({ 30, 10, 30 }, 9, 5); // so does 5
    s.Surround({ 30, 30, 10 }, 9, CELL_NEWBORN); // -1 does not: 8
    s.Surround({ 30, 30, 30 }, 9, -3); // nor does -3
    ExpectCells(*s.grid,
        {
            { { 10, 10, 10 }, { CELL_EMPTY, 0 } },
            { { 10, 10, 30 }, { CELL_ALIVE, 5 } },
            { { 10, 30, 10 }, { 5, 10 } },
            { { 10, 30, 30 }, { -3, 3 } },
            { { 30, 10, 10 }, { CELL_ALIVE, 1 } },
            { { 30, 10, 30 }, { CELL_ALIVE, 1 } },
            { { 30, 30, 10 }, { CELL_EMPTY, 0 } },
            { { 30, 30, 30 }, { CELL_EMPTY, 0 } },
        });
}

TEST(Step, AgesFollowTheCellsAndWrap)
{
    Scene s;
    At(*s.grid, { 10, 10, 10 }) = Cell { CELL_ALIVE, 6 }; // survives with 4
    s.Surround({ 10, 10, 10 }, 4);
    At(*s.grid, { 10, 10, 30 }) = Cell { CELL_ALIVE, 50 }; // dies alone
    At(*s.grid, { 10, 30, 10 })
        = Cell { CELL_EMPTY, 41 }; // a slot emptied by the editor, born into
    s.Surround({ 10, 30, 10 }, 9);
    s.Surround({ 10, 30, 30 }, 9); // a fresh slot, born into
    At(*s.grid, { 10, 50, 10 }) = Cell { CELL_EMPTY, 13 }; // stays empty and keeps its age
    At(*s.grid, { 30, 10, 10 }) = Cell { CELL_ALIVE, INT_MAX };
    s.Surround({ 30, 10, 10 }, 5);
    At(*s.grid, { 30, 10, 30 }) = Cell { CELL_EMPTY, INT_MAX };
    s.Surround({ 30, 10, 30 }, 9);
    At(*s.grid, { 30, 30, 10 }) = Cell { 7, INT_MAX };
    At(*s.grid, { 30, 30, 30 }) = Cell { CELL_ALIVE, -1 }; // a file may bring any age
    s.Surround({ 30, 30, 30 }, 6);
    ExpectCells(*s.grid,
        {
            { { 10, 10, 10 }, { CELL_ALIVE, 7 } },
            { { 10, 10, 30 }, { CELL_EMPTY, 0 } },
            { { 10, 30, 10 }, { CELL_ALIVE, 42 } },
            { { 10, 30, 30 }, { CELL_ALIVE, 1 } },
            { { 10, 50, 10 }, { CELL_EMPTY, 13 } },
            { { 30, 10, 10 }, { CELL_ALIVE, INT_MIN } },
            { { 30, 10, 30 }, { CELL_ALIVE, INT_MIN } },
            { { 30, 30, 10 }, { 7, INT_MIN } },
            { { 30, 30, 30 }, { CELL_ALIVE, 0 } },
        });
}

// The figures a generation reports, worked out by hand, on every implementation (the literal one
// counts them apart from the step).
struct FiguresCase
{
    std::string name;
    RuleSettings rules;
    std::vector<Expected> start; // every other cell empty with age 0
    GenerationCensus figures;
};

void PrintTo(const FiguresCase &c, std::ostream *os)
{
    *os << c.name;
}

GenerationCensus Figures(int nPopulation, int nOldest, int nYoungest, int nBirths, int nDeaths)
{
    return { { nPopulation, nOldest, nYoungest }, nBirths, nDeaths };
}

// A 2x2x2 block of live cells, which stays as it is under the default rule (7 live neighbours
// each, and no empty cell around it has 9): the cell at the corner has age nCornerAge, the others
// nAge.
std::vector<Expected> Block(Pos corner, std::int32_t nAge, std::int32_t nCornerAge)
{
    std::vector<Expected> cells;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            for (int dz = 0; dz < 2; ++dz)
                cells.push_back({ corner + Pos { dx, dy, dz },
                    { CELL_ALIVE, dx + dy + dz == 0 ? nCornerAge : nAge } });
    return cells;
}

std::vector<FiguresCase> FiguresCases()
{
    const RuleSettings lifeXY { 3, 1, 4, PLANE_XY }; // born with 3, survives with 2 or 3
    return {
        { "EmptyWorld", RuleSettings {}, {}, Figures(0, -1, 100000, 0, 0) },
        // The lone cell dies and its 26 neighbours, fresh slots, are born at age 1.
        { "LoneCellSeedsItsNeighbours", RuleSettings { 1, 3, 12, PLANE_3D },
            { { CENTRE, { CELL_ALIVE, 7 } } }, Figures(26, 1, 1, 26, 1) },
        { "LoneCornerCellSeedsSeven", RuleSettings { 1, 3, 12, PLANE_3D },
            { { { 0, 0, 0 }, { CELL_ALIVE, 7 } } }, Figures(7, 1, 1, 7, 1) },
        // A row of three along y turns into a row along x: the middle survives and ages, the ends
        // die, two cells are born.
        { "BlinkerTurns", lifeXY,
            { { { 35, 34, 35 }, { CELL_ALIVE, 3 } }, { { 35, 35, 35 }, { CELL_ALIVE, 7 } },
                { { 35, 36, 35 }, { CELL_ALIVE, 3 } } },
            Figures(3, 8, 1, 2, 2) },
        // A birth into a slot that kept an age from an earlier life ages that age; the three
        // cells around it have no live neighbour and die.
        { "BirthIntoAUsedSlot", lifeXY,
            { { { 20, 20, 20 }, { CELL_ALIVE, 0 } }, { { 20, 22, 20 }, { CELL_ALIVE, 0 } },
                { { 22, 21, 20 }, { CELL_ALIVE, 0 } }, { { 21, 21, 20 }, { CELL_EMPTY, 41 } } },
            Figures(1, 42, 42, 1, 3) },
        // Alone, under the default rule: state 2 and state 1 die, state -1 comes alive without
        // being born, other states keep their values and age; none of them is a birth.
        { "OtherStatesByValue", RuleSettings {},
            { { { 10, 10, 10 }, { CELL_DYING, 7 } }, { { 10, 10, 30 }, { CELL_NEWBORN, 4 } },
                { { 10, 30, 10 }, { 5, 9 } }, { { 10, 30, 30 }, { -3, 2 } },
                { { 30, 10, 10 }, { CELL_ALIVE, 50 } }, { { 30, 10, 30 }, { CELL_EMPTY, 41 } } },
            Figures(3, 10, 3, 0, 2) },
        // Still blocks: the youngest age shown is never above 100000, the oldest has no bound.
        { "YoungestStopsAt100000", RuleSettings {}, Block({ 10, 10, 10 }, 150000, 2000000),
            Figures(8, 2000001, 100000, 0, 0) },
        // Ages wrap: the oldest cell becomes the youngest.
        { "AgesWrap", RuleSettings {}, Block({ 40, 50, 60 }, 5, INT_MAX),
            Figures(8, 6, INT_MIN, 0, 0) },
    };
}

class StepFigures : public ::testing::TestWithParam<FiguresCase>
{
};

TEST_P(StepFigures, ReportsTheNewGeneration)
{
    const FiguresCase &c = GetParam();
    auto start = AllocateGrid();
    for (const Expected &e : c.start)
        At(*start, e.p) = e.cell;
    for (const NamedStep &step : AllSteps()) {
        SCOPED_TRACE(step.name);
        auto grid = std::make_unique<CellGrid>(*start);
        EXPECT_EQ(FiguresText(step.advance(*grid, c.rules)), FiguresText(c.figures));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StepFigures, ::testing::ValuesIn(FiguresCases()),
    [](const ::testing::TestParamInfo<FiguresCase> &info) { return info.param.name; });

} // namespace
