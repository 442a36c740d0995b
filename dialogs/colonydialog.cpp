// SPDX-License-Identifier: MIT

#include "colonydialog.h"

#include "accessiblerole.h"
#include "apptitle.h"
#include "arrowspin.h"
#include "dialogplacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>

#include <algorithm>

namespace {

const QString CAPTION = QStringLiteral("Создание/Редактирование/Просмотр Колонии");
const QString TEXT_NO_MEMORY = QStringLiteral("Error: нехватает памяти");
const QString TEXT_CREATE = QStringLiteral("Создать");
const QString TEXT_CANCEL = QStringLiteral("Отмена");
const QString TEXT_CLEAR = QStringLiteral("Очистить");
const QString TEXT_PASTE = QStringLiteral("Вставить");
const QString TEXT_COPY = QStringLiteral("Копировать");
const QString TEXT_LAYER = QStringLiteral("Номер слоя по оси");
const QString TEXT_PROJECTION = QStringLiteral("Выбор проекции");
// For screen readers only.
const QString TEXT_LAYER_DOWN = QStringLiteral("Предыдущий слой");
const QString TEXT_LAYER_UP = QStringLiteral("Следующий слой");
const QString TEXT_BOARD = QStringLiteral("Слой колонии");
const QString TEXT_BOARD_USE = QStringLiteral(
    "Клетки выбранного слоя, 70 на 70. Левая кнопка мыши делает клетку живой, правая "
    "очищает её. Слой выбирают стрелками у поля «Номер слоя по оси», ось — в поле "
    "«Выбор проекции»; «Создать» сохраняет колонию, «Отмена» отменяет изменения.");
const QString PROJECTIONS[] = {
    QStringLiteral("Ось Z"),
    QStringLiteral("Ось Y"),
    QStringLiteral("Ось X"),
};

const QColor GRID_LINE(100, 100, 100);
const QColor CELL_OUTLINE(0, 200, 0);
const QColor CELL_INTERIOR(0, 180, 10);

constexpr int FIRST_LAYER = 0;
constexpr int LAST_LAYER = GRID_SIDE - 1;

// The dialog's size and the etched frame around the board, in dialog units.
constexpr int DIALOG_WIDTH = 419;
constexpr int DIALOG_HEIGHT = 305;
constexpr QRect BOARD_FRAME(1, 0, 328, 305);
constexpr int ETCHED_WIDTH = 2; // pixels: a dark and a light line

// Floor division: positions left of or above the board give -1, not 0.
int FloorDiv(int nValue, int nDivisor)
{
    const int nQuotient = nValue / nDivisor;
    return (nValue % nDivisor != 0 && nValue < 0) ? nQuotient - 1 : nQuotient;
}

} // namespace

CColonyDialog::GridAllocator CColonyDialog::s_pAllocateGrid = &AllocateGrid;

