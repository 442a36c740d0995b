// SPDX-License-Identifier: MIT

// The view: its picture read back from the GL, frames drawn only when owed, the camera keys,
// mouse and zoom, the run control with its panes, button and notices, and Open and Save.

#include "uitestsupport.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtMath>

#include <sys/resource.h>

#include <cmath>
#include <csignal>

namespace {

const QString EXTINCTION = QStringLiteral("К сожалению все умерли!");
const QString KILL_ALL = QStringLiteral("Убийца! Убийца!! Убийца!!!");
const QString CANNOT_OPEN = QStringLiteral("Файл не удалось открыть");

struct LitPixels
{
    int nCount = 0;
    QPointF centre; // of the lit pixels' centres, in pixels from the top left
};

LitPixels FindLit(const QImage &image)
{
    LitPixels lit;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) & 0xFFFFFF) {
                ++lit.nCount;
                sx += x + 0.5;
                sy += y + 0.5;
            }
    if (lit.nCount)
        lit.centre = QPointF(sx / lit.nCount, sy / lit.nCount);
    return lit;
}

// Where a view-space point lands: the square -250..250 fills the window, Y up.
QPointF Project(const QSize &size, double wx, double wy)
{
    return QPointF((wx + 250) / 500 * size.width(), (250 - wy) / 500 * size.height());
}

QRgb PixelAt(const QImage &image, QPointF at)
{
    return image.pixel(int(std::floor(at.x())), int(std::floor(at.y()))) & 0xFFFFFF;
}

// Where a point of the colony's space lands in view space: scaled, turned about X, then about Y,
// by the right-hand rule.
QPointF Turned(double x, double y, double z, double dAngleY, double dAngleX, double dScale)
{
    const double ax = qDegreesToRadians(dAngleX), ay = qDegreesToRadians(dAngleY);
    x *= dScale;
    y *= dScale;
    z *= dScale;
    const double y1 = y * std::cos(ax) - z * std::sin(ax);
    const double z1 = y * std::sin(ax) + z * std::cos(ax);
    return QPointF(x * std::cos(ay) + z1 * std::sin(ay), y1);
}

// Whether a pixel of that colour lies within nReach pixels of the spot.
bool ColourNear(const QImage &image, QPointF at, QRgb colour, int nReach)
{
    const int cx = int(std::floor(at.x())), cy = int(std::floor(at.y()));
    for (int y = cy - nReach; y <= cy + nReach; ++y)
        for (int x = cx - nReach; x <= cx + nReach; ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == colour)
                return true;
    return false;
}

// The runs of lit pixels along one row or one column: where each starts, how long it is, and
// its colour (that of its first pixel).
struct Run
{
    int nStart;
    int nLength;
    QRgb colour;
};

QList<Run> LitRuns(const QImage &image, bool bRow, int nAt)
{
    QList<Run> runs;
    const int nEnd = bRow ? image.width() : image.height();
    for (int i = 0; i < nEnd; ++i) {
        const QRgb c = (bRow ? image.pixel(i, nAt) : image.pixel(nAt, i)) & 0xFFFFFF;
        if (!c)
            continue;
        if (!runs.isEmpty() && runs.last().nStart + runs.last().nLength == i)
            ++runs.last().nLength;
        else
            runs.append({ i, 1, c });
    }
    return runs;
}

