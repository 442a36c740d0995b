// SPDX-License-Identifier: MIT

#include "souprun.h"

#include "randomcolony.h"

#include <algorithm>

namespace {

// The axes along which the mode lets cells move.
std::array<bool, 3> MovingAxes(int nPlane)
{
    // A plane mode switches off the one axis at right angles to its plane: PLANE_XY gives true,
    // true, false. PLANE_3D matches none of the three, so every axis counts.
    return { nPlane != PLANE_ZY, nPlane != PLANE_XZ, nPlane != PLANE_XY };
}

} // namespace

CSoupRunner::CSoupRunner(const SoupSettings &settings, CGenerationStep::Code code)
    : m_settings(settings)
    , m_step(code)
    , m_watch(code)
    , m_identifier(code)
{ }

// The grid's box bounds x and y alone, so z runs over its full length.
CellBox CSoupRunner::Rows() const
{
    const GridBox &rows = m_grid.Box();
    return CellBox { { rows.nX0, rows.nY0, 0 }, { rows.nX1, rows.nY1, GRID_SIDE - 1 } };
}

// Counts from the last cell layer inside the margin on either side. With 70 cells a side, a box
// spanning 27 to 42 on each axis gives min(27 - 7, 62 - 42) = 20. A box already in the margin
// would go negative and is held at 0.
int CSoupRunner::MarginDistance(const CellBox &box) const
{
    const std::array<bool, 3> axes = MovingAxes(m_settings.rules.nPlane);
    int nDistance = GRID_SIDE;
    for (int i = 0; i < 3; ++i)
        if (axes[static_cast<std::size_t>(i)])
            nDistance = std::min({ nDistance, box.lo[i] - (WALL_MARGIN - 1),
                (GRID_SIDE - WALL_MARGIN) - box.hi[i] });
    return std::max(nDistance, 0);
}

bool CSoupRunner::TakeOutLeaving(
    const CellBox &box, std::vector<ObjectIdentity> &objects, bool &bRemoved)
{
    const std::array<bool, 3> axes = MovingAxes(m_settings.rules.nPlane);
    const auto distanceToWall = [&axes](const CellPosition &cell) {
        const std::array<int, 3> at { cell.x, cell.y, cell.z };
        int nDistance = GRID_SIDE;
        for (int i = 0; i < 3; ++i)
            if (axes[static_cast<std::size_t>(i)])
                nDistance = std::min({ nDistance, at[i], GRID_SIDE - 1 - at[i] });
        return nDistance;
    };
    bRemoved = false;
    // The split is made once, before anything is cleared, so objects of a plane emptied during
    // this loop still come up. The m_planeAtWall test skips them.
    for (const ObjectCells &object :
        m_splitter.Split(LiveCells(m_grid.Cells(), box), m_settings.rules.nPlane)) {
        int nClosest = GRID_SIDE;
        for (const CellPosition &cell : object)
            nClosest = std::min(nClosest, distanceToWall(cell));
        // The first cell's level stands for the whole object, which holds as long as the splitter
        // never joins cells of two planes.
        const int nPlane = m_settings.rules.nPlane;
        const CellPosition &at = object.front();
        const int nLevel = nPlane == PLANE_XY ? at.z : nPlane == PLANE_XZ ? at.y : at.x;
        if (nClosest >= WALL_MARGIN || (nPlane != PLANE_3D && m_planeAtWall[nLevel]))
            continue;
        // Distances 0 to 2 count as touching the wall; 3 to 7 lead to identification below. In 3D
        // the objects already taken out stay in the list, and Run clears it.
        if (nClosest < WALL_REACH) {
            if (nPlane == PLANE_3D)
                return false;
            // Planes never interact: the plane is a soup of its own as far as the wall goes.
            for (int a = 0; a < GRID_SIDE; ++a)
                for (int b = 0; b < GRID_SIDE; ++b) {
                    Cell &cell = nPlane == PLANE_XY ? CellAt(m_grid.Cells(), a, b, nLevel)
                        : nPlane == PLANE_XZ        ? CellAt(m_grid.Cells(), a, nLevel, b)
                                                    : CellAt(m_grid.Cells(), nLevel, a, b);
                    cell = Cell { CELL_EMPTY, 0 };
                }
            // The loops above write straight to the cells rather than through Place, so the grid
            // is told here.
            m_grid.GridChanged();
            m_planeAtWall[nLevel] = true;
            ++m_nPlanesAtWall;
            bRemoved = true;
            continue;
        }
        // Whatever is not moving stays in the grid and is identified again at the next look if it
        // is still in the margin.
        ObjectIdentity identity = m_identifier.Identify(object, m_settings.rules);
        if (identity.eKind == ObjectKind::Moving) {
            for (const CellPosition &cell : object)
                m_grid.Place(cell.x, cell.y, cell.z, Cell { CELL_EMPTY, 0 });
            objects.push_back(std::move(identity));
            bRemoved = true;
        }
    }
    return true;
}

