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
{ }

ColonyOutcome CColonyRun::Run(CellGrid &grid, const RuleSettings &rules, std::int32_t nSteps,
    bool bUntilSettled, const GenerationSink &onGeneration)
{
    GenerationCensus census { TakeCensus(grid), 0, 0 };
    ColonyOutcome outcome;
    // A step count up to INT32_MAX must not overflow the counter.
    for (std::int32_t nStep = 0;; ++nStep) {
        outcome.nStep = nStep;
        if (nStep > 0)
            census = m_step.Advance(grid, rules);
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
            if (const auto settling = m_watch.Observe(grid, nStep)) {
                outcome.eFate = FateOf(*settling);
                outcome.settling = *settling;
                return outcome;
            }
        }
        if (nStep >= nSteps)
            return outcome;
    }
}