// Rules under which nothing is born and nothing dies: the colony stands still and lives on.
void FreezeRules(CTrellumView &view)
{
    view.m_nBirth = 100;
    view.m_nDeathLow = -1;
    view.m_nDeathHigh = 100;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class tst_TrellumView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellLandsWhereTheProjectionPutsIt_data();
    void cellLandsWhereTheProjectionPutsIt();
    void emptyGridIsBlack();
    void sizeDownToNothingAndBack();
    void pointsAreSquareOrRound_data();
    void pointsAreSquareOrRound();
    void axesAndCubeShowWithTheirLineWidths();
    void turnedAxesAndCubeShowEveryEdge();
    void everyCameraSourceDrawsANewFrame_data();
    void everyCameraSourceDrawsANewFrame();

    void framesAreDrawnOnlyWhenOwed();
    void pictureStandsStillUnderANotice();

    void keys_data();
    void keys();
    void autoRepeatActsEachTime();
    void zoomStopsAtItsLimits_data();
    void zoomStopsAtItsLimits();
    void dragTurnsByWholeThirtyPixelSteps_data();
    void dragTurnsByWholeThirtyPixelSteps();
    void dragKeepsTheMouseAndTheCursorUntilRelease();

    void runButtonAndKeyStates_data();
    void runButtonAndKeyStates();
    void censusWritesThePanes();
    void stepBeforeAnyColonyThenRunEndsInExtinction();
    void timerStepsAndGoesOnUnderTheKillAllNotice();

    void fileDialogsAskForColonyFiles_data();
    void fileDialogsAskForColonyFiles();
    void saveAndOpenRoundTrip();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void openFailureKeepsTheWorldAndStillCounts();
    void damagedFileIsReportedAfterLoading_data();
    void damagedFileIsReportedAfterLoading();

private:
    // Device pixels to one of the program's: 2 on a high-density screen.
    int Ratio() const { return qRound(m_pView->devicePixelRatio()); }
    QLabel *Pane(const char *pszId) const { return m_program.pFrame->findChild<QLabel *>(pszId); }
    QToolButton *RunButton() const
    {
        return m_program.pFrame->findChild<QToolButton *>(QStringLiteral("ID_RUN"));
    }
    QString OneCellColony();
    void RunOps(const QString &ops);

    RunningProgram m_program;
    CTrellumView *m_pView = nullptr;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void tst_TrellumView::init()
{
    QVERIFY(m_program.Start());
    m_pView = m_program.pView;
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
}

void tst_TrellumView::cleanup()
{
    m_program = RunningProgram();
    m_pDir.reset();
}

QString tst_TrellumView::OneCellColony()
{
    return WriteFile(*m_pDir, QStringLiteral("one.zor"), "10 10 10 1 0 555");
}

void tst_TrellumView::cellLandsWhereTheProjectionPutsIt_data()
{
    QTest::addColumn<QList<int>>("cells"); // x, y, z, age, state of each cell, in storage order
    QTest::addColumn<QList<double>>("camera"); // angle Y, angle X, scale, shift X, shift Y
    QTest::addColumn<QPointF>("world"); // where the cells should show, view space
    QTest::addColumn<QRgb>("colour");

    const QList<double> still { 0, 0, 1, 0, 0 };
    QTest::newRow("cell (0,0,0) of age 0: pure green")
        << QList<int> { 0, 0, 0, 0, 1 } << still << QPointF(-243, -243) << QRgb(0x00FF00);
    QTest::newRow("cell (69,69,69) of age 15: cyan")
        << QList<int> { 69, 69, 69, 15, 1 } << still << QPointF(240, 240) << QRgb(0x00FFFF);
    // Lit by the ambient light (1.2) and, with the normal facing the light, the diffuse (1.0).
    QTest::newRow("age 5: blue 5/15 of the way, lit")
        << QList<int> { 20, 20, 20, 5, 1 } << still << QPointF(-103, -103) << QRgb(0x00FFBB);
    QTest::newRow("age 100 looks like 15")
        << QList<int> { 35, 0, 0, 100, 1 } << still << QPointF(2, -243) << QRgb(0x00FFFF);
    QTest::newRow("any state but empty is drawn, by age alone")
        << QList<int> { 0, 35, 0, 0, -1 } << still << QPointF(-243, 2) << QRgb(0x00FF00);
    QTest::newRow("turned 90 degrees about Y: +X goes to -Z, +Z to +X") << QList<int> { 69, 0, 35,
        0, 1 } << QList<double> { 90, 0, 1, 0, 0 } << QPointF(2, -243) << QRgb(0x00FF00);
    QTest::newRow("turned 90 degrees about X: +Y goes to +Z, -Z to +Y") << QList<int> { 0, 69, 0, 0,
        1 } << QList<double> { 0, 90, 1, 0, 0 } << QPointF(-243, 243) << QRgb(0x00FF00);
    // (240, -243, 2) turned about X to (240, -2, -243), then about Y to (-243, -2, -240); the
    // other way round it would land at (2, 240).
    QTest::newRow("turned about X, then about Y")
        << QList<int> { 69, 0, 35, 0, 1 } << QList<double> { 90, 90, 1, 0, 0 } << QPointF(-243, -2)
        << QRgb(0x00FF00);
    QTest::newRow("shifted along its own axes, then scaled")
        << QList<int> { 35, 35, 35, 0, 1 } << QList<double> { 0, 0, 2, 10, -20 } << QPointF(24, -36)
        << QRgb(0x00FF00);
    // (2, 2, 2) shifted to (32, -18, 2), scaled to (48, -27, 3), turned 60 degrees about Y to
    // (26.6, -27); shifted on the screen instead it would show at (34.1, -17). The normal, turned
    // away from the light by 60 degrees and shortened by the scale, lights it with a diffuse share
    // of cos 60 / 1.5: blue 0.4 x (1.2 + 0.33) = 0.61 of full, where a normal set back to unit
    // length would give 0.68 (0xAD).
    QTest::newRow("turned, scaled and shifted: the shift runs along the colony's own axes")
        << QList<int> { 35, 35, 35, 6, 1 } << QList<double> { 60, 0, 1.5, 30, -20 }
        << QPointF(26.598, -27) << QRgb(0x00FF9C);
    // Turned half round, the cell at z = 0 is the nearer one although it is drawn first.
    QTest::newRow("the nearer of two cells hides the other")
        << QList<int> { 35, 35, 0, 0, 1, 35, 35, 69, 15, 1 } << QList<double> { 180, 0, 1, 0, 0 }
        << QPointF(-2, 2) << QRgb(0x00FF00);
}

void tst_TrellumView::cellLandsWhereTheProjectionPutsIt()
{
    QFETCH(QList<int>, cells);
    QFETCH(QList<double>, camera);
    QFETCH(QPointF, world);
    QFETCH(QRgb, colour);

    for (qsizetype i = 0; i + 4 < cells.size(); i += 5)
        PutCell(*m_pView, cells[i], cells[i + 1], cells[i + 2], cells[i + 3], cells[i + 4]);
    m_pView->m_dAngleY = camera[0];
    m_pView->m_dAngleX = camera[1];
    m_pView->m_dScale = camera[2];
    m_pView->m_dShiftX = camera[3];
    m_pView->m_dShiftY = camera[4];
    const QImage image = m_pView->GrabFrame();
    QCOMPARE(image.size(), m_pView->size() * Ratio());

    const QPointF expected = Project(image.size(), world.x(), world.y());
    const LitPixels lit = FindLit(image);
    // One point of 6 pixels, smoothed: a disc of about 28 pixels around the projected spot (four
    // times as many device pixels at ratio 2).
    const int nArea = Ratio() * Ratio();
    QVERIFY2(lit.nCount > 20 * nArea && lit.nCount <= 36 * nArea,
        qPrintable(QString::number(lit.nCount)));
    QVERIFY2(std::abs(lit.centre.x() - expected.x()) < 0.75 * Ratio()
            && std::abs(lit.centre.y() - expected.y()) < 0.75 * Ratio(),
        qPrintable(QStringLiteral("lit at %1,%2, expected %3,%4")
                       .arg(lit.centre.x())
                       .arg(lit.centre.y())
                       .arg(expected.x())
                       .arg(expected.y())));
    QCOMPARE(PixelAt(image, expected), colour);
}

void tst_TrellumView::emptyGridIsBlack()
{
    QCOMPARE(FindLit(m_pView->GrabFrame()).nCount, 0);
}

// Every size change sets the viewport and projection, an empty one included; the picture always
// fills the window, stretched to its shape.
void tst_TrellumView::sizeDownToNothingAndBack()
{
    PutCell(*m_pView, 69, 69, 69);
    const QSize full = m_pView->size();
    // The window system reports each new size a little later; the frame owed by it follows.
    for (const QSize &size : { QSize(full.width(), 0), QSize(0, 0), QSize(300, 120) }) {
        const int nFrames = m_pView->FramesDrawn();
        m_pView->resize(size);
        if (size.isEmpty())
            QTest::qWait(100);
        else
            QTRY_VERIFY(m_pView->FramesDrawn() > nFrames && !m_pView->IsFrameOwed());
    }
    const QImage image = m_pView->GrabFrame();
    QCOMPARE(image.size(), QSize(300, 120) * Ratio());
    const LitPixels lit = FindLit(image);
    const QPointF expected = Project(image.size(), 240, 240);
    QVERIFY(lit.nCount > 0);
    QVERIFY(std::abs(lit.centre.x() - expected.x()) < 0.75 * Ratio());
    QVERIFY(std::abs(lit.centre.y() - expected.y()) < 0.75 * Ratio());
}

void tst_TrellumView::pointsAreSquareOrRound_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::newRow("smoothing off: square") << false;
    QTest::newRow("smoothing on: round") << true;
}

