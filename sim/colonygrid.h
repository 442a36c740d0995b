// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "census.h"
#include "generationstep.h"
#include "gridbox.h"
#include "rulesettings.h"

#include <memory>

// A grid with the run state that lets small colonies cost what their cells cost: the box of rows
// that holds every cell whose state is not empty, and the rows that may hold anything but zeros.
// Steps, censuses and emptying work on those rows alone, so a worker that runs many small colonies
// one after another in one big world pays for the colonies, not for the world. Writes go through
// Place or Assign; a caller that writes the cells itself calls GridChanged afterwards.
class CColonyGrid
{
public:
    // Allocates an empty grid; HasGrid tells whether the memory could be had.
    CColonyGrid();

    bool HasGrid() const { return m_pGrid != nullptr; }
    const CellGrid &Cells() const { return *m_pGrid; }
    // For writes of the caller's own, to be followed by GridChanged.
    CellGrid &Cells() { return *m_pGrid; }

    // The rows holding every cell whose state is not empty; after a generation the smallest such
    // box, after Place possibly a larger one.
    const GridBox &Box() const { return m_box; }

    // Every cell empty with age 0; costs the rows the colonies since the last emptying used.
    void Clear();
    // One cell; the boxes grow to hold it. False, and nothing written, for a place outside the
    // world.
    bool Place(int x, int y, int z, Cell cell);
    // A copy of a whole grid; reads and writes the whole world.
    void Assign(const CellGrid &grid);
    // The cells were written through Cells(): the boxes are found anew from the whole grid.
    void GridChanged();

    // The census of the cells, read from the box.
    Census TakeCensus() const;
    // One generation, computed on the box grown by the neighbourhood's reach.
    GenerationCensus Advance(CGenerationStep &step, const RuleSettings &rules);

private:
    friend class CColonyRun; // steps the cells and their box generation by generation

    std::unique_ptr<CellGrid> m_pGrid;
    GridBox m_box;
    // Rows that may hold a cell other than all zeros beyond m_box: empty cells with an age of
    // their own. Cells that die lose their age, so no generation adds to it.
    GridBox m_used;
};
