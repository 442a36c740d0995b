// SPDX-License-Identifier: MIT

#include "uitestsupport.h"

#include "aboutdialog.h"
#include "expecteddialogunits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The font is read from the dialog itself, so the expected pixels follow whatever font it got.
// Edges are rounded, not widths: at 1.75 px per unit, left 47 gives 82 and the edge at 47 + 139 =
// 186 gives 326, so the width is 244, although 139 units alone would round to 243.
QRect dialogUnits(const QWidget &dialog, int nLeft, int nTop, int nWidth, int nHeight)
{
    return ExpectedDialogRect(dialog.font(), nLeft, nTop, nWidth, nHeight);
}

// Labels without text, such as the two that hold icons, are left out. The order is that of
// findChildren, and keysContinueTheList() relies on it when it picks labels by index.
QList<QLabel *> textLabels(const QWidget &dialog)
{
    QList<QLabel *> labels;
    for (QLabel *pLabel : dialog.findChildren<QLabel *>())
        if (!pLabel->text().isEmpty())
            labels.append(pLabel);
    return labels;
}

// The match is exact, spaces and line breaks included. Returns null if no label has the text, so a
// caller must check before using it.
QLabel *labelWithText(const QWidget &dialog, const QString &text)
{
    for (QLabel *pLabel : textLabels(dialog))
        if (pLabel->text() == text)
            return pLabel;
    return nullptr;
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a _data partner once per row of that
// partner. Every test of the box builds its own CAboutDialog, so none depends on what another left
// behind.
class TestAboutDialog : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void noOtherTexts();
    void keysContinueTheList();
    void caption();
    void geometry();
    void icons();
    void closes_data();
    void closes();
    void images_data();
    void images();
};

void TestAboutDialog::texts_data()
{
    QTest::addColumn<QString>("text");
    // A QRect used only to carry left, top, width and height in dialog units; texts() turns it
    // into pixels.
    QTest::addColumn<QRect>("units");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("wraps"); // false: each line of the text is meant to fit on one line

    QTest::newRow("version") << QStringLiteral("Zorvex 3D\n версия 1.0\nzorvex3d@example.org")
                             << QRect(47, 7, 139, 26) << true << false;
    // Six lines and a final line break. The leading spaces line up the columns and are part of the
    // comparison.
    QTest::newRow("controls") << QStringLiteral("                   Управление\n"
                                                " W/X  - Вращение вокруг оси X\n"
                                                " A/D   - Вращение вокруг оси Y\n"
                                                " J/K    - Перемещение по оси X\n"
                                                "  I/M   - Перемещение по оси  Y\n"
                                                " O/P   - Увеличение/уменьшение\n")
                              << QRect(33, 39, 158, 48) << false << false;
    // Top 79 lies inside the summary above, which spans 39 to 87, so this label is expected lower
    // down and its y is checked in keysContinueTheList() instead.
    QTest::newRow("step and run") << QStringLiteral(" S       - следущий шаг популяции\n"
                                                    " R       - запуск/остановка эволюции")
                                  << QRect(33, 79, 158, 17) << false << false;
    // One paragraph without line breaks, so it has to wrap. Its 26 units are 3.25 font heights.
    QTest::newRow("mouse") << QStringLiteral("Для произвольного вращения: нажмите левую кнопку "
                                             "мыши и удерживая ее задайте направление вращения")
                           << QRect(28, 106, 179, 26) << false << true;
}

