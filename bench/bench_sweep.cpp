// SPDX-License-Identifier: MIT

#include "rulespace.h"
#include "sweepoutcome.h"
#include "sweepplan.h"
#include "sweeprun.h"

#include "threadedrun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Throughput of a fixed sweep on one thread and on every processor: jobs per second, the speed-up
// over one thread measured in the same run, and whether the CSV is byte for byte the same.
//
// The sweep: 40 rules spread evenly over the 3D rule space, seeds 1..4 of a 20 % soup, 200 steps.
// "--sweep-rules=R --sweep-seeds=S --sweep-steps=N" shrink it (the test suite's smoke run).

namespace {

int g_nRules = 40;
int g_nSeeds = 4;
int g_nSteps = 200;

CSweepPlan FixedSweep()
{
    const std::vector<RuleSettings> all = EnumerateRules(PLANE_3D);
    std::vector<SweepRule> rules;
    for (int i = 0; i < g_nRules; ++i) {
        const RuleSettings &rule = all[all.size() * static_cast<std::size_t>(i) / g_nRules];
        rules.push_back({ std::to_string(i), rule });
    }
    CSweepPlan plan;
    plan.Set(std::move(rules), { true, 0.2, 1, static_cast<std::uint64_t>(g_nSeeds) }, 0, 1);
    return plan;
}

std::string g_sFirstCsv;
double g_dFirstSeconds = 0.0;

void BM_Sweep(benchmark::State &state)
{
    const CSweepPlan plan = FixedSweep();
    const int nThreads = static_cast<int>(state.range(0));
    double dSeconds = 0.0;
    for (auto _ : state) {
        std::string sCsv;
        const auto start = std::chrono::steady_clock::now();
        const PoolEnd eEnd = RunSweep(plan, nullptr, g_nSteps, nThreads,
            [&](const SweepJob &job, const SweepOutcome &outcome) {
                sCsv += FormatSweepRow(job, plan.Rules()[job.nRule], outcome);
                return true;
            });
        dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(dSeconds);
        if (eEnd != PoolEnd::Done) {
            state.SkipWithError("the sweep did not finish");
            return;
        }
        // The first benchmark runs on one thread; every other must write the same bytes.
        if (g_sFirstCsv.empty()) {
            g_sFirstCsv = sCsv;
            g_dFirstSeconds = dSeconds;
        } else if (sCsv != g_sFirstCsv) {
            state.SkipWithError("the CSV differs from the one-thread run");
            return;
        }
    }
    const double dJobs = static_cast<double>(plan.ShardJobCount());
    state.counters["jobs"] = dJobs;
    state.counters["jobs/s"] = benchmark::Counter(
        dJobs * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["speedup"] = g_dFirstSeconds / dSeconds;
    state.counters["goal"] = 0.75 * std::min(nThreads, 8);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const auto take = [&](const char *pName, int &nValue) {
            const std::size_t nLength = std::strlen(pName);
            if (std::strncmp(argv[i], pName, nLength) != 0)
                return false;
            nValue = std::max(1, std::atoi(argv[i] + nLength));
            return true;
        };
        if (!take("--sweep-rules=", g_nRules) && !take("--sweep-seeds=", g_nSeeds)
            && !take("--sweep-steps=", g_nSteps))
            args.push_back(argv[i]);
    }
    RunOnThreadCounts(benchmark::RegisterBenchmark("BM_Sweep/jobs", BM_Sweep));
    return RunBenchmarks(args);
}