// The controls sit at fixed places given in dialog units, with no layout manager. The units come
// from the application's font: the dialog was laid out for an 8-point MS Sans Serif, which Linux
// desktops do not have. The board is drawn in plain pixels whatever the font, so when the etched
// frame in dialog units would be too small for it (with a font whose letters average under about
// 6 pixels, or whose lines are 13 pixels high or less), the frame and the dialog grow by what is
// missing and the controls beside the frame move right by as much.
CColonyDialog::CColonyDialog(QWidget *parent, GridAllocator pAllocate)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_pEditGrid(pAllocate ? pAllocate() : nullptr)
    , m_units(font())
{
    setObjectName(QStringLiteral("IDD_COLONY"));
    setWindowTitle(CAPTION);

    QRect frame
        = m_units.Rect(BOARD_FRAME.x(), BOARD_FRAME.y(), BOARD_FRAME.width(), BOARD_FRAME.height());
    // Only for a font so large that one unit reaches the board's first line.
    frame.setLeft(std::min(frame.left(), BOARD_ORIGIN - ETCHED_WIDTH));
    // Past the board's last grid lines (pixel 497) the frame leaves the gap it leaves before the
    // first ones, then draws its own lines.
    const int nBoardEnd = BoardRect().right() + 2;
    const int nGapX = BOARD_ORIGIN - ETCHED_WIDTH - frame.left();
    const int nGapY = BOARD_ORIGIN - ETCHED_WIDTH - frame.top();
    m_nGrowX = std::max(0, nBoardEnd + nGapX + ETCHED_WIDTH - (frame.right() + 1));
    m_nGrowY = std::max(0, nBoardEnd + nGapY + ETCHED_WIDTH - (frame.bottom() + 1));
    frame.adjust(0, 0, m_nGrowX, m_nGrowY);
    setFixedSize(
        m_units.Rect(0, 0, DIALOG_WIDTH, DIALOG_HEIGHT).size() + QSize(m_nGrowX, m_nGrowY));

    auto addButton = [this](const char *pszId, const QString &text, QRect rect) {
        auto *pButton = new QPushButton(text, this);
        pButton->setObjectName(QString::fromLatin1(pszId));
        pButton->setGeometry(rect);
        return pButton;
    };
    auto addLabel = [this](const QString &text, Qt::Alignment alignment, QRect rect) {
        auto *pLabel = new QLabel(text, this);
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setAlignment(alignment | Qt::AlignTop);
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pLabel->setLineWidth(1);
        // A framed label indents its text by half an "x" from every aligned edge, the top
        // included, and a one-line label 10 units high would lose its descenders.
        pLabel->setIndent(0);
        pLabel->setGeometry(rect);
        return pLabel;
    };

    // In the original order, which is also the tab order.
    QPushButton *pOk = addButton("IDOK", TEXT_CREATE, ControlRect(369, 0, 50, 14));
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton *pCancel = addButton("IDCANCEL", TEXT_CANCEL, ControlRect(369, 14, 50, 14));
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *pFrame = new QFrame(this);
    pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pFrame->setLineWidth(1);
    pFrame->setMidLineWidth(0);
    pFrame->setGeometry(frame);
    // The board under it is the dialog's own: presses go through to the dialog.
    pFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pLayerField = new QLineEdit(this);
    m_pLayerField->setObjectName(QStringLiteral("1016"));
    m_pLayerField->setReadOnly(true);
    m_pLayerField->setGeometry(ControlRect(357, 216, 36, 12));
    connect(m_pLayerField, &QLineEdit::textChanged, this, &CColonyDialog::OnLayerChanged);

    m_spinLayer = new CArrowSpin(this);
    m_spinLayer->setObjectName(QStringLiteral("1156"));
    m_spinLayer->SetBuddy(m_pLayerField);
    m_spinLayer->setGeometry(ControlRect(357, 229, 36, 10));

    QPushButton *pClear = addButton("1006", TEXT_CLEAR, ControlRect(369, 54, 50, 13));
    connect(pClear, &QPushButton::clicked, this, &CColonyDialog::OnClearLayer);
    QLabel *pLayerLabel = addLabel(TEXT_LAYER, Qt::AlignHCenter, ControlRect(333, 205, 86, 10));
    QPushButton *pPaste = addButton("1007", TEXT_PASTE, ControlRect(369, 28, 50, 13));
    connect(pPaste, &QPushButton::clicked, this, &CColonyDialog::OnPasteLayer);
    QPushButton *pCopy = addButton("1008", TEXT_COPY, ControlRect(369, 41, 50, 13));
    connect(pCopy, &QPushButton::clicked, this, &CColonyDialog::OnCopyLayer);

    // Not editable: the field always shows the projection in use. (An editable box would take
    // typed text that nothing reads, or select an item when the text matched one.) The height of
    // the rectangle is the dropped-down list's; the closed box is as tall as the font needs.
    m_comboProjection = new QComboBox(this);
    m_comboProjection->setObjectName(QStringLiteral("1019"));
    m_comboProjection->setEditable(false);
    const QRect combo = ControlRect(333, 149, 86, 55);
    m_comboProjection->setGeometry(
        combo.x(), combo.y(), combo.width(), m_comboProjection->sizeHint().height());
    connect(m_comboProjection, &QComboBox::currentIndexChanged, this,
        &CColonyDialog::OnProjectionChanged);
    m_comboProjection->installEventFilter(this);
    m_comboProjection->view()->installEventFilter(this);
    QLabel *pProjectionLabel
        = addLabel(TEXT_PROJECTION, Qt::AlignLeft, ControlRect(333, 135, 86, 10));

    // Screen readers: the controls by the texts beside them (a list box shows its item as its
    // name, and is labelled by its text), and the board, which the dialog draws itself, as one
    // element over it that lets the mouse through.
    pLayerLabel->setBuddy(m_pLayerField);
    pProjectionLabel->setBuddy(m_comboProjection);
    m_pLayerField->setAccessibleName(TEXT_LAYER);
    m_spinLayer->LeftArrow()->setAccessibleName(TEXT_LAYER_DOWN);
    m_spinLayer->RightArrow()->setAccessibleName(TEXT_LAYER_UP);
    m_comboProjection->setAccessibleName(TEXT_PROJECTION);
    auto *pBoard = new QWidget(this);
    pBoard->setObjectName(QStringLiteral("board"));
    pBoard->setAttribute(Qt::WA_TransparentForMouseEvents);
    pBoard->setGeometry(BoardRect());
    SetAccessibleRole(*pBoard, QAccessible::Canvas);
    pBoard->setAccessibleName(TEXT_BOARD);
    pBoard->setAccessibleDescription(TEXT_BOARD_USE);

    pOk->setFocus();

    if (!m_pEditGrid) {
        QMessageBox box(QMessageBox::NoIcon, AppTitle(), TEXT_NO_MEMORY, QMessageBox::Ok, parent);
        box.exec();
    }
}