void tst_TrellumView::pointsAreSquareOrRound()
{
    QFETCH(bool, smooth);
    m_pView->m_bSmooth = smooth;
    m_pView->m_nPointSize = 10;
    PutCell(*m_pView, 35, 35, 35);
    const QImage image = m_pView->GrabFrame();
    const QPointF centre = Project(image.size(), 2, 2);

    // The square of the point's size around its centre, in device pixels.
    const int nHalf = 5 * Ratio();
    const int nSquare = 4 * nHalf * nHalf;
    int nFull = 0;
    for (int dy = -nHalf; dy < nHalf; ++dy)
        for (int dx = -nHalf; dx < nHalf; ++dx)
            nFull += PixelAt(image, centre + QPointF(dx + 0.5, dy + 0.5)) == 0x00FF00;
    const QRgb corner = PixelAt(image, centre + QPointF(0.5 - nHalf, 0.5 - nHalf));
    if (smooth) {
        // A disc of radius 5 covers about 79 of the 100 pixels; the corners stay dark.
        QVERIFY2(
            nFull > nSquare / 2 && nFull < nSquare * 9 / 10, qPrintable(QString::number(nFull)));
        QVERIFY(qGreen(corner) < 128);
    } else {
        QCOMPARE(nFull, nSquare);
        QCOMPARE(FindLit(image).nCount, nSquare);
    }
}

// In one frame: the cube's edges 1 pixel wide, the axes 2; each toggle shows and hides its part.
void tst_TrellumView::axesAndCubeShowWithTheirLineWidths()
{
    m_pView->m_dScale = 0.8; // the cube's faces at +-200, inside the window
    const int r = Ratio();
    m_pView->OnScreenCoordinate();
    m_pView->OnScreenBox();
    QImage image = m_pView->GrabFrame();
    const int w = image.width(), h = image.height();

    // A row a quarter down: left cube edge, the green Y axis, right cube edge; a column a quarter
    // in: top cube edge, the red X axis, bottom cube edge.
    for (const bool bRow : { true, false }) {
        const QList<Run> runs = LitRuns(image, bRow, bRow ? h / 4 : w / 4);
        const int nSide = bRow ? w : h;
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs[0].colour, QRgb(0xFFFFFF));
        QCOMPARE(runs[0].nLength, r);
        QVERIFY(std::abs(runs[0].nStart - 0.1 * nSide) <= r);
        QCOMPARE(runs[1].colour, bRow ? QRgb(0x00FF00) : QRgb(0xFF0000));
        QCOMPARE(runs[1].nLength, 2 * r);
        QVERIFY(std::abs(runs[1].nStart + r - nSide / 2.0) <= r);
        QCOMPARE(runs[2].colour, QRgb(0xFFFFFF));
        QCOMPARE(runs[2].nLength, r);
        QVERIFY(std::abs(runs[2].nStart - 0.9 * nSide) <= r);
    }

    m_pView->OnScreenCoordinate();
    image = m_pView->GrabFrame();
    QCOMPARE(LitRuns(image, true, h / 4).size(), 2);
    QCOMPARE(LitRuns(image, false, w / 4).size(), 2);
    m_pView->OnScreenBox();
    QCOMPARE(FindLit(m_pView->GrabFrame()).nCount, 0);
}

// Turned, the cube shows all twelve edges and the Z axis, which face on hide behind the others.
void tst_TrellumView::turnedAxesAndCubeShowEveryEdge()
{
    const double dAngleY = 35, dAngleX = 25, dScale = 0.55;
    m_pView->m_dAngleY = dAngleY;
    m_pView->m_dAngleX = dAngleX;
    m_pView->m_dScale = dScale;
    m_pView->OnScreenCoordinate();
    m_pView->OnScreenBox();
    const QImage image = m_pView->GrabFrame();
    auto at = [&](double x, double y, double z) {
        const QPointF view = Turned(x, y, z, dAngleY, dAngleX, dScale);
        return Project(image.size(), view.x(), view.y());
    };

    // Each edge joins two corners that differ in one coordinate; it is looked for at a third and
    // at two thirds of its length.
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        for (int nCorner = 0; nCorner < 4; ++nCorner) {
            const double a = (nCorner & 1) ? 250 : -250, b = (nCorner & 2) ? 250 : -250;
            for (const double t : { -250.0 / 3, 250.0 / 3 }) {
                const double p[3] = { nAxis == 0 ? t : a, nAxis == 1 ? t : (nAxis == 0 ? a : b),
                    nAxis == 2 ? t : b };
                const QPointF spot = at(p[0], p[1], p[2]);
                QVERIFY2(ColourNear(image, spot, 0xFFFFFF, Ratio()),
                    qPrintable(QStringLiteral("no edge along axis %1 at (%2, %3, %4)")
                                   .arg(nAxis)
                                   .arg(p[0])
                                   .arg(p[1])
                                   .arg(p[2])));
            }
        }
    }

    // Each axis in its colour, halfway along either half.
    const QRgb colours[3] = { 0xFF0000, 0x00FF00, 0x0000FF };
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        for (const double t : { -125.0, 125.0 }) {
            const QPointF spot = at(nAxis == 0 ? t : 0, nAxis == 1 ? t : 0, nAxis == 2 ? t : 0);
            QVERIFY2(ColourNear(image, spot, colours[nAxis], Ratio()),
                qPrintable(QStringLiteral("no axis %1 at %2").arg(nAxis).arg(t)));
        }
    }
}

