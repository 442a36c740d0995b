// SPDX-License-Identifier: MIT

#include "stagedoutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t WRITE_BLOCK = 1 << 16;
constexpr int MAX_LINK_HOPS = 40; // as the kernel allows in one path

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

std::string Reason(int nErrno)
{
    return std::strerror(nErrno);
}

// Follows symbolic links at the end of the path until it names something else or nothing. A
// relative link is relative to the folder of the link.
bool FollowLinks(std::string sPath, std::string &sTarget, std::string &sError)
{
    for (int nHop = 0; nHop <= MAX_LINK_HOPS; ++nHop) {
        struct stat st;
        if (::lstat(sPath.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                sError = Reason(errno);
                return false;
            }
            sTarget = sPath;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            sTarget = sPath;
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 2);
        const ssize_t n = ::readlink(sPath.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            // Changed under us, or unreadable: give up rather than guess.
            sError = Reason(n < 0 ? errno : ELOOP);
            return false;
        }
        const std::filesystem::path linked(std::string(link.data(), static_cast<std::size_t>(n)));
        sPath = linked.is_absolute()
            ? linked.string()
            : (std::filesystem::path(sPath).parent_path() / linked).string();
    }
    sError = Reason(ELOOP);
    return false;
}

mode_t ModeOfNewFile()
{
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    return 0666 & ~nMask;
}

} // namespace

std::optional<FileIdentity> IdentityOfFile(const std::string &sPath)
{
    struct stat st;
    if (::stat(sPath.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity { st.st_dev, st.st_ino, {} };
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileIdentity { st.st_dev, st.st_ino, {} };
}

CStagedOutput::CStagedOutput(std::string sPath, FifoOpen eFifo)
    : m_sPath(std::move(sPath))
    , m_eFifo(eFifo)
{ }

std::unique_ptr<CStagedOutput> CStagedOutput::StandardOutput(std::string sName)
{
    auto pOutput = std::make_unique<CStagedOutput>(std::move(sName));
    pOutput->m_bStandardOutput = true;
    return pOutput;
}

CStagedOutput::~CStagedOutput()
{
    CloseAndRemove();
}

void CStagedOutput::CloseAndRemove()
{
    if (m_fd >= 0 && !m_bStandardOutput)
        ::close(m_fd);
    m_fd = -1;
    if (!m_sTemporary.empty()) {
        ::unlink(m_sTemporary.c_str());
        m_sTemporary.clear();
    }
    m_pSignals.reset();
}

bool CStagedOutput::Fail(std::string &sError, const std::string &sWhat, int nErrno)
{
    sError = nErrno != 0 ? Reason(nErrno) : sWhat;
    m_bFailed = true;
    CloseAndRemove();
    return false;
}

bool CStagedOutput::Check(std::string &sError)
{
    if (m_bStandardOutput) {
        const std::optional<FileIdentity> identity = IdentityOfDescriptor(STDOUT_FILENO);
        if (!identity)
            return Fail(sError, {}, errno);
        m_identity = *identity;
        m_eKind = Kind::Direct;
        return true;
    }
    if (m_sPath.empty() || m_sPath.back() == '/')
        return Fail(sError, "not a file name", 0);

    // What the name finally stands for, links followed by the system itself: this also serves
    // the links of /proc (/dev/stdout to a pipe), which name no path.
    struct stat st;
    if (::stat(m_sPath.c_str(), &st) == 0) {
        m_identity = FileIdentity { st.st_dev, st.st_ino, {} };
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            m_sTarget = m_sPath;
            m_eKind = Kind::Direct;
            return true;
        }
        if (S_ISDIR(st.st_mode))
            return Fail(sError, {}, EISDIR);
        if (!S_ISREG(st.st_mode))
            return Fail(sError, "not a regular file, character device or FIFO", 0);
        m_nMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(sError, {}, errno);
    }

    // A regular file or nothing (perhaps at the end of a dangling link): the temporary goes
    // beside the file the links lead to, and replaces that file.
    if (!FollowLinks(m_sPath, m_sTarget, sError))
        return Fail(sError, sError, 0);
    // The temporary is made in the target's folder, which must be there and writable: said now
    // rather than after a long run.
    const std::filesystem::path path(m_sTarget);
    std::string sFolder = path.parent_path().string();
    if (sFolder.empty())
        sFolder = ".";
    struct stat folder;
    if (::stat(sFolder.c_str(), &folder) != 0)
        return Fail(sError, {}, errno);
    if (!S_ISDIR(folder.st_mode))
        return Fail(sError, {}, ENOTDIR);
    if (::access(sFolder.c_str(), W_OK | X_OK) != 0)
        return Fail(sError, "cannot create a file in its folder: " + Reason(errno), 0);

    struct stat target;
    if (::lstat(m_sTarget.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode))
            return Fail(sError, "changed while being looked at", 0);
    } else if (errno != ENOENT) {
        return Fail(sError, {}, errno);
    } else {
        // A new file: named by its folder and its name there.
        m_identity = FileIdentity { folder.st_dev, folder.st_ino, path.filename().string() };
        m_nMode = ModeOfNewFile();
    }
    m_eKind = Kind::Staged;
    return true;
}