// The wall state, the watch and the grid's contents are set anew for each seed, so one runner can
// serve many soups in turn.
SoupOutcome CSoupRunner::Run(std::uint64_t nSeed)
{
    const RuleSettings &rules = m_settings.rules;
    FillRandomBlock(m_grid, m_settings.dDensity, nSeed, m_settings.nBlock);
    SoupOutcome outcome;
    m_nPlanesAtWall = 0;
    m_planeAtWall.fill(false);
    m_watch.Reset(rules);
    // Generation 0 has nothing to be compared with after Reset, so the result is not needed; the
    // call only starts the history.
    m_watch.Observe(m_grid.Cells(), m_grid.Box(), 0);
    // The whole block bounds the live cells drawn in it, so the first look can come early but not
    // late.
    const int nLow = RandomBlockCorner(m_settings.nBlock);
    CellBox box { { nLow, nLow, nLow },
        { nLow + m_settings.nBlock - 1, nLow + m_settings.nBlock - 1,
            nLow + m_settings.nBlock - 1 } };
    // Light travels one cell a generation: the margin needs looking at only once it can be reached.
    std::int64_t nNextLook = BirthFromNothing(rules) ? 1 : MarginDistance(box);
    for (std::int32_t nStep = 1; nStep <= m_settings.nSteps; ++nStep) {
        outcome.nSteps = nStep;
        const GenerationCensus census = m_grid.Advance(m_step, rules);
        if (census.census.nPopulation == 0 && !BirthFromNothing(rules)) {
            outcome.eEnd = SoupEnd::Settled;
            return outcome;
        }
        bool bRemoved = false;
        if (nStep >= nNextLook) {
            box = LiveBox(m_grid.Cells(), Rows());
            const int nDistance = MarginDistance(box);
            if (nDistance == 0 && !TakeOutLeaving(box, outcome.objects, bRemoved)) {
                outcome.eEnd = SoupEnd::Wall;
                outcome.objects.clear();
                return outcome;
            }
            // A distance of 5 at step 20 puts the next look at step 25. At distance 0 something is
            // in the margin, and looks follow every WALL_REACH generations.
            nNextLook = nStep + (nDistance == 0 ? WALL_REACH : nDistance);
            // Birth at no live neighbour fills empty space anywhere at once.
            if (BirthFromNothing(rules))
                nNextLook = nStep + 1;
        }
        if (bRemoved) {
            // What is left no longer follows from the generations watched so far.
            m_watch.Reset(rules);
            // The thinned-out grid becomes the first generation of a new history, so a later
            // settling can only repeat a generation from here on.
            m_watch.Observe(m_grid.Cells(), m_grid.Box(), nStep);
            if (!BirthFromNothing(rules) && LiveBox(m_grid.Cells(), Rows()).Empty()) {
                // In a plane mode the block fills nBlock planes, so only a full count means that
                // each of them reached the wall. With a block of 16, fifteen cleared planes and
                // one that died out end as settled. In 3D the count stays 0.
                outcome.eEnd
                    = m_nPlanesAtWall == m_settings.nBlock ? SoupEnd::Wall : SoupEnd::Settled;
                if (outcome.eEnd == SoupEnd::Wall)
                    outcome.objects.clear();
                return outcome;
            }
        } else if (m_watch.Observe(m_grid.Cells(), m_grid.Box(), nStep)) {
            // The ash is appended after the spaceships taken out earlier, so the outcome counts
            // both.
            for (const ObjectCells &object :
                m_splitter.Split(LiveCells(m_grid.Cells(), Rows()), rules.nPlane))
                outcome.objects.push_back(m_identifier.Identify(object, rules));
            outcome.eEnd = SoupEnd::Settled;
            return outcome;
        }
    }
    // Spaceships already taken out stay in the outcome; the cells still running are not split or
    // identified.
    outcome.eEnd = SoupEnd::Unsettled;
    return outcome;
}
