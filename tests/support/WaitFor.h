#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Waits in real time, for tests whose other side is a thread or a process of its own, until
// `condition` holds (checked every `pollMs`, 5 ms unless told); its last answer once `ms` have
// passed. A condition may do a step of work of its own each time (tick a tree, move a clock on).
inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000, int pollMs = 5)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return condition();
}

// As WaitFor, waking `task` (a thread of the program) at every look: a task whose clock stands
// still would otherwise make its next pass only on its real-time beat, and the condition waits
// for what its passes take in (a unit's replies, a reading's stages).
template <class Task>
bool WaitForWoken(Task& task, const std::function<bool()>& condition, int ms = 10000, int pollMs = 5)
{
    return WaitFor(
        [&] {
            task.Wake();
            return condition();
        },
        ms, pollMs);
}
