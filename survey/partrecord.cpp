// SPDX-License-Identifier: MIT

#include "partrecord.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace {

// Writes and reads the one-line record that ends a shard's output, and judges whether a set of
// such outputs makes up one whole run. TakePartRecord cuts the last line from a text,
// ParsePartRecord reads it strictly with the small helpers here, and the result lands in a
// PartCheck. CheckPartSet takes the filled checks, settles which run is being merged, and gathers
// the problems, the shards to run again and, when there is no problem, the place of each shard
// among the parts.
bool ParseNumber(std::string_view sText, std::uint64_t &nValue)
{
    // "0" passes but "07" does not, so each number has one accepted spelling. Signs and values
    // above 2^64 - 1 fail in from_chars below.
    if (sText.empty() || (sText.size() > 1 && sText[0] == '0'))
        return false;
    const auto [pEnd, error] = std::from_chars(sText.data(), sText.data() + sText.size(), nValue);
    return error == std::errc() && pEnd == sText.data() + sText.size();
}

// Takes "key=" from the front of sText and the value up to the next space (or the end).
bool TakeField(std::string_view &sText, std::string_view sKey, std::string_view &sValue)
{
    if (sText.substr(0, sKey.size()) != sKey)
        return false;
    sText.remove_prefix(sKey.size());
    const std::size_t nSpace = std::min(sText.find(' '), sText.size());
    sValue = sText.substr(0, nSpace);
    // The space after a value is dropped with it, so that the rest starts at the next key; a value
    // that runs to the end leaves sText empty.
    sText.remove_prefix(nSpace == sText.size() ? nSpace : nSpace + 1);
    return !sValue.empty();
}

std::string ShardName(std::uint64_t nShard, std::uint64_t nShards)
{
    return std::to_string(nShard) + "/" + std::to_string(nShards);
}

} // namespace

// Checks none of the fields. Its spacing, key order and plain decimals must stay in step with
// ParsePartRecord, which accepts no variation.
std::string FormatPartRecord(const PartRecord &record)
{
    return std::string(PART_RECORD_START) + "run=" + record.sRun
        + " shard=" + ShardName(record.nShard, record.nShards) + " " + record.sUnit + "="
        + std::to_string(record.nCount) + " of=" + std::to_string(record.nTotal) + "\n";
}

bool ParsePartRecord(std::string_view sLine, PartRecord &record)
{
    // The prefix test comes first and also turns away an empty line, on which back() would be
    // undefined. A trailing space is refused here because TakeField would swallow it after the
    // last value.
    if (sLine.substr(0, PART_RECORD_START.size()) != PART_RECORD_START || sLine.back() == ' ')
        return false;
    sLine.remove_prefix(PART_RECORD_START.size());
    std::string_view sRun, sShard, sCount, sTotal;
    if (!TakeField(sLine, "run=", sRun) || sRun.size() != 16
        || sRun.find_first_not_of("0123456789abcdef") != std::string_view::npos
        || !TakeField(sLine, "shard=", sShard))
        return false;
    // The unit is itself the key of this field, so TakeField, which needs to know the key
    // beforehand, cannot read it.
    const std::size_t nEquals = sLine.find('=');
    if (nEquals == std::string_view::npos)
        return false;
    const std::string_view sUnit = sLine.substr(0, nEquals);
    if (sUnit != "rows" && sUnit != "soups")
        return false;
    sLine.remove_prefix(nEquals + 1);
    const std::size_t nSpace = sLine.find(' ');
    if (nSpace == std::string_view::npos)
        return false;
    sCount = sLine.substr(0, nSpace);
    sLine.remove_prefix(nSpace + 1);
    if (!TakeField(sLine, "of=", sTotal) || !sLine.empty())
        return false;
    const std::size_t nSlash = sShard.find('/');
    // Filled apart from record, so that a line refused halfway leaves the caller's record as it
    // was.
    PartRecord parsed;
    parsed.sRun = sRun;
    parsed.sUnit = sUnit;
    if (nSlash == std::string_view::npos || !ParseNumber(sShard.substr(0, nSlash), parsed.nShard)
        || !ParseNumber(sShard.substr(nSlash + 1), parsed.nShards) || parsed.nShards == 0
        || parsed.nShard >= parsed.nShards || !ParseNumber(sCount, parsed.nCount)
        || !ParseNumber(sTotal, parsed.nTotal))
        return false;
    record = std::move(parsed);
    return true;
}

