// SPDX-License-Identifier: MIT

#pragma once

#include "sweeprun.h"

#include <benchmark/benchmark.h>

#include <vector>

// What the benchmarks of the runner's thread pools share: each run of the pool is one iteration
// timed by hand, on one thread, on 8 when there are more, and on every processor.
inline void RunOnThreadCounts(benchmark::internal::Benchmark *pBench)
{
    const int nProcessors = ProcessorCount();
    pBench->Arg(1);
    if (nProcessors > 8)
        pBench->Arg(8);
    if (nProcessors > 1)
        pBench->Arg(nProcessors);
    pBench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

// Runs the benchmarks registered, with the arguments the caller did not take for itself.
inline int RunBenchmarks(std::vector<char *> &args)
{
    int nArgs = static_cast<int>(args.size());
    benchmark::Initialize(&nArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
