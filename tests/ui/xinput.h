// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

#include <memory>

// Real input through the X server (its XTEST extension), for what only the window system's own
// path shows: a click activates the window under the pointer, and a key goes to the window that
// holds the X input focus. X's headers stay in xinput.cpp: their macros clash with Qt's names.
class CXInput
{
public:
    CXInput(); // its own connection to $DISPLAY
    ~CXInput();

    bool IsOpen() const;
    // Moves the pointer to a point of the screen, then presses and releases the button there
    // (1 left, 3 right).
    void Click(QPoint global, int nButton = 1);
    // Presses and releases the key that gives the X key symbol of that name ("a", "Escape").
    void Key(const char *pszKeySym);

private:
    struct Connection;
    std::unique_ptr<Connection> m_pConnection;
};