void tst_TrellumView::framesAreDrawnOnlyWhenOwed()
{
    const int nStart = m_pView->FramesDrawn();
    QTest::qWait(300);
    QCOMPARE(m_pView->FramesDrawn(), nStart);
    QVERIFY(!m_pView->IsFrameOwed());

    QTest::keyClick(m_pView, Qt::Key_D);
    QTRY_COMPARE(m_pView->FramesDrawn(), nStart + 1);
    QTest::qWait(200);
    QCOMPARE(m_pView->FramesDrawn(), nStart + 1);

    // A refused zoom changes nothing and owes nothing; a key that does nothing neither.
    m_pView->m_dScale = 2.45;
    QTest::keyClick(m_pView, Qt::Key_O);
    QTest::keyClick(m_pView, Qt::Key_Q);
    QVERIFY(!m_pView->IsFrameOwed());

    m_pView->resize(m_pView->width() - 10, m_pView->height());
    QTRY_VERIFY(m_pView->FramesDrawn() >= nStart + 2);
}

void tst_TrellumView::everyCameraSourceDrawsANewFrame_data()
{
    // A letter is a key pressed in the view; an id is a toolbar button, or the menu item of a
    // display switch; "drag" is a left-button drag 60 pixels to the right.
    QTest::addColumn<QString>("source");
    for (const char *pszSource : { "A", "D", "W", "X", "J", "K", "I", "M", "O", "P",
             "ID_MOVE_X_PLUS", "ID_MOVE_X_MINUS", "ID_MOVE_Y_PLUS", "ID_MOVE_Y_MINUS",
             "ID_ROTATE_Y_PLUS", "ID_ROTATE_Y_MINUS", "ID_ROTATE_X_PLUS", "ID_ROTATE_X_MINUS",
             "ID_ZOOM_IN", "ID_ZOOM_OUT", "drag", "ID_SCREEN_COORDINATE", "ID_SCREEN_BOX" })
        QTest::newRow(pszSource) << QString::fromLatin1(pszSource);
}

// Each change of the camera or the display owes one frame, which the idle pass then draws.
void tst_TrellumView::everyCameraSourceDrawsANewFrame()
{
    QFETCH(QString, source);
    PutCell(*m_pView, 50, 50, 50);
    m_pView->Invalidate();
    QTRY_VERIFY(!m_pView->IsFrameOwed());
    const int nFrames = m_pView->FramesDrawn();

    if (source == QLatin1String("drag")) {
        QTest::mousePress(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QTest::mouseMove(m_pView, QPoint(260, 200));
        QTest::mouseRelease(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(260, 200));
    } else if (source.size() == 1) {
        QTest::keyClick(m_pView, Qt::Key(source.at(0).unicode()));
    } else if (source.startsWith(QLatin1String("ID_SCREEN"))) {
        m_program.pFrame->findChild<QAction *>(source)->trigger();
    } else {
        m_program.pFrame->findChild<QToolButton *>(source)->click();
    }
    QTRY_COMPARE(m_pView->FramesDrawn(), nFrames + 1);
    QVERIFY(!m_pView->IsFrameOwed());
}

// The evolution goes on under a notice while the picture stays as it was; it catches up after.
void tst_TrellumView::pictureStandsStillUnderANotice()
{
    FreezeRules(*m_pView);
    m_pView->m_nInterval = 1;
    m_pView->OpenColony(OneCellColony());
    QTest::keyClick(m_pView, Qt::Key_R);
    QTRY_VERIFY(m_pView->m_nStep >= 1 && !m_pView->IsFrameOwed());

    int nFramesOpen = -1, nStepOpen = -1, nFramesUnder = -1, nStepUnder = -1;
    CModalCloser closer(450);
    closer.onOpen = [&](const ModalSeen &) {
        nFramesOpen = m_pView->FramesDrawn();
        nStepOpen = m_pView->m_nStep;
    };
    closer.onClose = [&](const ModalSeen &) {
        nFramesUnder = m_pView->FramesDrawn();
        nStepUnder = m_pView->m_nStep;
    };
    QTimer::singleShot(0, m_program.pFrame, [this] {
        m_program.pFrame->findChild<QAction *>(QStringLiteral("ID_OPTION_KILL_ALL"))->trigger();
    });
    QTRY_COMPARE(closer.Seen().size(), 1);
    // Each tick owed a frame; none was drawn while the notice was up.
    QVERIFY2(nStepUnder >= nStepOpen + 2,
        qPrintable(QStringLiteral("%1 -> %2").arg(nStepOpen).arg(nStepUnder)));
    QCOMPARE(nFramesUnder, nFramesOpen);
    const int nFrames = nFramesUnder;
    QTRY_VERIFY(m_pView->FramesDrawn() > nFrames);
}

void tst_TrellumView::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<double>>("camera"); // angle Y, angle X, shift X, shift Y, scale

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("A") << int(Qt::Key_A) << none << QList<double> { -5, 0, 0, 0, 1 };
    QTest::newRow("D") << int(Qt::Key_D) << none << QList<double> { 5, 0, 0, 0, 1 };
    QTest::newRow("W") << int(Qt::Key_W) << none << QList<double> { 0, 5, 0, 0, 1 };
    QTest::newRow("X") << int(Qt::Key_X) << none << QList<double> { 0, -5, 0, 0, 1 };
    QTest::newRow("J") << int(Qt::Key_J) << none << QList<double> { 0, 0, 1, 0, 1 };
    QTest::newRow("K") << int(Qt::Key_K) << none << QList<double> { 0, 0, -1, 0, 1 };
    QTest::newRow("I") << int(Qt::Key_I) << none << QList<double> { 0, 0, 0, 1, 1 };
    QTest::newRow("M") << int(Qt::Key_M) << none << QList<double> { 0, 0, 0, -1, 1 };
    QTest::newRow("O") << int(Qt::Key_O) << none << QList<double> { 0, 0, 0, 0, 1.1 };
    QTest::newRow("P") << int(Qt::Key_P) << none << QList<double> { 0, 0, 0, 0, 0.9 };
    QTest::newRow("Shift+A like A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << QList<double> { -5, 0, 0, 0, 1 };
    QTest::newRow("Ctrl+D like D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << QList<double> { 5, 0, 0, 0, 1 };
    QTest::newRow("Ctrl+W like W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << QList<double> { 0, 5, 0, 0, 1 };
    QTest::newRow("Ctrl+X is an accelerator, no turn")
        << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QList<double> { 0, 0, 0, 0, 1 };
    QTest::newRow("Alt+A belongs to the menu bar")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier)
        << QList<double> { 0, 0, 0, 0, 1 };
    QTest::newRow("Q does nothing") << int(Qt::Key_Q) << none << QList<double> { 0, 0, 0, 0, 1 };
    QTest::newRow("the A key in the Russian layout")
        << 0x0424 << none << QList<double> { -5, 0, 0, 0, 1 };
    QTest::newRow("the P key in the Russian layout")
        << 0x0417 << none << QList<double> { 0, 0, 0, 0, 0.9 };
}

void tst_TrellumView::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<double>, camera);

    // Through the window system's path, accelerators first, as a key pressed in the view.
    QTest::sendKeyEvent(
        QTest::Click, m_pView, Qt::Key(key), QString(QChar(key)).toLower(), modifiers);
    QCOMPARE(m_pView->m_dAngleY, camera[0]);
    QCOMPARE(m_pView->m_dAngleX, camera[1]);
    QCOMPARE(m_pView->m_dShiftX, camera[2]);
    QCOMPARE(m_pView->m_dShiftY, camera[3]);
    QCOMPARE(m_pView->m_dScale, camera[4]);
    QCOMPARE(m_pView->m_nStep, -1);
}

