// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include "apptitle.h"
#include "mainframe.h"

#include <QDropEvent>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QTimerEvent>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Sets up and tears down the window's GL context and carries calls between the evolution, Qt and
// the main frame. The constructor sets the surface format; Create() then makes the platform
// window, the context and the fixed GL state, in that order. OnDestroy() releases the context when
// the platform surface goes or, at the latest, from the destructor. Resizes, timer ticks and
// display commands apply their change and ask for a frame through Invalidate(), which draws
// nothing itself.
const QString NOTICE_CAPTION = QStringLiteral("Zorvex");
const QString TEXT_EXTINCTION = QStringLiteral("К сожалению все умерли!");
const QString TEXT_KILL_ALL = QStringLiteral("Убийца! Убийца!! Убийца!!!");
const QString TEXT_NO_MEMORY = QStringLiteral("Error: Недостаточно паямяти");
const QString TEXT_BAD_FORMAT = QStringLiteral("С заданным форматом пикселей работать нельзя");
const QString TEXT_NO_CONTEXT = QStringLiteral("Не удалось создать контекст OpenGL: "
                                               "программа не может рисовать и будет закрыта.");

// SetCensusPane() indexes this array with the CensusPane value, so the rows must keep the order of
// that enum. Index 3 with the value 12 gives "Шаг 12".
const QString PANE_FORMATS[] = {
    QStringLiteral("Популяция %1"),
    QStringLiteral("Макс. возраст %1"),
    QStringLiteral("Мин. возраст %1"),
    QStringLiteral("Шаг %1"),
};

void ShowAppMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

// IEvolutionHost comes before CEvolution in the list of bases, so the host reference handed over
// here names a base already constructed. Without a grid the object still comes into being; the
// user is told here, and Create() then fails without a second message.
CTrellumView::CTrellumView(CMainFrame &frame)
    : CEvolution(static_cast<IEvolutionHost &>(*this))
    , m_frame(frame)
    , m_pFileChooser(std::make_unique<CDialogFileChooser>())
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(RequestedFormat());
    if (!HasGrid())
        ShowAppMessage(TEXT_NO_MEMORY);
}

// By the time ~QWindow runs, events no longer reach this class's event(), so the context and timer
// must be dealt with here, while the members still exist.
CTrellumView::~CTrellumView()
{
    OnDestroy();
}

QSurfaceFormat CTrellumView::RequestedFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    // 32 bits is rarely offered; the closest match (24 on Mesa) serves as well.
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

bool CTrellumView::Create()
{
    if (!HasGrid())
        return false;
    create();
    // create() returns nothing; a missing platform handle is the sign that it failed.
    if (!handle()) {
        ShowAppMessage(TEXT_BAD_FORMAT);
        return false;
    }
    auto pContext = std::make_unique<QOpenGLContext>();
    pContext->setFormat(requestedFormat());
    // Without the fixed-function pipeline nothing could be drawn: a core or ES context is as
    // good as none.
    if (!pContext->create() || pContext->isOpenGLES()
        || pContext->format().profile() == QSurfaceFormat::CoreProfile
        || !pContext->makeCurrent(this)) {
        ShowAppMessage(TEXT_NO_CONTEXT);
        return false;
    }
    // Until this point the unique_ptr frees the context on each early return; from here
    // OnDestroy() owns the deletion. MakeCurrent() refuses while m_hRC is null, so it must be set
    // before OnSize() below.
    m_hRC = pContext.release();
    SetupGLState();
    // OnSize() drops any resize that arrives before the context exists, so the viewport and
    // projection are set here once. GL counts device pixels: 500 by 400 at a ratio of 2 becomes
    // 1000 by 800.
    const QSize size = this->size() * devicePixelRatio();
    OnSize(size.width(), size.height());
    return true;
}

// Ours is the only context the program draws with, made current once. Qt may still make another
// current behind our back (a backing store or a dialog of its own), so every piece of GL work
// checks first; the check costs one thread-local read.
bool CTrellumView::MakeCurrent()
{
    if (!m_hRC)
        return false;
    if (QOpenGLContext::currentContext() == m_hRC)
        return true;
    return m_hRC->makeCurrent(this);
}

