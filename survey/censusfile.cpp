// SPDX-License-Identifier: MIT

#include "censusfile.h"

#include <array>
#include <charconv>
#include <vector>

namespace {

constexpr char DEFINITION_PREFIX[] = "# zorvex3d-cli search: ";
constexpr char UNSETTLED_PREFIX[] = "# unsettled:";
constexpr char WALL_PREFIX[] = "# wall:";
constexpr char TOTALS_PREFIX[] = "# totals: ";

// Each seed brings its own leading space, so 3 and 17 under the wall prefix give "# wall: 3 17"
// and an empty list leaves the bare prefix with no space at its end. ReadSeeds expects exactly
// this.
std::string SeedList(const char *pPrefix, const std::vector<std::uint64_t> &seeds)
{
    std::string sLine = pPrefix;
    for (const std::uint64_t nSeed : seeds)
        sLine += " " + std::to_string(nSeed);
    return sLine + "\n";
}

// Yields one part more than there are separators, so an empty text gives one empty part and "a,,b"
// gives three; callers can count fields and reject empty ones. The parts are views into the
// caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view sText, char cSeparator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t nAt = sText.find(cSeparator);
        parts.push_back(sText.substr(0, nAt));
        if (nAt == std::string_view::npos)
            return parts;
        sText.remove_prefix(nAt + 1);
    }
}

// Accepts the text only if the number uses all of it: "12x" stops at the x and fails, as do an
// empty text, a leading space and a value too large for Number. After a failure nValue may already
// hold the leading digits, so callers must drop it.
template<typename Number> bool ReadWhole(std::string_view sText, Number &nValue)
{
    const auto [pEnd, error] = std::from_chars(sText.data(), sText.data() + sText.size(), nValue);
    return error == std::errc() && pEnd == sText.data() + sText.size() && !sText.empty();
}

bool ReadSeeds(std::string_view sLine, const char *pPrefix, std::vector<std::uint64_t> &seeds)
{
    const std::string_view sPrefix(pPrefix);
    if (sLine.substr(0, sPrefix.size()) != sPrefix)
        return false;
    sLine.remove_prefix(sPrefix.size());
    if (sLine.empty())
        return true;
    if (sLine[0] != ' ')
        return false;
    for (const std::string_view sSeed : Split(sLine.substr(1), ' ')) {
        std::uint64_t nSeed = 0;
        // Strictly ascending, which also rules out a seed listed twice: 4 9 9 fails at the second
        // 9. The comparison needs seeds to be empty at the start.
        if (!ReadWhole(sSeed, nSeed) || (!seeds.empty() && nSeed <= seeds.back()))
            return false;
        seeds.push_back(nSeed);
    }
    return true;
}

bool ReadDefinition(std::string_view sLine, SearchDefinition &definition)
{
    const std::string_view sPrefix(DEFINITION_PREFIX);
    if (sLine.substr(0, sPrefix.size()) != sPrefix)
        return false;
    // Pairs are matched by position, not looked up by name. There are seven without a shard and
    // eight with it, so values cannot hold spaces.
    std::vector<std::string_view> pairs = Split(sLine.substr(sPrefix.size()), ' ');
    const bool bSharded = pairs.size() == 8;
    if (pairs.size() != 7 && !bSharded)
        return false;
    std::vector<std::string_view> keys { "rule", "plane", "block", "density", "soups", "steps" };
    if (bSharded)
        keys.push_back("shard");
    keys.push_back("version");
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::size_t nEquals = pairs[i].find('=');
        if (nEquals == std::string_view::npos || pairs[i].substr(0, nEquals) != keys[i])
            return false;
        values.push_back(pairs[i].substr(nEquals + 1));
    }
    definition.sRule = values[0];
    definition.sPlane = values[1];
    // For soups=100..199 nDots is 3, which leaves 100 before the dots and 199 after them. The test
    // against npos below must come before nDots is used as a position.
    const std::size_t nDots = values[4].find("..");
    if (!ReadWhole(values[2], definition.nBlock) || !ReadWhole(values[3], definition.dDensity)
        || nDots == std::string_view::npos
        || !ReadWhole(values[4].substr(0, nDots), definition.nFirstSoup)
        || !ReadWhole(values[4].substr(nDots + 2), definition.nLastSoup)
        || !ReadWhole(values[5], definition.nSteps))
        return false;
    if (bSharded) {
        const std::size_t nSlash = values[6].find('/');
        if (nSlash == std::string_view::npos
            || !ReadWhole(values[6].substr(0, nSlash), definition.nShard)
            || !ReadWhole(values[6].substr(nSlash + 1), definition.nShards))
            return false;
    }
    definition.sVersion = values.back();
    return !definition.sRule.empty() && !definition.sVersion.empty();
}