// Each text is shown letter for letter in its own control, at its place, and fits there.
void TestAboutDialog::texts()
{
    QFETCH(QString, text);
    QFETCH(QRect, units);
    QFETCH(bool, centred);
    QFETCH(bool, wraps);

    CAboutDialog dlg;
    QLabel *pLabel = labelWithText(dlg, text);
    QVERIFY2(pLabel, qPrintable(QStringLiteral("no control shows: ") + text));
    // Qt's default format guesses from the content, and rich text would collapse the runs of
    // spaces that form the columns.
    QCOMPARE(pLabel->textFormat(), Qt::PlainText);
    const QRect expected = dialogUnits(dlg, units.x(), units.y(), units.width(), units.height());
    QCOMPARE(pLabel->x(), expected.x());
    QCOMPARE(pLabel->size(), expected.size());
    // The QByteArray makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    if (QByteArray(QTest::currentDataTag()) != "step and run") // placed after the list above
        QCOMPARE(pLabel->y(), expected.y());
    QCOMPARE(
        pLabel->alignment() & Qt::AlignHorizontal_Mask, centred ? Qt::AlignHCenter : Qt::AlignLeft);
    QVERIFY(pLabel->alignment() & Qt::AlignTop);

    // The text must not be cut off at the bottom of its control; the empty line that ends the
    // controls summary need not fit.
    const QFontMetrics metrics(pLabel->font());
    // The summary's 48 units are six font heights, which is what its six lines take once the final
    // line break is gone.
    QString shown = text;
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    // The text is wrapped at the label's width, and the result may be taller than the rectangle
    // passed in; that excess is what the next check detects.
    const QRect needed
        = metrics.boundingRect(QRect(QPoint(0, 0), pLabel->size()), Qt::TextWordWrap, shown);
    QVERIFY2(needed.height() <= pLabel->height(),
        qPrintable(
            QStringLiteral("needs %1 px, has %2").arg(needed.height()).arg(pLabel->height())));
    // The height check alone would let an overlong line wrap wherever there is room to spare, so
    // these lines are also measured one by one.
    if (!wraps)
        for (const QString &line : shown.split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= pLabel->width(),
                qPrintable(QStringLiteral("%1: needs %2 px, has %3")
                               .arg(line)
                               .arg(metrics.horizontalAdvance(line))
                               .arg(pLabel->width())));
}

// No other text is shown, and no line of the two key lists wraps: that would break their columns.
void TestAboutDialog::noOtherTexts()
{
    CAboutDialog dlg;
    const QList<QLabel *> labels = textLabels(dlg);
    // texts() finds four different texts, so a count of four leaves no room for a fifth.
    QCOMPARE(labels.size(), 4);
    int nLists = 0;
    for (QLabel *pLabel : labels) {
        // Only the two key lists contain a dash between spaces; the version and mouse texts do
        // not.
        if (!pLabel->text().contains(QStringLiteral(" - ")))
            continue;
        ++nLists;
        const QFontMetrics metrics(pLabel->font());
        for (const QString &line : pLabel->text().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= pLabel->width(), qPrintable(line));
    }
    // Without this count the test would pass even if the filter above had skipped every label.
    QCOMPARE(nLists, 2);
}

// The step and run keys read as the seventh and eighth lines of the controls summary, and no two
// texts are drawn over each other.
void TestAboutDialog::keysContinueTheList()
{
    CAboutDialog dlg;
    const QList<QLabel *> labels = textLabels(dlg);
    QCOMPARE(labels.size(), 4);
    // Picked by position among the labels with text; the two startsWith checks below confirm that
    // these are the right ones.
    const QLabel *pControls = labels.at(1);
    const QLabel *pKeys = labels.at(2);
    QVERIFY(pControls->text().startsWith(QStringLiteral("                   Управление")));
    QVERIFY(pKeys->text().startsWith(QStringLiteral(" S ")));
    // Example with a font height and line spacing of 16 px, so 2 px per unit: the summary starts
    // at 78 and ends at 173, and the keys start at 78 + 6 * 16 = 174, just below it. Their own 79
    // units would give 158, on top of the fifth line.
    QCOMPARE(pKeys->y(), pControls->y() + 6 * QFontMetrics(pControls->font()).lineSpacing());

    for (int i = 0; i < labels.size(); ++i)
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels.at(i)->geometry().intersects(labels.at(j)->geometry()),
                qPrintable(QStringLiteral("texts %1 and %2 overlap").arg(i).arg(j)));
}

