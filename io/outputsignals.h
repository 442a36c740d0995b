// SPDX-License-Identifier: MIT

#pragma once

#include <signal.h>

// A temporary file as a signal handler finds it: the folder's descriptor and the name in it, so
// that it is removed where it is even when the folder has been renamed meanwhile.
struct TemporaryName
{
    int nFolder = -1;
    const char *pName = nullptr;
};

// How signals meet files being written. While at least one COutputSignalScope lives:
//  - SIGXFSZ (a file-size limit) and SIGPIPE (a reader that went away) are ignored, so that
//    either shows as a failed write() the writer reports, instead of ending the process with a
//    temporary file left behind;
//  - every other signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP,
//    SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGABRT, SIGSEGV, the real-time signals...) first
//    removes every registered temporary file, then acts as it did before the first scope
//    (normally: end the process). A signal the process ignores is left ignored. SIGKILL and
//    SIGSTOP cannot be caught; that is why a temporary without a name is preferred.
// The process is assumed to write its files from one thread.
class COutputSignalScope
{
public:
    COutputSignalScope();
    ~COutputSignalScope();
    COutputSignalScope(const COutputSignalScope &) = delete;
    COutputSignalScope &operator=(const COutputSignalScope &) = delete;

    // pName must stay valid until UnregisterTemporary or the scope's end. One file per scope; a
    // later call replaces the earlier one.
    void RegisterTemporary(const TemporaryName *pName);
    void UnregisterTemporary();

private:
    int m_nSlot = -1;
};

// Blocks the signals above for as long as it lives, so that creating, naming or renaming a
// temporary and registering or unregistering it happen as one step for the handler.
class CStopSignalsBlocked
{
public:
    CStopSignalsBlocked();
    ~CStopSignalsBlocked();
    CStopSignalsBlocked(const CStopSignalsBlocked &) = delete;
    CStopSignalsBlocked &operator=(const CStopSignalsBlocked &) = delete;

private:
    sigset_t m_saved;
};
