#include "colonyfile.h"

#include <istream>

// Placeholder reader: stops at the first problem.
ColonyReadResult ReadColony(std::istream &in, CellGrid &grid)
{
    ColonyReadResult result;
    int x, y, z, state, age;
    while (in >> x) {
        if (x == COLONY_END_MARK) {
            result.eStop = ColonyStop::EndMark;
            return result;
        }
        if (!(in >> y >> z >> state >> age)) {
            result.eStop = ColonyStop::CutOffRecord;
            return result;
        }
        if (!InGrid(x, y, z)) {
            ++result.nSkipped;
            continue;
        }
        CellAt(grid, x, y, z) = Cell{state, age};
        ++result.nStored;
    }
    return result;
}
