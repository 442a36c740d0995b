// SPDX-License-Identifier: MIT

// Open and Save against what a user may pick that is not a plain colony file: FIFOs, devices,
// folders, sockets and links. Nothing may freeze the window, replace a special file or lose the
// colony on show.

#include "uitestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Drives the running program against special names in a temporary folder and checks the outcome in
// the grid, in the message boxes and in the folder. init() starts a new program and folder before
// each test or data row, and cleanup() drops both. A test makes an entry there, puts a cell in the
// grid, sets up a CModalCloser so that a message box cannot hold the run, then opens or saves.
// Entries() turns the folder into text by way of WhatIs(), so a whole folder can be compared
// before and after.
const QString CANNOT_OPEN = QStringLiteral("Файл не удалось открыть");

// Creates or truncates the file; a short write counts as failure, as a failed open does.
bool PutText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

enum class Kind { Fifo, Folder, Socket, NullDevice, ZeroDevice, Link, DanglingLink };

// Makes the named thing in dir; false when it needs root and the test is not root.
bool Make(const QTemporaryDir &dir, const QString &name, Kind eKind, bool &bNeedsRoot)
{
    // The POSIX calls below take bytes, so the name is converted the way Qt converts it for the
    // file system.
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    bNeedsRoot = false;
    switch (eKind) {
    case Kind::Fifo:
        return ::mkfifo(path.constData(), 0600) == 0;
    case Kind::Folder:
        return QDir(dir.path()).mkdir(name);
    case Kind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
        // bind() is what creates the name in the folder. The name outlives the descriptor, so the
        // socket can be closed at once and the entry stays.
        const bool bBound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bBound;
    }
    case Kind::NullDevice:
    case Kind::ZeroDevice:
        // Without root this gives true with bNeedsRoot set and makes nothing: the caller's QVERIFY
        // passes and its QSKIP then ends the row. Callers must test bNeedsRoot before they use the
        // entry.
        bNeedsRoot = ::geteuid() != 0;
        return bNeedsRoot
            || ::mknod(
                   path.constData(), S_IFCHR | 0666, makedev(1, eKind == Kind::NullDevice ? 3 : 5))
            == 0;
    case Kind::Link:
        // The link text is relative, so it is resolved against the folder the link is in, not the
        // working directory. The target is made first, with text that is no colony, so a later
        // change to it shows.
        return PutText(dir.filePath(QStringLiteral("real.zor")), "old")
            && QFile::link(QStringLiteral("real.zor"), dir.filePath(name));
    case Kind::DanglingLink:
        // new.zor is deliberately not made: the link exists, its target does not.
        return QFile::link(QStringLiteral("new.zor"), dir.filePath(name));
    }
    return false;
}

// What a name is now, without reading a FIFO or a device.
QString WhatIs(const QString &path)
{
    struct stat st;
    // lstat() looks at the link itself; stat() would follow it and report a dangling link as
    // "none".
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    // symLinkTarget() gives an absolute path, and the temporary folder has a new name each run.
    // Only the last part is kept, so the result is a fixed text such as "link->real.zor".
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link->") + QFileInfo(path).symLinkTarget().section('/', -1);
    if (S_ISREG(st.st_mode)) {
        // Contents are read only once the type is known to be regular: opening a FIFO here could
        // block the test, and a zero device has no end.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QStringLiteral("file:") + file.readAll()
                                              : QStringLiteral("file?");
    }
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("chr");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    return S_ISDIR(st.st_mode) ? QStringLiteral("dir") : QStringLiteral("other");
}

