// SPDX-License-Identifier: MIT

#include "mainframe.h"

#include "acceleratortable.h"
#include "accessiblerole.h"
#include "trellumview.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

const QString FRAME_TITLE
    = QStringLiteral("Zorvex 3D - Трехмерная версия известной математической игры 'Zorvex' ");
constexpr QSize FRAME_SIZE(800, 550); // outer size, window-manager frame included
constexpr int RUN_PANE_WIDTH = 20; // pixels
constexpr int MIN_PANE_WIDTH = 20; // of a stretching pane
constexpr QSize BUTTON_IMAGE(16, 15);
// The window manager tells its frame's size only once the window is on screen; after this long
// the frame is taken as having none, and the user's own resizing is left alone.
constexpr qint64 OUTER_SIZE_WAIT_MS = 2000;

struct PaneDef
{
    const char *pszId;
    const char *pszText;
};

const PaneDef PANES[] = {
    { "ID_INDICATOR_POPULATION", "Популяция 0 " },
    { "ID_INDICATOR_MAX_AGE", "Макс. возраст 0" },
    { "ID_INDICATOR_MIN_AGE", "Мин. возраст 0" },
    { "ID_INDICATOR_STEP", "Шаг 0" },
    { "ID_RUN", "RUN" },
};
constexpr int RUN_PANE = 4;

using ViewHandler = void (CTrellumView::*)();

// The camera buttons in toolbar order; their images are the first ten of the strip. A separator
// follows the buttons marked. Each has a name and a description for screen readers, and no
// tooltip.
struct ButtonDef
{
    const char *pszId;
    ViewHandler pHandler;
    bool bSeparatorAfter;
    const char *pszName;
    const char *pszDescription;
};

const ButtonDef CAMERA_BUTTONS[] = {
    { "ID_MOVE_X_PLUS", &CTrellumView::OnMoveXPlus, false, "Сдвиг вправо",
        "Сдвигает колонию вправо вдоль оси X. Клавиша: J" },
    { "ID_MOVE_X_MINUS", &CTrellumView::OnMoveXMinus, false, "Сдвиг влево",
        "Сдвигает колонию влево вдоль оси X. Клавиша: K" },
    { "ID_MOVE_Y_PLUS", &CTrellumView::OnMoveYPlus, false, "Сдвиг вверх",
        "Сдвигает колонию вверх вдоль оси Y. Клавиша: I" },
    { "ID_MOVE_Y_MINUS", &CTrellumView::OnMoveYMinus, true, "Сдвиг вниз",
        "Сдвигает колонию вниз вдоль оси Y. Клавиша: M" },
    { "ID_ROTATE_Y_PLUS", &CTrellumView::OnRotateYPlus, false, "Поворот влево",
        "Поворачивает колонию влево вокруг оси Y на 5 градусов. Клавиша: D" },
    { "ID_ROTATE_Y_MINUS", &CTrellumView::OnRotateYMinus, false, "Поворот вправо",
        "Поворачивает колонию вправо вокруг оси Y на 5 градусов. Клавиша: A" },
    { "ID_ROTATE_X_PLUS", &CTrellumView::OnRotateXPlus, false, "Поворот вверх",
        "Поворачивает колонию вверх вокруг оси X на 5 градусов. Клавиша: W" },
    { "ID_ROTATE_X_MINUS", &CTrellumView::OnRotateXMinus, true, "Поворот вниз",
        "Поворачивает колонию вниз вокруг оси X на 5 градусов. Клавиша: X" },
    { "ID_ZOOM_IN", &CTrellumView::OnZoomIn, false, "Увеличить", "Приближает колонию. Клавиша: O" },
    { "ID_ZOOM_OUT", &CTrellumView::OnZoomOut, true, "Уменьшить", "Отдаляет колонию. Клавиша: P" },
};
constexpr int RUN_IMAGE = 10;
constexpr int ABOUT_IMAGE = 11;

void NameForScreenReaders(QWidget *pWidget, const char *pszName, const char *pszDescription)
{
    pWidget->setAccessibleName(QString::fromUtf8(pszName));
    pWidget->setAccessibleDescription(QString::fromUtf8(pszDescription));
}

QIcon ButtonIcon(const QPixmap &strip, int nImage)
{
    return QIcon(
        strip.copy(nImage * BUTTON_IMAGE.width(), 0, BUTTON_IMAGE.width(), BUTTON_IMAGE.height()));
}

} // namespace

