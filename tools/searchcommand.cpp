// SPDX-License-Identifier: MIT

#include "searchcommand.h"

#include "censusfile.h"
#include "censusparts.h"
#include "commandline.h"
#include "objectsample.h"
#include "outputset.h"
#include "planename.h"
#include "progressline.h"
#include "rangeoptions.h"
#include "rulenotation.h"
#include "ruleoptions.h"
#include "searchrun.h"
#include "sweeprun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr char COMMAND[] = "search";
// Given to ParseBatchOptions as the upper bound for --jobs; the help text repeats it as "1 to
// 1024", so the two must change together.
constexpr int MAX_THREADS = 1024;
// The longest file name most file systems take, less ".zor".
constexpr std::size_t MAX_SAMPLE_NAME = 251;

// What the command line asks for. ParseSearchSettings fills it and SearchCommand reads it; an
// option that is not given leaves the default in place.
struct SearchSettings
{
    SearchPlan plan;
    int nJobs = 1;
    bool bDefaultJobs = true;
    bool bSharded = false; // --shard given: the census is a part, with its record
    std::string sSamples; // empty: none
    std::string sOutput;
};

// Stops at the first fault, which has been reported by then. settings may be half filled in that
// case, so the caller must not use it unless EXIT_DONE comes back. The shard's size is tested on
// last minus first and not on the count: a full 64-bit range holds 2^64 soups, which would wrap to
// 0. With 4 shards that range passes, since (2^64 - 1) / 4 rounds down to 2^62 - 1.
int ParseSearchSettings(const CommandLine &line, SearchSettings &settings)
{
    SearchPlan &plan = settings.plan;
    if (const int nStatus = ParseRuleOptions(COMMAND, line, plan.soup.rules); nStatus != EXIT_DONE)
        return nStatus;
    if (const std::string *pBlock = line.Find("--block"))
        if (const int nStatus = ParseBlockSide(COMMAND, *pBlock, MAX_SOUP_SIDE, plan.soup.nBlock);
            nStatus != EXIT_DONE)
            return nStatus;
    if (const std::string *pDensity = line.Find("--density"))
        if (const int nStatus = ParseDensity(COMMAND, *pDensity, plan.soup.dDensity);
            nStatus != EXIT_DONE)
            return nStatus;
    const std::string *pSoups = line.Find("--soups");
    if (!pSoups)
        return ReportUsageError(COMMAND, "the option '--soups A..B' is required");
    if (const int nStatus
        = ParseSeedRange(COMMAND, "--soups", *pSoups, plan.nFirstSoup, plan.nLastSoup);
        nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = ParseBatchOptions(COMMAND, line, MAX_THREADS, plan.soup.nSteps,
            settings.nJobs, settings.bDefaultJobs, plan.nShard, plan.nShards);
        nStatus != EXIT_DONE)
        return nStatus;
    // A single shard, 0/1, covers the whole search just as a run without --shard does, but its
    // census still gets the part record. So the option itself is asked for here, not nShards.
    settings.bSharded = line.Find("--shard") != nullptr;
    // The soups are counted in 64 bits: the whole range of seeds would not fit.
    if ((plan.nLastSoup - plan.nFirstSoup) / plan.nShards >= std::uint64_t { 1 } << 62)
        return ReportUsageError(COMMAND, "the search would hold more than 2^62 soups");
    // An empty name is refused because SearchCommand takes an empty sSamples to mean that no
    // samples are wanted; the option would otherwise be passed over in silence.
    if (const std::string *pSamples = line.Find("--samples")) {
        if (pSamples->empty())
            return ReportUsageError(COMMAND, "--samples: the folder name is empty");
        settings.sSamples = *pSamples;
    }
    if (line.operands.size() != 1)
        return ReportUsageError(
            COMMAND, "expected the operand OUTPUT, got " + std::to_string(line.operands.size()));
    settings.sOutput = line.operands[0];
    if (settings.sOutput.empty())
        return ReportUsageError(COMMAND, "the file name is empty");
    return EXIT_DONE;
}

