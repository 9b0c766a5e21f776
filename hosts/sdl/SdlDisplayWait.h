#pragma once
#include "platform/posix/Event.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// What the window host looks at and waits on between messages: the display connection of its
// windows and a bell that other threads ring after posting a message to SDL's queue. SDL's event
// pump and its own wait read the connection on every look, even when nothing came; this looks
// without reading (the events the display library has already read, then whether the connection is
// readable), so that the host pumps SDL only when something may have come. UI thread only, except
// Ring. Apart from the host because the X11 headers clash with the toolkit's names.
class SdlDisplayWait {
public:
    SdlDisplayWait() = default;
    SdlDisplayWait(const SdlDisplayWait&) = delete;
    SdlDisplayWait& operator=(const SdlDisplayWait&) = delete;

    // Watches the display connection of `window` (an SDL_Window); false, watching nothing, when the
    // window is not on X11.
    bool Watch(void* window);
    // Watches a plain descriptor in the connection's place: readable counts as input.
    bool WatchDescriptor(int fd);
    bool IsWatching() const { return m_fd >= 0 && m_bell.IsValid(); }

    // True when input may be waiting: events the display library has read but nobody has taken,
    // or the connection readable. Reads nothing; true when nothing is watched. The connection
    // found quiet stays so for QUIET_FOR without another look: a pass of the loop looks several
    // times, and each look is a call into the system.
    bool InputMayWait() const;
    static constexpr std::chrono::microseconds QUIET_FOR{ 1000 };

    // Everything read off the connection so far is in the display library's queue, where
    // InputMayWait sees it, or is being handled: right after a flush (XFlush reads what the server
    // sent meanwhile into that queue), or just before SDL's pump reads the connection.
    void Settled();

    enum class Woken { TIMEOUT, INPUT, BELL };
    // Sends the requests the display library holds (when any were made since it last Settled:
    // sending reads too), then returns when input may be waiting (INPUT;
    // also a signal), SDL's queue holds an event or the bell rang (BELL), or after `ms` (< 0: no
    // limit). The bell is quiet again afterwards.
    Woken Wait(int32_t ms);
    // Any thread: ends the wait in progress; rings nothing while none is (the waiter looks at SDL's
    // queue before it sleeps).
    void Ring();

private:
    // The connection was found with nothing to read now.
    void Quiet() const;
    // Requests were made since the display library's queue last held all that was read (each
    // wait for a reply reads the connection, and may leave events where no look sees them).
    bool Requested() const;

    void* m_display = nullptr;   // the X11 Display, when watching one
    int m_fd = -1;
    unsigned long m_settled = 0;   // the display's next request number when its reads were last all queued
    mutable std::chrono::steady_clock::time_point m_quietAt{};   // when the connection was last found quiet
    mutable bool m_quiet = false;
    Event m_bell;
    std::atomic<bool> m_waiting{ false };
};
