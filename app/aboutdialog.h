// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

// The About box: the version line, the keys of the view and the mouse rotation hint. It has no
// close box in its caption; OK, Enter and Esc end it. Object name "IDD_ABOUT", its button "IDOK".
class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *pEvent) override;
};
