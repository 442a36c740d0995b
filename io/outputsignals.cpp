// SPDX-License-Identifier: MIT

#include "outputsignals.h"

#include <atomic>
#include <cerrno>
#include <iterator>

#include <unistd.h>

namespace {

constexpr int STOP_SIGNALS[] = { SIGINT, SIGTERM, SIGHUP };
constexpr int QUIET_SIGNALS[] = { SIGXFSZ, SIGPIPE };

// Far more files than any command writes at once; a scope without a free slot still writes,
// only its temporary would not be removed on a signal.
constexpr int SLOTS = 64;
std::atomic<const char *> g_temporaries[SLOTS];
static_assert(std::atomic<const char *>::is_always_lock_free, "read from a signal handler");

int g_nScopes = 0;
struct sigaction g_savedStop[std::size(STOP_SIGNALS)];
struct sigaction g_savedQuiet[std::size(QUIET_SIGNALS)];

void OnStopSignal(int nSignal)
{
    const int nSavedErrno = errno;
    for (std::atomic<const char *> &slot : g_temporaries)
        if (const char *pPath = slot.load())
            ::unlink(pPath);
    // Hand the signal to what was there before; it is blocked until this handler returns.
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i)
        if (STOP_SIGNALS[i] == nSignal)
            ::sigaction(nSignal, &g_savedStop[i], nullptr);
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
    for (std::size_t i = 0; i < std::size(QUIET_SIGNALS); ++i)
        ::sigaction(QUIET_SIGNALS[i], &quiet, &g_savedQuiet[i]);

    struct sigaction stop
    {
    };
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    for (const int nSignal : STOP_SIGNALS)
        sigaddset(&stop.sa_mask, nSignal);
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) {
        ::sigaction(STOP_SIGNALS[i], nullptr, &g_savedStop[i]);
        // Ignored (nohup, a shell's background job): it cannot stop us, so nothing to remove.
        if (g_savedStop[i].sa_handler != SIG_IGN)
            ::sigaction(STOP_SIGNALS[i], &stop, nullptr);
    }
}

void Restore()
{
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i)
        ::sigaction(STOP_SIGNALS[i], &g_savedStop[i], nullptr);
    for (std::size_t i = 0; i < std::size(QUIET_SIGNALS); ++i)
        ::sigaction(QUIET_SIGNALS[i], &g_savedQuiet[i], nullptr);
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

void COutputSignalScope::RegisterTemporary(const char *pPath)
{
    if (m_nSlot >= 0) {
        g_temporaries[m_nSlot].store(pPath);
        return;
    }
    for (int i = 0; i < SLOTS; ++i) {
        const char *pFree = nullptr;
        if (g_temporaries[i].compare_exchange_strong(pFree, pPath)) {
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
    sigset_t stop;
    sigemptyset(&stop);
    for (const int nSignal : STOP_SIGNALS)
        sigaddset(&stop, nSignal);
    ::sigprocmask(SIG_BLOCK, &stop, &m_saved);
}

CStopSignalsBlocked::~CStopSignalsBlocked()
{
    ::sigprocmask(SIG_SETMASK, &m_saved, nullptr);
}
