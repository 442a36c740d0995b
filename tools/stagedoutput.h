#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One output of the tool, a file path or "-" for standard output. A file is written in full to a
// temporary file in the target's directory and renamed over the target only by Commit, so a
// failure at any point leaves an existing target as it was and no temporary file behind.
// Standard output is written by Commit alone.
class CStagedOutput
{
public:
    explicit CStagedOutput(std::string sPath);
    ~CStagedOutput(); // removes a temporary file that was not committed
    CStagedOutput(const CStagedOutput &) = delete;
    CStagedOutput &operator=(const CStagedOutput &) = delete;

    // Writes sData to the temporary file (kept in memory for standard output). On failure returns
    // false with a message in sError.
    bool Stage(std::string_view sData, std::string &sError);
    // Puts the staged data in place. On failure returns false with a message in sError.
    bool Commit(std::string &sError);

    const std::string &Path() const { return m_sPath; }

private:
    void RemoveTemporary();

    std::string m_sPath;
    std::string m_sTemporary; // empty when there is none
    std::string m_sData; // for standard output only
};

// Stages every (path, data) output, then commits them all; the first failure is reported on
// standard error and leaves every target as it was. Returns EXIT_DONE or EXIT_FILE_ERROR.
int WriteOutputs(const std::vector<std::pair<std::string, std::string>> &outputs);
