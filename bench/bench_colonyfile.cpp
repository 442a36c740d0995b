// SPDX-License-Identifier: MIT

#include "colonyfile.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

// The largest colony file: every one of the 343,000 cells occupied, ages of up to six digits.

namespace {

// Times the writing and reading of a colony in which every cell is alive. FullGrid builds the same
// colony for each benchmark before its timed loop starts. One writer run fills a string stream and
// the other a buffer that stores nothing, so the gap between them is the cost of storage. The
// reader gets a text that the writer made once beforehand.
std::unique_ptr<CellGrid> FullGrid()
{
    std::unique_ptr<CellGrid> grid = AllocateGrid();
    // The LL keeps the product in 64 bits: from cell 271,182 on, it no longer fits a 32-bit int.
    // Cell 100 gets 791,900 % 250,000 = 41,900.
    for (int i = 0; i < GRID_CELLS; ++i)
        grid->cells[i] = Cell { CELL_ALIVE, static_cast<std::int32_t>(i * 7919LL % 250000) };
    return grid;
}

void BM_WriteColonyFullGrid(benchmark::State &state)
{
    const std::unique_ptr<CellGrid> grid = FullGrid();
    std::size_t nBytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        WriteColony(*grid, out);
        // The stream starts empty, so the put position is the length of the text.
        nBytes = static_cast<std::size_t>(out.tellp());
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.counters["records"] = GRID_CELLS;
}
BENCHMARK(BM_WriteColonyFullGrid)->Unit(benchmark::kMillisecond);

// The writer's own work, without the string stream's growth: a sink that only counts.
class CCountingBuffer : public std::streambuf
{
public:
    std::size_t m_nBytes = 0;

protected:
    // Returning less than n would make the ostream set its bad bit and stop accepting output.
    std::streamsize xsputn(const char *, std::streamsize n) override
    {
        m_nBytes += static_cast<std::size_t>(n);
        return n;
    }
    // No put area is ever set, so a character put singly arrives here and counts as one byte.
    int_type overflow(int_type c) override
    {
        ++m_nBytes;
        return c;
    }
};

void BM_WriteColonyFullGridNoStorage(benchmark::State &state)
{
    const std::unique_ptr<CellGrid> grid = FullGrid();
    std::size_t nBytes = 0;
    for (auto _ : state) {
        // Built anew in each iteration, so the count covers one colony only.
        CCountingBuffer buffer;
        std::ostream out(&buffer);
        WriteColony(*grid, out);
        nBytes = buffer.m_nBytes;
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_WriteColonyFullGridNoStorage)->Unit(benchmark::kMillisecond);

void BM_ReadColonyFullGrid(benchmark::State &state)
{
    std::ostringstream out;
    WriteColony(*FullGrid(), out);
    const std::string sText = std::move(out).str();
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    for (auto _ : state) {
        state.PauseTiming(); // the stream's own copy of the text is not the reader's work
        std::istringstream in(sText);
        state.ResumeTiming();
        const ColonyReadResult result = ReadColony(in, *grid);
        benchmark::DoNotOptimize(result.nStored);
        // The cells are not looked at afterwards; this makes the compiler treat the stores into
        // the grid as needed.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sText.size()));
    state.counters["records"] = GRID_CELLS;
}
BENCHMARK(BM_ReadColonyFullGrid)->Unit(benchmark::kMillisecond);

} // namespace
