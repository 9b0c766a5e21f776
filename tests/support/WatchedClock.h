#pragma once
#include "platform/posix/BeatRunner.h"
#include "platform/posix/TickClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <sys/types.h>
#include <unistd.h>

// A manual clock, installed for its lifetime, that also counts per thread how often it is read.
// A test that must show that nothing happens before a time moves the clock on and then waits
// until the program's threads have looked at the new time, instead of sleeping in real time.
class WatchedClock : public ManualClock {
public:
    explicit WatchedClock(uint32_t start = 1000) : ManualClock(start) { TickClock::Install(this); }
    ~WatchedClock() override { TickClock::Install(nullptr); }
    WatchedClock(const WatchedClock&) = delete;
    WatchedClock& operator=(const WatchedClock&) = delete;

    // Any thread. The read is counted before the time is loaded, so a read counted after a
    // WaitForReaders began sees every Advance made before it. A pass the shared beat runner makes
    // for a task counts as the task thread's.
    uint32_t Milliseconds() override
    {
        {
            const pid_t acting = static_cast<pid_t>(BeatRunner::ActingFor());
            std::lock_guard<std::mutex> hold(m_mutex);
            ++m_reads[acting != 0 ? acting : gettid()];
        }
        m_readsChanged.notify_all();
        return ManualClock::Milliseconds();
    }

    // Waits in real time, at most `ms`, until every other thread that has read the clock and
    // still runs has read it `reads` more times. A task loop reads the clock at most twice per
    // pass, so three reads span a whole pass that began after the call: what the task decided on
    // the new time has been done. Only for threads that read the clock on every pass (an idle
    // time, a deadline); one that reads it only on events makes the wait run out: false.
    bool WaitForReaders(int reads = 3, int ms = 10000)
    {
        const pid_t self = gettid();
        std::unique_lock<std::mutex> hold(m_mutex);
        const std::map<pid_t, long> from = m_reads;
        const auto done = [&] {
            for (const auto& [tid, count] : from)
                if (tid != self && m_reads[tid] < count + reads && IsRunning(tid))
                    return false;
            return true;
        };
        // Re-checked every 10 ms as well: a reader may end without reading again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            m_readsChanged.wait_for(hold, std::chrono::milliseconds(10));
        }
        return true;
    }

    // Reads by one thread (its gettid()) so far.
    long ReadsBy(pid_t tid)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        const auto at = m_reads.find(tid);
        return at == m_reads.end() ? 0 : at->second;
    }

    // Moves the clock on by `ms` in steps of at most `step`, each one seen by a whole pass of the
    // thread `tid` (two reads of the clock, waited for in real time, at most 5 s a step).
    void AdvanceSeenBy(pid_t tid, uint32_t ms, uint32_t step)
    {
        while (ms > 0) {
            const uint32_t now = ms < step ? ms : step;
            Advance(now);
            ms -= now;
            const long reads = ReadsBy(tid);
            std::unique_lock<std::mutex> hold(m_mutex);
            m_readsChanged.wait_for(hold, std::chrono::seconds(5), [&] { return m_reads[tid] >= reads + 2; });
        }
    }

    // As AdvanceSeenBy, with `wake` called at every look (it wakes the thread `tid`), so that each
    // step's pass comes at once instead of on the thread's real-time beat. A step still lasts at
    // least 1/PACE of its length in real time: a peer that keeps time in real time (keepalives,
    // answers) never sees the clock run more than PACE times as fast as its own.
    static constexpr uint32_t PACE = 16;
    void AdvanceWokenBy(pid_t tid, uint32_t ms, uint32_t step, const std::function<void()>& wake)
    {
        while (ms > 0) {
            const auto began = std::chrono::steady_clock::now();
            const uint32_t now = ms < step ? ms : step;
            Advance(now);
            ms -= now;
            const long reads = ReadsBy(tid);
            const auto limit = began + std::chrono::seconds(5);
            std::unique_lock<std::mutex> hold(m_mutex);
            while (m_reads[tid] < reads + 2 && std::chrono::steady_clock::now() < limit) {
                hold.unlock();
                wake();
                hold.lock();
                m_readsChanged.wait_for(hold, std::chrono::milliseconds(1), [&] { return m_reads[tid] >= reads + 2; });
            }
            hold.unlock();
            std::this_thread::sleep_until(began + std::chrono::microseconds(uint64_t{now} * 1000 / PACE));
        }
    }

    // Runs `operation` on a thread of its own (the UI's) while the clock moves 10 ms per real ms,
    // until it returns; its result.
    bool AdvanceWhile(const std::function<bool()>& operation)
    {
        std::atomic<bool> done{false};
        bool result = false;
        std::thread ui([&] {
            result = operation();
            done = true;
        });
        while (!done) {
            Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ui.join();
        return result;
    }

private:
    static bool IsRunning(pid_t tid) { return access(("/proc/self/task/" + std::to_string(tid)).c_str(), F_OK) == 0; }

    std::mutex m_mutex;
    std::condition_variable m_readsChanged;
    std::map<pid_t, long> m_reads;   // guarded by m_mutex
};
