// SPDX-License-Identifier: MIT

#include "outputsignals.h"

#include <atomic>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Every signal that ends the process by default, besides SIGKILL and SIGSTOP (which cannot be
// caught) and the two quiet ones; the real-time signals are added at run time.
constexpr int FATAL_SIGNALS[] = { SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
    SIGPWR, SIGSYS };
constexpr int QUIET_SIGNALS[] = { SIGXFSZ, SIGPIPE };

// Far more files than any command writes at once; a scope without a free slot still writes,
// only its temporary would not be removed on a signal.
constexpr int SLOTS = 64;
std::atomic<const TemporaryName *> g_temporaries[SLOTS];
static_assert(std::atomic<const TemporaryName *>::is_always_lock_free, "read from a handler");

int g_nScopes = 0;
struct sigaction g_saved[NSIG];

sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int nSignal : FATAL_SIGNALS)
        sigaddset(&set, nSignal);
    for (int nSignal = SIGRTMIN; nSignal <= SIGRTMAX; ++nSignal)
        sigaddset(&set, nSignal);
    return set;
}

// Only async-signal-safe calls: unlinkat, sigaction, raise.
void OnStopSignal(int nSignal)
{
    const int nSavedErrno = errno;
    for (std::atomic<const TemporaryName *> &slot : g_temporaries)
        if (const TemporaryName *pName = slot.load())
            ::unlinkat(pName->nFolder, pName->pName, 0);
    // Hand the signal to what was there before; it is blocked until this handler returns (a
    // fault that comes again on return meets the restored action as well).
    ::sigaction(nSignal, &g_saved[nSignal], nullptr);
    ::raise(nSignal);
    errno = nSavedErrno;
}

void Install()
{
    struct sigaction quiet
    {
    };
    quiet.sa_handler = SIG_IGN;
    sigemptyset(&quiet.sa_mask);
    for (const int nSignal : QUIET_SIGNALS)
        ::sigaction(nSignal, &quiet, &g_saved[nSignal]);

    struct sigaction stop
    {
    };
    stop.sa_handler = OnStopSignal;
    stop.sa_mask = StopSignals();
    for (int nSignal = 1; nSignal < NSIG; ++nSignal) {
        if (!sigismember(&stop.sa_mask, nSignal))
            continue;
        ::sigaction(nSignal, nullptr, &g_saved[nSignal]);
        // Ignored (nohup, a shell's background job): it cannot stop us, so nothing to remove.
        if (g_saved[nSignal].sa_handler != SIG_IGN)
            ::sigaction(nSignal, &stop, nullptr);
    }
}

void Restore()
{
    const sigset_t stop = StopSignals();
    for (int nSignal = 1; nSignal < NSIG; ++nSignal)
        if (sigismember(&stop, nSignal))
            ::sigaction(nSignal, &g_saved[nSignal], nullptr);
    for (const int nSignal : QUIET_SIGNALS)
        ::sigaction(nSignal, &g_saved[nSignal], nullptr);
}

} // namespace

COutputSignalScope::COutputSignalScope()
{
    if (g_nScopes++ == 0)
        Install();
}

COutputSignalScope::~COutputSignalScope()
{
    UnregisterTemporary();
    if (--g_nScopes == 0)
        Restore();
}

void COutputSignalScope::RegisterTemporary(const TemporaryName *pName)
{
    if (m_nSlot >= 0) {
        g_temporaries[m_nSlot].store(pName);
        return;
    }
    for (int i = 0; i < SLOTS; ++i) {
        const TemporaryName *pFree = nullptr;
        if (g_temporaries[i].compare_exchange_strong(pFree, pName)) {
            m_nSlot = i;
            return;
        }
    }
}

void COutputSignalScope::UnregisterTemporary()
{
    if (m_nSlot >= 0) {
        g_temporaries[m_nSlot].store(nullptr);
        m_nSlot = -1;
    }
}

CStopSignalsBlocked::CStopSignalsBlocked()
{
    const sigset_t stop = StopSignals();
    ::sigprocmask(SIG_BLOCK, &stop, &m_saved);
}

CStopSignalsBlocked::~CStopSignalsBlocked()
{
    ::sigprocmask(SIG_SETMASK, &m_saved, nullptr);
}
