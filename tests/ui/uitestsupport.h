// SPDX-License-Identifier: MIT

#pragma once

// Shared pieces of the user-interface tests: a main() that sets the GL format before the
// application exists, a closer for the modal windows a command opens, a modal run of a dialog
// that a test acts on, lookups of a window's controls, a file chooser that answers at once, and
// a running program to drive.

#include "filechooser.h"
#include "mainframe.h"
#include "trellumapp.h"
#include "trellumview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#define ZORVEX_UI_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QSurfaceFormat::setDefaultFormat(CTrellumView::RequestedFormat());                         \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QApplication app(argc, argv);                                                              \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// What a modal window looked like when it was closed.
struct ModalSeen
{
    QString className;
    QString title;
    QString text; // a message box's text
    QMessageBox::Icon eIcon = QMessageBox::NoIcon;
    QWidget *pParent = nullptr;
};

// Closes every modal window that opens while it lives and records each, in the order they
// opened. A window is left open for nHoldMs first (the event loop keeps running meanwhile, and a
// window opened on top of it is handled the same way); the hook then sees the program while the
// window is still up. A window is seen within about 10 ms of opening.
class CModalCloser : public QObject
{
public:
    explicit CModalCloser(int nHoldMs = 0)
        : m_nHoldMs(nHoldMs)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &CModalCloser::Poll);
        m_poll.start();
    }

    std::function<void(const ModalSeen &)> onOpen; // called once the window is seen open
    std::function<void(const ModalSeen &)> onClose; // called just before it is closed
    const QList<ModalSeen> &Seen() const { return m_seen; }

private:
    void Poll()
    {
        QWidget *pModal = QApplication::activeModalWidget();
        if (!pModal)
            return;
        if (!m_open.contains(pModal)) {
            ModalSeen seen;
            seen.className = QString::fromLatin1(pModal->metaObject()->className());
            seen.title = pModal->windowTitle();
            seen.pParent = pModal->parentWidget();
            if (auto *pBox = qobject_cast<QMessageBox *>(pModal)) {
                seen.text = pBox->text();
                seen.eIcon = pBox->icon();
            }
            m_open.insert(pModal, m_seen.size());
            m_seen.append(seen);
            m_since.insert(pModal, QDeadlineTimer(m_nHoldMs));
            if (onOpen)
                onOpen(seen);
            return;
        }
        if (!m_since.value(pModal).hasExpired())
            return;
        const ModalSeen seen = m_seen.at(m_open.value(pModal));
        m_open.remove(pModal);
        m_since.remove(pModal);
        if (onClose)
            onClose(seen);
        if (auto *pBox = qobject_cast<QMessageBox *>(pModal))
            pBox->button(QMessageBox::Ok)->click();
        else if (auto *pDialog = qobject_cast<QDialog *>(pModal))
            pDialog->reject();
    }

    QTimer m_poll;
    int m_nHoldMs;
    QHash<QWidget *, qsizetype> m_open;
    QHash<QWidget *, QDeadlineTimer> m_since;
    QList<ModalSeen> m_seen;
};

// Runs dlg modally, as the program does, and calls act once dlg is the active modal window; act
// is expected to end it. A dialog still open after 5 s is ended with -1, a result no test expects.
inline int ExecActing(QDialog &dlg, const std::function<void()> &act)
{
    QTimer::singleShot(0, &dlg, [&dlg, act] {
        if (QApplication::activeModalWidget() == &dlg)
            act();
    });
    QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(-1); });
    return dlg.exec();
}

// The child of a window with that object name and class, or null.
template<class T> T *Child(const QWidget &parent, const char *pszName)
{
    return parent.findChild<T *>(QString::fromLatin1(pszName));
}

// The controls of a window that take the keyboard but give a screen reader no name, each as
// "object name (class)", separated by commas; empty when every one has a name.
inline QString UnnamedControls(const QWidget &window)
{
    QStringList unnamed;
    for (QWidget *pControl : window.findChildren<QWidget *>()) {
        if (pControl->focusPolicy() == Qt::NoFocus || !pControl->isVisible())
            continue;
        if (QAccessible::queryAccessibleInterface(pControl)->text(QAccessible::Name).isEmpty())
            unnamed.append(QStringLiteral("%1 (%2)").arg(
                pControl->objectName(), QString::fromLatin1(pControl->metaObject()->className())));
    }
    return unnamed.join(QStringLiteral(", "));
}

// The frames a dialog draws for itself, in the order they were made: its plain QFrame children,
// not the labels and controls that derive from QFrame.
inline QList<QFrame *> PlainFrames(const QWidget &dialog)
{
    QList<QFrame *> frames;
    for (QFrame *pFrame : dialog.findChildren<QFrame *>())
        if (pFrame->metaObject() == &QFrame::staticMetaObject)
            frames.append(pFrame);
    return frames;
}

// Answers the Save and Open commands with fixed paths; an empty path is a cancelled dialog.
class CFakeChooser final : public IFileChooser
{
public:
    QString ChooseSaveFile(QWidget *pParent) override
    {
        ++nSaveAsked;
        pLastParent = pParent;
        return savePath;
    }
    QString ChooseOpenFile(QWidget *pParent) override
    {
        ++nOpenAsked;
        pLastParent = pParent;
        return openPath;
    }

    QString savePath;
    QString openPath;
    int nSaveAsked = 0;
    int nOpenAsked = 0;
    QWidget *pLastParent = nullptr;
};

// The program as main() starts it, with a fake file chooser, shown, active and with the view
// holding the keyboard focus, its first frame drawn.
struct RunningProgram
{
    std::unique_ptr<CTrellumApp> pApp;
    CMainFrame *pFrame = nullptr;
    CTrellumView *pView = nullptr;
    CFakeChooser *pChooser = nullptr;

    bool Start(const QStringList &arguments = { QStringLiteral("zorvex3d") })
    {
        pApp = std::make_unique<CTrellumApp>();
        if (!pApp->InitInstance(arguments))
            return false;
        pFrame = pApp->MainFrame();
        pView = pFrame->View();
        auto pFake = std::make_unique<CFakeChooser>();
        pChooser = pFake.get();
        pView->SetFileChooser(std::move(pFake));
        pFrame->activateWindow();
        if (!QTest::qWaitForWindowActive(pFrame) || !QTest::qWaitForWindowExposed(pView))
            return false;
        pView->requestActivate();
        return QTest::qWaitFor(
            [this] { return QGuiApplication::focusWindow() == pView && !pView->IsFrameOwed(); });
    }
};

inline void PutCell(CTrellumView &view, int x, int y, int z, int nAge = 0, int nState = CELL_ALIVE)
{
    CellAt(*view.m_pGrid, x, y, z) = Cell { nState, nAge };
    view.GridChanged();
}
