// SPDX-License-Identifier: MIT

// The main frame: caption and size, the menus, the toolbar, the status panes, the accelerators
// as the view's window receives them whatever the keyboard layout, the status bar that is no
// message bar, the keyboard that stays with the view after real clicks, names for screen
// readers, and colony files dropped on the window.

#include "uitestsupport.h"
#include "xinput.h"

#include <QAccessible>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

namespace {

// One menu of the bar: its title, then its items (an empty pair is a separator).
struct MenuDef
{
    QString title;
    QList<QPair<QString, QString>> items; // object name, text
};

// Counts the events of one type that reach an object.
class CEventCounter : public QObject
{
public:
    CEventCounter(QObject *pTarget, QEvent::Type eType, int &nCount)
        : m_eType(eType)
        , m_nCount(nCount)
    {
        pTarget->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() == m_eType)
            ++m_nCount;
        return false;
    }

private:
    QEvent::Type m_eType;
    int &m_nCount;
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
    void keysGoToTheViewAfterAClick_data();
    void keysGoToTheViewAfterAClick();
    void toolbarHasNoContextMenu();
    void uncoveredPictureComesBackUnderTheDialog_data();
    void uncoveredPictureComesBackUnderTheDialog();
    void namesForScreenReaders();
    void droppedColonyOpens_data();
    void droppedColonyOpens();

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
    // The table goes by the key's place on the keyboard: with a Russian, Greek or Ukrainian
    // layout the same keys give other letters, with the scan code of their place when typed.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("scanCode"); // the X keycode the press carries; 0: none, as from QTest
    QTest::addColumn<QString>("accelerator"); // the command it is bound to; empty: none
    QTest::addColumn<QString>("effect"); // "save", "open", "turn X", "step" or "none"

    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const struct
    {
        const char *pszName;
        int nKey;
        Qt::KeyboardModifiers modifiers;
        int nScanCode;
        const char *pszAccelerator;
        const char *pszEffect;
    } rows[] = {
        { "Ctrl+S saves, no step", Qt::Key_S, ctrl, 0, "ID_FILE_SAVE", "save" },
        { "Ctrl+O opens", Qt::Key_O, ctrl, 0, "ID_FILE_OPEN", "open" },
        { "Ctrl+X does nothing, no turn", Qt::Key_X, ctrl, 0, "ID_EDIT_CUT", "none" },
        { "Ctrl+W turns like W", Qt::Key_W, ctrl, 0, "", "turn X" },
        { "Ctrl+Shift+S is no Ctrl+S: a step", Qt::Key_S, ctrl | shift, 0, "", "step" },
        { "Ctrl+N", Qt::Key_N, ctrl, 0, "ID_FILE_NEW", "none" },
        { "Ctrl+Z", Qt::Key_Z, ctrl, 0, "ID_EDIT_UNDO", "none" },
        { "Ctrl+C", Qt::Key_C, ctrl, 0, "ID_EDIT_COPY", "none" },
        { "Ctrl+V", Qt::Key_V, ctrl, 0, "ID_EDIT_PASTE", "none" },
        { "Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, 0, "ID_EDIT_UNDO", "none" },
        { "Shift+Delete", Qt::Key_Delete, shift, 0, "ID_EDIT_CUT", "none" },
        { "Ctrl+Insert", Qt::Key_Insert, ctrl, 0, "ID_EDIT_COPY", "none" },
        { "Shift+Insert", Qt::Key_Insert, shift, 0, "ID_EDIT_PASTE", "none" },
        { "F6", Qt::Key_F6, Qt::NoModifier, 0, "ID_NEXT_PANE", "none" },
        { "Shift+F6", Qt::Key_F6, shift, 0, "ID_PREV_PANE", "none" },
        // The Russian layout, where the keys give these letters.
        { "Russian: Ctrl+Ы saves, no step", 0x042B, ctrl, 0, "ID_FILE_SAVE", "save" },
        { "Russian: Ctrl+Щ opens", 0x0429, ctrl, 0, "ID_FILE_OPEN", "open" },
        { "Russian: Ctrl+Ч does nothing, no turn", 0x0427, ctrl, 0, "ID_EDIT_CUT", "none" },
        { "Russian: Ctrl+Ц turns like W", 0x0426, ctrl, 0, "", "turn X" },
        { "Russian: Ctrl+Т", 0x0422, ctrl, 0, "ID_FILE_NEW", "none" },
        { "Russian: Ctrl+Я", 0x042F, ctrl, 0, "ID_EDIT_UNDO", "none" },
        { "Russian: Ctrl+С", 0x0421, ctrl, 0, "ID_EDIT_COPY", "none" },
        { "Russian: Ctrl+М", 0x041C, ctrl, 0, "ID_EDIT_PASTE", "none" },
        { "Russian, typed: Ctrl+Ы saves", 0x042B, ctrl, 39, "ID_FILE_SAVE", "save" },
        // Layouts the letters above do not cover: the place alone tells the key.
        { "Greek, typed: Ctrl+Σ saves", 0x03A3, ctrl, 39, "ID_FILE_SAVE", "save" },
        { "Ukrainian, typed: Ctrl+І saves", 0x0406, ctrl, 39, "ID_FILE_SAVE", "save" },
        { "Greek, typed: Ctrl+ς turns like W", 0x03C2, ctrl, 25, "", "turn X" },
        // Dvorak's comma sits where W is: punctuation keeps its meaning.
        { "Dvorak, typed: Ctrl+, on the place of W is no W", Qt::Key_Comma, ctrl, 25, "", "none" },
    };
    for (const auto &row : rows)
        QTest::newRow(row.pszName)
            << row.nKey << row.modifiers << row.nScanCode << QString::fromLatin1(row.pszAccelerator)
            << QString::fromLatin1(row.pszEffect);
}

void tst_MainFrame::accelerators()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, scanCode);
    QFETCH(QString, accelerator);
    QFETCH(QString, effect);

    CTrellumView *pView = m_program.pView;
    QCOMPARE(QGuiApplication::focusWindow(), pView);
    QTemporaryDir dir;
    m_program.pChooser->savePath = dir.filePath(QStringLiteral("saved.zor"));
    m_program.pChooser->openPath = dir.filePath(QStringLiteral("missing.zor"));
    QStringList activated;
    QList<QMetaObject::Connection> connections;
    for (const char *pszId : { "ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "ID_EDIT_UNDO",
             "ID_EDIT_CUT", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_NEXT_PANE", "ID_PREV_PANE" }) {
        QAction *pAction = Child<QAction>(*m_pFrame, pszId);
        QVERIFY2(pAction, pszId);
        connections << connect(pAction, &QAction::triggered, this,
            [&activated, pszId] { activated << QString::fromLatin1(pszId); });
    }
    CModalCloser closer;
    const QString text = key < 0x10000 && QChar(char16_t(key)).isPrint()
        ? QString(QChar(char16_t(key))).toLower()
        : QString();
    if (scanCode == 0) {
        // Through the window system's path, shortcuts first.
        QTest::sendKeyEvent(QTest::Click, pView, Qt::Key(key), text, modifiers);
    } else {
        // A press as the X server reports it; QTest's presses carry no scan code.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, quint32(scanCode), 0, 0, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, quint32(scanCode), 0, 0, text);
        QApplication::sendEvent(pView, &press);
        QApplication::sendEvent(pView, &release);
    }
    for (const auto &connection : connections)
        disconnect(connection);
    QCOMPARE(activated, accelerator.isEmpty() ? QStringList() : QStringList { accelerator });

    QCOMPARE(m_program.pChooser->nSaveAsked, effect == QLatin1String("save") ? 1 : 0);
    QCOMPARE(QFile::exists(m_program.pChooser->savePath), effect == QLatin1String("save"));
    QCOMPARE(m_program.pChooser->nOpenAsked, effect == QLatin1String("open") ? 1 : 0);
    QCOMPARE(closer.Seen().size(), effect == QLatin1String("open") ? 1 : 0); // cannot open
    QCOMPARE(pView->m_dAngleX, effect == QLatin1String("turn X") ? 5.0 : 0.0);
    QCOMPARE(pView->m_nStep, effect == QLatin1String("step") ? 0 : -1);
}

