#pragma once

#include <QDialog>

class QRect;

// The About box: the version line, the keys of the view and the mouse rotation hint. It has no
// close box in its caption; OK, Enter and Esc end it. Object name "IDD_ABOUT", its button "IDOK".
class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget *parent = nullptr);

    // A rectangle given in dialog units, in pixels of this dialog's font: a horizontal unit is a
    // quarter of the font's average character width, a vertical unit an eighth of its height.
    QRect MapDialogRect(int nLeft, int nTop, int nWidth, int nHeight) const;
};
