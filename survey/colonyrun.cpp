// SPDX-License-Identifier: MIT

#include "colonyrun.h"

namespace {

ColonyFate FateOf(const Settling &settling)
{
    if (settling.nDx != 0 || settling.nDy != 0 || settling.nDz != 0)
        return ColonyFate::Moving;
    return settling.nPeriod == 1 ? ColonyFate::Still : ColonyFate::Oscillating;
}

} // namespace

CColonyRun::CColonyRun(CGenerationStep::Code code)
    : m_step(code)
    , m_watch(code)
    , m_pLive(std::make_unique<LiveRows>())
{ }

ColonyOutcome CColonyRun::Run(CellGrid &grid, const RuleSettings &rules, std::int32_t nSteps,
    bool bUntilSettled, const GenerationSink &onGeneration)
{
    GridBox box = FindBox(grid);
    return RunInBox(grid, box, rules, nSteps, bUntilSettled, onGeneration);
}

ColonyOutcome CColonyRun::Run(CColonyGrid &grid, const RuleSettings &rules, std::int32_t nSteps,
    bool bUntilSettled, const GenerationSink &onGeneration)
{
    return RunInBox(grid.Cells(), grid.m_box, rules, nSteps, bUntilSettled, onGeneration);
}

ColonyOutcome CColonyRun::RunInBox(CellGrid &grid, GridBox &box, const RuleSettings &rules,
    std::int32_t nSteps, bool bUntilSettled, const GenerationSink &onGeneration)
{
    GenerationCensus census { TakeCensus(grid, box), 0, 0 };
    ColonyOutcome outcome;
    // A step count up to INT32_MAX must not overflow the counter.
    for (std::int32_t nStep = 0;; ++nStep) {
        outcome.nStep = nStep;
        if (nStep > 0)
            census = m_step.Advance(grid, box, rules, bUntilSettled ? m_pLive.get() : nullptr);
        if (onGeneration && !onGeneration(nStep, census))
            return outcome;
        // An empty world is the end only where the rule cannot bring cells into it.
        if (census.census.nPopulation == 0 && !BirthFromNothing(rules)) {
            outcome.eFate = ColonyFate::Extinct;
            return outcome;
        }
        if (bUntilSettled) {
            if (nStep == 0)
                m_watch.Reset(rules);
            // The loaded colony is read from the grid; every generation after it comes with
            // the masks its step left.
            const auto settling = nStep == 0 ? m_watch.Observe(grid, box, nStep)
                                             : m_watch.Observe(*m_pLive, box, nStep);
            if (settling) {
                outcome.eFate = FateOf(*settling);
                outcome.settling = *settling;
                return outcome;
            }
        }
        if (nStep >= nSteps)
            return outcome;
    }
}