void tst_MainFrame::exitAsksNothing()
{
    PutCell(*m_program.pView, 3, 3, 3);
    CModalCloser closer;
    m_pFrame->findChild<QAction *>(QStringLiteral("ID_APP_EXIT"))->trigger();
    QVERIFY(!m_pFrame->isVisible());
    QCOMPARE(closer.Seen().size(), 0);
}

void tst_MainFrame::keysGoToTheViewAfterAClick_data()
{
    // What the user clicks, one click after another: a toolbar button, a bar's item or a menu
    // item (by their texts), or "status bar"; "Escape" is a key pressed in between.
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("a toolbar button") << QStringList { "ID_ZOOM_IN" };
    QTest::newRow("a menu closed with Escape") << QStringList { "Экран", "Escape" };
    QTest::newRow("Экран > Координаты") << QStringList { "Экран", "Координаты" };
    QTest::newRow("Экран > Область") << QStringList { "Экран", "Область" };
    QTest::newRow("the status bar") << QStringList { "status bar" };
    QTest::newRow("a dialog, cancelled") << QStringList { "Опции", "Изменить параметры" };
    QTest::newRow("a notice") << QStringList { "Опции", "Убить всех" };
}

// Clicks through the X server, which activates the window under the pointer as a real click
// does, then a real key: it must reach the view.
void tst_MainFrame::keysGoToTheViewAfterAClick()
{
    QFETCH(QStringList, clicks);
    CXInput input;
    QVERIFY2(input.IsOpen(), "no XTEST on this display");
    CTrellumView *pView = m_program.pView;
    PutCell(*pView, 1, 1, 1);
    pView->UpdateCensus(); // the status bar shows
    QTRY_VERIFY(m_pFrame->m_wndStatusBar->isVisible() && m_pFrame->m_wndStatusBar->height() > 0);
    CModalCloser closer(100);
    QSignalSpy focusChanges(qGuiApp, &QGuiApplication::focusWindowChanged);

    for (const QString &click : clicks) {
        QMenu *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (click == QLatin1String("Escape")) {
            input.Key("Escape");
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else if (click == QLatin1String("status bar")) {
            QStatusBar *pBar = m_pFrame->m_wndStatusBar;
            input.Click(pBar->mapToGlobal(pBar->rect().center()));
        } else if (pMenu) {
            const QList<QAction *> items = pMenu->actions();
            auto it = std::find_if(items.begin(), items.end(),
                [&click](QAction *pItem) { return pItem->text() == click; });
            QVERIFY2(it != items.end(), qPrintable(click));
            input.Click(pMenu->mapToGlobal(pMenu->actionGeometry(*it).center()));
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else if (QToolButton *pButton = Child<QToolButton>(*m_pFrame, qPrintable(click))) {
            input.Click(pButton->mapToGlobal(pButton->rect().center()));
            QTRY_COMPARE(pView->m_dScale, 1.1);
        } else {
            QMenuBar *pBar = m_pFrame->menuBar();
            const QList<QAction *> menus = pBar->actions();
            auto it = std::find_if(menus.begin(), menus.end(),
                [&click](QAction *pMenu) { return pMenu->text() == click; });
            QVERIFY2(it != menus.end(), qPrintable(click));
            input.Click(pBar->mapToGlobal(pBar->actionGeometry(*it).center()));
            QTRY_VERIFY(QApplication::activePopupWidget());
        }
    }
    // The clicks moved the focus; once the dust settles it is back with the view.
    QTRY_VERIFY(!focusChanges.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
    // When a dialog closes, the window manager gives the focus back to the window it belongs
    // to. Without one (as here) nobody does: stand in for it.
    if (!QGuiApplication::focusWindow() && !closer.Seen().isEmpty())
        m_pFrame->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), pView);
    QCOMPARE(pView->m_dAngleY, 0.0);
    input.Key("d");
    QTRY_COMPARE(pView->m_dAngleY, 5.0);
}

void tst_MainFrame::uncoveredPictureComesBackUnderTheDialog_data()
{
    QTest::addColumn<QString>("item"); // of «Опции»: opens a modal window as the menu closes
    QTest::newRow("the parameters dialog") << QStringLiteral("Изменить параметры");
    // Kill All empties the world first: what comes back is still the colony as last drawn.
    QTest::newRow("the Kill All notice") << QStringLiteral("Убить всех");
}

// A real menu opened over the picture, and from it a modal window: where the menu was, the
// picture shows again as it was last drawn, while the window is still up.
void tst_MainFrame::uncoveredPictureComesBackUnderTheDialog()
{
    QFETCH(QString, item);
    CXInput input;
    QVERIFY2(input.IsOpen(), "no XTEST on this display");
    CTrellumView *pView = m_program.pView;
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            PutCell(*pView, x, y, GRID_SIDE / 2, x % 16);
    pView->m_nPointSize = 4;
    pView->Invalidate();
    QTRY_VERIFY(!pView->IsFrameOwed());
    QScreen *pScreen = pView->screen();
    const QRect viewRect(pView->mapToGlobal(QPoint(0, 0)), pView->size());
    auto grab = [&] { return pScreen->grabWindow(0).toImage().copy(viewRect); };
    QTRY_VERIFY(!grab().isNull()); // the X server shows the frame
    const QImage before = grab();

    QMenuBar *pBar = m_pFrame->menuBar();
    QAction *pOptions = pBar->actions().at(2);
    input.Click(pBar->mapToGlobal(pBar->actionGeometry(pOptions).center()));
    QMenu *pMenu = pOptions->menu();
    QTRY_VERIFY(pMenu->isVisible() && QApplication::activePopupWidget() == pMenu);
    QVERIFY(QTest::qWaitForWindowExposed(pMenu));
    const QRect menuRect = pMenu->geometry().translated(-viewRect.topLeft())
        & pView->geometry().translated(-pView->position());
    QVERIFY(!menuRect.isEmpty());

    QImage under;
    QRect modalRect;
    CModalCloser closer(400);
    closer.onClose = [&](const ModalSeen &) {
        under = grab();
        modalRect
            = QApplication::activeModalWidget()->frameGeometry().translated(-viewRect.topLeft());
    };
    const QList<QAction *> items = pMenu->actions();
    auto it = std::find_if(
        items.begin(), items.end(), [&item](QAction *pItem) { return pItem->text() == item; });
    QVERIFY(it != items.end());
    input.Click(pMenu->mapToGlobal(pMenu->actionGeometry(*it).center()));
    QTRY_COMPARE(closer.Seen().size(), 1);
    QVERIFY(!under.isNull());

    // Every pixel the menu covered and the modal window does not is back as it was.
    int nLit = 0, nWrong = 0;
    for (int y = menuRect.top(); y <= menuRect.bottom(); ++y)
        for (int x = menuRect.left(); x <= menuRect.right(); ++x) {
            if (modalRect.contains(x, y))
                continue;
            nLit += (before.pixel(x, y) & 0xFFFFFF) != 0;
            nWrong += before.pixel(x, y) != under.pixel(x, y);
        }
    QVERIFY2(nLit > 100, "the menu did not cover the colony");
    QCOMPARE(nWrong, 0);
}

// A right click on the toolbar shows nothing: no menu that could hide the bar for good.
void tst_MainFrame::toolbarHasNoContextMenu()
{
    CXInput input;
    QVERIFY2(input.IsOpen(), "no XTEST on this display");
    QToolBar *pBar = m_pFrame->m_wndToolBar;
    int nContextMenus = 0;
    CEventCounter counter(pBar, QEvent::ContextMenu, nContextMenus);
    input.Click(pBar->mapToGlobal(QPoint(pBar->width() - 10, pBar->height() / 2)), 3);
    QTRY_COMPARE(nContextMenus, 1);
    QTest::qWait(100);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(pBar->isVisible());
}

void tst_MainFrame::namesForScreenReaders()
{
    const QList<QStringList> expected {
        { "ID_MOVE_X_PLUS", "Сдвиг вправо", "Сдвигает колонию вправо вдоль оси X. Клавиша: J" },
        { "ID_MOVE_X_MINUS", "Сдвиг влево", "Сдвигает колонию влево вдоль оси X. Клавиша: K" },
        { "ID_MOVE_Y_PLUS", "Сдвиг вверх", "Сдвигает колонию вверх вдоль оси Y. Клавиша: I" },
        { "ID_MOVE_Y_MINUS", "Сдвиг вниз", "Сдвигает колонию вниз вдоль оси Y. Клавиша: M" },
        { "ID_ROTATE_Y_PLUS", "Поворот влево",
            "Поворачивает колонию влево вокруг оси Y на 5 градусов. Клавиша: D" },
        { "ID_ROTATE_Y_MINUS", "Поворот вправо",
            "Поворачивает колонию вправо вокруг оси Y на 5 градусов. Клавиша: A" },
        { "ID_ROTATE_X_PLUS", "Поворот вверх",
            "Поворачивает колонию вверх вокруг оси X на 5 градусов. Клавиша: W" },
        { "ID_ROTATE_X_MINUS", "Поворот вниз",
            "Поворачивает колонию вниз вокруг оси X на 5 градусов. Клавиша: X" },
        { "ID_ZOOM_IN", "Увеличить", "Приближает колонию. Клавиша: O" },
        { "ID_ZOOM_OUT", "Уменьшить", "Отдаляет колонию. Клавиша: P" },
        { "ID_RUN", "Запуск/остановка",
            "Запускает или останавливает развитие колонии. Клавиша: R" },
        { "ID_APP_ABOUT", "О программе",
            "Показывает сведения о программе и о клавишах управления" },
    };
    for (const QStringList &button : expected) {
        QToolButton *pButton = Child<QToolButton>(*m_pFrame, qPrintable(button[0]));
        QVERIFY2(pButton, qPrintable(button[0]));
        QAccessibleInterface *pAccessible = QAccessible::queryAccessibleInterface(pButton);
        QCOMPARE(pAccessible->text(QAccessible::Name), button[1]);
        QCOMPARE(pAccessible->text(QAccessible::Description), button[2]);
        // The names are for screen readers only: no prompt shows.
        QVERIFY(pButton->defaultAction()->statusTip().isEmpty());
        QVERIFY(pButton->statusTip().isEmpty());
    }
    QAccessibleInterface *pView = QAccessible::queryAccessibleInterface(m_pFrame->ViewContainer());
    QCOMPARE(pView->text(QAccessible::Name), QStringLiteral("Колония"));
    QVERIFY(pView->text(QAccessible::Description).startsWith(QStringLiteral("Трёхмерный вид")));
    QCOMPARE(UnnamedControls(*m_pFrame), QString());
    // A picture, which holds the keyboard through its own window and says so.
    QCOMPARE(pView->role(), QAccessible::Graphic);
    QVERIFY(pView->state().focusable);
    QVERIFY(pView->state().focused);
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!pView->state().focused);
    m_pFrame->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_program.pView);
    QVERIFY(pView->state().focused);
}

