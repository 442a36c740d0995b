// SPDX-License-Identifier: MIT

#include "filechooser.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString RunDialog(QWidget *pParent, QFileDialog::AcceptMode eMode, const QString &filter)
{
    // Every colony file of the current directory, none preselected.
    QFileDialog dialog(pParent, QString(), QDir::currentPath(), filter);
    dialog.setAcceptMode(eMode);
    dialog.setFileMode(
        eMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("zor"));
    // The entry shows its caption alone; the pattern in brackets is for the dialog.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

// Saving over an existing file asks first (the dialog's default).
QString CDialogFileChooser::ChooseSaveFile(QWidget *pParent)
{
    return RunDialog(
        pParent, QFileDialog::AcceptSave, QStringLiteral("Zorvex data file: *.zor (*.zor)"));
}

QString CDialogFileChooser::ChooseOpenFile(QWidget *pParent)
{
    return RunDialog(
        pParent, QFileDialog::AcceptOpen, QStringLiteral("date file Zorvex.zor (*.zor)"));
}
