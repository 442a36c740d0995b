// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "census.h"
#include "evolutionhost.h"
#include "generationstep.h"
#include "gridbox.h"
#include "rulesettings.h"

#include <memory>

// The world of the program and its run control, without any window: the grid, the rule and
// display settings, the generation counter and the running flag, and the operations that change
// them. Effects on the timer, the status bar, the run button and the notices go through the host.
//
// States: Unborn (m_nStep == -1, not running), Stopped (m_nStep >= 0, not running),
// Running (m_nStep >= 0, running).
class CEvolution
{
public:
    explicit CEvolution(IEvolutionHost &host);

    // False when the grid could not be allocated; nothing else may be called then.
    bool HasGrid() const { return m_pGrid != nullptr; }

    // One generation: the counter first, then the rule, then the census.
    void StepGeneration();
    // Counts the colony, writes the census panes or performs the extinction stop.
    Census UpdateCensus();
    // Key R (bFromButton false) and the run button (true): only the button follows its own look.
    void ToggleRun(bool bFromButton);
    // Notice first, then the empty world at generation 0. The timer and the panes are left alone.
    void KillAll();
    // The colony editor was confirmed with this grid; the caller runs the census afterwards.
    void AcceptColony(const CellGrid &edited);
    // Empties the world before a colony file is read into m_pGrid.
    void BeginLoad();
    // A colony file has been read into m_pGrid; the caller runs the census afterwards.
    void FinishLoad();
    // m_pGrid was written by other means than the operations here: the rows that hold its cells
    // are found anew, from the whole grid.
    void GridChanged();
    // The view's window goes away: the timer must not outlive it.
    void StopTimerForDestroy();

    RuleSettings Rules() const { return { m_nBirth, m_nDeathLow, m_nDeathHigh, m_nPlane }; }

    std::unique_ptr<CellGrid> m_pGrid;
    bool m_bRunning = false;
    bool m_bSmooth = true; // points drawn round and blended
    int m_nPlane = PLANE_3D;
    int m_nInterval = 5; // evolution timer period in tenths of a second, read at each start
    int m_nPointSize = 6; // pixels
    int m_nStep = -1; // generation on show; -1 until a colony has been made
    int m_nBirth = 9;
    int m_nDeathLow = 3;
    int m_nDeathHigh = 12;

private:
    // Writes the census panes from these figures or performs the extinction stop.
    Census ReportCensus(const Census &census);

    IEvolutionHost &m_host;
    CGenerationStep m_step;
    GridBox m_box; // rows that hold every cell of m_pGrid whose state is not empty
};
