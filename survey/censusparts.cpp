// SPDX-License-Identifier: MIT

#include "censusparts.h"

#include "fingerprint.h"

#include <algorithm>

namespace {

// The census without its part record, which the caller has found on the last line.
std::string_view WithoutRecord(std::string_view sText)
{
    // The search starts before the closing break, so it finds the one that ends the line above the
    // record: in a text of 500 characters it starts at 498 and skips the break at 499. Without an
    // earlier break npos + 1 is 0 and the result is empty, which ParseCensusFile refuses.
    const std::size_t nLast = sText.rfind('\n', sText.size() - 2);
    return sText.substr(0, nLast + 1);
}

std::uint64_t SoupsOf(const SearchDefinition &definition)
{
    // Both ends count: 100..199 is 100 soups.
    return definition.nLastSoup - definition.nFirstSoup + 1;
}

// Whether the seed is one of the soups of the definition's shard.
bool InShard(const SearchDefinition &definition, std::uint64_t nSeed)
{
    // Shards take the soups in turn: from first soup 10 with 4 shards, shard 1 has 11, 15, 19 and
    // so on. The lower bound is tested first because the unsigned difference would wrap for a
    // smaller seed.
    return nSeed >= definition.nFirstSoup && nSeed <= definition.nLastSoup
        && (nSeed - definition.nFirstSoup) % definition.nShards == definition.nShard;
}

} // namespace

std::string CensusRunFingerprint(const SearchDefinition &definition)
{
    SearchDefinition whole = definition;
    // The shard fields go back to their unsharded values so that every shard of a search gets the
    // same fingerprint. The line comes from FormatCensusFile itself, so a change to its format
    // also changes the fingerprint, and parts already written stop matching.
    whole.nShard = 0;
    whole.nShards = 1;
    const std::string sText = FormatCensusFile(whole, CObjectCensus());
    CFingerprint fingerprint;
    fingerprint.Add(sText.substr(0, sText.find('\n')));
    return fingerprint.Hex();
}

std::string CensusPartRecord(const SearchDefinition &definition, std::uint64_t nSoups)
{
    return FormatPartRecord({ CensusRunFingerprint(definition), definition.nShard,
        definition.nShards, "soups", nSoups, SoupsOf(definition) });
}

PartCheck CheckCensusPart(const std::string &sName, std::string_view sText)
{
    PartCheck check;
    check.sName = sName;
    if (sText.substr(0, CENSUS_START.size()) != CENSUS_START) {
        check.sFault = "it does not start as the census of a search";
        return check;
    }
    if (!TakePartRecord(sText, "search", "soups", check))
        return check;
    const PartRecord &r = check.record;
    std::string sWhy;
    const auto file = ParseCensusFile(WithoutRecord(sText), sWhy);
    if (!file) {
        check.sFault = sWhy;
        return check;
    }
    const auto &[definition, census] = *file;
    // The first line and the record state the same run separately, so a record put under another
    // search's census is found here.
    if (definition.nShard != r.nShard || definition.nShards != r.nShards
        || CensusRunFingerprint(definition) != r.sRun || SoupsOf(definition) != r.nTotal) {
        check.sFault = "its record does not match its first line";
        return check;
    }
    // Three numbers must agree: the soups in the census totals, the count in the record and the
    // shard's share of the whole search.
    const std::uint64_t nExpected = ShardItemCount(r.nTotal, r.nShard, r.nShards);
    if (census.Soups() != r.nCount || r.nCount != nExpected) {
        check.sFault = "it counts " + std::to_string(census.Soups()) + " soups, its record "
            + std::to_string(r.nCount) + ", where shard " + std::to_string(r.nShard) + "/"
            + std::to_string(r.nShards) + " of " + std::to_string(r.nTotal) + " soups has "
            + std::to_string(nExpected);
        return check;
    }
    // Every seed it names must be one of its own soups.
    for (const std::vector<std::uint64_t> *pSeeds : { &census.Unsettled(), &census.Wall() })
        for (const std::uint64_t nSeed : *pSeeds)
            if (!InShard(definition, nSeed)) {
                check.sFault = "soup " + std::to_string(nSeed) + " is not of its shard";
                return check;
            }
    for (const auto &[sObject, entry] : census.Entries())
        if (!InShard(definition, entry.nFirstSoup)) {
            check.sFault = "the first soup " + std::to_string(entry.nFirstSoup) + " of " + sObject
                + " is not of its shard";
            return check;
        }
    return check;
}

std::string MergeCensusParts(const std::vector<std::string_view> &parts)
{
    CObjectCensus merged;
    SearchDefinition definition;
    std::uint64_t nSoups = 0, nSettled = 0;
    std::vector<std::uint64_t> unsettled, wall;
    for (const std::string_view sPart : parts) {
        std::string sWhy;
        const auto file = ParseCensusFile(WithoutRecord(sPart), sWhy);
        if (!file)
            continue; // checked before
        // Any part will do, as parts of one run differ here only in the shard fields, which are
        // reset below.
        definition = file->first;
        const CObjectCensus &census = file->second;
        for (const auto &[sObject, entry] : census.Entries())
            merged.AddEntry(entry);
        unsettled.insert(unsettled.end(), census.Unsettled().begin(), census.Unsettled().end());
        wall.insert(wall.end(), census.Wall().begin(), census.Wall().end());
        nSoups += census.Soups();
        nSettled += census.Settled();
    }
    // In ascending order each seed goes to the end of its list.
    std::sort(unsettled.begin(), unsettled.end());
    // Shards hold interleaved seeds, such as 0, 2 and 1, 3, so joining the lists alone would leave
    // 0, 2, 1, 3, an order ReadSeeds refuses.
    std::sort(wall.begin(), wall.end());
    for (const std::uint64_t nSeed : unsettled)
        merged.AddEnd(nSeed, SoupEnd::Unsettled);
    for (const std::uint64_t nSeed : wall)
        merged.AddEnd(nSeed, SoupEnd::Wall);
    merged.SetTotals(nSoups, nSettled);
    definition.nShard = 0;
    definition.nShards = 1;
    return FormatCensusFile(definition, merged);
}