void tst_TrellumView::autoRepeatActsEachTime()
{
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), i > 0);
        QCoreApplication::sendEvent(m_pView, &press);
    }
    QCOMPARE(m_pView->m_dAngleY, -15.0);
    for (int i = 0; i < 72; ++i)
        QTest::keyClick(m_pView, Qt::Key_D);
    QCOMPARE(m_pView->m_dAngleY, 345.0); // never wrapped
}

void tst_TrellumView::zoomStopsAtItsLimits_data()
{
    QTest::addColumn<QString>("source"); // a key, or a toolbar button by its id
    QTest::addColumn<double>("scale");
    // Fourteen steps of 0.1 up from 1.0 and nine down, in double arithmetic; the next is refused.
    QTest::newRow("O twenty times") << QStringLiteral("O") << 2.4000000000000012;
    QTest::newRow("P twenty times") << QStringLiteral("P") << 0.10000000000000014;
    QTest::newRow("zoom-in button") << QStringLiteral("ID_ZOOM_IN") << 2.4000000000000012;
    QTest::newRow("zoom-out button") << QStringLiteral("ID_ZOOM_OUT") << 0.10000000000000014;
}

void tst_TrellumView::zoomStopsAtItsLimits()
{
    QFETCH(QString, source);
    QFETCH(double, scale);
    for (int i = 0; i < 20; ++i) {
        if (source.size() == 1)
            QTest::keyClick(m_pView, Qt::Key(source.at(0).unicode()));
        else
            m_program.pFrame->findChild<QToolButton *>(source)->click();
    }
    QVERIFY2(m_pView->m_dScale == scale, qPrintable(QString::number(m_pView->m_dScale, 'g', 17)));
}

void tst_TrellumView::dragTurnsByWholeThirtyPixelSteps_data()
{
    // The pointer's path after a press at (200, 200); each point is one move (the window
    // system sends none for a pointer that stays put).
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<double>("angleY");
    QTest::addColumn<double>("angleX");

    QTest::newRow("within 29 pixels: nothing")
        << QList<QPoint> { { 229, 171 }, { 171, 229 }, { 229, 229 }, { 171, 171 } } << 0.0 << 0.0;
    QTest::newRow("45 right, 90 above") << QList<QPoint> { { 245, 110 } } << 1.0 << -3.0;
    QTest::newRow("the same, two moves")
        << QList<QPoint> { { 245, 110 }, { 246, 109 } } << 2.0 << -6.0;
    QTest::newRow("30 left") << QList<QPoint> { { 170, 200 } } << -1.0 << 0.0;
    QTest::newRow("59 left: still one") << QList<QPoint> { { 141, 200 } } << -1.0 << 0.0;
    QTest::newRow("60 right") << QList<QPoint> { { 260, 200 } } << 2.0 << 0.0;
    QTest::newRow("57 to 59 below, three moves")
        << QList<QPoint> { { 200, 259 }, { 201, 258 }, { 200, 257 } } << 0.0 << 3.0;
}

void tst_TrellumView::dragTurnsByWholeThirtyPixelSteps()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(double, angleY);
    QFETCH(double, angleX);

    QTest::mousePress(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    for (const QPoint &to : path)
        QTest::mouseMove(m_pView, to);
    QCOMPARE(m_pView->m_dAngleY, angleY);
    QCOMPARE(m_pView->m_dAngleX, angleX);
    QTest::mouseRelease(m_pView, Qt::LeftButton, Qt::NoModifier, path.last());
    QTest::mouseMove(m_pView, path.last() + QPoint(1, 1));
    QCOMPARE(m_pView->m_dAngleY, angleY);
    QCOMPARE(m_pView->m_dAngleX, angleX);
}

