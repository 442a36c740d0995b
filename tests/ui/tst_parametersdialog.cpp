// SPDX-License-Identifier: MIT

// The parameters dialog: its layout and texts, the data exchange with its range checks, the
// slider, Default, plane box and list handlers, and the view's command that fills the dialog
// and takes its settings back.

#include "uitestsupport.h"

#include "apptitle.h"
#include "closeupcombobox.h"
#include "expecteddialogunits.h"
#include "parametersdialog.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>

namespace {

// Pixel rectangle expected for a place given in dialog units. The conversion takes the dialog's
// own font, so the expectation scales with whatever font the platform gives the dialog and no
// pixel sizes are written into the tests.
QRect DialogUnits(const QWidget &dialog, int nLeft, int nTop, int nWidth, int nHeight)
{
    return ExpectedDialogRect(dialog.font(), nLeft, nTop, nWidth, nHeight);
}

// The helpers from here to Button look controls up by object name. The names are numeric ids
// written as strings, except for the OK and Cancel buttons, which are "IDOK" and "IDCANCEL".
QLineEdit *Edit(const QWidget &dialog, const char *pszId)
{
    return Child<QLineEdit>(dialog, pszId);
}

QSlider *Slider(const QWidget &dialog, const char *pszId)
{
    return Child<QSlider>(dialog, pszId);
}

QCheckBox *Check(const QWidget &dialog, const char *pszId)
{
    return Child<QCheckBox>(dialog, pszId);
}

CCloseUpComboBox *PlaneList(const QWidget &dialog)
{
    return Child<CCloseUpComboBox>(dialog, "1016");
}

QPushButton *Button(const QWidget &dialog, const char *pszId)
{
    return Child<QPushButton>(dialog, pszId);
}

// Replaces the text of a field through key events, as a user would, and leaves the focus in the
// field. Tests that check where the focus goes afterwards have to move it away first.
void TypeInto(QLineEdit *pEdit, const QString &text)
{
    pEdit->setFocus();
    pEdit->selectAll();
    // Delete removes the selected old text by itself. With an empty new text the loop below sends
    // nothing, so without this key the "size empty" row would leave the old number in place.
    QTest::keyClick(pEdit, Qt::Key_Delete);
    // One key per character, Cyrillic ones included (keyClicks takes Latin-1 only).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// QSlider keeps initStyleOption() protected, so the style option is rebuilt here from the public
// getters. The style needs range, position and ticks to work out where the handle and the groove
// lie.
QStyleOptionSlider SliderOption(const QSlider &slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    opt.subControls = QStyle::SC_All;
    opt.orientation = slider.orientation();
    opt.minimum = slider.minimum();
    opt.maximum = slider.maximum();
    opt.sliderPosition = slider.sliderPosition();
    opt.sliderValue = slider.value();
    opt.singleStep = slider.singleStep();
    opt.pageStep = slider.pageStep();
    opt.tickPosition = slider.tickPosition();
    opt.tickInterval = slider.tickInterval();
    // This matches Qt's own option for a horizontal slider in a left-to-right layout, which is
    // what the dialog has. A vertical slider or a right-to-left layout needs a different value
    // here.
    opt.upsideDown = slider.invertedAppearance();
    return opt;
}

// The rectangle is in the slider's own coordinates. Callers map it to the window before they send
// mouse events, because those events go to the QWindow.
QRect SliderPart(const QSlider &slider, QStyle::SubControl ePart)
{
    const QStyleOptionSlider opt = SliderOption(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &opt, ePart, &slider);
}

// The mouse as the window system delivers it, so that the slider keeps the grab of its press.
void DragSlider(QSlider &slider, int nPixels)
{
    // Events go to the native window and not to the slider widget, so Qt itself picks the receiver
    // and keeps sending moves to it while the button is down, even when the pointer leaves the
    // slider.
    QWindow *pWindow = slider.window()->windowHandle();
    const QPoint from
        = slider.mapTo(slider.window(), SliderPart(slider, QStyle::SC_SliderHandle).center());
    QTest::mousePress(pWindow, Qt::LeftButton, {}, from);
    // Four equal steps from the handle's centre: for 100 pixels the offsets are 25, 50, 75 and
    // 100. Multiplying before dividing makes the last step land exactly on nPixels, where the
    // release follows.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(pWindow, from + QPoint(nPixels * i / 4, 0));
    QTest::mouseRelease(pWindow, Qt::LeftButton, {}, from + QPoint(nPixels, 0));
}

// A click on the track, near its right end.
void ClickTrack(QSlider &slider)
{
    QWindow *pWindow = slider.window()->windowHandle();
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    // Three pixels inside the right end, at mid height, so the point is still on the track but to
    // the right of the handle at the values the tests start from.
    const QPoint at
        = slider.mapTo(slider.window(), QPoint(groove.right() - 3, groove.center().y()));
    QTest::mouseClick(pWindow, Qt::LeftButton, {}, at);
}

// What the message boxes said, in the order they opened.
QStringList BoxTexts(const CModalCloser &closer)
{
    QStringList texts;
    for (const ModalSeen &seen : closer.Seen())
        texts.append(seen.text);
    return texts;
}

// The settings the view holds, in the order of its members.
struct Settings
{
    // The defaults are the settings of a newly started view. Several tests compare the view with
    // Settings {} without having applied it first, so a changed program default has to be changed
    // here as well.
    int nBirth = 9;
    int nLow = 3;
    int nHigh = 12;
    // 0 means the colony is not held to one plane; 1, 2 and 3 stand for XY, XZ and ZY, which is
    // the list index plus one.
    int nPlane = 0;
    // In tenths of a second: 4 gives a timer of 400 ms, 20 one of 2000 ms.
    int nInterval = 5;
    int nPointSize = 6;
    bool bSmooth = true;

    // The values are matched to the members by position. Reordering the members without reordering
    // this list, and the rows that write Settings { ... }, would swap settings silently, since six
    // of the seven are plain ints.
    static Settings Of(const CTrellumView &view)
    {
        return { view.m_nBirth, view.m_nDeathLow, view.m_nDeathHigh, view.m_nPlane,
            view.m_nInterval, view.m_nPointSize, view.m_bSmooth };
    }
    void ApplyTo(CTrellumView &view) const
    {
        view.m_nBirth = nBirth;
        view.m_nDeathLow = nLow;
        view.m_nDeathHigh = nHigh;
        view.m_nPlane = nPlane;
        view.m_nInterval = nInterval;
        view.m_nPointSize = nPointSize;
        view.m_bSmooth = bSmooth;
    }
    // Compares all seven members, so one QCOMPARE on the whole struct also catches a setting that
    // changed when it should not have.
    bool operator==(const Settings &) const = default;
};

} // namespace

namespace QTest {
// QCOMPARE calls this to print both sides when two Settings differ. Qt Test frees the returned
// string with delete[], so it has to come from qstrdup and not point into a temporary.
template<> char *toString(const Settings &s)
{
    return qstrdup(QStringLiteral("birth %1, low %2, high %3, plane %4, interval %5, size %6, "
                                  "smooth %7")
                       .arg(s.nBirth)
                       .arg(s.nLow)
                       .arg(s.nHigh)
                       .arg(s.nPlane)
                       .arg(s.nInterval)
                       .arg(s.nPointSize)
                       .arg(s.bSmooth)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Lets a whole Settings value be a column of a data table, to be read back with QFETCH.
Q_DECLARE_METATYPE(Settings)

class tst_ParametersDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void layout_data();
    void layout();
    void textsFitOnOneLine();
    void captionAndControls();
    void everyControlHasAName();

    void commandFillsTheDialogFromTheView_data();
    void commandFillsTheDialogFromTheView();
    void sliderTakesItsPositionOnRelease_data();
    void sliderTakesItsPositionOnRelease();
    void keysMoveASliderButNotItsNumber();
    void onlyTheLeftButtonMovesASlider_data();
    void onlyTheLeftButtonMovesASlider();
    void defaultsThenOkOrCancel_data();
    void defaultsThenOkOrCancel();
    void planeBoxAndList_data();
    void planeBoxAndList();

    void fieldValues_data();
    void fieldValues();
    void pointSizeIsCheckedBeforePeriod();

    void periodLeavesARunningTimerAlone();
    void smoothingAndSizeReachTheNextFrame();

private:
    bool StartProgram();
    // Runs the Change Parameters command. act sees the dialog once it is up and is expected to
    // end it; a dialog it leaves open is cancelled.
    void RunCommand(const std::function<void(CParametersDialog &)> &act);
    // A dialog of its own, filled as the command fills it from a new view, and shown.
    std::unique_ptr<CParametersDialog> ShowDialog();

    // Owns the running program. The two pointers below are borrowed from it and are valid from a
    // successful StartProgram() until cleanup(); tests that use ShowDialog() alone leave them
    // null.
    RunningProgram m_program;
    CMainFrame *m_pFrame = nullptr;
    CTrellumView *m_pView = nullptr;
};

// Qt Test runs this after each test function and each data row, failed ones included, so settings
// written into one view cannot leak into the next row.
void tst_ParametersDialog::cleanup()
{
    m_program = RunningProgram();
    m_pFrame = nullptr;
    m_pView = nullptr;
}

// On failure the pointers stay null. Callers therefore wrap the call in QVERIFY and stop before
// they touch the view.
bool tst_ParametersDialog::StartProgram()
{
    if (!m_program.Start())
        return false;
    m_pFrame = m_program.pFrame;
    m_pView = m_program.pView;
    return true;
}

// The command blocks in the dialog's modal loop, so the work on the dialog is queued before the
// command is triggered and runs from inside that loop. Failed checks in act return from act alone;
// callers must look at QTest::currentTestFailed() before they go on.
void tst_ParametersDialog::RunCommand(const std::function<void(CParametersDialog &)> &act)
{
    QAction *pCommand = m_pFrame->findChild<QAction *>(QStringLiteral("ID_OPTION_PARAMETERS"));
    QVERIFY(pCommand);
    bool bActed = false;
    QTimer::singleShot(0, m_pFrame, [&] {
        auto *pDialog = qobject_cast<CParametersDialog *>(QApplication::activeModalWidget());
        // If some other modal window is up, or none, bActed stays false and the check after
        // trigger() reports it.
        if (!pDialog)
            return;
        bActed = true;
        if (QTest::qWaitForWindowExposed(pDialog))
            act(*pDialog);
        // A failed QCOMPARE leaves act early with the dialog still open. Without this reject the
        // modal loop would go on and the test would hang instead of failing.
        if (pDialog->isVisible())
            pDialog->reject();
    });
    // Returns once the dialog has ended, so after this line the view already holds whatever the
    // command took back.
    pCommand->trigger();
    QVERIFY2(bActed, "the command showed no parameters dialog");
}

// Shown without a modal loop, so a test can act on it directly, line after line, and read its
// members afterwards. The caller owns the dialog. The result is null when the window does not
// appear in time, hence the QVERIFY after each call.
std::unique_ptr<CParametersDialog> tst_ParametersDialog::ShowDialog()
{
    auto pDialog = std::make_unique<CParametersDialog>();
    // The members are set before show() because the controls are to start out from them. The
    // values are the same as the defaults in Settings.
    pDialog->m_nBirthCount = 9;
    pDialog->m_nLowLimit = 3;
    pDialog->m_nHighLimit = 12;
    pDialog->m_bSmoothing = true;
    pDialog->m_nElementSize = 6;
    pDialog->m_nPeriod = 5;
    pDialog->show();
    if (!QTest::qWaitForWindowExposed(pDialog.get()))
        return nullptr;
    return pDialog;
}

void tst_ParametersDialog::layout_data()
{
    QTest::addColumn<QString>("control"); // object name, or the text of a static text
    QTest::addColumn<QRect>("units");

    // Positions and sizes are in dialog units. The slider ids do not follow the order on screen:
    // 1010, beside number 1012, is the lower limit in the middle row, and 1009, beside 1013, is
    // the upper limit at the bottom.
    const struct
    {
        const char *pszControl;
        QRect units;
    } controls[] = {
        { "IDOK", QRect(250, 10, 56, 14) },
        { "IDCANCEL", QRect(250, 25, 56, 14) },
        { "Количество элеметов для рождения", QRect(7, 18, 126, 11) },
        { "Нижний предел смерти элемента", QRect(7, 34, 126, 11) },
        { "Верхний предел смерти элемента", QRect(7, 50, 126, 11) },
        { "1008", QRect(131, 12, 95, 17) },
        { "1009", QRect(131, 46, 95, 17) },
        { "1010", QRect(131, 29, 95, 17) },
        { "1011", QRect(227, 16, 15, 12) },
        { "1012", QRect(227, 32, 15, 12) },
        { "1013", QRect(227, 50, 15, 12) },
        { "Примечание!\n Сумма всех показателей желательно должна быть равна количеству всех "
          "соседей элемента.",
            QRect(5, 68, 168, 26) },
        { "1014", QRect(250, 40, 56, 14) },
        { "Популяция существует только в одной плоскости", QRect(7, 98, 172, 11) },
        { "1015", QRect(180, 98, 11, 9) },
        // Closed, the list is as tall as an edit field; its 32 units hold the dropped list.
        { "1016", QRect(195, 98, 54, 12) },
        { "Непрерывная жизнь популяции", QRect(8, 112, 109, 9) },
        { " x 0.1 секунды", QRect(144, 113, 51, 9) },
        { "Включить сглаживание элементов", QRect(7, 132, 120, 11) },
        { "1018", QRect(128, 132, 11, 9) },
        { "Размер элемента", QRect(165, 133, 63, 10) },
        { "1021", QRect(229, 132, 19, 12) },
        { "1022", QRect(122, 112, 19, 12) },
    };
    // The row is named after the first line of the text alone, so the note, which has a line break
    // in it, runs as "Примечание!". The full text still goes into the column, because layout()
    // searches by it.
    for (const auto &c : controls)
        QTest::newRow(QByteArray(c.pszControl).split('\n').first().constData())
            << QString::fromUtf8(c.pszControl) << c.units;
}

// Every control at its place, texts letter for letter.
void tst_ParametersDialog::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, units);

