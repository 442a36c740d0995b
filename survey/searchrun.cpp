// SPDX-License-Identifier: MIT

#include "searchrun.h"

#include <memory>

// Spreads a range of seeds over shards and runs one shard's soups on a thread pool. The pool
// counts indices from 0 to SoupCount() - 1, and Seed turns each into a seed, nShards apart, both
// for running a soup and for reporting it to the sink.
std::uint64_t SearchPlan::SoupCount() const
{
    const std::uint64_t nFirst = nFirstSoup + nShard;
    // Written so that a range reaching 2^64 - 1 never overflows.
    if (nFirst < nFirstSoup || nFirst > nLastSoup)
        return 0;
    // For seeds 0 to 9 in 4 shards, shard 1 has (9 - 1) / 4 + 1 = 3 soups: seeds 1, 5 and 9.
    return (nLastSoup - nFirst) / nShards + 1;
}

std::uint64_t SearchPlan::Seed(std::uint64_t nIndex) const
{
    return nFirstSoup + nShard + nIndex * nShards;
}

namespace {

class CSearchWorker
{
public:
    explicit CSearchWorker(const SearchPlan &plan)
        : m_plan(plan)
        , m_runner(plan.soup)
    { }

    bool Ready() const { return m_runner.Ready(); }
    SoupOutcome Run(std::uint64_t nIndex) { return m_runner.Run(m_plan.Seed(nIndex)); }

private:
    // Held by reference, so the plan must outlive the worker.
    const SearchPlan &m_plan;
    CSoupRunner m_runner;
};

} // namespace

PoolEnd RunSearch(
    const SearchPlan &plan, SweepThreads &threads, const SearchSink &sink, const SearchTick &tick)
{
    COrderedPool<SoupOutcome> pool;
    const PoolEnd eEnd = pool.Run(
        plan.SoupCount(), threads.nThreads,
        [&]() {
            auto pWorker = std::make_unique<CSearchWorker>(plan);
            // A worker whose runner is not ready is handed to the pool as null.
            return pWorker->Ready() ? std::move(pWorker) : nullptr;
        },
        [&](std::uint64_t nIndex, const SoupOutcome &outcome) {
            return sink(plan.Seed(nIndex), outcome);
        },
        tick, std::chrono::milliseconds(250), threads.bFewerWhenShort);
    threads.nRan = pool.Workers();
    return eEnd;
}

PoolEnd RunSearch(
    const SearchPlan &plan, int nThreads, const SearchSink &sink, const SearchTick &tick)
{
    SweepThreads threads { nThreads, false };
    return RunSearch(plan, threads, sink, tick);
}
