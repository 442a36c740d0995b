#include "census.h"

Census TakeCensus(const CellGrid &grid)
{
    Census census;
    for (const Cell &cell : grid.cells) {
        if (cell.nState == CELL_EMPTY)
            continue;
        ++census.nPopulation;
        if (cell.nAge > census.nOldest)
            census.nOldest = cell.nAge;
        if (cell.nAge < census.nYoungest)
            census.nYoungest = cell.nAge;
    }
    return census;
}