void TestAboutDialog::caption()
{
    CAboutDialog dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("IDD_ABOUT"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("О программе Zorvex 3D..."));
    const Qt::WindowFlags flags = dlg.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // This hint switches off the default title bar buttons, so only those asked for explicitly
    // remain.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
}

void TestAboutDialog::geometry()
{
    CAboutDialog dlg;
    QCOMPARE(dlg.size(), dialogUnits(dlg, 0, 0, 235, 157).size());
    // Equal limits mean that the user cannot resize the box.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    auto *pOk = Child<QPushButton>(dlg, "IDOK");
    QVERIFY(pOk);
    QCOMPARE(pOk->text(), QStringLiteral("OK"));
    // The Enter rows of closes() depend on this button being the default one.
    QVERIFY(pOk->isDefault());
    QCOMPARE(pOk->geometry(), dialogUnits(dlg, 93, 143, 50, 14));

    // QLabel is itself a QFrame, so a count of one holds only if the labels are not in this list.
    const QList<QFrame *> frames = PlainFrames(dlg);
    QCOMPARE(frames.size(), 1);
    QFrame *pFrame = frames.first();
    QCOMPARE(pFrame->frameShape(), QFrame::Box);
    QCOMPARE(pFrame->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(pFrame->geometry(), dialogUnits(dlg, 25, 36, 184, 105));

    // Every control lies inside the box.
    for (QWidget *pChild : dlg.findChildren<QWidget *>())
        QVERIFY2(dlg.rect().contains(pChild->geometry()), pChild->metaObject()->className());
}

// Two icons, both the program's icon at its own size, at the left and right of the version text.
void TestAboutDialog::icons()
{
    CAboutDialog dlg;
    // Both sides are brought to one format, because a pixmap may hand back its image in another
    // format than the file's.
    const QImage expected
        = QImage(QStringLiteral(":/res/idr_main_32.png")).convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> places;
    for (QLabel *pLabel : dlg.findChildren<QLabel *>()) {
        const QPixmap pixmap = pLabel->pixmap();
        if (pixmap.isNull())
            continue;
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), expected);
        // The icons keep their 32 pixels whatever the font; only their places are in dialog units.
        QCOMPARE(pLabel->size(), QSize(32, 32));
        places.append(pLabel->pos());
    }
    // Only the top left corner is used, so width and height are zero. Comparing whole lists also
    // checks that there are exactly two icons, the left one first.
    const QList<QPoint> expectedPlaces { dialogUnits(dlg, 25, 6, 0, 0).topLeft(),
        dialogUnits(dlg, 188, 6, 0, 0).topLeft() };
    QCOMPARE(places, expectedPlaces);
}

void TestAboutDialog::closes_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << 0 << int(QDialog::Accepted);
    // Qt has separate codes for the main Enter key and the one on the keypad, hence two rows.
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

// Run as the program runs it, modally; the test acts on the box once it is up.
void TestAboutDialog::closes()
{
    QFETCH(int, key);
    QFETCH(int, result);

    CAboutDialog dlg;
    // Shows that the action really ran; a box closed in some other way could return the expected
    // result too.
    bool bActed = false;
    const int nResult = ExecActing(dlg, [&] {
        bActed = true;
        if (key == 0) {
            QTest::mouseClick(Child<QPushButton>(dlg, "IDOK"), Qt::LeftButton);
        } else {
            // Keys normally go to the focused control and reach the dialog if that control ignores
            // them. With no focus set, the dialog gets the key directly.
            QWidget *pTarget = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
            QTest::keyClick(pTarget, Qt::Key(key));
        }
    });
    QCOMPARE(nResult, result);
    QVERIFY(bActed);
    QVERIFY(!dlg.isVisible());
}

