// SPDX-License-Identifier: MIT

// The colony editor driven through its widgets: the board's geometry and painting, the three
// projections, the layer selector, Clear, Copy and Paste, closing; and the Create Colony command
// run from the main window's menu, with its census, extinction notice and failed allocation.

#include "uitestsupport.h"

#include "apptitle.h"
#include "arrowspin.h"
#include "colonydialog.h"
#include "expecteddialogunits.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const QColor GRID_LINE(100, 100, 100);
const QColor CELL_OUTLINE(0, 200, 0);
const QColor CELL_INTERIOR(0, 180, 10);

QPoint CellCentre(int c, int r)
{
    return CColonyDialog::CellBox(c, r).center();
}

bool IsLive(const QImage &image, int c, int r)
{
    return image.pixelColor(CellCentre(c, r)) == CELL_INTERIOR;
}

// The board cells that show a live cell, in column-major order.
QList<QPoint> LiveOnBoard(const QImage &image)
{
    QList<QPoint> live;
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            if (IsLive(image, c, r))
                live.append(QPoint(c, r));
    return live;
}

int LiveCells(const CellGrid &grid)
{
    int n = 0;
    for (const Cell &cell : grid.cells)
        n += cell.nState != CELL_EMPTY;
    return n;
}

bool SameGrid(const CellGrid &a, const CellGrid &b)
{
    return std::memcmp(&a, &b, sizeof(CellGrid)) == 0;
}

// A press and release as the window system delivers them: to whatever widget is under the
// pointer, in that widget's coordinates.
void Click(CColonyDialog &dlg, Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(dlg.windowHandle(), button, {}, at);
}

void ClickButton(const QWidget &dlg, const char *pszName)
{
    QTest::mouseClick(Child<QPushButton>(dlg, pszName), Qt::LeftButton);
}

// Chooses a projection as a user does with the keyboard on the closed list.
void SelectProjection(CColonyDialog &dlg, int nProjection)
{
    QComboBox *pCombo = Child<QComboBox>(dlg, "1019");
    QTest::keyClick(pCombo, Qt::Key_Home);
    for (int i = 0; i < nProjection; ++i)
        QTest::keyClick(pCombo, Qt::Key_Down);
}

// Moves the layer selector with its arrow buttons.
void SelectLayer(CColonyDialog &dlg, int nLayer)
{
    auto *pSpin = Child<CArrowSpin>(dlg, "1156");
    while (pSpin->GetPos() < nLayer)
        QTest::mouseClick(pSpin->RightArrow(), Qt::LeftButton);
    while (pSpin->GetPos() > nLayer)
        QTest::mouseClick(pSpin->LeftArrow(), Qt::LeftButton);
}

// The grid cell that board cell (c, r) of layer L shows.
Cell &Mapped(CellGrid &grid, int nProjection, int nLayer, int c, int r)
{
    switch (nProjection) {
    case 0:
        return CellAt(grid, c, r, nLayer);
    case 1:
        return CellAt(grid, c, nLayer, r);
    default:
        return CellAt(grid, nLayer, c, r);
    }
}

// An editor on an empty world, shown as exec() would show it.
std::unique_ptr<CColonyDialog> ShownEditor(const std::function<void(CellGrid &)> &fill = {})
{
    auto pDlg = std::make_unique<CColonyDialog>();
    if (!pDlg->m_pEditGrid)
        return nullptr;
    ClearGrid(*pDlg->m_pEditGrid);
    if (fill)
        fill(*pDlg->m_pEditGrid);
    pDlg->show();
    if (!QTest::qWaitForWindowExposed(pDlg.get()))
        return nullptr;
    return pDlg;
}

// Acts on the modal windows that open while it lives, in the order they open: step i gets the
// i-th window and must close it. A window without a step, or one that a step left open, is closed
// after a while, so that a test fails instead of hanging.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalScript::Poll);
        m_poll.start(10);
    }

    QStringList seen; // class names of the windows, in the order they opened
    bool bForced = false;

private:
    void Poll()
    {
        QWidget *pModal = QApplication::activeModalWidget();
        if (!pModal)
            return;
        if (pModal == m_pCurrent) {
            if (m_since.elapsed() > 10000) {
                bForced = true;
                CloseAny(pModal);
            }
            return;
        }
        m_pCurrent = pModal;
        m_since.start();
        seen.append(QString::fromLatin1(pModal->metaObject()->className()));
        if (m_nNext < m_steps.size())
            m_steps[m_nNext++](pModal);
    }

    static void CloseAny(QWidget *pModal)
    {
        if (auto *pBox = qobject_cast<QMessageBox *>(pModal))
            pBox->button(QMessageBox::Ok)->click();
        else if (auto *pDialog = qobject_cast<QDialog *>(pModal))
            pDialog->done(-1);
    }

    QList<Step> m_steps;
    qsizetype m_nNext = 0;
    QPointer<QWidget> m_pCurrent;
    QElapsedTimer m_since;
    QTimer m_poll;
};

struct Program : RunningProgram
{
    void Trigger(const char *pszId) const { Child<QAction>(*pFrame, pszId)->trigger(); }
    QString Pane(const char *pszId) const { return Child<QLabel>(*pFrame, pszId)->text(); }
    bool StatusBarShown() const { return pFrame->m_wndStatusBar->isVisible(); }
};

} // namespace

class TestColonyDialog : public QObject
{
    Q_OBJECT
private slots:
    void opens();
    void layout_data();
    void layout();
    void smallFontKeepsTheBoardWhole();
    void namesForScreenReaders();
    void painting_data();
    void painting();
    void mapping_data();
    void mapping();
    void clicks_data();
    void clicks();
    void edges_data();
    void edges();
    void onlyThePressActs();
    void layerLimits_data();
    void layerLimits();
    void clearLayer_data();
    void clearLayer();
    void copyPaste_data();
    void copyPaste();
    void pasteBeforeCopy();
    void screenFollowsChanges();
    void typedTextChoosesNoProjection();
    void closes_data();
    void closes();

    void command_data();
    void command();
    void extinction_data();
    void extinction();
    void runningEvolution();
    void allocationFailure();
};

