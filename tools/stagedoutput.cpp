/*
 * Writes outputs in two steps, so that a file is replaced only once its new data is complete.
 * Stage puts the data in a temporary file beside the target, or in memory for "-"; Commit then
 * renames that file over the target, or writes the memory to standard output. Between the two,
 * m_sTemporary holds the temporary's name and marks that a file is waiting. WriteOutputs stages
 * all its outputs before it commits the first.
 */
#include "stagedoutput.h"

#include "commandline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Describe(const std::string &sWhat, const std::string &sPath, int nErrno)
{
    return sWhat + " " + Quoted(sPath) + ": " + std::strerror(nErrno);
}

// write may take fewer bytes than asked: if it takes 4 of 10, the next call gets the last 6. A
// call interrupted by a signal is made again. On false, errno is still the one write set, for
// Stage to report.
bool WriteAll(int fd, std::string_view sData)
{
    while (!sData.empty()) {
        const ssize_t n = ::write(fd, sData.data(), sData.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sData.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a newly created file would get, or that of the file being replaced.
mode_t TargetMode(const std::string &sPath)
{
    struct stat st;
    if (::stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The mask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    return 0666 & ~nMask;
}

} // namespace

CStagedOutput::CStagedOutput(std::string sPath)
    : m_sPath(std::move(sPath))
{ }

CStagedOutput::~CStagedOutput()
{
    RemoveTemporary();
}

void CStagedOutput::RemoveTemporary()
{
    if (!m_sTemporary.empty()) {
        ::unlink(m_sTemporary.c_str());
        // Makes a second call, such as the destructor's, do nothing.
        m_sTemporary.clear();
    }
}

bool CStagedOutput::Stage(std::string_view sData, std::string &sError)
{
    if (m_sPath == "-") {
        m_sData = std::string(sData);
        return true;
    }

    const std::filesystem::path target(m_sPath);
    // A path that ends in a slash, such as "out/", has no file name.
    if (!target.has_filename()) {
        sError = "cannot write " + Quoted(m_sPath) + ": not a file name";
        return false;
    }
    // Hidden and beside the target, so that the rename stays within one file system.
    std::string sHidden = ".";
    sHidden += target.filename().string();
    sHidden += ".XXXXXX";
    const std::string sPattern = (target.parent_path() / sHidden).string();
    std::vector<char> name(sPattern.begin(), sPattern.end());
    name.push_back('\0');
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        sError = Describe("cannot write", m_sPath, errno);
        return false;
    }
    m_sTemporary = name.data();

    // fsync before the rename: the target must never be replaced by a file still in flight.
    int nErrno = 0;
    // The first call that fails skips the rest, so errno is its own. mkstemp makes the file
    // private to its owner, hence fchmod.
    if (::fchmod(fd, TargetMode(m_sPath)) != 0 || !WriteAll(fd, sData) || ::fsync(fd) != 0)
        nErrno = errno;
    // close can report a late write error too, but must not hide an earlier one.
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno != 0) {
        sError = Describe("cannot write", m_sPath, nErrno);
        RemoveTemporary();
        return false;
    }
    return true;
}

bool CStagedOutput::Commit(std::string &sError)
{
    if (m_sPath == "-") {
        const bool bOk = std::fwrite(m_sData.data(), 1, m_sData.size(), stdout) == m_sData.size()
            && std::fflush(stdout) == 0;
        if (!bOk) {
            sError = std::string("cannot write to standard output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    if (m_sTemporary.empty()) {
        sError = "nothing staged for " + Quoted(m_sPath);
        return false;
    }
    if (::rename(m_sTemporary.c_str(), m_sPath.c_str()) != 0) {
        sError = Describe("cannot write", m_sPath, errno);
        RemoveTemporary();
        return false;
    }
    // The temporary is now the target, so the destructor must find no name to remove.
    m_sTemporary.clear();
    return true;
}

int WriteOutputs(const std::vector<std::pair<std::string, std::string>> &outputs)
{
    std::vector<std::unique_ptr<CStagedOutput>> staged;
    std::string sError;
    for (const auto &[sPath, sData] : outputs) {
        staged.push_back(std::make_unique<CStagedOutput>(sPath));
        if (!staged.back()->Stage(sData, sError)) {
            ReportError(sError);
            return EXIT_FILE_ERROR;
        }
    }
    for (const auto &output : staged) {
        if (!output->Commit(sError)) {
            ReportError(sError);
            return EXIT_FILE_ERROR;
        }
    }
    return EXIT_DONE;
}
