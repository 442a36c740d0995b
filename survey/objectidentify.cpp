// SPDX-License-Identifier: MIT

#include "objectidentify.h"

#include <algorithm>

namespace {

// The cells moved so that their box starts at 0, 0, 0, written out: the key of a shape in one
// position and orientation.
std::string ShapeKey(const ObjectCells &cells, const CellBox &box)
{
    std::string sKey;
    sKey.reserve(cells.size() * 3 + 3);
    for (int i = 0; i < 3; ++i)
        sKey += static_cast<char>(box.hi[i] - box.lo[i]);
    // Sorted in a copy, so that the same shape gives the same key whatever order its cells come
    // in.
    ObjectCells sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    for (const CellPosition &cell : sorted) {
        sKey += static_cast<char>(cell.x - box.lo[0]);
        sKey += static_cast<char>(cell.y - box.lo[1]);
        sKey += static_cast<char>(cell.z - box.lo[2]);
    }
    return sKey;
}

bool TouchesWall(const ObjectCells &cells)
{
    return std::any_of(cells.begin(), cells.end(), [](const CellPosition &cell) {
        return std::min({ cell.x, cell.y, cell.z }) == 0
            || std::max({ cell.x, cell.y, cell.z }) == GRID_SIDE - 1;
    });
}

} // namespace

CObjectIdentifier::CObjectIdentifier(CGenerationStep::Code code)
    : m_run(code)
{ }

ObjectIdentity CObjectIdentifier::Identify(const ObjectCells &cells, const RuleSettings &rules)
{
    // The remembered names hold for one rule only and the key does not include the rule, so a
    // change in any of these four values empties the cache.
    if (!m_bHaveRules || rules.nBirth != m_rules.nBirth || rules.nDeathLow != m_rules.nDeathLow
        || rules.nDeathHigh != m_rules.nDeathHigh || rules.nPlane != m_rules.nPlane) {
        m_known.clear();
        m_nKnownBytes = 0;
        m_rules = rules;
        m_bHaveRules = true;
    }
    const CellBox found = BoxOf(cells);
    // No cells means no drawing: the identity comes back unstable with an empty name and is not
    // remembered.
    if (found.Empty())
        return NameObject(ObjectKind::Unstable, { cells }, 0, 0, 0, rules.nPlane);
    std::string sKey = ShapeKey(cells, found);
    if (const auto known = m_known.find(sKey); known != m_known.end())
        return known->second;

    // Centred, so that nothing reaches the wall within the generations watched unless it grows.
    std::array<int, 3> shift {};
    // The shift takes the box's lower corner to (GRID_SIDE - size) / 2. With a side of 70, a box
    // from 10 to 12 has size 3, so its corner goes to 33 and the shift is 23.
    for (int i = 0; i < 3; ++i)
        shift[i] = (GRID_SIDE - (found.hi[i] - found.lo[i] + 1)) / 2 - found.lo[i];
    // The grid is shared by all calls, so the cells of the object before must go first.
    m_grid.Clear();
    for (const CellPosition &cell : cells)
        m_grid.Place(
            cell.x + shift[0], cell.y + shift[1], cell.z + shift[2], Cell { CELL_ALIVE, 0 });

    // Each generation's cells lie within one cell of the box of the generation before, but for
    // birth at no live neighbour.
    std::vector<ObjectCells> phases;
    bool bWall = false;
    CellBox last;
    for (int i = 0; i < 3; ++i) {
        last.lo[i] = found.lo[i] + shift[i];
        last.hi[i] = found.hi[i] + shift[i];
    }
    // Records the cells of each generation, searching only the box they can have reached. A box
    // that has not touched the wall starts at 1 or above and ends below GRID_SIDE - 1, so widening
    // it by one stays inside the grid.
    const auto keep = [&](int nStep, const GenerationCensus &) {
        CellBox reach = last;
        for (int i = 0; i < 3 && nStep > 0; ++i) {
            // Birth at no live neighbour may fill empty space anywhere.
            reach.lo[i] = BirthFromNothing(rules) ? 0 : reach.lo[i] - 1;
            reach.hi[i] = BirthFromNothing(rules) ? GRID_SIDE - 1 : reach.hi[i] + 1;
        }
        phases.push_back(LiveCells(m_grid.Cells(), reach));
        last = BoxOf(phases.back());
        bWall = bWall || TouchesWall(phases.back());
        return !bWall;
    };
    const ColonyOutcome outcome = m_run.Run(m_grid, rules, CSettleWatch::HISTORY, true, keep);

    ObjectIdentity identity;
    // The step reached must equal the period, which means the cells came back to those of the
    // start. An object that repeats with period 2 only from step 3 on ends at step 5, and 5 is not
    // 2, so it counts as unstable.
    const bool bRepeats = !bWall && outcome.nStep == outcome.settling.nPeriod
        && (outcome.eFate == ColonyFate::Still || outcome.eFate == ColonyFate::Oscillating
            || outcome.eFate == ColonyFate::Moving);
    if (bRepeats) {
        // The generation at the full period repeats the first one, so it is dropped: NameObject
        // takes the number of phases as the period.
        phases.resize(static_cast<std::size_t>(outcome.settling.nPeriod));
        const ObjectKind eKind = outcome.eFate == ColonyFate::Still ? ObjectKind::Still
            : outcome.eFate == ColonyFate::Oscillating              ? ObjectKind::Oscillating
                                                                    : ObjectKind::Moving;
        identity = NameObject(eKind, phases, outcome.settling.nDx, outcome.settling.nDy,
            outcome.settling.nDz, rules.nPlane);
    } else {
        identity = NameObject(ObjectKind::Unstable, { cells }, 0, 0, 0, rules.nPlane);
    }
    const std::size_t nBytes = sKey.size() + identity.sName.size();
    // A full cache is emptied as a whole rather than entry by entry. The byte count covers keys
    // and names only, and must be reset together with the map.
    if (m_known.size() >= CACHE_SIZE || m_nKnownBytes + nBytes > CACHE_BYTES) {
        m_known.clear();
        m_nKnownBytes = 0;
    }
    // A result larger than the whole budget is returned without being stored.
    if (nBytes <= CACHE_BYTES) {
        m_known.emplace(std::move(sKey), identity);
        m_nKnownBytes += nBytes;
    }
    return identity;
}
