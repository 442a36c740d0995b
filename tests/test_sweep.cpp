// SPDX-License-Identifier: MIT

#include "orderedpool.h"
#include "rulenotation.h"
#include "rulespace.h"
#include "sweepoutcome.h"
#include "sweepplan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <tuple>

namespace {

// ---- The ordered pool ----------------------------------------------------------------------

struct Finished
{
    // Number the worker itself was given. The sink compares it with the number the pool passes
    // along, so a result paired with the wrong job shows up.
    std::uint64_t nJob;
    // Taken inside Run, so it names the thread that did the work, whichever thread later calls the
    // sink.
    std::thread::id thread;
};

// Takes the longer the lower the job number's last digit, so that later jobs overtake earlier
// ones all the time.
class CStaggeredWorker
{
public:
    explicit CStaggeredWorker(std::atomic<int> &nMade) { ++nMade; }
    Finished Run(std::uint64_t nJob)
    {
        // Job 0 sleeps 900 microseconds and job 9 not at all, then job 10 sleeps 900 again. With
        // several threads job 9 is ready well before job 0, and a pool that handed results on as
        // they finished would fail the order check.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (9 - nJob % 10)));
        return { nJob, std::this_thread::get_id() };
    }
};

TEST(OrderedPool, HandsResultsOnInJobOrderWithOneWorkerPerThread)
{
    for (const int nThreads : { 1, 3, 8 }) {
        std::atomic<int> nMade = 0;
        std::vector<std::uint64_t> order;
        std::set<std::thread::id> threads;
        std::uint64_t nLastTick = 0;
        COrderedPool<Finished> pool;
        const PoolEnd eEnd = pool.Run(
            400, nThreads, [&] { return std::make_unique<CStaggeredWorker>(nMade); },
            [&](std::uint64_t nJob, const Finished &result) {
                EXPECT_EQ(result.nJob, nJob);
                order.push_back(nJob);
                threads.insert(result.thread);
                return true;
            },
            [&](std::uint64_t nDone) {
                // Progress may repeat a figure between two ticks but must not go back, hence GE
                // and not GT.
                EXPECT_GE(nDone, nLastTick);
                nLastTick = nDone;
            },
            std::chrono::milliseconds(1));
        EXPECT_EQ(eEnd, PoolEnd::Done);
        // The constructor does the counting, so this fails if a thread makes a fresh worker per
        // job or if two threads share one.
        EXPECT_EQ(nMade, nThreads);
        EXPECT_EQ(static_cast<int>(threads.size()), nThreads) << "every thread took jobs";
        // ASSERT and not EXPECT: the loop below takes the job number from the index, which means
        // little if results are missing or doubled.
        ASSERT_EQ(order.size(), 400u);
        for (std::uint64_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(order[i], i) << nThreads << " threads";
    }
}

// Both runs use the same pool object, so this also covers starting a second run after one that had
// nothing to do.
TEST(OrderedPool, NoJobsAndMoreThreadsThanJobs)
{
    std::atomic<int> nMade = 0;
    int nCalls = 0;
    COrderedPool<Finished> pool;
    const auto make = [&] { return std::make_unique<CStaggeredWorker>(nMade); };
    // The comma operator counts the call and then yields true, which tells the pool to go on.
    const auto count = [&](std::uint64_t, const Finished &) { return ++nCalls, true; };
    EXPECT_EQ(pool.Run(0, 4, make, count), PoolEnd::Done);
    EXPECT_EQ(nCalls, 0);
    EXPECT_EQ(pool.Run(2, 16, make, count), PoolEnd::Done);
    EXPECT_EQ(nCalls, 2);
    // nMade adds up over both runs. Two jobs account for two workers at most, and the bound leaves
    // room for one more in the empty run; sixteen threads for two jobs would break it.
    EXPECT_LE(nMade, 3) << "no thread beyond the jobs";
}

// A worker whose first job waits for the others: it sees how far the rest may run ahead of it.
class CHeldBackWorker
{
public:
    explicit CHeldBackWorker(std::atomic<std::uint64_t> &nStarted)
        : m_nStarted(nStarted)
    { }
    int Run(std::uint64_t nJob)
    {
        // Counted before the wait, so the figure job 0 reports includes job 0 itself.
        ++m_nStarted;
        if (nJob == 0) {
            // Long enough for the other threads to fill the window many times over.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Read after the sleep: the number of jobs begun by all threads while job 0 was still
            // unfinished. The other jobs return 0, which the sink ignores.
            return static_cast<int>(m_nStarted.load());
        }
        return 0;
    }

private:
    std::atomic<std::uint64_t> &m_nStarted;
};

TEST(OrderedPool, ASlowJobHoldsTheOthersToTheWindow)
{
    constexpr int THREADS = 4;
    std::atomic<std::uint64_t> nStarted = 0;
    int nStartedBeforeFirst = 0;
    COrderedPool<int> pool;
    // Ten windows of work, so that a pool without a limit would have plenty of jobs to start
    // during the 200 milliseconds of job 0.
    const std::uint64_t nJobs = 10 * COrderedPool<int>::WindowFor(THREADS);
    EXPECT_EQ(pool.Run(
                  nJobs, THREADS, [&] { return std::make_unique<CHeldBackWorker>(nStarted); },
                  [&](std::uint64_t nJob, const int &nSeen) {
                      if (nJob == 0)
                          nStartedBeforeFirst = nSeen;
                      return true;
                  }),
        PoolEnd::Done);
    EXPECT_EQ(nStarted, nJobs);
    // Results go out in job order, so nothing can leave the window while job 0 is unfinished. With
    // job 0 in the first slot, no more than one window of jobs can have begun.
    EXPECT_LE(
        static_cast<std::uint64_t>(nStartedBeforeFirst), COrderedPool<int>::WindowFor(THREADS));
    // Four threads holding one job each would give 4. A fifth start proves that some thread went
    // on to another job while job 0 slept.
    EXPECT_GT(nStartedBeforeFirst, THREADS) << "the others did run on meanwhile";
}

class CCountingWorker
{
public:
    explicit CCountingWorker(std::atomic<std::uint64_t> &nRun)
        : m_nRun(nRun)
    { }
    // The counter is shared by the workers of a run, so the value returned depends on timing. The
    // sinks that receive it ignore it and look at the job number alone.
    int Run(std::uint64_t) { return static_cast<int>(++m_nRun); }

private:
    std::atomic<std::uint64_t> &m_nRun;
};

TEST(OrderedPool, ARefusingSinkStopsTheRun)
{
    std::atomic<std::uint64_t> nRun = 0;
    std::uint64_t nLastHanded = 0;
    COrderedPool<int> pool;
    const PoolEnd eEnd = pool.Run(
        1'000'000, 4, [&] { return std::make_unique<CCountingWorker>(nRun); },
        [&](std::uint64_t nJob, const int &) {
            // Noted before the answer is given, so a call after the refusal of job 10 would
            // overwrite the 10 checked below.
            nLastHanded = nJob;
            return nJob < 10;
        });
    EXPECT_EQ(eEnd, PoolEnd::Stopped);
    EXPECT_EQ(nLastHanded, 10u) << "nothing handed on after the refusal";
    // The results handed on in one go (up to a window of them, when the handing thread was held
    // up) free their slots before the sink sees the refusal among them: at most two windows run
    // past it, of the million.
    EXPECT_LT(nRun, 10 + 2 * COrderedPool<int>::WindowFor(4) + 4);
}

TEST(OrderedPool, AWorkerWithoutMemoryStopsTheRun)
{
    std::atomic<std::uint64_t> nRun = 0;
    std::atomic<int> nMade = 0;
    COrderedPool<int> pool;
    const PoolEnd eEnd = pool.Run(
        1'000'000, 3,
        [&]() -> std::unique_ptr<CCountingWorker> {
            // The atomic post-increment gives each call its own number, so exactly one call, the
            // second, gets null, whichever thread makes it. The pool is not told here that it may
            // run with fewer threads, so this one failure has to end the whole run.
            if (nMade++ == 1)
                return nullptr;
            return std::make_unique<CCountingWorker>(nRun);
        },
        [](std::uint64_t, const int &) { return true; });
    EXPECT_EQ(eEnd, PoolEnd::NoMemory);
    EXPECT_LT(nRun, 1'000'000u);
}

// Allowed to run fewer threads, the pool leaves the jobs of the threads without memory (null or
// bad_alloc) to the others, and fails only when none has a worker.
TEST(OrderedPool, FewerThreadsWhenMemoryIsShort)
{
    // The cases are one worker of four, three of four and none of three. The first two must still
    // finish the jobs; the last has nobody to do them.
    const struct
    {
        int nThreads;
        int nGranted; // workers made before every further one fails
        PoolEnd eEnd;
    } cases[] = { { 4, 1, PoolEnd::Done }, { 4, 3, PoolEnd::Done }, { 3, 0, PoolEnd::NoMemory } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.nGranted) + " of " + std::to_string(c.nThreads));
        std::atomic<std::uint64_t> nRun = 0;
        std::atomic<int> nMade = 0;
        std::vector<std::uint64_t> order;
        COrderedPool<int> pool;
        const PoolEnd eEnd = pool.Run(
            5000, c.nThreads,
            [&]() -> std::unique_ptr<CCountingWorker> {
                // Kept in a local because both tests below need the same number; reading the
                // counter again could see another thread's increment.
                const int nIndex = nMade++;
                // Beyond the granted workers, even calls return null and odd calls throw, so both
                // kinds of failure are met. With 4 threads and 1 granted, call 0 succeeds, 1
                // throws, 2 gives null and 3 throws.
                if (nIndex >= c.nGranted && nIndex % 2 == 0)
                    return nullptr;
                if (nIndex >= c.nGranted)
                    throw std::bad_alloc();
                return std::make_unique<CCountingWorker>(nRun);
            },
            [&](std::uint64_t nJob, const int &) {
                order.push_back(nJob);
                return true;
            },
            {}, std::chrono::milliseconds(250), true);
        EXPECT_EQ(eEnd, c.eEnd);
        EXPECT_EQ(pool.Workers(), c.nGranted);
        // Without a worker no result is due, so the order check applies to finished runs only.
        if (c.eEnd != PoolEnd::Done)
            continue;
        ASSERT_EQ(order.size(), 5000u);
        for (std::uint64_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(order[i], i);
    }
}

// ---- The plan --------------------------------------------------------------------------------

std::vector<SweepRule> Rules(int nCount)
{
    // Name and birth count both carry the index, which keeps the rules apart. The plan tests
    // depend on how many rules there are and on their positions, not on what the settings mean.
    std::vector<SweepRule> rules;
    for (int i = 0; i < nCount; ++i)
        rules.push_back({ "rule" + std::to_string(i), { i, 0, 1, PLANE_3D } });
    return rules;
}

TEST(SweepPlan, SeedsAscendWithinARuleAndShardsPartitionTheJobs)
{
    // Seeds 7 to 9, both ends included: three per rule, and with four rules twelve jobs.
    const SweepStarts seeds { true, 0.5, 7, 9 };
    CSweepPlan whole;
    ASSERT_TRUE(whole.Set(Rules(4), seeds, 0, 1));
    ASSERT_EQ(whole.SweepJobCount(), 12u);
    ASSERT_EQ(whole.ShardJobCount(), 12u);
    for (std::uint64_t i = 0; i < 12; ++i) {
        const SweepJob job = whole.ShardJob(i);
        // The seed moves fastest. Job 7 is rule 7 / 3 = 2 with seed 7 + 7 % 3 = 8.
        EXPECT_EQ(job.nJob, i);
        EXPECT_EQ(job.nRule, i / 3);
        EXPECT_EQ(job.seed, 7 + i % 3);
    }

    // One shard is the whole sweep, 5 does not divide the 12 jobs, 12 gives one job each, and 13
    // and 40 leave some shards without any job, which Set must still accept.
    for (const std::uint64_t nShards : { 1u, 5u, 12u, 13u, 40u }) {
        std::vector<int> seen(12, 0);
        for (std::uint64_t nShard = 0; nShard < nShards; ++nShard) {
            CSweepPlan plan;
            ASSERT_TRUE(plan.Set(Rules(4), seeds, nShard, nShards));
            EXPECT_EQ(plan.SweepJobCount(), 12u);
            std::uint64_t nPrevious = 0;
            for (std::uint64_t i = 0; i < plan.ShardJobCount(); ++i) {
                const SweepJob job = plan.ShardJob(i);
                // Jobs are dealt out by remainder: of 5 shards, shard 1 holds jobs 1, 6 and 11.
                // They keep their number in the whole sweep, which lets merged output be sorted by
                // it.
                EXPECT_EQ(job.nJob % nShards, nShard);
                EXPECT_TRUE(i == 0 || job.nJob > nPrevious);
                nPrevious = job.nJob;
                // In the unsharded plan index and job number are the same, as checked above, so
                // the number can serve as the index here.
                EXPECT_EQ(job.nRule, whole.ShardJob(job.nJob).nRule);
                EXPECT_EQ(job.seed, whole.ShardJob(job.nJob).seed);
                ++seen[job.nJob];
            }
        }
        // Exactly one visit each: a 0 would be a job no shard runs, a 2 a job done twice.
        EXPECT_EQ(seen, std::vector<int>(12, 1)) << nShards << " shards";
    }
}

TEST(SweepPlan, OneColonyHasNoSeeds)
{
    CSweepPlan plan;
    // Without soups each rule is one job. Of jobs 0, 1 and 2, shard 1 of 2 gets just job 1.
    ASSERT_TRUE(plan.Set(Rules(3), SweepStarts {}, 1, 2));
    ASSERT_EQ(plan.ShardJobCount(), 1u);
    EXPECT_EQ(plan.ShardJob(0).nJob, 1u);
    EXPECT_EQ(plan.ShardJob(0).nRule, 1u);
    EXPECT_FALSE(plan.ShardJob(0).seed.has_value());
}

TEST(SweepPlan, RefusesMoreJobsThanItCanCount)
{
    CSweepPlan plan;
    // Counting this range as last - first + 1 in 64 bits wraps to 0, so it has to be caught before
    // the addition.
    EXPECT_FALSE(plan.Set(Rules(1), { true, 0.5, 0, UINT64_MAX }, 0, 1)) << "2^64 seeds";
    // Both ends count, so this is MAX_JOBS + 1 seeds, one too many even for a single rule.
    EXPECT_FALSE(plan.Set(Rules(1), { true, 0.5, 5, 5 + CSweepPlan::MAX_JOBS }, 0, 1));
    // Each rule's seeds stay within the limit here; it is the product with four rules that goes
    // over.
    EXPECT_FALSE(plan.Set(Rules(4), { true, 0.5, 0, CSweepPlan::MAX_JOBS / 2 }, 0, 1));
    EXPECT_EQ(plan.SweepJobCount(), 0u) << "a refused plan stays as it was";
    // The limit itself is allowed: MAX_JOBS / 4 seeds for each of four rules. The highest job
    // number, MAX_JOBS - 1, leaves remainder 3 and so ends the last shard.
    ASSERT_TRUE(plan.Set(Rules(4), { true, 0.5, 0, CSweepPlan::MAX_JOBS / 4 - 1 }, 3, 4));
    EXPECT_EQ(plan.SweepJobCount(), CSweepPlan::MAX_JOBS);
    EXPECT_EQ(plan.ShardJob(plan.ShardJobCount() - 1).nJob, CSweepPlan::MAX_JOBS - 1);
}

// ---- The rule space --------------------------------------------------------------------------

TEST(RuleSpace, EveryRuleOnceInOrder)
{
    for (const int nPlane : { PLANE_3D, PLANE_XY, PLANE_ZY }) {
        const int n = NeighbourhoodSize(nPlane);
        const std::vector<RuleSettings> rules = EnumerateRules(nPlane);
        // Each of the n birth counts goes with no survival or with a range a..b in 0..n, of which
        // there are (n + 1)(n + 2) / 2. For n = 26 that is 26 * (1 + 378) = 9854, for n = 8 it is
        // 8 * (1 + 45) = 368.
        ASSERT_EQ(rules.size(), static_cast<std::size_t>(n * (1 + (n + 1) * (n + 2) / 2)));
        std::set<std::tuple<int, int, int>> distinct;
        for (const RuleSettings &rule : rules) {
            EXPECT_EQ(rule.nPlane, nPlane);
            EXPECT_TRUE(rule.nBirth >= 1 && rule.nBirth <= n);
            // Survival none (0, 1) or a..b with 0 <= a <= b <= n.
            const bool bNone = rule.nDeathLow == 0 && rule.nDeathHigh == 1;
            // The death limits lie just outside the surviving range: a..b is stored as a - 1 and b
            // + 1. Hence -1 stands for survival from 0, and (0, 1) would read as 1..0, an empty
            // range.
            EXPECT_TRUE(bNone
                || (rule.nDeathLow >= -1 && rule.nDeathLow + 1 <= rule.nDeathHigh - 1
                    && rule.nDeathHigh <= n + 1));
            distinct.insert({ rule.nBirth, rule.nDeathLow, rule.nDeathHigh });
        }
        EXPECT_EQ(distinct.size(), rules.size());
        // The order within a birth count starts with no survival, then 0..0, stored as (-1, 1).
        // The very last rule is n..n, stored as (n - 1, n + 1).
        EXPECT_EQ(std::tie(rules[0].nBirth, rules[0].nDeathLow, rules[0].nDeathHigh),
            std::make_tuple(1, 0, 1));
        EXPECT_EQ(std::tie(rules[1].nBirth, rules[1].nDeathLow, rules[1].nDeathHigh),
            std::make_tuple(1, -1, 1));
        EXPECT_EQ(std::tie(rules.back().nBirth, rules.back().nDeathLow, rules.back().nDeathHigh),
            std::make_tuple(n, n - 1, n + 1));
    }
    EXPECT_EQ(EnumerateRules(PLANE_3D).size(), 9854u);
    EXPECT_EQ(EnumerateRules(PLANE_XZ).size(), 368u);
}

// ---- Rows ------------------------------------------------------------------------------------

TEST(SweepRow, QuotesRuleTextsThatNeedItAndLeavesUnsettledFieldsEmpty)
{
    SweepOutcome moving;
    moving.run = { ColonyFate::Moving, 4, { 4, 4, 0, 1, -1 } };
    moving.census = { 10, 4, 0 };
    // The census initialiser has the oldest age before the youngest, the row the other way round:
    // { 10, 4, 0 } is written as 10,0,4. The rule's index, the second figure of the job, does not
    // appear in the row.
    EXPECT_EQ(FormatSweepRow({ 3, 0, 12 }, { "4,5,5,5", { 5, 3, 6, PLANE_3D } }, moving),
        "3,\"4,5,5,5\",5,3,6,3d,12,moving,4,4,0,1,-1,10,0,4\n");

    // The fate is left at its default, which the row shows as running. Step and census are still
    // written, while seed, period and displacement stay empty with their commas, so the columns do
    // not shift.
    SweepOutcome running;
    running.run.nStep = 1000;
    running.census = { 7, 100, 3 };
    EXPECT_EQ(FormatSweepRow({ 0, 0, std::nullopt }, { "a\"b", { 3, 1, 4, PLANE_ZY } }, running),
        "0,\"a\"\"b\",3,1,4,zy,,running,1000,,,,,7,3,100\n");
    EXPECT_EQ(SweepCsvHeader(),
        "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,population,"
        "youngest,oldest\n");
}

} // namespace
