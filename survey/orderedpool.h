// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Runs the jobs 0..n-1 on threads of its own and hands their results on in job order, each as soon
// as every earlier one has been handed on, whatever order the threads finish them in.
//
// Each thread makes its own worker (so each has its own grid and step) and takes the next job
// number from a shared counter; the threads share nothing else but the reorder window. A thread
// may run ahead of the oldest unfinished job by at most the window, which bounds the results held
// back to window slots however long one job takes.
//
// Worker: an object with Result Run(std::uint64_t nJob). MakeWorker returns a
// std::unique_ptr<Worker>, null (or throws std::bad_alloc) when its memory cannot be had. With
// bFewerWhenShort a thread that gets no worker just leaves the jobs to the others, and the run
// fails for want of memory only when no thread got one; Workers() says how many did.
enum class PoolEnd {
    Done, // every job ran and every result was handed on
    Stopped, // the sink refused a result: no job was started after that
    NoMemory, // a thread, a worker or a result could not be had: no job was started after that
};

template<typename Result> class COrderedPool
{
public:
    // Called with each result in job order, never by two threads at once. False stops the run.
    using Sink = std::function<bool(std::uint64_t nJob, const Result &result)>;
    // Called on the thread that called Run every tick period, while other threads run and hand on.
    using Tick = std::function<void(std::uint64_t nDone)>;

    template<typename MakeWorker>
    PoolEnd Run(std::uint64_t nJobs, int nThreads, MakeWorker makeWorker, const Sink &sink,
        const Tick &tick = {},
        std::chrono::milliseconds tickPeriod = std::chrono::milliseconds(250),
        bool bFewerWhenShort = false)
    {
        m_bFewerWhenShort = bFewerWhenShort;
        m_nWorkers = 0;
        m_nJobs = nJobs;
        m_nWindow = std::min(WindowFor(nThreads), std::max<std::uint64_t>(nJobs, 1));
        m_window.assign(static_cast<std::size_t>(m_nWindow), {});
        m_nNextTake = 0;
        m_nNextEmit = 0;
        m_nDone = 0;
        m_nRunning = 0;
        m_bEmitting = false;
        m_eEnd = PoolEnd::Done;
        m_pSink = &sink;

        const int nThreadCount
            = static_cast<int>(std::clamp<std::uint64_t>(nJobs, 1, std::max(nThreads, 1)));
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(nThreadCount));
        for (int i = 0; i < nThreadCount; ++i) {
            {
                std::lock_guard lock(m_mutex);
                ++m_nRunning;
            }
            try {
                threads.emplace_back([this, &makeWorker] { Serve(makeWorker); });
            } catch (const std::system_error &) {
                // The system has no more threads to give: the ones running share the jobs.
                std::lock_guard lock(m_mutex);
                --m_nRunning;
                if (threads.empty())
                    m_eEnd = PoolEnd::NoMemory;
                break;
            }
        }

        {
            std::unique_lock lock(m_mutex);
            while (m_nRunning > 0) {
                m_finished.wait_for(lock, tickPeriod);
                if (tick && m_nRunning > 0) {
                    lock.unlock();
                    tick(m_nDone.load());
                    lock.lock();
                }
            }
        }
        for (std::thread &thread : threads)
            thread.join();
        m_pSink = nullptr;
        return m_eEnd;
    }

    // The threads of the last run that got a worker.
    int Workers() const { return m_nWorkers; }

    // How many jobs from the oldest unfinished one on may be taken at any time.
    static std::uint64_t WindowFor(int nThreads)
    {
        return std::max<std::uint64_t>(64, 256 * static_cast<std::uint64_t>(std::max(nThreads, 1)));
    }

private:
    template<typename MakeWorker> void Serve(MakeWorker &makeWorker)
    {
        decltype(makeWorker()) pWorker;
        try {
            pWorker = makeWorker();
        } catch (const std::bad_alloc &) { }
        if (pWorker) {
            {
                std::lock_guard lock(m_mutex);
                ++m_nWorkers;
            }
            try {
                for (std::uint64_t nJob; Take(nJob);)
                    Finish(nJob, pWorker->Run(nJob));
            } catch (const std::bad_alloc &) {
                Stop(PoolEnd::NoMemory);
            }
            pWorker.reset();
        } else if (!m_bFewerWhenShort) {
            Stop(PoolEnd::NoMemory);
        }
        std::lock_guard lock(m_mutex);
        if (--m_nRunning == 0) {
            // The last thread out: with fewer allowed, jobs left over mean no thread had a worker.
            if (m_nWorkers == 0 && m_nNextTake < m_nJobs && m_eEnd == PoolEnd::Done)
                m_eEnd = PoolEnd::NoMemory;
            m_finished.notify_all();
        }
    }

    // Waits until the job after the last one taken fits in the window; false when none is left.
    bool Take(std::uint64_t &nJob)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] {
            return m_eEnd != PoolEnd::Done || m_nNextTake >= m_nJobs
                || m_nNextTake < m_nNextEmit + m_nWindow;
        });
        if (m_eEnd != PoolEnd::Done || m_nNextTake >= m_nJobs)
            return false;
        nJob = m_nNextTake++;
        return true;
    }

    // Stores the result, then hands on every result that is now next in order. One thread at a
    // time hands on, outside the lock, so that a slow sink never holds up the others' stores.
    void Finish(std::uint64_t nJob, Result &&result)
    {
        std::unique_lock lock(m_mutex);
        m_window[nJob % m_nWindow] = std::move(result);
        ++m_nDone;
        if (m_bEmitting)
            return;
        m_bEmitting = true;
        std::vector<std::pair<std::uint64_t, Result>> ready;
        for (;;) {
            for (std::optional<Result> *pSlot = &m_window[m_nNextEmit % m_nWindow];
                 pSlot->has_value(); pSlot = &m_window[m_nNextEmit % m_nWindow]) {
                ready.emplace_back(m_nNextEmit++, std::move(**pSlot));
                pSlot->reset();
            }
            if (ready.empty() || m_eEnd != PoolEnd::Done)
                break;
            m_space.notify_all();
            lock.unlock();
            bool bAccepted = true;
            for (const auto &[nReady, readyResult] : ready)
                if (bAccepted)
                    bAccepted = (*m_pSink)(nReady, readyResult);
            ready.clear();
            lock.lock();
            if (!bAccepted) {
                StopLocked(PoolEnd::Stopped);
                break;
            }
        }
        m_bEmitting = false;
    }

    void Stop(PoolEnd eEnd)
    {
        std::lock_guard lock(m_mutex);
        StopLocked(eEnd);
    }

    void StopLocked(PoolEnd eEnd)
    {
        if (m_eEnd == PoolEnd::Done)
            m_eEnd = eEnd;
        m_space.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_space; // a window slot came free, or the run stops
    std::condition_variable m_finished; // the last thread is done
    std::vector<std::optional<Result>> m_window; // job j waits in slot j % size
    std::uint64_t m_nWindow = 0;
    std::uint64_t m_nJobs = 0;
    std::uint64_t m_nNextTake = 0;
    std::uint64_t m_nNextEmit = 0;
    std::atomic<std::uint64_t> m_nDone = 0;
    int m_nRunning = 0;
    int m_nWorkers = 0;
    bool m_bFewerWhenShort = false;
    bool m_bEmitting = false;
    PoolEnd m_eEnd = PoolEnd::Done;
    const Sink *m_pSink = nullptr;
};
