// SPDX-License-Identifier: MIT

#include "censusparts.h"

#include "fingerprint.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

constexpr std::string_view HEADER = "name,kind,period,dx,dy,dz,cells,count,first_soup";
constexpr std::string_view UNSETTLED = "# unsettled:";
constexpr std::string_view WALL = "# wall:";
constexpr std::string_view TOTALS = "# totals:";

bool ParseNumber(std::string_view sText, std::uint64_t &nValue)
{
    const auto [pEnd, error] = std::from_chars(sText.data(), sText.data() + sText.size(), nValue);
    return !sText.empty() && error == std::errc() && pEnd == sText.data() + sText.size();
}

// " shard=I/N" of the definition line, or npos; nLength is its length.
std::size_t FindShard(std::string_view sLine, std::size_t &nLength)
{
    const std::size_t nAt = sLine.find(" shard=");
    if (nAt == std::string_view::npos)
        return nAt;
    const std::size_t nEnd = std::min(sLine.find(' ', nAt + 1), sLine.size());
    nLength = nEnd - nAt;
    return nAt;
}

std::string WithoutShard(std::string_view sLine)
{
    std::size_t nLength = 0;
    const std::size_t nAt = FindShard(sLine, nLength);
    std::string sOut(sLine);
    if (nAt != std::string_view::npos)
        sOut.erase(nAt, nLength);
    return sOut;
}

// A census read back: what a merge needs of it.
struct Census
{
    std::string sDefinition; // the first line, without its shard
    std::string sShard; // "I/N" of the first line
    struct Object
    {
        std::string sShape; // kind, period, displacement and cells: the same in every part
        std::uint64_t nCount = 0;
        std::uint64_t nFirstSoup = 0;
    };
    std::map<std::string, Object> objects; // by name
    std::vector<std::uint64_t> unsettled, wall;
    std::vector<std::pair<std::string, std::uint64_t>> totals; // in the order written
};

// Seeds after the label, separated by single spaces, ascending.
bool ParseSeeds(std::string_view sLine, std::string_view sLabel, std::vector<std::uint64_t> &seeds)
{
    if (sLine.substr(0, sLabel.size()) != sLabel)
        return false;
    sLine.remove_prefix(sLabel.size());
    while (!sLine.empty()) {
        if (sLine[0] != ' ')
            return false;
        sLine.remove_prefix(1);
        const std::size_t nEnd = std::min(sLine.find(' '), sLine.size());
        std::uint64_t nSeed = 0;
        if (!ParseNumber(sLine.substr(0, nEnd), nSeed) || (!seeds.empty() && nSeed <= seeds.back()))
            return false;
        seeds.push_back(nSeed);
        sLine.remove_prefix(nEnd);
    }
    return true;
}

bool ParseTotals(std::string_view sLine, std::vector<std::pair<std::string, std::uint64_t>> &totals)
{
    if (sLine.substr(0, TOTALS.size()) != TOTALS)
        return false;
    sLine.remove_prefix(TOTALS.size());
    while (!sLine.empty()) {
        if (sLine[0] != ' ')
            return false;
        sLine.remove_prefix(1);
        const std::size_t nEnd = std::min(sLine.find(' '), sLine.size());
        const std::string_view sPair = sLine.substr(0, nEnd);
        const std::size_t nEquals = sPair.find('=');
        std::uint64_t nValue = 0;
        if (nEquals == std::string_view::npos || nEquals == 0
            || !ParseNumber(sPair.substr(nEquals + 1), nValue))
            return false;
        totals.emplace_back(std::string(sPair.substr(0, nEquals)), nValue);
        sLine.remove_prefix(nEnd);
    }
    return !totals.empty();
}

// Reads the census lines (the record excluded); empty on success, else what is wrong.
std::string ReadCensus(const std::vector<std::string_view> &lines, Census &census)
{
    if (lines.size() < 5)
        return "it is too short for a census";
    census.sDefinition = WithoutShard(lines[0]);
    std::size_t nLength = 0;
    if (const std::size_t nAt = FindShard(lines[0], nLength); nAt != std::string_view::npos)
        census.sShard = lines[0].substr(nAt + 7, nLength - 7);
    if (lines[1] != HEADER)
        return "line 2 is not the census header";
    std::size_t i = 2;
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '#'); ++i) {
        // name, then the shape (five fields), then count and first soup.
        const std::string_view sRow = lines[i];
        const std::size_t nName = sRow.find(',');
        const std::size_t nFirst = sRow.rfind(',');
        const std::size_t nCount = nFirst == std::string_view::npos || nFirst == 0
            ? std::string_view::npos
            : sRow.rfind(',', nFirst - 1);
        Census::Object object;
        if (nName == std::string_view::npos || nCount == std::string_view::npos || nCount <= nName
            || !ParseNumber(sRow.substr(nCount + 1, nFirst - nCount - 1), object.nCount)
            || !ParseNumber(sRow.substr(nFirst + 1), object.nFirstSoup))
            return "line " + std::to_string(i + 1) + " is not a census row";
        object.sShape = sRow.substr(nName + 1, nCount - nName - 1);
        if (!census.objects.emplace(std::string(sRow.substr(0, nName)), object).second)
            return "line " + std::to_string(i + 1) + " names an object a second time";
    }
    if (lines.size() != i + 3 || !ParseSeeds(lines[i], UNSETTLED, census.unsettled)
        || !ParseSeeds(lines[i + 1], WALL, census.wall)
        || !ParseTotals(lines[i + 2], census.totals))
        return "it does not end with the unsettled and wall soups and the totals";
    return {};
}

} // namespace

