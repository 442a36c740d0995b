#include "generationstep.h"

// Placeholder: the straightforward two-pass step with transient states.
struct CGenerationStep::Scratch {};

CGenerationStep::CGenerationStep() = default;
CGenerationStep::~CGenerationStep() = default;

void CGenerationStep::Advance(CellGrid &grid, const RuleSettings &rules)
{
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                int k = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            if (dx == 0 && dy == 0 && dz == 0)
                                continue;
                            if ((rules.nPlane == PLANE_XY && dz != 0) || (rules.nPlane == PLANE_XZ && dy != 0)
                                || (rules.nPlane == PLANE_ZY && dx != 0))
                                continue;
                            if (InGrid(x + dx, y + dy, z + dz) && CellAt(grid, x + dx, y + dy, z + dz).nState > 0)
                                ++k;
                        }
                Cell &cell = CellAt(grid, x, y, z);
                if (cell.nState == CELL_ALIVE && (k <= rules.nDeathLow || k >= rules.nDeathHigh))
                    cell.nState = CELL_DYING;
                else if (cell.nState == CELL_EMPTY && k == rules.nBirth)
                    cell.nState = CELL_NEWBORN;
            }
    for (Cell &cell : grid.cells) {
        if (cell.nState == CELL_DYING) {
            cell.nState = CELL_EMPTY;
            cell.nAge = 0;
        } else if (cell.nState == CELL_NEWBORN) {
            cell.nState = CELL_ALIVE;
        }
        if (cell.nState != CELL_EMPTY)
            cell.nAge = AgeByOne(cell.nAge);
    }
}
