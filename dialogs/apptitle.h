// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The application title: the caption of every message box that names none of its own. Unlike
// the frame's caption it has double quotation marks and no trailing space. It is not made the
// application's display name, which the X11 platform would append to every window title. It is
// kept with the dialogs, which the view and the shell build on, so that all three can use it.
inline QString AppTitle()
{
    return QStringLiteral("Zorvex 3D - Трехмерная версия известной математической игры \"Zorvex\"");
}