    CParametersDialog dlg;
    // Controls with an id are found by object name. Static texts are looked up by their exact
    // text, so a single changed letter or space makes the row fail as a missing control.
    QWidget *pControl = dlg.findChild<QWidget *>(control);
    if (!pControl) {
        for (QLabel *pLabel : dlg.findChildren<QLabel *>())
            if (pLabel->text() == control)
                pControl = pLabel;
    }
    QVERIFY2(pControl, qPrintable(QStringLiteral("no control ") + control));
    QCOMPARE(pControl->geometry(),
        DialogUnits(dlg, units.x(), units.y(), units.width(), units.height()));
}

// The one-line texts show whole on one line; the note shows whole on its lines.
void tst_ParametersDialog::textsFitOnOneLine()
{
    CParametersDialog dlg;
    const QList<QLabel *> labels = dlg.findChildren<QLabel *>();
    // The nine static texts of layout_data(). The fixed count makes a label that was added or lost
    // show up here.
    QCOMPARE(labels.size(), 9);
    for (QLabel *pLabel : labels) {
        // The font metrics below measure the characters as they stand, which equals what is drawn
        // only while the label does not interpret its text as rich text.
        QCOMPARE(pLabel->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(pLabel->font());
        const QString &text = pLabel->text();
        if (text.contains(QLatin1Char('\n'))) {
            QVERIFY(pLabel->wordWrap());
            // The text is wrapped to the label's width. The resulting rectangle grows in height
            // past the label when more lines are needed than fit, and that is what the next check
            // catches.
            const QRect needed
                = metrics.boundingRect(QRect(QPoint(0, 0), pLabel->size()), Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= pLabel->height(), qPrintable(text));
        } else {
            QVERIFY(!pLabel->wordWrap());
            QVERIFY2(metrics.horizontalAdvance(text) <= pLabel->width()
                    && metrics.height() <= pLabel->height(),
                qPrintable(text));
        }
    }
}

void tst_ParametersDialog::captionAndControls()
{
    const std::unique_ptr<CParametersDialog> pDialog = ShowDialog();
    QVERIFY(pDialog);
    CParametersDialog &dlg = *pDialog;
    QCOMPARE(dlg.objectName(), QStringLiteral("IDD_PARAMETERS"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Параметры Zorvex 3D"));
    const Qt::WindowFlags flags = dlg.windowFlags();
    // The window type shares its bits with the hint flags, so it is masked out and compared as a
    // whole. A testFlag(Qt::Tool) would not do, since the type values overlap.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // With this flag set Qt adds no default title bar hints of its own, which is how the title can
    // show without a close button or a system menu.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(dlg.size(), DialogUnits(dlg, 0, 0, 306, 151).size());
    // Equal minimum and maximum sizes mean the user cannot resize the dialog. The controls sit at
    // fixed places and would not follow a new size.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    QCOMPARE(Button(dlg, "IDOK")->text(), QStringLiteral("OK"));
    QVERIFY(Button(dlg, "IDOK")->isDefault());
    QCOMPARE(Button(dlg, "IDCANCEL")->text(), QStringLiteral("Отмена"));
    QCOMPARE(Button(dlg, "1014")->text(), QStringLiteral("По умолчанию"));

    for (const char *pszId : { "1008", "1009", "1010" }) {
        QSlider *pSlider = Slider(dlg, pszId);
        QCOMPARE(pSlider->orientation(), Qt::Horizontal);
        QCOMPARE(pSlider->minimum(), 1);
        QCOMPARE(pSlider->maximum(), 26);
        QCOMPARE(pSlider->tickPosition(), QSlider::TicksAbove);
        QCOMPARE(pSlider->tickInterval(), 1);
    }
    // The numbers beside the sliders cannot be typed into; the two fields 1021 and 1022 checked
    // after them can, and look it by their frame.
    for (const char *pszId : { "1011", "1012", "1013" }) {
        QVERIFY(Edit(dlg, pszId)->isReadOnly());
        QVERIFY(!Edit(dlg, pszId)->hasFrame());
    }
    for (const char *pszId : { "1021", "1022" }) {
        QVERIFY(!Edit(dlg, pszId)->isReadOnly());
        QVERIFY(Edit(dlg, pszId)->hasFrame());
    }
    // The captions of the boxes are separate labels, so the boxes themselves have no text. That is
    // why everyControlHasAName() has to check that they are named in some other way.
    for (const char *pszId : { "1015", "1018" })
        QVERIFY(Check(dlg, pszId)->text().isEmpty());
    QStringList items;
    for (int i = 0; i < PlaneList(dlg)->count(); ++i)
        items.append(PlaneList(dlg)->itemText(i));
    // The order matters, not just the names: the plane number is the list index plus one, so
    // reordering the items would change which plane a choice selects.
    QCOMPARE(items, QStringList({ "XY", "XZ", "ZY" }));

    // Three etched frames.
    QList<QRect> frames;
    // QLabel is itself a QFrame, so a search for every QFrame would return the labels too. The
    // comparison after the loop expects just the three group frames, in this order.
    for (QFrame *pFrame : PlainFrames(dlg)) {
        QCOMPARE(pFrame->frameShape(), QFrame::Box);
        QCOMPARE(pFrame->frameShadow(), QFrame::Sunken);
        frames.append(pFrame->geometry());
    }
    QCOMPARE(frames,
        QList<QRect>({ DialogUnits(dlg, 3, 9, 244, 57), DialogUnits(dlg, 3, 95, 249, 32),
            DialogUnits(dlg, 3, 129, 249, 19) }));

    // Tab order, starting from OK, which has the focus.
    QCOMPARE(dlg.focusWidget(), Button(dlg, "IDOK"));
    QStringList order;
    QWidget *pWidget = Button(dlg, "IDOK");
    // The focus chain is a ring, so the walk ends when it comes back to OK; testing at the bottom
    // lets it start there. Widgets without a name, such as inner parts of a compound control, and
    // those Tab does not reach are left out.
    do {
        if ((pWidget->focusPolicy() & Qt::TabFocus) && !pWidget->objectName().isEmpty())
            order.append(pWidget->objectName());
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != Button(dlg, "IDOK"));
    // The order follows the ids and not the screen: 1009, the upper limit at the bottom, comes
    // before 1010 in the middle row.
    QCOMPARE(order,
        QStringList({ "IDOK", "IDCANCEL", "1008", "1009", "1010", "1011", "1012", "1013", "1014",
            "1015", "1016", "1018", "1021", "1022" }));
}

// Screen readers name the controls after the texts beside them.
void tst_ParametersDialog::everyControlHasAName()
{
    const std::unique_ptr<CParametersDialog> pDialog = ShowDialog();
    QVERIFY(pDialog);
    const QString birth = QStringLiteral("Количество элеметов для рождения");
    const QString low = QStringLiteral("Нижний предел смерти элемента");
    const QString high = QStringLiteral("Верхний предел смерти элемента");
    const QString onePlane = QStringLiteral("Популяция существует только в одной плоскости");
    // A slider and the number beside it share one caption, so both must report the same name.
    const QList<QPair<const char *, QString>> expected {
        { "1008", birth },
        { "1011", birth },
        { "1010", low },
        { "1012", low },
        { "1009", high },
        { "1013", high },
        { "1015", QStringLiteral("Популяция существует только в одной плоскости") },
        { "1022", QStringLiteral("Непрерывная жизнь популяции") },
        { "1018", QStringLiteral("Включить сглаживание элементов") },
        { "1021", QStringLiteral("Размер элемента") },
        { "IDOK", QStringLiteral("OK") },
    };
    for (const auto &[pszId, name] : expected) {
        QWidget *pControl = Child<QWidget>(*pDialog, pszId);
        QVERIFY2(pControl, pszId);
        QCOMPARE(QAccessible::queryAccessibleInterface(pControl)->text(QAccessible::Name), name);
    }
    // The unit behind the period field is its description and not part of its name. The label's
    // text starts with a space, which the description does not have.
    QCOMPARE(QAccessible::queryAccessibleInterface(Child<QWidget>(*pDialog, "1022"))
                 ->text(QAccessible::Description),
        QStringLiteral("x 0.1 секунды"));
    // And none that takes the keyboard is left without one.
    QCOMPARE(UnnamedControls(*pDialog), QString());
}

void tst_ParametersDialog::commandFillsTheDialogFromTheView_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("planeShown");

    // With plane 0 the list is disabled but still shows XY, the same text as for plane 1. The
    // check box is what tells the two apart.
    QTest::newRow("a new program") << Settings {} << "XY";
    QTest::newRow("plane XY") << Settings { 9, 3, 12, 1, 5, 6, true } << "XY";
    QTest::newRow("plane XZ") << Settings { 9, 3, 12, 2, 5, 6, true } << "XZ";
    QTest::newRow("plane ZY") << Settings { 9, 3, 12, 3, 5, 6, true } << "ZY";
    // Numbers that all differ, so a setting shown in or read back from the wrong control cannot
    // pass by chance.
    QTest::newRow("every field its own value") << Settings { 20, 2, 7, 0, 33, 44, false } << "XY";
    // Nothing checks the limits against each other.
    QTest::newRow("lower death limit equal to the upper")
        << Settings { 4, 12, 12, 0, 5, 6, true } << "XY";
    QTest::newRow("lower death limit above the upper")
        << Settings { 4, 20, 3, 2, 5, 6, true } << "XZ";
}

// Each setting shows in its own control, and OK without touching anything keeps every one.
void tst_ParametersDialog::commandFillsTheDialogFromTheView()
{
    QFETCH(Settings, settings);
    QFETCH(QString, planeShown);
    QVERIFY(StartProgram());
    // Written before the command runs, because the command fills the dialog from the view as it
    // opens it.
    settings.ApplyTo(*m_pView);

    RunCommand([&](CParametersDialog &dlg) {
        QCOMPARE(Edit(dlg, "1011")->text(), QString::number(settings.nBirth));
        QCOMPARE(Edit(dlg, "1012")->text(), QString::number(settings.nLow));
        QCOMPARE(Edit(dlg, "1013")->text(), QString::number(settings.nHigh));
        QCOMPARE(Slider(dlg, "1008")->value(), settings.nBirth);
        QCOMPARE(Slider(dlg, "1010")->value(), settings.nLow);
        QCOMPARE(Slider(dlg, "1009")->value(), settings.nHigh);
        QCOMPARE(Check(dlg, "1015")->isChecked(), settings.nPlane != 0);
        QCOMPARE(PlaneList(dlg)->isEnabled(), settings.nPlane != 0);
        QCOMPARE(PlaneList(dlg)->currentText(), planeShown);
        QCOMPARE(Check(dlg, "1018")->isChecked(), settings.bSmooth);
        QCOMPARE(Edit(dlg, "1021")->text(), QString::number(settings.nPointSize));
        QCOMPARE(Edit(dlg, "1022")->text(), QString::number(settings.nInterval));
        QCOMPARE(dlg.focusWidget(), Button(dlg, "IDOK"));
        QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    });
    // A failed check inside the lambda only leaves the lambda. Without this test the function
    // would go on and add a misleading second failure.
    if (QTest::currentTestFailed())
        return;
    // The round trip has to keep plane 0 as well, although the disabled list shows XY: the state
    // of the box decides, not the text of the list.
    QCOMPARE(Settings::Of(*m_pView), settings);
}

void tst_ParametersDialog::sliderTakesItsPositionOnRelease_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("drag"); // else a click on the track

    QTest::newRow("birth, dragged") << "1008"
                                    << "1011" << true;
    QTest::newRow("birth, track clicked") << "1008"
                                          << "1011" << false;
    QTest::newRow("lower limit, dragged") << "1010"
                                          << "1012" << true;
    QTest::newRow("lower limit, track clicked") << "1010"
                                                << "1012" << false;
    QTest::newRow("upper limit, dragged") << "1009"
                                          << "1013" << true;
    QTest::newRow("upper limit, track clicked") << "1009"
                                                << "1013" << false;
}

// The number beside the slider follows it once the mouse lets go, the member with it, and every
// other control is rewritten from its member.
void tst_ParametersDialog::sliderTakesItsPositionOnRelease()
{
    QFETCH(QString, slider);
    QFETCH(QString, number);
    QFETCH(bool, drag);

    const std::unique_ptr<CParametersDialog> pDialog = ShowDialog();
    QVERIFY(pDialog);
    CParametersDialog &dlg = *pDialog;
    QSlider *pSlider = Slider(dlg, qPrintable(slider));
    QLineEdit *pNumber = Edit(dlg, qPrintable(number));
    const QString before = pNumber->text();
    // Two edits that are not yet in the members, 50 for the size and smoothing off. The slider's
    // release must overwrite them with the members' 6 and true, which is checked below.
    TypeInto(Edit(dlg, "1021"), QStringLiteral("50"));
    Check(dlg, "1018")->click();

    // A quarter of the track is roughly six of the 25 steps between 1 and 26. Even the upper
    // limit, which starts at 12, moves clearly without reaching the end.
    if (drag)
        DragSlider(*pSlider, SliderPart(*pSlider, QStyle::SC_SliderGroove).width() / 4);
    else
        ClickTrack(*pSlider);

    // Only the direction is checked here. Where a drag or a click on the track ends depends on the
    // style's handle size and on how it treats such clicks; the number is then compared with
    // whatever value came out.
    QVERIFY(pSlider->value() > before.toInt());
    QCOMPARE(pNumber->text(), QString::number(pSlider->value()));
    QCOMPARE(Edit(dlg, "1021")->text(), QStringLiteral("6"));
    QVERIFY(Check(dlg, "1018")->isChecked());
    const QMap<QString, int> members { { "1008", dlg.m_nBirthCount }, { "1010", dlg.m_nLowLimit },
        { "1009", dlg.m_nHighLimit } };
    // The moved slider's member must hold the new position, and the members of the other two must
    // still agree with their sliders.
    for (auto it = members.begin(); it != members.end(); ++it) {
        const int nExpected
            = it.key() == slider ? pSlider->value() : Slider(dlg, qPrintable(it.key()))->value();
        QCOMPARE(it.value(), nExpected);
    }
}

// Keys move a slider without a release: its number stays, and OK applies the number shown.
void tst_ParametersDialog::keysMoveASliderButNotItsNumber()
{
    QVERIFY(StartProgram());
    RunCommand([&](CParametersDialog &dlg) {
        // One way of moving by key for each slider: a single step, a page step and a jump to the
        // end of the range. Home takes the upper limit from 12 to 1.
        const struct
        {
            const char *pszSlider;
            const char *pszNumber;
            Qt::Key eKey;
        } moves[] = {
            { "1008", "1011", Qt::Key_Right },
            { "1010", "1012", Qt::Key_PageUp },
            { "1009", "1013", Qt::Key_Home },
        };
        for (const auto &move : moves) {
            QSlider *pSlider = Slider(dlg, move.pszSlider);
            const QString shown = Edit(dlg, move.pszNumber)->text();
            pSlider->setFocus();
            QTest::keyClick(pSlider, move.eKey);
            QTest::keyClick(pSlider, move.eKey);
            QVERIFY(QString::number(pSlider->value()) != shown);
            QCOMPARE(Edit(dlg, move.pszNumber)->text(), shown);
        }
        // The focus is on the last slider, which has no use for Enter. The key passes on to the
        // dialog, which presses its default button, OK.
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    });
    if (QTest::currentTestFailed())
        return;
    // The sliders stood at other values when OK was pressed, yet the view keeps 9, 3 and 12, the
    // numbers that were shown.
    QCOMPARE(Settings::Of(*m_pView), Settings {});
}

void tst_ParametersDialog::onlyTheLeftButtonMovesASlider_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("drag"); // the handle dragged, else a click near the track's right end
    QTest::newRow("middle click on the track") << int(Qt::MiddleButton) << false;
    QTest::newRow("middle drag of the handle") << int(Qt::MiddleButton) << true;
    QTest::newRow("right click on the track") << int(Qt::RightButton) << false;
    QTest::newRow("right drag of the handle") << int(Qt::RightButton) << true;
}

// Another button moves no slider, so the number beside it, which OK applies, is what it shows.
void tst_ParametersDialog::onlyTheLeftButtonMovesASlider()
{
    QFETCH(int, button);
    QFETCH(bool, drag);
    // The column holds a plain int, and the button is turned back into its enum here.
    const auto eButton = Qt::MouseButton(button);
    QVERIFY(StartProgram());
    RunCommand([&](CParametersDialog &dlg) {
        QWindow *pWindow = dlg.windowHandle();
        for (const char *pszSlider : { "1008", "1010", "1009" }) {
            QSlider *pSlider = Slider(dlg, pszSlider);
            const int nBefore = pSlider->value();
            const QRect groove = SliderPart(*pSlider, QStyle::SC_SliderGroove);
            // The same press, moves and release as in DragSlider, with another button and a longer
            // way: for a track of 200 pixels the pointer passes 25, 50, 75 and 100, so a slider
            // that reacted would move far.
            if (drag) {
                const QPoint from
                    = pSlider->mapTo(&dlg, SliderPart(*pSlider, QStyle::SC_SliderHandle).center());
                QTest::mousePress(pWindow, eButton, {}, from);
                for (int i = 1; i <= 4; ++i)
                    QTest::mouseMove(pWindow, from + QPoint(groove.width() * i / 8, 0));
                QTest::mouseRelease(pWindow, eButton, {}, from + QPoint(groove.width() / 2, 0));
            } else {
                QTest::mouseClick(pWindow, eButton, {},
                    pSlider->mapTo(&dlg, QPoint(groove.right() - 3, groove.center().y())));
            }
            QCOMPARE(pSlider->value(), nBefore);
        }
        QCOMPARE(Edit(dlg, "1011")->text(), QStringLiteral("9"));
        QCOMPARE(Edit(dlg, "1012")->text(), QStringLiteral("3"));
        QCOMPARE(Edit(dlg, "1013")->text(), QStringLiteral("12"));
        QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Settings::Of(*m_pView), Settings {});
}

void tst_ParametersDialog::defaultsThenOkOrCancel_data()
{
    QTest::addColumn<QString>("end"); // a key pressed in a field, or the Cancel button clicked
    QTest::newRow("Default, then Enter") << "Enter";
    QTest::newRow("Default, then Esc") << "Esc";
    QTest::newRow("Default, then Cancel clicked") << "IDCANCEL";
}

// Default sets the thresholds and puts the members back into the other fields; Esc discards
// it with everything else.
void tst_ParametersDialog::defaultsThenOkOrCancel()
{
    QFETCH(QString, end);
    const bool accept = end == QLatin1String("Enter");
    QVERIFY(StartProgram());
    // Each value differs from the program's defaults, so a setting that Default or Cancel wrongly
    // resets is seen at once.
    const Settings before { 20, 1, 25, 2, 30, 10, false };
    before.ApplyTo(*m_pView);

    RunCommand([&](CParametersDialog &dlg) {
        // Unconfirmed edits for Default to throw away: the size goes from 77 back to 10, the
        // period from 40 back to 30, and the smoothing box, switched on here, goes off again.
        TypeInto(Edit(dlg, "1021"), QStringLiteral("77"));
        TypeInto(Edit(dlg, "1022"), QStringLiteral("40"));
        Check(dlg, "1018")->click();
        QTest::mouseClick(Button(dlg, "1014"), Qt::LeftButton);

        QCOMPARE(Slider(dlg, "1008")->value(), 9);
        QCOMPARE(Slider(dlg, "1010")->value(), 3);
        QCOMPARE(Slider(dlg, "1009")->value(), 12);
        QCOMPARE(Edit(dlg, "1011")->text(), QStringLiteral("9"));
        QCOMPARE(Edit(dlg, "1012")->text(), QStringLiteral("3"));
        QCOMPARE(Edit(dlg, "1013")->text(), QStringLiteral("12"));
        // Default leaves the plane alone. The box stays checked and the list stays on XZ, as plane
        // 2 requires.
        QVERIFY(Check(dlg, "1015")->isChecked());
        QVERIFY(PlaneList(dlg)->isEnabled());
        QCOMPARE(PlaneList(dlg)->currentText(), QStringLiteral("XZ"));
        QVERIFY(!Check(dlg, "1018")->isChecked());
        QCOMPARE(Edit(dlg, "1021")->text(), QStringLiteral("10"));
        QCOMPARE(Edit(dlg, "1022")->text(), QStringLiteral("30"));

        if (end == QLatin1String("IDCANCEL")) {
            QTest::mouseClick(Button(dlg, "IDCANCEL"), Qt::LeftButton);
        } else {
            // From a field: on a focused button Enter would press that button.
            Edit(dlg, "1021")->setFocus();
            QTest::keyClick(Edit(dlg, "1021"), accept ? Qt::Key_Return : Qt::Key_Escape);
        }
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    });
    if (QTest::currentTestFailed())
        return;
    // After Enter only the three thresholds differ from the start; the plane, period, size and
    // smoothing are those from before the dialog. After Esc or Cancel nothing differs, although
    // Default had already changed what the dialog showed.
    Settings expected = before;
    if (accept) {
        expected.nBirth = 9;
        expected.nLow = 3;
        expected.nHigh = 12;
    }
    QCOMPARE(Settings::Of(*m_pView), expected);
}

void tst_ParametersDialog::planeBoxAndList_data()
{
    QTest::addColumn<int>("planeBefore");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("planeAfter");

    // box: a click on the plane box; down: the Down key on the closed list; type T: T typed
    // over the list's text; drop: the list dropped and closed with Esc; pick N: item N chosen
    // from the dropped list; click away: the list dropped and closed by a click beside it.
    QTest::newRow("box checked: XY") << 0 << QStringList { "box" } << 1;
    QTest::newRow("box unchecked: 3D whatever the list shows") << 3 << QStringList { "box" } << 0;
    // Unchecking forgets the plane. The second click starts again at XY and does not bring back
    // the ZY the view had.
    QTest::newRow("box unchecked and checked again: XY") << 3 << QStringList { "box", "box" } << 1;
    QTest::newRow("item chosen from the list") << 1 << QStringList { "pick 2" } << 3;
    // Traced: item 2 makes the plane 3, the first click on the box makes it 0, the second makes it
    // 1.
    QTest::newRow("the box resets a choice to XY")
        << 1 << QStringList { "pick 2", "box", "box" } << 1;
    QTest::newRow("arrow keys on the closed list: not taken") << 1 << QStringList { "down" } << 1;
    // Down moves the closed list from index 0 to 1 without taking it. Opening the list and closing
    // it with Esc then takes index 1, which is plane 2.
    QTest::newRow("arrow keys, then the list closes: taken")
        << 1 << QStringList { "down", "drop" } << 2;
    QTest::newRow("list closed by a click beside it: taken")
        << 1 << QStringList { "down", "down", "click away" } << 3;
    // Item 1 is taken as plane 2 when the list closes. Down then shows the next item, but no close
    // follows, so OK applies plane 2 and not the item shown.
    QTest::newRow("a choice, then arrow keys: the choice stays")
        << 1 << QStringList { "pick 1", "down" } << 2;
    // Q matches no item, so closing the list leaves nothing chosen, and that ends as plane 0 even
    // though the box had been checked.
    QTest::newRow("text naming no item: nothing chosen, 3D")
        << 2 << QStringList { "type Q", "drop" } << 0;
    // The box comes first because the list is disabled while the plane is 0. The match ignores
    // case: "zy" finds ZY, index 2, plane 3.
    QTest::newRow("text naming an item: that item")
        << 0 << QStringList { "box", "type zy", "drop" } << 3;
}

void tst_ParametersDialog::planeBoxAndList()
{
    QFETCH(int, planeBefore);
    QFETCH(QStringList, steps);
    QFETCH(int, planeAfter);
    QVERIFY(StartProgram());
    m_pView->m_nPlane = planeBefore;

    RunCommand([&](CParametersDialog &dlg) {
        CCloseUpComboBox *pList = PlaneList(dlg);
        QAbstractItemView *pView = pList->view();
        // The popup is a window of its own and has to be on screen before keys or clicks are sent
        // to it.
        auto drop = [&] {
            pList->showPopup();
            QVERIFY(QTest::qWaitForWindowExposed(pView->window()));
        };
        // The close-up is handled once the event loop has run.
        auto waitClosed = [&] {
            // Waiting for the view to hide is not enough by itself. The short wait after it lets
            // the queued handler run, so that the next step or OK sees the plane already taken.
            QTRY_VERIFY(!pView->isVisible());
            QTest::qWait(20);
        };
        for (const QString &step : steps) {
            if (step == QLatin1String("box")) {
                QTest::mouseClick(Check(dlg, "1015"), Qt::LeftButton);
                QCOMPARE(pList->isEnabled(), Check(dlg, "1015")->isChecked());
                // Either way the box is clicked, the list goes back to XY; only whether it is
                // enabled differs.
                QCOMPARE(pList->currentText(), QStringLiteral("XY"));
            } else if (step == QLatin1String("down")) {
                const int nBefore = pList->currentIndex();
                pList->setFocus();
                QTest::keyClick(pList, Qt::Key_Down);
                // The shown item changes although the popup stays closed. Whether that change
                // counts is decided later, by a close-up or the lack of one.
                QCOMPARE(pList->currentIndex(), nBefore + 1);
                QVERIFY(!pView->isVisible());
            } else if (step.startsWith(QLatin1String("type "))) {
                pList->lineEdit()->selectAll();
                // Skips the five characters of "type " and types the rest over the selected text.
                // keyClicks is enough here because the rows use Latin letters.
                QTest::keyClicks(pList->lineEdit(), step.mid(5));
            } else if (step == QLatin1String("drop")) {
                drop();
                QTest::keyClick(pView, Qt::Key_Escape);
                waitClosed();
            } else if (step.startsWith(QLatin1String("pick "))) {
                drop();
                const QModelIndex item = pView->model()->index(step.mid(5).toInt(), 0);
                // The item must be in view before its rectangle is asked for, otherwise the click
                // could land outside the viewport.
                pView->scrollTo(item);
                QTest::mouseClick(
                    pView->viewport(), Qt::LeftButton, {}, pView->visualRect(item).center());
                waitClosed();
                QCOMPARE(pList->currentIndex(), item.row());
            } else if (step == QLatin1String("click away")) {
                drop();
                // The point is relative to the popup's own window, so negative coordinates lie
                // above and to the left of it, outside the list.
                QTest::mouseClick(pView->window(), Qt::LeftButton, {}, QPoint(-20, -20));
                waitClosed();
            } else {
                // A misspelt step in the table fails the row instead of being skipped without
                // notice.
                QFAIL(qPrintable(step));
            }
        }
        QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_pView->m_nPlane, planeAfter);
}

void tst_ParametersDialog::fieldValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty when the value is accepted

    // The rows try both sides of each limit: 0 and 1, 100 and 101 for the size, 3 and 4, 100 and
    // 101 for the period. The exact message also shows which of the two ranges was applied.
    const QString size = QStringLiteral("Введите целое число от 1 до 100.");
    const QString period = QStringLiteral("Введите целое число от 4 до 100.");
    QTest::newRow("size 0") << "1021"
                            << "0" << size;
    QTest::newRow("size 101") << "1021"
                              << "101" << size;
    QTest::newRow("size -5") << "1021"
                             << "-5" << size;
    QTest::newRow("size in letters") << "1021"
                                     << "abc" << size;
    QTest::newRow("size with letters after it") << "1021"
                                                << "12a" << size;
    QTest::newRow("size 1.5") << "1021"
                              << "1.5" << size;
    QTest::newRow("size empty") << "1021"
                                << "" << size;
    // Too large for a 32-bit int. It must be refused like any other bad text and not be cut down
    // to some number that might fall within the range.
    QTest::newRow("size beyond any integer") << "1021"
                                             << "99999999999" << size;
    QTest::newRow("period 3") << "1022"
                              << "3" << period;
    QTest::newRow("period 101") << "1022"
                                << "101" << period;
    QTest::newRow("period in letters") << "1022"
                                       << "пять" << period;
    QTest::newRow("size 1") << "1021"
                            << "1" << QString();
    QTest::newRow("size 100") << "1021"
                              << "100" << QString();
    // Spaces around a number are accepted, while any letter after it, as in the row "12a", is not.
    QTest::newRow("size 100 with spaces around") << "1021"
                                                 << " 100 " << QString();
    QTest::newRow("period 4") << "1022"
                              << "4" << QString();
    QTest::newRow("period 100") << "1022"
                                << "100" << QString();
}

// A refused value keeps the dialog open with a message, the field focused and its text
// selected for typing over; an accepted one ends the dialog and reaches its member.
void tst_ParametersDialog::fieldValues()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);

