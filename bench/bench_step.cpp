// SPDX-License-Identifier: MIT

#include "cellgrid.h"
#include "census.h"
#include "generationstep.h"
#include "gridbox.h"
#include "literalstep.h"
#include "rulesettings.h"
#include "settlewatch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>

// Each iteration starts from the same saved colony: it is copied back outside the timed region
// (manual timing), so the figure is one generation with its census alone. The copy leaves the
// grid in cache, as the previous generation does in the running program. GridCopy, one memcpy of
// the whole grid, is the floor for any pass that reads and writes every cell. The step works on
// the rows of the colony, as the run state keeps them; for these colonies that is the world.

namespace {

enum class Colony { Empty, Random30, DenseStill };

// A full cube survives under this rule in every mode: k runs from 7 to 26 in 3D and from 3 to 8 in
// a plane, all above the lower limit and below the upper one, and no empty cell exists to be born.
constexpr RuleSettings STILL_RULES { 9, 2, 27, PLANE_3D };

void Fill(CellGrid &grid, Colony colony)
{
    ClearGrid(grid);
    if (colony == Colony::Random30) {
        std::mt19937_64 random(20240611);
        std::bernoulli_distribution alive(0.3);
        for (Cell &cell : grid.cells)
            cell.nState = alive(random) ? CELL_ALIVE : CELL_EMPTY;
    } else if (colony == Colony::DenseStill) {
        for (Cell &cell : grid.cells)
            cell.nState = CELL_ALIVE;
    }
}

// step is given the grid, the rows of its colony and the rule.
template<typename Step> void RunStep(benchmark::State &state, Colony colony, int nPlane, Step step)
{
    RuleSettings rules = colony == Colony::DenseStill ? STILL_RULES : RuleSettings {};
    rules.nPlane = nPlane;
    auto saved = AllocateGrid();
    auto grid = AllocateGrid();
    Fill(*saved, colony);
    const GridBox savedBox = FindBox(*saved);
    for (auto _ : state) {
        std::memcpy(grid.get(), saved.get(), sizeof(CellGrid));
        GridBox box = savedBox;
        const auto start = std::chrono::steady_clock::now();
        step(*grid, box, rules);
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * GRID_CELLS);
}

void BM_GridCopy(benchmark::State &state)
{
    auto copy = AllocateGrid();
    RunStep(state, Colony::Random30, PLANE_3D,
        [&copy](CellGrid &grid, GridBox &, const RuleSettings &) {
            std::memcpy(copy.get(), &grid, sizeof(CellGrid));
        });
}

void BM_FastStep(benchmark::State &state, Colony colony, int nPlane)
{
    CGenerationStep step;
    RunStep(
        state, colony, nPlane, [&step](CellGrid &grid, GridBox &box, const RuleSettings &rules) {
            benchmark::DoNotOptimize(step.Advance(grid, box, rules));
        });
}

// The baseline build of the vector code, which processors without AVX2 run.
void BM_PortableStep(benchmark::State &state, Colony colony, int nPlane)
{
    CGenerationStep step(CGenerationStep::Code::Portable);
    RunStep(
        state, colony, nPlane, [&step](CellGrid &grid, GridBox &box, const RuleSettings &rules) {
            benchmark::DoNotOptimize(step.Advance(grid, box, rules));
        });
}

// A generation and then the settle watch, as --until-settled runs them: the step leaves the masks
// of the live rows, which the watch takes. Every iteration shows the watch the same generation, so
// it pays for the compare that confirms a match as well.
void BM_WatchedStep(benchmark::State &state, Colony colony, int nPlane)
{
    CGenerationStep step;
    CSettleWatch watch;
    const auto live = std::make_unique<LiveRows>();
    int nStep = 0;
    RunStep(state, colony, nPlane, [&](CellGrid &grid, GridBox &box, const RuleSettings &rules) {
        benchmark::DoNotOptimize(step.Advance(grid, box, rules, live.get()));
        if (nStep == 0)
            watch.Reset(rules);
        benchmark::DoNotOptimize(watch.Observe(*live, box, ++nStep));
    });
}

// The rule as written in words, then the census as its own pass.
void BM_LiteralStep(benchmark::State &state, Colony colony, int nPlane)
{
    RunStep(state, colony, nPlane, [](CellGrid &grid, GridBox &, const RuleSettings &rules) {
        LiteralStep(grid, rules);
        benchmark::DoNotOptimize(TakeCensus(grid));
    });
}

} // namespace

#define ZORVEX_STEP_BENCH(name, colony, plane)                                                     \
    BENCHMARK_CAPTURE(BM_FastStep, name, colony, plane)                                            \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(BM_LiteralStep, name, colony, plane)                                         \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_GridCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
ZORVEX_STEP_BENCH(Empty3D, Colony::Empty, PLANE_3D);
ZORVEX_STEP_BENCH(Random30_3D, Colony::Random30, PLANE_3D);
ZORVEX_STEP_BENCH(DenseStill3D, Colony::DenseStill, PLANE_3D);
ZORVEX_STEP_BENCH(EmptyXY, Colony::Empty, PLANE_XY);
ZORVEX_STEP_BENCH(Random30_XY, Colony::Random30, PLANE_XY);
ZORVEX_STEP_BENCH(DenseStillXY, Colony::DenseStill, PLANE_XY);
BENCHMARK_CAPTURE(BM_PortableStep, Random30_3D, Colony::Random30, PLANE_3D)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PortableStep, DenseStill3D, Colony::DenseStill, PLANE_3D)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PortableStep, Random30_XY, Colony::Random30, PLANE_XY)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WatchedStep, Random30_3D, Colony::Random30, PLANE_3D)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WatchedStep, DenseStill3D, Colony::DenseStill, PLANE_3D)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
