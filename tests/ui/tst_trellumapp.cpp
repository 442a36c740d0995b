// SPDX-License-Identifier: MIT

// The application: a colony named on the command line, the first picture on the screen, the
// idle redraw standing still under a menu, the About command, and Qt's own texts in Russian.

#include "uitestsupport.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

// Runs the whole program in-process and checks it through its main window, its view and the modal
// boxes it opens. Each test launches its own instance into m_program, and cleanup() drops it
// before the next one. Tests that expect a notice or dialog, or its absence, create a CModalCloser
// before the action, then read what it saw. Qt Test calls a slot once per row of its _data()
// partner, and the column names there must match the QFETCH names.
class tst_TrellumApp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void colonyOnTheCommandLine_data();
    void colonyOnTheCommandLine();
    void firstPictureOnTheScreenHasTheWindowsSize();
    void pictureStandsStillUnderAMenu();
    void aboutFromTheMenuAndTheToolbar_data();
    void aboutFromTheMenuAndTheToolbar();
    void qtTextsAreRussian();

private:
    RunningProgram m_program;
};

void tst_TrellumApp::cleanup()
{
    // Qt Test calls this even after a failed check has left a test early, so no window or timer of
    // one test reaches the next.
    m_program = RunningProgram();
}

void tst_TrellumApp::colonyOnTheCommandLine_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QMessageBox::Icon>("icon");

    // A record is x, y, z, state, age, and 555 ends the file: here two cells, the second of age 3.
    // With no message expected, the icon is not compared.
    QTest::newRow("a colony") << QByteArray("1 1 1 1 0 2 2 2 1 3 555") << 2 << 0 << QString()
                              << QMessageBox::NoIcon;
    // The step stays at -1, its value before any load, whereas a damaged file still counts as
    // loaded and gives step 0.
    QTest::newRow("no such file: an empty world")
        << QByteArray() << 0 << -1 << QStringLiteral("Файл не удалось открыть")
        << QMessageBox::NoIcon;
    // The first five numbers make one whole cell; "2 2" is a record cut short and adds none.
    QTest::newRow("a damaged colony: what was read, and a notice")
        << QByteArray("1 1 1 1 0 2 2") << 1 << 0
        << QStringLiteral("Файл повреждён. Прочитано клеток: 1.") << QMessageBox::Information;
}

void tst_TrellumApp::colonyOnTheCommandLine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, cells);
    QFETCH(int, step);
    QFETCH(QString, message);
    QFETCH(QMessageBox::Icon, icon);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colony.zor"));
    // The inner scope closes the file, which writes out its buffer before the program reads it.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Must exist before Start(), because a notice about the file comes up during start-up.
    CModalCloser closer;
    QVERIFY(m_program.Start({ QStringLiteral("zorvex3d"), path }));
    CTrellumView *pView = m_program.pView;
    QCOMPARE(TakeCensus(*pView->m_pGrid).nPopulation, cells);
    QCOMPARE(pView->m_nStep, step);
    QCOMPARE(m_program.pFrame->m_wndStatusBar->isVisible(), cells > 0);
    if (message.isEmpty()) {
        QCOMPARE(closer.Seen().size(), 0);
        return;
    }
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, message);
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.Seen()[0].eIcon, icon);
}

// What the window shows, not only what the GL was told to draw: the first frame after start-up
// is presented at the window's size.
void tst_TrellumApp::firstPictureOnTheScreenHasTheWindowsSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corners.zor"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0 0 0 1 0 69 69 69 1 0 555");
    // Unlike a file in an inner scope, this one outlives the launch, so it has to be closed by
    // hand.
    file.close();
    m_program.pApp = std::make_unique<CTrellumApp>();
    QVERIFY(m_program.pApp->InitInstance({ QStringLiteral("zorvex3d"), path }));
    // Only pApp is filled in here, so the view is reached through the main frame and not through
    // m_program.pView.
    CTrellumView *pView = m_program.pApp->MainFrame()->View();
    QVERIFY(QTest::qWaitFor([pView] { return pView->FramesDrawn() > 0; }));

    const QImage shown = pView->screen()->grabWindow(pView->winId()).toImage();
    QCOMPARE(shown.size(), pView->size());
    const double w = shown.width(), h = shown.height();
    // Cell 0 lies at -243 and cell 69 at 240 in a view 500 units wide with Y up. In a 500 by 500
    // window that gives pixels (7, 493) and (490, 10).
    const QPoint low((250 - 243) / 500.0 * w, (250 + 243) / 500.0 * h);
    const QPoint high((250 + 240) / 500.0 * w, (250 - 240) / 500.0 * h);
    // The mask drops the alpha byte; a cell of age 0 is pure green.
    QCOMPARE(shown.pixel(low) & 0xFFFFFF, QRgb(0x00FF00));
    QCOMPARE(shown.pixel(high) & 0xFFFFFF, QRgb(0x00FF00));
}

void tst_TrellumApp::pictureStandsStillUnderAMenu()
{
    QVERIFY(m_program.Start());
    CTrellumView *pView = m_program.pView;
    // The menu is picked by its position in the bar, so reordering the menus changes what is
    // tested.
    QMenu *pMenu = m_program.pFrame->menuBar()->actions().at(1)->menu();
    // popup() returns at once, where exec() would hold the test until the menu closed.
    pMenu->popup(m_program.pFrame->mapToGlobal(QPoint(60, 20)));
    QTRY_COMPARE(QApplication::activePopupWidget(), pMenu);

    const int nFrames = pView->FramesDrawn();
    pView->OnRotateYPlus();
    // The wait runs the event loop, giving the idle redraw its chance to draw; an unchanged count
    // then means it held back.
    QTest::qWait(250);
    QCOMPARE(pView->FramesDrawn(), nFrames);
    QVERIFY(pView->IsFrameOwed());

    pMenu->close();
    // Exactly one more frame: the turn made under the menu is drawn once, after it closes.
    QTRY_COMPARE(pView->FramesDrawn(), nFrames + 1);
    QVERIFY(!pView->IsFrameOwed());
}

void tst_TrellumApp::aboutFromTheMenuAndTheToolbar_data()
{
    QTest::addColumn<bool>("fromToolbar");
    QTest::newRow("Помощь > О программе...") << false;
    QTest::newRow("the question-mark button") << true;
}

void tst_TrellumApp::aboutFromTheMenuAndTheToolbar()
{
    QFETCH(bool, fromToolbar);
    QVERIFY(m_program.Start());
    // Created ahead of the click or trigger, which returns only once the modal dialog has been
    // closed; the count can therefore be compared without waiting.
    CModalCloser closer;
    if (fromToolbar)
        m_program.pFrame->findChild<QToolButton *>(QStringLiteral("ID_APP_ABOUT"))->click();
    else
        m_program.pFrame->menuBar()->actions().at(3)->menu()->actions().at(0)->trigger();
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].className, QStringLiteral("CAboutDialog"));
    QCOMPARE(closer.Seen()[0].pParent, m_program.pFrame);
}

// Qt's translation keeps "OK" as it is; the other standard buttons and the file dialogs change.
void tst_TrellumApp::qtTextsAreRussian()
{
    // Comes before the box, whose button texts are looked up when the buttons are created. The box
    // is never shown, so no closer is needed.
    QVERIFY(m_program.Start());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zorvex"), QStringLiteral("text"),
        QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(
        QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Сохранить как"));
}

ZORVEX_UI_TEST_MAIN(tst_TrellumApp)
#include "tst_trellumapp.moc"