QMap<QString, QString> Entries(const QTemporaryDir &dir)
{
    QMap<QString, QString> entries;
    // QDir::System is needed to list FIFOs, sockets, devices and dangling links, and QDir::Hidden
    // to catch a leftover temporary file whose name starts with a dot.
    for (const QString &name :
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries[name] = WhatIs(dir.filePath(name));
    return entries;
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before addColumn<Kind> and
// QFETCH use the type.
Q_DECLARE_METATYPE(Kind)

class tst_ViewFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each data row, not once per function, so
    // rows share no program or folder.
    void init();
    void cleanup();

    // A slot with the suffix _data fills the table for the function of the same name, which then
    // runs once per row.
    void openReadsRegularFilesOnly_data();
    void openReadsRegularFilesOnly();
    void saveReplacesRegularFilesOnly_data();
    void saveReplacesRegularFilesOnly();
    void saveWritesToAFifoWithAReader();
    void saveKeepsModeAndOwnerAndRefusesReadOnly();
    void namesThatAreNotUtf8Open();

private:
    RunningProgram m_program;
    CTrellumView *m_pView = nullptr;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void tst_ViewFile::init()
{
    // QVERIFY returns from init() on failure, so m_pView is taken only from a program that did
    // start.
    QVERIFY(m_program.Start());
    m_pView = m_program.pView;
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
}

void tst_ViewFile::cleanup()
{
    // Assigning an empty program destroys the old application before its folder is removed.
    // m_pView is not cleared here; init() sets it again.
    m_program = RunningProgram();
    m_pDir.reset();
}

void tst_ViewFile::openReadsRegularFilesOnly_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a FIFO without a writer") << Kind::Fifo << false;
    QTest::newRow("a folder") << Kind::Folder << false;
    QTest::newRow("a socket") << Kind::Socket << false;
    QTest::newRow("a zero device, endless") << Kind::ZeroDevice << false;
    QTest::newRow("a link to a colony file") << Kind::Link << true;
    QTest::newRow("a dangling link") << Kind::DanglingLink << false;
}

// What cannot be read as a file gets the open failure at once, and the colony on show stays.
void tst_ViewFile::openReadsRegularFilesOnly()
{
    QFETCH(Kind, kind);
    QFETCH(bool, opens);
    bool bNeedsRoot = false;
    QVERIFY(Make(*m_pDir, QStringLiteral("target"), kind, bNeedsRoot));
    if (bNeedsRoot)
        QSKIP("mknod needs root");
    // Make() left "old" in real.zor; the row that is to open needs a real colony there, one cell
    // at 1, 2, 3 with age 4.
    if (opens)
        QVERIFY(PutText(m_pDir->filePath(QStringLiteral("real.zor")), "1 2 3 1 4 555"));
    // A cell and a step count that the file does not hold: a successful open must clear both, and
    // a refused one must leave both as they are.
    PutCell(*m_pView, 4, 4, 4, 2);
    m_pView->m_nStep = 3;

    // Must exist before the command runs: a message box spins its own event loop inside trigger(),
    // and the closer's timer is what ends it.
    CModalCloser closer;
    QElapsedTimer timer;
    timer.start();
    // The fake chooser answers with this path, so the command runs as from the menu but shows no
    // file dialog.
    m_program.pChooser->openPath = m_pDir->filePath(QStringLiteral("target"));
    m_program.pFrame->findChild<QAction *>(QStringLiteral("ID_FILE_OPEN"))->trigger();
    QVERIFY(timer.elapsed() < 5000); // a blocking open would never return

    if (opens) {
        QCOMPARE(closer.Seen().size(), 0);
        QCOMPARE(CellAt(*m_pView->m_pGrid, 1, 2, 3).nAge, 4);
        // The open replaces the colony rather than adding to it, so the cell put in above is gone.
        QCOMPARE(CellAt(*m_pView->m_pGrid, 4, 4, 4).nState, CELL_EMPTY);
        QCOMPARE(m_pView->m_nStep, 0);
        return;
    }
    // The count is checked first because QCOMPARE returns on a mismatch, which keeps Seen()[0]
    // from indexing an empty list.
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, CANNOT_OPEN);
    // Open shows its failure without an icon; Save shows the same text with the Information icon.
    QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::NoIcon);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 4, 4, 4).nAge, 2);
    QCOMPARE(m_pView->m_nStep, 3);
}

