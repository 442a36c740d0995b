// The main frame: caption and size, the menus, the toolbar, the status panes, the accelerators
// as the view's window receives them, and the status bar that is no message bar.

#include "uitestsupport.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// One menu of the bar: its title, then its items (an empty pair is a separator).
struct MenuDef
{
    QString title;
    QList<QPair<QString, QString>> items; // object name, text
};

} // namespace

class tst_MainFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionSizeAndLayout();
    void menus();
    void screenItemsCheckWhenTheMenuOpens();
    void toolbarButtons();
    void cameraButtons_data();
    void cameraButtons();
    void onlyAboutHasATooltip();
    void noPromptReachesTheStatusBar();
    void statusPanes();
    void accelerators_data();
    void accelerators();
    void exitAsksNothing();

private:
    RunningProgram m_program;
    CMainFrame *m_pFrame = nullptr;
};

void tst_MainFrame::init()
{
    QVERIFY(m_program.Start());
    m_pFrame = m_program.pFrame;
}

void tst_MainFrame::cleanup()
{
    m_program = RunningProgram();
}

void tst_MainFrame::captionSizeAndLayout()
{
    QCOMPARE(m_pFrame->windowTitle(),
        QStringLiteral("Zorvex 3D - Трехмерная версия известной математической игры 'Zorvex' "));
    QCOMPARE(m_pFrame->frameGeometry(), QRect(0, 0, 800, 550));
    QVERIFY(!m_pFrame->windowIcon().isNull());
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(m_pFrame->toolBarArea(m_pFrame->m_wndToolBar), Qt::TopToolBarArea);
    QCOMPARE(m_pFrame->statusBar(), m_pFrame->m_wndStatusBar);
    QVERIFY(!m_pFrame->m_wndStatusBar->isVisible());
    // The view fills what the bars leave: from below the toolbar to the bottom, edge to edge.
    QWidget *pContainer = m_pFrame->ViewContainer();
    QCOMPARE(m_pFrame->centralWidget(), pContainer);
    QCOMPARE(pContainer->width(), m_pFrame->width());
    const QRect toolbar = m_pFrame->m_wndToolBar->geometry();
    QVERIFY(pContainer->geometry().top() >= toolbar.bottom());
    QCOMPARE(pContainer->geometry().bottom(), m_pFrame->height() - 1);
    QCOMPARE(m_program.pView->size(), pContainer->size());
}

void tst_MainFrame::menus()
{
    const QList<MenuDef> expected {
        { QStringLiteral("Файл"),
            { { "ID_FILE_OPEN", "Открыть" }, { "ID_FILE_SAVE", "Сохранить " }, {},
                { "ID_APP_EXIT", "Выход" } } },
        { QStringLiteral("Экран"),
            { { "ID_SCREEN_COORDINATE", "Координаты" }, { "ID_SCREEN_BOX", "Область" } } },
        { QStringLiteral("Опции"),
            { { "ID_OPTION_CREATE_COLONY", "Создать Колонию" },
                { "ID_OPTION_KILL_ALL", "Убить всех" },
                { "ID_OPTION_PARAMETERS", "Изменить параметры" } } },
        { QStringLiteral("Помощь"), { { "ID_APP_ABOUT", "О программе..." } } },
    };
    const QList<QAction *> bar = m_pFrame->menuBar()->actions();
    QCOMPARE(bar.size(), expected.size());
    for (int i = 0; i < bar.size(); ++i) {
        QCOMPARE(bar[i]->text(), expected[i].title);
        QVERIFY(bar[i]->isEnabled());
        const QList<QAction *> items = bar[i]->menu()->actions();
        QCOMPARE(items.size(), expected[i].items.size());
        for (int j = 0; j < items.size(); ++j) {
            const auto &[id, text] = expected[i].items[j];
            QCOMPARE(items[j]->isSeparator(), id.isEmpty());
            if (id.isEmpty())
                continue;
            QCOMPARE(items[j]->objectName(), id);
            QCOMPARE(items[j]->text(), text);
            QVERIFY(items[j]->isEnabled());
            QVERIFY(items[j]->shortcut().isEmpty()); // no shortcut text in the items
            QVERIFY(items[j]->statusTip().isEmpty());
            QCOMPARE(items[j]->isCheckable(), id.startsWith(QLatin1String("ID_SCREEN_")));
        }
    }
}

