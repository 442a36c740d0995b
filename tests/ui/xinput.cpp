// SPDX-License-Identifier: MIT

#include "xinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Sends pointer and key events through the X server over one display connection, opened by the
// constructor and closed by the destructor. Without a display or the XTEST extension the pointer
// stays null, so IsOpen() must be true before Click() or Key() is called.
struct CXInput::Connection
{
    Display *pDisplay = nullptr;
};

CXInput::CXInput()
    : m_pConnection(std::make_unique<Connection>())
{
    m_pConnection->pDisplay = XOpenDisplay(nullptr);
    int nEvent = 0, nError = 0, nMajor = 0, nMinor = 0;
    if (m_pConnection->pDisplay
        && !XTestQueryExtension(m_pConnection->pDisplay, &nEvent, &nError, &nMajor, &nMinor)) {
        XCloseDisplay(m_pConnection->pDisplay);
        m_pConnection->pDisplay = nullptr;
    }
}

CXInput::~CXInput()
{
    if (m_pConnection->pDisplay)
        XCloseDisplay(m_pConnection->pDisplay);
}

bool CXInput::IsOpen() const
{
    return m_pConnection->pDisplay != nullptr;
}

void CXInput::Click(QPoint global, int nButton)
{
    Display *pDisplay = m_pConnection->pDisplay;
    // Screen -1 means the one the pointer is on. The move comes first, so the press lands at the
    // new place.
    XTestFakeMotionEvent(pDisplay, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(pDisplay, nButton, True, CurrentTime);
    XTestFakeButtonEvent(pDisplay, nButton, False, CurrentTime);
    // Xlib buffers requests; the flush sends them now.
    XFlush(pDisplay);
}

void CXInput::Key(const char *pszKeySym)
{
    Display *pDisplay = m_pConnection->pDisplay;
    const KeyCode code = XKeysymToKeycode(pDisplay, XStringToKeysym(pszKeySym));
    XTestFakeKeyEvent(pDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(pDisplay, code, False, CurrentTime);
    XFlush(pDisplay);
}