void tst_ViewFile::saveReplacesRegularFilesOnly_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("changed"); // the entry Save writes, as it is afterwards
    QTest::addColumn<QString>("changedTo");
    const QString colony = QStringLiteral("file:1 2 3 1 4 555");
    // The name to change is real.zor, not target: the link itself must still read "link->real.zor"
    // afterwards.
    QTest::newRow("a link: its file is replaced")
        << Kind::Link << true << QStringLiteral("real.zor") << colony;
    QTest::newRow("a dangling link: its file is made")
        << Kind::DanglingLink << true << QStringLiteral("new.zor") << colony;
    // An empty name means that the folder must look exactly as before; here target must still be
    // "chr", not a regular file.
    QTest::newRow("a null device: written, kept")
        << Kind::NullDevice << true << QString() << QString();
    QTest::newRow("a FIFO without a reader") << Kind::Fifo << false << QString() << QString();
    QTest::newRow("a folder") << Kind::Folder << false << QString() << QString();
    QTest::newRow("a socket") << Kind::Socket << false << QString() << QString();
}

// Save writes a device or FIFO as it is, follows a link, refuses anything else, and never leaves
// a temporary file behind.
void tst_ViewFile::saveReplacesRegularFilesOnly()
{
    QFETCH(Kind, kind);
    QFETCH(bool, saves);
    QFETCH(QString, changed);
    QFETCH(QString, changedTo);
    bool bNeedsRoot = false;
    QVERIFY(Make(*m_pDir, QStringLiteral("target"), kind, bNeedsRoot));
    if (bNeedsRoot)
        QSKIP("mknod needs root");
    PutCell(*m_pView, 1, 2, 3, 4);
    // Taken after Make() and before the save, then changed by the one entry the row names. For the
    // link row, real.zor goes from "file:old" to "file:1 2 3 1 4 555" and target stays.
    QMap<QString, QString> expected = Entries(*m_pDir);
    if (!changed.isEmpty())
        expected[changed] = changedTo;

    CModalCloser closer;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(m_pView->SaveColony(m_pDir->filePath(QStringLiteral("target"))), saves);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(closer.Seen().size(), saves ? 0 : 1);
    if (!saves) {
        QCOMPARE(closer.Seen()[0].text, CANNOT_OPEN);
        QCOMPARE(closer.Seen()[0].eIcon, QMessageBox::Information);
    }
    // Comparing the whole folder catches a replaced special file, a changed link and a leftover
    // temporary file in one check.
    QCOMPARE(Entries(*m_pDir), expected);
}

void tst_ViewFile::saveWritesToAFifoWithAReader()
{
    const QString path = m_pDir->filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // O_NONBLOCK lets the read end open at once although there is no writer yet. It must be open
    // before the save, which would otherwise meet a FIFO without a reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    PutCell(*m_pView, 1, 2, 3, 4);
    CModalCloser closer;
    QVERIFY(m_pView->SaveColony(path));
    QCOMPARE(closer.Seen().size(), 0);
    char text[64] = {};
    // The 13 bytes fit in the pipe's buffer, so the save can finish before anything is read, and
    // one read gets them all.
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // A failed read gives -1, which becomes length 0 and so a plain mismatch.
    QCOMPARE(QByteArray(text, int(std::max<ssize_t>(n, 0))), QByteArray("1 2 3 1 4 555"));
    QCOMPARE(Entries(*m_pDir),
        (QMap<QString, QString> { { QStringLiteral("pipe"), QStringLiteral("fifo") } }));
}

