// SPDX-License-Identifier: MIT

#include "cellgrid.h"
#include "generationstep.h"
#include "gridbox.h"
#include "rulesettings.h"
#include "settlewatch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

// A glider on its way, with and without the settle watch after each generation: the step and the
// watch work on the glider's rows alone. (Whole-cube colonies are in the step benchmark.)
// The glider runs on from generation to generation and is put back to its start every RESTART
// generations outside the timed region.

namespace {

constexpr int RESTART = 64;

// Under 4555 (birth 5, death limits 3 and 6) this glider moves by (0, 1, 1) every 4 generations.
constexpr RuleSettings GLIDER_RULES { 5, 3, 6, PLANE_3D };

void PlaceGlider(CellGrid &grid)
{
    ClearGrid(grid);
    const int glider[][3] = { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 }, { 1, 2, 0 }, { 1, 2, 1 },
        { 2, 0, 1 }, { 2, 2, 0 }, { 2, 2, 1 }, { 3, 1, 0 }, { 3, 1, 1 } };
    for (const auto &c : glider)
        CellAt(grid, 30 + c[0], 2 + c[1], 2 + c[2]).nState = CELL_ALIVE;
}

void BM_GliderGeneration(benchmark::State &state, bool bWatched)
{
    auto saved = AllocateGrid();
    auto grid = AllocateGrid();
    PlaceGlider(*saved);
    CGenerationStep step;
    CSettleWatch watch;
    const auto live = std::make_unique<LiveRows>();
    const GridBox savedBox = FindBox(*saved);
    GridBox box;
    int nStep = RESTART;
    for (auto _ : state) {
        if (nStep == RESTART) {
            std::memcpy(grid.get(), saved.get(), sizeof(CellGrid));
            box = savedBox;
            watch.Reset(GLIDER_RULES);
            watch.Observe(*grid, box, 0);
            nStep = 0;
        }
        ++nStep;
        const auto start = std::chrono::steady_clock::now();
        if (bWatched) {
            benchmark::DoNotOptimize(step.Advance(*grid, box, GLIDER_RULES, live.get()));
            benchmark::DoNotOptimize(watch.Observe(*live, box, nStep));
        } else {
            benchmark::DoNotOptimize(step.Advance(*grid, box, GLIDER_RULES));
        }
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * GRID_CELLS);
}

} // namespace

BENCHMARK_CAPTURE(BM_GliderGeneration, Plain, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GliderGeneration, Watched, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
