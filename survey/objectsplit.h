// SPDX-License-Identifier: MIT

#pragma once

#include "objectcells.h"

#include <cstdint>
#include <memory>
#include <vector>

// The least Chebyshev distance between the cells of two objects: at 3 or more no cell has live
// neighbours in both, so nothing passes between them in one generation.
inline constexpr int OBJECT_GAP = 3;

// Splits live cells into objects: groups whose cells connect through steps of Chebyshev distance
// 2 or less. In a plane mode only cells of one plane connect, since planes never interact. The
// memory is obtained once, by the constructor.
class CObjectSplitter
{
public:
    CObjectSplitter();
    ~CObjectSplitter();
    CObjectSplitter(const CObjectSplitter &) = delete;
    CObjectSplitter &operator=(const CObjectSplitter &) = delete;

    // The objects in the order of their first cell in cells, each in the order its cells were
    // reached. Cells must lie in the world and be distinct.
    std::vector<ObjectCells> Split(const ObjectCells &cells, int nPlane);

private:
    std::unique_ptr<std::int32_t[]> m_pMark; // per world cell: 0 none, -1 waiting, else taken
};