// "search: 1200 of 10000 soups, 85.1 soups/s, 57 objects, last new spaceship q4_10_... (soup 311)"
std::string SearchProgress(std::uint64_t nDone, std::uint64_t nTotal, double dSeconds,
    std::size_t nDistinct, const std::string &sShip)
{
    // The first call may come before any measurable time has gone by; the rate is then 0 instead
    // of a division by zero. 1200 soups in 14.1 seconds give 85.1.
    const double dRate = dSeconds > 0.0 ? static_cast<double>(nDone) / dSeconds : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %llu of %llu soups, %.1f soups/s, %zu objects", COMMAND,
        static_cast<unsigned long long>(nDone), static_cast<unsigned long long>(nTotal), dRate,
        nDistinct);
    std::string sText = text;
    // Empty until the sink in SearchCommand has met a spaceship. The cut below keeps 147
    // characters and adds three dots, 150 in all; a text of exactly 150 stays whole.
    if (!sShip.empty())
        sText += ", last new spaceship " + sShip;
    // One terminal line: a long name is cut.
    return sText.size() > 150 ? sText.substr(0, 147) + "..." : sText;
}

// Writes one colony file per distinct object into the folder. Returns EXIT_DONE or
// EXIT_FILE_ERROR, reported.
int WriteSamples(const std::string &sFolder, const CObjectCensus &census, int nPlane)
{
    // With an error code the call reports failure instead of throwing, and a folder that exists
    // already is no error.
    std::error_code error;
    std::filesystem::create_directories(sFolder, error);
    if (error) {
        ReportError("cannot make the folder " + Quoted(sFolder) + ": " + error.message());
        return EXIT_FILE_ERROR;
    }
    std::uint64_t nTooLong = 0;
    for (const auto &[sName, entry] : census.Entries()) {
        // A name of 251 characters makes a file name of 251 + 4 = 255 with .zor and is written;
        // one of 252 is counted and left out. That is no failure, as the object keeps its row in
        // the census.
        if (sName.size() > MAX_SAMPLE_NAME) {
            ++nTooLong;
            continue;
        }
        std::string sColony, sWhy;
        // The colony is drawn from the name, which holds the box and the cells. In a plane mode
        // the name speaks of the plane's own two axes, so nPlane must say which plane they lie in.
        if (!NamedObjectColony(sName, nPlane, sColony, sWhy)) {
            ReportError("cannot write the sample of " + sName + ": " + sWhy);
            return EXIT_FILE_ERROR;
        }
        const std::string sPath = (std::filesystem::path(sFolder) / (sName + ".zor")).string();
        // The first failure ends the loop; samples written before it stay in the folder.
        if (const int nStatus = WriteOutput(COMMAND, sPath, sColony); nStatus != EXIT_DONE)
            return nStatus;
    }
    if (nTooLong > 0)
        ReportError("warning: " + std::to_string(nTooLong)
            + " objects have names too long for a file name; their samples were not written");
    return EXIT_DONE;
}

} // namespace