    const std::unique_ptr<CParametersDialog> pDialog = ShowDialog();
    QVERIFY(pDialog);
    CParametersDialog &dlg = *pDialog;
    QLineEdit *pField = Edit(dlg, qPrintable(field));
    TypeInto(pField, text);
    // Takes the focus away from the field that TypeInto() left it in. Otherwise the later check
    // that a refusal puts it back there would pass without the dialog doing anything.
    Button(dlg, "IDOK")->setFocus();

    // Has to exist before the click: a refusal opens its message box from inside the click, and a
    // box that nobody closes would block the test there.
    CModalCloser closer;
    QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);

    if (refusal.isEmpty()) {
        QCOMPARE(BoxTexts(closer), QStringList());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The expected number is read from the typed text without its spaces, so " 100 " must
        // arrive as 100.
        QCOMPARE(field == QLatin1String("1021") ? dlg.m_nElementSize : dlg.m_nPeriod,
            text.trimmed().toInt());
        return;
    }
    QCOMPARE(BoxTexts(closer), QStringList { refusal });
    QCOMPARE(closer.Seen().first().title, AppTitle());
    QCOMPARE(closer.Seen().first().eIcon, QMessageBox::Warning);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.focusWidget(), pField);
    // The whole text is selected, so the next key typed replaces it. The check after this one
    // makes sure that the refused text itself was left as typed.
    QCOMPARE(pField->selectedText(), pField->text());
    QCOMPARE(pField->text(), text);
}