void TestColonyDialog::opens()
{
    auto pDlg = ShownEditor([](CellGrid &grid) {
        CellAt(grid, 10, 20, 35).nState = CELL_ALIVE;
        CellAt(grid, 20, 10, 34).nState = CELL_ALIVE;
    });
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("IDD_COLONY"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Создание/Редактирование/Просмотр Колонии"));
    const Qt::WindowFlags flags = dlg.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    QVERIFY(dlg.m_bInitialized);
    QCOMPARE(dlg.m_nLayer, 35);
    QCOMPARE(dlg.m_nProjection, 0);
    QCOMPARE(dlg.m_spinLayer, Child<CArrowSpin>(dlg, "1156"));
    QCOMPARE(dlg.m_comboProjection, Child<QComboBox>(dlg, "1019"));
    QLineEdit *pField = Child<QLineEdit>(dlg, "1016");
    QVERIFY(pField);
    QCOMPARE(pField->text(), QStringLiteral("35"));
    QVERIFY(pField->isReadOnly());

    QComboBox *pCombo = dlg.m_comboProjection;
    QCOMPARE(pCombo->count(), 3);
    QCOMPARE(pCombo->itemText(0), QStringLiteral("Ось Z"));
    QCOMPARE(pCombo->itemText(1), QStringLiteral("Ось Y"));
    QCOMPARE(pCombo->itemText(2), QStringLiteral("Ось X"));
    QCOMPARE(pCombo->currentIndex(), 0);
    QVERIFY(!pCombo->isEditable());

    const struct
    {
        const char *pszId;
        const char *pszText;
    } buttons[] = {
        { "IDOK", "Создать" },
        { "IDCANCEL", "Отмена" },
        { "1006", "Очистить" },
        { "1007", "Вставить" },
        { "1008", "Копировать" },
    };
    for (const auto &button : buttons) {
        auto *pButton = Child<QPushButton>(dlg, button.pszId);
        QVERIFY2(pButton, button.pszId);
        QCOMPARE(pButton->text(), QString::fromUtf8(button.pszText));
        QCOMPARE(pButton->isDefault(), QByteArray(button.pszId) == "IDOK");
    }
    QCOMPARE(dlg.focusWidget(), Child<QPushButton>(dlg, "IDOK"));

    // Layer 35 across Z: x across, y down.
    const QList<QPoint> live { QPoint(10, 20) };
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), live);

    // The field cannot be typed into.
    pField->setFocus();
    QTest::keyClicks(pField, QStringLiteral("12"));
    QTest::keyClick(pField, Qt::Key_Backspace);
    QCOMPARE(pField->text(), QStringLiteral("35"));
    QCOMPARE(dlg.m_nLayer, 35);
}

void TestColonyDialog::layout_data()
{
    QTest::addColumn<int>("pixelSize"); // of the application's font; 0 leaves it as it is
    QTest::newRow("application font") << 0;
    // Letters of about 4 pixels: the frame in units falls short of the board both ways.
    QTest::newRow("7-pixel font") << 7;
}

// Every control at its rectangle in dialog units of the dialog's font: x in quarters of the mean
// advance of the 52 Latin letters, y in eighths of the font's height, both edges converted, each
// to the nearest pixel. Where the etched frame in those units is too small for the board, the
// frame and the dialog are wider or taller by what is missing and the controls beside the frame
// move right by as much.
void TestColonyDialog::layout()
{
    QFETCH(int, pixelSize);
    const QFont original = QApplication::font();
    auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    if (pixelSize > 0) {
        QFont font = original;
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
    }

    CColonyDialog dlg;
    auto pixels = [&](int nLeft, int nTop, int nWidth, int nHeight) {
        return ExpectedDialogRect(dlg.font(), nLeft, nTop, nWidth, nHeight);
    };
    // Beyond the board's last lines at pixel 497 the frame leaves the gap it leaves before its
    // first lines at 7, then draws its own two lines.
    const QRect unitFrame = pixels(1, 0, 328, 305);
    const int nGrowX = std::max(0, 498 + (7 - 2 - unitFrame.left()) + 2 - (unitFrame.right() + 1));
    const int nGrowY = std::max(0, 498 + (7 - 2 - unitFrame.top()) + 2 - (unitFrame.bottom() + 1));
    if (pixelSize > 0)
        QVERIFY(nGrowX > 0 && nGrowY > 0); // the row is there to see the frame grow
    auto units = [&](int nLeft, int nTop, int nWidth, int nHeight) {
        return pixels(nLeft, nTop, nWidth, nHeight).translated(nGrowX, 0);
    };

    QCOMPARE(dlg.size(), pixels(0, 0, 419, 305).size() + QSize(nGrowX, nGrowY));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    const struct
    {
        const char *pszId;
        QRect rect;
    } controls[] = {
        { "IDOK", QRect(369, 0, 50, 14) },
        { "IDCANCEL", QRect(369, 14, 50, 14) },
        { "1016", QRect(357, 216, 36, 12) },
        { "1156", QRect(357, 229, 36, 10) },
        { "1006", QRect(369, 54, 50, 13) },
        { "1007", QRect(369, 28, 50, 13) },
        { "1008", QRect(369, 41, 50, 13) },
    };
    for (const auto &control : controls) {
        auto *pControl = Child<QWidget>(dlg, control.pszId);
        QVERIFY2(pControl, control.pszId);
        const QRect &r = control.rect;
        QCOMPARE(pControl->geometry(), units(r.x(), r.y(), r.width(), r.height()));
    }
    // A closed combo box is as tall as its font needs; its rectangle's height is the list's.
    const QRect combo = Child<QComboBox>(dlg, "1019")->geometry();
    QCOMPARE(combo.topLeft(), units(333, 149, 86, 55).topLeft());
    QCOMPARE(combo.width(), units(333, 149, 86, 55).width());

    const QList<QLabel *> labels = dlg.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    for (QLabel *pLabel : labels) {
        const bool bLayer = pLabel->text() == QStringLiteral("Номер слоя по оси");
        QVERIFY2(bLayer || pLabel->text() == QStringLiteral("Выбор проекции"),
            qPrintable(pLabel->text()));
        QCOMPARE(pLabel->geometry(), bLayer ? units(333, 205, 86, 10) : units(333, 135, 86, 10));
        QCOMPARE(pLabel->alignment() & Qt::AlignHorizontal_Mask,
            bLayer ? Qt::AlignHCenter : Qt::AlignLeft);
        QCOMPARE(pLabel->frameShadow(), QFrame::Sunken);
        // The text whole on its one line, inside the label's frame and indent.
        QVERIFY2(pLabel->sizeHint().width() <= pLabel->width()
                && pLabel->sizeHint().height() <= pLabel->height(),
            qPrintable(QStringLiteral("%1: needs %2x%3, has %4x%5")
                           .arg(pLabel->text())
                           .arg(pLabel->sizeHint().width())
                           .arg(pLabel->sizeHint().height())
                           .arg(pLabel->width())
                           .arg(pLabel->height())));
    }

    const QList<QFrame *> frames = PlainFrames(dlg);
    QCOMPARE(frames.size(), 1);
    QFrame *pFrame = frames.first();
    QCOMPARE(pFrame->frameShape(), QFrame::Box);
    QCOMPARE(pFrame->frameShadow(), QFrame::Sunken);
    QCOMPARE(pFrame->geometry(), unitFrame.adjusted(0, 0, nGrowX, nGrowY));
}

