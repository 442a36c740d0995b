// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where a dialog opens: its frame centred on the frame of its owner (the window of its parent,
// else the active window, else the screen), then moved, where it would stick out, until the whole
// frame lies inside the available area of the owner's screen; a dialog larger than that area keeps
// its top-left corner inside, so that its caption can always be grabbed.
//
// Call it as the dialog is shown, before the window manager has framed it. Until then the frame is
// taken to be as thick as the owner's; once the dialog's own frame is known (its first paint), the
// dialog is placed again, once, if that frame is different.
void PlaceOnOwner(QWidget &dialog);

// The top-left corner of a frame of frameSize centred on centre and kept inside area.
QPoint FramePlace(QSize frameSize, QPoint centre, const QRect &area);
