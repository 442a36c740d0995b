// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Option values that name a part of a numbered series: seeds, soups, shards. Each returns
// EXIT_DONE or EXIT_USAGE with the message already reported under the command's name.

// "A..B" (inclusive, A <= B) or a single number, for the option sOption ("--seeds", "--soups").
int ParseSeedRange(std::string_view sCommand, std::string_view sOption, const std::string &sText,
    std::uint64_t &nFirst, std::uint64_t &nLast);

// The environment variables that hold a task's index in a batch system's array: Slurm's,
// Kubernetes' Indexed Job's and AWS Batch's, in that order.
inline constexpr const char *SHARD_INDEX_VARIABLES[]
    = { "SLURM_ARRAY_TASK_ID", "JOB_COMPLETION_INDEX", "AWS_BATCH_JOB_ARRAY_INDEX" };

// The value of "--shard": "I/N" with 0 <= I < N, or "auto/N", which takes I from the one of
// SHARD_INDEX_VARIABLES that is set. N always comes from the text: a batch system's own count is
// that of one submission, and a task submitted again alone would see a count of 1.
int ParseShard(std::string_view sCommand, const std::string &sText, std::uint64_t &nShard,
    std::uint64_t &nShards);
