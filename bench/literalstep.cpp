// SPDX-License-Identifier: MIT

#include "literalstep.h"

namespace {

// Computes one generation cell by cell, straight from the rule, as a slow yardstick for the fast
// step. A first pass counts neighbours and only marks births and deaths; a second turns the marks
// into final states and ages. That split lets the grid be updated in place without a copy.
struct Offset
{
    int dx, dy, dz;
};

bool CountsInMode(const Offset &o, int nPlane)
{
    switch (nPlane) {
    case PLANE_XY:
        return o.dz == 0;
    case PLANE_XZ:
        return o.dy == 0;
    case PLANE_ZY:
        return o.dx == 0;
    default:
        return true;
    }
}

int CountLiveNeighbours(const CellGrid &grid, int x, int y, int z, int nPlane)
{
    int k = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const Offset o { dx, dy, dz };
                if ((dx == 0 && dy == 0 && dz == 0) || !CountsInMode(o, nPlane))
                    continue;
                const int nx = x + dx, ny = y + dy, nz = z + dz;
                // Neighbours beyond the edge count as empty, with no wrapping round. The bounds
                // test must come first, and the marks must keep dying cells above zero and newborn
                // ones not.
                if (InGrid(nx, ny, nz) && CellAt(grid, nx, ny, nz).nState > 0)
                    ++k;
            }
    return k;
}

} // namespace

void LiteralStep(CellGrid &grid, const RuleSettings &rules)
{
    // Classification: transient states keep every count on the previous generation.
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                const int k = CountLiveNeighbours(grid, x, y, z, rules.nPlane);
                Cell &cell = CellAt(grid, x, y, z);
                // Both limits kill: with 3 and 6, a cell survives on 4 or 5 neighbours.
                if (cell.nState == CELL_ALIVE && (k <= rules.nDeathLow || k >= rules.nDeathHigh))
                    cell.nState = CELL_DYING;
                else if (cell.nState == CELL_EMPTY && k == rules.nBirth)
                    cell.nState = CELL_NEWBORN;
            }
    // Commit.
    for (Cell &cell : grid.cells) {
        if (cell.nState == CELL_DYING) {
            cell.nState = CELL_EMPTY;
            cell.nAge = 0;
        } else if (cell.nState == CELL_NEWBORN) {
            cell.nState = CELL_ALIVE;
        }
        // Runs after the marks are resolved, so a newborn cell ages in this same generation.
        if (cell.nState != CELL_EMPTY)
            cell.nAge = AgeByOne(cell.nAge);
    }
}
