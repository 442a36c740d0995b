// SPDX-License-Identifier: MIT

#include "sweepplan.h"

// Keeps a sweep as a few numbers instead of a job list: Set checks the size and stores the
// factors, from which the shard's job count and each job are computed.
bool CSweepPlan::Set(std::vector<SweepRule> rules, const SweepStarts &starts, std::uint64_t nShard,
    std::uint64_t nShards)
{
    // The seed count may be 2^64 itself (the whole range), which only the limit check can hold.
    const std::uint64_t nSpan = starts.bSeeded ? starts.nLastSeed - starts.nFirstSeed : 0;
    // The full seed range has a span of 2^64 - 1, so it is refused before adding 1 could wrap to
    // 0.
    if (nSpan >= MAX_JOBS)
        return false;
    const std::uint64_t nStarts = nSpan + 1;
    if (!rules.empty() && rules.size() > MAX_JOBS / nStarts)
        return false;
    m_rules = std::move(rules);
    m_starts = starts;
    m_nStarts = nStarts;
    m_nSweepJobs = m_rules.size() * nStarts;
    m_nShard = nShard;
    m_nShards = nShards;
    return true;
}

std::uint64_t CSweepPlan::ShardJobCount() const
{
    // Rounds up: of 10 jobs in 4 shards, shard 1 gets (10 - 1 + 3) / 4 = 3.
    return m_nShard < m_nSweepJobs ? (m_nSweepJobs - m_nShard + m_nShards - 1) / m_nShards : 0;
}

SweepJob CSweepPlan::ShardJob(std::uint64_t nIndex) const
{
    SweepJob job;
    job.nJob = m_nShard + nIndex * m_nShards;
    job.nRule = static_cast<std::size_t>(job.nJob / m_nStarts);
    if (m_starts.bSeeded)
        job.seed = m_starts.nFirstSeed + job.nJob % m_nStarts;
    return job;
}
