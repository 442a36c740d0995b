// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "orderedpool.h"
#include "sweepoutcome.h"
#include "sweepplan.h"

#include <cstdint>
#include <functional>

// Called with each job of the shard and its outcome, in job order, never by two threads at once.
// False stops the sweep.
using SweepSink = std::function<bool(const SweepJob &job, const SweepOutcome &outcome)>;
// Called on the calling thread a few times a second with the number of jobs done.
using SweepTick = std::function<void(std::uint64_t nDone)>;

// How many threads a sweep asks for and what it does when memory runs short for some of them.
struct SweepThreads
{
    int nThreads = 1;
    // The threads that cannot have a worker's memory leave the jobs to those that can.
    bool bFewerWhenShort = false;
    int nRan = 0; // set by RunSweep: the threads that ran jobs
};

// Runs the shard's jobs of the plan on threads.nThreads threads, each job from its start colony
// (pColony for an unseeded plan, null for a seeded one) for at most nSteps generations.
PoolEnd RunSweep(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps,
    SweepThreads &threads, const SweepSink &sink, const SweepTick &tick = {});
// The same on nThreads threads, every one of which must have its memory.
PoolEnd RunSweep(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps, int nThreads,
    const SweepSink &sink, const SweepTick &tick = {});

// The processors this process may run on (its affinity mask, which taskset and container limits
// narrow), at least 1.
int ProcessorCount();