void tst_TrellumView::dragKeepsTheMouseAndTheCursorUntilRelease()
{
    const Qt::CursorShape ordinary = m_pView->cursor().shape();
    QTest::mousePress(m_pView, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(!m_pView->m_bDragging);
    QTest::mouseRelease(m_pView, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));

    QTest::mousePress(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(m_pView->m_bDragging);
    QCOMPARE(m_pView->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(m_pView->cursor().hotSpot(), QPoint(0, 0));
    QVERIFY(!m_pView->cursor().pixmap().isNull());

    // A second press re-anchors the drag (the pointer's way there turned the scene already).
    QTest::mousePress(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    const double dAngle = m_pView->m_dAngleY;
    QTest::mouseMove(m_pView, QPoint(330, 100));
    QCOMPARE(m_pView->m_dAngleY, dAngle + 1);

    // Moves and the release outside the window still belong to the drag.
    QTest::mouseMove(m_pView, QPoint(-60, 100));
    QCOMPARE(m_pView->m_dAngleY, dAngle + 1 - 12);
    QTest::mouseRelease(m_pView, Qt::LeftButton, Qt::NoModifier, QPoint(-60, -40));
    QVERIFY(!m_pView->m_bDragging);
    QCOMPARE(m_pView->cursor().shape(), ordinary);
}

void tst_TrellumView::RunOps(const QString &ops)
{
    for (QChar op : ops) {
        switch (op.unicode()) {
        case 'B':
            RunButton()->click();
            break;
        case 'R':
            QTest::keyClick(m_pView, Qt::Key_R);
            break;
        case 'S':
            QTest::keyClick(m_pView, Qt::Key_S);
            break;
        case 'L':
            m_pView->OpenColony(OneCellColony());
            break;
        default:
            QFAIL("unknown operation");
        }
    }
}

void tst_TrellumView::runButtonAndKeyStates_data()
{
    // B the run button, R and S the keys, L a load of a one-cell colony (which dies in its first
    // step under the default rules).
    QTest::addColumn<QString>("ops");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("runPane");
    QTest::addColumn<int>("notices");

    QTest::newRow("before any colony, button and R do nothing")
        << "BR" << false << false << true << false << 0;
    QTest::newRow("R starts, the button stays released")
        << "LR" << true << false << true << true << 0;
    QTest::newRow("the button starts and is pressed") << "LB" << true << true << true << true << 0;
    QTest::newRow("the button stops and is released")
        << "LBB" << false << false << true << false << 0;
    QTest::newRow("R stops, the button stays pressed")
        << "LBR" << false << true << true << false << 0;
    QTest::newRow("the button stops a run started by R")
        << "LRB" << false << false << true << false << 0;
    QTest::newRow("a load releases the button, the run goes on")
        << "LBL" << true << false << true << true << 0;
    QTest::newRow("extinction disables the button, pressed")
        << "LBS" << false << true << false << false << 1;
    QTest::newRow("R still runs with the button disabled")
        << "LBSR" << true << true << false << true << 1;
    QTest::newRow("a load enables the button again")
        << "LBSL" << false << false << true << false << 1;
}

void tst_TrellumView::runButtonAndKeyStates()
{
    QFETCH(QString, ops);
    QFETCH(bool, running);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(bool, runPane);
    QFETCH(int, notices);

    m_pView->m_nInterval = 100; // no tick during the test
    CModalCloser closer;
    RunOps(ops);
    QCOMPARE(closer.Seen().size(), notices);
    QCOMPARE(m_pView->m_bRunning, running);
    QCOMPARE(m_pView->IsEvolutionTimerActive(), running);
    QCOMPARE(RunButton()->isChecked(), pressed);
    QCOMPARE(RunButton()->isEnabled(), enabled);
    QLabel *pRunPane = Pane("ID_RUN");
    QCOMPARE(pRunPane->text(), runPane ? QStringLiteral("RUN") : QString());
    QCOMPARE(pRunPane->isEnabled(), runPane);
    QVERIFY(!pRunPane->isHidden()); // a disabled pane keeps its place
    for (const ModalSeen &seen : closer.Seen()) {
        QCOMPARE(seen.title, QStringLiteral("Zorvex"));
        QCOMPARE(seen.text, EXTINCTION);
        QCOMPARE(seen.eIcon, QMessageBox::Information);
        QCOMPARE(seen.pParent, m_program.pFrame);
    }
}

void tst_TrellumView::censusWritesThePanes()
{
    const char *const ids[] = { "ID_INDICATOR_POPULATION", "ID_INDICATOR_MAX_AGE",
        "ID_INDICATOR_MIN_AGE", "ID_INDICATOR_STEP" };
    QStatusBar *pBar = m_program.pFrame->m_wndStatusBar;
    QVERIFY(!pBar->isVisible());

    // A load without cells finds nobody at step 0: nothing changes, not even the texts.
    m_pView->OpenColony(WriteFile(*m_pDir, QStringLiteral("empty.zor"), "555"));
    QVERIFY(!pBar->isVisible());
    QCOMPARE(Pane(ids[0])->text(), QStringLiteral("Популяция 0 "));

    m_pView->OpenColony(
        WriteFile(*m_pDir, QStringLiteral("three.zor"), "1 1 1 1 7 2 2 2 1 15 3 3 3 1 4 555"));
    QVERIFY(pBar->isVisible());
    const QStringList texts { QStringLiteral("Популяция 3"), QStringLiteral("Макс. возраст 15"),
        QStringLiteral("Мин. возраст 4"), QStringLiteral("Шаг 0") };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Pane(ids[i])->text(), texts[i]);
    // The four census panes share the width; the RUN pane keeps its 20 pixels at the right.
    QTRY_VERIFY(Pane(ids[0])->width() > 100);
    for (int i = 1; i < 4; ++i)
        QVERIFY(std::abs(Pane(ids[i])->width() - Pane(ids[0])->width()) <= 1);
    QLabel *pRunPane = Pane("ID_RUN");
    QVERIFY(pRunPane->isVisible());
    QVERIFY(pRunPane->width() >= 20);
    QVERIFY(pRunPane->width() > pRunPane->fontMetrics().horizontalAdvance(QStringLiteral("RUN")));
    const QRect runInBar(pRunPane->mapTo(pBar, QPoint(0, 0)), pRunPane->size());
    QVERIFY(
        runInBar.left() > Pane(ids[3])->mapTo(pBar, QPoint(0, 0)).x() + Pane(ids[3])->width() - 1);
    QVERIFY(pBar->rect().contains(runInBar));
    QVERIFY(runInBar.right() > pBar->width() - 40);

    FreezeRules(*m_pView);
    QTest::keyClick(m_pView, Qt::Key_S);
    QCOMPARE(Pane(ids[3])->text(), QStringLiteral("Шаг 1"));

    // An empty load is step 0 again: no notice, and the texts of the last census that found a
    // cell stay.
    CModalCloser closer;
    m_pView->OpenColony(WriteFile(*m_pDir, QStringLiteral("empty.zor"), "555"));
    QCOMPARE(closer.Seen().size(), 0); // a load is step 0
    QCOMPARE(Pane(ids[0])->text(), QStringLiteral("Популяция 3"));
    QCOMPARE(Pane(ids[3])->text(), QStringLiteral("Шаг 1"));
}

void tst_TrellumView::stepBeforeAnyColonyThenRunEndsInExtinction()
{
    QTest::keyClick(m_pView, Qt::Key_S);
    QCOMPARE(m_pView->m_nStep, 0);
    QVERIFY(!m_program.pFrame->m_wndStatusBar->isVisible());

    m_pView->m_nInterval = 1;
    CModalCloser closer;
    QTest::keyClick(m_pView, Qt::Key_R);
    QVERIFY(m_pView->IsEvolutionTimerActive());
    QCOMPARE(Pane("ID_RUN")->text(), QStringLiteral("RUN"));
    QTRY_COMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, EXTINCTION);
    QCOMPARE(m_pView->m_nStep, 0);
    QVERIFY(!m_pView->IsEvolutionTimerActive());
    QVERIFY(!m_pView->m_bRunning);
    QVERIFY(Pane("ID_RUN")->text().isEmpty());
    QVERIFY(!RunButton()->isEnabled());
    QVERIFY(!m_program.pFrame->m_wndStatusBar->isVisible());
}

// A run of 100 ms ticks; Kill All's notice comes first with the run going on beneath it, then the
// world is empty at step 0 and still running, and the next tick ends it with its own notice.
void tst_TrellumView::timerStepsAndGoesOnUnderTheKillAllNotice()
{
    FreezeRules(*m_pView);
    m_pView->m_nInterval = 1;
    m_pView->OpenColony(OneCellColony());
    QTest::keyClick(m_pView, Qt::Key_R);
    QTRY_VERIFY(m_pView->m_nStep >= 2);
    QCOMPARE(Pane("ID_INDICATOR_STEP")->text(), QStringLiteral("Шаг %1").arg(m_pView->m_nStep));

    int nStepBefore = 0;
    int nStepUnder = 0;
    int nCellsUnder = 0;
    CModalCloser closer(350);
    closer.onClose = [&](const ModalSeen &seen) {
        if (seen.text == KILL_ALL) {
            nStepUnder = m_pView->m_nStep;
            nCellsUnder = TakeCensus(*m_pView->m_pGrid).nPopulation;
        }
    };
    nStepBefore = m_pView->m_nStep;
    m_pView->OnKillAll();
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, KILL_ALL);
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Zorvex"));
    QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::Information);
    QVERIFY(nStepUnder >= nStepBefore + 2);
    QCOMPARE(nCellsUnder, 1); // nothing was killed before the notice closed
    QCOMPARE(m_pView->m_nStep, 0);
    QCOMPARE(TakeCensus(*m_pView->m_pGrid).nPopulation, 0);
    QVERIFY(m_pView->m_bRunning);

    QTRY_COMPARE(closer.Seen().size(), 2);
    QCOMPARE(closer.Seen()[1].text, EXTINCTION);
    QVERIFY(!m_pView->m_bRunning);
    QVERIFY(!m_pView->IsEvolutionTimerActive());
    QCOMPARE(Pane("ID_INDICATOR_POPULATION")->text(), QStringLiteral("Популяция 1"));
}

