// SPDX-License-Identifier: MIT

#include "stagedoutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The staged output as the desktop program's Save uses it; the runner's use is tested through the
// runner itself.

namespace {

namespace fs = std::filesystem;

class StagedOutput : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string sPattern = (fs::temp_directory_path() / "zorvex_staged_XXXXXX").string();
        ASSERT_NE(::mkdtemp(sPattern.data()), nullptr);
        m_dir = sPattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::map<std::string, std::string> Files() const { return Files(m_dir); }
    static std::map<std::string, std::string> Files(const fs::path &dir)
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    fs::path m_dir;
};

std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Writes sText to the target through every step; the error of the first step that fails.
std::string WriteWhole(CStagedOutput &output, const std::string &sText)
{
    std::string sError;
    if (output.Open(sError) && output.Append(sText, sError) && output.Finish(sError)
        && output.Commit(sError))
        return {};
    return sError.empty() ? "failed without a reason" : sError;
}

constexpr CStagedOutput::Temporary BOTH_TEMPORARIES[]
    = { CStagedOutput::Temporary::UnnamedWherePossible, CStagedOutput::Temporary::Named };

// Stopped by any signal that ends the process, at any point before the rename, the target keeps
// its contents and no temporary stays: while it is written and after it has been synced, even
// when the folder was renamed meanwhile (the named temporary is removed where it is, not by the
// path it had).
TEST_F(StagedOutput, NoSignalLeavesATemporary)
{
    const fs::path folder = m_dir / "sub";
    const fs::path moved = m_dir / "moved";
    for (const int nSignal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
             SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT, SIGBUS, SIGSEGV, SIGTRAP, SIGRTMIN + 1 })
        for (const bool bFinished : { false, true }) {
            SCOPED_TRACE(std::string(::sigabbrev_np(nSignal) ? ::sigabbrev_np(nSignal) : "RT")
                + (bFinished ? " after Finish" : " while writing"));
            fs::remove_all(moved);
            fs::create_directory(folder);
            std::ofstream(folder / "colony.zor") << "old";
            EXPECT_EXIT(
                {
                    std::signal(nSignal, SIG_DFL);
                    CStagedOutput output((folder / "colony.zor").string(),
                        CStagedOutput::FifoOpen::WaitForReader, CStagedOutput::Temporary::Named);
                    std::string sError;
                    if (!output.Open(sError) || !output.Append(std::string(100000, '1'), sError))
                        std::_Exit(3);
                    if (bFinished && !output.Finish(sError))
                        std::_Exit(4);
                    fs::rename(folder, moved);
                    std::raise(nSignal);
                    std::_Exit(5);
                },
                testing::KilledBySignal(nSignal), "");
            EXPECT_EQ(
                Files(moved), (std::map<std::string, std::string> { { "colony.zor", "old" } }));
        }
}

// The unnamed temporary shows under no name while it is written; the named one says which file
// and which program it is for, and fits the folder however long the target's name. Either way
// the target is replaced whole, a new file is made, and a name of the longest length the folder
// takes works.
TEST_F(StagedOutput, TemporariesAndNamesOfAnyLength)
{
    const std::string sLong(255, 'n');
    for (const CStagedOutput::Temporary eTemporary : BOTH_TEMPORARIES)
        for (const std::string &sName : { std::string("colony.zor"), sLong })
            for (const bool bExists : { true, false }) {
                const bool bNamed = eTemporary == CStagedOutput::Temporary::Named;
                SCOPED_TRACE((bNamed ? "named, " : "unnamed, ") + std::to_string(sName.size())
                    + (bExists ? " bytes, replaced" : " bytes, new"));
                fs::remove_all(m_dir);
                fs::create_directory(m_dir);
                if (bExists)
                    std::ofstream(m_dir / sName) << "old";
                CStagedOutput output(
                    (m_dir / sName).string(), CStagedOutput::FifoOpen::WaitForReader, eTemporary);
                std::string sError;
                ASSERT_TRUE(output.Open(sError) && output.Append("555", sError)) << sError;
                std::map<std::string, std::string> during = Files();
                if (bExists)
                    EXPECT_EQ(during[sName], "old");
                during.erase(sName);
                if (!bNamed) {
                    EXPECT_TRUE(during.empty());
                } else {
                    ASSERT_EQ(during.size(), 1u);
                    const std::string sTemporary = during.begin()->first;
                    EXPECT_LE(sTemporary.size(), 255u);
                    EXPECT_EQ(sTemporary.substr(0, 8), "." + sName.substr(0, 7));
                    EXPECT_NE(
                        sTemporary.find(std::string(".") + program_invocation_short_name + "."),
                        std::string::npos)
                        << sTemporary;
                }
                ASSERT_TRUE(output.Finish(sError) && output.Commit(sError)) << sError;
                EXPECT_EQ(Files(), (std::map<std::string, std::string> { { sName, "555" } }));
            }
}

// A name the folder cannot take is refused by Check, before anything is written.
TEST_F(StagedOutput, NameTooLongIsRefusedByCheck)
{
    CStagedOutput output((m_dir / std::string(256, 'n')).string());
    std::string sError;
    EXPECT_FALSE(output.Check(sError));
    EXPECT_EQ(sError, std::strerror(ENAMETOOLONG));
}

