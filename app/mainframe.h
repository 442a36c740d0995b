// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

class CAcceleratorTable;
class CTrellumView;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QWindow;

// The main window: Russian menu bar, dockable toolbar, status bar of five panes (hidden until the
// first census that finds a cell) and the view filling the rest. Every action, toolbar button,
// pane and accelerator carries its command or resource identifier as its object name (for
// example "ID_RUN"). The status bar is no message bar: status tips never reach it.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the view (GL context included), the bars, the menus and the accelerators.
    // False when the view could not be created; the user has been told why.
    bool Create();

    CTrellumView *View() const { return m_pView; }
    QWidget *ViewContainer() const { return m_pViewContainer; }

    // Used by the view's run control and census. Panes are numbered 0..4 from the left.
    void ShowStatusBar();
    // Gives one of panes 0..3 the stretching style (at least 20 pixels) and its text, drawn now.
    void SetCensusPane(int nPane, const QString &text);
    // Pane 4: "RUN" shown, or the pane kept blank.
    void SetRunPaneShown(bool bShown);
    void SetRunButtonPressed(bool bPressed);
    void SetRunButtonEnabled(bool bEnabled);

    // No menu of bars to hide: the frame has no context menu.
    QMenu *createPopupMenu() override { return nullptr; }

    QStatusBar *m_wndStatusBar = nullptr;
    QToolBar *m_wndToolBar = nullptr;

signals:
    void aboutRequested();

protected:
    bool event(QEvent *pEvent) override;
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    void CreateStatusBar();
    void CreateToolBar();
    void CreateMenuBar();
    QAction *MakeAction(const char *pszId, const QString &text);
    void OnRunButton();
    void KeepOuterSize();
    void OnFocusWindowChanged(QWindow *pWindow);
    void GiveFocusToView();
    bool IsBarWindow(const QWindow *pWindow) const;

    CTrellumView *m_pView = nullptr;
    QWidget *m_pViewContainer = nullptr;
    QHBoxLayout *m_pPaneLayout = nullptr;
    QLabel *m_wndPanes[5] = {};
    bool m_bPaneStretched[4] = {};
    QAction *m_pRunAction = nullptr;
    QAction *m_pOpenAction = nullptr;
    QAction *m_pSaveAction = nullptr;
    QAction *m_pAboutAction = nullptr;
    QWidget *m_pAboutButton = nullptr;
    std::unique_ptr<CAcceleratorTable> m_pAccelerators;
    bool m_bRunPressed = false; // what the run control last asked the button to show
    QElapsedTimer m_sinceShown;
    bool m_bOuterSized = false;
};
