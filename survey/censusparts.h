// SPDX-License-Identifier: MIT

#pragma once

#include "partrecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parts a sharded soup search writes, one a shard, and their merge into the census the
// unsharded search writes. A census is
//
//     # zorvex3d-cli search: rule=... soups=A..B steps=... [shard=I/N] version=...
//     name,kind,period,dx,dy,dz,cells,count,first_soup
//     <a row for each object, by count descending, then name ascending>
//     # unsettled: <seeds ascending>
//     # wall: <seeds ascending>
//     # totals: soups=... settled=... unsettled=... wall=... objects=...
//
// and a part adds its record as the last line.

inline constexpr std::string_view CENSUS_START = "# zorvex3d-cli search: ";

// The fingerprint of the search's definition: its first line without the shard.
std::string CensusRunFingerprint(std::string_view sDefinitionLine);

// The record of shard I of N holding nSoups of the run's nTotal soups; sDefinitionLine is the
// part's own first line (with its shard), without the line break.
std::string CensusPartRecord(std::string_view sDefinitionLine, std::uint64_t nShard,
    std::uint64_t nShards, std::uint64_t nSoups, std::uint64_t nTotal);

// Looks at a file given as a census part: whether it is one, and whether it is whole.
PartCheck CheckCensusPart(const std::string &sName, std::string_view sText);

// The unsharded search's census from sound parts, parts[I] being shard I: counts and totals
// summed, the first soup of each object the smallest, the seed lists merged.
std::string MergeCensusParts(const std::vector<std::string_view> &parts);
