// SPDX-License-Identifier: MIT

// Where the dialogs open: centred on the main window, their whole frame inside the screen's
// available area, wherever the main window stands.

#include "uitestsupport.h"

#include "dialogplacement.h"

#include <QScreen>

namespace {

// The frame a dialog should have: centred on the owner's frame, then pushed back inside the area
// where it sticks out, its top-left corner last.
QRect ExpectedFrame(QSize size, const QRect &owner, const QRect &area)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(owner.center());
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

// Centring an odd difference of sizes may round either way.
bool Near(const QRect &a, const QRect &b)
{
    return a.size() == b.size() && std::abs(a.left() - b.left()) <= 1
        && std::abs(a.top() - b.top()) <= 1;
}

QString Describe(const QRect &r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.left() < 0 ? "" : "+")
        .arg(r.left())
        .arg(r.top() < 0 ? "" : "+")
        .arg(r.top());
}

} // namespace

class tst_DialogPlacement : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void framePlace_data();
    void framePlace();
    void dialogOpensCentredOnTheMainWindow_data();
    void dialogOpensCentredOnTheMainWindow();

private:
    RunningProgram m_program;
};

void tst_DialogPlacement::cleanup()
{
    m_program = RunningProgram();
}

void tst_DialogPlacement::framePlace_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QPoint>("expected");
    // The area is 1000 x 700 from (20, 30).
    QTest::newRow("fits: centred") << QSize(400, 300) << QPoint(500, 400) << QPoint(300, 250);
    QTest::newRow("past the right: moved left")
        << QSize(400, 300) << QPoint(900, 400) << QPoint(620, 250);
    QTest::newRow("past the bottom: moved up")
        << QSize(400, 300) << QPoint(500, 650) << QPoint(300, 430);
    QTest::newRow("past the top left: moved in")
        << QSize(400, 300) << QPoint(0, 0) << QPoint(20, 30);
    QTest::newRow("larger than the area: its top left inside")
        << QSize(1200, 900) << QPoint(520, 380) << QPoint(20, 30);
}

void tst_DialogPlacement::framePlace()
{
    QFETCH(QSize, frame);
    QFETCH(QPoint, centre);
    QFETCH(QPoint, expected);
    QCOMPARE(FramePlace(frame, centre, QRect(20, 30, 1000, 700)), expected);
}

void tst_DialogPlacement::dialogOpensCentredOnTheMainWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("ownerAt"); // 0: where the program puts it, 1: bottom right, 2: top left

    const struct
    {
        const char *pszCommand;
        const char *pszDialog;
    } dialogs[] = {
        { "ID_OPTION_CREATE_COLONY", "IDD_COLONY" },
        { "ID_OPTION_PARAMETERS", "IDD_PARAMETERS" },
        { "ID_APP_ABOUT", "IDD_ABOUT" },
    };
    const char *const places[] = { "at the top left of the screen", "mostly off the bottom right",
        "mostly off the top left" };
    for (const auto &d : dialogs)
        for (int i = 0; i < 3; ++i)
            QTest::addRow("%s, main window %s", d.pszDialog, places[i])
                << QString::fromLatin1(d.pszCommand) << QString::fromLatin1(d.pszDialog) << i;
}

// Seen once the dialog is up and framed, as the command opens it.
void tst_DialogPlacement::dialogOpensCentredOnTheMainWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(int, ownerAt);

    QVERIFY(m_program.Start());
    CMainFrame &frame = *m_program.pFrame;
    const QRect area = frame.screen()->availableGeometry();
    const QPoint places[] = { frame.frameGeometry().topLeft(),
        area.bottomRight() - QPoint(250, 150), area.topLeft() - QPoint(600, 400) };
    frame.move(places[ownerAt]);
    QTRY_COMPARE(frame.frameGeometry().topLeft(), places[ownerAt]);

    QString seenName;
    QRect seen, expected;
    QTimer::singleShot(0, &frame, [&] {
        QWidget *pDialog = QApplication::activeModalWidget();
        if (!pDialog)
            return;
        seenName = pDialog->objectName();
        if (QTest::qWaitForWindowExposed(pDialog)) {
            // The window manager's frame, where there is one, is known only once it is mapped.
            static_cast<void>(QTest::qWaitFor([&] {
                seen = pDialog->frameGeometry();
                expected = ExpectedFrame(seen.size(), frame.frameGeometry(), area);
                return Near(seen, expected);
            }));
        }
        pDialog->close();
    });
    frame.findChild<QAction *>(command)->trigger();
    QCOMPARE(seenName, dialog);
    QVERIFY2(Near(seen, expected),
        qPrintable(QStringLiteral("frame %1, expected %2 (main window %3, area %4)")
                       .arg(Describe(seen), Describe(expected), Describe(frame.frameGeometry()),
                           Describe(area))));
    QVERIFY(area.contains(seen));
}

ZORVEX_UI_TEST_MAIN(tst_DialogPlacement)
#include "tst_dialogplacement.moc"