bool CStagedOutput::Open(std::string &sError)
{
    if (m_eKind == Kind::Unchecked && !Check(sError))
        return false;
    m_pSignals = std::make_unique<COutputSignalScope>();
    m_sBuffer.reserve(WRITE_BLOCK);

    if (m_bStandardOutput) {
        m_fd = STDOUT_FILENO;
        return true;
    }
    if (m_eKind == Kind::Direct) {
        int nFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
        if (m_eFifo == FifoOpen::FailWithoutReader)
            nFlags |= O_NONBLOCK;
        m_fd = ::open(m_sTarget.c_str(), nFlags);
        if (m_fd < 0)
            return Fail(sError, "no process is reading the FIFO", errno == ENXIO ? 0 : errno);
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return Fail(sError, {}, errno);
        if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            return Fail(sError, "no longer a character device or FIFO", 0);
        // Non-blocking was for the open only; writes wait for the reader as usual.
        if ((nFlags & O_NONBLOCK) != 0 && ::fcntl(m_fd, F_SETFL, O_WRONLY) != 0)
            return Fail(sError, {}, errno);
        return true;
    }

    // Hidden and beside the target, so that the rename stays within one file system.
    const std::filesystem::path target(m_sTarget);
    const std::string sPattern
        = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(sPattern.begin(), sPattern.end());
    name.push_back('\0');
    {
        const CStopSignalsBlocked blocked;
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0)
            return Fail(sError, {}, errno);
        m_sTemporary = name.data();
        m_pSignals->RegisterTemporary(m_sTemporary.c_str());
    }
    if (::fchmod(m_fd, m_nMode) != 0)
        return Fail(sError, {}, errno);
    return true;
}

bool CStagedOutput::Flush(std::string &sError)
{
    if (!m_sBuffer.empty()) {
        if (!WriteAll(m_fd, m_sBuffer))
            return Fail(sError, {}, errno);
        m_sBuffer.clear();
    }
    return true;
}

bool CStagedOutput::Append(std::string_view sData, std::string &sError)
{
    if (m_fd < 0)
        return Fail(sError, m_bFailed ? "an earlier write failed" : "not open", 0);
    if (m_sBuffer.size() + sData.size() > WRITE_BLOCK && !Flush(sError))
        return false;
    if (sData.size() >= WRITE_BLOCK) {
        if (!WriteAll(m_fd, sData))
            return Fail(sError, {}, errno);
        return true;
    }
    m_sBuffer.append(sData);
    return true;
}

bool CStagedOutput::Finish(std::string &sError)
{
    if (m_fd < 0)
        return Fail(sError, m_bFailed ? "an earlier write failed" : "not open", 0);
    if (!Flush(sError))
        return false;
    if (m_bStandardOutput) {
        m_fd = -1;
        return true;
    }
    // Synced before the rename: the target must never be replaced by a file still in flight.
    if (m_eKind == Kind::Staged && ::fsync(m_fd) != 0)
        return Fail(sError, {}, errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(sError, {}, errno);
    return true;
}

bool CStagedOutput::Commit(std::string &sError)
{
    if (m_eKind == Kind::Direct && !m_bFailed && m_fd < 0) {
        m_pSignals.reset();
        return true;
    }
    if (m_sTemporary.empty() || m_fd >= 0)
        return Fail(sError, "not finished", 0);
    // What was a regular file or nothing when checked must still be one.
    struct stat st;
    if (::lstat(m_sTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail(sError, "no longer a regular file", 0);
    {
        const CStopSignalsBlocked blocked;
        if (::rename(m_sTemporary.c_str(), m_sTarget.c_str()) != 0)
            return Fail(sError, {}, errno);
        m_sTemporary.clear();
        m_pSignals.reset();
    }
    return true;
}
