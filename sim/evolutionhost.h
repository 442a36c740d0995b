// SPDX-License-Identifier: MIT

#pragma once

// What the run control asks of the window around it. The view implements it; tests fake it and
// record the order of the calls. Every call happens on the one user-interface thread.

enum class EvolutionNotice {
    Extinction, // the colony has died out during its evolution
    KillAll, // the user is about to empty the world
};

// Status-bar panes written by the census, in their left-to-right order.
enum CensusPane {
    PANE_POPULATION = 0,
    PANE_MAX_AGE = 1,
    PANE_MIN_AGE = 2,
    PANE_STEP = 3,
};

class IEvolutionHost
{
public:
    // Starts the evolution timer with this period; it ticks until stopped.
    virtual void StartEvolutionTimer(int nPeriodMs) = 0;
    // Stops it; harmless when it is not running.
    virtual void StopEvolutionTimer() = 0;
    // Shows the status bar (hidden until the first census that finds a cell) and lays the frame
    // out.
    virtual void ShowStatusBar() = 0;
    // Gives one of panes 0..3 its stretching style and its figure, drawn at once.
    virtual void SetCensusPane(CensusPane ePane, int nValue) = 0;
    // The RUN pane: shown (normal style) or blank (disabled style).
    virtual void SetRunPaneShown(bool bShown) = 0;
    virtual void SetRunButtonPressed(bool bPressed) = 0;
    virtual void SetRunButtonEnabled(bool bEnabled) = 0;
    // A modal notice; returns once the user has closed it. Timer ticks may arrive meanwhile.
    virtual void ShowNotice(EvolutionNotice eNotice) = 0;

protected:
    ~IEvolutionHost() = default;
};
