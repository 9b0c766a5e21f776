#pragma once
#include "platform/posix/ITask.h"

#include <chrono>
#include <sys/resource.h>
#include <thread>

// A thread that does nothing but a linked task's wait between passes: the reference of the idle
// benches.
class IdleWaiter : public ITask {
public:
    explicit IdleWaiter(uint32_t waitMs) : m_waitMs(waitMs) {}
    ~IdleWaiter() override { Stop(); }
    int Act() override
    {
        while (!IsStopping())
            WaitEvent(nullptr, m_waitMs);
        return 0;
    }

    // The process's processor time so far, in milliseconds.
    static double CpuMs()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    }
    // The process's processor time over `seconds` of sleep, in percent of one core.
    static double IdlePercent(int seconds)
    {
        const double cpu0 = CpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu = CpuMs() - cpu0;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return 100.0 * cpu / wall;
    }

private:
    uint32_t m_waitMs;
};
