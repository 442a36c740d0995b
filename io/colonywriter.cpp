#include "colonyfile.h"

#include <ostream>

void WriteColony(const CellGrid &grid, std::ostream &out)
{
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                const Cell &cell = CellAt(grid, x, y, z);
                if (cell.nState != CELL_EMPTY)
                    out << x << ' ' << y << ' ' << z << ' ' << cell.nState << ' ' << cell.nAge << ' ';
            }
    out << COLONY_END_MARK;
}
