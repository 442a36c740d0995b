// SPDX-License-Identifier: MIT

#include "evolution.h"
#include "griddifference.h"
#include "literalstep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records every effect the run control asks of the window, in order.
class FakeHost : public IEvolutionHost
{
public:
    // Effects pile up here until Take() empties it, so a test that calls Take() first compares
    // only what came after it.
    std::vector<std::string> log;
    std::function<void(EvolutionNotice)> onNotice; // acts while the notice is "open"

    void StartEvolutionTimer(int nPeriodMs) override
    {
        log.push_back("start " + std::to_string(nPeriodMs));
    }
    void StopEvolutionTimer() override { log.push_back("stop"); }
    void ShowStatusBar() override { log.push_back("bar"); }
    void SetCensusPane(CensusPane ePane, int nValue) override
    {
        // The pane goes into the log as a number, so a count of 8 in the first pane reads "pane0
        // 8".
        log.push_back("pane" + std::to_string(ePane) + " " + std::to_string(nValue));
    }
    void SetRunPaneShown(bool bShown) override { log.push_back(bShown ? "RUN on" : "RUN off"); }
    void SetRunButtonPressed(bool bPressed) override
    {
        log.push_back(bPressed ? "press" : "release");
    }
    void SetRunButtonEnabled(bool bEnabled) override
    {
        log.push_back(bEnabled ? "enable" : "disable");
    }
    void ShowNotice(EvolutionNotice eNotice) override
    {
        // The entry is logged before the callback runs, so a callback that looks at the log finds
        // its own notice already there as the last entry.
        log.push_back(eNotice == EvolutionNotice::Extinction ? "notice extinction" : "notice kill");
        if (onNotice)
            onNotice(eNotice);
    }
};

using Log = std::vector<std::string>;

class Evolution : public ::testing::Test
{
protected:
    FakeHost host;
    // The host is declared first because members are built in order and destroyed in reverse: it
    // exists before the world is given it and is still there while the world is destroyed.
    CEvolution world { host };

    // A fatal failure here keeps the test body from running, so the tests can dereference m_pGrid
    // without a check of their own.
    void SetUp() override { ASSERT_TRUE(world.HasGrid()); }

    // A 2x2x2 block: every cell has 7 live neighbours, so it survives under the default rule
    // and no empty cell around it reaches 9.
    void PlaceBlock()
    {
        for (int x = 10; x < 12; ++x)
            for (int y = 10; y < 12; ++y)
                for (int z = 10; z < 12; ++z)
                    CellAt(*world.m_pGrid, x, y, z) = Cell { CELL_ALIVE, 0 };
        // The cells were written straight into the grid, past the world's own methods, so the
        // world has to be told before it steps or counts.
        world.GridChanged();
    }
    void PlaceLoneCell()
    {
        CellAt(*world.m_pGrid, 30, 30, 30) = Cell { CELL_ALIVE, 0 };
        world.GridChanged();
    }
    // Hands over the entries so far and leaves the log empty for the next comparison.
    Log Take() { return std::exchange(host.log, {}); }
};

} // namespace

TEST_F(Evolution, StartsUnbornWithTheDefaultSettings)
{
    // A counter of -1 means unborn: run toggles are ignored in this state, and a first step, an
    // accepted colony or Kill All brings the counter to 0.
    EXPECT_EQ(world.m_nStep, -1);
    EXPECT_FALSE(world.m_bRunning);
    EXPECT_EQ(world.m_nBirth, 9);
    EXPECT_EQ(world.m_nDeathLow, 3);
    EXPECT_EQ(world.m_nDeathHigh, 12);
    EXPECT_EQ(world.m_nPlane, PLANE_3D);
    EXPECT_EQ(world.m_nInterval, 5);
    EXPECT_TRUE(world.m_bSmooth);
    EXPECT_EQ(world.m_nPointSize, 6);
    EXPECT_TRUE(host.log.empty());
}