// Both fields wrong: the size is reported first; once it is right, the period.
void tst_ParametersDialog::pointSizeIsCheckedBeforePeriod()
{
    const std::unique_ptr<CParametersDialog> pDialog = ShowDialog();
    QVERIFY(pDialog);
    CParametersDialog &dlg = *pDialog;
    // The period is typed first on purpose, so the order of the messages cannot come from the
    // order in which the fields were edited.
    TypeInto(Edit(dlg, "1022"), QStringLiteral("3"));
    TypeInto(Edit(dlg, "1021"), QStringLiteral("0"));

    CModalCloser closer;
    QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    // The first refusal stops at the size and says nothing about the period, which is wrong as
    // well. The period's message comes with the second click, after the size has been corrected to
    // 7.
    QCOMPARE(dlg.focusWidget(), Edit(dlg, "1021"));
    TypeInto(Edit(dlg, "1021"), QStringLiteral("7"));
    QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    QCOMPARE(dlg.focusWidget(), Edit(dlg, "1022"));
    QVERIFY(dlg.isVisible());
    TypeInto(Edit(dlg, "1022"), QStringLiteral("8"));
    QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);

    // One closer saw both clicks, so its list proves the order and also that the third click, with
    // 7 and 8 in the fields, opened no further box.
    QCOMPARE(BoxTexts(closer),
        QStringList({ "Введите целое число от 1 до 100.", "Введите целое число от 4 до 100." }));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.m_nElementSize, 7);
    QCOMPARE(dlg.m_nPeriod, 8);
}

