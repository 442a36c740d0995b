#pragma once

#include "cellgrid.h"

// Figures of one count over the grid. A cell is present when its state is not 0.
struct Census
{
    int nPopulation = 0;
    int nOldest = -1; // greatest age among present cells; -1 when there are none
    int nYoungest = 100000; // smallest age among them, never above 100000
};

Census TakeCensus(const CellGrid &grid);
