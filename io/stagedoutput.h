// SPDX-License-Identifier: MIT

#pragma once

#include "outputsignals.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// Which file a name stands for: device and inode of the file, following links, or, for a name
// that does not exist yet, those of its folder and the name in it. Two names of one file (a
// link, a hard link, "./x" and "x") give equal identities.
struct FileIdentity
{
    dev_t nDevice = 0;
    ino_t nInode = 0;
    std::string sNameInFolder; // empty for a file that exists

    bool operator==(const FileIdentity &) const = default;
};

// The identity of an existing file, following links; none when it cannot be had.
std::optional<FileIdentity> IdentityOfFile(const std::string &sPath);
// The identity of an open file descriptor (standard input, standard output).
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// One output written so that a failure never leaves a target half written.
//
// Check, Open, any number of Append, Finish, Commit; the first failure ends the sequence with a
// message in sError. The target is decided by Check:
//  - a regular file, or a name that does not exist: written in full to a hidden temporary
//    ".NAME.XXXXXX" beside it, synced, and renamed over it by Commit. Until Commit the target is
//    untouched, and a failure, the destructor or a stop signal removes the temporary;
//  - a symbolic link: followed to the file it names, which is then treated as above (the link
//    stays a link);
//  - an existing character device or FIFO (/dev/null, /dev/stdout, a pipe), or standard output:
//    written directly, as the data comes; what was written stays written;
//  - anything else (a folder, a socket, a block device): refused.
// Nothing is ever renamed over a target that is not a regular file.
class CStagedOutput
{
public:
    // Opening a FIFO that no process reads blocks until one does. A pipeline wants that; a
    // window must not freeze, so it fails instead.
    enum class FifoOpen { WaitForReader, FailWithoutReader };

    explicit CStagedOutput(std::string sPath, FifoOpen eFifo = FifoOpen::WaitForReader);
    // The process's standard output, written directly whatever it is; named sName in messages.
    static std::unique_ptr<CStagedOutput> StandardOutput(std::string sName);
    ~CStagedOutput(); // removes a temporary file that was not committed
    CStagedOutput(const CStagedOutput &) = delete;
    CStagedOutput &operator=(const CStagedOutput &) = delete;

    // Decides how the target is written, without touching it.
    bool Check(std::string &sError);
    // Which file the output goes to; set by a successful Check.
    const FileIdentity &Identity() const { return m_identity; }
    bool IsDirect() const { return m_eKind == Kind::Direct; }

    // Creates the temporary file, or opens the device or FIFO.
    bool Open(std::string &sError);
    // Buffered: cheap enough to call once per line of a long stream.
    bool Append(std::string_view sData, std::string &sError);
    // Writes out what is buffered, so that a reader of a direct output sees it now.
    bool Flush(std::string &sError);
    // Writes out what is buffered; a temporary is synced and closed, ready for Commit.
    bool Finish(std::string &sError);
    // Renames the temporary over the target (nothing left to do for a direct output).
    bool Commit(std::string &sError);

    const std::string &Path() const { return m_sPath; }

private:
    enum class Kind { Unchecked, Staged, Direct };

    bool Fail(std::string &sError, const std::string &sWhat, int nErrno);
    void CloseAndRemove();

    std::string m_sPath; // as given, for messages
    std::string m_sTarget; // with links followed
    FifoOpen m_eFifo;
    bool m_bStandardOutput = false;
    Kind m_eKind = Kind::Unchecked;
    FileIdentity m_identity;
    mode_t m_nMode = 0; // of the file that replaces the target
    int m_fd = -1;
    std::string m_sTemporary; // empty when there is none
    std::string m_sBuffer;
    bool m_bFailed = false;
    std::unique_ptr<COutputSignalScope> m_pSignals; // while open
};
