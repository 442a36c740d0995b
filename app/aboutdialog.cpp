// SPDX-License-Identifier: MIT

#include "aboutdialog.h"

#include "dialogplacement.h"
#include "dialogunits.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The texts of the box. The leading and inner spaces line the key lists up in columns and are
// part of the texts; "следущий" is spelt as the program has always spelt it.
const QString CAPTION = QStringLiteral("О программе Zorvex 3D...");
const QString OK_TEXT = QStringLiteral("OK");
const QString VERSION_TEXT = QStringLiteral("Zorvex 3D\n"
                                            " версия 1.0\n"
                                            "zorvex3d@example.org");
const QString CONTROLS_TEXT = QStringLiteral("                   Управление\n"
                                             " W/X  - Вращение вокруг оси X\n"
                                             " A/D   - Вращение вокруг оси Y\n"
                                             " J/K    - Перемещение по оси X\n"
                                             "  I/M   - Перемещение по оси  Y\n"
                                             " O/P   - Увеличение/уменьшение\n");
const QString KEYS_TEXT = QStringLiteral(" S       - следущий шаг популяции\n"
                                         " R       - запуск/остановка эволюции");
const QString MOUSE_TEXT = QStringLiteral("Для произвольного вращения: нажмите левую кнопку мыши и "
                                          "удерживая ее задайте направление вращения");

} // namespace

// The controls sit at fixed places given in dialog units, as in the box's original layout, so
// there is no layout manager. The font is the application's default one: the box was laid out
// for an 8-point sans serif, and the units follow whatever font the desktop gives.
CAboutDialog::CAboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("IDD_ABOUT"));
    setWindowTitle(CAPTION);
    const CDialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 235, 157).size());

    // An icon control takes the size of its icon, not the size of its rectangle.
    const QPixmap icon(QStringLiteral(":/res/idr_main_32.png"));
    auto addIcon = [&](int nLeft, int nTop) {
        auto *pIcon = new QLabel(this);
        pIcon->setPixmap(icon);
        pIcon->setGeometry(QRect(QPoint(units.X(nLeft), units.Y(nTop)), icon.size()));
    };
    auto addText = [&](const QString &text, Qt::Alignment alignment, QRect rect) {
        auto *pText = new QLabel(this);
        pText->setTextFormat(Qt::PlainText);
        pText->setText(text);
        pText->setAlignment(alignment | Qt::AlignTop);
        pText->setWordWrap(true);
        pText->setGeometry(rect);
        return pText;
    };

    // In the original order, which is also the order in which they are drawn.
    addIcon(25, 6);

    auto *pOk = new QPushButton(OK_TEXT, this);
    pOk->setObjectName(QStringLiteral("IDOK"));
    pOk->setDefault(true);
    pOk->setGeometry(units.Rect(93, 143, 50, 14));
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    addText(VERSION_TEXT, Qt::AlignHCenter, units.Rect(47, 7, 139, 26));
    QLabel *pControls = addText(CONTROLS_TEXT, Qt::AlignLeft, units.Rect(33, 39, 158, 48));

    auto *pFrame = new QFrame(this);
    pFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    pFrame->setLineWidth(1);
    QPalette black = pFrame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    pFrame->setPalette(black);
    pFrame->setGeometry(units.Rect(25, 36, 184, 105));

    addIcon(188, 6);
    // The step and run keys continue the list above on the line after its sixth, where its empty
    // seventh line would be. The top of their rectangle, 79 units, is where the sixth line starts
    // (a line is 8 units high), and the two texts would be drawn over each other there.
    QRect keys = units.Rect(33, 79, 158, 17);
    keys.moveTop(pControls->y() + 6 * QFontMetrics(font()).lineSpacing());
    addText(KEYS_TEXT, Qt::AlignLeft, keys);
    addText(MOUSE_TEXT, Qt::AlignLeft, units.Rect(28, 106, 179, 26));

    pOk->setFocus();
}

void CAboutDialog::showEvent(QShowEvent *pEvent)
{
    if (!pEvent->spontaneous())
        PlaceOnOwner(*this);
    QDialog::showEvent(pEvent);
}