// The file that replaces another keeps its mode and, when root replaces it, its owner and group:
// a user's 0640 file stays the user's and readable to them.
TEST_F(StagedOutput, ReplacedFileKeepsModeAndOwner)
{
    const bool bRoot = ::geteuid() == 0;
    const uid_t nOwner = bRoot ? 65534 : ::geteuid();
    const gid_t nGroup = bRoot ? 65534 : ::getegid();
    for (const CStagedOutput::Temporary eTemporary : BOTH_TEMPORARIES)
        for (const mode_t nMode : { mode_t(0640), mode_t(0604), mode_t(0755) }) {
            const fs::path target = m_dir / "colony.zor";
            std::ofstream(target) << "old";
            ASSERT_EQ(::chown(target.c_str(), nOwner, nGroup), 0);
            ASSERT_EQ(::chmod(target.c_str(), nMode), 0);
            CStagedOutput output(
                target.string(), CStagedOutput::FifoOpen::WaitForReader, eTemporary);
            ASSERT_EQ(WriteWhole(output, "555"), "");
            struct stat st;
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, nMode);
            EXPECT_EQ(st.st_uid, nOwner);
            EXPECT_EQ(st.st_gid, nGroup);
            EXPECT_EQ(Read(target), "555");
        }
}

// Takes on another user's identity for as long as it lives, when the process is root; as any
// other user it changes nothing.
class CUserIdentity
{
public:
    CUserIdentity()
    {
        if (::geteuid() == 0) {
            m_bChanged = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        }
    }
    ~CUserIdentity()
    {
        if (m_bChanged) {
            [[maybe_unused]] const int nUser = ::seteuid(0);
            [[maybe_unused]] const int nGroup = ::setegid(0);
        }
    }
    bool Ready() const { return m_bChanged || ::geteuid() != 0; }

private:
    bool m_bChanged = false;
};

// A target the user may not write is refused, as a shell's redirection would refuse it, and
// stays as it was; the owner of a read-only file included.
TEST_F(StagedOutput, ReadOnlyTargetIsRefused)
{
    const fs::path target = m_dir / "colony.zor";
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    std::string sError;
    bool bChecked = true;
    bool bReadOnly = false;
    {
        const CUserIdentity user;
        ASSERT_TRUE(user.Ready());
        CStagedOutput output(target.string());
        bChecked = output.Check(sError);
        bReadOnly = output.IsReadOnly();
    }
    EXPECT_FALSE(bChecked);
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(sError, "read-only");
    EXPECT_EQ(Files(), (std::map<std::string, std::string> { { "colony.zor", "old" } }));
}

// A name of one of the process's descriptors is written through it, as it was opened: appended
// to, never replaced, whatever file it is; one open for reading only is refused.
TEST_F(StagedOutput, DescriptorNamesWriteThroughTheDescriptor)
{
    const fs::path log = m_dir / "log.txt";
    std::ofstream(log) << "first\n";
    struct stat before;
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string sFd = std::to_string(fd);
    fs::create_symlink("/dev/fd/" + sFd, m_dir / "link");
    std::string sExpected = "first\n";
    for (const std::string &sName : { "/dev/fd/" + sFd, "/proc/self/fd/" + sFd,
             "/proc/" + std::to_string(::getpid()) + "/fd/" + sFd, (m_dir / "link").string() }) {
        SCOPED_TRACE(sName);
        CStagedOutput output(sName);
        std::string sError;
        ASSERT_TRUE(output.Check(sError)) << sError;
        EXPECT_TRUE(output.IsDirect());
        EXPECT_TRUE(output.IsRegularFile());
        ASSERT_EQ(WriteWhole(output, "555\n"), "");
        sExpected += "555\n";
        EXPECT_EQ(Read(log), sExpected);
        EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the descriptor stays open";
    }
    ::close(fd);
    struct stat after;
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(Files().size(), 2u) << "no temporary";

    const int nReading = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nReading, 0);
    CStagedOutput reading("/dev/fd/" + std::to_string(nReading));
    std::string sError;
    EXPECT_FALSE(reading.Check(sError));
    EXPECT_EQ(sError, "descriptor " + std::to_string(nReading) + " is not open for writing");
    ::close(nReading);
    EXPECT_EQ(Read(log), sExpected);
}

// A window must not wait for a program to read a FIFO: without a reader the open fails at once.
TEST_F(StagedOutput, FifoWithoutReaderFailsAtOnce)
{
    const fs::path fifo = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CStagedOutput output(fifo.string(), CStagedOutput::FifoOpen::FailWithoutReader);
    std::string sError;
    EXPECT_TRUE(output.Check(sError)) << sError;
    EXPECT_TRUE(output.IsDirect());
    EXPECT_FALSE(output.Open(sError));
    EXPECT_EQ(sError, "no process is reading the FIFO");
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The signal handling lasts as long as an output is open, and what was there comes back; a signal
// the process ignores stays ignored.
TEST_F(StagedOutput, SignalDispositionsAreRestored)
{
    const auto handlerOf = [](int nSignal) {
        struct sigaction action
        {
        };
        ::sigaction(nSignal, nullptr, &action);
        return action.sa_handler;
    };
    const auto savedHup = std::signal(SIGHUP, SIG_IGN);
    const auto before = handlerOf(SIGTERM);
    {
        CStagedOutput output((m_dir / "a.zor").string());
        std::string sError;
        ASSERT_TRUE(output.Open(sError)) << sError;
        EXPECT_NE(handlerOf(SIGTERM), before);
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGXFSZ), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGPIPE), SIG_IGN);
        ASSERT_TRUE(output.Append("555", sError) && output.Finish(sError) && output.Commit(sError))
            << sError;
    }
    EXPECT_EQ(handlerOf(SIGTERM), before);
    EXPECT_EQ(handlerOf(SIGXFSZ), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, savedHup);
    EXPECT_EQ(Files(), (std::map<std::string, std::string> { { "a.zor", "555" } }));
}

} // namespace
