#include "cellgrid.h"
#include "generationstep.h"
#include "rulesettings.h"
#include "settlewatch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <random>

// A generation of a running colony with and without the settle watch after it: the difference is
// what --until-settled costs per generation. The colony runs on from generation to generation
// (a settled or dying colony would measure the wrong thing), and is put back to its start every
// RESTART generations outside the timed region.

namespace {

constexpr int RESTART = 64;

enum class Colony { Random30, Glider };

// Under 4555 (birth 5, death limits 3 and 6) this glider moves by (0, 1, 1) every 4 generations.
constexpr RuleSettings GLIDER_RULES { 5, 3, 6, PLANE_3D };

void Fill(CellGrid &grid, Colony colony)
{
    ClearGrid(grid);
    if (colony == Colony::Random30) {
        std::mt19937_64 random(20240611);
        std::bernoulli_distribution alive(0.3);
        for (Cell &cell : grid.cells)
            cell.nState = alive(random) ? CELL_ALIVE : CELL_EMPTY;
        return;
    }
    const int glider[][3] = { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 0, 1 }, { 1, 2, 0 }, { 1, 2, 1 },
        { 2, 0, 1 }, { 2, 2, 0 }, { 2, 2, 1 }, { 3, 1, 0 }, { 3, 1, 1 } };
    for (const auto &c : glider)
        CellAt(grid, 30 + c[0], 2 + c[1], 2 + c[2]).nState = CELL_ALIVE;
}

void BM_Generation(benchmark::State &state, Colony colony, bool bWatched)
{
    const RuleSettings rules = colony == Colony::Glider ? GLIDER_RULES : RuleSettings {};
    auto saved = AllocateGrid();
    auto grid = AllocateGrid();
    Fill(*saved, colony);
    CGenerationStep step;
    CSettleWatch watch;
    int nStep = RESTART;
    for (auto _ : state) {
        if (nStep == RESTART) {
            std::memcpy(grid.get(), saved.get(), sizeof(CellGrid));
            watch.Reset(rules);
            watch.Observe(*grid, 0);
            nStep = 0;
        }
        ++nStep;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(step.Advance(*grid, rules));
        if (bWatched)
            benchmark::DoNotOptimize(watch.Observe(*grid, nStep));
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * GRID_CELLS);
}

} // namespace

BENCHMARK_CAPTURE(BM_Generation, Random30, Colony::Random30, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generation, Random30Watched, Colony::Random30, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generation, Glider, Colony::Glider, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generation, GliderWatched, Colony::Glider, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

namespace {

// The watch alone on one generation of the colony; two generations alternate, so that each
// observation compares against the other's shape as a running colony does.
void BM_SettleWatch(benchmark::State &state, Colony colony)
{
    const RuleSettings rules = colony == Colony::Glider ? GLIDER_RULES : RuleSettings {};
    auto grids = std::array { AllocateGrid(), AllocateGrid() };
    Fill(*grids[0], colony);
    Fill(*grids[1], colony);
    CGenerationStep step;
    step.Advance(*grids[1], rules);
    CSettleWatch watch;
    watch.Reset(rules);
    int nStep = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.Observe(*grids[nStep & 1], nStep++));
    state.SetItemsProcessed(state.iterations() * GRID_CELLS);
}

} // namespace

BENCHMARK_CAPTURE(BM_SettleWatch, Random30, Colony::Random30)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettleWatch, Glider, Colony::Glider)->Unit(benchmark::kMicrosecond);
