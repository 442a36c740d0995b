// SPDX-License-Identifier: MIT

#pragma once

#include "orderedpool.h"
#include "souprun.h"
#include "sweeprun.h"

#include <cstdint>
#include <functional>

// The soups of a search: the seeds S of A..B with (S - A) mod nShards = nShard.
struct SearchPlan
{
    SoupSettings soup;
    std::uint64_t nFirstSoup = 1, nLastSoup = 1;
    std::uint64_t nShard = 0, nShards = 1;

    std::uint64_t SoupCount() const;
    // The seed of the shard's soup nIndex, 0 <= nIndex < SoupCount().
    std::uint64_t Seed(std::uint64_t nIndex) const;
};

// Called with each soup's seed and outcome in seed order, never by two threads at once. False
// stops the search.
using SearchSink = std::function<bool(std::uint64_t nSeed, const SoupOutcome &outcome)>;
// Called on the calling thread a few times a second with the number of soups done.
using SearchTick = std::function<void(std::uint64_t nDone)>;

// Runs the plan's soups on threads.nThreads threads, each with its own world, step and identifier.
PoolEnd RunSearch(const SearchPlan &plan, SweepThreads &threads, const SearchSink &sink,
    const SearchTick &tick = {});
// The same on nThreads threads, every one of which must have its memory.
PoolEnd RunSearch(
    const SearchPlan &plan, int nThreads, const SearchSink &sink, const SearchTick &tick = {});