void PrintSearchHelp()
{
    // A raw string printed with fputs: backslashes and percent signs come out as typed, but a
    // closing parenthesis followed at once by a double quote would end the text early. The
    // defaults and limits in it are typed by hand and must follow the code.
    std::fputs(R"(Usage: zorvex3d-cli search (--rule R | --birth N --death-low N --death-high N)
                           [--plane MODE] [--block SIDE] [--density D]
                           --soups A..B [--steps N] [--jobs N] [--shard I/N]
                           [--samples DIR] OUTPUT

Runs many small random soups, each alone in the 70x70x70 world, splits what
each leaves into objects, names every object canonically and writes the count
of each (the census) to OUTPUT ('-' for standard output).

Options:
  --rule TEXT, --birth N, --death-low N, --death-high N, --plane MODE
                 the rule, as 'zorvex3d-cli run' takes it
  --block SIDE   side of the soup's cube, 1 to 54 (16)
  --density D    chance of a live cell in the cube, 0 to 1 (0.5)
  --soups A..B   the seeds of the soups: soup S is the colony that
                 'random --density D --seed S --block SIDE' writes (required)
  --steps N      generations a soup may run before it counts as unsettled (2000)
  --jobs N       threads, 1 to 1024 (the processors this process may use, fewer
                 where memory is short, said on standard error)
  --shard I/N    only the soups S with (S - A) mod N = I, so that N machines
                 share a search; each writes its own OUTPUT, a part that
                 'zorvex3d-cli merge' joins into the census of the whole
  --shard auto/N the same, with I from the batch system's array: from
                 SLURM_ARRAY_TASK_ID (Slurm), JOB_COMPLETION_INDEX (a
                 Kubernetes Indexed Job) or AWS_BATCH_JOB_ARRAY_INDEX (AWS
                 Batch), exactly one of which must be set; N is always given
                 (a task submitted again alone sees a count of 1). HTCondor
                 and GNU parallel pass I themselves: --shard $(Process)/N,
                 --shard {}/N over 'seq 0 N-1'
  --samples DIR  write each distinct object once, as DIR/NAME.zor (the file
                 'zorvex3d-cli object NAME' writes); DIR is made if need be
  -h, --help     show this text

A soup runs until its live cells repeat those of one of the 64 generations
before (moved as a whole or not), until it dies out, or for N generations.
Then its live cells are split into objects: groups whose cells lie within two
cells of one another on every axis (in a plane mode, within one plane, since
planes never interact); farther apart, nothing passes between them in one
generation. Each object runs alone in an empty world for up to 64 generations:
its cells come back in place after one generation (still), after a period
(oscillating) or moved as a whole (moving, a spaceship), or not at all
(unstable: it grows, dies out, changes into something else or is two objects
that interact), and it is named and counted.

Escaping objects and the wall: the world has walls, and a cell by a wall lacks
neighbours beyond it, so a colony that reaches one no longer follows the rule
of open space. An object that has separated from the rest and comes within 8
cells of a wall (on the plane's axes in a plane mode) is identified alone,
every third generation while it stays there: a spaceship is counted and taken
out of the soup before it reaches the wall. Anything else runs on; a soup that
then has a live cell within 3 cells of a wall is counted as touching the wall,
and none of its objects is counted. In a plane mode each plane of the cube is a
soup of its own as far as the wall goes, since planes never interact: a plane
that comes within 3 cells of a wall is cleared and the others run on, and the
soup is counted as touching the wall only when all of its planes did. A soup
that does not settle within N generations is counted as unsettled, with the
spaceships it sent out counted.

OUTPUT, the census:
  # zorvex3d-cli search: rule=B5/S45 plane=3d block=16 density=0.5
    soups=1..1000 steps=2000 version=1.0    (one line; shard=I/N before
                                             version when sharded)
  name,kind,period,dx,dy,dz,cells,count,first_soup
  one row per distinct object, the commonest first, then by name
  # unsettled: the seeds of the unsettled soups, ascending
  # wall: the seeds of the soups that touched the wall, ascending
  # totals: soups=... settled=... unsettled=... wall=... objects=...
  # part: run=FINGERPRINT shard=I/N soups=K of=T   (with --shard only)
Lines starting with '#' are skipped by CSV readers told to skip comments
('grep -v "^#"', pandas.read_csv(path, comment="#")). The part record names
the search (a fingerprint of its first line without the shard), the shard,
the K soups it ran and the T soups of the whole search.
Columns: name, the canonical name (below); kind, one of still, oscillating,
moving, unstable; period, 1 for still and 0 for unstable; dx, dy, dz, the
displacement per period of the phase the name draws, as drawn (0 unless
moving); cells, the cell count of that phase; count, how many times it was
counted; first_soup, the smallest seed it was found in. The census is the same
byte for byte for any --jobs.

Names: a kind letter and figures, then the box and the cells of one phase:
  s<cells>_<X>x<Y>x<Z>_<bits>             still life of <cells> cells
  p<period>_<cells>_<X>x<Y>x<Z>_<bits>    oscillator
  q<period>_<cells>_<X>x<Y>x<Z>_<bits>    spaceship
  u<cells>_<X>x<Y>x<Z>_<bits>             unstable, its cells as found
X, Y, Z are the sizes of the phase's box; <bits> holds the box's cells in the
order x, then y, then z innermost, five to a character of 0-9 and a-v (value
0 to 31), the first cell in the lowest bit. Of all phases and of the 48
rotations and reflections of the cube (in a plane mode the 16 that keep the
plane) the name draws the one with the fewest cells, then the smallest box
(X, then Y, then Z), then the smallest <bits> text, so every position, phase
and orientation of an object has one name. In a plane mode x and y are the
plane's axes (xz: x and z; zy: z and y) and Z is 1.

On a terminal, standard error shows the soups done, the soups per second, the
distinct objects and the last new spaceship; at the end it gives the totals.

Example: Conway's Life in a plane, then a look at its commonest object:
  zorvex3d-cli search --rule B3/S23 --plane xy --soups 1..300 --steps 1000 \
    --samples life life.csv
  zorvex3d-cli identify --rule B3/S23 --plane xy life/s4_2x2x1_f.zor

Example: the same search in four shards, and their merge into the very census
the single run writes:
  for i in 0 1 2 3; do
    zorvex3d-cli search --rule B3/S23 --plane xy --soups 1..300 --steps 1000 \
      --shard $i/4 part$i.csv
  done
  zorvex3d-cli merge life.csv part*.csv

Exit status: 0 done, 1 a file could not be written, 2 bad usage (a bad value;
--shard auto/N without exactly one index variable set, or with one out of
range).
)",
        stdout);
}

