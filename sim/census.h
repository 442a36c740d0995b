// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "gridbox.h"

// Figures of one count over the grid. A cell is present when its state is not 0.
struct Census
{
    int nPopulation = 0;
    int nOldest = -1; // greatest age among present cells; -1 when there are none
    int nYoungest = 100000; // smallest age among them, never above 100000
};

Census TakeCensus(const CellGrid &grid);
// The same figures, read from the box alone; the box must hold every present cell.
Census TakeCensus(const CellGrid &grid, const GridBox &box);

// What one generation did, as the generation step reports it. A cell is present when its state is
// not 0, as for the census.
struct GenerationCensus
{
    Census census; // the new generation's figures, identical to TakeCensus of the result
    int nBirths = 0; // cells whose state was CELL_EMPTY before the generation and is not after
    int nDeaths = 0; // cells whose state was not CELL_EMPTY before and is CELL_EMPTY after
};
