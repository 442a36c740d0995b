// SPDX-License-Identifier: MIT

#include "sweeprun.h"

#include "sweepworker.h"

#include <memory>
#include <thread>

#include <sched.h>

// Runs one shard's jobs on an ordered pool, giving each worker its own grid and passing the
// outcomes to the sink. The overload taking a thread count forwards to the one taking
// SweepThreads.
PoolEnd RunSweep(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps,
    SweepThreads &threads, const SweepSink &sink, const SweepTick &tick)
{
    COrderedPool<SweepOutcome> pool;
    const PoolEnd eEnd = pool.Run(
        plan.ShardJobCount(), threads.nThreads,
        [&]() {
            auto pWorker = std::make_unique<CSweepWorker>(plan, pColony, nSteps);
            // Run may not be called on a worker without a grid, so null is returned instead.
            return pWorker->Ready() ? std::move(pWorker) : nullptr;
        },
        [&](std::uint64_t nIndex, const SweepOutcome &outcome) {
            // The pool counts within the shard; in shard 1 of 4, index 2 is job 9.
            return sink(plan.ShardJob(nIndex), outcome);
        },
        tick, std::chrono::milliseconds(250), threads.bFewerWhenShort);
    threads.nRan = pool.Workers();
    return eEnd;
}

PoolEnd RunSweep(const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps, int nThreads,
    const SweepSink &sink, const SweepTick &tick)
{
    SweepThreads threads { nThreads, false };
    return RunSweep(plan, pColony, nSteps, threads, sink, tick);
}

int ProcessorCount()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    // hardware_concurrency may return 0 when the count is unknown.
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}
