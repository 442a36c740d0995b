#pragma once

#include "evolution.h"
#include "evolutionhost.h"
#include "filechooser.h"

#include <QBasicTimer>
#include <QWindow>

#include <memory>

class CMainFrame;
class QOpenGLContext;

// The program's one view: an OpenGL window that owns the world (the grid, the rule and display
// settings, the counter and the running flag, all inherited from CEvolution), the camera and the
// GL context. It is embedded in the main frame with QWidget::createWindowContainer. Its context is
// made current once in Create() and stays current on the user-interface thread for its lifetime.
//
// Frames are drawn only when owed: anything that changes the picture calls Invalidate(), which
// emits frameOwed(); the application's idle hook then calls RenderScene() once the event queue is
// empty and no modal dialog, message box or menu is open.
class CTrellumView : public QWindow, public IEvolutionHost, public CEvolution {
    Q_OBJECT
public:
    explicit CTrellumView(CMainFrame &frame);
    ~CTrellumView() override;

    // Creates the GL context with the closest format to the one asked for and sets the fixed GL
    // state. On failure the user has been told (if there is anything to tell) and false returns.
    bool Create();

    // One complete frame, drawn and presented.
    void RenderScene();
    bool IsFrameOwed() const { return m_bFrameOwed; }
    void Invalidate();

    // Opens a colony file as the Open command does once a path is chosen (also the command line).
    void OpenColony(const QString &path);
    void SetFileChooser(std::unique_ptr<IFileChooser> pChooser);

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

    // Camera and display switches; read by the renderer on every frame.
    bool m_bShowAxes = false;
    bool m_bShowBox = false;
    bool m_bDragging = false;
    int m_nDragX = 0;  // client pixels of the press that started the drag
    int m_nDragY = 0;
    double m_dAngleY = 0.0;  // degrees, unbounded
    double m_dAngleX = 0.0;
    double m_dScale = 1.0;
    double m_dShiftX = 0.0;  // world units (cells are 7 apart)
    double m_dShiftY = 0.0;
    QOpenGLContext *m_hRC = nullptr;

signals:
    void frameOwed();

protected:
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

    void OnKeyDown(int nKey);
    void OnSize(int cx, int cy);
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp();
    void OnTimer();

    CMainFrame &m_frame;
    QBasicTimer m_evolutionTimer;  // TIMER_EVOLUTION
    std::unique_ptr<IFileChooser> m_pFileChooser;
    bool m_bFrameOwed = true;
};
