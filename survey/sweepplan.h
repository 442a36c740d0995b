// SPDX-License-Identifier: MIT

#pragma once

#include "rulesettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The jobs of a sweep: every rule on every start colony. Job j is rule j / starts on start
// j % starts, so the jobs run rules in the given order and seeds ascending within a rule. A shard
// I of N holds the jobs whose number modulo N is I, in ascending order.

struct SweepRule
{
    std::string sText; // as the user gave it, for the output
    RuleSettings rules;
};

// One start colony for every rule (no seeds), or the random colony of each seed in a range.
struct SweepStarts
{
    bool bSeeded = false;
    double dDensity = 0.0;
    std::uint64_t nFirstSeed = 0;
    std::uint64_t nLastSeed = 0; // inclusive, at least nFirstSeed
};

struct SweepJob
{
    std::uint64_t nJob = 0; // number in the whole sweep
    std::size_t nRule = 0; // index into the rules
    std::optional<std::uint64_t> seed; // none for the one start colony
};

class CSweepPlan
{
public:
    // Jobs beyond this many are refused: the sweep counts them in 64 bits with room to spare.
    static constexpr std::uint64_t MAX_JOBS = std::uint64_t(1) << 62;

    // False, with the plan unchanged, when the sweep would hold more than MAX_JOBS jobs. nShards
    // is at least 1 and nShard below it.
    bool Set(std::vector<SweepRule> rules, const SweepStarts &starts, std::uint64_t nShard,
        std::uint64_t nShards);

    const std::vector<SweepRule> &Rules() const { return m_rules; }
    const SweepStarts &Starts() const { return m_starts; }
    std::uint64_t SweepJobCount() const { return m_nSweepJobs; } // of every shard together
    std::uint64_t ShardJobCount() const; // of this shard
    SweepJob ShardJob(std::uint64_t nIndex) const; // nIndex below ShardJobCount()

private:
    std::vector<SweepRule> m_rules;
    SweepStarts m_starts;
    std::uint64_t m_nStarts = 1;
    std::uint64_t m_nSweepJobs = 0;
    std::uint64_t m_nShard = 0;
    std::uint64_t m_nShards = 1;
};