void tst_TrellumView::fileDialogsAskForColonyFiles_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Save") << true << QStringLiteral("Zorvex data file: *.zor (*.zor)");
    QTest::newRow("Open") << false << QStringLiteral("date file Zorvex.zor (*.zor)");
}

// The platform's dialog, as the commands use it when no test stands in for it.
void tst_TrellumView::fileDialogsAskForColonyFiles()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);

    QFileDialog::AcceptMode eMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode eFileMode = QFileDialog::Directory;
    QStringList filters;
    QString directory, suffix;
    bool bHideDetails = false, bConfirm = false;
    CModalCloser closer;
    closer.onOpen = [&](const ModalSeen &) {
        auto *pDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(pDialog);
        eMode = pDialog->acceptMode();
        eFileMode = pDialog->fileMode();
        filters = pDialog->nameFilters();
        directory = pDialog->directory().absolutePath();
        suffix = pDialog->defaultSuffix();
        bHideDetails = pDialog->testOption(QFileDialog::HideNameFilterDetails);
        bConfirm = !pDialog->testOption(QFileDialog::DontConfirmOverwrite);
    };
    CDialogFileChooser chooser;
    const QString path = save ? chooser.ChooseSaveFile(m_program.pFrame)
                              : chooser.ChooseOpenFile(m_program.pFrame);
    QVERIFY(path.isEmpty()); // the closer cancels
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].pParent, m_program.pFrame);
    QCOMPARE(eMode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(eFileMode, save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QCOMPARE(filters, QStringList { filter });
    QCOMPARE(directory, QDir::currentPath());
    QCOMPARE(suffix, QStringLiteral("zor"));
    QVERIFY(bHideDetails);
    QVERIFY(bConfirm);
}

void tst_TrellumView::saveAndOpenRoundTrip()
{
    PutCell(*m_pView, 1, 2, 3, 4);
    PutCell(*m_pView, 1, 2, 5, 0);
    PutCell(*m_pView, 6, 7, 8, -3, 2);
    const QString path = m_pDir->filePath(QStringLiteral("pair.zor"));
    m_program.pChooser->savePath = path;
    m_program.pFrame->findChild<QAction *>(QStringLiteral("ID_FILE_SAVE"))->trigger();
    QCOMPARE(m_program.pChooser->pLastParent, m_program.pFrame);
    QCOMPARE(ReadFile(path), QByteArray("1 2 3 1 4 1 2 5 1 0 6 7 8 2 -3 555"));
    QCOMPARE(m_pView->m_nStep, -1); // saving changes nothing

    ClearGrid(*m_pView->m_pGrid);
    PutCell(*m_pView, 9, 9, 9);
    m_pView->m_nInterval = 100;
    m_pView->m_nStep = 4;
    RunButton()->click();
    QVERIFY(RunButton()->isChecked());
    m_program.pChooser->openPath = path;
    m_program.pFrame->findChild<QAction *>(QStringLiteral("ID_FILE_OPEN"))->trigger();
    QCOMPARE(m_program.pChooser->nOpenAsked, 1);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 1, 2, 3).nAge, 4);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 1, 2, 5).nState, CELL_ALIVE);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 6, 7, 8).nState, 2);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 6, 7, 8).nAge, -3);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 9, 9, 9).nState, CELL_EMPTY);
    QCOMPARE(TakeCensus(*m_pView->m_pGrid).nPopulation, 3);
    QCOMPARE(m_pView->m_nStep, 0);
    QVERIFY(!RunButton()->isChecked());
    QVERIFY(RunButton()->isEnabled());
    QVERIFY(m_pView->m_bRunning);
    QCOMPARE(Pane("ID_INDICATOR_POPULATION")->text(), QStringLiteral("Популяция 3"));
    QCOMPARE(Pane("ID_INDICATOR_MIN_AGE")->text(), QStringLiteral("Мин. возраст -3"));
}

