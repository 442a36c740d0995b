// SPDX-License-Identifier: MIT

#pragma once

#include "commandline.h"
#include "sweeprun.h"

#include <cstdint>
#include <string>
#include <string_view>

// Option values that name a part of a numbered series: seeds, soups, shards. Each returns
// EXIT_DONE or EXIT_USAGE with the message already reported under the command's name.

// "A..B" (inclusive, A <= B) or a single number, for the option sOption ("--seeds", "--soups").
int ParseSeedRange(std::string_view sCommand, std::string_view sOption, const std::string &sText,
    std::uint64_t &nFirst, std::uint64_t &nLast);

// "I/N" with 0 <= I < N, the value of "--shard".
int ParseShard(std::string_view sCommand, const std::string &sText, std::uint64_t &nShard,
    std::uint64_t &nShards);

// The options of a command that runs many soups on many threads: "--steps" (the step limit),
// "--jobs" (1 to nMaxJobs; without it the processors this process may use, at most nMaxJobs) and
// "--shard". Values not given keep what the arguments hold, but for nJobs; bDefaultJobs tells
// whether "--jobs" was left out.
int ParseBatchOptions(std::string_view sCommand, const CommandLine &line, int nMaxJobs,
    std::int32_t &nSteps, int &nJobs, bool &bDefaultJobs, std::uint64_t &nShard,
    std::uint64_t &nShards);

// What a run on the threads of ParseBatchOptions says of them once it is over: a warning when
// fewer ran than asked for nJobs jobs, and the error when memory ran out (pWhat names the run:
// "sweep", "search"). Returns EXIT_FILE_ERROR after a run out of memory, else EXIT_DONE.
int ReportThreadsRun(
    const char *pWhat, const SweepThreads &threads, std::uint64_t nJobs, PoolEnd eEnd);
