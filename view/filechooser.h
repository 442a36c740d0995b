// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QWidget;

// Where the Save and Open commands get their path. The program asks the platform's file
// dialogs; tests put in a chooser that answers at once. An empty string means cancelled.
class IFileChooser
{
public:
    virtual ~IFileChooser() = default;
    virtual QString ChooseSaveFile(QWidget *pParent) = 0;
    virtual QString ChooseOpenFile(QWidget *pParent) = 0;
};

// The platform's file dialogs: default suffix "zor", the colony filters, the current directory,
// confirmation before overwriting.
class CDialogFileChooser final : public IFileChooser
{
public:
    QString ChooseSaveFile(QWidget *pParent) override;
    QString ChooseOpenFile(QWidget *pParent) override;
};