void TestAboutDialog::images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    // Alpha 0 tells images() to check for transparency only.
    const QColor transparent(0, 0, 0, 0);
    const QSize toolbar(192, 15);
    const QString strip = QStringLiteral(":/res/toolbar.png");
    QTest::newRow("toolbar ground") << strip << toolbar << QPoint(0, 0) << transparent;
    QTest::newRow("toolbar right arrow") << strip << toolbar << QPoint(3, 7) << QColor(Qt::black);
    // Where x is a sum, the first number is where the picture starts in the strip and the second
    // is the offset inside it: 32 + 7 samples column 39.
    QTest::newRow("toolbar up arrow") << strip << toolbar << QPoint(32 + 7, 3) << QColor(Qt::black);
    QTest::newRow("toolbar U-turn") << strip << toolbar << QPoint(64 + 0, 7) << QColor(0, 0, 128);
    QTest::newRow("toolbar lens") << strip << toolbar << QPoint(128 + 6, 2) << QColor(Qt::white);
    // Dark green, unlike Qt::green in the icon rows, which is (0, 255, 0).
    QTest::newRow("toolbar RUN") << strip << toolbar << QPoint(160 + 0, 4) << QColor(0, 128, 0);
    QTest::newRow("toolbar question mark")
        << strip << toolbar << QPoint(176 + 5, 2) << QColor(Qt::yellow);

    const QString icon32 = QStringLiteral(":/res/idr_main_32.png");
    QTest::newRow("icon ground") << icon32 << QSize(32, 32) << QPoint(0, 0) << QColor(Qt::black);
    QTest::newRow("icon green cell")
        << icon32 << QSize(32, 32) << QPoint(16, 16) << QColor(Qt::green);
    QTest::newRow("icon blue cell") << icon32 << QSize(32, 32) << QPoint(16, 6) << QColor(Qt::blue);
    const QString icon16 = QStringLiteral(":/res/idr_main_16.png");
    QTest::newRow("small icon ground")
        << icon16 << QSize(16, 16) << QPoint(0, 0) << QColor(Qt::black);
    QTest::newRow("small icon green cell")
        << icon16 << QSize(16, 16) << QPoint(4, 4) << QColor(Qt::green);
    QTest::newRow("small icon blue cell")
        << icon16 << QSize(16, 16) << QPoint(11, 4) << QColor(Qt::blue);

    const QString big = QStringLiteral(":/res/idi_big.png");
    QTest::newRow("big icon ground")
        << big << QSize(32, 32) << QPoint(1, 1) << QColor(192, 192, 192);
    QTest::newRow("big icon name") << big << QSize(32, 32) << QPoint(2, 4) << QColor(0, 128, 0);
    QTest::newRow("big icon 3D") << big << QSize(32, 32) << QPoint(9, 16) << QColor(Qt::blue);

    const QString cursor = QStringLiteral(":/res/idc_rotate.png");
    QTest::newRow("cursor ground") << cursor << QSize(32, 32) << QPoint(16, 16) << transparent;
    QTest::newRow("cursor hot spot") << cursor << QSize(32, 32) << QPoint(0, 0) << transparent;
    QTest::newRow("cursor ellipse")
        << cursor << QSize(32, 32) << QPoint(16, 4) << QColor(Qt::white);
}

void TestAboutDialog::images()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    // Converting a null image gives a null image, so a failed load is still caught by the next
    // check.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // The size check comes first and ends the test on a mismatch, so the pixel is known to lie
    // inside the image.
    const QColor found = image.pixelColor(pixel);
    // The colour channels of a fully transparent pixel cannot be seen, so they are not compared.
    // For other rows the whole colour must match, alpha included.
    if (colour.alpha() == 0)
        QCOMPARE(found.alpha(), 0);
    else
        QCOMPARE(found, colour);
}

// Creates the QApplication that widgets, fonts and pixmaps need before any test runs. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