void CTrellumView::SetupGLState()
{
    glEnable(GL_DEPTH_TEST);
    // With lighting on, glColor would have no effect on the surfaces unless it fed the material.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat ambient[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}

void CTrellumView::OnDestroy()
{
    if (m_hRC) {
        // Only our own context is released; one that Qt has made current meanwhile is left alone.
        if (QOpenGLContext::currentContext() == m_hRC)
            m_hRC->doneCurrent();
        delete m_hRC;
        m_hRC = nullptr;
    }
    // Outside the test above, so it also runs when no context was ever created.
    StopTimerForDestroy();
}

bool CTrellumView::event(QEvent *pEvent)
{
    switch (pEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        OnDragOver(*static_cast<QDragMoveEvent *>(pEvent));
        return true;
    case QEvent::Drop:
        OnDropFiles(*static_cast<QDropEvent *>(pEvent));
        return true;
    default:
        break;
    }
    // The context goes with the platform window, before the window itself is gone.
    if (pEvent->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(pEvent)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        OnDestroy();
    return QWindow::event(pEvent);
}

void CTrellumView::exposeEvent(QExposeEvent *)
{
    // Expose events also arrive when the window is hidden, and those owe nothing. Otherwise both
    // debts are noted: the last frame again, and a new one.
    if (isExposed()) {
        m_bRepaintOwed = true;
        Invalidate();
    }
}

void CTrellumView::resizeEvent(QResizeEvent *pEvent)
{
    const QSize size = pEvent->size() * devicePixelRatio();
    OnSize(size.width(), size.height());
}

void CTrellumView::OnSize(int cx, int cy)
{
    if (!MakeCurrent())
        return;
    glViewport(0, 0, cx, cy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume is fixed whatever the window's shape: at 1000 by 500 pixels a world unit is 2
    // pixels wide and 1 high. The look-at then moves the scene 5 units back, so z from -995 to
    // 1005 is kept.
    glOrtho(-250, 250, -250, 250, -1000, 1000);
    // The look-at belongs to the projection: the model-view matrix stays the identity between
    // frames.
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    Invalidate();
}

void CTrellumView::Invalidate()
{
    // Set before the signal, so a slot that asks IsFrameOwed() already sees true.
    m_bFrameOwed = true;
    emit frameOwed();
}

void CTrellumView::timerEvent(QTimerEvent *pEvent)
{
    if (pEvent->timerId() == m_evolutionTimer.timerId())
        OnTimer();
    else
        QWindow::timerEvent(pEvent);
}

void CTrellumView::OnTimer()
{
    StepGeneration();
    Invalidate();
}

void CTrellumView::StartEvolutionTimer(int nPeriodMs)
{
    // Starting a QBasicTimer that is running restarts it with the new period. Qt's default coarse
    // timer may stray by about 5 percent from it.
    m_evolutionTimer.start(nPeriodMs, Qt::PreciseTimer, this);
}

void CTrellumView::StopEvolutionTimer()
{
    m_evolutionTimer.stop();
}

void CTrellumView::ShowStatusBar()
{
    m_frame.ShowStatusBar();
}

void CTrellumView::SetCensusPane(CensusPane ePane, int nValue)
{
    m_frame.SetCensusPane(ePane, PANE_FORMATS[ePane].arg(nValue));
}

void CTrellumView::SetRunPaneShown(bool bShown)
{
    m_frame.SetRunPaneShown(bShown);
}

void CTrellumView::SetRunButtonPressed(bool bPressed)
{
    m_frame.SetRunButtonPressed(bPressed);
}

void CTrellumView::SetRunButtonEnabled(bool bEnabled)
{
    m_frame.SetRunButtonEnabled(bEnabled);
}

void CTrellumView::ShowNotice(EvolutionNotice eNotice)
{
    // Any notice other than Extinction gets the kill-all text, so a new enum value needs its own
    // case here. exec() runs a nested event loop, and the caller goes on only when the box is
    // closed.
    const QString &text = eNotice == EvolutionNotice::Extinction ? TEXT_EXTINCTION : TEXT_KILL_ALL;
    QMessageBox box(QMessageBox::Information, NOTICE_CAPTION, text, QMessageBox::Ok, &m_frame);
    box.exec();
}

void CTrellumView::OnScreenCoordinate()
{
    m_bShowAxes = !m_bShowAxes;
    Invalidate();
}

void CTrellumView::OnScreenBox()
{
    m_bShowBox = !m_bShowBox;
    Invalidate();
}

void CTrellumView::OnKillAll()
{
    KillAll();
    Invalidate();
}

void CTrellumView::OnRun()
{
    ToggleRun(true);
}
