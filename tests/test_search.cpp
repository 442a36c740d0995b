// SPDX-License-Identifier: MIT

#include "censusfile.h"
#include "colonyfile.h"
#include "colonyrun.h"
#include "objectidentify.h"
#include "objectname.h"
#include "objectsplit.h"
#include "planename.h"
#include "rulenotation.h"
#include "searchrun.h"
#include "souprun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>

// Objects split from live cells, identified alone and named canonically; soups searched for them.

namespace {

// Follows live cells through splitting, identification, naming, soup runs and the census file.
// Shapes come from library files or short cell lists; Identify runs a shape alone under its rules
// and gives kind, period, displacement and name. The library tests compare that name with the
// names of turned phases and with cells decoded from the name itself. The soup tests mostly get
// expected names from an identifier, so the written form of a name is pinned in the naming,
// identification and census file tests.
RuleSettings Rule(const char *pText, int nPlane = PLANE_3D)
{
    RuleSettings rules;
    std::string sWhy;
    EXPECT_TRUE(ParseRuleText(pText, nPlane, rules, sWhy)) << pText << ": " << sWhy;
    return rules;
}

ObjectCells LibraryCells(const std::string &sFile)
{
    // Opened as binary so that no byte of the colony is translated on reading.
    std::ifstream file(std::string(ZORVEX_COLONIES) + "/" + sFile, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << sFile;
    // The grid is filled from the file and then reduced to the list of live cells, the form that
    // the splitter and the identifier take.
    auto grid = AllocateGrid();
    ReadColony(file, *grid);
    return LiveCells(*grid);
}

// Every generation of an object's cycle, from the cells given, run under the rules.
std::vector<ObjectCells> Phases(const ObjectCells &cells, const RuleSettings &rules, int nPeriod)
{
    // The object's cells are the ones set here; the code counts on a new grid having no other live
    // cell.
    auto grid = AllocateGrid();
    for (const CellPosition &cell : cells)
        CellAt(*grid, cell.x, cell.y, cell.z) = Cell { CELL_ALIVE, 0 };
    // The cells given are phase 0, so the loop advances nPeriod - 1 times: period 4 takes three
    // steps, and period 1 none.
    std::vector<ObjectCells> phases { cells };
    CGenerationStep step;
    for (int i = 1; i < nPeriod; ++i) {
        step.Advance(*grid, rules);
        // Phases are kept where they lie in the grid; those of a moving object drift, which Turned
        // evens out later.
        phases.push_back(LiveCells(*grid));
    }
    return phases;
}

// A symmetry of the cube: coordinate i of the image is nSign[i] times coordinate nAxis[i].
struct Turn
{
    // With axes 1, 0, 2 and signs -1, 1, 1 the cell (3, 5, 7) becomes (-5, 3, 7).
    std::array<int, 3> nAxis;
    std::array<int, 3> nSign;
};

std::vector<Turn> AllTurns()
{
    // Six orders of the axes times eight choices of sign give 48 turns, mirror images included.
    std::vector<Turn> turns;
    // Must start in rising order: next_permutation goes through the later orders and returns false
    // after the last. The loop tests at its end so that this first order is used as well.
    std::array<int, 3> axes { 0, 1, 2 };
    do
        for (int n = 0; n < 8; ++n)
            turns.push_back({ axes, { n & 1 ? -1 : 1, n & 2 ? -1 : 1, n & 4 ? -1 : 1 } });
    while (std::next_permutation(axes.begin(), axes.end()));
    return turns;
}

// The turn keeps the plane of the mode (its normal stays on its axis).
bool KeepsPlane(const Turn &turn, int nPlane)
{
    // The normal is the axis that stays constant in the plane: z for XY, y for XZ, x for the
    // remaining one.
    const int nNormal = nPlane == PLANE_XY ? 2 : nPlane == PLANE_XZ ? 1 : 0;
    // The sign of the normal is left free, so two axis orders times eight signs make 16 turns for
    // a plane.
    return nPlane == PLANE_3D || turn.nAxis[static_cast<std::size_t>(nNormal)] == nNormal;
}

// The cells turned, then moved so that their box starts at nAt on every axis.
ObjectCells Turned(const ObjectCells &cells, const Turn &turn, int nAt)
{
    // Negative signs give negative coordinates, so the image is collected first and moved once its
    // lowest corner is known.
    std::vector<std::array<int, 3>> image;
    for (const CellPosition &cell : cells) {
        const std::array<int, 3> at { cell.x, cell.y, cell.z };
        image.push_back({ turn.nSign[0] * at[static_cast<std::size_t>(turn.nAxis[0])],
            turn.nSign[1] * at[static_cast<std::size_t>(turn.nAxis[1])],
            turn.nSign[2] * at[static_cast<std::size_t>(turn.nAxis[2])] });
    }
    // A start above the coordinates used here, so that the first cell replaces it on each axis.
    std::array<int, 3> lo { 1000, 1000, 1000 };
    for (const auto &at : image)
        for (int i = 0; i < 3; ++i)
            lo[static_cast<std::size_t>(i)]
                = std::min(lo[static_cast<std::size_t>(i)], at[static_cast<std::size_t>(i)]);
    ObjectCells turned;
    // Coordinates from -5 to -3 with nAt 10 end up from 10 to 12.
    for (const auto &at : image)
        turned.push_back({ at[0] - lo[0] + nAt, at[1] - lo[1] + nAt, at[2] - lo[2] + nAt });
    return turned;
}

// A library file with the rule it lives under, and what Identify must find for it. The two
// parameterised tests below both run over these.
struct LibraryObject
{
    const char *pFile;
    const char *pRule;
    int nPlane;
    ObjectKind eKind;
    int nPeriod;
    int nCells;
};

void PrintTo(const LibraryObject &c, std::ostream *os)
{
    *os << c.pFile << " under " << c.pRule;
}

class LibraryNames : public testing::TestWithParam<LibraryObject>
{
};

// Covers the three stable kinds and both the 3D and the plane modes. The 2x2x2 block holds because
// each of its cells has 7 live neighbours, within survival at 4 to 11, while a cell outside
// touches at most 4 and birth needs 9.
const LibraryObject LIBRARY_OBJECTS[] = {
    { "glider-4555.zor", "4555", PLANE_3D, ObjectKind::Moving, 4, 10 },
    { "glider-5766.zor", "5766", PLANE_3D, ObjectKind::Moving, 4, 10 },
    { "oscillator-4555-p4.zor", "4555", PLANE_3D, ObjectKind::Oscillating, 4, 8 },
    { "block-2x2x2.zor", "4,11,9,9", PLANE_3D, ObjectKind::Still, 1, 8 },
    { "glider-b3s23-xy.zor", "B3/S23", PLANE_XY, ObjectKind::Moving, 4, 5 },
};

// The name is a function of the shape alone: every phase in every orientation the mode allows
// gives it, with the displacement drawn the same way.
TEST_P(LibraryNames, EveryPhaseAndOrientationGetsOneName)
{
    const LibraryObject &c = GetParam();
    const RuleSettings rules = Rule(c.pRule, c.nPlane);
    CObjectIdentifier identifier;
    // The name found from the file as it is stored is the reference for the rest of the test.
    const ObjectIdentity found = identifier.Identify(LibraryCells(c.pFile), rules);
    EXPECT_EQ(found.eKind, c.eKind) << found.sName;
    EXPECT_EQ(found.nPeriod, c.nPeriod);
    EXPECT_EQ(found.nCells, c.nCells);
    // The text before the first underscore is the kind letter with a number: the cell count for a
    // still object, the period for the others, such as s8, q4 and p4.
    EXPECT_EQ(found.sName.substr(0, found.sName.find('_', 1)),
        (c.eKind == ObjectKind::Still           ? "s" + std::to_string(c.nCells)
                : c.eKind == ObjectKind::Moving ? "q" + std::to_string(c.nPeriod)
                                                : "p" + std::to_string(c.nPeriod)));

    // Made here by stepping a grid, apart from the identifier, so that the names can be checked
    // against phases it did not supply.
    const std::vector<ObjectCells> phases = Phases(LibraryCells(c.pFile), rules, c.nPeriod);
    int nTurns = 0;
    for (const Turn &turn : AllTurns()) {
        if (!KeepsPlane(turn, c.nPlane))
            continue;
        ++nTurns;
        for (std::size_t nPhase = 0; nPhase < phases.size(); ++nPhase) {
            // The phases in cycle order, starting from this one.
            std::vector<ObjectCells> turned;
            // NameObject gets the whole cycle in order, rotated to begin at nPhase. For a 3D
            // glider that makes 4 starts in 48 turns, 192 calls that must agree.
            for (std::size_t i = 0; i < phases.size(); ++i)
                turned.push_back(Turned(phases[(nPhase + i) % phases.size()], turn, 10));
            // The displacement is passed as zero, since the name alone is compared.
            const ObjectIdentity named = NameObject(c.eKind, turned, 0, 0, 0, c.nPlane);
            EXPECT_EQ(named.sName, found.sName) << "phase " << nPhase;
        }
    }
    // Guards the loop itself: a filter that dropped turns would otherwise let the test pass with
    // less checked.
    EXPECT_EQ(nTurns, c.nPlane == PLANE_3D ? 48 : 16);

    // Run alone, as the search runs it, in a sample of positions, phases and orientations.
    const std::vector<Turn> turns = AllTurns();
    // A step of 7 gives the turns 0, 7, 14 up to 42. As 7 and 4 share no factor, i modulo 4 still
    // meets all four phases of a period 4 object. In the XY plane the turns 0, 7 and 21 remain.
    for (std::size_t i = 0; i < turns.size(); i += 7) {
        if (!KeepsPlane(turns[i], c.nPlane))
            continue;
        // The place moves with i too, from 5 to 47 on every axis.
        const ObjectCells cells
            = Turned(phases[i % phases.size()], turns[i], 5 + static_cast<int>(i));
        const ObjectIdentity moved = identifier.Identify(cells, rules);
        EXPECT_EQ(moved.sName, found.sName) << "turn " << i;
        // The turned object travels another way in the grid, yet the displacement must be equal,
        // because it is given in the orientation of the name.
        EXPECT_EQ((std::array { moved.nDx, moved.nDy, moved.nDz }),
            (std::array { found.nDx, found.nDy, found.nDz }));
    }
}

// The name gives back cells that are named the same, in every mode it belongs to.
TEST_P(LibraryNames, NamedCellsComeBackUnderTheSameName)
{
    const LibraryObject &c = GetParam();
    const RuleSettings rules = Rule(c.pRule, c.nPlane);
    CObjectIdentifier identifier;
    const ObjectIdentity found = identifier.Identify(LibraryCells(c.pFile), rules);
    std::string sWhy;
    // Decoding takes the name alone, with no rules or plane; kind, period and cell count must come
    // out of the text.
    const std::optional<NamedObject> named = DecodeObjectName(found.sName, sWhy);
    ASSERT_TRUE(named) << sWhy;
    EXPECT_EQ(named->eKind, found.eKind);
    EXPECT_EQ(named->nPeriod, found.nPeriod);
    EXPECT_EQ(named->nCells, found.nCells);
    // A 3D name is placed in 3D. The name of a flat object says nothing of its plane, so it must
    // work in each of the three.
    const std::vector<int> planes = c.nPlane == PLANE_3D
        ? std::vector { PLANE_3D }
        : std::vector { PLANE_XY, PLANE_XZ, PLANE_ZY };
    for (const int nPlane : planes) {
        ObjectCells cells;
        ASSERT_TRUE(PlaceNamedObject(*named, nPlane, cells, sWhy)) << sWhy;
        // Integer division rounds down, so when the free space is odd the extra cell lies on the
        // high side.
        const CellBox box = BoxOf(cells);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.lo[i], (GRID_SIDE - (box.hi[i] - box.lo[i] + 1)) / 2) << "centred";
        // Same thresholds, other plane: the placed cells must be run in the plane they were placed
        // in.
        RuleSettings inPlane = rules;
        inPlane.nPlane = nPlane;
        EXPECT_EQ(identifier.Identify(cells, inPlane).sName, found.sName) << PlaneName(nPlane);
    }
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryNames, testing::ValuesIn(LIBRARY_OBJECTS),
    [](const testing::TestParamInfo<LibraryObject> &info) {
        // GoogleTest allows letters, digits and underscores in a test name, so the ending is cut
        // at the dot and dashes are replaced: "glider-b3s23-xy.zor" becomes glider_b3s23_xy.
        std::string sName = info.param.pFile;
        sName = sName.substr(0, sName.find('.'));
        std::replace(sName.begin(), sName.end(), '-', '_');
        return sName;
    });

TEST(ObjectNames, TextsThatAreNoNameAreRefused)
{
    // A digit from 0 to v carries five cells, the lowest bit first. A 2x2x1 box has four cells, so
    // f fills it, while v would set a fifth. The box sizes must also be free of leading zeros and
    // zero lengths, and agree with the number of digits.
    const char *const texts[] = { "", "x4_2x2x1_f", "s4_2x2x1_g", // kind letter, digit outside 0-v
        "s5_2x2x1_f", // more cells named than drawn
        "s1_2x2x1_1", // the cells do not fill the box
        "s4_2x2x1_fv", "s4_2x2x1_", // bits of the wrong length
        "s4_2x2x1_v", // a cell past the box
        "s04_2x2x1_f", "s4_2x2x01_f", // leading zeros: one name per object
        "p1_4_2x2x1_f", "q0_4_2x2x1_f", // no oscillator of period 1, no period 0
        "s4_2x2x71_f", "s4_2x2x1f", "s4_2x2_f", "s4_0x2x2_f" };
    for (const char *pText : texts) {
        // A new string for each text, so that a reason left from the text before cannot satisfy
        // the check below.
        std::string sWhy;
        EXPECT_FALSE(DecodeObjectName(pText, sWhy)) << pText;
        EXPECT_FALSE(sWhy.empty()) << pText;
    }
    std::string sWhy;
    // The sound form of the names above: four cells, a box of four, and all four bits set.
    const std::optional<NamedObject> block = DecodeObjectName("s4_2x2x1_f", sWhy);
    ASSERT_TRUE(block) << sWhy;
    ObjectCells cells;
    EXPECT_TRUE(PlaceNamedObject(*block, PLANE_XZ, cells, sWhy));
    // Equal bounds on y show that the flat block was laid into the plane asked for.
    EXPECT_EQ(BoxOf(cells).lo[1], BoxOf(cells).hi[1]) << "one plane of constant y";
    // Eight cells take two digits, v for the first five and 7 for the last three.
    const std::optional<NamedObject> cube = DecodeObjectName("s8_2x2x2_v7", sWhy);
    ASSERT_TRUE(cube) << sWhy;
    EXPECT_FALSE(PlaceNamedObject(*cube, PLANE_XY, cells, sWhy)) << "two planes thick";
}

TEST(ObjectSplit, CellsWithinTwoConnectAndPlanesNeverDo)
{
    // One splitter serves all cases, so marks left over from an earlier call would show in a later
    // one.
    CObjectSplitter splitter;
    // Distance is the largest difference on any axis: (10,10,10) and (12,12,12) are 2 apart and
    // join, a gap of 3 does not. Joining passes along a chain, so its ends may lie 4 apart. In a
    // plane mode a difference of 1 across the plane separates. In the last case the far corner
    // stays apart from the two cells near the origin, so the grid does not wrap round.
    const struct
    {
        const char *pWhat;
        ObjectCells cells;
        int nPlane;
        std::size_t nObjects;
    } cases[] = {
        { "two apart on a diagonal", { { 10, 10, 10 }, { 12, 12, 12 } }, PLANE_3D, 1 },
        { "three apart on one axis", { { 10, 10, 10 }, { 10, 13, 10 } }, PLANE_3D, 2 },
        { "a chain of steps of two", { { 10, 10, 10 }, { 10, 12, 10 }, { 10, 14, 11 } }, PLANE_3D,
            1 },
        { "neighbouring planes", { { 10, 10, 10 }, { 10, 10, 11 } }, PLANE_XY, 2 },
        { "within one plane", { { 10, 10, 10 }, { 12, 11, 10 } }, PLANE_XY, 1 },
        { "neighbouring planes of constant x", { { 10, 10, 10 }, { 11, 10, 10 } }, PLANE_ZY, 2 },
        { "at the wall", { { 0, 0, 0 }, { 69, 69, 69 }, { 1, 2, 0 } }, PLANE_3D, 2 },
    };
    for (const auto &c : cases) {
        const std::vector<ObjectCells> objects = splitter.Split(c.cells, c.nPlane);
        EXPECT_EQ(objects.size(), c.nObjects) << c.pWhat;
        // The sum over the objects shows that no cell was lost and none was given to two objects.
        std::size_t nCells = 0;
        for (const ObjectCells &object : objects)
            nCells += object.size();
        EXPECT_EQ(nCells, c.cells.size()) << c.pWhat;
    }
}

TEST(ObjectIdentify, WhatDoesNotComeBackIsUnstableWithItsCells)
{
    // Reused for all cases, so each result must be independent of the object before it.
    CObjectIdentifier identifier;
    const RuleSettings life = Rule("B3/S23", PLANE_XY);
    // The L of three cells settles as a block, but its own shape does not return, so it is
    // unstable and named with its three cells. The blinker is given along x and named in a 1x3x1
    // box, since the name has its own orientation.
    const struct
    {
        const char *pWhat;
        ObjectCells cells;
        const char *pName;
    } cases[] = {
        { "a lone cell dies", { { 30, 30, 30 } }, "u1_1x1x1_1" },
        // Three cells of a block become the block: not a cycle of their own.
        { "a block to be", { { 30, 30, 30 }, { 30, 31, 30 }, { 31, 30, 30 } }, "u3_2x2x1_7" },
        { "the block", { { 30, 30, 30 }, { 30, 31, 30 }, { 31, 30, 30 }, { 31, 31, 30 } },
            "s4_2x2x1_f" },
        { "a blinker", { { 30, 30, 30 }, { 31, 30, 30 }, { 32, 30, 30 } }, "p2_3_1x3x1_7" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(identifier.Identify(c.cells, life).sName, c.pName) << c.pWhat;
}

// ---- soups -------------------------------------------------------------------------------

SoupSettings Soup(const char *pRule, int nPlane = PLANE_3D, int nBlock = 16)
{
    // Settings not named here, such as the density and the step limit, keep their defaults; tests
    // change them afterwards where they matter.
    SoupSettings settings;
    settings.rules = Rule(pRule, nPlane);
    settings.nBlock = nBlock;
    return settings;
}

// Soups found by a search of seeds 1..2000 send out the gliders of the library.
TEST(SoupRun, SoupsSendOutTheGlidersOfTheLibrary)
{
    // The seeds are tied to how a seed becomes a soup. A change to the random numbers, the default
    // density or the block breaks this test though the gliders are sound, and new seeds must then
    // be searched.
    const struct
    {
        const char *pRule;
        std::uint64_t nSeed;
        const char *pGlider;
    } cases[] = { { "5766", 19, "glider-5766.zor" }, { "4555", 699, "glider-4555.zor" } };
    for (const auto &c : cases) {
        CSoupRunner runner(Soup(c.pRule));
        ASSERT_TRUE(runner.Ready());
        const SoupOutcome outcome = runner.Run(c.nSeed);
        EXPECT_EQ(outcome.eEnd, SoupEnd::Settled) << c.pRule;
        // The name is worked out from the library file, so this test does not depend on the
        // written form of names.
        const std::string sGlider
            = runner.Identifier().Identify(LibraryCells(c.pGlider), Rule(c.pRule)).sName;
        // A soup leaves other objects as well, so the glider need only be among them.
        const bool bFound = std::any_of(outcome.objects.begin(), outcome.objects.end(),
            [&](const ObjectIdentity &object) { return object.sName == sGlider; });
        EXPECT_TRUE(bFound) << c.pRule << " soup " << c.nSeed << " lacks " << sGlider;
    }
}

TEST(SoupRun, GrowthThatReachesTheWallCountsNothing)
{
    // Under birth at one neighbour a lone cell grows at the speed of light.
    for (const int nPlane : { PLANE_3D, PLANE_XY }) {
        // A block of side 1 makes the soup a single cell. The two rules differ in survival: in 3D
        // the cells die behind the front, in the plane they stay.
        SoupSettings settings = Soup(nPlane == PLANE_3D ? "B1/S" : "B1/S012345678", nPlane, 1);
        // Full density makes that cell live whatever the seed.
        settings.dDensity = 1.0;
        CSoupRunner runner(settings);
        const SoupOutcome outcome = runner.Run(3);
        EXPECT_EQ(outcome.eEnd, SoupEnd::Wall) << PlaneName(nPlane);
        // What was left when growth hit the wall is not reported, since the edge would have shaped
        // it.
        EXPECT_TRUE(outcome.objects.empty());
    }
    // Birth at no live neighbour fills the whole world in one generation, which then stays.
    SoupSettings filling = Soup("4555");
    // Set directly over the parsed rule. Birth at 0 and survival strictly between -1 and 27 keep
    // every cell alive.
    filling.rules = RuleSettings { 0, -1, 27, PLANE_3D };
    CSoupRunner fills(filling);
    const SoupOutcome filled = fills.Run(1);
    EXPECT_EQ(filled.eEnd, SoupEnd::Wall);
    // The wall must be noticed after the first generation, before the unchanging full world could
    // pass for settled.
    EXPECT_EQ(filled.nSteps, 1);

    SoupSettings settings = Soup("B3/S23", PLANE_XY);
    // Five generations are too few for this soup to come to rest, so it ends at the limit and not
    // at the wall.
    settings.nSteps = 5;
    CSoupRunner runner(settings);
    EXPECT_EQ(runner.Run(1).eEnd, SoupEnd::Unsettled);
}

// Conway's Life: the block is the commonest object, the blinker, the beehive and the glider next.
TEST(SoupRun, LifeCensusHasTheWellKnownCommonestObjects)
{
    SearchPlan plan;
    plan.soup = Soup("B3/S23", PLANE_XY);
    plan.nFirstSoup = 1;
    // A block of 16 has 16 planes, and 8 seeds times 16 planes are the 128 soups.
    plan.nLastSoup = 8; // 128 soups of Life, one in each plane of the cubes
    CObjectCensus census;
    // The callback puts each outcome into the census. The end is asserted first because a search
    // that stopped early would leave partial counts.
    ASSERT_EQ(RunSearch(plan, 4,
                  [&](std::uint64_t nSeed, const SoupOutcome &outcome) {
                      census.AddSoup(nSeed, outcome.eEnd, outcome.objects);
                      return true;
                  }),
        PoolEnd::Done);
    const std::vector<const CObjectCensus::Entry *> sorted = census.Sorted();
    // The entries 0 to 3 are read below, so a shorter census must stop the test here.
    ASSERT_GE(sorted.size(), 4u);
    CObjectIdentifier identifier;
    const auto name = [&](const ObjectCells &cells) {
        return identifier.Identify(cells, plan.soup.rules).sName;
    };
    // The block is far enough ahead to be expected first by itself.
    EXPECT_EQ(sorted[0]->identity.sName,
        name({ { 30, 30, 30 }, { 30, 31, 30 }, { 31, 30, 30 }, { 31, 31, 30 } }));
    // The order among the next three is not fixed by so few soups, so both lists are sorted and
    // compared as sets.
    std::vector<std::string> next;
    for (std::size_t i = 1; i < 4; ++i)
        next.push_back(sorted[i]->identity.sName);
    std::sort(next.begin(), next.end());
    // The lists of three and six cells are the blinker and the beehive; the glider comes from the
    // library.
    std::vector<std::string> expected { name({ { 30, 30, 30 }, { 31, 30, 30 }, { 32, 30, 30 } }),
        name({ { 30, 31, 30 }, { 31, 30, 30 }, { 31, 32, 30 }, { 32, 30, 30 }, { 32, 32, 30 },
            { 33, 31, 30 } }),
        name(LibraryCells("glider-b3s23-xy.zor")) };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(next, expected);
}

// ---- the census file ---------------------------------------------------------------------

ObjectIdentity Object(const char *pName, ObjectKind eKind, int nPeriod, int nCells)
{
    // The displacement stays as constructed; the test of a moving object sets it afterwards.
    ObjectIdentity identity;
    identity.sName = pName;
    identity.eKind = eKind;
    identity.nPeriod = nPeriod;
    identity.nCells = nCells;
    return identity;
}

TEST(CensusFile, WritesTheAgreedFormAndReadsItBack)
{
    CObjectCensus census;
    const ObjectIdentity block = Object("s4_2x2x1_f", ObjectKind::Still, 1, 4);
    ObjectIdentity glider = Object("q4_5_3x3x1_2f", ObjectKind::Moving, 4, 5);
    glider.nDx = 1;
    glider.nDy = 1;
    const ObjectIdentity blinker = Object("p2_3_1x3x1_7", ObjectKind::Oscillating, 2, 3);
    // Seeds are added out of order, so the first soup must be a minimum and the seed lists must be
    // sorted. The glider counts in soups 7, 3 and 9, the block in 7 and 3, the blinker in 7: 3 + 2
    // + 1 = 6 objects.
    census.AddSoup(7, SoupEnd::Settled, { blinker, block, glider });
    census.AddSoup(3, SoupEnd::Settled, { glider, block });
    // Two blocks in a soup that reached the wall: they must not raise the count of 2, while the
    // soup itself is listed and counted.
    census.AddSoup(5, SoupEnd::Wall, { block, block });
    census.AddSoup(9, SoupEnd::Unsettled, { glider });
    // An unsettled soup without objects still belongs in the list and the totals.
    census.AddSoup(4, SoupEnd::Unsettled, {});
    // Shard 0 of 1 is the whole search, and the first line then carries no shard.
    SearchDefinition definition { "B3/S23", "xy", 16, 0.5, 3, 9, 1000, 0, 1, "1.0" };
    const std::string sText = FormatCensusFile(definition, census);
    EXPECT_EQ(sText,
        "# zorvex3d-cli search: rule=B3/S23 plane=xy block=16 density=0.5 soups=3..9 steps=1000 "
        "version=1.0\n"
        "name,kind,period,dx,dy,dz,cells,count,first_soup\n"
        "q4_5_3x3x1_2f,moving,4,1,1,0,5,3,3\n"
        "s4_2x2x1_f,still,1,0,0,0,4,2,3\n"
        "p2_3_1x3x1_7,oscillating,2,0,0,0,3,1,7\n"
        "# unsettled: 4 9\n"
        "# wall: 5\n"
        "# totals: soups=5 settled=2 unsettled=2 wall=1 objects=6\n");

    std::string sWhy;
    const auto read = ParseCensusFile(sText, sWhy);
    ASSERT_TRUE(read) << sWhy;
    // Writing the parsed result again compares all fields of the text at once.
    EXPECT_EQ(FormatCensusFile(read->first, read->second), sText);

    definition.nShard = 1;
    definition.nShards = 3;
    // 0.1 has no exact binary form, unlike the 0.5 before, and must still be written in its short
    // form.
    definition.dDensity = 0.1;
    // An empty census keeps its three closing lines, with bare lists and zero totals, and must be
    // readable again.
    const std::string sShard = FormatCensusFile(definition, CObjectCensus());
    EXPECT_NE(sShard.find(" density=0.1 soups=3..9 steps=1000 shard=1/3 version=1.0\n"),
        std::string::npos);
    EXPECT_NE(sShard.find("\n# unsettled:\n# wall:\n# totals: soups=0 settled=0 unsettled=0 "
                          "wall=0 objects=0\n"),
        std::string::npos);
    const auto readShard = ParseCensusFile(sShard, sWhy);
    ASSERT_TRUE(readShard) << sWhy;
    EXPECT_EQ(readShard->first.nShards, 3u);

    // One damage each: totals that do not add up, a list out of order, an unknown kind, a
    // malformed range, a missing line and changed column names.
    const struct
    {
        const char *pFrom, *pTo;
    } damage[] = { { "objects=6", "objects=7" }, { "# unsettled: 4 9", "# unsettled: 9 4" },
        { ",moving,", ",flying," }, { "soups=3..9", "soups=3-9" }, { "# wall: 5\n", "" },
        { "count,first_soup", "count" } };
    for (const auto &d : damage) {
        // Starts from the sound text each time, so that one damage cannot hide behind another.
        std::string sBroken = sText;
        sBroken.replace(sBroken.find(d.pFrom), std::string(d.pFrom).size(), d.pTo);
        EXPECT_FALSE(ParseCensusFile(sBroken, sWhy)) << d.pFrom;
    }
}

} // namespace
