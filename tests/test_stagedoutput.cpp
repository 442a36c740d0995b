// SPDX-License-Identifier: MIT

#include "stagedoutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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

    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(m_dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    fs::path m_dir;
};

// Stopped by a signal at any point before the rename, the target keeps its contents and the
// temporary goes: while it is written and after it has been synced and closed.
TEST_F(StagedOutput, StopSignalRemovesTheTemporary)
{
    for (const int nSignal : { SIGINT, SIGTERM, SIGHUP })
        for (const bool bFinished : { false, true }) {
            SCOPED_TRACE(
                std::to_string(nSignal) + (bFinished ? " after Finish" : " while writing"));
            const fs::path target = m_dir / "colony.zor";
            std::ofstream(target) << "old";
            EXPECT_EXIT(
                {
                    std::signal(nSignal, SIG_DFL);
                    CStagedOutput output(target.string());
                    std::string sError;
                    if (!output.Open(sError) || !output.Append(std::string(100000, '1'), sError))
                        std::_Exit(3);
                    if (bFinished && !output.Finish(sError))
                        std::_Exit(4);
                    std::raise(nSignal);
                    std::_Exit(5);
                },
                testing::KilledBySignal(nSignal), "");
            EXPECT_EQ(Files(), (std::map<std::string, std::string> { { "colony.zor", "old" } }));
        }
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
