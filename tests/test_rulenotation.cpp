// SPDX-License-Identifier: MIT

#include "rulenotation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sends a table of rule texts through ParseRuleText, expecting either thresholds or a piece of the
// reason for refusal, then sends thresholds through FormatRule and back. Survival is held as the
// two counts just outside it, so survival at 5 to 7 is 4 and 8. Accepted and Refused build the
// table rows, and the parameterised test runs once for each row. The format tests go the other way
// and rest on the parser to read the names back.
struct RuleTextCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char *pName;
    const char *pText;
    // The mode the text is read for. It sets the highest count allowed: 26 neighbours in 3D, 8 in
    // a plane.
    int nPlane;
    // Accepted: the thresholds. Refused: pReason names the part of the reason that must appear.
    int nBirth = 0, nDeathLow = 0, nDeathHigh = 0;
    // Null marks a text that must be accepted; the test chooses its branch by this.
    const char *pReason = nullptr;
};

// GoogleTest finds this by the type of its argument and uses it in failure messages. It must stay
// in the namespace of RuleTextCase to be found.
void PrintTo(const RuleTextCase &c, std::ostream *os)
{
    *os << "'" << c.pText << "' plane " << c.nPlane;
}

// The death bounds to give are one outside the survival counts: "4555" survives from 4 to 5, so
// they are 3 and 6.
RuleTextCase Accepted(
    const char *pName, const char *pText, int nPlane, int nBirth, int nDeathLow, int nDeathHigh)
{
    return { pName, pText, nPlane, nBirth, nDeathLow, nDeathHigh, nullptr };
}

// The thresholds are filled with 0 and not looked at, since the test compares a refused text with
// its starting settings.
RuleTextCase Refused(const char *pName, const char *pText, int nPlane, const char *pReason)
{
    return { pName, pText, nPlane, 0, 0, 0, pReason };
}

// Has no state of its own; it ties the parameter type to the test and its table.
class RuleText : public testing::TestWithParam<RuleTextCase>
{
};

TEST_P(RuleText, ReadsIntoThresholdsOrSaysWhyNot)
{
    const RuleTextCase &c = GetParam();
    // No accepted row expects birth 11, low bound 22 or high bound 33, so a threshold that the
    // parser forgot to write is noticed.
    RuleSettings rules { 11, 22, 33, PLANE_3D };
    std::string sReason;
    const bool bRead = ParseRuleText(c.pText, c.nPlane, rules, sReason);
    if (c.pReason) {
        EXPECT_FALSE(bRead);
        // A piece of the reason is enough, which leaves the wording around it free to change.
        EXPECT_NE(sReason.find(c.pReason), std::string::npos) << sReason;
        EXPECT_EQ(rules.nBirth, 11) << "a refused text leaves the settings alone";
        // Tells something in the refused rows for a single plane: there the mode asked for differs
        // from the starting one, so a parser that stored the plane before it checked the counts
        // would fail.
        EXPECT_EQ(rules.nPlane, PLANE_3D);
    } else {
        // Stops here on a refusal, as the thresholds would still be the starting ones.
        ASSERT_TRUE(bRead) << sReason;
        EXPECT_EQ(rules.nBirth, c.nBirth);
        EXPECT_EQ(rules.nDeathLow, c.nDeathLow);
        EXPECT_EQ(rules.nDeathHigh, c.nDeathHigh);
        EXPECT_EQ(rules.nPlane, c.nPlane);
    }
}