bool ReadRow(std::string_view sLine, CObjectCensus::Entry &entry)
{
    const std::vector<std::string_view> fields = Split(sLine, ',');
    if (fields.size() != 9 || fields[0].empty())
        return false;
    for (const char c : fields[0])
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                || c == '-'))
            return false;
    entry.identity.sName = fields[0];
    bool bKind = false;
    // The kind is compared with the words FormatCensusFile takes from ObjectKindName, so both
    // directions share one spelling. A kind added to the enum must be added to this list too, or
    // its rows are refused here.
    for (const ObjectKind eKind :
        { ObjectKind::Still, ObjectKind::Oscillating, ObjectKind::Moving, ObjectKind::Unstable })
        if (fields[1] == ObjectKindName(eKind)) {
            entry.identity.eKind = eKind;
            bKind = true;
        }
    return bKind && ReadWhole(fields[2], entry.identity.nPeriod)
        && ReadWhole(fields[3], entry.identity.nDx) && ReadWhole(fields[4], entry.identity.nDy)
        && ReadWhole(fields[5], entry.identity.nDz) && ReadWhole(fields[6], entry.identity.nCells)
        && ReadWhole(fields[7], entry.nCount) && ReadWhole(fields[8], entry.nFirstSoup);
}

} // namespace

std::string FormatDensity(double dDensity)
{
    std::array<char, 64> text {};
    // std::to_chars ignores the locale, so the decimal point stays a point. The shortest form of a
    // double takes at most 24 characters, so the buffer cannot overflow and the error goes
    // unchecked. No terminator is written, hence the end taken from result.ptr.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), dDensity);
    return std::string(text.data(), result.ptr);
}

std::string FormatCensusFile(const SearchDefinition &definition, const CObjectCensus &census)
{
    std::string sText = DEFINITION_PREFIX;
    sText += "rule=" + definition.sRule + " plane=" + definition.sPlane + " block="
        + std::to_string(definition.nBlock) + " density=" + FormatDensity(definition.dDensity)
        + " soups=" + std::to_string(definition.nFirstSoup) + ".."
        + std::to_string(definition.nLastSoup) + " steps=" + std::to_string(definition.nSteps);
    // Left out for a single shard, so that a merged census can open with the same line as an
    // unsharded search. CensusRunFingerprint depends on this too.
    if (definition.nShards > 1)
        sText += " shard=" + std::to_string(definition.nShard) + "/"
            + std::to_string(definition.nShards);
    sText += " version=" + definition.sVersion + "\n";
    sText += CENSUS_HEADER;
    for (const CObjectCensus::Entry *pEntry : census.Sorted()) {
        const ObjectIdentity &id = pEntry->identity;
        sText += id.sName + "," + ObjectKindName(id.eKind) + "," + std::to_string(id.nPeriod) + ","
            + std::to_string(id.nDx) + "," + std::to_string(id.nDy) + "," + std::to_string(id.nDz)
            + "," + std::to_string(id.nCells) + "," + std::to_string(pEntry->nCount) + ","
            + std::to_string(pEntry->nFirstSoup) + "\n";
    }
    sText += SeedList(UNSETTLED_PREFIX, census.Unsettled());
    sText += SeedList(WALL_PREFIX, census.Wall());
    sText += std::string(TOTALS_PREFIX) + "soups=" + std::to_string(census.Soups())
        + " settled=" + std::to_string(census.Settled())
        + " unsettled=" + std::to_string(census.Unsettled().size())
        + " wall=" + std::to_string(census.Wall().size())
        + " objects=" + std::to_string(census.Objects()) + "\n";
    return sText;
}

