// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include "colonyfile.h"
#include "mainframe.h"
#include "regularfileinput.h"
#include "stagedoutput.h"

#include <QFile>
#include <QMessageBox>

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

// A file is written to a temporary beside it that replaces it only once complete, so a full disk,
// a vanished folder or a signal leaves an existing file as it was, and the user hears of it. A
// device or FIFO is written directly (a FIFO only when some program reads it: the window must
// not wait), a link is followed, and a folder or other special file is refused.
bool CTrellumView::SaveColony(const QString &path)
{
    CStagedOutput file(
        QFile::encodeName(path).toStdString(), CStagedOutput::FifoOpen::FailWithoutReader);
    std::string sError;
    bool bSaved = file.Open(sError);
    if (bSaved) {
        std::ostringstream out;
        WriteColony(*m_pGrid, out);
        bSaved = file.Append(std::move(out).str(), sError) && file.Finish(sError)
            && file.Commit(sError);
    }
    if (!bSaved)
        ShowFileMessage(&m_frame, QMessageBox::Information, TEXT_CANNOT_OPEN);
    return bSaved;
}

// Only a regular file is read, and opening it never waits: a FIFO or a device would freeze the
// window. One that cannot be opened leaves the world as it was; the census runs either way. A
// damaged file keeps what was read before the damage, and the user is told how many cells that
// was.
void CTrellumView::OpenColony(const QString &path)
{
    OpenColony(QFile::encodeName(path));
}

void CTrellumView::OpenColony(const QByteArray &fileName)
{
    CRegularFileInput in(fileName.toStdString());
    bool bDamaged = false;
    qint64 nCellsRead = 0;
    if (!in.IsOpen()) {
        ShowFileMessage(&m_frame, QMessageBox::NoIcon, TEXT_CANNOT_OPEN);
    } else {
        BeginLoad();
        const ColonyReadResult result = ReadColony(in, *m_pGrid);
        FinishLoad();
        bDamaged = result.IsDamaged() || in.ReadFailed();
        nCellsRead = result.nCells;
        Invalidate();
    }
    UpdateCensus();
    if (bDamaged)
        ShowFileMessage(&m_frame, QMessageBox::Information, TEXT_DAMAGED.arg(nCellsRead));
}
