// SPDX-License-Identifier: MIT

#include "censusfile.h"
#include "rulenotation.h"
#include "searchrun.h"
#include "souprun.h"
#include "sweeprun.h"

#include "threadedrun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The soup search under 4555, soups of side 16 at density 0.5: the cost of one soup from seed to
// counted objects on one thread, as a multiple of one memcpy of the grid measured in the same run
// (goal: at most 4), and the search's speed-up with threads (goal: 0.75 x min(threads, 8)), with a
// check that every thread count writes the same census.
//
// "--search-soups=N" sets the soups of a run (the test suite's smoke run takes few).

namespace {

// Measures the search in two ways: the cost of single soups in grid copies, and the speed-up of
// the whole search with more threads. The benchmarks hand results on through these globals, so
// their order of registration in main matters. The copy benchmark leaves its time for the soup
// benchmark, and the first search run leaves the census and time that later runs are held against.
// The number of soups has to be set before any of them builds its plan.
int g_nSoups = 2000;
double g_dMemcpySeconds = 0.0;
std::string g_sFirstCensus;
double g_dFirstSeconds = 0.0;

// Both ends of the seed range belong to the search: 2000 soups are seeds 1 to 2000.
SearchPlan FixedSearch()
{
    SearchPlan plan;
    std::string sWhy;
    ParseRuleText("4555", PLANE_3D, plan.soup.rules, sWhy);
    plan.nFirstSoup = 1;
    plan.nLastSoup = static_cast<std::uint64_t>(g_nSoups);
    return plan;
}

void BM_GridMemcpy(benchmark::State &state)
{
    const std::unique_ptr<CellGrid> pFrom = AllocateGrid(), pTo = AllocateGrid();
    for (auto _ : state) {
        std::memcpy(pTo.get(), pFrom.get(), sizeof(CellGrid));
        benchmark::DoNotOptimize(pTo->cells[GRID_CELLS / 2]);
        benchmark::ClobberMemory();
    }
    // A second loop timed by hand, because the figure is needed in a global and the library keeps
    // its own timing to itself. The loop above has already touched both grids, so first-use page
    // faults stay out of this mean.
    const auto start = std::chrono::steady_clock::now();
    constexpr int COPIES = 200;
    for (int i = 0; i < COPIES; ++i) {
        std::memcpy(pTo.get(), pFrom.get(), sizeof(CellGrid));
        benchmark::DoNotOptimize(pTo->cells[i]);
        benchmark::ClobberMemory();
    }
    g_dMemcpySeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / COPIES;
}

void BM_Soup(benchmark::State &state)
{
    const SearchPlan plan = FixedSearch();
    // One runner serves all iterations, so its construction is not part of a soup's cost.
    CSoupRunner runner(plan.soup);
    std::uint64_t nSeed = 0;
    std::size_t nObjects = 0;
    double dSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Seeds go round from 1: with 2000 soups, counts 0 and 1999 give seeds 1 and 2000, and
        // count 2000 gives 1 again. main keeps the number of soups at 1 or more, so the remainder
        // is defined.
        nObjects += runner.Run(nSeed % static_cast<std::uint64_t>(g_nSoups) + 1).objects.size();
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++nSeed;
    }
    benchmark::DoNotOptimize(nObjects);
    // nSeed went up once per iteration, so it is also the number of soups run.
    const double dPerSoup = dSeconds / static_cast<double>(nSeed);
    // Zero stands for "not measured", as when a filter leaves the copy benchmark out.
    state.counters["memcpys_per_soup"] = g_dMemcpySeconds > 0.0 ? dPerSoup / g_dMemcpySeconds : 0.0;
    state.counters["goal"] = 4.0;
}

void BM_Search(benchmark::State &state)
{
    const SearchPlan plan = FixedSearch();
    const int nThreads = static_cast<int>(state.range(0));
    double dSeconds = 0.0;
    for (auto _ : state) {
        CObjectCensus census;
        const auto start = std::chrono::steady_clock::now();
        const PoolEnd eEnd
            = RunSearch(plan, nThreads, [&](std::uint64_t nSeed, const SoupOutcome &outcome) {
                  census.AddSoup(nSeed, outcome.eEnd, outcome.objects);
                  return true;
              });
        // The clock stops before the census is formatted and compared, which is checking and not
        // search.
        dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(dSeconds);
        // Tested before the census is kept, so that an incomplete run cannot become the reference.
        if (eEnd != PoolEnd::Done) {
            state.SkipWithError("the search did not finish");
            return;
        }
        // The header values are the same for every thread count, so a difference in the text comes
        // from the census.
        const std::string sCensus
            = FormatCensusFile({ "4555", "3d", 16, 0.5, 1, 1, 0, 0, 1, "" }, census);
        if (g_sFirstCensus.empty()) {
            g_sFirstCensus = sCensus;
            g_dFirstSeconds = dSeconds;
        } else if (sCensus != g_sFirstCensus) {
            state.SkipWithError("the census differs from the one-thread run");
            return;
        }
    }
    // The rate is taken over the time given to SetIterationTime.
    state.counters["soups/s"] = benchmark::Counter(
        static_cast<double>(plan.SoupCount() * state.iterations()), benchmark::Counter::kIsRate);
    // If the first run took 8 s and this one 2 s, the speed-up is 4; the goal is 3 on 4 threads
    // and stays at 6 from 8 threads on.
    state.counters["speedup"] = g_dFirstSeconds / dSeconds;
    state.counters["goal"] = 0.75 * std::min(nThreads, 8);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        // sizeof counts the closing null as well, hence the - 1 below: the prefix is 15
        // characters, and the number starts right after it. Text that is no number gives 0, which
        // is raised to 1.
        constexpr char OPTION[] = "--search-soups=";
        if (std::strncmp(argv[i], OPTION, sizeof OPTION - 1) == 0)
            g_nSoups = std::max(1, std::atoi(argv[i] + sizeof OPTION - 1));
        else
            args.push_back(argv[i]);
    }
    // Must come before BM_Soup, which divides by the time measured here.
    benchmark::RegisterBenchmark("BM_GridMemcpy", BM_GridMemcpy);
    benchmark::RegisterBenchmark("BM_Soup", BM_Soup)->Unit(benchmark::kMicrosecond);
    RunOnThreadCounts(benchmark::RegisterBenchmark("BM_Search/jobs", BM_Search));
    return RunBenchmarks(args);
}