// Each command flips its switch; the menu shows the switch when it opens, whatever set it.
void tst_MainFrame::screenItemsCheckWhenTheMenuOpens()
{
    CTrellumView *pView = m_program.pView;
    auto *pAxes = m_pFrame->findChild<QAction *>(QStringLiteral("ID_SCREEN_COORDINATE"));
    auto *pBox = m_pFrame->findChild<QAction *>(QStringLiteral("ID_SCREEN_BOX"));
    QMenu *pMenu = m_pFrame->menuBar()->actions().at(1)->menu();

    pAxes->trigger();
    QVERIFY(pView->m_bShowAxes);
    QVERIFY(!pView->m_bShowBox);
    pBox->trigger();
    pBox->trigger();
    QVERIFY(!pView->m_bShowBox);

    pView->m_bShowBox = true;
    pView->m_bShowAxes = false;
    emit pMenu->aboutToShow();
    QVERIFY(!pAxes->isChecked());
    QVERIFY(pBox->isChecked());
    pBox->trigger();
    QVERIFY(!pView->m_bShowBox);
    emit pMenu->aboutToShow();
    QVERIFY(!pBox->isChecked());
}

void tst_MainFrame::toolbarButtons()
{
    const QStringList expected {
        "ID_MOVE_X_PLUS",
        "ID_MOVE_X_MINUS",
        "ID_MOVE_Y_PLUS",
        "ID_MOVE_Y_MINUS",
        "",
        "ID_ROTATE_Y_PLUS",
        "ID_ROTATE_Y_MINUS",
        "ID_ROTATE_X_PLUS",
        "ID_ROTATE_X_MINUS",
        "",
        "ID_ZOOM_IN",
        "ID_ZOOM_OUT",
        "",
        "ID_RUN",
        "ID_APP_ABOUT",
    };
    QToolBar *pBar = m_pFrame->m_wndToolBar;
    const QList<QAction *> actions = pBar->actions();
    QCOMPARE(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), expected[i].isEmpty());
        if (expected[i].isEmpty())
            continue;
        QCOMPARE(actions[i]->objectName(), expected[i]);
        QWidget *pButton = pBar->widgetForAction(actions[i]);
        QCOMPARE(pButton->objectName(), expected[i]);
        QVERIFY(pButton->isEnabled());
        QVERIFY(!actions[i]->icon().isNull());
        QCOMPARE(actions[i]->isCheckable(), expected[i] == QLatin1String("ID_RUN"));
        QVERIFY(!actions[i]->isChecked());
    }
    QVERIFY(pBar->isMovable());
    QVERIFY(pBar->isFloatable());
    QCOMPARE(pBar->allowedAreas(), Qt::AllToolBarAreas);
    QCOMPARE(pBar->iconSize(), QSize(16, 15));

    // No click enables or disables another button.
    CModalCloser closer;
    for (QAction *pAction : actions)
        if (!pAction->isSeparator())
            qobject_cast<QToolButton *>(pBar->widgetForAction(pAction))->click();
    for (QAction *pAction : actions)
        QVERIFY(pAction->isEnabled());
}

void tst_MainFrame::cameraButtons_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<double>>("camera"); // angle Y, angle X, shift X, shift Y, scale

    QTest::newRow("X plus") << "ID_MOVE_X_PLUS" << QList<double> { 0, 0, 5, 0, 1 };
    QTest::newRow("X minus") << "ID_MOVE_X_MINUS" << QList<double> { 0, 0, -5, 0, 1 };
    QTest::newRow("Y plus") << "ID_MOVE_Y_PLUS" << QList<double> { 0, 0, 0, 5, 1 };
    QTest::newRow("Y minus") << "ID_MOVE_Y_MINUS" << QList<double> { 0, 0, 0, -5, 1 };
    QTest::newRow("turn Y plus") << "ID_ROTATE_Y_PLUS" << QList<double> { 5, 0, 0, 0, 1 };
    QTest::newRow("turn Y minus") << "ID_ROTATE_Y_MINUS" << QList<double> { -5, 0, 0, 0, 1 };
    QTest::newRow("turn X plus") << "ID_ROTATE_X_PLUS" << QList<double> { 0, 5, 0, 0, 1 };
    QTest::newRow("turn X minus") << "ID_ROTATE_X_MINUS" << QList<double> { 0, -5, 0, 0, 1 };
    QTest::newRow("zoom in") << "ID_ZOOM_IN" << QList<double> { 0, 0, 0, 0, 1.1 };
    QTest::newRow("zoom out") << "ID_ZOOM_OUT" << QList<double> { 0, 0, 0, 0, 0.9 };
}

