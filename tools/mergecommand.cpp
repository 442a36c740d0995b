// SPDX-License-Identifier: MIT

#include "mergecommand.h"

#include "censusparts.h"
#include "colonyinput.h"
#include "commandline.h"
#include "outputset.h"
#include "partrecord.h"
#include "regularfileinput.h"
#include "sweepparts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <sys/stat.h>

namespace {

// Joins the parts written by sharded runs into one output, provided they form a whole set.
// MergeCommand reads every part into memory, checks each alone as a census or a sweep part, then
// lets CheckPartSet judge them together. The output is opened only after a sound verdict, so a bad
// set ends with its problems reported and nothing opened. Texts and checks share the order of the
// arguments, and verdict.byShard holds indexes into both, so no part may be dropped or moved
// between these steps.
constexpr char COMMAND[] = "merge";

// The whole text of a part; false when it cannot be had, reported.
bool ReadPart(const std::string &sPath, std::string &sText)
{
    // Regular files only: a device such as /dev/zero would never end.
    CRegularFileInput in(sPath);
    if (!in.IsOpen()) {
        struct stat st;
        // errno is read right after stat, before another call can change it; 0 stands for a path
        // that stat could find.
        const int nError = ::stat(sPath.c_str(), &st) == 0 ? 0 : errno;
        ReportError("cannot open " + Quoted(sPath) + ": "
            + (nError ? std::strerror(nError) : "not a regular file"));
        return false;
    }
    std::ostringstream text;
    // Copies the whole file in one go. An empty file sets the fail state of text, not an error
    // here: the part becomes an empty string and goes on to the checks.
    text << in.rdbuf();
    if (in.ReadFailed()) {
        ReportReadError(sPath, in);
        return false;
    }
    // From C++20 on, str() of a moved stream gives up its buffer, which spares a second copy of
    // the part.
    sText = std::move(text).str();
    return true;
}

} // namespace

void PrintMergeHelp()
{
    // A raw literal, so the quotes and the backslash in the shell example print as typed. The text
    // must not contain a closing parenthesis followed directly by a double quote, which would end
    // it.
    std::fputs(R"(Usage: zorvex3d-cli merge OUTPUT PART...

Merges the parts that the shards of one sweep or one search wrote (each run
with its own --shard I/N or --shard auto/N) into OUTPUT ('-' for standard
output): the very file the run writes unsharded. Sweep rows come in job order;
census counts and totals are summed, each object's first soup is the smallest,
and the unsettled and wall soups are merged.

The parts may be given in any order. The merge checks that they are the
shards 0 to N-1 of one run, each given once and whole, and otherwise writes
nothing and names every part that is missing, given twice, cut short or
damaged, and every file that belongs to another run (another definition, or
the same cut into another number of shards) or to none; it ends with the
--shard values to run again, and the same as a Slurm --array list.

What makes a file a part is its part record, the last line a sharded run
writes (an unsharded one writes none):
  # part: run=FINGERPRINT shard=I/N rows=K of=T
FINGERPRINT stands for the run's definition (the command, its rules or search,
its start colonies or soups, its steps and the program's version), I/N is the
shard, K the rows (a sweep) or soups (a search) the part holds and T those of
the whole run. Plain CSV tools skip the record and the census's other lines
starting with '#': 'grep -v "^#" part0.csv', pandas.read_csv(path,
comment="#"), or in R read.csv(path, comment.char = "#").

A merged file has no record, so it is no part: merge all the parts of a run
at once. A file of a run's every shard is the run's output, and merging it
again with anything is refused.

Example: a sweep in three shards, merged into the file the single run writes:
  for i in 0 1 2; do
    zorvex3d-cli sweep --rules '4555 5766' --density 0.2 --seeds 1..4 \
      --shard $i/3 part$i.csv
  done
  zorvex3d-cli merge sweep.csv part*.csv

Exit status: 0 done, 1 a part could not be read, the parts are not the whole
of one run, or OUTPUT could not be written, 2 bad usage.
)",
        stdout);
}

int MergeCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    // The empty list means that no options are known besides help.
    if (!ParseCommandLine(args, {}, line, sError))
        return ReportUsageError(COMMAND, sError);
    if (line.bHelp) {
        PrintMergeHelp();
        return EXIT_DONE;
    }
    // One part is enough to get past here; whether it is the whole run is for CheckPartSet to say.
    if (line.operands.size() < 2)
        return ReportUsageError(COMMAND,
            "expected the operands OUTPUT and PART..., got "
                + std::to_string(line.operands.size()));
    for (const std::string &sPath : line.operands)
        if (sPath.empty())
            return ReportUsageError(COMMAND, "a file name is empty");
    // Operand 0 is OUTPUT: "merge out.csv a.csv b.csv" leaves a.csv and b.csv.
    const std::vector<std::string> paths(line.operands.begin() + 1, line.operands.end());
    // Looks at the parts only, since OUTPUT may be "-" for standard output.
    for (const std::string &sPath : paths)
        if (sPath == "-")
            return ReportUsageError(COMMAND, "a part is a file; standard input is none");

    COutputSet outputs(COMMAND);
    CStagedOutput &output = outputs.Add(line.operands[0], "OUTPUT");
    // Done for every part before the first is read, so a refusal costs no reading.
    for (const std::string &sPath : paths)
        if (const int nStatus = outputs.Check(sPath); nStatus != EXIT_DONE)
            return nStatus;

    std::vector<std::string> texts(paths.size());
    std::vector<PartCheck> checks;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!ReadPart(paths[i], texts[i]))
            return EXIT_FILE_ERROR;
        // The start of the text decides the kind, part by part, so files of different kinds can
        // both reach CheckPartSet. A text shorter than CENSUS_START cannot match and is checked as
        // a sweep part.
        checks.push_back(texts[i].compare(0, CENSUS_START.size(), CENSUS_START) == 0
                ? CheckCensusPart(Quoted(paths[i]), texts[i])
                : CheckSweepPart(Quoted(paths[i]), texts[i]));
    }
    const PartSetVerdict verdict = CheckPartSet(checks);
    if (!verdict.Sound()) {
        // Reports all the problems rather than the first, then the advice if there is any, then
        // the outcome.
        for (const std::string &sProblem : verdict.problems)
            ReportError(sProblem);
        if (const std::string sAdvice = verdict.RerunAdvice(); !sAdvice.empty())
            ReportError(sAdvice);
        ReportError("nothing written: the parts are not the shards of one run, each once and "
                    "whole");
        return EXIT_FILE_ERROR;
    }

    // Views into texts, put in shard order. The strings in texts must stay unchanged until the
    // merge below is done.
    std::vector<std::string_view> byShard;
    for (const std::size_t i : verdict.byShard)
        byShard.push_back(texts[i]);
    // The first shard's record speaks for the set: its unit picks the kind of merge and its total
    // goes into the summary. This relies on a sound verdict having at least one shard.
    const PartRecord &run = checks[verdict.byShard.front()].record;
    if (const int nStatus = outputs.Open(output); nStatus != EXIT_DONE)
        return nStatus;
    // Declared outside the lambda, which sets it by reference; that is how a failed append gets
    // out of the sweep merge. It starts as EXIT_DONE for a merge that appends no line.
    int nStatus = EXIT_DONE;
    if (run.sUnit == "soups")
        nStatus = outputs.Append(output, MergeCensusParts(byShard));
    else
        MergeSweepParts(byShard, [&](std::string_view sLine) {
            nStatus = outputs.Append(output, sLine);
            return nStatus == EXIT_DONE;
        });
    // Must stay ahead of Commit, so that output with a failed append is not committed.
    if (nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Commit(); nStatus != EXIT_DONE)
        return nStatus;
    // Goes to standard error so that it does not mix with a merged file on standard output, for
    // example "merge: 3 parts, 900 soups".
    std::fprintf(stderr, "%s: %llu parts, %llu %s\n", COMMAND,
        static_cast<unsigned long long>(verdict.nShards),
        static_cast<unsigned long long>(run.nTotal), run.sUnit.c_str());
    return EXIT_DONE;
}