void tst_MainFrame::droppedColonyOpens_data()
{
    QTest::addColumn<QString>("target"); // "view" or "toolbar": where the drop lands
    QTest::addColumn<QStringList>("files"); // file names in a fresh folder; a trailing / is one
    QTest::addColumn<QString>("text"); // a drag of text instead, when set
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<int>("cells"); // after the drop; -1: ignored, the world as it was
    QTest::addColumn<QString>("notice");

    const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("a colony on the view")
        << "view" << QStringList { "colony.zor" } << QString() << any << 2 << QString();
    QTest::newRow("a colony on the toolbar")
        << "toolbar" << QStringList { "colony.zor" } << QString() << any << 2 << QString();
    QTest::newRow("upper-case extension")
        << "view" << QStringList { "COLONY.ZOR" } << QString() << any << 2 << QString();
    QTest::newRow("a damaged colony: what was read, and its notice")
        << "view" << QStringList { "damaged.zor" } << QString() << any << 1
        << QStringLiteral("Файл повреждён. Прочитано клеток: 1.");
    QTest::newRow("another kind of file")
        << "view" << QStringList { "colony.txt" } << QString() << any << -1 << QString();
    QTest::newRow("two colonies at once") << "toolbar" << QStringList { "colony.zor", "COLONY.ZOR" }
                                          << QString() << any << -1 << QString();
    QTest::newRow("a folder named like a colony")
        << "view" << QStringList { "folder.zor/" } << QString() << any << -1 << QString();
    QTest::newRow("text") << "view" << QStringList() << QStringLiteral("1 1 1 1 0 555") << any << -1
                          << QString();
    QTest::newRow("a source that only moves: refused, so it deletes nothing")
        << "view" << QStringList { "colony.zor" } << QString() << Qt::DropActions(Qt::MoveAction)
        << -1 << QString();
}