// Digits without separators are a count each, so S12 is 1 and 2 (bounds 0 and 3), and repeats
// collapse: S99999 is 9 alone, bounds 8 and 10. No birth is 27, a count no cell can reach; no
// survival is 0 and 1, with no whole number between. Survival from 0 gives the low bound -1. The
// number of twenty digits does not fit 64 bits and must still be quoted whole. The last literal is
// split because a hex escape would take the 5 after it as one more digit.
INSTANTIATE_TEST_SUITE_P(Cases, RuleText,
    testing::Values(
        // Four counts: survive from, survive to, born from, born to.
        Accepted("FourDigits", "4555", PLANE_3D, 5, 3, 6),
        Accepted("FourWithCommas", "4,5,5,5", PLANE_3D, 5, 3, 6),
        Accepted("FourWide", "10,21,14,14", PLANE_3D, 14, 9, 22),
        Accepted("FourSpaced", " 4 5 5 5 ", PLANE_3D, 5, 3, 6),
        // Survival list / birth list.
        Accepted("ListCommas", "5,6,7/6", PLANE_3D, 6, 4, 8),
        Accepted("ListDots", "5..7/6", PLANE_3D, 6, 4, 8),
        Accepted("ListDash", "5-7/6", PLANE_3D, 6, 4, 8),
        Accepted("ListPrefix", "3D5..7/6", PLANE_3D, 6, 4, 8),
        Accepted("ListPrefixLower", "3d4,5/5", PLANE_3D, 5, 3, 6),
        Accepted("ListDigits", "567/6", PLANE_3D, 6, 4, 8),
        Accepted("ListMixed", "4,5..6,7/10-10", PLANE_3D, 10, 3, 8),
        Accepted("ListUnordered", "7,5,6,6/6", PLANE_3D, 6, 4, 8),
        Accepted("ListNoBirth", "4-5/", PLANE_3D, 27, 3, 6),
        Accepted("ListNoSurvival", "/5", PLANE_3D, 5, 0, 1),
        // Birth and survival parts.
        Accepted("BirthFirst", "B6/S5-7", PLANE_3D, 6, 4, 8),
        Accepted("BirthFirstDigits", "B6/S567", PLANE_3D, 6, 4, 8),
        Accepted("SurvivalFirst", "S567/B6", PLANE_3D, 6, 4, 8),
        Accepted("LowerCase", "b6/s5..7", PLANE_3D, 6, 4, 8),
        Accepted("NoSlash", "B6S567", PLANE_3D, 6, 4, 8),
        Accepted("SpacedParts", "B 6 / S 5-7", PLANE_3D, 6, 4, 8),
        Accepted("LongRange", "B5/S10-12", PLANE_3D, 5, 9, 13),
        Accepted("CommaTen", "B5/S4,5,6,7,8,9,10", PLANE_3D, 5, 3, 11),
        Accepted("DigitsAreCounts", "B3/S12", PLANE_3D, 3, 0, 3),
        Accepted("NoSurvivalKillsAll", "B5/S", PLANE_3D, 5, 0, 1),
        Accepted("NoBirthNeverBorn", "B/S4-5", PLANE_3D, 27, 3, 6),
        Accepted("Neither", "B/S", PLANE_3D, 27, 0, 1),
        Accepted("ZeroCounts", "B0/S0", PLANE_3D, 0, -1, 1),
        Accepted("FullNeighbourhood", "B26..26/S0-26", PLANE_3D, 26, -1, 27),
        Accepted("ConwayInPlane", "B3/S23", PLANE_XY, 3, 1, 4),
        Accepted("PlaneAtItsSize", "B8/S8", PLANE_ZY, 8, 7, 9),
        Accepted("FourInPlane", "4555", PLANE_XZ, 5, 3, 6),
        // Refusals, each with its reason.
        Refused("Empty", "", PLANE_3D, "empty"), Refused("OnlySpaces", "   ", PLANE_3D, "empty"),
        Refused("TwoBirthCounts", "B5,6/S4", PLANE_3D, "more than one birth count (5, 6)"),
        Refused("TwoBirthDigits", "B56/S4", PLANE_3D, "more than one birth count (5, 6)"),
        Refused("DigitsOfOneCount", "B12/S4", PLANE_3D, "(1, 2); for the one count 12 write 12-12"),
        Accepted("DigitsOfSurvival", "B5/S99999", PLANE_3D, 5, 8, 10),
        Refused("BirthRangeInFour", "4556", PLANE_3D, "more than one birth count (5, 6)"),
        Refused("BirthRangeInList", "4/5..7", PLANE_3D, "more than one birth count (5, 6, 7)"),
        Refused("GapInList", "4,6/5", PLANE_3D, "survival counts with a gap (4, 6)"),
        Refused("GapInDigits", "B5/S2356", PLANE_3D, "gap"),
        Refused("AboveThreeD", "B27-27/S4", PLANE_3D, "the count 27 is above 26"),
        Refused("AboveThreeDInList", "B5/S4,27", PLANE_3D, "the count 27 is above 26"),
        Refused("RangeAboveThreeD", "B5/S20-30", PLANE_3D, "the count 30 is above 26"),
        Refused("AbovePlane", "B9/S23", PLANE_XY, "the count 9 is above 8"),
        Refused("FourAbovePlane", "4,5,9,9", PLANE_XZ, "the count 9 is above 8"),
        Refused("HugeNumber", "B5/S4,99999999999999999999", PLANE_3D,
            "the count 99999999999999999999 is above 26"),
        Refused("Backwards", "B5/S7-5", PLANE_3D, "the range 7-5 runs backwards"),
        Refused("FourBackwards", "5455", PLANE_3D, "survival counts run backwards"),
        Refused("FourBirthBackwards", "4565", PLANE_3D, "birth counts run backwards"),
        Refused("Word", "conway", PLANE_3D, "not in a known form"),
        Refused("ThreeDigits", "455", PLANE_3D, "not in a known form"),
        Refused("FiveCommas", "4,5,5,5,5", PLANE_3D, "not in a known form"),
        Refused("NegativeCount", "B5/S-1", PLANE_3D, "not in a known form"),
        Refused("EmptyItem", "B5/S4,,5", PLANE_3D, "not in a known form"),
        Refused("TwoSlashes", "4/5/6", PLANE_3D, "not in a known form"),
        Refused("OtherLetter", "B5/S4x", PLANE_3D, "not in a known form"),
        Refused("TrailingSlash", "B5/", PLANE_3D, "not in a known form"),
        Refused("TwoBirthParts", "B5/B6", PLANE_3D, "two birth parts"),
        Refused("NoSurvivalPart", "B5", PLANE_3D, "no survival (S) part"),
        Refused("NoBirthPart", "S45", PLANE_3D, "no birth (B) part"),
        Refused("NonAscii",
            "B5/S4\xE2\x80\x93"
            "5",
            PLANE_3D, "not in a known form")),
    [](const testing::TestParamInfo<RuleTextCase> &info) { return std::string(info.param.pName); });

