// SPDX-License-Identifier: MIT

#include "cellgrid.h"
#include "colonygrid.h"
#include "colonyrun.h"
#include "generationstep.h"
#include "rulesettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

// Small colonies in the big world, as a soup search runs them: a 16^3 soup in the middle of the
// cube, one generation of it, and a whole run of one to its fate.

namespace {

constexpr RuleSettings RULES_4555 { 5, 3, 6, PLANE_3D };
constexpr int SOUP_SIDE = 16;
constexpr int SOUP_FROM = (GRID_SIDE - SOUP_SIDE) / 2;

void PlaceSoup(CColonyGrid &grid, double dDensity, std::uint64_t nSeed)
{
    std::mt19937_64 random(nSeed);
    std::bernoulli_distribution alive(dDensity);
    for (int x = 0; x < SOUP_SIDE; ++x)
        for (int y = 0; y < SOUP_SIDE; ++y)
            for (int z = 0; z < SOUP_SIDE; ++z)
                if (alive(random))
                    grid.Place(SOUP_FROM + x, SOUP_FROM + y, SOUP_FROM + z, Cell { CELL_ALIVE, 0 });
}

// One generation of a fresh soup, put back outside the timed region each iteration.
void BM_SoupGeneration(benchmark::State &state)
{
    CColonyGrid saved;
    PlaceSoup(saved, 0.4, 7);
    auto grid = AllocateGrid();
    CGenerationStep step;
    for (auto _ : state) {
        std::memcpy(grid.get(), &saved.Cells(), sizeof(CellGrid));
        GridBox box = saved.Box();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(step.Advance(*grid, box, RULES_4555));
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// Soups run to their fates one after another in one grid, as a worker of a search runs them:
// emptying the grid, placing the soup, its first census and every generation with the settle
// watch. The seeds go round a fixed set, so that the figure is a mean over several fates.
void BM_SoupRunUntilSettled(benchmark::State &state)
{
    CColonyGrid grid;
    CColonyRun run;
    std::uint64_t nSeed = 0;
    std::int64_t nGenerations = 0;
    for (auto _ : state) {
        grid.Clear();
        PlaceSoup(grid, 0.5, nSeed);
        nSeed = (nSeed + 1) % 16;
        const ColonyOutcome outcome = run.Run(grid, RULES_4555, 10000, true);
        nGenerations += outcome.nStep;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["generations"]
        = benchmark::Counter(static_cast<double>(nGenerations), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_SoupGeneration)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoupRunUntilSettled)->Unit(benchmark::kMicrosecond);
