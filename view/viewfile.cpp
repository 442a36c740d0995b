#include "trellumview.h"

#include "colonyfile.h"
#include "mainframe.h"

#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

#include <fstream>
#include <sstream>

namespace {

const QString FILE_CAPTION = QStringLiteral("Information");
const QString TEXT_CANNOT_OPEN = QStringLiteral("Файл не удалось открыть");
const QString TEXT_DAMAGED = QStringLiteral("Файл повреждён. Прочитано клеток: %1.");

void ShowFileMessage(QWidget *pParent, QMessageBox::Icon eIcon, const QString &text)
{
    QMessageBox box(eIcon, FILE_CAPTION, text, QMessageBox::Ok, pParent);
    box.exec();
}

} // namespace

void CTrellumView::SetFileChooser(std::unique_ptr<IFileChooser> pChooser)
{
    m_pFileChooser = std::move(pChooser);
}

void CTrellumView::OnFileSave()
{
    const QString path = m_pFileChooser->ChooseSaveFile(&m_frame);
    if (!path.isEmpty())
        SaveColony(path);
}

void CTrellumView::OnFileOpen()
{
    const QString path = m_pFileChooser->ChooseOpenFile(&m_frame);
    if (!path.isEmpty())
        OpenColony(path);
}

// The colony goes to a temporary file that replaces the target only once it is complete, so a
// full disk or a vanished folder leaves an existing file as it was, and the user hears of it.
bool CTrellumView::SaveColony(const QString &path)
{
    QSaveFile file(path);
    bool bSaved = false;
    if (file.open(QIODevice::WriteOnly)) {
        std::ostringstream out;
        WriteColony(*m_pGrid, out);
        const std::string text = std::move(out).str();
        const qint64 nSize = static_cast<qint64>(text.size());
        bSaved = file.write(text.data(), nSize) == nSize && file.commit();
        if (!bSaved)
            file.cancelWriting();
    }
    if (!bSaved)
        ShowFileMessage(&m_frame, QMessageBox::Information, TEXT_CANNOT_OPEN);
    return bSaved;
}

// A file that cannot be opened leaves the world as it was; the census runs either way. A damaged
// file keeps what was read before the damage, and the user is told how much that was.
void CTrellumView::OpenColony(const QString &path)
{
    bool bOpened = false;
    bool bDamaged = false;
    qint64 nCellsRead = 0;
    {
        QFile check(path);
        bOpened = check.open(QIODevice::ReadOnly);
    }
    if (!bOpened) {
        ShowFileMessage(&m_frame, QMessageBox::NoIcon, TEXT_CANNOT_OPEN);
    } else {
        BeginLoad();
        std::ifstream in(QFile::encodeName(path).constData(), std::ios::in | std::ios::binary);
        const ColonyReadResult result = ReadColony(in, *m_pGrid);
        FinishLoad();
        bDamaged = result.IsDamaged();
        nCellsRead = result.nStored;
        Invalidate();
    }
    UpdateCensus();
    if (bDamaged)
        ShowFileMessage(&m_frame, QMessageBox::Information, TEXT_DAMAGED.arg(nCellsRead));
}