void tst_MainFrame::cameraButtons()
{
    QFETCH(QString, id);
    QFETCH(QList<double>, camera);
    m_pFrame->findChild<QToolButton *>(id)->click();
    const CTrellumView *pView = m_program.pView;
    QCOMPARE(pView->m_dAngleY, camera[0]);
    QCOMPARE(pView->m_dAngleX, camera[1]);
    QCOMPARE(pView->m_dShiftX, camera[2]);
    QCOMPARE(pView->m_dShiftY, camera[3]);
    QCOMPARE(pView->m_dScale, camera[4]);
}

void tst_MainFrame::onlyAboutHasATooltip()
{
    QToolBar *pBar = m_pFrame->m_wndToolBar;
    for (QAction *pAction : pBar->actions()) {
        if (pAction->isSeparator())
            continue;
        QWidget *pButton = pBar->widgetForAction(pAction);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint centre = pButton->rect().center();
        QHelpEvent help(QEvent::ToolTip, centre, pButton->mapToGlobal(centre));
        QApplication::sendEvent(pButton, &help);
        if (pAction->objectName() == QLatin1String("ID_APP_ABOUT")) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("About"));
        } else {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(pAction->objectName()));
        }
    }
    QToolTip::hideText();
}

// Hovering over an item with a prompt would write the prompt into a main window's status bar.
void tst_MainFrame::noPromptReachesTheStatusBar()
{
    QToolBar *pBar = m_pFrame->m_wndToolBar;
    QAction *pZoom = m_pFrame->findChild<QAction *>(QStringLiteral("ID_ZOOM_IN"));
    pZoom->setStatusTip(QStringLiteral("Zoom in"));
    QVERIFY(pZoom->showStatusText(pBar->widgetForAction(pZoom)));
    QAction *pKill = m_pFrame->findChild<QAction *>(QStringLiteral("ID_OPTION_KILL_ALL"));
    pKill->setStatusTip(QStringLiteral("Kill all"));
    QVERIFY(pKill->showStatusText(m_pFrame->menuBar()));
    QVERIFY(m_pFrame->m_wndStatusBar->currentMessage().isEmpty());
}

void tst_MainFrame::statusPanes()
{
    const QStringList ids { "ID_INDICATOR_POPULATION", "ID_INDICATOR_MAX_AGE",
        "ID_INDICATOR_MIN_AGE", "ID_INDICATOR_STEP", "ID_RUN" };
    const QStringList texts { "Популяция 0 ", "Макс. возраст 0", "Мин. возраст 0", "Шаг 0", "" };
    QStatusBar *pBar = m_pFrame->m_wndStatusBar;
    int nLeft = -1;
    for (int i = 0; i < ids.size(); ++i) {
        QLabel *pPane = pBar->findChild<QLabel *>(ids[i]);
        QVERIFY2(pPane, qPrintable(ids[i]));
        QCOMPARE(pPane->text(), texts[i]);
        QCOMPARE(pPane->isEnabled(), i < 4);
        QVERIFY(pPane->x() > nLeft); // left to right in this order
        nLeft = pPane->x();
    }
    // At least 20 pixels, and wide enough for its text.
    QLabel *pRunPane = pBar->findChild<QLabel *>(QStringLiteral("ID_RUN"));
    QVERIFY(pRunPane->width() >= 20);
    QVERIFY(pRunPane->width() > pRunPane->fontMetrics().horizontalAdvance(QStringLiteral("RUN")));

    // The first census that finds a cell shows the bar at the bottom; the view makes room.
    const int nViewHeight = m_program.pView->height();
    PutCell(*m_program.pView, 0, 0, 0);
    m_program.pView->UpdateCensus();
    QVERIFY(pBar->isVisible());
    QCOMPARE(pBar->findChild<QLabel *>(ids[0])->text(), QStringLiteral("Популяция 1"));
    QTRY_COMPARE(m_program.pView->height(), nViewHeight - pBar->height());
    QCOMPARE(pBar->geometry().bottom(), m_pFrame->height() - 1);
}

