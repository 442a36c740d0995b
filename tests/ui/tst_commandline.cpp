// SPDX-License-Identifier: MIT

#include <QDir>
#include <QProcess>
#include <QTest>

// The desktop program's command line, run as a user runs it: the built zorvex3d in a process of
// its own. Every case here ends without a window, so none needs the display's keyboard.

namespace {

struct Outcome
{
    int nExit = -1;
    QString sOut;
    QString sErr;
};

// A display number that nothing serves on this machine.
QString UnservedDisplay()
{
    for (int n = 947;; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

// Runs the program with the arguments. display: "" leaves DISPLAY unset, "-" keeps the test's.
Outcome Run(const QStringList &arguments, const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    if (display.isEmpty())
        env.remove(QStringLiteral("DISPLAY"));
    else if (display != QLatin1String("-"))
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZORVEX3D_PATH), arguments);
    Outcome outcome;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.sOut = QString::fromUtf8(process.readAllStandardOutput());
    outcome.sErr = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace

class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void refusesBadUsage_data();
    void refusesBadUsage();
    void namesTheDisplayItCannotOpen_data();
    void namesTheDisplayItCannotOpen();
};

void tst_CommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shows");
    QTest::newRow("--help") << QStringList { "--help" } << "Использование: zorvex3d [--] [ФАЙЛ]";
    QTest::newRow("-h") << QStringList { "-h" } << "--version";
    QTest::newRow("--version") << QStringList { "--version" } << "zorvex3d " ZORVEX_VERSION "\n";
    QTest::newRow("help after a file") << QStringList { "a.zor", "--help" } << "zorvex3d-cli";
}

// Help and version go to standard output and need no display.
void tst_CommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shows);
    const Outcome outcome = Run(arguments, QString());
    QCOMPARE(outcome.nExit, 0);
    QVERIFY2(outcome.sOut.contains(shows), qPrintable(outcome.sOut));
    QCOMPARE(outcome.sErr, QString());
}

void tst_CommandLine::refusesBadUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList { "--frob" } << "неизвестный параметр '--frob'";
    QTest::newRow("Qt's own option") << QStringList { "-reverse" } << "'-reverse'";
    QTest::newRow("option after a file") << QStringList { "a.zor", "-x" } << "'-x'";
    QTest::newRow("two files") << QStringList { "a.zor", "b.zor" } << "только один файл";
}

// Refused before any window exists: a usage message on standard error and status 2, also where
// a display is at hand, so that nothing is opened.
void tst_CommandLine::refusesBadUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Outcome outcome = Run(arguments, QStringLiteral("-"));
    QCOMPARE(outcome.nExit, 2);
    QVERIFY2(outcome.sErr.contains(message), qPrintable(outcome.sErr));
    QVERIFY2(outcome.sErr.contains(QLatin1String("zorvex3d --help")), qPrintable(outcome.sErr));
    QCOMPARE(outcome.sOut, QString());
}

void tst_CommandLine::namesTheDisplayItCannotOpen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message");
    QTest::newRow("no DISPLAY") << QStringList {} << QString() << "переменная DISPLAY не задана";
    const QString unserved = UnservedDisplay();
    QTest::newRow("unserved display")
        << QStringList {} << unserved << "не удалось открыть дисплей \"" + unserved + "\"";
    // After "--" an option-like word is a file name, so the program goes on to open the window.
    QTest::newRow("file named like an option")
        << QStringList { "--", "-x.zor" } << unserved << "не удалось открыть дисплей";
    QTest::newRow("file named --help")
        << QStringList { "--", "--help" } << QString() << "не удалось открыть дисплей";
}

// Without a display: one plain line that names it and status 1, not Qt's abort.
void tst_CommandLine::namesTheDisplayItCannotOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, message);
    const Outcome outcome = Run(arguments, display);
    QCOMPARE(outcome.nExit, 1);
    QVERIFY2(outcome.sErr.contains(message), qPrintable(outcome.sErr));
    QVERIFY2(!outcome.sErr.contains(QLatin1String("Reinstalling")), qPrintable(outcome.sErr));
    QCOMPARE(outcome.sOut, QString());
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
