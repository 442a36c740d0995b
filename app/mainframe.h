#pragma once

#include "evolutionhost.h"

#include <QMainWindow>

class CTrellumView;
class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

// The main window: Russian menu bar, dockable toolbar, status bar of five panes (hidden until the
// first census that finds a cell) and the view filling the rest. Every action, pane and control
// carries its command or resource identifier as its object name (for example "ID_RUN").
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the view (GL context included), the bars, the menus and the accelerators.
    // False when the view could not be created; the user has been told why where there is a text.
    bool Create();

    CTrellumView *View() const { return m_pView; }

    // Used by the view's run control and census.
    void ShowStatusBar();
    void SetPaneText(int nPane, const QString &text);
    void SetRunPaneShown(bool bShown);
    void SetRunButtonPressed(bool bPressed);
    void SetRunButtonEnabled(bool bEnabled);

    QStatusBar *m_wndStatusBar = nullptr;
    QToolBar *m_wndToolBar = nullptr;

signals:
    void aboutRequested();

private:
    CTrellumView *m_pView = nullptr;
    QWidget *m_pViewContainer = nullptr;
    QLabel *m_wndPanes[5] = {};
    QAction *m_pRunAction = nullptr;
};
