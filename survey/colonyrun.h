// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "census.h"
#include "colonygrid.h"
#include "generationstep.h"
#include "rulesettings.h"
#include "settlewatch.h"

#include <cstdint>
#include <functional>
#include <memory>

// How a run ended.
enum class ColonyFate {
    Extinct, // no cell is left (state != 0 nowhere), in the loaded colony or after a generation,
    // and the rule brings none into an empty world
    Still, // the live cells repeat those of the generation before, unmoved
    Oscillating, // they repeat an earlier generation's, unmoved, with a period above 1
    Moving, // they repeat an earlier generation's, moved as a whole
    Running, // the step limit came first
};

struct ColonyOutcome
{
    ColonyFate eFate = ColonyFate::Running;
    int nStep = 0; // the last generation computed: where it died out, settled or was stopped
    Settling settling; // for Still, Oscillating and Moving
};

// Runs a colony to its fate, in place in the caller's grid: up to nSteps generations, stopping
// early when it dies out (under a rule with birth 0 an empty world fills again, so there it runs
// on) or, when asked, when its live cells settle (repeat those of one of the
// last CSettleWatch::HISTORY generations, moved or not). Each instance owns its step and its
// settle history, so that threads each run their own; all memory is obtained by the constructor.
class CColonyRun
{
public:
    // Called with the loaded colony as generation 0 (no births, no deaths) and after every
    // generation, before the run decides whether to go on. Returning false stops the run there,
    // with the fate Running.
    using GenerationSink = std::function<bool(int nStep, const GenerationCensus &census)>;

    explicit CColonyRun(CGenerationStep::Code code = CGenerationStep::Code::Fastest);

    // The colony's rows are found by reading the whole grid once; then every generation, census
    // and settle watch works on them alone.
    ColonyOutcome Run(CellGrid &grid, const RuleSettings &rules, std::int32_t nSteps,
        bool bUntilSettled, const GenerationSink &onGeneration = {});
    // The same on a grid that keeps its rows: nothing reads the world beyond them.
    ColonyOutcome Run(CColonyGrid &grid, const RuleSettings &rules, std::int32_t nSteps,
        bool bUntilSettled, const GenerationSink &onGeneration = {});

private:
    ColonyOutcome RunInBox(CellGrid &grid, GridBox &box, const RuleSettings &rules,
        std::int32_t nSteps, bool bUntilSettled, const GenerationSink &onGeneration);

    CGenerationStep m_step;
    CSettleWatch m_watch;
    std::unique_ptr<LiveRows> m_pLive; // the live cells of each generation, for the watch
};