CMainFrame::CMainFrame()
{
    setWindowTitle(FRAME_TITLE);
    QIcon icon(QStringLiteral(":/res/idi_big.png"));
    icon.addFile(QStringLiteral(":/res/idr_main_16.png"));
    setWindowIcon(icon);
    setAcceptDrops(true);
    resize(FRAME_SIZE);
    move(0, 0);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
}

bool CMainFrame::Create()
{
    m_pView = new CTrellumView(*this);
    // The container owns the view window from here on.
    m_pViewContainer = QWidget::createWindowContainer(m_pView, this);
    m_pViewContainer->setObjectName(QStringLiteral("CTrellumView"));
    m_pViewContainer->setFocusPolicy(Qt::StrongFocus);
    m_pViewContainer->setMinimumSize(0, 0);
    SetAccessibleRole(*m_pViewContainer, QAccessible::Graphic, m_pView);
    NameForScreenReaders(m_pViewContainer, "Колония",
        "Трёхмерный вид колонии. Клавиши A и D поворачивают её вокруг оси Y, W и X вокруг "
        "оси X, J и K сдвигают вдоль оси X, I и M вдоль оси Y, O и P приближают и отдаляют; "
        "S делает один шаг развития, R запускает и останавливает его. Перетаскивание левой "
        "кнопкой мыши поворачивает колонию.");
    setCentralWidget(m_pViewContainer);
    if (!m_pView->Create())
        return false;

    CreateStatusBar();
    CreateToolBar();
    CreateMenuBar();
    m_pAccelerators = std::make_unique<CAcceleratorTable>(*this, *m_pOpenAction, *m_pSaveAction);
    qApp->installEventFilter(this);
    m_pViewContainer->setFocus();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &CMainFrame::OnFocusWindowChanged);
    return true;
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = new QStatusBar(this);
    // The panes sit in a box of their own, whose stretch factors can change later on.
    QWidget *pPanes = new QWidget(m_wndStatusBar);
    m_pPaneLayout = new QHBoxLayout(pPanes);
    m_pPaneLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        QLabel *pPane = new QLabel(QString::fromUtf8(PANES[i].pszText), pPanes);
        pPane->setObjectName(QString::fromLatin1(PANES[i].pszId));
        m_pPaneLayout->addWidget(pPane);
        m_wndPanes[i] = pPane;
    }
    m_pPaneLayout->addStretch(1); // keeps the panes at their own widths until they stretch
    // 20 pixels held "RUN" in the small dialog font the pane was measured in; the text must
    // still fit in the larger fonts of today's desktops.
    QLabel *pRun = m_wndPanes[RUN_PANE];
    pRun->setFixedWidth(std::max(RUN_PANE_WIDTH,
        pRun->fontMetrics().horizontalAdvance(pRun->text()) + 2 * pRun->margin() + 1));
    m_wndStatusBar->addWidget(pPanes, 1);
    setStatusBar(m_wndStatusBar);
    m_wndStatusBar->hide();
    SetRunPaneShown(false);
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("IDR_MAIN"));
    m_wndToolBar->setIconSize(BUTTON_IMAGE);
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    const QPixmap strip(QStringLiteral(":/res/toolbar.png"));

    for (int i = 0; i < int(std::size(CAMERA_BUTTONS)); ++i) {
        const ButtonDef &def = CAMERA_BUTTONS[i];
        QAction *pAction = MakeAction(def.pszId, QString());
        pAction->setIcon(ButtonIcon(strip, i));
        connect(pAction, &QAction::triggered, this, [this, def] { (m_pView->*def.pHandler)(); });
        m_wndToolBar->addAction(pAction);
        NameForScreenReaders(
            m_wndToolBar->widgetForAction(pAction), def.pszName, def.pszDescription);
        if (def.bSeparatorAfter)
            m_wndToolBar->addSeparator();
    }

    m_pRunAction = MakeAction("ID_RUN", QString());
    m_pRunAction->setIcon(ButtonIcon(strip, RUN_IMAGE));
    m_pRunAction->setCheckable(true);
    connect(m_pRunAction, &QAction::triggered, this, &CMainFrame::OnRunButton);
    m_wndToolBar->addAction(m_pRunAction);
    NameForScreenReaders(m_wndToolBar->widgetForAction(m_pRunAction), "Запуск/остановка",
        "Запускает или останавливает развитие колонии. Клавиша: R");

    m_pAboutAction = MakeAction("ID_APP_ABOUT", QStringLiteral("О программе..."));
    m_pAboutAction->setIcon(ButtonIcon(strip, ABOUT_IMAGE));
    m_pAboutAction->setToolTip(QStringLiteral("About"));
    connect(m_pAboutAction, &QAction::triggered, this, &CMainFrame::aboutRequested);
    m_wndToolBar->addAction(m_pAboutAction);
    NameForScreenReaders(m_wndToolBar->widgetForAction(m_pAboutAction), "О программе",
        "Показывает сведения о программе и о клавишах управления");

    for (QAction *pAction : m_wndToolBar->actions()) {
        QWidget *pButton = m_wndToolBar->widgetForAction(pAction);
        if (!pButton || pAction->isSeparator())
            continue;
        pButton->setObjectName(pAction->objectName());
        // A click on a button leaves the keyboard with the view.
        pButton->setFocusPolicy(Qt::NoFocus);
        if (pAction == m_pAboutAction)
            m_pAboutButton = pButton;
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateMenuBar()
{
    QMenuBar *pMenuBar = new QMenuBar(this);
    pMenuBar->setObjectName(QStringLiteral("IDR_MAIN_RU"));

    QMenu *pFile = pMenuBar->addMenu(QStringLiteral("Файл"));
    m_pOpenAction = MakeAction("ID_FILE_OPEN", QStringLiteral("Открыть"));
    connect(m_pOpenAction, &QAction::triggered, this, [this] { m_pView->OnFileOpen(); });
    pFile->addAction(m_pOpenAction);
    m_pSaveAction = MakeAction("ID_FILE_SAVE", QStringLiteral("Сохранить "));
    connect(m_pSaveAction, &QAction::triggered, this, [this] { m_pView->OnFileSave(); });
    pFile->addAction(m_pSaveAction);
    pFile->addSeparator();
    QAction *pExit = MakeAction("ID_APP_EXIT", QStringLiteral("Выход"));
    connect(pExit, &QAction::triggered, this, &QWidget::close);
    pFile->addAction(pExit);

    QMenu *pScreen = pMenuBar->addMenu(QStringLiteral("Экран"));
    QAction *pAxes = MakeAction("ID_SCREEN_COORDINATE", QStringLiteral("Координаты"));
    QAction *pBox = MakeAction("ID_SCREEN_BOX", QStringLiteral("Область"));
    for (QAction *pAction : { pAxes, pBox }) {
        pAction->setCheckable(true);
        pScreen->addAction(pAction);
    }
    connect(pAxes, &QAction::triggered, this, [this] { m_pView->OnScreenCoordinate(); });
    connect(pBox, &QAction::triggered, this, [this] { m_pView->OnScreenBox(); });
    // The check marks follow the display switches each time the menu opens.
    connect(pScreen, &QMenu::aboutToShow, this, [this, pAxes, pBox] {
        pAxes->setChecked(m_pView->m_bShowAxes);
        pBox->setChecked(m_pView->m_bShowBox);
    });

    QMenu *pOptions = pMenuBar->addMenu(QStringLiteral("Опции"));
    const struct
    {
        const char *pszId;
        const char *pszText;
        ViewHandler pHandler;
    } options[] = {
        { "ID_OPTION_CREATE_COLONY", "Создать Колонию", &CTrellumView::OnCreateColony },
        { "ID_OPTION_KILL_ALL", "Убить всех", &CTrellumView::OnKillAll },
        { "ID_OPTION_PARAMETERS", "Изменить параметры", &CTrellumView::OnChangeParameters },
    };
    for (const auto &def : options) {
        QAction *pAction = MakeAction(def.pszId, QString::fromUtf8(def.pszText));
        const ViewHandler pHandler = def.pHandler;
        connect(pAction, &QAction::triggered, this, [this, pHandler] { (m_pView->*pHandler)(); });
        pOptions->addAction(pAction);
    }

    QMenu *pHelp = pMenuBar->addMenu(QStringLiteral("Помощь"));
    pHelp->addAction(m_pAboutAction);

    setMenuBar(pMenuBar);
}

QAction *CMainFrame::MakeAction(const char *pszId, const QString &text)
{
    QAction *pAction = new QAction(text, this);
    pAction->setObjectName(QString::fromLatin1(pszId));
    return pAction;
}

// A checkable action has already toggled itself when this runs: the run control decides what
// the button shows, and a click that the run control ignored leaves it as it was.
void CMainFrame::OnRunButton()
{
    m_pView->OnRun();
    m_pRunAction->setChecked(m_bRunPressed);
}

void CMainFrame::ShowStatusBar()
{
    m_wndStatusBar->show();
}

void CMainFrame::SetCensusPane(int nPane, const QString &text)
{
    QLabel *pPane = m_wndPanes[nPane];
    if (!m_bPaneStretched[nPane]) {
        // The stretching panes share the bar's width equally, none narrower than the minimum.
        pPane->setMinimumWidth(MIN_PANE_WIDTH);
        pPane->setSizePolicy(QSizePolicy::Ignored, pPane->sizePolicy().verticalPolicy());
        m_pPaneLayout->setStretch(nPane, 1);
        m_pPaneLayout->setStretch(RUN_PANE + 1, 0);
        m_bPaneStretched[nPane] = true;
    }
    pPane->setText(text);
    pPane->repaint();
}

// A disabled pane keeps its place and shows no text.
void CMainFrame::SetRunPaneShown(bool bShown)
{
    QLabel *pPane = m_wndPanes[RUN_PANE];
    pPane->setEnabled(bShown);
    pPane->setText(bShown ? QString::fromUtf8(PANES[RUN_PANE].pszText) : QString());
}

void CMainFrame::SetRunButtonPressed(bool bPressed)
{
    m_bRunPressed = bPressed;
    m_pRunAction->setChecked(bPressed);
}

void CMainFrame::SetRunButtonEnabled(bool bEnabled)
{
    m_pRunAction->setEnabled(bEnabled);
}

bool CMainFrame::event(QEvent *pEvent)
{
    switch (pEvent->type()) {
    case QEvent::StatusTip:
        // No prompt text ever shows in the status bar.
        return true;
    case QEvent::Show:
        m_sinceShown.start();
        KeepOuterSize();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        KeepOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(pEvent);
}

bool CMainFrame::eventFilter(QObject *pObject, QEvent *pEvent)
{
    // The accelerators come before any key handling of the frame's windows, the view's included.
    if (pEvent->type() == QEvent::KeyPress && pObject->isWindowType()) {
        QWindow *pWindow = static_cast<QWindow *>(pObject);
        if ((pWindow == m_pView || IsBarWindow(pWindow)) && m_pAccelerators
            && m_pAccelerators->Translate(*static_cast<QKeyEvent *>(pEvent)))
            return true;
        return QMainWindow::eventFilter(pObject, pEvent);
    }
    // Floating, the toolbar is a window of its own; like a palette it never takes the keyboard.
    // Each time it floats it is made a window afresh, with flags of its own.
    if (pObject == m_wndToolBar && pEvent->type() == QEvent::Show && m_wndToolBar->isWindow()
        && m_wndToolBar->windowHandle())
        m_wndToolBar->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus);
    // Only the About button has a tooltip.
    if (pEvent->type() == QEvent::ToolTip && pObject->parent() == m_wndToolBar
        && pObject != m_pAboutButton)
        return true;
    return QMainWindow::eventFilter(pObject, pEvent);
}

// The keys belong to the view. A click on a bar, or a menu, dialog or notice that closes, gives the
// focus to the frame's own window (or to the floating toolbar's), where no key does anything: hand
// it on to the view once that change has been dealt with.
void CMainFrame::OnFocusWindowChanged(QWindow *pWindow)
{
    if (IsBarWindow(pWindow))
        QMetaObject::invokeMethod(this, &CMainFrame::GiveFocusToView, Qt::QueuedConnection);
}

void CMainFrame::GiveFocusToView()
{
    if (!IsBarWindow(QGuiApplication::focusWindow()))
        return;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    m_pViewContainer->setFocus(Qt::OtherFocusReason);
    m_pView->requestActivate();
}

// Drops on the bars; the view takes those over itself.
void CMainFrame::dragEnterEvent(QDragEnterEvent *pEvent)
{
    m_pView->OnDragOver(*pEvent);
}

void CMainFrame::dragMoveEvent(QDragMoveEvent *pEvent)
{
    m_pView->OnDragOver(*pEvent);
}

void CMainFrame::dropEvent(QDropEvent *pEvent)
{
    m_pView->OnDropFiles(*pEvent);
}

// The frame's own window, or the toolbar's while it floats: windows where no key does anything.
bool CMainFrame::IsBarWindow(const QWindow *pWindow) const
{
    return pWindow && (pWindow == windowHandle() || pWindow == m_wndToolBar->windowHandle());
}

// 800 x 550 is the outer size. Without a window manager (or before it has told its frame's size)
// the outer and inner sizes are the same.
void CMainFrame::KeepOuterSize()
{
    if (m_bOuterSized || !m_sinceShown.isValid() || !windowHandle())
        return;
    if (m_sinceShown.elapsed() > OUTER_SIZE_WAIT_MS) {
        m_bOuterSized = true;
        return;
    }
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull())
        return;
    m_bOuterSized = true;
    resize(FRAME_SIZE.shrunkBy(margins));
}