CColonyDialog::~CColonyDialog() = default;

QRect CColonyDialog::CellBox(int c, int r)
{
    return QRect(
        BOARD_ORIGIN + CELL_PIXELS * c, BOARD_ORIGIN + CELL_PIXELS * r, CELL_PIXELS, CELL_PIXELS);
}

QRect CColonyDialog::BoardRect()
{
    return QRect(BOARD_ORIGIN, BOARD_ORIGIN, CELL_PIXELS * GRID_SIDE, CELL_PIXELS * GRID_SIDE);
}

QRect CColonyDialog::ControlRect(int nLeft, int nTop, int nWidth, int nHeight) const
{
    return m_units.Rect(nLeft, nTop, nWidth, nHeight).translated(m_nGrowX, 0);
}

// The first showing stands for the dialog's initialisation: the controls exist from the
// constructor on, their range, position and items come now.
void CColonyDialog::showEvent(QShowEvent *pEvent)
{
    if (!m_bInitialized)
        OnInitDialog();
    if (!pEvent->spontaneous())
        PlaceOnOwner(*this);
    QDialog::showEvent(pEvent);
}

void CColonyDialog::OnInitDialog()
{
    m_spinLayer->SetRange(FIRST_LAYER, LAST_LAYER);
    m_spinLayer->SetPos(START_LAYER);
    for (const QString &item : PROJECTIONS)
        m_comboProjection->addItem(item);
    m_comboProjection->setCurrentIndex(0);
    m_bInitialized = true;
}

void CColonyDialog::OnLayerChanged()
{
    if (!m_bInitialized)
        return;
    m_nLayer = m_spinLayer->GetPos();
    update(BoardRect());
}