// Whatever the font, the board up to its last lines at pixel 497 lies inside the frame, and
// every control lies right of the frame and inside the dialog.
void TestColonyDialog::smallFontKeepsTheBoardWhole()
{
    const QFont original = QApplication::font();
    auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    QFont small = original;
    small.setPixelSize(7);
    QApplication::setFont(small);

    CColonyDialog dlg;
    const double dLetter = ExpectedLetterWidth(dlg.font());
    QVERIFY(dLetter * 329 / 4 < 500); // too small as it is
    const QList<QFrame *> frames = PlainFrames(dlg);
    QCOMPARE(frames.size(), 1);
    QFrame *pFrame = frames.first();
    const QRect inside = pFrame->contentsRect().translated(pFrame->pos());
    QVERIFY2(inside.contains(QRect(QPoint(7, 7), QPoint(497, 497))),
        qPrintable(QStringLiteral("frame inside %1,%2 %3x%4")
                       .arg(inside.x())
                       .arg(inside.y())
                       .arg(inside.width())
                       .arg(inside.height())));
    QVERIFY(dlg.rect().contains(pFrame->geometry()));
    for (QWidget *pChild : dlg.findChildren<QWidget *>()) {
        if (pChild == pFrame || pChild->parentWidget() != &dlg)
            continue;
        // The board's element for screen readers lies over the board.
        if (pChild->objectName() == QLatin1String("board")) {
            QVERIFY(inside.contains(pChild->geometry()));
            continue;
        }
        QVERIFY2(pChild->x() > pFrame->geometry().right(), pChild->metaObject()->className());
        QVERIFY2(dlg.rect().contains(pChild->geometry()), pChild->metaObject()->className());
    }
}

// The controls are named after the texts beside them, and the board is one named element with
// its use described, over which the mouse still reaches the dialog.
void TestColonyDialog::namesForScreenReaders()
{
    auto pDlg = ShownEditor();
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    auto *pSpin = Child<CArrowSpin>(dlg, "1156");
    const QList<QPair<QWidget *, QString>> expected {
        { Child<QWidget>(dlg, "1016"), QStringLiteral("Номер слоя по оси") },
        { pSpin->LeftArrow(), QStringLiteral("Предыдущий слой") },
        { pSpin->RightArrow(), QStringLiteral("Следующий слой") },
        { Child<QWidget>(dlg, "1006"), QStringLiteral("Очистить") },
    };
    for (const auto &[pControl, name] : expected) {
        QVERIFY2(pControl, qPrintable(name));
        QCOMPARE(QAccessible::queryAccessibleInterface(pControl)->text(QAccessible::Name), name);
    }
    // The list box names itself by the item it shows; its text labels it.
    const auto labels = QAccessible::queryAccessibleInterface(Child<QWidget>(dlg, "1019"))
                            ->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Выбор проекции"));
    QCOMPARE(UnnamedControls(dlg), QString());

    // The board: found among the dialog's children as a screen reader walks them.
    QAccessibleInterface *pDialog = QAccessible::queryAccessibleInterface(&dlg);
    QAccessibleInterface *pBoard = nullptr;
    for (int i = 0; i < pDialog->childCount(); ++i)
        if (pDialog->child(i)->role() == QAccessible::Canvas)
            pBoard = pDialog->child(i);
    QVERIFY(pBoard);
    QCOMPARE(pBoard->text(QAccessible::Name), QStringLiteral("Слой колонии"));
    QVERIFY(pBoard->text(QAccessible::Description).contains(QStringLiteral("Левая кнопка мыши")));
    QCOMPARE(pBoard->rect(),
        QRect(dlg.mapToGlobal(CColonyDialog::BoardRect().topLeft()),
            CColonyDialog::BoardRect().size()));
    // Presses on it reach the dialog, which sets the cells.
    QCOMPARE(dlg.childAt(CColonyDialog::CellBox(3, 4).center()), nullptr);
}

