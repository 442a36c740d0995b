// SPDX-License-Identifier: MIT

#pragma once

#include "censusfile.h"
#include "partrecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parts a sharded soup search writes, one a shard, and their merge into the census the
// unsharded search writes. A part is the shard's census file (its first line says shard=I/N when
// N is above 1) and the part record.

inline constexpr std::string_view CENSUS_START = "# zorvex3d-cli search: ";

// The fingerprint of the search's definition: its first line as the unsharded search writes it.
std::string CensusRunFingerprint(const SearchDefinition &definition);

// The record of the definition's shard, which counted nSoups soups.
std::string CensusPartRecord(const SearchDefinition &definition, std::uint64_t nSoups);

// Looks at a file given as a census part: whether it is one, and whether it is whole.
PartCheck CheckCensusPart(const std::string &sName, std::string_view sText);

// The unsharded search's census from sound parts, parts[I] being shard I: counts and totals
// summed, the first soup of each object the smallest, the seed lists merged.
std::string MergeCensusParts(const std::vector<std::string_view> &parts);
