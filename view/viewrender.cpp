// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include <QOpenGLContext>

#include <GL/gl.h>

namespace {

// Cell (x, y, z) is drawn at (CELL_ORIGIN + CELL_SPACING * x, ...): -243 to 240 on each axis.
constexpr float CELL_ORIGIN = -243.0f;
constexpr float CELL_SPACING = 7.0f;
// The blue share per generation of age; from age 15 on the colour is full cyan.
constexpr float AGE_BLUE = 1.0f / 15.0f;

} // namespace

void CTrellumView::RenderScene()
{
    if (!BeginFrame())
        return;
    DrawFrame();
    // Kept for the times the picture has to stand still while part of the window is uncovered.
    const QSize size = this->size() * devicePixelRatio();
    if (m_lastFrame.size() != size)
        m_lastFrame = QImage(size, QImage::Format_RGBA8888);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, m_lastFrame.bits());
    m_hRC->swapBuffers(this);
    m_bRepaintOwed = false;
}

QImage CTrellumView::GrabFrame()
{
    const int nFrames = m_nFramesDrawn;
    RenderScene();
    if (m_nFramesDrawn == nFrames)
        return {};
    // GL rows run bottom to top.
    return m_lastFrame.mirrored();
}

void CTrellumView::RepaintLastFrame()
{
    if (!m_bRepaintOwed || !BeginFrame())
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_lastFrame.isNull()) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // The bottom left corner, then up so that the frame keeps to the top left should the
        // window have been resized since.
        glRasterPos2f(-1, -1);
        const int nHeight = (size() * devicePixelRatio()).height();
        glBitmap(0, 0, 0, 0, 0, static_cast<GLfloat>(nHeight - m_lastFrame.height()), nullptr);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDrawPixels(m_lastFrame.width(), m_lastFrame.height(), GL_RGBA, GL_UNSIGNED_BYTE,
            m_lastFrame.constBits());
        glEnable(GL_DEPTH_TEST);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glFinish();
    m_hRC->swapBuffers(this);
    m_bRepaintOwed = false;
}

bool CTrellumView::BeginFrame()
{
    if (!isExposed() || !MakeCurrent())
        return false;
    // Mesa's software rasteriser takes a window's size when the context is first bound and
    // afterwards only after each swap. The window had its default size then, so one cleared
    // buffer is presented before the first picture, which is then drawn at the real size.
    if (!m_bSwapped) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_hRC->swapBuffers(this);
        m_bSwapped = true;
    }
    return true;
}

void CTrellumView::DrawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4d(1, 1, 1, 1);
    if (m_bSmooth) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_BLEND);
    }

    glPushMatrix();
    glRotated(m_dAngleY, 0, 1, 0);
    glRotated(m_dAngleX, 1, 0, 0);
    glScaled(m_dScale, m_dScale, m_dScale);
    glTranslated(m_dShiftX, m_dShiftY, 0);
    glPushMatrix();

    // Sizes are the program's pixels; the GL counts the device's, which a high-density screen
    // packs several to one of ours.
    const float fPixel = static_cast<float>(devicePixelRatio());
    if (m_bShowBox) {
        // One of our pixels wide; before the first frame's axes the GL would have one of its own.
        glLineWidth(fPixel);
        DrawWireCube(500);
    }
    glPointSize(static_cast<float>(m_nPointSize) * fPixel);
    if (m_bShowAxes) {
        glLineWidth(2 * fPixel);
        glBegin(GL_LINES);
        glColor3f(1, 0, 0);
        glVertex3f(250, 0, 0);
        glVertex3f(-250, 0, 0);
        glColor3f(0, 1, 0);
        glVertex3f(0, 250, 0);
        glVertex3f(0, -250, 0);
        glColor3f(0, 0, 1);
        glVertex3f(0, 0, 250);
        glVertex3f(0, 0, -250);
        glEnd();
    }
    glLineWidth(fPixel);

    glBegin(GL_POINTS);
    const Cell *pCell = m_pGrid->cells;
    for (int x = 0; x < GRID_SIDE; ++x) {
        const float fx = CELL_ORIGIN + CELL_SPACING * static_cast<float>(x);
        for (int y = 0; y < GRID_SIDE; ++y) {
            const float fy = CELL_ORIGIN + CELL_SPACING * static_cast<float>(y);
            for (int z = 0; z < GRID_SIDE; ++z, ++pCell) {
                if (pCell->nState == CELL_EMPTY)
                    continue;
                glColor3f(0, 1, static_cast<float>(pCell->nAge) * AGE_BLUE);
                glVertex3f(fx, fy, CELL_ORIGIN + CELL_SPACING * static_cast<float>(z));
            }
        }
    }
    glEnd();

    glFinish();
    glPopMatrix();
    glPopMatrix();

    m_bFrameOwed = false;
    ++m_nFramesDrawn;
}

// The twelve edges of an axis-aligned cube centred on the origin, in the current colour and line
// width. No normal is given, so the points' lighting is the same with and without the cube.
void CTrellumView::DrawWireCube(double dSize)
{
    const double h = dSize / 2;
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        const double a = (i & 1) ? h : -h;
        const double b = (i & 2) ? h : -h;
        glVertex3d(-h, a, b); // edges along X
        glVertex3d(h, a, b);
        glVertex3d(a, -h, b); // along Y
        glVertex3d(a, h, b);
        glVertex3d(a, b, -h); // along Z
        glVertex3d(a, b, h);
    }
    glEnd();
}