void TestColonyDialog::painting_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour"); // invalid: the dialog's background

    // Live cells at board (5, 5) and (69, 69); (5, 5) has its box from 42 to 48.
    QTest::newRow("first vertical line") << QPoint(7, 100) << GRID_LINE;
    QTest::newRow("first horizontal line") << QPoint(100, 7) << GRID_LINE;
    QTest::newRow("inner line") << QPoint(7 + 7 * 20, 300) << GRID_LINE;
    QTest::newRow("last vertical line") << QPoint(497, 250) << GRID_LINE;
    QTest::newRow("last horizontal line") << QPoint(250, 497) << GRID_LINE;
    QTest::newRow("lines end before 497") << QPoint(497, 497) << QColor();
    QTest::newRow("left of the board") << QPoint(6, 100) << QColor();
    QTest::newRow("above the board") << QPoint(100, 6) << QColor();
    QTest::newRow("right of the board") << QPoint(498, 250) << QColor();
    QTest::newRow("below the board") << QPoint(250, 498) << QColor();
    QTest::newRow("outline left") << QPoint(42, 45) << CELL_OUTLINE;
    QTest::newRow("outline top") << QPoint(45, 42) << CELL_OUTLINE;
    QTest::newRow("outline right") << QPoint(48, 45) << CELL_OUTLINE;
    QTest::newRow("outline bottom") << QPoint(45, 48) << CELL_OUTLINE;
    QTest::newRow("interior corner") << QPoint(43, 43) << CELL_INTERIOR;
    QTest::newRow("interior other corner") << QPoint(47, 47) << CELL_INTERIOR;
    QTest::newRow("next line after a live cell") << QPoint(49, 45) << GRID_LINE;
    QTest::newRow("empty cell interior") << QPoint(52, 45) << QColor();
    QTest::newRow("last cell outline") << QPoint(496, 496) << CELL_OUTLINE;
    QTest::newRow("last cell interior") << QPoint(495, 491) << CELL_INTERIOR;
}

// Read from the dialog as drawn twice: a repaint the window system asks for on its own shows the
// cells as well.
void TestColonyDialog::painting()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    auto pDlg = ShownEditor([](CellGrid &grid) {
        CellAt(grid, 5, 5, 35).nState = CELL_ALIVE;
        CellAt(grid, 69, 69, 35).nState = CELL_ALIVE;
    });
    QVERIFY(pDlg);
    const QColor expected = colour.isValid() ? colour : pDlg->palette().color(QPalette::Window);
    QCOMPARE(pDlg->grab().toImage().pixelColor(pixel), expected);
    pDlg->repaint();
    QCOMPARE(pDlg->grab().toImage().pixelColor(pixel), expected);
}

void TestColonyDialog::mapping_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");

    QTest::newRow("Z, layer 10") << 0 << 10 << 3 << 5 << 3 << 5 << 10;
    QTest::newRow("Y, layer 10") << 1 << 10 << 3 << 5 << 3 << 10 << 5;
    QTest::newRow("X, layer 10") << 2 << 10 << 3 << 5 << 10 << 3 << 5;
    QTest::newRow("Z, layer 0, top right") << 0 << 0 << 69 << 0 << 69 << 0 << 0;
    QTest::newRow("Y, layer 69, bottom left") << 1 << 69 << 0 << 69 << 0 << 69 << 69;
    QTest::newRow("X, layer 68") << 2 << 68 << 1 << 67 << 68 << 1 << 67;
    QTest::newRow("Z, opening layer") << 0 << 35 << 69 << 69 << 69 << 69 << 35;
}

// One grid cell, seen through its projection and layer: shown at its board cell and nowhere
// else, emptied by the right button and set again by the left, its age kept throughout.
void TestColonyDialog::mapping()
{
    QFETCH(int, projection);
    QFETCH(int, layer);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);

    auto pDlg = ShownEditor([&](CellGrid &grid) {
        CellAt(grid, x, y, z) = Cell { CELL_ALIVE, 7 };
    });
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    SelectProjection(dlg, projection);
    SelectLayer(dlg, layer);
    QCOMPARE(dlg.m_nProjection, projection);
    QCOMPARE(dlg.m_nLayer, layer);

    const QList<QPoint> live { QPoint(column, row) };
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), live);

    const Cell &cell = CellAt(*dlg.m_pEditGrid, x, y, z);
    Click(dlg, Qt::RightButton, CellCentre(column, row));
    QCOMPARE(cell.nState, CELL_EMPTY);
    QCOMPARE(cell.nAge, 7);
    QCOMPARE(LiveCells(*dlg.m_pEditGrid), 0);
    QVERIFY(LiveOnBoard(dlg.grab().toImage()).isEmpty());

    Click(dlg, Qt::LeftButton, CellCentre(column, row));
    QCOMPARE(cell.nState, CELL_ALIVE);
    QCOMPARE(cell.nAge, 7);
    QCOMPARE(LiveCells(*dlg.m_pEditGrid), 1);
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), live);
}

void TestColonyDialog::clicks_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("after");

    QTest::newRow("left on empty") << CELL_EMPTY << true << CELL_ALIVE;
    QTest::newRow("left on live") << CELL_ALIVE << true << CELL_ALIVE;
    QTest::newRow("left on another state") << CELL_DYING << true << CELL_ALIVE;
    QTest::newRow("right on live") << CELL_ALIVE << false << CELL_EMPTY;
    QTest::newRow("right on empty") << CELL_EMPTY << false << CELL_EMPTY;
    QTest::newRow("right on another state") << CELL_NEWBORN << false << CELL_EMPTY;
}

// A press sets the state it stands for, whatever was there; it never toggles and never ages.
void TestColonyDialog::clicks()
{
    QFETCH(int, before);
    QFETCH(bool, left);
    QFETCH(int, after);

    auto pDlg = ShownEditor([&](CellGrid &grid) { CellAt(grid, 40, 2, 35) = Cell { before, 42 }; });
    QVERIFY(pDlg);
    Click(*pDlg, left ? Qt::LeftButton : Qt::RightButton, CellCentre(40, 2));
    const Cell &cell = CellAt(*pDlg->m_pEditGrid, 40, 2, 35);
    QCOMPARE(cell.nState, after);
    QCOMPARE(cell.nAge, 42);
    QCOMPARE(LiveCells(*pDlg->m_pEditGrid), after == CELL_EMPTY ? 0 : 1);
}

void TestColonyDialog::edges_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("column"); // -1: outside the board
    QTest::addColumn<int>("row");

    QTest::newRow("first pixel") << QPoint(7, 7) << 0 << 0;
    QTest::newRow("last pixel of the first box") << QPoint(13, 13) << 0 << 0;
    QTest::newRow("first pixel of the second box") << QPoint(14, 7) << 1 << 0;
    QTest::newRow("first pixel of the last box") << QPoint(490, 490) << 69 << 69;
    QTest::newRow("last pixel") << QPoint(496, 496) << 69 << 69;
    QTest::newRow("last column, first row") << QPoint(496, 7) << 69 << 0;
    QTest::newRow("left of the board") << QPoint(6, 100) << -1 << -1;
    QTest::newRow("above the board") << QPoint(100, 6) << -1 << -1;
    QTest::newRow("on the last vertical line") << QPoint(497, 100) << -1 << -1;
    QTest::newRow("on the last horizontal line") << QPoint(100, 497) << -1 << -1;
    QTest::newRow("beyond the board") << QPoint(520, 520) << -1 << -1;
    QTest::newRow("left of the window") << QPoint(-3, 50) << -1 << -1;
    QTest::newRow("above the window") << QPoint(50, -1) << -1 << -1;
}

