// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include "physicalkey.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr double TURN_STEP = 5.0; // degrees, keys and toolbar
constexpr double KEY_SHIFT = 1.0; // world units
constexpr double BUTTON_SHIFT = 5.0; // the toolbar moves five times as far as the keys
constexpr double ZOOM_STEP = 0.1;
constexpr double ZOOM_IN_LIMIT = 2.5; // a candidate scale must stay below this
constexpr double ZOOM_OUT_LIMIT = 0.1; // and above this
constexpr int DRAG_PIXELS_PER_DEGREE = 30;

} // namespace

void CTrellumView::keyPressEvent(QKeyEvent *pEvent)
{
    // Alt with a letter belongs to the menu bar, as on the platforms the keys were laid out for.
    // Shift, Caps Lock and Ctrl make no difference, nor does the layout: the key is the same.
    if (!(pEvent->modifiers() & Qt::AltModifier))
        OnKeyDown(PhysicalKey(*pEvent));
    pEvent->accept();
}

// Every press acts once, auto-repeats included.
void CTrellumView::OnKeyDown(int nKey)
{
    switch (nKey) {
    case Qt::Key_A:
        Turn(m_dAngleY, -TURN_STEP);
        break;
    case Qt::Key_D:
        Turn(m_dAngleY, TURN_STEP);
        break;
    case Qt::Key_W:
        Turn(m_dAngleX, TURN_STEP);
        break;
    case Qt::Key_X:
        Turn(m_dAngleX, -TURN_STEP);
        break;
    case Qt::Key_J:
        Shift(m_dShiftX, KEY_SHIFT);
        break;
    case Qt::Key_K:
        Shift(m_dShiftX, -KEY_SHIFT);
        break;
    case Qt::Key_I:
        Shift(m_dShiftY, KEY_SHIFT);
        break;
    case Qt::Key_M:
        Shift(m_dShiftY, -KEY_SHIFT);
        break;
    case Qt::Key_O:
        Zoom(true);
        break;
    case Qt::Key_P:
        Zoom(false);
        break;
    case Qt::Key_S:
        StepGeneration();
        Invalidate();
        break;
    case Qt::Key_R:
        ToggleRun(false);
        break;
    default:
        break;
    }
}

void CTrellumView::Turn(double &dAngle, double dDelta)
{
    dAngle += dDelta;
    Invalidate();
}

void CTrellumView::Shift(double &dShift, double dDelta)
{
    dShift += dDelta;
    Invalidate();
}

// The same rule for keys and buttons: a step that would reach a limit is refused.
void CTrellumView::Zoom(bool bIn)
{
    const double dCandidate = bIn ? m_dScale + ZOOM_STEP : m_dScale - ZOOM_STEP;
    if (bIn ? dCandidate < ZOOM_IN_LIMIT : dCandidate > ZOOM_OUT_LIMIT) {
        m_dScale = dCandidate;
        Invalidate();
    }
}

void CTrellumView::OnMoveXPlus()
{
    Shift(m_dShiftX, BUTTON_SHIFT);
}

void CTrellumView::OnMoveXMinus()
{
    Shift(m_dShiftX, -BUTTON_SHIFT);
}

void CTrellumView::OnMoveYPlus()
{
    Shift(m_dShiftY, BUTTON_SHIFT);
}

void CTrellumView::OnMoveYMinus()
{
    Shift(m_dShiftY, -BUTTON_SHIFT);
}

void CTrellumView::OnRotateYPlus()
{
    Turn(m_dAngleY, TURN_STEP);
}

void CTrellumView::OnRotateYMinus()
{
    Turn(m_dAngleY, -TURN_STEP);
}

void CTrellumView::OnRotateXPlus()
{
    Turn(m_dAngleX, TURN_STEP);
}

void CTrellumView::OnRotateXMinus()
{
    Turn(m_dAngleX, -TURN_STEP);
}

void CTrellumView::OnZoomIn()
{
    Zoom(true);
}

void CTrellumView::OnZoomOut()
{
    Zoom(false);
}

void CTrellumView::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        const QPoint pos = pEvent->position().toPoint();
        OnLButtonDown(pos.x(), pos.y());
    }
    pEvent->accept();
}

void CTrellumView::mouseMoveEvent(QMouseEvent *pEvent)
{
    const QPoint pos = pEvent->position().toPoint();
    OnMouseMove(pos.x(), pos.y());
    pEvent->accept();
}

void CTrellumView::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonUp();
    pEvent->accept();
}

// A press while a drag is on re-anchors it.
void CTrellumView::OnLButtonDown(int x, int y)
{
    setMouseGrabEnabled(true);
    m_nDragX = x;
    m_nDragY = y;
    m_bDragging = true;
    // The cursor's hot spot is its top-left pixel.
    setCursor(QCursor(QPixmap(QStringLiteral(":/res/idc_rotate.png")), 0, 0));
}

// The anchor stays put: the pointer's offset from it is a turning rate, applied once per move,
// one degree for every whole 30 pixels (the division truncates toward zero).
void CTrellumView::OnMouseMove(int x, int y)
{
    if (!m_bDragging)
        return;
    const int dx = m_nDragX - x;
    const int dy = m_nDragY - y;
    const int nTurnY = dx / DRAG_PIXELS_PER_DEGREE;
    const int nTurnX = dy / DRAG_PIXELS_PER_DEGREE;
    if (nTurnY == 0 && nTurnX == 0)
        return;
    m_dAngleY = m_dAngleY - static_cast<double>(nTurnY);
    m_dAngleX = m_dAngleX - static_cast<double>(nTurnX);
    Invalidate();
}

void CTrellumView::OnLButtonUp()
{
    if (!m_bDragging)
        return;
    setMouseGrabEnabled(false);
    m_bDragging = false;
    // The ordinary cursor comes back with the pointer's next move.
    unsetCursor();
}