std::optional<std::pair<SearchDefinition, CObjectCensus>> ParseCensusFile(
    std::string_view sText, std::string &sWhy)
{
    if (sText.empty() || sText.back() != '\n') {
        sWhy = "the file does not end with a line break";
        return std::nullopt;
    }
    std::vector<std::string_view> lines = Split(sText.substr(0, sText.size() - 1), '\n');
    const auto fail = [&](std::size_t nLine, const char *pWhat) {
        sWhy = "line " + std::to_string(nLine + 1) + ": " + pWhat;
        return std::nullopt;
    };
    std::pair<SearchDefinition, CObjectCensus> file;
    // Definition, header, two seed lists and totals are the least; a census without objects has
    // just these five lines.
    if (lines.size() < 5)
        return fail(lines.size() - 1, "the file ends too soon");
    if (!ReadDefinition(lines[0], file.first))
        return fail(0, "not the definition of a search");
    if (std::string(lines[1]) + "\n" != CENSUS_HEADER)
        return fail(1, "not the header of a census");
    // The number of rows is not stored, so the three closing lines are counted from the end: of 10
    // lines, indices 2 to 6 are rows and 7, 8 and 9 are the lists and the totals.
    const std::size_t nRowsEnd = lines.size() - 3;
    for (std::size_t i = 2; i < nRowsEnd; ++i) {
        CObjectCensus::Entry entry;
        if (!ReadRow(lines[i], entry))
            return fail(i, "not a row of a census");
        if (file.second.Entries().count(entry.identity.sName))
            return fail(i, "a name counted twice");
        file.second.AddEntry(entry);
    }
    std::vector<std::uint64_t> unsettled, wall;
    if (!ReadSeeds(lines[nRowsEnd], UNSETTLED_PREFIX, unsettled))
        return fail(nRowsEnd, "not the list of unsettled soups");
    if (!ReadSeeds(lines[nRowsEnd + 1], WALL_PREFIX, wall))
        return fail(nRowsEnd + 1, "not the list of soups that touched the wall");
    for (const std::uint64_t nSeed : unsettled)
        file.second.AddEnd(nSeed, SoupEnd::Unsettled);
    for (const std::uint64_t nSeed : wall)
        file.second.AddEnd(nSeed, SoupEnd::Wall);
    std::array<std::uint64_t, 5> totals {};
    // sizeof counts the terminating zero, hence the 1 taken off. The min keeps substr from
    // throwing when the line is shorter than the prefix; whether the prefix is really there is
    // tested with bTotals below.
    const std::vector<std::string_view> pairs = Split(
        lines[nRowsEnd + 2].substr(std::min(lines[nRowsEnd + 2].size(), sizeof TOTALS_PREFIX - 1)),
        ' ');
    constexpr std::array<std::string_view, 5> KEYS {
        "soups=", "settled=", "unsettled=", "wall=", "objects="
    };
    bool bTotals = lines[nRowsEnd + 2].substr(0, sizeof TOTALS_PREFIX - 1) == TOTALS_PREFIX
        && pairs.size() == KEYS.size();
    for (std::size_t i = 0; bTotals && i < KEYS.size(); ++i)
        bTotals = pairs[i].substr(0, KEYS[i].size()) == KEYS[i]
            && ReadWhole(pairs[i].substr(KEYS[i].size()), totals[i]);
    if (!bTotals)
        return fail(nRowsEnd + 2, "not the totals of a census");
    // The indices follow KEYS. Each soup is counted under exactly one of three ends, so 100 soups
    // may be 90 settled, 7 unsettled and 3 at the wall. A seed missing from a list shows up here.
    if (totals[2] != unsettled.size() || totals[3] != wall.size()
        || totals[4] != file.second.Objects() || totals[0] != totals[1] + totals[2] + totals[3])
        return fail(nRowsEnd + 2, "the totals disagree with the rows and lists");
    // Settled soups appear in no list, so their number and the sum come from the totals line
    // rather than from what was added.
    file.second.SetTotals(totals[0], totals[1]);
    return file;
}
