// SPDX-License-Identifier: MIT

#include "stagedoutput.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t WRITE_BLOCK = 1 << 16;
constexpr int MAX_LINK_HOPS = 40; // as the kernel allows in one path
constexpr int NAME_ATTEMPTS = 100;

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

// The process's descriptor a name stands for ("/dev/stdout", "/dev/fd/3", "/proc/self/fd/3",
// "/proc/PID/fd/3" with our own PID), or -1. Opening such a name anew would truncate or rewind
// what the shell opened; it is written through the descriptor instead.
int DescriptorNamed(const std::string &sPath)
{
    const std::string sNormal = std::filesystem::path(sPath).lexically_normal().string();
    if (sNormal == "/dev/stdin")
        return 0;
    if (sNormal == "/dev/stdout")
        return 1;
    if (sNormal == "/dev/stderr")
        return 2;
    const std::string sOwn = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string &sFolder : { std::string("/dev/fd/"), std::string("/proc/self/fd/"),
             std::string("/proc/thread-self/fd/"), sOwn }) {
        if (sNormal.size() <= sFolder.size() || sNormal.compare(0, sFolder.size(), sFolder) != 0)
            continue;
        int nDescriptor = -1;
        const char *pFirst = sNormal.data() + sFolder.size();
        const char *pLast = sNormal.data() + sNormal.size();
        const auto [pEnd, error] = std::from_chars(pFirst, pLast, nDescriptor);
        if (error == std::errc() && pEnd == pLast && nDescriptor >= 0)
            return nDescriptor;
    }
    return -1;
}

