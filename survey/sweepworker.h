// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "colonygrid.h"
#include "colonyrun.h"
#include "sweepoutcome.h"
#include "sweepplan.h"

#include <cstdint>
#include <memory>

// One thread's share of a sweep: its own grid, step and settle history, on which it runs the
// shard's jobs one after another. The plan and the start colony are only read, by every worker at
// once.
class CSweepWorker
{
public:
    // pColony is the start of every job of an unseeded plan (null for a seeded one); both must
    // outlive the worker. nSteps is the step limit of every job.
    CSweepWorker(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps);

    // False when the grid could not be allocated; Run may not be called then.
    bool Ready() const { return m_grid.HasGrid(); }

    // Runs the shard's job nIndex from its start colony to its fate.
    SweepOutcome Run(std::uint64_t nIndex);

private:
    const CSweepPlan &m_plan;
    const CellGrid *m_pColony;
    std::int32_t m_nSteps;
    CColonyGrid m_grid;
    CColonyRun m_run;
};
