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
//  - an open descriptor of the process, named "/dev/stdout", "/dev/stderr", "/dev/fd/N",
//    "/proc/self/fd/N" (or through links to one of these), or standard output itself: written
//    through that descriptor as it was opened (appending where it appends), whatever file is
//    behind it, as the data comes;
//  - a regular file, or a name that does not exist: written in full to a temporary in its
//    folder, synced, and put in its place by Commit. The temporary has no name at all where the
//    file system allows (O_TMPFILE), so nothing is left even by SIGKILL; it gets one only for the
//    moment of the rename. Elsewhere it is ".NAME.PROGRAM.XXXXXX", which a failure, the
//    destructor or any signal that ends the process removes through the folder's descriptor.
//    Until Commit the target is untouched. The file that replaces it keeps its mode and, for
//    root, its owner and group; a target the user may not write is refused as read-only;
//  - a symbolic link: followed to the file it names, which is then treated as above (the link
//    stays a link);
//  - an existing character device or FIFO (/dev/null, a named pipe): written directly, as the
//    data comes; what was written stays written;
//  - anything else (a folder, a socket, a block device): refused.
// Nothing is ever renamed over a target that is not a regular file.
class CStagedOutput
{
public:
    // Opening a FIFO that no process reads blocks until one does. A pipeline wants that; a
    // window must not freeze, so it fails instead.
    enum class FifoOpen { WaitForReader, FailWithoutReader };
    // Named: always the named temporary, as on a file system without unnamed ones.
    enum class Temporary { UnnamedWherePossible, Named };

    explicit CStagedOutput(std::string sPath, FifoOpen eFifo = FifoOpen::WaitForReader,
        Temporary eTemporary = Temporary::UnnamedWherePossible);
    // The process's standard output, written directly whatever it is; named sName in messages.
    static std::unique_ptr<CStagedOutput> StandardOutput(std::string sName);
    ~CStagedOutput(); // removes a temporary file that was not committed
    CStagedOutput(const CStagedOutput &) = delete;
    CStagedOutput &operator=(const CStagedOutput &) = delete;

    // Decides how the target is written, without touching it.
    bool Check(std::string &sError);
    // Which file the output goes to; set by a successful Check.
    const FileIdentity &Identity() const { return m_identity; }
    bool IsDirect() const { return m_eKind == Kind::Direct || m_eKind == Kind::Descriptor; }
    // The output ends up in a regular file (replaced, or written through a descriptor): two
    // outputs, or an output and the input, may then not be one file.
    bool IsRegularFile() const { return m_bRegular; }
    // Check refused the target because the user may not write it.
    bool IsReadOnly() const { return m_bReadOnly; }
    // The output goes through standard output's descriptor.
    bool IsStandardOutput() const { return m_eKind == Kind::Descriptor && m_nDescriptor == 1; }

    // Creates the temporary file, or opens the device or FIFO.
    bool Open(std::string &sError);
    // Buffered: cheap enough to call once per line of a long stream.
    bool Append(std::string_view sData, std::string &sError);
    // Writes out what is buffered, so that a reader of a direct output sees it now.
    bool Flush(std::string &sError);
    // Writes out what is buffered; a temporary is synced, ready for Commit.
    bool Finish(std::string &sError);
    // Puts the temporary in the target's place (nothing left to do for a direct output).
    bool Commit(std::string &sError);

    const std::string &Path() const { return m_sPath; }

private:
    enum class Kind { Unchecked, Staged, Direct, Descriptor };

    bool Fail(std::string &sError, const std::string &sWhat, int nErrno);
    bool CheckDescriptor(int nDescriptor, std::string &sError);
    bool CheckStaged(std::string &sError);
    bool OpenUnnamed();
    bool OpenNamed(std::string &sError);
    bool KeepOwnerAndMode(std::string &sError);
    // Gives the unnamed temporary the name sName in the folder.
    bool LinkUnnamed(const std::string &sName);
    std::string NewTemporaryName() const;
    bool RenameOverTarget(std::string &sError);
    void CloseAndRemove();

    std::string m_sPath; // as given, for messages
    FifoOpen m_eFifo;
    Temporary m_eTemporary;
    Kind m_eKind = Kind::Unchecked;
    FileIdentity m_identity;
    bool m_bRegular = false;
    bool m_bReadOnly = false;
    int m_nDescriptor = -1; // the process's own, for Kind::Descriptor
    std::string m_sDevice; // a device or FIFO, links followed by the system
    // A staged output: its folder, held open, and its name there.
    int m_nFolder = -1;
    std::string m_sName;
    long m_nNameMax = 255;
    bool m_bExisted = false;
    mode_t m_nMode = 0; // of the file that replaces the target
    uid_t m_nOwner = static_cast<uid_t>(-1);
    gid_t m_nGroup = static_cast<gid_t>(-1);
    int m_fd = -1;
    bool m_bOwnsFd = false;
    bool m_bUnnamed = false;
    bool m_bFinished = false;
    std::string m_sTemporary; // a named temporary's name in the folder; empty when there is none
    TemporaryName m_temporary;
    std::string m_sBuffer;
    bool m_bFailed = false;
    std::unique_ptr<COutputSignalScope> m_pSignals; // while open
};
