// SPDX-License-Identifier: MIT

#include "cellgrid.h"
#include "census.h"

#include <gtest/gtest.h>

#include <climits>

// Pins down the grid's cell order, clearing and age arithmetic, then the population and age range
// a census takes from a grid. The census tests place a few cells in a new grid, so their counts
// rely on allocation leaving every slot zero.
TEST(CellGrid, IndexFormulaPutsZInnermost)
{
    EXPECT_EQ(CellIndex(0, 0, 1), 1);
    EXPECT_EQ(CellIndex(0, 1, 0), 70);
    EXPECT_EQ(CellIndex(1, 0, 0), 4900);
    // The last cell: 69 * 4900 + 69 * 70 + 69 = 342999, which is GRID_CELLS - 1.
    EXPECT_EQ(CellIndex(69, 69, 69), 342999);
}

TEST(CellGrid, AllocatedGridIsClearedAndClearResetsAges)
{
    auto grid = AllocateGrid();
    ASSERT_TRUE(grid);
    // ASSERT ends the test at the first bad cell instead of reporting up to 343000 failures.
    for (const Cell &cell : grid->cells)
        ASSERT_TRUE(cell.nState == 0 && cell.nAge == 0);
    CellAt(*grid, 3, 4, 5) = Cell { CELL_ALIVE, 17 };
    // Negative values in the very last slot catch a clear that stops early or resets only live
    // cells.
    grid->cells[GRID_CELLS - 1] = Cell { -7, -3 };
    ClearGrid(*grid);
    EXPECT_EQ(CellAt(*grid, 3, 4, 5).nAge, 0);
    EXPECT_EQ(grid->cells[GRID_CELLS - 1].nState, 0);
    EXPECT_EQ(grid->cells[GRID_CELLS - 1].nAge, 0);
}

TEST(CellGrid, AgeWrapsWithoutOverflow)
{
    EXPECT_EQ(AgeByOne(0), 1);
    EXPECT_EQ(AgeByOne(-1), 0);
    // Plain signed INT_MAX + 1 is undefined behaviour in C++, so the wrap must be made explicitly.
    EXPECT_EQ(AgeByOne(INT_MAX), INT_MIN);
}

TEST(Census, CountsPresentCellsAndTheirAgeRange)
{
    auto grid = AllocateGrid();
    Census empty = TakeCensus(*grid);
    EXPECT_EQ(empty.nPopulation, 0);
    EXPECT_EQ(empty.nOldest, -1);
    EXPECT_EQ(empty.nYoungest, 100000);

    CellAt(*grid, 0, 0, 0) = Cell { CELL_ALIVE, 4 };
    CellAt(*grid, 69, 69, 69) = Cell { CELL_ALIVE, 9 };
    CellAt(*grid, 1, 2, 3) = Cell { -5, 2 }; // any non-zero state is present
    CellAt(*grid, 4, 4, 4) = Cell { CELL_EMPTY, 50 }; // an empty slot's age does not count
    Census census = TakeCensus(*grid);
    EXPECT_EQ(census.nPopulation, 3);
    EXPECT_EQ(census.nOldest, 9);
    EXPECT_EQ(census.nYoungest, 2);
}

TEST(Census, YoungestNeverShowsAbove100000)
{
    auto grid = AllocateGrid();
    CellAt(*grid, 5, 5, 5) = Cell { CELL_ALIVE, 250000 };
    Census census = TakeCensus(*grid);
    EXPECT_EQ(census.nOldest, 250000);
    // The single cell is both oldest and youngest, yet only the youngest figure is capped.
    EXPECT_EQ(census.nYoungest, 100000);
}
