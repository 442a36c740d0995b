// SPDX-License-Identifier: MIT

#include "sweepparts.h"

#include "fingerprint.h"
#include "sweepoutcome.h"

#include <charconv>
#include <cstdio>

namespace {

// The job number that starts a row; false when there is none.
bool RowJob(std::string_view sRow, std::uint64_t &nJob)
{
    // The number must begin the row and be followed at once by a comma: "12,..." is accepted,
    // while "12" alone, a leading space, a sign or a value beyond 64 bits is not.
    const auto [pEnd, error] = std::from_chars(sRow.data(), sRow.data() + sRow.size(), nJob);
    return error == std::errc() && pEnd != sRow.data() && pEnd < sRow.data() + sRow.size()
        && *pEnd == ',';
}

// The rows of a part: the lines between the header and the record.
std::vector<std::string_view> PartRows(std::string_view sText)
{
    // The rows are views, not copies, so the part's text must outlive them.
    std::vector<std::string_view> lines = PartLines(sText);
    // Past the header, before the record (both checked before a part gets here).
    return { lines.begin() + 1, lines.end() - 1 };
}

} // namespace

// Takes in the version, the rules, the starts and the step limit, but not the shard, so all parts
// of one sweep get the same value. The order of the additions belongs to the result: changing it
// parts new runs from those already recorded.
std::string SweepRunFingerprint(
    const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps)
{
    CFingerprint fingerprint;
    fingerprint.Add("zorvex3d-cli sweep");
    fingerprint.Add(ZORVEX_VERSION);
    fingerprint.AddNumber(plan.Rules().size());
    for (const SweepRule &rule : plan.Rules()) {
        fingerprint.Add(rule.sText);
        // Widening through the signed type gives a negative setting one fixed 64-bit form; -1
        // becomes 2^64 - 1.
        for (const int n :
            { rule.rules.nBirth, rule.rules.nDeathLow, rule.rules.nDeathHigh, rule.rules.nPlane })
            fingerprint.AddNumber(static_cast<std::uint64_t>(static_cast<std::int64_t>(n)));
    }
    const SweepStarts &starts = plan.Starts();
    if (starts.bSeeded) {
        // Seventeen digits tell every double from every other.
        char density[32];
        std::snprintf(density, sizeof density, "%.17g", starts.dDensity);
        fingerprint.Add("seeds");
        fingerprint.Add(density);
        fingerprint.AddNumber(starts.nFirstSeed);
        fingerprint.AddNumber(starts.nLastSeed);
    } else {
        // Without a colony only this word is added. With one, each cell's index goes in before its
        // state and age, so the same pattern at another place is another start.
        fingerprint.Add("colony");
        // Every occupied or aged cell by its place: two files of one colony are one start.
        if (pColony)
            for (int i = 0; i < GRID_CELLS; ++i)
                if (const Cell &cell = pColony->cells[i]; cell.nState != 0 || cell.nAge != 0) {
                    fingerprint.AddNumber(static_cast<std::uint64_t>(i));
                    fingerprint.AddNumber(static_cast<std::uint32_t>(cell.nState));
                    fingerprint.AddNumber(static_cast<std::uint32_t>(cell.nAge));
                }
    }
    fingerprint.AddNumber(static_cast<std::uint64_t>(nSteps));
    return fingerprint.Hex();
}

// The first count is this shard's own jobs, the second those of the whole sweep; CheckSweepPart
// derives the one from the other.
std::string SweepPartRecord(const std::string &sRun, const CSweepPlan &plan)
{
    return FormatPartRecord(
        { sRun, plan.Shard(), plan.Shards(), "rows", plan.ShardJobCount(), plan.SweepJobCount() });
}

// Stops at the first fault, and later tests build on earlier ones: the header, the record, the
// record's count against its shard, the rows against that count, then each row's job number.
PartCheck CheckSweepPart(const std::string &sName, std::string_view sText)
{
    PartCheck check;
    check.sName = sName;
    const std::vector<std::string_view> lines = PartLines(sText);
    const std::string sHeader = SweepCsvHeader();
    if (sText.substr(0, sHeader.size()) != sHeader) {
        check.sFault = "it does not start with the header of a sweep";
        return check;
    }
    if (!TakePartRecord(sText, "sweep", "rows", check))
        return check;
    const PartRecord &r = check.record;
    // Takes off the header and the record. The subtraction is unsigned, so it has to stay behind
    // the two tests that establish both lines.
    const std::uint64_t nRows = lines.size() - 2;
    const std::uint64_t nExpected = ShardItemCount(r.nTotal, r.nShard, r.nShards);
    if (r.nCount != nExpected) {
        check.sFault = "its record counts " + std::to_string(r.nCount) + " rows where shard "
            + std::to_string(r.nShard) + "/" + std::to_string(r.nShards) + " of "
            + std::to_string(r.nTotal) + " jobs has " + std::to_string(nExpected);
        return check;
    }
    if (nRows != r.nCount) {
        check.sFault
            = "it holds " + std::to_string(nRows) + " rows, its record " + std::to_string(r.nCount);
        return check;
    }
    for (std::uint64_t k = 0; k < nRows; ++k) {
        std::uint64_t nJob = 0;
        // Shards take jobs in turn, counted from 0: shard 1 of 3 must hold jobs 1, 4, 7 and so on.
        // A missing, repeated or misplaced row shows up as a wrong number.
        const std::uint64_t nWanted = r.nShard + k * r.nShards;
        if (!RowJob(lines[static_cast<std::size_t>(k + 1)], nJob) || nJob != nWanted) {
            check.sFault = "line " + std::to_string(k + 2) + " is not the row of job "
                + std::to_string(nWanted);
            return check;
        }
    }
    return check;
}

// Needs the complete parts of one sweep in shard order, since a part's position is used as its
// shard number. Returns false as soon as write does, leaving the output cut short there.
bool MergeSweepParts(const std::vector<std::string_view> &parts,
    const std::function<bool(std::string_view sLine)> &write)
{
    std::vector<std::vector<std::string_view>> rows;
    std::uint64_t nTotal = 0;
    for (const std::string_view sPart : parts) {
        rows.push_back(PartRows(sPart));
        nTotal += rows.back().size();
    }
    if (!write(SweepCsvHeader()))
        return false;
    const std::uint64_t nShards = parts.size();
    // Undoes the dealing out of jobs: with three parts, job 7 is row 7 / 3 = 2 of part 7 % 3 = 1.
    // With no parts the total is 0, so the loop never divides by zero and the header stands alone.
    for (std::uint64_t nJob = 0; nJob < nTotal; ++nJob) {
        // The row with its line break, which follows it in the part.
        const std::string_view sRow = rows[static_cast<std::size_t>(nJob % nShards)]
                                          [static_cast<std::size_t>(nJob / nShards)];
        if (!write(std::string_view(sRow.data(), sRow.size() + 1)))
            return false;
    }
    return true;
}
