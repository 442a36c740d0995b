// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// One local file named like a colony file; anything else is no colony.
QString DroppedColony(const QDropEvent &event)
{
    const QMimeData *pData = event.mimeData();
    if (!pData || !pData->hasUrls() || !(event.possibleActions() & Qt::CopyAction))
        return {};
    const QList<QUrl> urls = pData->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QFileInfo file(urls.first().toLocalFile());
    if (file.isDir() || file.suffix().compare(QLatin1String("zor"), Qt::CaseInsensitive) != 0)
        return {};
    return file.filePath();
}

// Always a copy: a move would have the program the file came from delete it.
bool TakeAsCopy(QDropEvent &event, bool bTaken)
{
    if (bTaken) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
    return bTaken;
}

} // namespace

void CTrellumView::OnDragOver(QDragMoveEvent &event)
{
    TakeAsCopy(event, !DroppedColony(event).isEmpty());
}

void CTrellumView::OnDropFiles(QDropEvent &event)
{
    const QString path = DroppedColony(event);
    if (!TakeAsCopy(event, !path.isEmpty()))
        return;
    // The other program waits for the drop to be answered, and a damaged file's notice waits for
    // the user: open it afterwards.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenColony(path); }, Qt::QueuedConnection);
}