std::uint64_t ShardItemCount(std::uint64_t nTotal, std::uint64_t nShard, std::uint64_t nShards)
{
    // The comparison keeps the unsigned subtraction from wrapping; nShards must not be 0. With 10
    // items in 4 shards, shard 1 holds (10 - 1 - 1) / 4 + 1 = 3 of them: 1, 5 and 9.
    return nShard < nTotal ? (nTotal - nShard - 1) / nShards + 1 : 0;
}

std::vector<std::string_view> PartLines(std::string_view sText)
{
    // The views point into sText and live only as long as its text. A final line break adds no
    // empty line, but empty lines in between are kept.
    std::vector<std::string_view> lines;
    while (!sText.empty()) {
        const std::size_t nBreak = sText.find('\n');
        lines.push_back(sText.substr(0, nBreak));
        sText.remove_prefix(nBreak == std::string_view::npos ? sText.size() : nBreak + 1);
    }
    return lines;
}

bool TakePartRecord(
    std::string_view sText, std::string_view sKind, std::string_view sUnit, PartCheck &check)
{
    // The search starts before the final line break, to find the one that ends the previous line.
    // In "a\nbc\n" it starts at 3, finds 1 and gives nStart 2. When there is none, npos + 1 wraps
    // to 0 and the whole text is the last line.
    const std::size_t nStart = sText.size() < 2 ? 0 : sText.rfind('\n', sText.size() - 2) + 1;
    check.bPart = !sText.empty() && sText.back() == '\n'
        && ParsePartRecord(sText.substr(nStart, sText.size() - nStart - 1), check.record)
        && check.record.sUnit == sUnit;
    if (!check.bPart)
        check.sFault = "its last line is no part record of a " + std::string(sKind)
            + " (an unsharded " + std::string(sKind) + ", a merge, or a part cut short)";
    return check.bPart;
}

std::string PartSetVerdict::RerunAdvice() const
{
    if (rerun.empty())
        return {};
    std::string sShards, sArray;
    // Both texts grow by one entry per range: 3 to 5 of 8 adds "--shard 3/8 to --shard 5/8" to one
    // and "3-5" to the other.
    for (const auto &[nFirst, nLast] : rerun) {
        sShards += (sShards.empty() ? "--shard " : ", --shard ") + ShardName(nFirst, nShards);
        sArray += (sArray.empty() ? "" : ",") + std::to_string(nFirst);
        if (nLast != nFirst) {
            sShards += " to --shard " + ShardName(nLast, nShards);
            sArray += "-" + std::to_string(nLast);
        }
    }
    return "run again: " + sShards + " (a Slurm array: --array=" + sArray + ")";
}

