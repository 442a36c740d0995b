// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The record that makes the output of one shard of a sharded run a part that a merge can check:
// a comment line, the last of the file,
//
//     # part: run=<16 hex digits> shard=I/N rows=K of=T
//
// run is the fingerprint of the run's definition (the same in every shard), I/N the shard, K
// how many rows (a sweep) or soups (a search) the part holds and T how many the whole run holds.
// An unsharded run writes no record.

struct PartRecord
{
    std::string sRun;
    std::uint64_t nShard = 0;
    std::uint64_t nShards = 1;
    std::string sUnit; // "rows" or "soups"
    std::uint64_t nCount = 0;
    std::uint64_t nTotal = 0;
};

inline constexpr std::string_view PART_RECORD_START = "# part: ";

// The record line, with its line break.
std::string FormatPartRecord(const PartRecord &record);
// False unless sLine (without its line break) is a record in the form FormatPartRecord writes.
bool ParsePartRecord(std::string_view sLine, PartRecord &record);

// How many of nTotal items, numbered from 0, shard I of N holds: those whose number modulo N
// is I.
std::uint64_t ShardItemCount(std::uint64_t nTotal, std::uint64_t nShard, std::uint64_t nShards);

// What one file given to a merge turned out to be.
struct PartCheck
{
    std::string sName; // for messages, quoted as the caller's messages quote file names
    bool bPart = false; // it ends with a record
    PartRecord record;
    // Empty when the part is sound; otherwise what is wrong with it: without a record why the
    // file is no part, with one what shows it incomplete or damaged.
    std::string sFault;
};

// The lines of a part's text, each without its line break.
std::vector<std::string_view> PartLines(std::string_view sText);

// Reads the record on the last line of sText, that of a part of a sKind ("sweep", "search")
// counting sUnit ("rows", "soups"), into check, setting bPart. False, with sFault saying so,
// when the text ends without one.
bool TakePartRecord(
    std::string_view sText, std::string_view sKind, std::string_view sUnit, PartCheck &check);

// The verdict on a set of parts: whether they are shards 0..N-1 of one run, each once and sound.
struct PartSetVerdict
{
    std::vector<std::string> problems; // every one, in the order of the parts, missing last
    // The shards to run again as ranges of first and last, ascending.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> rerun;
    std::uint64_t nShards = 0;
    std::vector<std::size_t> byShard; // when there is no problem: the part of shard I at [I]

    bool Sound() const { return problems.empty(); }
    // "run again: --shard 1/8, --shard 3/8 to --shard 5/8 (a Slurm array: --array=1,3-5)", or
    // empty.
    std::string RerunAdvice() const;
};

// The run is the one most parts belong to (the first part's on a tie); a part of any other run,
// or of the same run cut into another number of shards, is foreign.
PartSetVerdict CheckPartSet(const std::vector<PartCheck> &parts);
