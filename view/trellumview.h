// SPDX-License-Identifier: MIT

#pragma once

#include "evolution.h"
#include "evolutionhost.h"
#include "filechooser.h"

#include <QBasicTimer>
#include <QImage>
#include <QSurfaceFormat>
#include <QWindow>

#include <memory>

class CMainFrame;
class QDragMoveEvent;
class QDropEvent;
class QOpenGLContext;

// The program's one view: an OpenGL window that owns the world (the grid, the rule and display
// settings, the counter and the running flag, all inherited from CEvolution), the camera and the
// GL context. It is embedded in the main frame with QWidget::createWindowContainer. Its context is
// made current once in Create() and stays current on the user-interface thread for its lifetime.
//
// Frames are drawn only when owed: anything that changes the picture calls Invalidate(), which
// emits frameOwed(); the application's idle hook then calls RenderScene() once the event queue is
// empty and no modal dialog, message box or menu is open. Meanwhile the picture stands still, but
// a part of the window that is uncovered gets its part of the last frame back (RepaintLastFrame).
//
// Sources: trellumview.cpp (surface, run control, commands), viewrender.cpp (the frame),
// viewnavigation.cpp (keys, mouse, camera commands), viewfile.cpp (Open and Save), viewdrop.cpp
// (colony files dropped on the window).
class CTrellumView : public QWindow, public IEvolutionHost, public CEvolution
{
    Q_OBJECT
public:
    explicit CTrellumView(CMainFrame &frame);
    ~CTrellumView() override;

    // The format asked for: RGBA 8/8/8 without alpha, depth, double buffer, and a context that
    // keeps the fixed-function pipeline (a bare 3.3 compatibility request yields core on Mesa).
    // main() makes it the default before the QApplication exists.
    static QSurfaceFormat RequestedFormat();

    // Creates the platform window and the GL context, makes it current and sets the fixed GL
    // state. On failure the user has been told and false returns; the view is unusable then.
    bool Create();

    // One complete frame, drawn and presented. Does nothing while the window is not exposed.
    void RenderScene();
    // Draws a frame like RenderScene and returns the back buffer as it stands before the swap.
    QImage GrabFrame();
    // Presents the last frame drawn again, as it was, when the window has been exposed since:
    // the picture while it has to stand still. Draws no new frame.
    void RepaintLastFrame();
    bool IsRepaintOwed() const { return m_bRepaintOwed; }
    bool IsFrameOwed() const { return m_bFrameOwed; }
    int FramesDrawn() const { return m_nFramesDrawn; }
    void Invalidate();

    // The Open command once a path is chosen (also the colony named on the command line).
    void OpenColony(const QString &path);
    // The same for a name as the system has it, bytes that need not be valid UTF-8 (from the
    // command line, from a drop).
    void OpenColony(const QByteArray &fileName);
    // The Save command once a path is chosen. False when the file could not be written; the
    // user has been told and an existing file is left as it was.
    bool SaveColony(const QString &path);
    void SetFileChooser(std::unique_ptr<IFileChooser> pChooser);

    // A drag over the window, the view or the frame's bars: taken, as a copy, only when it
    // carries one colony file. The drop opens it as Open would, once the drop is answered.
    void OnDragOver(QDragMoveEvent &event);
    void OnDropFiles(QDropEvent &event);

    // Command handlers.
    void OnFileOpen();
    void OnFileSave();
    void OnScreenCoordinate();
    void OnScreenBox();
    void OnCreateColony();
    void OnKillAll();
    void OnChangeParameters();
    void OnRun();
    void OnMoveXPlus();
    void OnMoveXMinus();
    void OnMoveYPlus();
    void OnMoveYMinus();
    void OnRotateYPlus();
    void OnRotateYMinus();
    void OnRotateXPlus();
    void OnRotateXMinus();
    void OnZoomIn();
    void OnZoomOut();

    bool IsEvolutionTimerActive() const { return m_evolutionTimer.isActive(); }

    // Camera and display switches; read by the renderer on every frame.
    bool m_bShowAxes = false;
    bool m_bShowBox = false;
    bool m_bDragging = false;
    int m_nDragX = 0; // client pixels of the press that started the drag
    int m_nDragY = 0;
    double m_dAngleY = 0.0; // degrees, unbounded
    double m_dAngleX = 0.0;
    double m_dScale = 1.0;
    double m_dShiftX = 0.0; // world units (cells are 7 apart)
    double m_dShiftY = 0.0;
    QOpenGLContext *m_hRC = nullptr;

signals:
    void frameOwed();

protected:
    bool event(QEvent *pEvent) override;
    void exposeEvent(QExposeEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void timerEvent(QTimerEvent *pEvent) override;

private:
    // IEvolutionHost: the timer and the notices are the view's; the bars are the frame's.
    void StartEvolutionTimer(int nPeriodMs) override;
    void StopEvolutionTimer() override;
    void ShowStatusBar() override;
    void SetCensusPane(CensusPane ePane, int nValue) override;
    void SetRunPaneShown(bool bShown) override;
    void SetRunButtonPressed(bool bPressed) override;
    void SetRunButtonEnabled(bool bEnabled) override;
    void ShowNotice(EvolutionNotice eNotice) override;

    bool MakeCurrent();
    bool BeginFrame();
    void SetupGLState();
    void DrawFrame();
    void DrawWireCube(double dSize);
    void OnDestroy();

    void OnKeyDown(int nKey);
    void OnSize(int cx, int cy);
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp();
    void OnTimer();
    void Zoom(bool bIn);
    void Turn(double &dAngle, double dDelta);
    void Shift(double &dShift, double dDelta);

    CMainFrame &m_frame;
    QBasicTimer m_evolutionTimer; // TIMER_EVOLUTION
    std::unique_ptr<IFileChooser> m_pFileChooser;
    bool m_bFrameOwed = true;
    bool m_bRepaintOwed = false; // exposed since the last frame was presented
    QImage m_lastFrame; // the last frame drawn, rows bottom to top as the GL reads them
    int m_nFramesDrawn = 0;
    bool m_bSwapped = false;
};
