// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <optional>

class CMainFrame;

// What the application does besides running the event loop: start-up, the idle redraw and the
// About command. main() owns the QApplication and one CTrellumApp.
class CTrellumApp : public QObject
{
    Q_OBJECT
public:
    CTrellumApp();
    ~CTrellumApp() override;

    // Creates and shows the main window; opens a colony named on the command line (the first
    // argument after the program's name). False when the program cannot run (no grid, no GL
    // context): the user has been told, and the caller ends with a non-zero status.
    bool InitInstance(const QStringList &arguments);
    // The same with the colony's file name as the system has it, if one was given.
    bool InitInstance(const std::optional<QByteArray> &colonyFile);

    // The idle hook: draws the owed frame unless a modal window or a menu is open (then only
    // the last frame is presented again where the view was exposed), and stops once nothing
    // more is owed, so that an idle program uses no processor time.
    void OnIdle();
    void OnAppAbout();

    CMainFrame *MainFrame() const { return m_pMainWnd.get(); }

private:
    void OnFrameOwed();

    QTranslator m_qtTranslator;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QTimer m_idleTimer; // single shot, interval 0: fires once the event queue is empty
    QTimer m_stillTimer; // retries an owed frame while the picture has to stand still
};
