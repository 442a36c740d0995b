// SPDX-License-Identifier: MIT

#include "sweepoutcome.h"

#include "planename.h"

namespace {

// Text without a comma, quote or line break is returned as it is. Otherwise it is wrapped in
// quotes and each inner quote doubled: a"b becomes "a""b".
std::string CsvField(const std::string &sText)
{
    if (sText.find_first_of(",\"\r\n") == std::string::npos)
        return sText;
    std::string sQuoted = "\"";
    for (const char c : sText) {
        if (c == '"')
            sQuoted += '"';
        sQuoted += c;
    }
    return sQuoted + '"';
}

} // namespace

const char *FateName(ColonyFate eFate)
{
    // Running leaves the switch and shares the final return, so the function has a result on every
    // path.
    switch (eFate) {
    case ColonyFate::Extinct:
        return "extinct";
    case ColonyFate::Still:
        return "still";
    case ColonyFate::Oscillating:
        return "oscillating";
    case ColonyFate::Moving:
        return "moving";
    case ColonyFate::Running:
        break;
    }
    return "running";
}

// The column order must match FormatSweepRow. CheckSweepPart compares a part's start with this
// exact text, so changing it makes parts written earlier fail the check.
std::string SweepCsvHeader()
{
    return "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,population,"
           "youngest,oldest\n";
}

std::string FormatSweepRow(const SweepJob &job, const SweepRule &rule, const SweepOutcome &outcome)
{
    const ColonyFate eFate = outcome.run.eFate;
    const bool bSettled = eFate == ColonyFate::Still || eFate == ColonyFate::Oscillating
        || eFate == ColonyFate::Moving;
    const Settling &settling = outcome.run.settling;
    // The job number has to come first: the check of a part reads it from the start of the row.
    std::string sRow = std::to_string(job.nJob);
    sRow += ',' + CsvField(rule.sText);
    sRow += ',' + std::to_string(rule.rules.nBirth);
    sRow += ',' + std::to_string(rule.rules.nDeathLow);
    sRow += ',' + std::to_string(rule.rules.nDeathHigh);
    sRow += ',';
    sRow += PlaneName(rule.rules.nPlane);
    sRow += ',' + (job.seed ? std::to_string(*job.seed) : std::string());
    sRow += ',';
    sRow += FateName(eFate);
    sRow += ',' + std::to_string(outcome.run.nStep);
    // Both branches add four fields, which keeps sixteen columns in every row. Extinct colonies
    // take the empty branch, like running ones.
    if (bSettled)
        for (const int n : { settling.nPeriod, settling.nDx, settling.nDy, settling.nDz })
            sRow += ',' + std::to_string(n);
    else
        sRow += ",,,,";
    sRow += ',' + std::to_string(outcome.census.nPopulation);
    sRow += ',' + std::to_string(outcome.census.nYoungest);
    sRow += ',' + std::to_string(outcome.census.nOldest);
    return sRow + '\n';
}
