// SPDX-License-Identifier: MIT

#include "rulenotation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// No count reaches this birth count, in any mode.
constexpr int NO_BIRTH = 27;
// A digit string is read up to this value, so that none overflows; every count above 26 is refused.
constexpr long long COUNT_CAP = 1'000'000'000;

// The counts of one part, one bit per count; counts never pass 26.
using CountSet = std::uint32_t;

// The state of one parse: the limit for counts and the reason of a refusal. Refuse stores the
// reason and returns false, so a method can return its result directly and the reason reaches
// ParseRuleText unchanged. Number stores none; its callers turn a missing value into NoKnownForm.
struct Reader
{
    int nSize; // the neighbourhood's size: no count may pass it
    std::string sReason;

    bool Refuse(std::string sWhy)
    {
        sReason = std::move(sWhy);
        return false;
    }
    bool NoKnownForm()
    {
        return Refuse("not in a known form (four counts such as 4555, survival/birth such as "
                      "5..7/6, or B6/S5-7)");
    }

    std::optional<long long> Number(std::string_view s)
    {
        if (s.empty())
            return std::nullopt;
        long long n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return std::nullopt;
            // Capping after each digit keeps the product near 10^10 at most, well within long
            // long, and the capped value is still far too large to pass CheckCount.
            n = std::min(n * 10 + (c - '0'), COUNT_CAP);
        }
        return n;
    }

    // sCount is the count as written, so that a long digit string is quoted as it stands.
    bool CheckCount(long long n, std::string_view sCount)
    {
        if (n <= nSize)
            return true;
        return Refuse("the count " + std::string(sCount) + " is above " + std::to_string(nSize)
            + ", the size of the " + (nSize == 26 ? "3D" : "plane") + " neighbourhood");
    }

    // "N", "N..M" or "N-M" into counts.
    bool Item(std::string_view s, CountSet &counts)
    {
        // The two separators differ in length, so nSkip goes with the one found: "5..7" splits at
        // 1 and skips 2, "5-7" splits at 1 and skips 1.
        std::size_t nSplit = s.find("..");
        std::size_t nSkip = 2;
        if (nSplit == std::string_view::npos) {
            nSplit = s.find('-');
            nSkip = 1;
        }
        // Without a separator nSplit is npos, sFrom is the whole text and the item becomes a range
        // from a count to itself. "5-" leaves sTo empty, which Number refuses.
        const std::string_view sFrom = s.substr(0, nSplit);
        const std::string_view sTo
            = nSplit == std::string_view::npos ? sFrom : s.substr(nSplit + nSkip);
        const auto from = Number(sFrom);
        const auto to = Number(sTo);
        if (!from || !to)
            return NoKnownForm();
        // Checked before the loop, since a count up to 26 keeps the shift within the 32 bits of
        // CountSet.
        if (!CheckCount(*from, sFrom) || !CheckCount(*to, sTo))
            return false;
        if (*from > *to)
            return Refuse("the range " + std::string(s) + " runs backwards");
        for (long long n = *from; n <= *to; ++n)
            counts |= CountSet { 1 } << n;
        return true;
    }

    bool List(std::string_view s, CountSet &counts)
    {
        counts = 0;
        if (s.empty())
            return true;
        // Either separator or a comma switches off reading digit by digit: "567" is 5, 6 and 7,
        // and "10" is 1 and 0, but "10-12" is one range. Repeated counts merge into one bit.
        const bool bRange = s.find('-') != std::string_view::npos || s.find("..") != s.npos;
        if (s.find(',') == std::string_view::npos && !bRange) {
            for (const char c : s)
                if (!Item(std::string_view(&c, 1), counts))
                    return false;
            return true;
        }
        while (true) {
            const std::size_t nComma = s.find(',');
            if (!Item(s.substr(0, nComma), counts))
                return false;
            // Must come before the removal: npos + 1 is 0, so nothing would be removed and the
            // last item would be read forever.
            if (nComma == std::string_view::npos)
                return true;
            s.remove_prefix(nComma + 1);
        }
    }
};

std::string CountList(CountSet counts)
{
    std::string sList;
    for (int n = 0; n < 32; ++n)
        if (counts & (CountSet { 1 } << n))
            sList += (sList.empty() ? "" : ", ") + std::to_string(n);
    return sList;
}