// Both buttons at a pixel: inside the board exactly the cell under it changes, outside nothing.
void TestColonyDialog::edges()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, column);
    QFETCH(int, row);

    auto pDlg = ShownEditor();
    QVERIFY(pDlg);
    CellGrid &grid = *pDlg->m_pEditGrid;
    Click(*pDlg, Qt::LeftButton, pixel);
    if (column < 0) {
        QCOMPARE(LiveCells(grid), 0);
        // Outside the board the right button empties nothing either.
        std::fill(std::begin(grid.cells), std::end(grid.cells), Cell { CELL_ALIVE, 1 });
        Click(*pDlg, Qt::RightButton, pixel);
        QCOMPARE(LiveCells(grid), GRID_CELLS);
        return;
    }
    QCOMPARE(LiveCells(grid), 1);
    QCOMPARE(CellAt(grid, column, row, 35).nState, CELL_ALIVE);
    Click(*pDlg, Qt::RightButton, pixel);
    QCOMPARE(LiveCells(grid), 0);
}

// Moving with a button held sets nothing more.
void TestColonyDialog::onlyThePressActs()
{
    auto pDlg = ShownEditor();
    QVERIFY(pDlg);
    QWindow *pWindow = pDlg->windowHandle();
    QTest::mousePress(pWindow, Qt::LeftButton, {}, CellCentre(1, 1));
    QTest::mouseMove(pWindow, CellCentre(2, 1));
    QTest::mouseMove(pWindow, CellCentre(3, 2));
    QTest::mouseRelease(pWindow, Qt::LeftButton, {}, CellCentre(3, 2));
    QCOMPARE(LiveCells(*pDlg->m_pEditGrid), 1);
    QCOMPARE(CellAt(*pDlg->m_pEditGrid, 1, 1, 35).nState, CELL_ALIVE);
}

void TestColonyDialog::layerLimits_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("delta");

    QTest::newRow("right arrow") << QStringLiteral("button") << +1;
    QTest::newRow("left arrow") << QStringLiteral("button") << -1;
    QTest::newRow("Up key") << QStringLiteral("Up") << +1;
    QTest::newRow("Down key") << QStringLiteral("Down") << -1;
    QTest::newRow("Right key") << QStringLiteral("Right") << +1;
    QTest::newRow("Left key") << QStringLiteral("Left") << -1;
}

// Fifty steps from 35 in one direction: one layer per step up to the end, which it keeps.
void TestColonyDialog::layerLimits()
{
    QFETCH(QString, how);
    QFETCH(int, delta);

    const int nEnd = delta > 0 ? 69 : 0;
    auto pDlg = ShownEditor([&](CellGrid &grid) { CellAt(grid, 8, 9, nEnd).nState = CELL_ALIVE; });
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    auto *pSpin = Child<CArrowSpin>(dlg, "1156");
    QLineEdit *pField = Child<QLineEdit>(dlg, "1016");
    const Qt::Key key = how == QLatin1String("Up") ? Qt::Key_Up
        : how == QLatin1String("Down")             ? Qt::Key_Down
        : how == QLatin1String("Right")            ? Qt::Key_Right
                                                   : Qt::Key_Left;
    for (int i = 1; i <= 50; ++i) {
        if (how == QLatin1String("button"))
            QTest::mouseClick(delta > 0 ? pSpin->RightArrow() : pSpin->LeftArrow(), Qt::LeftButton);
        else
            QTest::keyClick(pField, key);
        const int nExpected = std::clamp(35 + delta * i, 0, 69);
        QCOMPARE(dlg.m_nLayer, nExpected);
        QCOMPARE(pField->text(), QString::number(nExpected));
    }
    const QList<QPoint> live { QPoint(8, 9) };
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), live);
    // A click on an arrow leaves the keyboard with the field.
    if (how == QLatin1String("button"))
        QCOMPARE(dlg.focusWidget(), pField);
}

void TestColonyDialog::clearLayer_data()
{
    QTest::addColumn<int>("projection");
    QTest::newRow("Z") << 0;
    QTest::newRow("Y") << 1;
    QTest::newRow("X") << 2;
}

// Clear empties the shown layer and nothing else; every age stays.
void TestColonyDialog::clearLayer()
{
    QFETCH(int, projection);

    auto pDlg = ShownEditor([](CellGrid &grid) {
        for (int i = 0; i < GRID_CELLS; ++i)
            grid.cells[i] = Cell { CELL_ALIVE, i % 1000 };
    });
    QVERIFY(pDlg);
    SelectProjection(*pDlg, projection);
    SelectLayer(*pDlg, 12);
    ClickButton(*pDlg, "1006");

    int nWrong = 0;
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                const int nFixed = projection == 0 ? z : projection == 1 ? y : x;
                const Cell &cell = CellAt(*pDlg->m_pEditGrid, x, y, z);
                const int nState = nFixed == 12 ? CELL_EMPTY : CELL_ALIVE;
                nWrong += cell.nState != nState || cell.nAge != CellIndex(x, y, z) % 1000;
            }
    QCOMPARE(nWrong, 0);
    QVERIFY(LiveOnBoard(pDlg->grab().toImage()).isEmpty());
}

void TestColonyDialog::copyPaste_data()
{
    QTest::addColumn<int>("fromProjection");
    QTest::addColumn<int>("fromLayer");
    QTest::addColumn<int>("toProjection");
    QTest::addColumn<int>("toLayer");

    QTest::newRow("another layer along Z") << 0 << 35 << 0 << 40;
    QTest::newRow("Z layer into the X layer of that number") << 0 << 35 << 2 << 35;
    QTest::newRow("Y layer into a Z layer") << 1 << 3 << 0 << 60;
    QTest::newRow("X layer into a Y layer") << 2 << 69 << 1 << 0;
}