// The file Save replaces keeps its mode and, for root, its owner and group; one the user may not
// write is refused and stays as it was.
void tst_ViewFile::saveKeepsModeAndOwnerAndRefusesReadOnly()
{
    const bool bRoot = ::geteuid() == 0;
    const QString path = m_pDir->filePath(QStringLiteral("user.zor"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(PutText(path, "old"));
    if (bRoot)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    // Set explicitly, so the umask has no say in the mode that is compared later.
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    PutCell(*m_pView, 1, 2, 3, 4);
    {
        // The block ends this closer before the second save makes its own; two alive together
        // would both act on one window.
        CModalCloser closer;
        QVERIFY(m_pView->SaveColony(path));
        QCOMPARE(closer.Seen().size(), 0);
    }
    struct stat st;
    QCOMPARE(::stat(name.constData(), &st), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(st.st_uid, bRoot ? uid_t(65534) : ::geteuid());
    QCOMPARE(st.st_gid, bRoot ? gid_t(65534) : ::getegid());
    QCOMPARE(WhatIs(path), QStringLiteral("file:1 2 3 1 4 555"));

    // Root may write anything: the refusal is tried as user 65534, who owns the file.
    QCOMPARE(::chmod(QFile::encodeName(m_pDir->path()).constData(), 0777), 0);
    // The folder has just been opened to everyone, so it would allow the file to be replaced by a
    // rename. The refusal therefore has to come from the file's own mode.
    QCOMPARE(::chmod(name.constData(), 0444), 0);
    // The group goes first: once the effective user is no longer root, the process may not change
    // its group.
    const bool bAsOther = bRoot && ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    QVERIFY(bAsOther || !bRoot);
    CModalCloser closer;
    // Only stored here and checked once root is restored: a failing QVERIFY returns at once and
    // would leave the remaining tests running as the other user.
    const bool bSaved = m_pView->SaveColony(path);
    if (bAsOther) {
        // The user comes back first, since setting the group needs root again.
        QCOMPARE(::seteuid(0), 0);
        QCOMPARE(::setegid(0), 0);
    }
    QVERIFY(!bSaved);
    QCOMPARE(closer.Seen().size(), 1);
    QCOMPARE(closer.Seen()[0].text, CANNOT_OPEN);
    QCOMPARE(WhatIs(path), QStringLiteral("file:1 2 3 1 4 555"));
    QCOMPARE(Entries(*m_pDir).size(), 1);
}

// A name is the bytes the system has: one that is not valid UTF-8 opens by name and by a drop,
// whose URL carries those bytes percent-encoded.
void tst_ViewFile::namesThatAreNotUtf8Open()
{
    // The bytes FF and FE occur in no valid UTF-8 text. The name is built as bytes and opened with
    // ::open(), because a trip through QString could change them.
    const QByteArray name = QFile::encodeName(m_pDir->path()) + "/\xff\xfe.zor";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    const char text[] = "1 2 3 1 4 555";
    // The size less one leaves out the terminating zero: 13 bytes, not 14.
    QCOMPARE(::write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
    ::close(fd);

    CModalCloser closer;
    m_pView->OpenColony(name);
    QCOMPARE(closer.Seen().size(), 0);
    QCOMPARE(CellAt(*m_pView->m_pGrid, 1, 2, 3).nAge, 4);

    // Age 9 overwrites the 4 just loaded, so a 4 after the drop proves that the file was read
    // again.
    PutCell(*m_pView, 1, 2, 3, 9);
    QMimeData data;
    // Slashes are left as they are and the two odd bytes become %FF%FE, so the encoded path is
    // pure ASCII and fromLatin1() loses nothing.
    data.setUrls(
        { QUrl(QStringLiteral("file://") + QString::fromLatin1(name.toPercentEncoding("/"))) });
    const QPoint at(100, 100);
    const Qt::DropActions copy = Qt::CopyAction;
    QDragEnterEvent enter(at, copy, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pView, &enter);
    QDragMoveEvent move(at, copy, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pView, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, copy, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pView, &drop);
    QVERIFY(drop.isAccepted());
    // Waits with the event loop running, so the test also holds if the file is loaded after the
    // drop event has returned.
    QTRY_COMPARE(CellAt(*m_pView->m_pGrid, 1, 2, 3).nAge, 4);
    // The closer polls every 10 ms; the wait gives it time to notice a late message box before the
    // count is checked.
    QTest::qWait(50);
    QCOMPARE(closer.Seen().size(), 0);
    // QTemporaryDir would meet the same name as text, and fail to remove it.
    QCOMPARE(::unlink(name.constData()), 0);
}

// The test class is declared in a .cpp file, so its moc output has to be included below.
ZORVEX_UI_TEST_MAIN(tst_ViewFile)
#include "tst_viewfile.moc"
