// SPDX-License-Identifier: MIT

#pragma once

#include <signal.h>

// How signals meet files being written. While at least one COutputSignalScope lives:
//  - SIGXFSZ (a file-size limit) and SIGPIPE (a reader that went away) are ignored, so that
//    either shows as a failed write() the writer reports, instead of ending the process with a
//    temporary file left behind;
//  - SIGINT, SIGTERM and SIGHUP first remove every registered temporary file, then act as they
//    did before the first scope (normally: end the process). A signal the process ignores is left
//    ignored.
// The process is assumed to write its files from one thread.
class COutputSignalScope
{
public:
    COutputSignalScope();
    ~COutputSignalScope();
    COutputSignalScope(const COutputSignalScope &) = delete;
    COutputSignalScope &operator=(const COutputSignalScope &) = delete;

    // pPath must stay valid until UnregisterTemporary or the scope's end. One path per scope; a
    // later call replaces the earlier one.
    void RegisterTemporary(const char *pPath);
    void UnregisterTemporary();

private:
    int m_nSlot = -1;
};

// Blocks the stop signals for as long as it lives, so that creating or renaming a temporary and
// registering or unregistering it happen as one step for the handler.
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