void CColonyDialog::OnProjectionChanged()
{
    const int nIndex = m_comboProjection->currentIndex();
    if (nIndex < 0)
        return;
    m_nProjection = nIndex;
    update(BoardRect());
}

Cell &CColonyDialog::MappedCell(int c, int r)
{
    switch (m_nProjection) {
    case 1:
        return CellAt(*m_pEditGrid, c, m_nLayer, r);
    case 2:
        return CellAt(*m_pEditGrid, m_nLayer, c, r);
    default:
        return CellAt(*m_pEditGrid, c, r, m_nLayer);
    }
}

void CColonyDialog::OnClearLayer()
{
    if (!m_pEditGrid)
        return;
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            MappedCell(c, r).nState = CELL_EMPTY;
    update(BoardRect());
}

void CColonyDialog::OnCopyLayer()
{
    if (!m_pEditGrid)
        return;
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            m_nLayerBuffer[c][r] = MappedCell(c, r).nState;
}

void CColonyDialog::OnPasteLayer()
{
    if (!m_pEditGrid)
        return;
    for (int c = 0; c < GRID_SIDE; ++c)
        for (int r = 0; r < GRID_SIDE; ++r)
            MappedCell(c, r).nState = m_nLayerBuffer[c][r];
    update(BoardRect());
}

// The box stands for a field that takes typed text and reads none of it: a printable key chooses
// nothing, in the closed box nor in the dropped list. The arrow keys and the mouse choose as usual.
bool CColonyDialog::eventFilter(QObject *pObject, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::KeyPress
        && (pObject == m_comboProjection || pObject == m_comboProjection->view())) {
        const QString text = static_cast<QKeyEvent *>(pEvent)->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }
    return QDialog::eventFilter(pObject, pEvent);
}

void CColonyDialog::paintEvent(QPaintEvent *)
{
    OnPaint();
}

// Everything is drawn on every paint, clipped to what was invalidated: the grid lines, then the
// live cells over them.
void CColonyDialog::OnPaint()
{
    QPainter painter(this);
    const QRect board = BoardRect();
    for (int k = 0; k <= GRID_SIDE; ++k) {
        const int nAt = BOARD_ORIGIN + CELL_PIXELS * k;
        painter.fillRect(board.left(), nAt, board.width(), 1, GRID_LINE);
        painter.fillRect(nAt, board.top(), 1, board.height(), GRID_LINE);
    }
    if (!m_pEditGrid)
        return;
    for (int c = 0; c < GRID_SIDE; ++c) {
        for (int r = 0; r < GRID_SIDE; ++r) {
            if (MappedCell(c, r).nState == CELL_EMPTY)
                continue;
            const QRect box = CellBox(c, r);
            painter.fillRect(box, CELL_OUTLINE);
            painter.fillRect(box.adjusted(1, 1, -1, -1), CELL_INTERIOR);
        }
    }
}

void CColonyDialog::mousePressEvent(QMouseEvent *pEvent)
{
    const int x = qFloor(pEvent->position().x());
    const int y = qFloor(pEvent->position().y());
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDown(x, y);
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown(x, y);
    else
        QDialog::mousePressEvent(pEvent);
}

void CColonyDialog::OnLButtonDown(int x, int y)
{
    SetCellAt(x, y, CELL_ALIVE);
}

void CColonyDialog::OnRButtonDown(int x, int y)
{
    SetCellAt(x, y, CELL_EMPTY);
}

// (x, y) in client pixels. Outside the board nothing happens.
void CColonyDialog::SetCellAt(int x, int y, std::int32_t nState)
{
    const int c = FloorDiv(x - BOARD_ORIGIN, CELL_PIXELS);
    const int r = FloorDiv(y - BOARD_ORIGIN, CELL_PIXELS);
    if (!m_pEditGrid || c < 0 || c >= GRID_SIDE || r < 0 || r >= GRID_SIDE)
        return;
    MappedCell(c, r).nState = nState;
    update(CellBox(c, r));
}
