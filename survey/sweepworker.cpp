// SPDX-License-Identifier: MIT

#include "sweepworker.h"

#include "randomcolony.h"

// Plays jobs one after another on a single reused grid, which each job first refills from its seed
// or the shared colony.
CSweepWorker::CSweepWorker(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps)
    : m_plan(plan)
    , m_pColony(pColony)
    , m_nSteps(nSteps)
{ }

SweepOutcome CSweepWorker::Run(std::uint64_t nIndex)
{
    const SweepJob job = m_plan.ShardJob(nIndex);
    const SweepStarts &starts = m_plan.Starts();
    if (job.seed) {
        FillRandomColony(m_grid.Cells(), starts.dDensity, *job.seed);
        // The fill wrote straight into the cells, so the grid must be told.
        m_grid.GridChanged();
    } else {
        m_grid.Assign(*m_pColony);
    }

    SweepOutcome outcome;
    outcome.run = m_run.Run(m_grid, m_plan.Rules()[job.nRule].rules, m_nSteps, true,
        [&outcome](int, const GenerationCensus &census) {
            // Each generation overwrites the census, leaving the last one reported.
            outcome.census = census.census;
            return true;
        });
    return outcome;
}
