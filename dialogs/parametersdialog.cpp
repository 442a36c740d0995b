// SPDX-License-Identifier: MIT

#include "parametersdialog.h"

#include "apptitle.h"
#include "closeupcombobox.h"
#include "dialogplacement.h"
#include "dialogunits.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include <utility>

namespace {

// The texts of the dialog. "элеметов" is spelt as the program has always spelt it; the leading
// spaces of the note's second line and of the period's unit are part of the texts.
const QString CAPTION = QStringLiteral("Параметры Zorvex 3D");
const QString OK_TEXT = QStringLiteral("OK");
const QString CANCEL_TEXT = QStringLiteral("Отмена");
const QString DEFAULTS_TEXT = QStringLiteral("По умолчанию");
const QString BIRTH_TEXT = QStringLiteral("Количество элеметов для рождения");
const QString LOW_TEXT = QStringLiteral("Нижний предел смерти элемента");
const QString HIGH_TEXT = QStringLiteral("Верхний предел смерти элемента");
const QString NOTE_TEXT = QStringLiteral("Примечание!\n"
                                         " Сумма всех показателей желательно должна быть равна "
                                         "количеству всех соседей элемента.");
const QString ONE_PLANE_TEXT = QStringLiteral("Популяция существует только в одной плоскости");
const QString PERIOD_TEXT = QStringLiteral("Непрерывная жизнь популяции");
const QString PERIOD_UNIT_TEXT = QStringLiteral(" x 0.1 секунды");
const QString SMOOTHING_TEXT = QStringLiteral("Включить сглаживание элементов");
const QString SIZE_TEXT = QStringLiteral("Размер элемента");
const QString PLANE_ITEMS[] = { QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("ZY") };
const QString TEXT_RANGE = QStringLiteral("Введите целое число от %1 до %2.");

constexpr int THRESHOLD_MIN = 1;
constexpr int THRESHOLD_MAX = 26; // every neighbour of a cell
constexpr int DEFAULT_BIRTH = 9;
constexpr int DEFAULT_LOW = 3;
constexpr int DEFAULT_HIGH = 12;
constexpr int ELEMENT_SIZE_MIN = 1;
constexpr int ELEMENT_SIZE_MAX = 100;
constexpr int PERIOD_MIN = 4;
constexpr int PERIOD_MAX = 100;
// The closed plane list is as tall as an edit field; with the list dropped the control is 32
// units tall, room for two of the three items beside a scroll bar.
constexpr int COMBO_HEIGHT = 12;
constexpr int COMBO_VISIBLE_ITEMS = 2;
// A click on a slider's track moves it a fifth of its range towards the click.
constexpr int SLIDER_PAGE_STEP = 5;

} // namespace

