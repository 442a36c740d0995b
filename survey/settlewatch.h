// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "generationstep.h"
#include "gridbox.h"
#include "liverows.h"
#include "rulesettings.h"

#include <cstdint>
#include <memory>
#include <optional>

// A generation whose live cells (state > 0) repeat those of an earlier one, moved as a whole.
struct Settling
{
    int nStep = 0; // the generation that repeats
    int nPeriod = 0; // how many generations back the repeated one lies, the smallest such
    int nDx = 0, nDy = 0, nDz = 0; // how far the live cells moved over the period
};

// Watches the generations of one run for the first that repeats one of the last HISTORY
// generations, moved as a whole. Ages are not compared. Each generation's live cells are kept as
// a packed bit set relative to their bounding box, with a hash; a match of hash and box size is
// confirmed by comparing the bit sets. All memory is obtained by the constructor.
class CSettleWatch
{
public:
    static constexpr int HISTORY = 64;

    // Code::Portable reads the grid with the baseline build's code alone (the tests run both).
    explicit CSettleWatch(CGenerationStep::Code code = CGenerationStep::Code::Fastest);
    ~CSettleWatch();
    CSettleWatch(const CSettleWatch &) = delete;
    CSettleWatch &operator=(const CSettleWatch &) = delete;

    // Forgets every generation seen. The rule tells where the next generations' cells can be.
    void Reset(const RuleSettings &rules);

    // Takes generation nStep. The generations fed since Reset must follow one another, each made
    // from the one before by a step under the rule given to Reset. Returns the settling when
    // nStep repeats one of the HISTORY generations before it.
    std::optional<Settling> Observe(const CellGrid &grid, int nStep);
    // The same, reading only the rows of box, which must hold every live cell of the generation
    // (the box the step leaves does).
    std::optional<Settling> Observe(const CellGrid &grid, const GridBox &box, int nStep);
    // The same, from the masks of the live cells of the box's rows, as the step leaves them: the
    // grid is not read at all.
    std::optional<Settling> Observe(const LiveRows &live, const GridBox &box, int nStep);

private:
    struct Shape;
    struct Store;

    std::unique_ptr<Store> m_pStore;
};
