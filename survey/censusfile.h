// SPDX-License-Identifier: MIT

#pragma once

#include "objectcensus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a search ran: the first line of its census file.
struct SearchDefinition
{
    std::string sRule; // FormatRule's B.../S... form
    std::string sPlane; // 3d, xy, xz, zy
    int nBlock = 16;
    double dDensity = 0.5;
    std::uint64_t nFirstSoup = 0, nLastSoup = 0;
    std::int32_t nSteps = 2000;
    std::uint64_t nShard = 0, nShards = 1; // written only when nShards is above 1
    std::string sVersion;
};

inline constexpr char CENSUS_HEADER[] = "name,kind,period,dx,dy,dz,cells,count,first_soup\n";

// The density as the census writes it: the shortest text that reads back to the same number.
std::string FormatDensity(double dDensity);

// The census file, whole:
//   # zorvex3d-cli search: rule=... plane=... block=... density=... soups=A..B steps=N
//     [shard=I/N] version=V
//   name,kind,period,dx,dy,dz,cells,count,first_soup
//   one row per object, commonest first, then by name in byte order
//   # unsettled: the seeds of the soups that did not settle, ascending, separated by spaces
//   # wall: the seeds of the soups that touched the wall, the same way
//   # totals: soups=... settled=... unsettled=... wall=... objects=...
std::string FormatCensusFile(const SearchDefinition &definition, const CObjectCensus &census);

// Reads a census file back. None, with the line and the reason in sWhy, for any text that
// FormatCensusFile could not have written.
std::optional<std::pair<SearchDefinition, CObjectCensus>> ParseCensusFile(
    std::string_view sText, std::string &sWhy);
