// SPDX-License-Identifier: MIT

#include "cellgrid.h"
#include "census.h"

#include <benchmark/benchmark.h>

#include <random>

// The separate census, which a loaded or edited colony still needs; a generation counts its own.

namespace {

void BM_Census(benchmark::State &state, double dDensity)
{
    auto grid = AllocateGrid();
    std::mt19937_64 random(20240611);
    std::bernoulli_distribution alive(dDensity);
    std::uniform_int_distribution<int> age(0, 1000);
    for (Cell &cell : grid->cells) {
        if (alive(random))
            cell = Cell { CELL_ALIVE, age(random) };
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TakeCensus(*grid));
    state.SetItemsProcessed(state.iterations() * GRID_CELLS);
}

} // namespace

BENCHMARK_CAPTURE(BM_Census, Empty, 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Census, Random30, 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Census, Full, 1.0)->Unit(benchmark::kMicrosecond);
