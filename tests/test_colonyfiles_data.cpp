// SPDX-License-Identifier: MIT

#include "census.h"
#include "colonyfile.h"
#include "generationstep.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Colony files in tests/data whose outcome was worked out by hand: load as the Open command
// does (empty grid, then read), run a number of generations, compare the census and some cells.

namespace {

struct ExpectedCell
{
    int x, y, z;
    std::int32_t nState, nAge;
};

struct DataCase
{
    const char *pFile;
    RuleSettings rules;
    int nGenerations;
    // What reading the file meets.
    std::int64_t nStored;
    std::int64_t nSkipped;
    ColonyStop eStop;
    int nLoadedPopulation;
    // After the generations.
    int nPopulation;
    int nYoungest;
    int nOldest;
    std::vector<ExpectedCell> cells;
    bool bWrittenForm = false; // the file is exactly what WriteColony gives for what it holds
};

void PrintTo(const DataCase &c, std::ostream *os)
{
    *os << c.pFile;
}

const RuleSettings DEFAULTS {};
// Conway's B3/S23 within each plane of constant z: survival at 2 or 3, birth at 3.
const RuleSettings CONWAY_XY { 3, 1, 4, PLANE_XY };

std::string FileText(const std::string &sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

class ColonyDataFile : public testing::TestWithParam<DataCase>
{
};

TEST_P(ColonyDataFile, LoadsAndEvolvesAsWorkedOut)
{
    const DataCase &c = GetParam();
    const std::string sPath = std::string(ZORVEX_TEST_DATA) + "/" + c.pFile;
    std::ifstream in(sPath, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << sPath;

    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    const ColonyReadResult result = ReadColony(in, *grid);
    EXPECT_EQ(result.nStored, c.nStored);
    EXPECT_EQ(result.nSkipped, c.nSkipped);
    EXPECT_EQ(result.eStop, c.eStop);
    EXPECT_EQ(TakeCensus(*grid).nPopulation, c.nLoadedPopulation);
    if (c.bWrittenForm) {
        std::ostringstream out;
        WriteColony(*grid, out);
        EXPECT_EQ(out.str(), FileText(sPath));
    }

    CGenerationStep step;
    for (int i = 0; i < c.nGenerations; ++i)
        step.Advance(*grid, c.rules);
    const Census census = TakeCensus(*grid);
    EXPECT_EQ(census.nPopulation, c.nPopulation);
    EXPECT_EQ(census.nYoungest, c.nYoungest);
    EXPECT_EQ(census.nOldest, c.nOldest);
    for (const ExpectedCell &e : c.cells) {
        const Cell &cell = CellAt(*grid, e.x, e.y, e.z);
        EXPECT_EQ(cell.nState, e.nState)
            << "state of (" << e.x << ", " << e.y << ", " << e.z << ")";
        EXPECT_EQ(cell.nAge, e.nAge) << "age of (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ColonyDataFile,
    testing::Values(
        // 2x2x2 block at 10..11, ages 0..7 in grid order. Each cell has the other 7 as neighbours:
        // 3 < 7 < 12, it survives. An empty cell touching a face sees 4, an edge 2, a corner 1: no
        // birth at 9. Three generations add 3 to every age: 3..10.
        DataCase { .pFile = "block.zor",
            .rules = DEFAULTS,
            .nGenerations = 3,
            .nStored = 8,
            .nSkipped = 0,
            .eStop = ColonyStop::EndMark,
            .nLoadedPopulation = 8,
            .nPopulation = 8,
            .nYoungest = 3,
            .nOldest = 10,
            .cells = { { 10, 10, 10, 1, 3 }, { 11, 11, 11, 1, 10 }, { 12, 10, 10, 0, 0 } },
            .bWrittenForm = true },
        // 3x3x3 cube at x 20..22, y 30..32, z 40..42, all age 2; CRLF lines, tabs on some. One
        // generation: the centre sees 26 and a face centre 17 (two 3x3 layers less itself): both
        // die (>= 12). An edge middle sees 3x2x2-1 = 11 and a corner 2x2x2-1 = 7: the 20 survive,
        // age 3. Outside, the cell facing a face centre sees that whole 3x3 face, 9: six births,
        // age 0+1. Beside it, e.g. (20, 31, 39), sees 2x3 = 6: no birth. 20 + 6 = 26 cells.
        DataCase { .pFile = "cube_crlf.zor",
            .rules = DEFAULTS,
            .nGenerations = 1,
            .nStored = 27,
            .nSkipped = 0,
            .eStop = ColonyStop::EndMark,
            .nLoadedPopulation = 27,
            .nPopulation = 26,
            .nYoungest = 1,
            .nOldest = 3,
            .cells = { { 21, 31, 41, 0, 0 }, { 21, 31, 40, 0, 0 }, { 21, 30, 40, 1, 3 },
                { 20, 30, 40, 1, 3 }, { 21, 31, 39, 1, 1 }, { 23, 31, 41, 1, 1 },
                { 20, 31, 39, 0, 0 } } },
        // 2x2x2 block in the grid's corner 0..1, tabs, no end mark and a last record "2 2 2 1"
        // cut short (not stored). The grid's edge takes none of the block's 7 neighbours, so as
        // in block.zor all survive two generations: ages 5+2 and, for (0, 0, 0), 100+2.
        DataCase { .pFile = "corner_cutoff.zor",
            .rules = DEFAULTS,
            .nGenerations = 2,
            .nStored = 8,
            .nSkipped = 0,
            .eStop = ColonyStop::CutOffRecord,
            .nLoadedPopulation = 8,
            .nPopulation = 8,
            .nYoungest = 7,
            .nOldest = 102,
            .cells = { { 0, 0, 0, 1, 102 }, { 1, 1, 1, 1, 7 }, { 2, 2, 2, 0, 0 } } },
        // Blinker (30, 29..31, 5) under B3/S23 in XY; the centre's age is 555, an ordinary value
        // there. After the end mark comes a record for (30, 30, 6) and text: not read. Generation
        // 1: the centre has 2 neighbours and survives (556); the ends have 1 and die (age 0);
        // (29, 30) and (31, 30) see all three and are born (age 1). Generation 2 mirrors it: the
        // centre is 557, (30, 29) and (30, 31) are born again from emptied slots (age 1).
        DataCase { .pFile = "blinker_endmark.zor",
            .rules = CONWAY_XY,
            .nGenerations = 2,
            .nStored = 3,
            .nSkipped = 0,
            .eStop = ColonyStop::EndMark,
            .nLoadedPopulation = 3,
            .nPopulation = 3,
            .nYoungest = 1,
            .nOldest = 557,
            .cells = { { 30, 29, 5, 1, 1 }, { 30, 30, 5, 1, 557 }, { 30, 31, 5, 1, 1 },
                { 29, 30, 5, 0, 0 }, { 31, 30, 5, 0, 0 }, { 30, 30, 6, 0, 0 } } },
        // Five isolated cells with states a file alone can bring. Only state 1 can die and only
        // 0 be born; the commit turns 2 into empty (age 0) and -1 into 1, and ages the rest.
        // Generation 1: 7 is 11; -1 becomes 1 at 4; 2 goes; -3 is -9; 9 wraps from INT32_MAX
        // to INT32_MIN. Generation 2: the former -1, now a lone 1 with 0 neighbours, dies; 7 is
        // 12, -3 is -8, 9 is INT32_MIN+1. Three cells, youngest INT32_MIN+1, oldest 12.
        DataCase { .pFile = "odd_states.zor",
            .rules = DEFAULTS,
            .nGenerations = 2,
            .nStored = 5,
            .nSkipped = 0,
            .eStop = ColonyStop::EndMark,
            .nLoadedPopulation = 5,
            .nPopulation = 3,
            .nYoungest = INT32_MIN + 1,
            .nOldest = 12,
            .cells = { { 40, 40, 40, 7, 12 }, { 50, 50, 50, 0, 0 }, { 60, 60, 60, 0, 0 },
                { 5, 5, 5, -3, -8 }, { 65, 65, 65, 9, INT32_MIN + 1 } } },
        // 2x2x2 block in the far corner 68..69, ages 0, with three records between its records
        // that lie outside the grid: (0, 70, 0), (69, -1, 69), (70, 69, 69), each state 1 age 50.
        // Stored by index they would land on (1, 0, 0), (68, 69, 69) and past the grid. The block
        // survives four generations as in block.zor: ages 4.
        DataCase { .pFile = "skipped.zor",
            .rules = DEFAULTS,
            .nGenerations = 4,
            .nStored = 8,
            .nSkipped = 3,
            .eStop = ColonyStop::EndMark,
            .nLoadedPopulation = 8,
            .nPopulation = 8,
            .nYoungest = 4,
            .nOldest = 4,
            .cells = { { 68, 69, 69, 1, 4 }, { 69, 69, 69, 1, 4 }, { 1, 0, 0, 0, 0 } } }),
    [](const testing::TestParamInfo<DataCase> &info) {
        const std::string sName = info.param.pFile;
        return sName.substr(0, sName.find('.'));
    });

} // namespace
