// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>

class QWidget;
class QWindow;

// Screen readers see a widget by its class, and a widget the program draws on itself says
// nothing of what it is. This gives such a widget a role of its own (Graphic for the picture,
// Canvas for a board one draws on). When pKeyboardWindow is given, that window holds the
// keyboard for the widget (an embedded window): the widget is told focusable, focused while that
// window has the focus, and announces the focus when the window takes it.
void SetAccessibleRole(
    QWidget &widget, QAccessible::Role eRole, QWindow *pKeyboardWindow = nullptr);