void tst_TrellumView::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << QStringLiteral("ID_FILE_SAVE");
    QTest::newRow("Open") << QStringLiteral("ID_FILE_OPEN");
}

void tst_TrellumView::cancelledDialogChangesNothing()
{
    QFETCH(QString, command);
    PutCell(*m_pView, 4, 4, 4);
    m_pView->m_nStep = 2;
    CModalCloser closer;
    m_program.pFrame->findChild<QAction *>(command)->trigger();
    QCOMPARE(m_program.pChooser->nSaveAsked + m_program.pChooser->nOpenAsked, 1);
    QCOMPARE(closer.Seen().size(), 0);
    QCOMPARE(m_pView->m_nStep, 2);
    QCOMPARE(TakeCensus(*m_pView->m_pGrid).nPopulation, 1);
    QVERIFY(!m_program.pFrame->m_wndStatusBar->isVisible()); // no census ran
    QVERIFY(QDir(m_pDir->path()).isEmpty());
}

void tst_TrellumView::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("the folder does not exist") << false;
    QTest::newRow("the disk fills up while writing") << true;
}

void tst_TrellumView::failedSaveKeepsTheOldFile()
{
    QFETCH(bool, diskFull);
    const QString path = diskFull ? WriteFile(*m_pDir, QStringLiteral("old.zor"), "1 1 1 1 0 555")
                                  : m_pDir->filePath(QStringLiteral("gone/new.zor"));
    // A full world is a file of some megabytes; the file-size limit stands in for a full disk.
    for (Cell &cell : m_pView->m_pGrid->cells)
        cell = Cell { CELL_ALIVE, 123456 };
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (diskFull) {
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    CModalCloser closer;
    const bool bSaved = m_pView->SaveColony(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!bSaved);
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, CANNOT_OPEN);
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::Information);
    if (diskFull) {
        QCOMPARE(ReadFile(path), QByteArray("1 1 1 1 0 555"));
        QCOMPARE(QDir(m_pDir->path()).entryList(QDir::Files), QStringList { "old.zor" });
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

void tst_TrellumView::openFailureKeepsTheWorldAndStillCounts()
{
    PutCell(*m_pView, 4, 4, 4, 2);
    m_pView->m_nStep = 3;
    CModalCloser closer;
    m_program.pChooser->openPath = m_pDir->filePath(QStringLiteral("missing.zor"));
    m_program.pFrame->findChild<QAction *>(QStringLiteral("ID_FILE_OPEN"))->trigger();
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, CANNOT_OPEN);
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::NoIcon);
    QCOMPARE(m_pView->m_nStep, 3);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 4, 4, 4).nAge, 2);
    // The census ran all the same.
    QVERIFY(m_program.pFrame->m_wndStatusBar->isVisible());
    QCOMPARE(Pane("ID_INDICATOR_STEP")->text(), QStringLiteral("Шаг 3"));
}

void tst_TrellumView::damagedFileIsReportedAfterLoading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("notice"); // empty: none

    QTest::newRow("text after the end mark is ignored")
        << QByteArray("1 1 1 1 0 555 2 2 2 1 0") << 1 << QString();
    QTest::newRow("no end mark: not damaged")
        << QByteArray("3 3 3 1 2 \n4 4 4 1 0\n") << 2 << QString();
    QTest::newRow("a record cut off") << QByteArray("3 3 3 1 2 4 4") << 1
                                      << QStringLiteral("Файл повреждён. Прочитано клеток: 1.");
    QTest::newRow("a record out of the grid")
        << QByteArray("5 5 5 1 0 70 0 0 1 0 6 6 6 1 0 555") << 2
        << QStringLiteral("Файл повреждён. Прочитано клеток: 2.");
    QTest::newRow("unreadable text") << QByteArray("1 1 1 1 0 2 2 2 1 x 555") << 1
                                     << QStringLiteral("Файл повреждён. Прочитано клеток: 1.");
    // Cells, not records: one cell named four times is one cell read.
    QTest::newRow("one record four times")
        << QByteArray("1 1 1 1 0 1 1 1 1 0 1 1 1 1 0 1 1 1 1 0 x") << 1
        << QStringLiteral("Файл повреждён. Прочитано клеток: 1.");
    // A number with text stuck to it is read as far as it goes: the record is kept.
    QTest::newRow("text stuck to a number") << QByteArray(
        "1 1 1 1 5x 555") << 1 << QStringLiteral("Файл повреждён. Прочитано клеток: 1.");
}

void tst_TrellumView::damagedFileIsReportedAfterLoading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, cells);
    QFETCH(QString, notice);

    QString populationUnder;
    CModalCloser closer;
    closer.onClose
        = [&](const ModalSeen &) { populationUnder = Pane("ID_INDICATOR_POPULATION")->text(); };
    m_pView->OpenColony(WriteFile(*m_pDir, QStringLiteral("damaged.zor"), content));
    QCOMPARE(TakeCensus(*m_pView->m_pGrid).nPopulation, cells);
    QCOMPARE(m_pView->m_nStep, 0);
    if (notice.isEmpty()) {
        QCOMPARE(closer.Seen().size(), 0);
        return;
    }
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, notice);
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::Information);
    QCOMPARE(populationUnder, QStringLiteral("Популяция %1").arg(cells)); // loaded first
}

ZORVEX_UI_TEST_MAIN(tst_TrellumView)
#include "tst_trellumview.moc"
