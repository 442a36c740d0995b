// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace {

// One local file named like a colony file, as the bytes of its name (the URL's percent escapes
// decoded to bytes, not to text, so that a name that is not UTF-8 stays the name it was);
// anything else is no colony.
QByteArray DroppedColony(const QDropEvent &event)
{
    const QMimeData *pData = event.mimeData();
    if (!pData || !pData->hasUrls() || !(event.possibleActions() & Qt::CopyAction))
        return {};
    const QList<QUrl> urls = pData->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile() || !urls.first().host().isEmpty())
        return {};
    const QByteArray name
        = QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
    const qsizetype nSlash = name.lastIndexOf('/');
    const QByteArray base = name.mid(nSlash + 1);
    const qsizetype nDot = base.lastIndexOf('.');
    if (nDot < 0 || base.mid(nDot + 1).toLower() != "zor")
        return {};
    struct stat st;
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return {};
    return name;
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
    const QByteArray path = DroppedColony(event);
    if (!TakeAsCopy(event, !path.isEmpty()))
        return;
    // The other program waits for the drop to be answered, and a damaged file's notice waits for
    // the user: open it afterwards.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenColony(path); }, Qt::QueuedConnection);
}