// sBirth is the birth part as written, for a hint when its digits were meant as one number.
bool ToRules(
    Reader &reader, CountSet survival, CountSet birth, std::string_view sBirth, RuleSettings &rules)
{
    // "B10" arrives here as the counts 0 and 1, and the hint offers "10-10", which List reads as a
    // single count. For a rule of four counts sBirth is empty, so no hint is added.
    if (std::popcount(birth) > 1) {
        std::string sHint;
        if (sBirth.size() == 2 && sBirth.find_first_not_of("0123456789") == std::string_view::npos)
            sHint = "; for the one count " + std::string(sBirth) + " write " + std::string(sBirth)
                + "-" + std::string(sBirth);
        return reader.Refuse("more than one birth count (" + CountList(birth) + ")" + sHint);
    }
    if (survival != 0) {
        // A set without gaps has as many bits as its span. Counts 5, 6, 7 give nLow 5, nHigh 31 -
        // 24 = 7 and three bits for a span of three; 4 and 6 give two bits for a span of three.
        const int nLow = std::countr_zero(survival);
        const int nHigh = 31 - std::countl_zero(survival);
        if (std::popcount(survival) != nHigh - nLow + 1)
            return reader.Refuse("survival counts with a gap (" + CountList(survival)
                + "): they must run without one");
        // The limits lie just outside the survival range: 5 to 7 becomes 4 and 8, and a range from
        // 0 gives -1.
        rules.nDeathLow = nLow - 1;
        rules.nDeathHigh = nHigh + 1;
    } else {
        rules.nDeathLow = 0;
        rules.nDeathHigh = 1;
    }
    rules.nBirth = birth != 0 ? std::countr_zero(birth) : NO_BIRTH;
    return true;
}

// "B<list>" and "S<list>" in either order, with or without a slash between them.
bool ReadLetterParts(Reader &reader, std::string_view s, CountSet &survival, CountSet &birth,
    std::string_view &sBirth)
{
    // An unset optional is a part that was never written, while one holding empty text is a part
    // that lists no counts. Only the first is refused.
    std::optional<std::string_view> birthText, survivalText;
    while (!s.empty()) {
        const char cLetter = s.front();
        if (cLetter != 'b' && cLetter != 's')
            return reader.NoKnownForm();
        // The search starts at 1 to pass over the part's own letter. For "b6/s5-7" nEnd is 2, the
        // part is "6", the slash is skipped and "s5-7" is left for the next turn.
        std::size_t nEnd = s.find_first_of("bs/", 1);
        std::optional<std::string_view> &part = cLetter == 'b' ? birthText : survivalText;
        if (part)
            return reader.Refuse(
                std::string("two ") + (cLetter == 'b' ? "birth" : "survival") + " parts");
        part = s.substr(1, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - 1);
        if (nEnd != std::string_view::npos && s[nEnd] == '/') {
            ++nEnd;
            // A slash must have another part after it, so "b6/s5/" is refused.
            if (nEnd == s.size())
                return reader.NoKnownForm();
        }
        // For the last part nEnd is npos, and the minimum turns that into the rest of the text.
        s.remove_prefix(std::min(nEnd, s.size()));
    }
    if (!birthText || !survivalText)
        return reader.Refuse(std::string("no ") + (birthText ? "survival (S)" : "birth (B)")
            + " part; write an empty one for none, as in B5/S or B/S4-5");
    sBirth = *birthText;
    return reader.List(*survivalText, survival) && reader.List(*birthText, birth);
}

