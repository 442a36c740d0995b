/*
 * Plays one job of a sweep per call, filling the worker's grid from the job's seed or from the
 * given colony and stepping it until the census finds no cell or the step limit comes.
 */
#include "sweepworker.h"

#include "census.h"
#include "randomcolony.h"

#include <cstring>

CSweepWorker::CSweepWorker(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps)
    : m_plan(plan)
    , m_pColony(pColony)
    , m_nSteps(nSteps)
    , m_pGrid(AllocateGrid())
{ }

SweepOutcome CSweepWorker::Run(std::uint64_t nIndex)
{
    const SweepJob job = m_plan.ShardJob(nIndex);
    const SweepStarts &starts = m_plan.Starts();
    if (job.seed)
        FillRandomColony(*m_pGrid, starts.dDensity, *job.seed);
    else
        std::memcpy(m_pGrid.get(), m_pColony, sizeof(CellGrid));

    const RuleSettings &rules = m_plan.Rules()[job.nRule].rules;
    SweepOutcome outcome;
    outcome.census = TakeCensus(*m_pGrid);
    // Holds unless extinction comes first: with a limit of 100 and the last cell gone at step 37
    // it becomes 37.
    outcome.nStep = m_nSteps;
    for (std::int32_t nStep = 1; nStep <= m_nSteps; ++nStep) {
        outcome.census = m_step.Advance(*m_pGrid, rules).census;
        if (outcome.census.nPopulation == 0) {
            outcome.eFate = SweepFate::Extinct;
            outcome.nStep = nStep;
            break;
        }
    }
    return outcome;
}
