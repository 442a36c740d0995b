// SPDX-License-Identifier: MIT

#include "ruleoptions.h"

#include "planename.h"
#include "rulenotation.h"

#include <string>

// Fills the rule settings from either three separate counts or one rule text, plus the plane. The
// plane is settled before the rule text because ParseRuleText takes it as an argument. The first
// bad value is reported and ends the parse, and settings read before it stay changed, so the
// settings count only after EXIT_DONE.
int ParseRuleOptions(std::string_view sCommand, const CommandLine &line, RuleSettings &rules)
{
    // Pairs each option with the setting it fills, so the three share one parse and the same
    // messages.
    const struct
    {
        const char *pName;
        int *pValue;
    } counts[] = { { "--birth", &rules.nBirth }, { "--death-low", &rules.nDeathLow },
        { "--death-high", &rules.nDeathHigh } };
    for (const auto &count : counts) {
        const std::string *pText = line.Find(count.pName);
        if (!pText)
            continue;
        // Parsed into a local first, so a rejected value leaves the setting as it was.
        std::int32_t nValue = 0;
        const NumberParse eParse = ParseInt32(*pText, nValue);
        if (eParse == NumberParse::NotANumber)
            return ReportUsageError(
                sCommand, std::string(count.pName) + ": " + Quoted(*pText) + " is not an integer");
        if (eParse == NumberParse::OutOfRange)
            return ReportUsageError(sCommand,
                std::string(count.pName) + ": " + Quoted(*pText)
                    + " is out of range (-2147483648 to 2147483647)");
        *count.pValue = nValue;
    }
    if (const std::string *pPlane = line.Find("--plane");
        pPlane && !ParsePlaneName(*pPlane, rules.nPlane))
        return ReportUsageError(
            sCommand, "--plane: " + Quoted(*pPlane) + " is not one of 3d, xy, xz, zy");
    // After --plane, wherever it stands: the neighbourhood's size bounds the rule's counts.
    if (const std::string *pRule = line.Find("--rule")) {
        // The separate counts are already stored by now; refusing the mix keeps the two sources
        // from overwriting each other.
        if (line.Find("--birth") || line.Find("--death-low") || line.Find("--death-high"))
            return ReportUsageError(
                sCommand, "--rule cannot be given with --birth, --death-low or --death-high");
        std::string sReason;
        if (!ParseRuleText(*pRule, rules.nPlane, rules, sReason)) {
            // A long text is cut short: the reason says what is wrong with it.
            const bool bLong = pRule->size() > 60;
            return ReportUsageError(sCommand,
                "--rule: " + Quoted(std::string_view(*pRule).substr(0, 60)) + (bLong ? "..." : "")
                    + ": " + sReason);
        }
    }
    return EXIT_DONE;
}
