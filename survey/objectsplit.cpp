// SPDX-License-Identifier: MIT

#include "objectsplit.h"

#include <array>

namespace {

// Groups live cells into objects by flood fill over a grid of marks. Split marks its cells as
// waiting, grows an object from each one still waiting through the steps of NeighbourSteps, then
// sets the marks back to 0. The marks belong to the splitter, so one splitter serves one call at a
// time.
constexpr int REACH = OBJECT_GAP - 1;

// The steps to the cells within REACH of a cell that the mode lets interact with it.
std::vector<std::array<int, 3>> NeighbourSteps(int nPlane)
{
    std::vector<std::array<int, 3>> steps;
    for (int dx = -REACH; dx <= REACH; ++dx)
        for (int dy = -REACH; dy <= REACH; ++dy)
            for (int dz = -REACH; dz <= REACH; ++dz) {
                // Leaves 5 x 5 x 5 - 1 = 124 steps in 3D and 5 x 5 - 1 = 24 in a plane mode.
                if ((dx == 0 && dy == 0 && dz == 0) || (nPlane == PLANE_XY && dz != 0)
                    || (nPlane == PLANE_XZ && dy != 0) || (nPlane == PLANE_ZY && dx != 0))
                    continue;
                steps.push_back({ dx, dy, dz });
            }
    return steps;
}

} // namespace

// The marks start at 0, which Split relies on.
CObjectSplitter::CObjectSplitter()
    : m_pMark(new std::int32_t[GRID_CELLS]())
{ }

CObjectSplitter::~CObjectSplitter() = default;

std::vector<ObjectCells> CObjectSplitter::Split(const ObjectCells &cells, int nPlane)
{
    const std::vector<std::array<int, 3>> steps = NeighbourSteps(nPlane);
    for (const CellPosition &cell : cells)
        m_pMark[CellIndex(cell.x, cell.y, cell.z)] = -1;
    std::vector<ObjectCells> objects;
    for (const CellPosition &seed : cells) {
        std::int32_t &nSeedMark = m_pMark[CellIndex(seed.x, seed.y, seed.z)];
        if (nSeedMark != -1)
            continue;
        nSeedMark = 1;
        ObjectCells object { seed };
        // The object is its own queue: cells appended below are visited in turn.
        for (std::size_t i = 0; i < object.size(); ++i) {
            // A copy, because push_back may move the cells.
            const CellPosition at = object[i];
            for (const auto &[dx, dy, dz] : steps) {
                const int x = at.x + dx, y = at.y + dy, z = at.z + dz;
                if (!InGrid(x, y, z))
                    continue;
                std::int32_t &nMark = m_pMark[CellIndex(x, y, z)];
                if (nMark == -1) {
                    // Marked when appended, not when visited, or a cell reached from two others
                    // would be added twice.
                    nMark = 1;
                    object.push_back({ x, y, z });
                }
            }
        }
        objects.push_back(std::move(object));
    }
    // Clearing only the cells used costs less than clearing the grid.
    for (const CellPosition &cell : cells)
        m_pMark[CellIndex(cell.x, cell.y, cell.z)] = 0;
    return objects;
}
