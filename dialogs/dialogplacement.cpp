// SPDX-License-Identifier: MIT

#include "dialogplacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QMargins FrameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom());
}

QWidget *Owner(const QWidget &dialog)
{
    QWidget *pOwner
        = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    return pOwner && pOwner != &dialog && pOwner->isVisible() ? pOwner : nullptr;
}

// Puts the dialog's client area where a frame of the given thickness ends up centred and inside.
void Place(QWidget &dialog, const QMargins &frame)
{
    const QWidget *pOwner = Owner(dialog);
    const QScreen *pScreen = pOwner ? pOwner->screen() : dialog.screen();
    if (!pScreen)
        return;
    const QRect area = pScreen->availableGeometry();
    const QPoint centre = pOwner ? pOwner->frameGeometry().center() : area.center();
    const QSize frameSize = dialog.size().grownBy(frame);
    const QPoint client = FramePlace(frameSize, centre, area) + QPoint(frame.left(), frame.top());
    if (client != dialog.geometry().topLeft())
        dialog.setGeometry(QRect(client, dialog.size()));
}

// Once the window manager has framed the dialog, places it again by its own frame.
class CFramedWatcher : public QObject
{
public:
    CFramedWatcher(QWidget &dialog, const QMargins &assumed)
        : QObject(&dialog)
        , m_assumed(assumed)
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *pObject, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            pObject->removeEventFilter(this);
            // The first paint follows the mapping, by which time the window manager has said
            // how thick its frame is; the geometry is read once this paint is done.
            QTimer::singleShot(0, this, [this] {
                auto *pDialog = static_cast<QWidget *>(parent());
                const QMargins frame = FrameMargins(*pDialog);
                if (pDialog->isVisible() && frame != m_assumed && !frame.isNull())
                    Place(*pDialog, frame);
                deleteLater();
            });
        }
        return false;
    }

private:
    QMargins m_assumed;
};

} // namespace

QPoint FramePlace(QSize frameSize, QPoint centre, const QRect &area)
{
    QPoint at(centre.x() - frameSize.width() / 2, centre.y() - frameSize.height() / 2);
    // Right and bottom first, so that the top-left corner wins where the frame cannot fit.
    at.setX(std::max(std::min(at.x(), area.right() + 1 - frameSize.width()), area.left()));
    at.setY(std::max(std::min(at.y(), area.bottom() + 1 - frameSize.height()), area.top()));
    return at;
}

void PlaceOnOwner(QWidget &dialog)
{
    QMargins frame = FrameMargins(dialog);
    if (frame.isNull())
        if (const QWidget *pOwner = Owner(dialog))
            frame = FrameMargins(*pOwner);
    Place(dialog, frame);
    new CFramedWatcher(dialog, frame);
}
