// SPDX-License-Identifier: MIT

#include "objectsample.h"

#include "colonyfile.h"
#include "objectname.h"

#include <memory>
#include <sstream>

// Turns an object name into colony file text: it decodes the name, places the cells for nPlane,
// marks them alive in a grid and writes that to a string. On failure it returns false and leaves
// sColony as it was.
bool NamedObjectColony(
    const std::string &sName, int nPlane, std::string &sColony, std::string &sWhy)
{
    const std::optional<NamedObject> object = DecodeObjectName(sName, sWhy);
    ObjectCells cells;
    if (!object || !PlaceNamedObject(*object, nPlane, cells, sWhy))
        return false;
    const std::unique_ptr<CellGrid> pGrid = AllocateGrid();
    if (!pGrid) {
        sWhy = "not enough memory for the grid";
        return false;
    }
    for (const CellPosition &cell : cells)
        CellAt(*pGrid, cell.x, cell.y, cell.z) = Cell { CELL_ALIVE, 0 };
    std::ostringstream colony;
    WriteColony(*pGrid, colony);
    sColony = std::move(colony).str();
    return true;
}