// Follows symbolic links at the end of the path until it names something else or nothing. A
// relative link is relative to the folder of the link. A link to one of the process's
// descriptors stops there, with nDescriptor set.
bool FollowLinks(std::string sPath, std::string &sTarget, int &nDescriptor, std::string &sError)
{
    nDescriptor = -1;
    for (int nHop = 0; nHop <= MAX_LINK_HOPS; ++nHop) {
        nDescriptor = DescriptorNamed(sPath);
        if (nDescriptor >= 0)
            return true;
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

// The first nBytes of sText, shortened further so as not to end inside a UTF-8 character.
std::string_view LeadingBytes(std::string_view sText, std::size_t nBytes)
{
    if (sText.size() <= nBytes)
        return sText;
    while (nBytes > 0 && (static_cast<unsigned char>(sText[nBytes]) & 0xC0) == 0x80)
        --nBytes;
    return sText.substr(0, nBytes);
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

CStagedOutput::CStagedOutput(std::string sPath, FifoOpen eFifo, Temporary eTemporary)
    : m_sPath(std::move(sPath))
    , m_eFifo(eFifo)
    , m_eTemporary(eTemporary)
{ }

std::unique_ptr<CStagedOutput> CStagedOutput::StandardOutput(std::string sName)
{
    auto pOutput = std::make_unique<CStagedOutput>(std::move(sName));
    pOutput->m_nDescriptor = STDOUT_FILENO;
    return pOutput;
}

CStagedOutput::~CStagedOutput()
{
    CloseAndRemove();
    if (m_nFolder >= 0)
        ::close(m_nFolder);
}

void CStagedOutput::CloseAndRemove()
{
    if (m_fd >= 0 && m_bOwnsFd)
        ::close(m_fd);
    m_fd = -1;
    if (!m_sTemporary.empty()) {
        ::unlinkat(m_nFolder, m_sTemporary.c_str(), 0);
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
    if (m_nDescriptor >= 0)
        return CheckDescriptor(m_nDescriptor, sError);
    if (m_sPath.empty() || m_sPath.back() == '/')
        return Fail(sError, "not a file name", 0);
    if (const int nDescriptor = DescriptorNamed(m_sPath); nDescriptor >= 0)
        return CheckDescriptor(nDescriptor, sError);

    // What the name finally stands for, links followed by the system itself: this also serves
    // the links of /proc that name no path.
    struct stat st;
    if (::stat(m_sPath.c_str(), &st) == 0) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            int nDescriptor = -1;
            std::string sTarget;
            if (FollowLinks(m_sPath, sTarget, nDescriptor, sError) && nDescriptor >= 0)
                return CheckDescriptor(nDescriptor, sError);
            m_identity = FileIdentity { st.st_dev, st.st_ino, {} };
            m_sDevice = m_sPath;
            m_eKind = Kind::Direct;
            return true;
        }
        if (S_ISDIR(st.st_mode))
            return Fail(sError, {}, EISDIR);
        if (!S_ISREG(st.st_mode))
            return Fail(sError, "not a regular file, character device or FIFO", 0);
    } else if (errno != ENOENT) {
        return Fail(sError, {}, errno);
    }
    return CheckStaged(sError);
}

bool CStagedOutput::CheckDescriptor(int nDescriptor, std::string &sError)
{
    const int nFlags = ::fcntl(nDescriptor, F_GETFL);
    if (nFlags < 0)
        return Fail(sError, "descriptor " + std::to_string(nDescriptor) + " is not open", 0);
    if ((nFlags & O_PATH) != 0 || (nFlags & O_ACCMODE) == O_RDONLY)
        return Fail(
            sError, "descriptor " + std::to_string(nDescriptor) + " is not open for writing", 0);
    struct stat st;
    if (::fstat(nDescriptor, &st) != 0)
        return Fail(sError, {}, errno);
    m_identity = FileIdentity { st.st_dev, st.st_ino, {} };
    m_bRegular = S_ISREG(st.st_mode);
    m_nDescriptor = nDescriptor;
    m_eKind = Kind::Descriptor;
    return true;
}

// A regular file or nothing (perhaps at the end of a dangling link): the temporary goes in the
// folder of the file the links lead to, and replaces that file. Everything that would keep it
// from being written is said now rather than after a long run.
bool CStagedOutput::CheckStaged(std::string &sError)
{
    std::string sTarget;
    int nDescriptor = -1;
    if (!FollowLinks(m_sPath, sTarget, nDescriptor, sError))
        return Fail(sError, sError, 0);
    if (nDescriptor >= 0)
        return CheckDescriptor(nDescriptor, sError);
    const std::filesystem::path path(sTarget);
    std::string sFolder = path.parent_path().string();
    if (sFolder.empty())
        sFolder = ".";
    m_sName = path.filename().string();

    // Held open, so that a folder renamed during a long run still gets its file, and no
    // temporary is ever looked for under a path that has gone.
    m_nFolder = ::open(sFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_nFolder < 0)
        return Fail(sError, {}, errno);
    struct stat folder;
    if (::fstat(m_nFolder, &folder) != 0)
        return Fail(sError, {}, errno);
    if (::faccessat(m_nFolder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return Fail(sError, "cannot create a file in its folder: " + Reason(errno), 0);
    errno = 0;
    if (const long nMax = ::pathconf(sFolder.c_str(), _PC_NAME_MAX); nMax > 0)
        m_nNameMax = nMax;
    if (static_cast<long>(m_sName.size()) > m_nNameMax)
        return Fail(sError, {}, ENAMETOOLONG);

    struct stat target;
    if (::fstatat(m_nFolder, m_sName.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(target.st_mode))
            return Fail(sError, "changed while being looked at", 0);
        // As a shell's redirection would: the user may not write it, so it is not replaced.
        if (::faccessat(m_nFolder, m_sName.c_str(), W_OK, AT_EACCESS) != 0) {
            m_bReadOnly = errno == EACCES;
            return Fail(sError, m_bReadOnly ? "read-only" : Reason(errno), 0);
        }
        m_identity = FileIdentity { target.st_dev, target.st_ino, {} };
        m_bExisted = true;
        m_nMode = target.st_mode & 07777;
        m_nOwner = target.st_uid;
        m_nGroup = target.st_gid;
    } else if (errno != ENOENT) {
        return Fail(sError, {}, errno);
    } else {
        // A new file: named by its folder and its name there.
        m_identity = FileIdentity { folder.st_dev, folder.st_ino, m_sName };
        m_nMode = ModeOfNewFile();
    }
    m_bRegular = true;
    m_eKind = Kind::Staged;
    return true;
}

bool CStagedOutput::Open(std::string &sError)
{
    if (m_eKind == Kind::Unchecked && !Check(sError))
        return false;
    m_pSignals = std::make_unique<COutputSignalScope>();
    m_sBuffer.reserve(WRITE_BLOCK);

    if (m_eKind == Kind::Descriptor) {
        m_fd = m_nDescriptor;
        m_bOwnsFd = false;
        return true;
    }
    if (m_eKind == Kind::Direct) {
        int nFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
        if (m_eFifo == FifoOpen::FailWithoutReader)
            nFlags |= O_NONBLOCK;
        m_fd = ::open(m_sDevice.c_str(), nFlags);
        if (m_fd < 0)
            return Fail(sError, "no process is reading the FIFO", errno == ENXIO ? 0 : errno);
        m_bOwnsFd = true;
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

    if (!(m_eTemporary == Temporary::UnnamedWherePossible && OpenUnnamed()) && !OpenNamed(sError))
        return false;
    return KeepOwnerAndMode(sError);
}

// In the target's folder, so that it can take the target's place on the same file system.
bool CStagedOutput::OpenUnnamed()
{
    // Naming it later goes through /proc, or, for root, through the descriptor itself.
    if (::access("/proc/self/fd", X_OK) != 0 && ::geteuid() != 0)
        return false;
    m_fd = ::openat(m_nFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false; // not on this file system: a named one instead
    m_bOwnsFd = true;
    m_bUnnamed = true;
    return true;
}

bool CStagedOutput::OpenNamed(std::string &sError)
{
    const CStopSignalsBlocked blocked;
    for (int nAttempt = 0; nAttempt < NAME_ATTEMPTS; ++nAttempt) {
        const std::string sName = NewTemporaryName();
        m_fd = ::openat(
            m_nFolder, sName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_bOwnsFd = true;
            m_sTemporary = sName;
            m_temporary = TemporaryName { m_nFolder, m_sTemporary.c_str() };
            m_pSignals->RegisterTemporary(&m_temporary);
            return true;
        }
        if (errno != EEXIST)
            return Fail(sError, {}, errno);
    }
    return Fail(sError, {}, EEXIST);
}

// The owner first: a change of owner clears the set-user-ID and set-group-ID bits. Only root may
// give a file away; anyone may keep a group they belong to.
bool CStagedOutput::KeepOwnerAndMode(std::string &sError)
{
    if (m_bExisted) {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return Fail(sError, {}, errno);
        if (::geteuid() == 0) {
            if ((st.st_uid != m_nOwner || st.st_gid != m_nGroup)
                && ::fchown(m_fd, m_nOwner, m_nGroup) != 0)
                return Fail(sError, {}, errno);
        } else if (st.st_gid != m_nGroup) {
            // Not a member of it: the file stays in the user's group, as a copy would.
            if (::fchown(m_fd, static_cast<uid_t>(-1), m_nGroup) != 0 && errno != EPERM)
                return Fail(sError, {}, errno);
        }
    }
    if (::fchmod(m_fd, m_nMode) != 0)
        return Fail(sError, {}, errno);
    return true;
}

// ".NAME.PROGRAM.XXXXXX": hidden, and it says which file and which program it was for. A long
// NAME is cut so that the whole stays within what the folder takes.
std::string CStagedOutput::NewTemporaryName() const
{
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        static unsigned nCounter = 0;
        const unsigned nMix = static_cast<unsigned>(::getpid()) * 2654435761u + ++nCounter;
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(nMix >> (4 * i));
    }
    const std::string sProgram(LeadingBytes(program_invocation_short_name, 32));
    std::string sTail = "." + sProgram + ".";
    for (const unsigned char c : random)
        sTail += LETTERS[c % (sizeof LETTERS - 1)];
    const std::size_t nRoom = static_cast<std::size_t>(m_nNameMax) > sTail.size() + 1
        ? static_cast<std::size_t>(m_nNameMax) - sTail.size() - 1
        : 0;
    return "." + std::string(LeadingBytes(m_sName, nRoom)) + sTail;
}

bool CStagedOutput::LinkUnnamed(const std::string &sName)
{
    const std::string sSelf = "/proc/self/fd/" + std::to_string(m_fd);
    if (::linkat(AT_FDCWD, sSelf.c_str(), m_nFolder, sName.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return ::linkat(m_fd, "", m_nFolder, sName.c_str(), AT_EMPTY_PATH) == 0;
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
    if (m_fd < 0 || m_bFinished)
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
    if (m_fd < 0 || m_bFinished)
        return Fail(sError, m_bFailed ? "an earlier write failed" : "not open", 0);
    if (!Flush(sError))
        return false;
    m_bFinished = true;
    if (m_eKind == Kind::Descriptor) {
        m_fd = -1;
        return true;
    }
    // Synced before the rename: the target must never be replaced by a file still in flight.
    if (m_eKind == Kind::Staged && ::fsync(m_fd) != 0)
        return Fail(sError, {}, errno);
    // An unnamed temporary stays open: it is reached through its descriptor only.
    if (m_bUnnamed)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(sError, {}, errno);
    return true;
}

bool CStagedOutput::Commit(std::string &sError)
{
    if (IsDirect() && !m_bFailed && m_bFinished) {
        m_pSignals.reset();
        return true;
    }
    if (m_eKind != Kind::Staged || m_bFailed || !m_bFinished)
        return Fail(sError, "not finished", 0);
    // What was a regular file or nothing when checked must still be one.
    struct stat st;
    if (::fstatat(m_nFolder, m_sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && !S_ISREG(st.st_mode))
        return Fail(sError, "no longer a regular file", 0);
    if (!RenameOverTarget(sError))
        return false;
    CloseAndRemove();
    return true;
}

bool CStagedOutput::RenameOverTarget(std::string &sError)
{
    const CStopSignalsBlocked blocked;
    if (m_bUnnamed) {
        // A new file takes its name at once, and no other name ever shows.
        if (!m_bExisted && LinkUnnamed(m_sName))
            return true;
        if (!m_bExisted && errno != EEXIST)
            return Fail(sError, {}, errno);
        // Replacing a file takes a rename, which needs a name to rename from.
        for (int nAttempt = 0; m_sTemporary.empty(); ++nAttempt) {
            const std::string sName = NewTemporaryName();
            if (LinkUnnamed(sName)) {
                m_sTemporary = sName;
                m_temporary = TemporaryName { m_nFolder, m_sTemporary.c_str() };
                m_pSignals->RegisterTemporary(&m_temporary);
            } else if (errno != EEXIST || nAttempt + 1 == NAME_ATTEMPTS) {
                return Fail(sError, {}, errno);
            }
        }
    }
    if (::renameat(m_nFolder, m_sTemporary.c_str(), m_nFolder, m_sName.c_str()) != 0)
        return Fail(sError, {}, errno);
    m_sTemporary.clear();
    m_pSignals->UnregisterTemporary();
    return true;
}
