#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Waits in real time, for tests whose other side is a thread or a process of its own, until
// `condition` holds (checked every 5 ms); its last answer once `ms` have passed.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}