// A running colony goes on under its timer while the dialog is open and after a new period is
// confirmed; the new period is used when the run is next started.
void tst_ParametersDialog::periodLeavesARunningTimerAlone()
{
    QVERIFY(StartProgram());
    // Nothing is born and nothing dies: the colony runs without an end.
    m_pView->m_nBirth = 100;
    m_pView->m_nDeathLow = -1;
    m_pView->m_nDeathHigh = 100;
    PutCell(*m_pView, 10, 10, 10);
    m_pView->m_nStep = 0;
    m_pView->m_nInterval = 4;
    // OnRun() is a switch: this call starts the run, and of the two calls at the end the first
    // stops it and the second starts it again.
    m_pView->OnRun();
    QVERIFY(m_pView->IsEvolutionTimerActive());
    // Asks the event dispatcher which timers the view really has. The view's own m_nInterval would
    // not tell, since it changes while the timer keeps its old interval.
    auto timers = [this] {
        QList<int> intervals;
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(m_pView))
            intervals.append(timer.interval);
        return intervals;
    };
    // Kept for its timer id. The same id after the dialog shows that the timer was not stopped and
    // started again in between.
    const auto registered = QAbstractEventDispatcher::instance()->registeredTimers(m_pView);
    QCOMPARE(timers(), QList<int> { 400 });

    // Both start at the same value, so the later check that steps went on fails if the lambda did
    // not get far enough to set them.
    int nStepOpened = -1;
    int nStepSeen = -1;
    RunCommand([&](CParametersDialog &dlg) {
        nStepOpened = m_pView->m_nStep;
        // Keeps the event loop running inside the modal dialog until the colony makes a step. At
        // one step every 400 ms the limit of five seconds leaves ample room for a slow machine.
        QVERIFY(QTest::qWaitFor([&] { return m_pView->m_nStep > nStepOpened; }, 5000));
        nStepSeen = m_pView->m_nStep;
        TypeInto(Edit(dlg, "1022"), QStringLiteral("20"));
        QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(nStepSeen > nStepOpened);
    // The member already has the new period, while the live timer still runs at 400 ms, as the
    // checks below show.
    QCOMPARE(m_pView->m_nInterval, 20);
    QVERIFY(m_pView->m_bRunning);
    const auto after = QAbstractEventDispatcher::instance()->registeredTimers(m_pView);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.at(0).timerId, registered.at(0).timerId);
    QCOMPARE(after.at(0).interval, 400);

    m_pView->OnRun();
    QVERIFY(!m_pView->IsEvolutionTimerActive());
    m_pView->OnRun();
    // Only the new start picks up the period: 20 tenths of a second are 2000 ms, in a single
    // timer.
    QCOMPARE(timers(), QList<int> { 2000 });
}