// A picture drawn on one layer, copied, and pasted over a full layer elsewhere: the same board
// picture lands there (drawn cells alive, the others emptied), the rest of the world is as it
// was, and no age changes.
void TestColonyDialog::copyPaste()
{
    QFETCH(int, fromProjection);
    QFETCH(int, fromLayer);
    QFETCH(int, toProjection);
    QFETCH(int, toLayer);

    const QList<QPoint> picture { QPoint(0, 0), QPoint(0, 68), QPoint(1, 2), QPoint(5, 0),
        QPoint(30, 31), QPoint(69, 69) };
    auto pDlg = ShownEditor();
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    CellGrid &grid = *dlg.m_pEditGrid;

    SelectProjection(dlg, fromProjection);
    SelectLayer(dlg, fromLayer);
    for (QPoint at : picture)
        Click(dlg, Qt::LeftButton, CellCentre(at.x(), at.y()));
    auto pBefore = std::make_unique<CellGrid>(grid);
    ClickButton(dlg, "1008");
    QVERIFY(SameGrid(grid, *pBefore));

    SelectProjection(dlg, toProjection);
    SelectLayer(dlg, toLayer);
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            Mapped(grid, toProjection, toLayer, c, r) = Cell { CELL_ALIVE, 9 };
    auto pExpected = std::make_unique<CellGrid>(grid);
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            Mapped(*pExpected, toProjection, toLayer, c, r).nState
                = picture.contains(QPoint(c, r)) ? CELL_ALIVE : CELL_EMPTY;
    ClickButton(dlg, "1007");
    QVERIFY(SameGrid(grid, *pExpected));
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), picture);
}

// Nothing copied since the editor opened: Paste empties the layer.
void TestColonyDialog::pasteBeforeCopy()
{
    auto pDlg = ShownEditor([](CellGrid &grid) {
        std::fill(std::begin(grid.cells), std::end(grid.cells), Cell { CELL_ALIVE, 3 });
    });
    QVERIFY(pDlg);
    SelectLayer(*pDlg, 20);
    ClickButton(*pDlg, "1007");
    int nWrong = 0;
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z) {
                const Cell &cell = CellAt(*pDlg->m_pEditGrid, x, y, z);
                nWrong += cell.nState != (z == 20 ? CELL_EMPTY : CELL_ALIVE) || cell.nAge != 3;
            }
    QCOMPARE(nWrong, 0);
    QVERIFY(LiveOnBoard(pDlg->grab().toImage()).isEmpty());
}

// What is on the screen follows each change: the dialog asks for its own repaints.
// Typed text chooses no projection, in the closed list nor in the dropped one, whatever the
// letter; the arrow keys choose, and so does Enter on an item reached with them in the list.
void TestColonyDialog::typedTextChoosesNoProjection()
{
    auto pDlg = ShownEditor([](CellGrid &grid) { CellAt(grid, 4, 35, 6).nState = CELL_ALIVE; });
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    QComboBox *pCombo = dlg.m_comboProjection;
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    pCombo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), pCombo);
    // Through the window, as the keyboard sends them: "О" starts every item's text.
    auto type = [](QWindow *pWindow, const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(
                QTest::Click, pWindow, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    };
    auto shows = [&](int nProjection) {
        return pCombo->currentIndex() == nProjection && dlg.m_nProjection == nProjection;
    };

    type(dlg.windowHandle(), QStringLiteral("ОоOyYxX "));
    QVERIFY(shows(0));
    QVERIFY(!pCombo->view()->isVisible());

    QTest::keyClick(dlg.windowHandle(), Qt::Key_Down);
    QVERIFY(shows(1));
    // The board follows: layer 35 across Y, x across and z down.
    QCOMPARE(LiveOnBoard(dlg.grab().toImage()), QList<QPoint> { QPoint(4, 6) });
    type(dlg.windowHandle(), QStringLiteral("Оx"));
    QVERIFY(shows(1));

    pCombo->showPopup();
    QWindow *pList = pCombo->view()->window()->windowHandle();
    QVERIFY(pList);
    QVERIFY(QTest::qWaitForWindowExposed(pList));
    const int nRow = pCombo->view()->currentIndex().row();
    type(pList, QStringLiteral("ОоX"));
    QCOMPARE(pCombo->view()->currentIndex().row(), nRow);
    QTest::keyClick(pList, Qt::Key_Escape);
    QTRY_VERIFY(!pCombo->view()->isVisible());
    QVERIFY(shows(1));

    pCombo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(pList));
    QTest::keyClick(pList, Qt::Key_Up);
    QTest::keyClick(pList, Qt::Key_Return);
    QTRY_VERIFY(!pCombo->view()->isVisible());
    QVERIFY(shows(0));
}

void TestColonyDialog::screenFollowsChanges()
{
    auto pDlg = ShownEditor([](CellGrid &grid) {
        CellAt(grid, 4, 4, 36).nState = CELL_ALIVE;
        CellAt(grid, 4, 36, 4).nState = CELL_ALIVE;
    });
    QVERIFY(pDlg);
    CColonyDialog &dlg = *pDlg;
    QScreen *pScreen = dlg.screen();
    auto shown = [&](int c, int r) {
        const QImage image = pScreen->grabWindow(dlg.winId()).toImage();
        return IsLive(image, c, r);
    };
    QTRY_VERIFY(!shown(4, 4));

    Click(dlg, Qt::LeftButton, CellCentre(10, 11));
    QTRY_VERIFY(shown(10, 11));
    Click(dlg, Qt::RightButton, CellCentre(10, 11));
    QTRY_VERIFY(!shown(10, 11));

    SelectLayer(dlg, 36); // a new layer
    QTRY_VERIFY(shown(4, 4));
    SelectProjection(dlg, 1); // a new projection: y = 36 shows (4, 36, 4) at (4, 4)
    QTRY_VERIFY(shown(4, 4));
    ClickButton(dlg, "1008");
    ClickButton(dlg, "1006"); // Clear
    QTRY_VERIFY(!shown(4, 4));
    ClickButton(dlg, "1007"); // Paste
    QTRY_VERIFY(shown(4, 4));
}

