// SPDX-License-Identifier: MIT

#include "evolution.h"

CEvolution::CEvolution(IEvolutionHost &host)
    : m_pGrid(AllocateGrid())
    , m_host(host)
{ }

void CEvolution::StepGeneration()
{
    // The counter moves first, so that the census reports the generation just computed.
    ++m_nStep;
    ReportCensus(m_step.Advance(*m_pGrid, m_box, Rules()).census);
}

Census CEvolution::UpdateCensus()
{
    return ReportCensus(TakeCensus(*m_pGrid, m_box));
}

Census CEvolution::ReportCensus(const Census &census)
{
    if (census.nPopulation > 0) {
        m_host.ShowStatusBar();
        m_host.SetCensusPane(PANE_POPULATION, census.nPopulation);
        m_host.SetCensusPane(PANE_MAX_AGE, census.nOldest);
        m_host.SetCensusPane(PANE_MIN_AGE, census.nYoungest);
        m_host.SetCensusPane(PANE_STEP, m_nStep);
    } else if (m_nStep >= 1) {
        // Extinction stop. The timer goes before the notice so that no tick is served under it;
        // the census panes keep the figures of the last census that found a cell.
        m_nStep = 0;
        m_host.StopEvolutionTimer();
        m_bRunning = false;
        m_host.ShowNotice(EvolutionNotice::Extinction);
        m_host.SetRunPaneShown(false);
        m_host.SetRunButtonEnabled(false);
    }
    return census;
}

void CEvolution::ToggleRun(bool bFromButton)
{
    if (m_nStep < 0)
        return;
    if (m_bRunning) {
        m_host.StopEvolutionTimer();
        m_bRunning = false;
        m_host.SetRunPaneShown(false);
        if (bFromButton)
            m_host.SetRunButtonPressed(false);
    } else {
        m_host.StartEvolutionTimer(m_nInterval * 100);
        m_bRunning = true;
        m_host.SetRunPaneShown(true);
        if (bFromButton)
            m_host.SetRunButtonPressed(true);
    }
}

void CEvolution::KillAll()
{
    // The notice comes while the world is still untouched; a running evolution keeps ticking
    // under it and keeps running afterwards.
    m_host.ShowNotice(EvolutionNotice::KillAll);
    ClearGrid(*m_pGrid);
    m_box = GridBox {};
    m_nStep = 0;
}

void CEvolution::AcceptColony(const CellGrid &edited)
{
    if (m_nStep < 0)
        m_nStep = 0;
    *m_pGrid = edited;
    GridChanged();
}

void CEvolution::BeginLoad()
{
    ClearGrid(*m_pGrid);
    m_box = GridBox {};
}

void CEvolution::FinishLoad()
{
    // A loaded colony is generation 0 and may be run, even while a run goes on.
    GridChanged();
    m_nStep = 0;
    m_host.SetRunButtonPressed(false);
    m_host.SetRunButtonEnabled(true);
}

void CEvolution::GridChanged()
{
    m_box = FindBox(*m_pGrid);
}

void CEvolution::StopTimerForDestroy()
{
    m_host.StopEvolutionTimer();
}