// Both the key's form (false) and the button's form (true) are tried; the empty log shows that not
// even the button's look changes.
TEST_F(Evolution, RunToggleIsIgnoredWhileUnborn)
{
    world.ToggleRun(false);
    world.ToggleRun(true);
    EXPECT_FALSE(world.m_bRunning);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(Evolution, StepWhileUnbornOnEmptyWorldIsSilentAndStops)
{
    world.StepGeneration();
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_TRUE(host.log.empty()) << "an empty census at step 0 changes nothing";
    // From Stopped, R starts a run whose first tick ends in the extinction notice.
    world.ToggleRun(false);
    // The timer period is the interval times 100 ms: the default 5 gives 500.
    EXPECT_EQ(Take(), (Log { "start 500", "RUN on" }));
    world.StepGeneration();
    EXPECT_EQ(Take(), (Log { "stop", "notice extinction", "RUN off", "disable" }));
    // The tick went on from generation 0 and found nothing alive, and the extinction put the
    // counter back to 0.
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_FALSE(world.m_bRunning);
}

TEST_F(Evolution, CensusWritesBarThenPanesInOrder)
{
    PlaceBlock();
    world.StepGeneration();
    EXPECT_EQ(world.m_nStep, 0);
    // The panes are population, oldest age, youngest age and generation. The cells were placed
    // with age 0 and the first step already ages them to 1, while the counter only moves from -1
    // to 0.
    EXPECT_EQ(Take(), (Log { "bar", "pane0 8", "pane1 1", "pane2 1", "pane3 0" }));
    world.StepGeneration();
    EXPECT_EQ(Take(), (Log { "bar", "pane0 8", "pane1 2", "pane2 2", "pane3 1" }));
}

TEST_F(Evolution, StepPanesShowWhatACountOfTheNewGenerationShows)
{
    // Ages past the youngest's cap, next to the wrap, and other states from a colony file.
    PlaceBlock();
    CellAt(*world.m_pGrid, 10, 10, 10).nAge = 150000;
    CellAt(*world.m_pGrid, 11, 11, 11).nAge = INT_MAX;
    CellAt(*world.m_pGrid, 40, 40, 40) = Cell { 5, 200000 };
    CellAt(*world.m_pGrid, 50, 50, 50) = Cell { CELL_DYING, 3 };
    world.GridChanged();
    world.StepGeneration();
    const Log afterStep = Take();
    // The block's 8 cells and the lone cell of state 5 make 9; the dying cell is gone. Pane 1 has
    // the oldest age, 200000 + 1, and pane 2 the youngest, which is the age that went past INT_MAX
    // and came out as the smallest int.
    EXPECT_EQ(
        afterStep, (Log { "bar", "pane0 9", "pane1 200001", "pane2 -2147483648", "pane3 0" }));
    world.UpdateCensus();
    // A fresh count of the unchanged grid must write the same texts as the step did, so figures
    // gathered during a step cannot drift from those of a count.
    EXPECT_EQ(Take(), afterStep);
}

TEST_F(Evolution, ButtonAndKeyTogglesDifferOnlyInTheButtonLook)
{
    PlaceBlock();
    // Set by hand to leave the unborn state without a step; at -1 the toggles below would do
    // nothing.
    world.m_nStep = 0;
    world.m_nInterval = 7;
    world.ToggleRun(true);
    EXPECT_TRUE(world.m_bRunning);
    EXPECT_EQ(Take(), (Log { "start 700", "RUN on", "press" }));
    world.ToggleRun(false); // R stops; the button stays pressed
    EXPECT_FALSE(world.m_bRunning);
    EXPECT_EQ(Take(), (Log { "stop", "RUN off" }));
    world.ToggleRun(false); // R starts; the button is not touched
    EXPECT_EQ(Take(), (Log { "start 700", "RUN on" }));
    world.ToggleRun(true); // the button toggles by the running flag, not by its look
    EXPECT_FALSE(world.m_bRunning);
    EXPECT_EQ(Take(), (Log { "stop", "RUN off", "release" }));
}

TEST_F(Evolution, ExtinctionInFirstStepStopsTimerBeforeNoticeAndKeepsPanes)
{
    PlaceLoneCell();
    world.m_nStep = 0;
    world.ToggleRun(true);
    // Drops the entries of the start, so that the first entry the callback sees is the first
    // effect of the step.
    Take();
    bool timerStoppedDuringNotice = false;
    host.onNotice = [&](EvolutionNotice) {
        // Two entries are needed because the notice has logged itself by now: "stop" has to stand
        // before it.
        timerStoppedDuringNotice
            = !world.m_bRunning && host.log.size() >= 2 && host.log[0] == "stop";
    };
    world.StepGeneration();
    EXPECT_TRUE(timerStoppedDuringNotice);
    EXPECT_EQ(Take(), (Log { "stop", "notice extinction", "RUN off", "disable" }))
        << "no pane text is written: the bar keeps the figures before the step";
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_FALSE(world.m_bRunning);
}

// Generation 0 may be empty without being an extinction; the same count at a later generation
// stops the run.
TEST_F(Evolution, EmptyCensusAtStepZeroChangesNothing)
{
    world.m_nStep = 0;
    world.UpdateCensus();
    EXPECT_TRUE(host.log.empty());
}

TEST_F(Evolution, KillAllShowsNoticeBeforeClearingAndKeepsRunning)
{
    PlaceBlock();
    world.m_nStep = 4;
    world.ToggleRun(true);
    Take();
    int populationDuringNotice = -1;
    host.onNotice = [&](EvolutionNotice e) {
        // The callback stays set for the step at the end of the test, whose extinction notice must
        // not overwrite the count taken here.
        if (e == EvolutionNotice::KillAll)
            populationDuringNotice = TakeCensus(*world.m_pGrid).nPopulation;
    };
    world.KillAll();
    EXPECT_EQ(populationDuringNotice, 8);
    EXPECT_EQ(Take(), (Log { "notice kill" })) << "no census, no timer, no panes, no button";
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_TRUE(world.m_bRunning);
    EXPECT_EQ(TakeCensus(*world.m_pGrid).nPopulation, 0);
    // The next tick finds nothing at generation 1: extinction stop.
    world.StepGeneration();
    EXPECT_EQ(Take(), (Log { "stop", "notice extinction", "RUN off", "disable" }));
    EXPECT_FALSE(world.m_bRunning);
}

// From -1 the counter goes to 0, which is the state in which a run can be started.
TEST_F(Evolution, KillAllWhileUnbornGivesStopped)
{
    world.KillAll();
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_FALSE(world.m_bRunning);
}

TEST_F(Evolution, AcceptedColonySetsCounterOnlyFromUnborn)
{
    auto edited = AllocateGrid();
    CellAt(*edited, 1, 2, 3) = Cell { CELL_ALIVE, 42 };
    world.AcceptColony(*edited);
    EXPECT_EQ(world.m_nStep, 0);
    // The age arrives as edited: accepting a colony runs no generation.
    EXPECT_EQ(CellAt(*world.m_pGrid, 1, 2, 3).nAge, 42);

    world.m_nStep = 6;
    world.ToggleRun(false);
    world.AcceptColony(*edited);
    // Past the unborn state an edit replaces the cells only; the counter and a run that is going
    // stay as they are.
    EXPECT_EQ(world.m_nStep, 6);
    EXPECT_TRUE(world.m_bRunning);
}

TEST_F(Evolution, EmptiedColonyAcceptedAfterGenerationsIsAnExtinction)
{
    PlaceBlock();
    world.StepGeneration();
    world.StepGeneration();
    Take();
    auto edited = AllocateGrid();
    world.AcceptColony(*edited);
    // Two steps took the counter from -1 to 1 and the edit left it there, so this count finds an
    // empty grid past generation 0. The timer is told to stop although no run was going.
    world.UpdateCensus();
    EXPECT_EQ(Take(), (Log { "stop", "notice extinction", "RUN off", "disable" }));
    EXPECT_EQ(world.m_nStep, 0);
}

TEST_F(Evolution, LoadResetsCounterAndButtonAndKeepsARunGoing)
{
    PlaceBlock();
    world.m_nStep = 3;
    world.ToggleRun(true);
    Take();
    world.BeginLoad();
    EXPECT_EQ(TakeCensus(*world.m_pGrid).nPopulation, 0);
    CellAt(*world.m_pGrid, 0, 0, 0) = Cell { CELL_ALIVE, 2 };
    world.FinishLoad();
    world.UpdateCensus();
    // The button is released although the run goes on, so its look and the running flag now
    // differ. The loaded cell shows its age of 2 unchanged, since no generation has run.
    EXPECT_EQ(
        Take(), (Log { "release", "enable", "bar", "pane0 1", "pane1 2", "pane2 2", "pane3 0" }));
    EXPECT_EQ(world.m_nStep, 0);
    EXPECT_TRUE(world.m_bRunning);
    world.ToggleRun(true); // one press of the button stops the run
    EXPECT_FALSE(world.m_bRunning);
}

TEST_F(Evolution, ButtonDisabledByExtinctionComesBackOnlyWithALoad)
{
    PlaceLoneCell();
    world.StepGeneration(); // step 0: the cell dies only in the next generation
    world.StepGeneration(); // step 1: extinction
    Take();
    world.KillAll();
    auto edited = AllocateGrid();
    // The grid is empty, but Kill All has set the counter to 0, so the count that follows is no
    // second extinction.
    world.AcceptColony(*edited);
    world.UpdateCensus();
    Log afterEdits = Take();
    EXPECT_EQ(std::count(afterEdits.begin(), afterEdits.end(), "enable"), 0);
    world.ToggleRun(false); // R still works while the button is disabled
    EXPECT_TRUE(world.m_bRunning);
    world.FinishLoad();
    EXPECT_EQ(Take(), (Log { "start 500", "RUN on", "release", "enable" }));
}

TEST_F(Evolution, DestroyStopsTheTimer)
{
    world.m_nStep = 0;
    world.ToggleRun(false);
    Take();
    world.StopTimerForDestroy();
    // Only the timer is stopped; the RUN pane and the button are not touched any more.
    EXPECT_EQ(Take(), (Log { "stop" }));
}

// Whatever changes the grid between generations, the next generation starts from all of its cells:
// an edit that puts cells far from the old ones, Kill All and an edit after it, a load.
TEST_F(Evolution, GenerationsFollowEveryChangeOfTheGrid)
{
    // A row of three in a corner and a lone cell at the far one: both change in one generation.
    auto edited = AllocateGrid();
    for (int z = 0; z < 3; ++z)
        CellAt(*edited, 69, 69, z) = Cell { CELL_ALIVE, 4 };
    CellAt(*edited, 0, 0, 69) = Cell { CELL_ALIVE, 1 };
    // Births need 1 or more neighbours, and cells die at 0 or at 3 and more. The row's ends have 1
    // neighbour and its middle 2, so they live on and cells are born around them; the lone cell
    // has 0 and dies while its neighbours are born.
    const RuleSettings rules { 1, 0, 3, PLANE_3D };
    world.m_nBirth = rules.nBirth;
    world.m_nDeathLow = rules.nDeathLow;
    world.m_nDeathHigh = rules.nDeathHigh;
    auto expected = std::make_unique<CellGrid>(*edited);
    // One expected grid serves all three comparisons, because each time the world takes exactly
    // one step from the same edited cells.
    LiteralStep(*expected, rules);

    PlaceLoneCell();
    // A step with a cell in the middle of the world comes first, so that anything the world keeps
    // about old cells would be wrong for the far corners edited next.
    world.StepGeneration();
    world.AcceptColony(*edited);
    world.StepGeneration();
    EXPECT_EQ(Difference(*world.m_pGrid, *expected), "") << "after the edit";

    world.KillAll();
    world.StepGeneration();
    EXPECT_EQ(Difference(*world.m_pGrid, *AllocateGrid()), "") << "after Kill All";
    world.AcceptColony(*edited);
    world.StepGeneration();
    EXPECT_EQ(Difference(*world.m_pGrid, *expected), "") << "after Kill All and the edit";

    world.BeginLoad();
    *world.m_pGrid = *edited;
    // The grid was assigned as a whole without a call of GridChanged, so the load's own two calls
    // must make the next step look at all cells.
    world.FinishLoad();
    world.StepGeneration();
    EXPECT_EQ(Difference(*world.m_pGrid, *expected), "") << "after a load";
}