// The controls sit at fixed places given in dialog units, so there is no layout manager. The
// dialog was laid out for 8-point MS Sans Serif, which Debian does not have: it takes the
// application's font, and the units follow that font. Controls are created in tab order.
CParametersDialog::CParametersDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("IDD_PARAMETERS"));
    setWindowTitle(CAPTION);
    const CDialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 306, 151).size());

    auto addButton = [&](const QString &text, const char *pszId, QRect rect) {
        auto *pButton = new QPushButton(text, this);
        pButton->setObjectName(QString::fromLatin1(pszId));
        pButton->setGeometry(rect);
        return pButton;
    };
    // Static texts and frames let the mouse through to whatever lies under them. Only the note
    // runs over several lines: a one-line text that came out a pixel too wide for its control
    // had better lose that pixel than wrap onto a line that is not shown.
    auto addText = [&](const QString &text, QRect rect, bool bWrap = false) {
        auto *pText = new QLabel(text, this);
        pText->setTextFormat(Qt::PlainText);
        pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pText->setWordWrap(bWrap);
        pText->setAttribute(Qt::WA_TransparentForMouseEvents);
        pText->setGeometry(rect);
    };
    auto addFrame = [&](QRect rect) {
        auto *pFrame = new QFrame(this);
        pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken); // etched
        pFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
        pFrame->setGeometry(rect);
    };
    auto addSlider = [&](const char *pszId, QRect rect) {
        auto *pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(QString::fromLatin1(pszId));
        pSlider->setTickPosition(QSlider::TicksAbove);
        pSlider->setTickInterval(1);
        pSlider->setPageStep(SLIDER_PAGE_STEP);
        pSlider->setGeometry(rect);
        pSlider->installEventFilter(this);
        return pSlider;
    };
    auto addEdit = [&](const char *pszId, QRect rect, bool bReadOnly) {
        auto *pEdit = new QLineEdit(this);
        pEdit->setObjectName(QString::fromLatin1(pszId));
        if (bReadOnly) {
            // Shown as plain numbers on the dialog's ground.
            pEdit->setReadOnly(true);
            pEdit->setFrame(false);
            QPalette palette = pEdit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            pEdit->setPalette(palette);
        }
        pEdit->setGeometry(rect);
        return pEdit;
    };
    auto addCheck = [&](const char *pszId, QRect rect) {
        auto *pCheck = new QCheckBox(this);
        pCheck->setObjectName(QString::fromLatin1(pszId));
        pCheck->setGeometry(rect);
        return pCheck;
    };

    QPushButton *pOk = addButton(OK_TEXT, "IDOK", units.Rect(250, 10, 56, 14));
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &CParametersDialog::accept);
    QPushButton *pCancel = addButton(CANCEL_TEXT, "IDCANCEL", units.Rect(250, 25, 56, 14));
    connect(pCancel, &QPushButton::clicked, this, &CParametersDialog::reject);

    addText(BIRTH_TEXT, units.Rect(7, 18, 126, 11));
    addText(LOW_TEXT, units.Rect(7, 34, 126, 11));
    addText(HIGH_TEXT, units.Rect(7, 50, 126, 11));
    m_sliderBirth = addSlider("1008", units.Rect(131, 12, 95, 17));
    m_sliderHigh = addSlider("1009", units.Rect(131, 46, 95, 17));
    m_sliderLow = addSlider("1010", units.Rect(131, 29, 95, 17));
    m_pBirthCountEdit = addEdit("1011", units.Rect(227, 16, 15, 12), true);
    m_pLowLimitEdit = addEdit("1012", units.Rect(227, 32, 15, 12), true);
    m_pHighLimitEdit = addEdit("1013", units.Rect(227, 50, 15, 12), true);
    addFrame(units.Rect(3, 9, 244, 57));
    addText(NOTE_TEXT, units.Rect(5, 68, 168, 26), true);

    QPushButton *pDefaults = addButton(DEFAULTS_TEXT, "1014", units.Rect(250, 40, 56, 14));
    connect(pDefaults, &QPushButton::clicked, this, &CParametersDialog::OnDefaults);

    addFrame(units.Rect(3, 95, 249, 32));
    addText(ONE_PLANE_TEXT, units.Rect(7, 98, 172, 11));
    m_pOnePlaneCheck = addCheck("1015", units.Rect(180, 98, 11, 9));
    connect(m_pOnePlaneCheck, &QCheckBox::clicked, this, &CParametersDialog::OnOnePlane);

    m_comboPlane = new CCloseUpComboBox(this);
    m_comboPlane->setObjectName(QStringLiteral("1016"));
    // Text may be typed over the item shown; it never becomes an item of its own.
    m_comboPlane->setEditable(true);
    m_comboPlane->setInsertPolicy(QComboBox::NoInsert);
    m_comboPlane->setMaxVisibleItems(COMBO_VISIBLE_ITEMS);
    m_comboPlane->setGeometry(units.Rect(195, 98, 54, COMBO_HEIGHT));
    connect(m_comboPlane, &CCloseUpComboBox::closedUp, this, &CParametersDialog::OnPlaneCloseUp);

    addText(PERIOD_TEXT, units.Rect(8, 112, 109, 9));
    addText(PERIOD_UNIT_TEXT, units.Rect(144, 113, 51, 9));
    addFrame(units.Rect(3, 129, 249, 19));
    addText(SMOOTHING_TEXT, units.Rect(7, 132, 120, 11));
    m_pSmoothingCheck = addCheck("1018", units.Rect(128, 132, 11, 9));
    addText(SIZE_TEXT, units.Rect(165, 133, 63, 10));
    m_pElementSizeEdit = addEdit("1021", units.Rect(229, 132, 19, 12), false);
    m_pPeriodEdit = addEdit("1022", units.Rect(122, 112, 19, 12), false);

    // Screen readers name each control after the text beside it; a number field shown beside a
    // slider is named after the slider's text.
    const std::pair<QWidget *, const QString &> names[] = {
        { m_sliderBirth, BIRTH_TEXT },
        { m_pBirthCountEdit, BIRTH_TEXT },
        { m_sliderLow, LOW_TEXT },
        { m_pLowLimitEdit, LOW_TEXT },
        { m_sliderHigh, HIGH_TEXT },
        { m_pHighLimitEdit, HIGH_TEXT },
        { m_pOnePlaneCheck, ONE_PLANE_TEXT },
        { m_comboPlane, ONE_PLANE_TEXT },
        { m_comboPlane->lineEdit(), ONE_PLANE_TEXT },
        { m_pPeriodEdit, PERIOD_TEXT },
        { m_pSmoothingCheck, SMOOTHING_TEXT },
        { m_pElementSizeEdit, SIZE_TEXT },
    };
    for (const auto &[pControl, text] : names)
        pControl->setAccessibleName(text.trimmed());
    m_pPeriodEdit->setAccessibleDescription(PERIOD_UNIT_TEXT.trimmed());
}

// Each showing starts from the members, as the caller filled them.
void CParametersDialog::showEvent(QShowEvent *pEvent)
{
    if (!pEvent->spontaneous()) {
        OnInitDialog();
        PlaceOnOwner(*this);
    }
    QDialog::showEvent(pEvent);
}