// The drops arrive at the window that the X server names under the pointer: the view's own
// window over the picture, the frame's over the bars.
void tst_MainFrame::droppedColonyOpens()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(Qt::DropActions, offered);
    QFETCH(int, cells);
    QFETCH(QString, notice);

    QTemporaryDir dir;
    QList<QUrl> urls;
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.startsWith(QLatin1String("damaged")) ? "5 5 5 1 0 6 6"
                                                                 : "1 1 1 1 0 2 2 2 1 3 555");
        }
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData data;
    if (text.isEmpty())
        data.setUrls(urls);
    else
        data.setText(text);

    // A world that a drop would replace, after an extinction: the run button is disabled.
    CTrellumView *pView = m_program.pView;
    for (int x : { 30, 31, 32 })
        PutCell(*pView, x, 30, 30);
    pView->m_nStep = 3;
    m_pFrame->SetRunButtonPressed(true);
    m_pFrame->SetRunButtonEnabled(false);
    QAction *pRun = Child<QAction>(*m_pFrame, "ID_RUN");

    QWindow *pWindow = pView;
    QPoint at(100, 100);
    if (target == QLatin1String("toolbar")) {
        pWindow = m_pFrame->windowHandle();
        QToolBar *pBar = m_pFrame->m_wndToolBar;
        at = pBar->mapTo(m_pFrame, QPoint(pBar->width() - 10, pBar->height() / 2));
    }
    CModalCloser closer;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWindow, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWindow, &move);
    QCOMPARE(move.isAccepted(), cells >= 0);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWindow, &drop);
    QCOMPARE(drop.isAccepted(), cells >= 0);

    if (cells < 0) {
        QTest::qWait(50);
        QCOMPARE(TakeCensus(*pView->m_pGrid).nPopulation, 3);
        QCOMPARE(pView->m_nStep, 3);
        QVERIFY(!pRun->isEnabled());
        QCOMPARE(closer.Seen().size(), 0);
        return;
    }
    // Always a copy: the program the file came from keeps it.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QTRY_COMPARE(TakeCensus(*pView->m_pGrid).nPopulation, cells);
    QCOMPARE(pView->m_nStep, 0);
    QVERIFY(pRun->isEnabled());
    QVERIFY(!pRun->isChecked());
    QTRY_COMPARE(closer.Seen().size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(closer.Seen()[0].text, notice);
}

ZORVEX_UI_TEST_MAIN(tst_MainFrame)
#include "tst_mainframe.moc"