// Gathers the whole census in memory while the soups run, then writes the census, the samples and
// the totals, and commits last. Each step that fails returns its status at once, so an early
// return leaves OUTPUT uncommitted.
int SearchCommand(const std::vector<std::string> &args)
{
    CommandLine line;
    std::string sError;
    // The rule options come from a shared table and the search's own are added to them. An option
    // read in ParseSearchSettings must be in this list as well, since ParseCommandLine is given it
    // as the known ones.
    std::vector<std::string_view> known(std::begin(RULE_OPTIONS), std::end(RULE_OPTIONS));
    for (const std::string_view sOption :
        { "--block", "--density", "--soups", "--steps", "--jobs", "--shard", "--samples" })
        known.push_back(sOption);
    if (!ParseCommandLine(args, known, line, sError))
        return ReportUsageError(COMMAND, sError);
    // Answered before the settings are parsed, so --help works without --soups or OUTPUT.
    if (line.bHelp) {
        PrintSearchHelp();
        return EXIT_DONE;
    }
    SearchSettings settings;
    if (const int nStatus = ParseSearchSettings(line, settings); nStatus != EXIT_DONE)
        return nStatus;
    const SearchPlan &plan = settings.plan;

    // The target is looked at before the search, which may be long, runs.
    COutputSet outputs(COMMAND);
    CStagedOutput &csv = outputs.Add(settings.sOutput, "OUTPUT");
    if (const int nStatus = outputs.Check(""); nStatus != EXIT_DONE)
        return nStatus;

    // The sink below changes census and sShip and the progress lambda reads them, both by
    // reference and without a lock, so RunSearch must not run the two at the same time.
    CObjectCensus census;
    std::string sShip;
    CProgressLine progress;
    const auto showProgress = [&](std::uint64_t nDone) {
        if (progress.Shown())
            progress.Show(SearchProgress(
                nDone, plan.SoupCount(), progress.Seconds(), census.Entries().size(), sShip));
    };
    // Puts a line up before the first soup is done.
    showProgress(0);
    SweepThreads threads { settings.nJobs, settings.bDefaultJobs };
    const PoolEnd eEnd = RunSearch(
        plan, threads,
        [&](std::uint64_t nSeed, const SoupOutcome &outcome) {
            const ObjectIdentity *pNewest = nullptr;
            // The soup must be in the census before the loop looks its objects up, since at()
            // throws for a name that is not there. A count of 1 then means that this object is the
            // first of its name. Of several new spaceships in one soup the last is shown.
            census.AddSoup(nSeed, outcome.eEnd, outcome.objects, &pNewest);
            for (const ObjectIdentity &object : outcome.objects)
                if (object.eKind == ObjectKind::Moving
                    && census.Entries().at(object.sName).nCount == 1)
                    sShip = object.sName + " (soup " + std::to_string(nSeed) + ")";
            return true;
        },
        showProgress);
    // The progress line has to go before anything else is printed on standard error, or the
    // messages would run into it.
    progress.Clear();
    if (const int nStatus = ReportThreadsRun(COMMAND, threads, plan.SoupCount(), eEnd);
        nStatus != EXIT_DONE)
        return nStatus;
    // The sink never refuses a soup: a search ends Done or out of memory.

    SearchDefinition definition;
    // FormatCensusFile and CensusPartRecord both get this one definition, so the census and its
    // part record describe the same search.
    definition.sRule = FormatRule(plan.soup.rules);
    definition.sPlane = PlaneName(plan.soup.rules.nPlane);
    definition.nBlock = plan.soup.nBlock;
    definition.dDensity = plan.soup.dDensity;
    definition.nFirstSoup = plan.nFirstSoup;
    definition.nLastSoup = plan.nLastSoup;
    definition.nSteps = plan.soup.nSteps;
    definition.nShard = plan.nShard;
    definition.nShards = plan.nShards;
    definition.sVersion = ZORVEX_VERSION;
    // Opened after the run, since the rows are ordered by count and cannot be formatted until the
    // last soup is in.
    if (const int nStatus = outputs.Open(csv); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = outputs.Append(csv, FormatCensusFile(definition, census));
        nStatus != EXIT_DONE)
        return nStatus;
    // The record goes after the census, at the end of the file, with the number of soups counted
    // in this shard.
    if (settings.bSharded)
        if (const int nStatus = outputs.Append(csv, CensusPartRecord(definition, census.Soups()));
            nStatus != EXIT_DONE)
            return nStatus;
    // The samples come before the commit, so when one of them cannot be written the command fails
    // without committing OUTPUT.
    if (!settings.sSamples.empty())
        if (const int nStatus = WriteSamples(settings.sSamples, census, plan.soup.rules.nPlane);
            nStatus != EXIT_DONE)
            return nStatus;

    std::size_t nShips = 0;
    // The comparison adds 1 or 0 for each entry, so this counts distinct spaceships and not how
    // often they were seen.
    for (const auto &[sName, entry] : census.Entries())
        nShips += entry.identity.eKind == ObjectKind::Moving;
    // Goes to standard error, so that it does not mix with a census sent to standard output. The
    // casts make the 64-bit counts match %llu where std::uint64_t is another type.
    std::fprintf(stderr,
        "%s: %llu soups: %llu settled, %zu unsettled, %zu touching the wall; %llu objects, %zu "
        "distinct, of them moving: %zu\n",
        COMMAND, static_cast<unsigned long long>(census.Soups()),
        static_cast<unsigned long long>(census.Settled()), census.Unsettled().size(),
        census.Wall().size(), static_cast<unsigned long long>(census.Objects()),
        census.Entries().size(), nShips);
    return outputs.Commit();
}