void TestColonyDialog::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");

    QTest::newRow("Создать") << QStringLiteral("IDOK") << int(QDialog::Accepted);
    QTest::newRow("Отмена") << QStringLiteral("IDCANCEL") << int(QDialog::Rejected);
    QTest::newRow("Enter") << QStringLiteral("Enter") << int(QDialog::Accepted);
    QTest::newRow("Enter in the layer field") << QStringLiteral("field") << int(QDialog::Accepted);
    QTest::newRow("Esc") << QStringLiteral("Esc") << int(QDialog::Rejected);
}

void TestColonyDialog::closes()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    CColonyDialog dlg;
    ClearGrid(*dlg.m_pEditGrid);
    bool bActed = false;
    const int nResult = ExecActing(dlg, [&] {
        bActed = true;
        if (how.startsWith(QLatin1String("ID"))) {
            ClickButton(dlg, how.toLatin1().constData());
        } else if (how == QLatin1String("field")) {
            QTest::mouseClick(dlg.m_spinLayer->RightArrow(), Qt::LeftButton);
            QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        } else {
            QTest::keyClick(
                dlg.focusWidget(), how == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
        }
    });
    QCOMPARE(nResult, result);
    QVERIFY(bActed);
}

void TestColonyDialog::command_data()
{
    QTest::addColumn<bool>("seeded"); // the world holds two cells that no census has counted yet
    QTest::addColumn<int>("stepBefore");
    QTest::addColumn<QString>("edit"); // what is done in the editor
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("stepAfter");
    QTest::addColumn<QString>("population"); // empty: the status bar stays hidden

    QTest::newRow("OK before any colony, nothing drawn")
        << false << -1 << QString() << true << 0 << QString();
    QTest::newRow("Cancel before any colony")
        << false << -1 << QString() << false << -1 << QString();
    QTest::newRow("OK with a cell drawn")
        << false << -1 << QStringLiteral("draw") << true << 0 << QStringLiteral("Популяция 1");
    QTest::newRow("Cancel with a cell drawn")
        << false << -1 << QStringLiteral("draw") << false << -1 << QString();
    QTest::newRow("Cancel on a colony")
        << true << 5 << QStringLiteral("erase") << false << 5 << QStringLiteral("Популяция 2");
    QTest::newRow("OK after erasing a cell")
        << true << 5 << QStringLiteral("erase") << true << 5 << QStringLiteral("Популяция 1");
}

// The menu command: the editor opens over the main window on a copy of the world, states and
// ages; OK puts the copy back (the counter leaving -1), Cancel leaves the world; the census runs
// either way, and the picture is owed a new frame.
void TestColonyDialog::command()
{
    QFETCH(bool, seeded);
    QFETCH(int, stepBefore);
    QFETCH(QString, edit);
    QFETCH(bool, ok);
    QFETCH(int, stepAfter);
    QFETCH(QString, population);

    Program program;
    QVERIFY(program.Start());
    CTrellumView &view = *program.pView;
    if (seeded) {
        CellAt(*view.m_pGrid, 3, 5, 35) = Cell { CELL_ALIVE, 4 };
        CellAt(*view.m_pGrid, 60, 2, 10) = Cell { CELL_ALIVE, 6 };
        view.GridChanged();
    }
    view.m_nStep = stepBefore;
    auto pExpected = std::make_unique<CellGrid>(*view.m_pGrid);
    if (ok && edit == QLatin1String("draw"))
        CellAt(*pExpected, 3, 5, 35).nState = CELL_ALIVE;
    if (ok && edit == QLatin1String("erase"))
        CellAt(*pExpected, 3, 5, 35).nState = CELL_EMPTY;

    bool bCopied = false;
    QWidget *pParent = nullptr;
    bool bOwedWhileOpen = true;
    ModalScript script({ [&](QWidget *pModal) {
        auto *pDlg = qobject_cast<CColonyDialog *>(pModal);
        if (!pDlg)
            return;
        pParent = pDlg->parentWidget();
        bCopied = SameGrid(*pDlg->m_pEditGrid, *view.m_pGrid);
        view.RenderScene();
        bOwedWhileOpen = view.IsFrameOwed();
        if (!edit.isEmpty())
            Click(*pDlg, edit == QLatin1String("draw") ? Qt::LeftButton : Qt::RightButton,
                CellCentre(3, 5));
        ClickButton(*pDlg, ok ? "IDOK" : "IDCANCEL");
    } });
    program.Trigger("ID_OPTION_CREATE_COLONY");

    QCOMPARE(script.seen, QStringList { QStringLiteral("CColonyDialog") });
    QVERIFY(!script.bForced);
    QCOMPARE(pParent, program.pFrame);
    QVERIFY(bCopied);
    QVERIFY(SameGrid(*view.m_pGrid, *pExpected));
    QCOMPARE(view.m_nStep, stepAfter);
    QCOMPARE(program.StatusBarShown(), !population.isEmpty());
    if (!population.isEmpty()) {
        QCOMPARE(program.Pane("ID_INDICATOR_POPULATION"), population);
        QCOMPARE(program.Pane("ID_INDICATOR_STEP"), QStringLiteral("Шаг %1").arg(stepAfter));
    } else {
        QCOMPARE(program.Pane("ID_INDICATOR_POPULATION"), QStringLiteral("Популяция 0 "));
    }
    QVERIFY(!bOwedWhileOpen);
    QVERIFY(view.IsFrameOwed());
}