std::string CensusRunFingerprint(std::string_view sDefinitionLine)
{
    CFingerprint fingerprint;
    fingerprint.Add("zorvex3d-cli search");
    fingerprint.Add(WithoutShard(sDefinitionLine));
    return fingerprint.Hex();
}

std::string CensusPartRecord(std::string_view sDefinitionLine, std::uint64_t nShard,
    std::uint64_t nShards, std::uint64_t nSoups, std::uint64_t nTotal)
{
    return FormatPartRecord(
        { CensusRunFingerprint(sDefinitionLine), nShard, nShards, "soups", nSoups, nTotal });
}

PartCheck CheckCensusPart(const std::string &sName, std::string_view sText)
{
    PartCheck check;
    check.sName = sName;
    std::vector<std::string_view> lines = PartLines(sText);
    if (sText.substr(0, CENSUS_START.size()) != CENSUS_START) {
        check.sFault = "it does not start as a census of a search";
        return check;
    }
    if (!TakePartRecord(sText, "search", "soups", check))
        return check;
    const PartRecord &r = check.record;
    lines.pop_back();
    Census census;
    if (std::string sWrong = ReadCensus(lines, census); !sWrong.empty()) {
        check.sFault = std::move(sWrong);
        return check;
    }
    const std::string sShard = std::to_string(r.nShard) + "/" + std::to_string(r.nShards);
    if (census.sShard != sShard || r.sRun != CensusRunFingerprint(lines[0])) {
        check.sFault = "its record does not match its first line";
        return check;
    }
    if (census.totals.front().first != "soups" || census.totals.front().second != r.nCount) {
        check.sFault
            = "its totals do not count the " + std::to_string(r.nCount) + " soups of its record";
        return check;
    }
    return check;
}

std::string MergeCensusParts(const std::vector<std::string_view> &parts)
{
    Census merged;
    for (const std::string_view sPart : parts) {
        std::vector<std::string_view> lines = PartLines(sPart);
        lines.pop_back();
        Census census;
        ReadCensus(lines, census);
        if (merged.sDefinition.empty()) {
            merged.sDefinition = census.sDefinition;
            merged.totals = census.totals;
            for (auto &[sKey, nValue] : merged.totals)
                nValue = 0;
        }
        for (const auto &[sName, object] : census.objects) {
            auto [it, bNew] = merged.objects.emplace(sName, object);
            if (!bNew) {
                it->second.nCount += object.nCount;
                it->second.nFirstSoup = std::min(it->second.nFirstSoup, object.nFirstSoup);
            }
        }
        merged.unsettled.insert(
            merged.unsettled.end(), census.unsettled.begin(), census.unsettled.end());
        merged.wall.insert(merged.wall.end(), census.wall.begin(), census.wall.end());
        for (std::size_t i = 0; i < merged.totals.size() && i < census.totals.size(); ++i)
            merged.totals[i].second += census.totals[i].second;
    }
    std::vector<const std::pair<const std::string, Census::Object> *> order;
    for (const auto &entry : merged.objects)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
        [](const auto *a, const auto *b) { return a->second.nCount > b->second.nCount; });

    std::string sOut = merged.sDefinition + "\n" + std::string(HEADER) + "\n";
    for (const auto *pEntry : order)
        sOut += pEntry->first + "," + pEntry->second.sShape + ","
            + std::to_string(pEntry->second.nCount) + ","
            + std::to_string(pEntry->second.nFirstSoup) + "\n";
    for (auto [pLabel, pSeeds] :
        { std::pair { UNSETTLED, &merged.unsettled }, std::pair { WALL, &merged.wall } }) {
        std::sort(pSeeds->begin(), pSeeds->end());
        sOut += pLabel;
        for (const std::uint64_t nSeed : *pSeeds)
            sOut += " " + std::to_string(nSeed);
        sOut += "\n";
    }
    sOut += TOTALS;
    for (const auto &[sKey, nValue] : merged.totals)
        sOut += " " + sKey + "=" + std::to_string(nValue);
    return sOut + "\n";
}
