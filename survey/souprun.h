// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "colonygrid.h"
#include "generationstep.h"
#include "objectcensus.h"
#include "objectidentify.h"
#include "objectsplit.h"
#include "rulesettings.h"
#include "settlewatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// How close to the wall a separate object may come before it is taken out and identified: a
// spaceship is removed there, and a soup with any cell within WALL_REACH cells ends as touching
// the wall. Objects in the margin are looked at every WALL_REACH generations, so that
// nothing but a spaceship reaches the wall unseen, and a spaceship is looked at at least twice on
// its way through the margin.
inline constexpr int WALL_MARGIN = 8;
inline constexpr int WALL_REACH = 3;

// The largest soup that starts clear of the margin.
inline constexpr int MAX_SOUP_SIDE = GRID_SIDE - 2 * WALL_MARGIN;

// What a soup's run left to count.
struct SoupOutcome
{
    SoupEnd eEnd = SoupEnd::Unsettled;
    int nSteps = 0; // the generations run
    std::vector<ObjectIdentity> objects; // taken out on their way to the wall, then the ash
};

// What every soup of a search shares.
struct SoupSettings
{
    RuleSettings rules;
    int nBlock = 16; // 1..MAX_SOUP_SIDE
    double dDensity = 0.5;
    std::int32_t nSteps = 2000;
};

// Runs soups one after another in a world of its own: the soup of seed S is the centred cube that
// FillRandomBlock draws, run until its live cells settle or nSteps generations have passed. A
// separate object (no cell within Chebyshev distance 2 of another live cell) that comes within
// WALL_MARGIN cells of the wall, across the plane in a plane mode, is identified alone: a
// spaceship is counted and removed, and anything else is left to run; a soup with a live cell
// within WALL_REACH cells of the wall when it is looked at ends as touching it. In a plane mode
// each plane is a soup of its own as far as the wall goes: a plane that reaches it is cleared and
// the rest run on, and the soup ends as touching the wall only when every plane of it did. When the
// soup settles its cells are split into objects, each identified alone. All memory but the outcome
// is obtained by the constructor.
class CSoupRunner
{
public:
    explicit CSoupRunner(
        const SoupSettings &settings, CGenerationStep::Code code = CGenerationStep::Code::Fastest);

    // False when a world could not be allocated; Run may not be called then.
    bool Ready() const { return m_grid.HasGrid() && m_identifier.Ready(); }

    SoupOutcome Run(std::uint64_t nSeed);

    // The identifier, for identifying further objects under the same rule.
    CObjectIdentifier &Identifier() { return m_identifier; }

private:
    // Takes out the spaceships in the margin; box holds the live cells. False when the soup
    // touches the wall.
    bool TakeOutLeaving(const CellBox &box, std::vector<ObjectIdentity> &objects, bool &bRemoved);
    // Generations before a cell of the box can enter the margin; 0 when one is in it.
    int MarginDistance(const CellBox &box) const;
    // The rows the grid keeps, as a box of cells.
    CellBox Rows() const;

    SoupSettings m_settings;
    CColonyGrid m_grid;
    CGenerationStep m_step;
    CSettleWatch m_watch;
    CObjectSplitter m_splitter;
    CObjectIdentifier m_identifier;
    // In a plane mode, the soup's planes cleared when they reached the wall, by their level.
    std::array<bool, GRID_SIDE> m_planeAtWall {};
    int m_nPlanesAtWall = 0;
};