// Smoothing off and a point size of 20: the next frame shows a square of 20 by 20 pixels.
void tst_ParametersDialog::smoothingAndSizeReachTheNextFrame()
{
    QVERIFY(StartProgram());
    PutCell(*m_pView, 35, 35, 35);
    // Lets the frame for the new cell be drawn first. Otherwise a frame still owed for it would
    // pass below for one that the dialog's settings asked for.
    QTRY_VERIFY(!m_pView->IsFrameOwed());
    const int nFramesBefore = m_pView->FramesDrawn();

    RunCommand([&](CParametersDialog &dlg) {
        Check(dlg, "1018")->click();
        TypeInto(Edit(dlg, "1021"), QStringLiteral("20"));
        QTest::mouseClick(Button(dlg, "IDOK"), Qt::LeftButton);
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!m_pView->m_bSmooth);
    QCOMPARE(m_pView->m_nPointSize, 20);
    // Checked before the event loop runs again, while the frame is still waiting. The next line
    // then lets it be drawn.
    QVERIFY(m_pView->IsFrameOwed());
    QTRY_VERIFY(m_pView->FramesDrawn() > nFramesBefore);

    const QImage image = m_pView->GrabFrame();
    int nLit = 0;
    // Counts the pixels that are not black. The mask drops the alpha byte, which would otherwise
    // make opaque black count as lit.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nLit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    // 20 by 20 pixels for the one cell. Any other count means a different size, a shape other than
    // a full square, or something else drawn in the frame.
    QCOMPARE(nLit, 400);
}

// The test class is declared in this source file and not in a header, so the moc output for its
// Q_OBJECT has to be included here, after the class.
ZORVEX_UI_TEST_MAIN(tst_ParametersDialog)

#include "tst_parametersdialog.moc"
