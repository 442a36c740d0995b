// SPDX-License-Identifier: MIT

#include "censusparts.h"
#include "partrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Part records, the check of a set of parts, and the merge of search censuses.

namespace {

// Pins the text of a part record by a round trip and by near misses, then the verdict on sets of
// parts, and last the check and merge of census texts. Part builds bare entries for CheckPartSet,
// so the set tests need no file text. CensusPart builds a text, parses it and appends the record
// computed from the result, which CheckCensusPart and MergeCensusParts then read. The tests share
// the constant DEFINITION and no changing state.
TEST(PartRecord, ReadsWhatItWritesAndNothingElse)
{
    // The fields go in the order of the text: run, shard, number of shards, unit, items in this
    // part, items of the whole run. The numbers agree with each other: 1000000 soups in 100 shards
    // are 10000 a shard.
    const PartRecord record { "0123456789abcdef", 17, 100, "soups", 10000, 1000000 };
    const std::string sLine = FormatPartRecord(record);
    EXPECT_EQ(sLine, "# part: run=0123456789abcdef shard=17/100 soups=10000 of=1000000\n");
    PartRecord read;
    // The writer ends the line with a newline and the parser takes the line without it, so the
    // last character is cut off. A failure stops the test here, as the next line would format a
    // record that was not read.
    ASSERT_TRUE(ParsePartRecord(sLine.substr(0, sLine.size() - 1), read));
    EXPECT_EQ(FormatPartRecord(read), sLine);

    // Near misses, most of them one step from a sound line: a trailing space, capital hex digits,
    // 15 digits in place of 16, a shard equal to the count (shards run from 0 to count - 1), no
    // shards, a leading zero, an unknown unit, a sign, a lost field, a lost space, and 2^64, which
    // is one more than 64 bits hold.
    for (const char *pBad : { "# part: run=0123456789abcdef shard=1/4 rows=2 of=9 ",
             "# part: run=0123456789ABCDEF shard=1/4 rows=2 of=9",
             "# part: run=0123456789abcde shard=1/4 rows=2 of=9",
             "# part: run=0123456789abcdef shard=4/4 rows=2 of=9",
             "# part: run=0123456789abcdef shard=0/0 rows=0 of=9",
             "# part: run=0123456789abcdef shard=01/4 rows=2 of=9",
             "# part: run=0123456789abcdef shard=1/4 cells=2 of=9",
             "# part: run=0123456789abcdef shard=1/4 rows=-2 of=9",
             "# part: run=0123456789abcdef shard=1/4 rows=2",
             "#part: run=0123456789abcdef shard=1/4 rows=2 of=9",
             "# part: run=0123456789abcdef shard=1/4 rows=2 of=18446744073709551616" })
        EXPECT_FALSE(ParsePartRecord(pBad, read)) << pBad;
}

// An item goes to the shard that equals the remainder of its number, counted from 0: item 7 goes
// to shard 7 % 4 = 3. Two items in five shards fill shards 0 and 1, so shard 4 has none.
TEST(PartRecord, ShardsShareTheItemsByTheirNumberModuloTheCount)
{
    // Nine items in four shards: 0 4 8 | 1 5 | 2 6 | 3 7; more shards than items leave some empty.
    for (const auto &[nTotal, nShard, nShards, nCount] :
        std::vector<std::tuple<int, int, int, int>> {
            { 9, 0, 4, 3 }, { 9, 1, 4, 2 }, { 9, 3, 4, 2 }, { 2, 4, 5, 0 }, { 0, 0, 1, 0 } })
        EXPECT_EQ(ShardItemCount(nTotal, nShard, nShards), static_cast<std::uint64_t>(nCount))
            << nTotal << " " << nShard << "/" << nShards;
    // The counts of every shard add up to the whole, at the top of the range too.
    const std::uint64_t nHuge = ~std::uint64_t(0);
    // 2^64 - 1 is odd, so shard 0 has 2^63 items and shard 1 has 2^63 - 1. A count that rounds up
    // by adding before it divides would wrap to 0 here.
    EXPECT_EQ(ShardItemCount(nHuge, 0, 2) + ShardItemCount(nHuge, 1, 2), nHuge);
}

// An entry as the check of one file would leave it for a sound part: known as a part, with no
// fault set. The default run makes entries belong together unless a test passes another.
PartCheck Part(const std::string &sName, std::uint64_t nShard, std::uint64_t nShards,
    const std::string &sRun = "00000000000000aa")
{
    PartCheck part;
    part.sName = sName;
    part.bPart = true;
    // The item counts stay 0; the set tests turn on the shard numbers and faults.
    part.record = { sRun, nShard, nShards, "rows", 0, 0 };
    return part;
}

TEST(PartSet, SoundOnlyWithEveryShardOnceAndInAnyOrder)
{
    // The input order is shard 2, 0, 1, so that a verdict which took the position for the shard
    // number would fail.
    const PartSetVerdict verdict
        = CheckPartSet({ Part("c", 2, 3), Part("a", 0, 3), Part("b", 1, 3) });
    ASSERT_TRUE(verdict.Sound());
    // Entry s is the position in the input of the part with shard s: shard 0 is at 1, shard 1 at 2
    // and shard 2 at 0. A merge can walk the parts in shard order by it.
    EXPECT_EQ(verdict.byShard, (std::vector<std::size_t> { 1, 2, 0 }));
    EXPECT_EQ(verdict.RerunAdvice(), "");
}

// Gaps are told as ranges, however many shards the record claims: a forged count of 2^64 - 1
// must not make the check walk every shard.
TEST(PartSet, MissingShardsAreRangesToRunAgain)
{
    // The damaged part is still known as shard 5 of 8. It is therefore told with its own fault and
    // splits the gap from 3 to 7 in two, and is not counted as missing.
    PartCheck damaged = Part("d", 5, 8);
    damaged.sFault = "cut short";
    const PartSetVerdict verdict = CheckPartSet({ Part("a", 0, 8), Part("b", 2, 8), damaged });
    // Problems come in shard order, whatever their sort, and a gap of one shard is worded in the
    // singular.
    EXPECT_EQ(verdict.problems,
        (std::vector<std::string> { "shard 1/8 is missing", "shards 3 to 4/8 are missing",
            "d (shard 5/8) is incomplete or damaged: cut short", "shards 6 to 7/8 are missing" }));
    // The advice lists the damaged shard with the missing ones. Shard 5 is not joined to 6-7
    // although they touch, as they come from separate problems.
    EXPECT_EQ(verdict.RerunAdvice(),
        "run again: --shard 1/8, --shard 3/8 to --shard 4/8, --shard 5/8, --shard 6/8 to "
        "--shard 7/8 (a Slurm array: --array=1,3-4,5,6-7)");

    const std::uint64_t nHuge = ~std::uint64_t(0);
    // One part with shard 7 leaves two gaps, 0 to 6 and 8 to the last shard, which is the count
    // less one.
    const PartSetVerdict huge = CheckPartSet({ Part("a", 7, nHuge) });
    EXPECT_EQ(huge.problems,
        (std::vector<std::string> { "shards 0 to 6/" + std::to_string(nHuge) + " are missing",
            "shards 8 to " + std::to_string(nHuge - 1) + "/" + std::to_string(nHuge)
                + " are missing" }));
}

TEST(PartSet, ARunOfNoPartIsNoRun)
{
    // bPart is left as constructed, and the message expected below shows that this reads as no
    // part.
    PartCheck plain;
    plain.sName = "plain.csv";
    plain.sFault = "no record";
    const PartSetVerdict verdict = CheckPartSet({ plain });
    EXPECT_EQ(verdict.problems,
        (std::vector<std::string> { "plain.csv is no part of a sharded run: no record" }));
    // Without a record there is no shard number, hence nothing to name for another run, though the
    // set has a problem.
    EXPECT_TRUE(verdict.rerun.empty());
}

// ---- Census parts ------------------------------------------------------------------------------

const std::string DEFINITION
    = "# zorvex3d-cli search: rule=B5/S45 plane=3d block=16 density=0.5 soups=1..10 steps=100";

// Shard I of 3 of soups 1..10: shard 0 has the soups 1 4 7 10, shard 1 2 5 8, shard 2 3 6 9.
std::string CensusPart(int nShard, const std::string &sRows, const std::string &sUnsettled,
    const std::string &sWall, const std::string &sTotals)
{
    // The shard stands between the definition and the version. The callers give sUnsettled and
    // sWall with their leading space, so an empty string leaves the bare colon that the format
    // wants.
    const std::string sCensus = DEFINITION + " shard=" + std::to_string(nShard)
        + "/3 version=1.0\nname,kind,period,dx,dy,dz,cells,count,first_soup\n" + sRows
        + "# unsettled:" + sUnsettled + "\n# wall:" + sWall + "\n# totals: " + sTotals + "\n";
    std::string sWhy;
    // The record comes from the parsed definition and soup count, so the text must be parsed
    // first; a slip in the rows or totals of a test shows here with its reason.
    const auto file = ParseCensusFile(sCensus, sWhy);
    EXPECT_TRUE(file) << sWhy << "\n" << sCensus;
    // After a failed parse the text goes back without a record, as there is no result to build one
    // from. The check above is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    return file ? sCensus + CensusPartRecord(file->first, file->second.Soups()) : sCensus;
}

TEST(CensusParts, SumCountsKeepTheSmallestFirstSoupAndMergeTheSeedLists)
{
    // Traced through the three parts: s4_a has 9 + 4 = 13 and first soup min(4, 2) = 2, q4_b has 2
    // + 5 = 7 and min(10, 6) = 6. The objects are 11 + 6 + 5 = 22, the settled soups 3 + 1 + 0 =
    // 4.
    const std::string s0 = CensusPart(0, "s4_a,still,1,0,0,0,4,9,4\nq4_b,moving,4,0,1,1,10,2,10\n",
        " 7", "", "soups=4 settled=3 unsettled=1 wall=0 objects=11");
    const std::string s1
        = CensusPart(1, "s4_a,still,1,0,0,0,4,4,2\np2_c,oscillating,2,0,0,0,6,2,2\n", "", " 5 8",
            "soups=3 settled=1 unsettled=0 wall=2 objects=6");
    // This shard has no settled soup and still counts 5 objects, the first in the unsettled soup
    // 6: objects of unsettled soups count.
    const std::string s2 = CensusPart(2, "q4_b,moving,4,0,1,1,10,5,6\n", " 6 9", " 3",
        "soups=3 settled=0 unsettled=2 wall=1 objects=5");
    for (const std::string *p : { &s0, &s1, &s2 }) {
        const PartCheck check = CheckCensusPart("part", *p);
        EXPECT_TRUE(check.bPart);
        EXPECT_EQ(check.sFault, "") << *p;
    }
    // The run must not depend on the shard number or on what was found, or the parts of one search
    // could not be known as belonging together.
    EXPECT_EQ(CheckCensusPart("a", s0).record.sRun, CheckCensusPart("b", s2).record.sRun);
    // By count descending: s4_a 13, q4_b 7, p2_c 2.
    EXPECT_EQ(MergeCensusParts({ s0, s1, s2 }),
        DEFINITION + " version=1.0\nname,kind,period,dx,dy,dz,cells,count,first_soup\n"
            + "s4_a,still,1,0,0,0,4,13,2\nq4_b,moving,4,0,1,1,10,7,6\n"
              "p2_c,oscillating,2,0,0,0,6,2,2\n"
              "# unsettled: 6 7 9\n# wall: 3 5 8\n"
              "# totals: soups=10 settled=4 unsettled=3 wall=3 objects=22\n");
}

TEST(CensusParts, EqualCountsGoByNameAndEmptyListsStayBare)
{
    // s6_z has count 2 from this shard alone, p2_b gets 1 + 1 from the other two. The tie puts
    // p2_b first by name, although s6_z comes from the earlier part and has the smaller first
    // soup.
    const std::string s0 = CensusPart(
        0, "s6_z,still,1,0,0,0,6,2,1\n", "", "", "soups=4 settled=4 unsettled=0 wall=0 objects=2");
    const std::string s1 = CensusPart(1, "p2_b,oscillating,2,0,0,0,6,1,5\n", "", "",
        "soups=3 settled=3 unsettled=0 wall=0 objects=1");
    const std::string s2 = CensusPart(2, "p2_b,oscillating,2,0,0,0,6,1,3\n", "", "",
        "soups=3 settled=3 unsettled=0 wall=0 objects=1");
    EXPECT_EQ(MergeCensusParts({ s0, s1, s2 }),
        DEFINITION + " version=1.0\nname,kind,period,dx,dy,dz,cells,count,first_soup\n"
            + "p2_b,oscillating,2,0,0,0,6,2,3\ns6_z,still,1,0,0,0,6,2,1\n"
              "# unsettled:\n# wall:\n"
              "# totals: soups=10 settled=10 unsettled=0 wall=0 objects=4\n");
}

TEST(CensusParts, RefusesACensusThatIsNoWholePart)
{
    // Shard 1 of 3, so its soups are 2, 5 and 8. The cases below each damage this one sound text.
    const std::string sGood = CensusPart(1, "s4_a,still,1,0,0,0,4,9,2\n", " 5", "",
        "soups=3 settled=2 unsettled=1 wall=0 objects=9");
    // Replaces the first place where sFrom stands, so sFrom must be long enough to hit the right
    // line: "soups=3 of=10" is in the record, "totals: soups=3" in the totals. If sFrom is not
    // found, replace throws and the test fails, so no case can pass on undamaged text.
    const auto Replaced = [&](const std::string &sFrom, const std::string &sTo) {
        std::string s = sGood;
        s.replace(s.find(sFrom), sFrom.size(), sTo);
        return s;
    };
    const std::string sRecord = sGood.substr(sGood.find("# part:"));
    // bPart is expected true where the record can still be read and the text starts as a census;
    // the fault then belongs to a known shard. pFault need only be contained in the fault.
    struct Case
    {
        const char *pName;
        std::string sText;
        bool bPart;
        const char *pFault;
    };
    for (const Case &c :
        std::vector<Case> { { "unsharded", sGood.substr(0, sGood.size() - sRecord.size()), false,
                                "its last line is no part record of a search" },
            { "cut short", sGood.substr(0, sGood.size() - 5), false, "no part record" },
            { "a sweep's record", Replaced("soups=3 of=10", "rows=3 of=10"), false,
                "no part record of a search" },
            { "not a census", "job,rule\n" + sRecord, false, "does not start as the census" },
            { "totals off", Replaced("totals: soups=3", "totals: soups=4"), true,
                "the totals disagree" },
            { "record of another shard", Replaced("shard=1/3 version", "shard=2/3 version"), true,
                "its record does not match its first line" },
            { "definition edited", Replaced("steps=100", "steps=101"), true,
                "its record does not match its first line" },
            { "record counts too few", Replaced("soups=3 of=10", "soups=2 of=10"), true,
                "it counts 3 soups, its record 2, where shard 1/3 of 10 soups has 3" },
            { "row damaged", Replaced(",9,2\n", ",x,2\n"), true, "line 3: not a row" },
            { "seed of another shard", Replaced("# unsettled: 5", "# unsettled: 6"), true,
                "soup 6 is not of its shard" },
            { "first soup of another shard", Replaced(",9,2\n", ",9,1\n"), true,
                "the first soup 1 of s4_a is not of its shard" } }) {
        const PartCheck check = CheckCensusPart("p", c.sText);
        EXPECT_EQ(check.bPart, c.bPart) << c.pName;
        EXPECT_NE(check.sFault.find(c.pFault), std::string::npos)
            << c.pName << ": " << check.sFault;
    }
}

} // namespace