void tst_MainFrame::accelerators_data()
{
    // Keys pressed while the view's window has the focus. Those of the accelerator table are
    // taken by the frame and never reach the view; other Ctrl combinations act like the letter.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("accelerator"); // the command it is bound to; empty: none
    QTest::addColumn<QString>("effect"); // "save", "open", "turn X" or "none"

    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+S saves, no step") << int(Qt::Key_S) << ctrl << "ID_FILE_SAVE"
                                           << "save";
    QTest::newRow("Ctrl+O opens") << int(Qt::Key_O) << ctrl << "ID_FILE_OPEN"
                                  << "open";
    QTest::newRow("Ctrl+X does nothing, no turn") << int(Qt::Key_X) << ctrl << "ID_EDIT_CUT"
                                                  << "none";
    QTest::newRow("Ctrl+W turns like W") << int(Qt::Key_W) << ctrl << ""
                                         << "turn X";
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << "ID_FILE_NEW"
                            << "none";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "ID_EDIT_UNDO"
                            << "none";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "ID_EDIT_COPY"
                            << "none";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "ID_EDIT_PASTE"
                            << "none";
    QTest::newRow("Alt+Backspace")
        << int(Qt::Key_Backspace) << Qt::KeyboardModifiers(Qt::AltModifier) << "ID_EDIT_UNDO"
        << "none";
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift << "ID_EDIT_CUT"
                                  << "none";
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl << "ID_EDIT_COPY"
                                 << "none";
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << "ID_EDIT_PASTE"
                                  << "none";
    QTest::newRow("F6") << int(Qt::Key_F6) << Qt::KeyboardModifiers() << "ID_NEXT_PANE"
                        << "none";
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift << "ID_PREV_PANE"
                              << "none";
}

void tst_MainFrame::accelerators()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, accelerator);
    QFETCH(QString, effect);

    CTrellumView *pView = m_program.pView;
    QCOMPARE(QGuiApplication::focusWindow(), pView);
    QTemporaryDir dir;
    m_program.pChooser->savePath = dir.filePath(QStringLiteral("saved.zor"));
    m_program.pChooser->openPath = dir.filePath(QStringLiteral("missing.zor"));
    QStringList activated;
    QList<QMetaObject::Connection> connections;
    for (QShortcut *pShortcut : m_pFrame->findChildren<QShortcut *>())
        connections << connect(pShortcut, &QShortcut::activated, this,
            [&activated, pShortcut] { activated << pShortcut->objectName(); });
    CModalCloser closer;
    QTest::keyClick(pView, Qt::Key(key), modifiers);
    for (const auto &connection : connections)
        disconnect(connection);
    QCOMPARE(activated, accelerator.isEmpty() ? QStringList() : QStringList { accelerator });

    QCOMPARE(m_program.pChooser->nSaveAsked, effect == QLatin1String("save") ? 1 : 0);
    QCOMPARE(QFile::exists(m_program.pChooser->savePath), effect == QLatin1String("save"));
    QCOMPARE(m_program.pChooser->nOpenAsked, effect == QLatin1String("open") ? 1 : 0);
    QCOMPARE(closer.Seen().size(), effect == QLatin1String("open") ? 1 : 0); // cannot open
    QCOMPARE(pView->m_dAngleX, effect == QLatin1String("turn X") ? 5.0 : 0.0);
    QCOMPARE(pView->m_nStep, -1);
}

void tst_MainFrame::exitAsksNothing()
{
    PutCell(*m_program.pView, 3, 3, 3);
    CModalCloser closer;
    m_pFrame->findChild<QAction *>(QStringLiteral("ID_APP_EXIT"))->trigger();
    QVERIFY(!m_pFrame->isVisible());
    QCOMPARE(closer.Seen().size(), 0);
}

ZORVEX_UI_TEST_MAIN(tst_MainFrame)
#include "tst_mainframe.moc"