PartSetVerdict CheckPartSet(const std::vector<PartCheck> &parts)
{
    PartSetVerdict verdict;
    // The run a part belongs to: its fingerprint, its kind, its shard count and its size.
    using RunKey = std::tuple<std::string, std::string, std::uint64_t, std::uint64_t>;
    const auto KeyOf
        = [](const PartRecord &r) { return RunKey(r.sRun, r.sUnit, r.nShards, r.nTotal); };
    // Parts with a record vote for their run, and nBest follows the highest tally as it grows. The
    // second pass takes the first part whose run reached it, which settles ties by the order of
    // the parts.
    std::map<RunKey, std::size_t> votes;
    std::size_t nBest = 0;
    for (const PartCheck &part : parts)
        if (part.bPart)
            nBest = std::max(nBest, ++votes[KeyOf(part.record)]);
    const PartCheck *pChosen = nullptr;
    for (const PartCheck &part : parts)
        if (part.bPart && votes[KeyOf(part.record)] == nBest) {
            pChosen = &part;
            break;
        }

    std::map<std::uint64_t, std::vector<std::size_t>> given;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PartCheck &part = parts[i];
        if (!part.bPart) {
            verdict.problems.push_back(part.sName + " is no part of a sharded run: " + part.sFault);
            continue;
        }
        const PartRecord &r = part.record;
        // pChosen cannot be null here: this part has a record, so the vote above had at least one
        // entry.
        const PartRecord &run = pChosen->record;
        if (KeyOf(r) != KeyOf(run)) {
            verdict.problems.push_back(part.sName + " is shard " + ShardName(r.nShard, r.nShards)
                + " of another run (run " + r.sRun + ", " + std::to_string(r.nShards) + " shards, "
                + std::to_string(r.nTotal) + " " + r.sUnit + "; the merge is of run " + run.sRun
                + ", " + std::to_string(run.nShards) + " shards, " + std::to_string(run.nTotal)
                + " " + run.sUnit + ")");
            continue;
        }
        given[r.nShard].push_back(i);
    }
    // Without any record there is no run to measure against: nShards stays 0 and no rerun is
    // advised.
    if (!pChosen)
        return verdict;
    const std::uint64_t nShards = pChosen->record.nShards;
    verdict.nShards = nShards;

    const auto Rerun = [&](std::uint64_t nFirst, std::uint64_t nLast) {
        verdict.rerun.push_back({ nFirst, nLast });
    };
    const auto Missing = [&](std::uint64_t nFirst, std::uint64_t nLast) {
        verdict.problems.push_back(nFirst == nLast
                ? "shard " + ShardName(nFirst, nShards) + " is missing"
                : "shards " + std::to_string(nFirst) + " to " + ShardName(nLast, nShards)
                    + " are missing");
        Rerun(nFirst, nLast);
    };
    // The map runs in ascending order of shards: the gaps between them are the missing ones.
    std::uint64_t nNext = 0;
    // nNext is the lowest shard not yet accounted for. With shards 1 and 4 of 6 given, the loop
    // reports 0 and then 2 to 3, and the check after it reports 5. Reporting a gap before its
    // following shard keeps the reruns ascending.
    for (const auto &[nShard, indices] : given) {
        if (nShard > nNext)
            Missing(nNext, nShard - 1);
        nNext = nShard + 1;
        if (indices.size() > 1) {
            std::string sNames;
            for (const std::size_t i : indices)
                sNames += (sNames.empty() ? "" : ", ") + parts[i].sName;
            verdict.problems.push_back(
                "shard " + ShardName(nShard, nShards) + " is given more than once: " + sNames);
        }
        // A shard with several damaged copies is listed once for rerun, though each copy gets its
        // own problem. Being given twice is a problem but asks for no rerun.
        bool bFaulty = false;
        for (const std::size_t i : indices)
            if (!parts[i].sFault.empty()) {
                verdict.problems.push_back(parts[i].sName + " (shard " + ShardName(nShard, nShards)
                    + ") is incomplete or damaged: " + parts[i].sFault);
                bFaulty = true;
            }
        if (bFaulty)
            Rerun(nShard, nShard);
    }
    if (nNext < nShards)
        Missing(nNext, nShards - 1);

    // Soundness means that every shard from 0 to nShards - 1 was given exactly once, so each entry
    // gets filled and the size cannot exceed the number of parts, whatever shard count the records
    // claim.
    if (verdict.Sound()) {
        verdict.byShard.resize(static_cast<std::size_t>(nShards));
        for (const auto &[nShard, indices] : given)
            verdict.byShard[static_cast<std::size_t>(nShard)] = indices.front();
    }
    return verdict;
}