void TestColonyDialog::extinction_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// A colony that has run, emptied in the editor: confirming it is an extinction.
void TestColonyDialog::extinction()
{
    QFETCH(bool, ok);

    Program program;
    QVERIFY(program.Start());
    CTrellumView &view = *program.pView;
    CellAt(*view.m_pGrid, 3, 5, 35) = Cell { CELL_ALIVE, 2 };
    CellAt(*view.m_pGrid, 6, 1, 35) = Cell { CELL_ALIVE, 3 };
    view.GridChanged();
    view.m_nStep = 3;
    view.UpdateCensus();

    QString notice;
    QString caption;
    ModalScript script({
        [&](QWidget *pModal) {
            if (auto *pDlg = qobject_cast<CColonyDialog *>(pModal)) {
                ClickButton(*pDlg, "1006");
                ClickButton(*pDlg, ok ? "IDOK" : "IDCANCEL");
            }
        },
        [&](QWidget *pModal) {
            if (auto *pBox = qobject_cast<QMessageBox *>(pModal)) {
                notice = pBox->text();
                caption = pBox->windowTitle();
                pBox->button(QMessageBox::Ok)->click();
            }
        },
    });
    program.Trigger("ID_OPTION_CREATE_COLONY");
    QVERIFY(!script.bForced);
    if (!ok) {
        QCOMPARE(script.seen, QStringList { QStringLiteral("CColonyDialog") });
        QCOMPARE(view.m_nStep, 3);
        QCOMPARE(LiveCells(*view.m_pGrid), 2);
        return;
    }
    QCOMPARE(script.seen,
        (QStringList { QStringLiteral("CColonyDialog"), QStringLiteral("QMessageBox") }));
    QCOMPARE(notice, QStringLiteral("К сожалению все умерли!"));
    QCOMPARE(caption, QStringLiteral("Zorvex"));
    QCOMPARE(view.m_nStep, 0);
    QCOMPARE(LiveCells(*view.m_pGrid), 0);
    QCOMPARE(CellAt(*view.m_pGrid, 3, 5, 35).nAge, 2); // emptied by the editor, not by a death
    QVERIFY(!Child<QAction>(*program.pFrame, "ID_RUN")->isEnabled());
    // The panes keep the figures of the last census that found a cell.
    QCOMPARE(program.Pane("ID_INDICATOR_POPULATION"), QStringLiteral("Популяция 2"));
    QCOMPARE(program.Pane("ID_INDICATOR_STEP"), QStringLiteral("Шаг 3"));
}

// A run goes on in the view's own grid while the editor is open; OK then puts back the colony as
// the editor took it, and the counter keeps the count reached.
void TestColonyDialog::runningEvolution()
{
    Program program;
    QVERIFY(program.Start());
    CTrellumView &view = *program.pView;
    // Nothing is born and nothing dies: the colony only grows older.
    view.m_nBirth = 100;
    view.m_nDeathLow = -1;
    view.m_nDeathHigh = 100;
    view.m_nInterval = 1;
    CellAt(*view.m_pGrid, 10, 10, 10) = Cell { CELL_ALIVE, 0 };
    view.GridChanged();
    view.m_nStep = 0;
    program.Trigger("ID_RUN");
    QVERIFY(view.m_bRunning);
    auto stopRun = qScopeGuard([&] {
        if (view.m_bRunning)
            program.Trigger("ID_RUN");
    });

    int nStepAtOk = -1;
    bool bStepped = false;
    int nCopyAge = -1;
    ModalScript script({ [&](QWidget *pModal) {
        auto *pDlg = qobject_cast<CColonyDialog *>(pModal);
        if (!pDlg)
            return;
        const int nStepAtOpen = view.m_nStep;
        bStepped = QTest::qWaitFor([&] { return view.m_nStep >= nStepAtOpen + 2; }, 5000)
            && CellAt(*view.m_pGrid, 10, 10, 10).nAge >= 2;
        nCopyAge = CellAt(*pDlg->m_pEditGrid, 10, 10, 10).nAge;
        Click(*pDlg, Qt::LeftButton, CellCentre(20, 21));
        nStepAtOk = view.m_nStep;
        ClickButton(*pDlg, "IDOK");
    } });
    program.Trigger("ID_OPTION_CREATE_COLONY");

    QVERIFY(!script.bForced);
    QVERIFY(bStepped);
    QCOMPARE(nCopyAge, 0);
    QVERIFY(view.m_nStep >= nStepAtOk);
    QVERIFY(nStepAtOk >= 2);
    QVERIFY(view.m_bRunning);
    QCOMPARE(LiveCells(*view.m_pGrid), 2);
    QCOMPARE(CellAt(*view.m_pGrid, 10, 10, 10).nAge, 0);
    QCOMPARE(CellAt(*view.m_pGrid, 20, 21, 35).nState, CELL_ALIVE);
}

// No memory for the copy: the message, no editor, and the world, counter and status bar as they
// were (the census does not run either).
void TestColonyDialog::allocationFailure()
{
    Program program;
    QVERIFY(program.Start());
    CTrellumView &view = *program.pView;
    CellAt(*view.m_pGrid, 1, 2, 3) = Cell { CELL_ALIVE, 5 };
    view.GridChanged();
    view.m_nStep = 4;
    auto pBefore = std::make_unique<CellGrid>(*view.m_pGrid);

    const CColonyDialog::GridAllocator pOriginal = CColonyDialog::s_pAllocateGrid;
    auto restore = qScopeGuard([&] { CColonyDialog::s_pAllocateGrid = pOriginal; });
    CColonyDialog::s_pAllocateGrid = [] { return std::unique_ptr<CellGrid>(); };

    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon eIcon = QMessageBox::Critical;
    ModalScript script({ [&](QWidget *pModal) {
        if (auto *pBox = qobject_cast<QMessageBox *>(pModal)) {
            text = pBox->text();
            caption = pBox->windowTitle();
            buttons = pBox->standardButtons();
            eIcon = pBox->icon();
            pBox->button(QMessageBox::Ok)->click();
        }
    } });
    program.Trigger("ID_OPTION_CREATE_COLONY");

    QVERIFY(!script.bForced);
    QCOMPARE(script.seen, QStringList { QStringLiteral("QMessageBox") });
    QCOMPARE(text, QStringLiteral("Error: нехватает памяти"));
    QCOMPARE(caption, AppTitle());
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(eIcon, QMessageBox::NoIcon);
    QVERIFY(SameGrid(*view.m_pGrid, *pBefore));
    QCOMPARE(view.m_nStep, 4);
    QVERIFY(!program.StatusBarShown());
}

ZORVEX_UI_TEST_MAIN(TestColonyDialog)

#include "tst_colonydialog.moc"
