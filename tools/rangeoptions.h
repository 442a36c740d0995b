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

// "I/N" with 0 <= I < N, the value of "--shard".
int ParseShard(std::string_view sCommand, const std::string &sText, std::uint64_t &nShard,
    std::uint64_t &nShards);
