// SPDX-License-Identifier: MIT

#include "colonygrid.h"

CColonyGrid::CColonyGrid()
    : m_pGrid(AllocateGrid())
{ }

void CColonyGrid::Clear()
{
    // Empty cells that kept an age may lie outside m_box, so m_used is joined in.
    GridBox rows = m_used;
    rows.Include(m_box);
    ClearBox(*m_pGrid, rows);
    m_box = m_used = GridBox {};
}

bool CColonyGrid::Place(int x, int y, int z, Cell cell)
{
    if (!InGrid(x, y, z))
        return false;
    CellAt(*m_pGrid, x, y, z) = cell;
    // Neither box shrinks when a present cell is overwritten with an empty one.
    if (cell.nState != CELL_EMPTY)
        m_box.Include(x, y);
    else if (cell.nAge != 0)
        m_used.Include(x, y);
    return true;
}

void CColonyGrid::Assign(const CellGrid &grid)
{
    *m_pGrid = grid;
    GridChanged();
}

void CColonyGrid::GridChanged()
{
    FindBoxes(*m_pGrid, m_box, m_used);
}

Census CColonyGrid::TakeCensus() const
{
    return ::TakeCensus(*m_pGrid, m_box);
}

GenerationCensus CColonyGrid::Advance(CGenerationStep &step, const RuleSettings &rules)
{
    // m_box goes in as the rows holding present cells and comes back refitted to the new
    // generation.
    return step.Advance(*m_pGrid, m_box, rules);
}