// Every rule that a text can name in each mode comes back from its own formatted name.
TEST(RuleFormat, RoundTripsEveryRuleOfEachMode)
{
    // One plane stands for the three, as the count limit is the same in each.
    for (const int nPlane : { PLANE_3D, PLANE_XY }) {
        const int nSize = NeighbourhoodSize(nPlane);
        // Starts with the pair for no survival, because the loops below make ranges of at least
        // one count.
        std::vector<std::pair<int, int>> survivals { { 0, 1 } };
        // In 3D there are 27 * 28 / 2 = 378 ranges, 379 pairs with the empty one; in a plane 45
        // and 46.
        for (int nFrom = 0; nFrom <= nSize; ++nFrom)
            for (int nTo = nFrom; nTo <= nSize; ++nTo)
                survivals.emplace_back(nFrom - 1, nTo + 1);
        // Goes one past the highest count, and that last step stands for no birth. With 28 births
        // the 3D mode checks 28 * 379 = 10612 rules.
        for (int nBirth = 0; nBirth <= nSize + 1; ++nBirth) {
            for (const auto &[nLow, nHigh] : survivals) {
                // No birth must be given as 27 in a plane too, since that is what the parser
                // returns for it. A 9 would be written as no birth and come back as 27, which is
                // not equal.
                const RuleSettings rules { nBirth > nSize ? 27 : nBirth, nLow, nHigh, nPlane };
                const std::string sText = FormatRule(rules);
                RuleSettings back {};
                std::string sReason;
                // Stops at the first name that does not parse; going on would compare settings
                // that were not read and repeat the failure thousands of times.
                ASSERT_TRUE(ParseRuleText(sText, nPlane, back, sReason))
                    << sText << ": " << sReason;
                EXPECT_EQ(back.nBirth, rules.nBirth) << sText;
                EXPECT_EQ(back.nDeathLow, rules.nDeathLow) << sText;
                EXPECT_EQ(back.nDeathHigh, rules.nDeathHigh) << sText;
            }
        }
    }
}

TEST(RuleFormat, WritesTheUsualNames)
{
    // Survival at 4 and 5 lies strictly between the bounds 3 and 6. Counts of one digit are run
    // together.
    EXPECT_EQ(FormatRule({ 5, 3, 6, PLANE_3D }), "B5/S45");
    EXPECT_EQ(FormatRule({ 3, 1, 4, PLANE_XY }), "B3/S23");
    EXPECT_EQ(FormatRule({ 27, 0, 1, PLANE_3D }), "B/S");
    // A birth count of two digits is written as a range onto itself, because 14 alone would be
    // read as the counts 1 and 4.
    EXPECT_EQ(FormatRule({ 14, 9, 22, PLANE_3D }), "B14-14/S10-21");
    // The same holds for a single survival count: between 11 and 13 lies 12 alone.
    EXPECT_EQ(FormatRule({ 5, 11, 13, PLANE_3D }), "B5/S12-12");
    // Settings that no text gives exactly are named by what they do.
    EXPECT_EQ(FormatRule(RuleSettings {}), "B9/S4-11"); // the program's defaults
    // The same three numbers in 3D would keep their birth and survive to 11; here survival is cut
    // at 8.
    EXPECT_EQ(FormatRule({ 9, 3, 12, PLANE_XY }), "B/S45678"); // no 9 in a plane
    // No cell has -5 live neighbours, and no count lies between 5 and 5, so both parts are empty.
    EXPECT_EQ(FormatRule({ -5, 5, 5, PLANE_3D }), "B/S");
    // The widest bounds an int can hold are cut to the counts that exist, 0 to 26.
    EXPECT_EQ(FormatRule({ 0, INT32_MIN, INT32_MAX, PLANE_3D }), "B0/S0-26");
}

} // namespace
