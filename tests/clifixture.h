// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

// Runs the built zorvex3d-cli through the shell in a fresh directory.

namespace fs = std::filesystem;

struct CliRun
{
    int nExit = -1;
    std::string sOut;
    std::string sErr;
};

inline std::string ShellQuoted(const std::string &sText)
{
    std::string sOut = "'";
    for (const char c : sText)
        sOut += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return sOut + "'";
}

inline std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The lines of a text, without their line breaks.
inline std::vector<std::string> Lines(const std::string &sText)
{
    std::vector<std::string> lines;
    std::istringstream in(sText);
    for (std::string sLine; std::getline(in, sLine);)
        lines.push_back(sLine);
    return lines;
}

inline void WriteAll(const fs::path &path, const std::string &sText)
{
    std::ofstream(path, std::ios::binary) << sText;
}

class Cli : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string sPattern = (fs::temp_directory_path() / "zorvex_cli_XXXXXX").string();
        ASSERT_NE(::mkdtemp(sPattern.data()), nullptr);
        m_root = sPattern;
        fs::create_directory(Work());
        fs::create_directory(m_root / "streams");
    }

    void TearDown() override { fs::remove_all(m_root); }

    // Where the tool runs and its files live; captured streams are kept elsewhere.
    fs::path Work() const { return m_root / "work"; }

    // sArgs goes to the shell as it stands, after the stream redirections, so a case may
    // redirect again. sPrefix runs in the same shell first (ulimit, trap).
    CliRun Run(
        const std::string &sArgs, const std::string &sStdin = {}, const std::string &sPrefix = {})
    {
        const fs::path streams = m_root / "streams";
        WriteAll(streams / "in", sStdin);
        const std::string sCommand = "cd " + ShellQuoted(Work().string()) + " && " + sPrefix + " "
            + ShellQuoted(ZORVEX_CLI_PATH) + " <" + ShellQuoted((streams / "in").string()) + " >"
            + ShellQuoted((streams / "out").string()) + " 2>"
            + ShellQuoted((streams / "err").string()) + " " + sArgs;
        const int nStatus = std::system(sCommand.c_str());
        CliRun run;
        run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        run.sOut = ReadAll(streams / "out");
        run.sErr = ReadAll(streams / "err");
        return run;
    }

    // Runs a shell command line in the work directory; returns its exit status.
    int Shell(const std::string &sCommand) const
    {
        const int nStatus
            = std::system(("cd " + ShellQuoted(Work().string()) + " && " + sCommand).c_str());
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    // Every entry of the work directory with its content ("<dir>" for a directory).
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> entries;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Work()))
            entries[fs::relative(entry.path(), Work()).string()]
                = entry.is_directory() ? "<dir>" : ReadAll(entry.path());
        return entries;
    }

    void Put(const std::string &sName, const std::string &sText) const
    {
        WriteAll(Work() / sName, sText);
    }
    std::string Get(const std::string &sName) const { return ReadAll(Work() / sName); }

    fs::path m_root;
};
