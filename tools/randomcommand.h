// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

inline constexpr std::uint64_t RANDOM_DEFAULT_SEED = std::mt19937_64::default_seed; // 5489

// "random --density D [--seed S] OUTPUT": args are those after the command word. Returns the
// exit status.
int RandomCommand(const std::vector<std::string> &args);
void PrintRandomHelp();
