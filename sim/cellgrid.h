// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The world: a fixed cube of GRID_SIDE^3 cells, x outermost and z innermost in storage.
// Coordinates outside 0..GRID_SIDE-1 do not exist; nothing wraps around.

inline constexpr int GRID_SIDE = 70;
inline constexpr int GRID_CELLS = GRID_SIDE * GRID_SIDE * GRID_SIDE;

// Cell states. Between steps the program leaves only CELL_EMPTY and CELL_ALIVE; the other two
// exist only inside a step, though a colony file may bring any value.
inline constexpr std::int32_t CELL_EMPTY = 0;
inline constexpr std::int32_t CELL_ALIVE = 1;
inline constexpr std::int32_t CELL_DYING = 2; // alive in the generation read, counts as live
inline constexpr std::int32_t CELL_NEWBORN = -1; // empty in the generation read, not live

// Neighbourhood modes (values of m_nPlane).
inline constexpr int PLANE_3D = 0; // the 26 cells around
inline constexpr int PLANE_XY = 1; // the 8 cells around in the plane of constant z
inline constexpr int PLANE_XZ = 2; // ... of constant y
inline constexpr int PLANE_ZY = 3; // ... of constant x

struct Cell
{
    std::int32_t nState;
    std::int32_t nAge; // generations lived; 0 in a slot never used or whose cell died
};

// The colony editor copies grids as whole blocks, state before age in every cell.
static_assert(sizeof(Cell) == 8, "a Cell is two 32-bit fields");
static_assert(offsetof(Cell, nState) == 0 && offsetof(Cell, nAge) == 4, "state first, then age");

struct CellGrid
{
    Cell cells[GRID_CELLS];
};

static_assert(sizeof(CellGrid) == 2'744'000, "the grid is one contiguous block of cells");

constexpr int CellIndex(int x, int y, int z)
{
    return (x * GRID_SIDE + y) * GRID_SIDE + z;
}

constexpr bool InGrid(int x, int y, int z)
{
    return x >= 0 && x < GRID_SIDE && y >= 0 && y < GRID_SIDE && z >= 0 && z < GRID_SIDE;
}

inline Cell &CellAt(CellGrid &grid, int x, int y, int z)
{
    return grid.cells[CellIndex(x, y, z)];
}
inline const Cell &CellAt(const CellGrid &grid, int x, int y, int z)
{
    return grid.cells[CellIndex(x, y, z)];
}

// Both fields of every cell set to 0.
void ClearGrid(CellGrid &grid);

// Fresh, cleared storage; null when the memory cannot be had (the caller reports it).
std::unique_ptr<CellGrid> AllocateGrid();

// Age one generation older. Wraps from 2147483647 to -2147483648 (modular, never signed overflow).
constexpr std::int32_t AgeByOne(std::int32_t nAge)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nAge) + 1u);
}