void CParametersDialog::OnInitDialog()
{
    WriteControls();
    for (QSlider *pSlider : { m_sliderBirth, m_sliderLow, m_sliderHigh })
        pSlider->setRange(THRESHOLD_MIN, THRESHOLD_MAX);
    m_sliderBirth->setValue(m_nBirthCount);
    m_sliderLow->setValue(m_nLowLimit);
    m_sliderHigh->setValue(m_nHighLimit);
    m_comboPlane->clear();
    for (const QString &item : PLANE_ITEMS)
        m_comboPlane->addItem(item);
    m_comboPlane->setEnabled(m_bOnePlane);
    m_comboPlane->setCurrentIndex(m_nPlaneIndex);
    findChild<QPushButton *>(QStringLiteral("IDOK"))->setFocus();
}

// A slider's position becomes its member only when the mouse lets go of it, after a drag or a
// click on its track. Keys and the wheel move it without that: its number and member stay. Only
// the left button moves a slider, as on the trackbar the dialog was made for; Qt's styles would let
// the middle button jump it and leave its number behind.
bool CParametersDialog::eventFilter(QObject *pObject, QEvent *pEvent)
{
    const QEvent::Type eType = pEvent->type();
    const bool bSlider
        = pObject == m_sliderBirth || pObject == m_sliderLow || pObject == m_sliderHigh;
    if (!bSlider
        || (eType != QEvent::MouseButtonPress && eType != QEvent::MouseButtonDblClick
            && eType != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(pObject, pEvent);
    if (static_cast<QMouseEvent *>(pEvent)->button() != Qt::LeftButton)
        return true;
    if (eType == QEvent::MouseButtonRelease) {
        if (pObject == m_sliderBirth)
            OnBirthReleased();
        else if (pObject == m_sliderLow)
            OnLowReleased();
        else
            OnHighReleased();
    }
    return QDialog::eventFilter(pObject, pEvent);
}

void CParametersDialog::OnBirthReleased()
{
    m_nBirthCount = m_sliderBirth->value();
    WriteControls();
}

void CParametersDialog::OnLowReleased()
{
    m_nLowLimit = m_sliderLow->value();
    WriteControls();
}

void CParametersDialog::OnHighReleased()
{
    m_nHighLimit = m_sliderHigh->value();
    WriteControls();
}

// The thresholds of a new program; the plane, smoothing, size and period are left alone.
void CParametersDialog::OnDefaults()
{
    m_sliderBirth->setValue(DEFAULT_BIRTH);
    m_sliderLow->setValue(DEFAULT_LOW);
    m_sliderHigh->setValue(DEFAULT_HIGH);
    m_nBirthCount = DEFAULT_BIRTH;
    m_nLowLimit = DEFAULT_LOW;
    m_nHighLimit = DEFAULT_HIGH;
    WriteControls();
}

// The box has already toggled itself; the member follows the click, not the box.
void CParametersDialog::OnOnePlane()
{
    m_bOnePlane = !m_bOnePlane;
    m_comboPlane->setEnabled(m_bOnePlane);
    m_comboPlane->setCurrentIndex(0);
    m_nPlaneIndex = 0;
    WriteControls();
}

void CParametersDialog::OnPlaneCloseUp()
{
    m_nPlaneIndex = m_comboPlane->SelectedItem();
}

void CParametersDialog::accept()
{
    if (ReadControls())
        QDialog::accept();
}

void CParametersDialog::WriteControls()
{
    m_pLowLimitEdit->setText(QString::number(m_nLowLimit));
    m_pHighLimitEdit->setText(QString::number(m_nHighLimit));
    m_pBirthCountEdit->setText(QString::number(m_nBirthCount));
    m_pOnePlaneCheck->setChecked(m_bOnePlane);
    m_pSmoothingCheck->setChecked(m_bSmoothing);
    m_pElementSizeEdit->setText(QString::number(m_nElementSize));
    m_pPeriodEdit->setText(QString::number(m_nPeriod));
}

bool CParametersDialog::ReadControls()
{
    // The threshold numbers are written only by the dialog itself and always hold integers.
    m_nLowLimit = m_pLowLimitEdit->text().toInt();
    m_nHighLimit = m_pHighLimitEdit->text().toInt();
    m_nBirthCount = m_pBirthCountEdit->text().toInt();
    m_bOnePlane = m_pOnePlaneCheck->isChecked();
    m_bSmoothing = m_pSmoothingCheck->isChecked();
    return ReadNumber(m_pElementSizeEdit, m_nElementSize, ELEMENT_SIZE_MIN, ELEMENT_SIZE_MAX)
        && ReadNumber(m_pPeriodEdit, m_nPeriod, PERIOD_MIN, PERIOD_MAX);
}

// An integer is taken into its member before its range is checked.
bool CParametersDialog::ReadNumber(QLineEdit *pEdit, int &nMember, int nMin, int nMax)
{
    bool bInteger = false;
    const int nValue = pEdit->text().trimmed().toInt(&bInteger);
    if (bInteger) {
        nMember = nValue;
        if (nValue >= nMin && nValue <= nMax)
            return true;
    }
    QMessageBox box(
        QMessageBox::Warning, AppTitle(), TEXT_RANGE.arg(nMin).arg(nMax), QMessageBox::Ok, this);
    box.exec();
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}