// Four counts: four single digits, or four numbers with commas between.
bool ReadFourCounts(Reader &reader, std::string_view s, CountSet &survival, CountSet &birth)
{
    std::vector<std::string_view> items;
    if (s.find(',') == std::string_view::npos) {
        if (s.size() != 4)
            return reader.NoKnownForm();
        for (std::size_t i = 0; i < 4; ++i)
            items.push_back(s.substr(i, 1));
    } else {
        for (std::size_t nComma; (nComma = s.find(',')) != std::string_view::npos;) {
            items.push_back(s.substr(0, nComma));
            s.remove_prefix(nComma + 1);
        }
        // What follows the last comma is an item too; in "4,5,5," it is empty and fails in Number.
        items.push_back(s);
        if (items.size() != 4)
            return reader.NoKnownForm();
    }
    // All four are read before any is compared with the neighbourhood, so malformed text is
    // reported as such even when an earlier count is too large.
    std::optional<long long> counts[4];
    for (int i = 0; i < 4; ++i)
        if (!(counts[i] = reader.Number(items[i])))
            return reader.NoKnownForm();
    for (int i = 0; i < 4; ++i)
        if (!reader.CheckCount(*counts[i], items[i]))
            return false;
    if (*counts[0] > *counts[1])
        return reader.Refuse("the survival counts run backwards (from " + std::to_string(*counts[0])
            + " to " + std::to_string(*counts[1]) + ")");
    if (*counts[2] > *counts[3])
        return reader.Refuse("the birth counts run backwards (from " + std::to_string(*counts[2])
            + " to " + std::to_string(*counts[3]) + ")");
    // "4555" gives survival 4 and 5 and birth 5. "4567" also gets through here, with births 6 and
    // 7, and is refused in ToRules.
    survival = birth = 0;
    for (long long n = *counts[0]; n <= *counts[1]; ++n)
        survival |= CountSet { 1 } << n;
    for (long long n = *counts[2]; n <= *counts[3]; ++n)
        birth |= CountSet { 1 } << n;
    return true;
}

} // namespace

int NeighbourhoodSize(int nPlane)
{
    // Any mode other than the three planes counts as 3D.
    return nPlane == PLANE_XY || nPlane == PLANE_XZ || nPlane == PLANE_ZY ? 8 : 26;
}

bool ParseRuleText(std::string_view sText, int nPlane, RuleSettings &rules, std::string &sReason)
{
    // The views used below, sBirth among them, point into this string, so it has to outlive the
    // call of ToRules.
    std::string sPlain;
    for (const char c : sText)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            sPlain += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::string_view s = sPlain;

    Reader reader { NeighbourhoodSize(nPlane), {} };
    CountSet survival = 0, birth = 0;
    std::string_view sBirth;
    bool bRead;
    if (s.empty())
        bRead = reader.Refuse("the rule is empty");
    else if (s.find_first_of("bs") != std::string_view::npos)
        bRead = ReadLetterParts(reader, s, survival, birth, sBirth);
    else if (s.find('/') != std::string_view::npos) {
        if (s.starts_with("3d"))
            s.remove_prefix(2);
        const std::size_t nAt = s.find('/');
        sBirth = s.substr(nAt + 1);
        bRead = s.find('/', nAt + 1) != std::string_view::npos
            ? reader.NoKnownForm()
            : reader.List(s.substr(0, nAt), survival) && reader.List(s.substr(nAt + 1), birth);
    } else
        bRead = ReadFourCounts(reader, s, survival, birth);

    RuleSettings read = rules;
    read.nPlane = nPlane;
    // ToRules must not run after a failed read: the sets may be half filled, and a second refusal
    // would replace the reason.
    if (!bRead || !ToRules(reader, survival, birth, sBirth, read)) {
        sReason = reader.sReason;
        return false;
    }
    rules = read;
    return true;
}

std::string FormatRule(const RuleSettings &rules)
{
    const int nSize = NeighbourhoodSize(rules.nPlane);
    // A count of 10 or more alone would read as its digits: it is written as a range.
    auto countText = [](long long nFrom, long long nTo) {
        // 5 to 7 becomes "567" and 8 to 12 becomes "8-12"; a lone 10 becomes "10-10", which List
        // reads back as one count.
        if (nTo < 10) {
            std::string sDigits;
            for (long long n = nFrom; n <= nTo; ++n)
                sDigits += static_cast<char>('0' + n);
            return sDigits;
        }
        return std::to_string(nFrom) + '-' + std::to_string(nTo);
    };
    std::string sText = "B";
    if (rules.nBirth >= 0 && rules.nBirth <= nSize)
        sText += countText(rules.nBirth, rules.nBirth);
    sText += "/S";
    // Widened to long long so that limits at the ends of int cannot overflow, then cut to
    // 0..nSize. Limits 4 and 8 give 5 to 7; limits 0 and 1 give 1 to 0, an empty range that writes
    // nothing after the S.
    const long long nFrom = std::max(static_cast<long long>(rules.nDeathLow) + 1, 0LL);
    const long long nTo = std::min(static_cast<long long>(rules.nDeathHigh) - 1, 0LL + nSize);
    if (nFrom <= nTo)
        sText += countText(nFrom, nTo);
    return sText;
}
