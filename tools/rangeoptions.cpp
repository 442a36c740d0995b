// SPDX-License-Identifier: MIT

#include "rangeoptions.h"

#include "commandline.h"

#include <algorithm>

// Reads the option values shared by commands that run many soups, and reports how their threads
// fared. ParseBatchOptions takes the steps, jobs and shard in turn and hands the last to
// ParseShard, while ParseSeedRange serves options that take a seed or a range. A parser stops at
// the first bad value, when earlier results may already be stored, so the output arguments count
// only after EXIT_DONE. ReportThreadsRun belongs after the run.
int ParseSeedRange(std::string_view sCommand, std::string_view sOption, const std::string &sText,
    std::uint64_t &nFirst, std::uint64_t &nLast)
{
    const std::string sName(sOption);
    const std::size_t nDots = sText.find("..");
    // Without dots nDots is npos and substr returns the whole text, so "7" becomes the range 7 to
    // 7, while "3..9" splits into 3 and 9.
    const std::string sFirst = sText.substr(0, nDots);
    const std::string sLast = nDots == std::string::npos ? sText : sText.substr(nDots + 2);
    if (ParseUInt64(sFirst, nFirst) != NumberParse::Ok
        || ParseUInt64(sLast, nLast) != NumberParse::Ok)
        return ReportUsageError(sCommand,
            sName + ": " + Quoted(sText)
                + " is not a seed or a range A..B of seeds from 0 to 18446744073709551615");
    // Equal ends pass: "5..5" is one seed.
    if (nFirst > nLast)
        return ReportUsageError(
            sCommand, sName + ": " + Quoted(sText) + " is an empty range (A above B)");
    return EXIT_DONE;
}

int ParseShard(std::string_view sCommand, const std::string &sText, std::uint64_t &nShard,
    std::uint64_t &nShards)
{
    const std::size_t nSlash = sText.find('/');
    // A missing slash marks both halves as not a number, so one test below reports the wrong form.
    // "2/4" passes, "4/4" has the form but fails the range test.
    const NumberParse eShard = nSlash == std::string::npos
        ? NumberParse::NotANumber
        : ParseUInt64(sText.substr(0, nSlash), nShard);
    const NumberParse eShards = nSlash == std::string::npos
        ? NumberParse::NotANumber
        : ParseUInt64(sText.substr(nSlash + 1), nShards);
    if (eShard == NumberParse::NotANumber || eShards == NumberParse::NotANumber)
        return ReportUsageError(sCommand, "--shard: " + Quoted(sText) + " is not of the form I/N");
    // The form is right; a number is not (negative, beyond 64 bits, or I not below N).
    if (eShard != NumberParse::Ok || eShards != NumberParse::Ok || nShards == 0
        || nShard >= nShards)
        return ReportUsageError(
            sCommand, "--shard: " + Quoted(sText) + " needs N of 1 or more and I from 0 to N-1");
    return EXIT_DONE;
}

int ParseBatchOptions(std::string_view sCommand, const CommandLine &line, int nMaxJobs,
    std::int32_t &nSteps, int &nJobs, bool &bDefaultJobs, std::uint64_t &nShard,
    std::uint64_t &nShards)
{
    if (const std::string *pSteps = line.Find("--steps"))
        if (const int nStatus = ParseStepLimit(sCommand, *pSteps, nSteps); nStatus != EXIT_DONE)
            return nStatus;
    // Set first as the default, which ParseJobCount replaces when --jobs is given.
    nJobs = std::min(ProcessorCount(), nMaxJobs);
    bDefaultJobs = line.Find("--jobs") == nullptr;
    if (const std::string *pJobs = line.Find("--jobs"))
        if (const int nStatus = ParseJobCount(sCommand, *pJobs, nMaxJobs, nJobs);
            nStatus != EXIT_DONE)
            return nStatus;
    if (const std::string *pShard = line.Find("--shard"))
        if (const int nStatus = ParseShard(sCommand, *pShard, nShard, nShards);
            nStatus != EXIT_DONE)
            return nStatus;
    return EXIT_DONE;
}

int ReportThreadsRun(
    const char *pWhat, const SweepThreads &threads, std::uint64_t nJobs, PoolEnd eEnd)
{
    // No more threads are expected than there are jobs: with 8 threads asked for and 3 jobs, 3
    // running threads give no warning. Zero jobs count as one.
    const std::uint64_t nWanted
        = std::min(static_cast<std::uint64_t>(threads.nThreads), std::max<std::uint64_t>(nJobs, 1));
    if (eEnd != PoolEnd::NoMemory && static_cast<std::uint64_t>(threads.nRan) < nWanted)
        ReportError("ran " + std::to_string(threads.nRan)
            + (threads.nRan == 1 ? " thread" : " threads") + " of "
            + std::to_string(threads.nThreads) + ": not enough memory or threads for more");
    // Running fewer threads only warns; the work was done, so the status stays EXIT_DONE.
    if (eEnd != PoolEnd::NoMemory)
        return EXIT_DONE;
    ReportError(threads.nRan == 0 && threads.bFewerWhenShort
            ? std::string("not enough memory to run the ") + pWhat + " on even one thread"
            : "not enough memory for " + std::to_string(threads.nThreads) + " threads (--jobs)");
    return EXIT_FILE_ERROR;
}
