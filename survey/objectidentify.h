// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "colonygrid.h"
#include "colonyrun.h"
#include "objectcells.h"
#include "objectname.h"
#include "rulesettings.h"

#include <memory>
#include <string>
#include <unordered_map>

// Identifies objects by running each alone, centred in an empty world of its own, for at most
// CSettleWatch::HISTORY generations: one whose cells come back, in place or moved as a whole, is
// a still life, an oscillator or a spaceship of that period; one that does not (it grows, dies
// out, first changes into something else, or touches the wall) is unstable and keeps its cells
// as found. Shapes already identified are remembered, up to CACHE_SIZE of them and CACHE_BYTES of
// keys and names, so that the commonest objects cost a look-up. All memory but the remembered
// shapes is obtained by the constructor.
class CObjectIdentifier
{
public:
    static constexpr std::size_t CACHE_SIZE = 4096;
    static constexpr std::size_t CACHE_BYTES = std::size_t { 16 } << 20;

    explicit CObjectIdentifier(CGenerationStep::Code code = CGenerationStep::Code::Fastest);

    // False when the world could not be allocated; Identify may not be called then.
    bool Ready() const { return m_grid.HasGrid(); }

    // Forgets the remembered shapes when the rule differs from the last one.
    ObjectIdentity Identify(const ObjectCells &cells, const RuleSettings &rules);

private:
    CColonyGrid m_grid; // keeps its rows: an object costs what its cells cost
    CColonyRun m_run;
    RuleSettings m_rules;
    bool m_bHaveRules = false;
    std::unordered_map<std::string, ObjectIdentity> m_known;
    std::size_t m_nKnownBytes = 0;
};
