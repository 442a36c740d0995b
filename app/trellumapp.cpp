// SPDX-License-Identifier: MIT

#include "trellumapp.h"

#include "aboutdialog.h"
#include "mainframe.h"
#include "trellumview.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// How often an owed frame is tried again while a dialog, a message box or a menu is open.
constexpr int STILL_RETRY_MS = 50;

} // namespace

CTrellumApp::CTrellumApp()
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &CTrellumApp::OnIdle);
    m_stillTimer.setSingleShot(true);
    m_stillTimer.setInterval(STILL_RETRY_MS);
    connect(&m_stillTimer, &QTimer::timeout, this, &CTrellumApp::OnFrameOwed);
}

// The frame, and with it the view (which stops the evolution timer and releases the GL
// context), goes before the application object.
CTrellumApp::~CTrellumApp() = default;

bool CTrellumApp::InitInstance(const QStringList &arguments)
{
    std::optional<QByteArray> colonyFile;
    if (arguments.size() > 1)
        colonyFile = QFile::encodeName(arguments.at(1));
    return InitInstance(colonyFile);
}

bool CTrellumApp::InitInstance(const std::optional<QByteArray> &colonyFile)
{
    // Qt's own texts (standard buttons, file dialogs) in Russian like the rest of the program.
    if (m_qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);

    QIcon icon(QStringLiteral(":/res/idr_main_32.png"));
    icon.addFile(QStringLiteral(":/res/idr_main_16.png"));
    QApplication::setWindowIcon(icon);

    m_pMainWnd = std::make_unique<CMainFrame>();
    if (!m_pMainWnd->Create()) {
        m_pMainWnd.reset();
        return false;
    }
    connect(m_pMainWnd.get(), &CMainFrame::aboutRequested, this, &CTrellumApp::OnAppAbout);
    connect(m_pMainWnd->View(), &CTrellumView::frameOwed, this, &CTrellumApp::OnFrameOwed);
    m_pMainWnd->show();
    m_pMainWnd->View()->requestActivate();

    if (colonyFile)
        m_pMainWnd->View()->OpenColony(*colonyFile);
    OnFrameOwed();
    return true;
}

void CTrellumApp::OnFrameOwed()
{
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

void CTrellumApp::OnIdle()
{
    CTrellumView *pView = m_pMainWnd ? m_pMainWnd->View() : nullptr;
    if (!pView || !pView->IsFrameOwed())
        return;
    // The picture stands still under a modal window or a menu; it catches up once they close.
    // Whatever uncovers part of it meanwhile gets that part of the last frame back.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        pView->RepaintLastFrame();
        m_stillTimer.start();
        return;
    }
    // A window that is not exposed draws nothing; its next expose owes the frame again.
    pView->RenderScene();
}

void CTrellumApp::OnAppAbout()
{
    CAboutDialog dlg(m_pMainWnd.get());
    dlg.exec();
}
