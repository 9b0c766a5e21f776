#pragma once
#include <atomic>
#include <cstdint>

// An unnamed manual-reset event on an eventfd: it stays signalled until Reset, and its descriptor
// can be polled together with sockets and other events. Created unsignalled.
class Event {
public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Create();          // (re)creates the descriptor when it was closed; true when usable
    // Setting an event that is set already costs no call into the system (an event nobody
    // resets, or that one receiver sets many times before it is taken, writes once).
    void Set();
    void Reset();
    void Close();
    bool IsSet() const;
    bool IsValid() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Tells this descriptor apart from any other the process had or will have under its number: a
    // new one for each descriptor Create makes. 0 while closed.
    uint64_t Serial() const { return m_serial; }
    // A serial never given before and never 0: for each descriptor Create makes, and for any other
    // descriptor that must be told apart the same way (a link's socket; see BeatRunner::Client).
    static uint64_t NewSerial();

    // Waits up to `ms` (UINT32_MAX: no limit) for the event; true when signalled. Does not reset.
    bool Wait(uint32_t ms) const;

    // Waits for the first of `count` events (null entries are skipped). When several are signalled
    // the earliest in the list wins. Answers its index, or -1 on time-out or failure. Resets nothing.
    static int WaitAny(Event* const* events, int count, uint32_t ms);

    static constexpr uint32_t INFINITE_WAIT = UINT32_MAX;

private:
    int m_fd = -1;
    uint64_t m_serial = 0;
    // True from a Set that wrote the descriptor until the next Reset: a Set then has nothing to
    // write. Never true while the descriptor is unsignalled for good (see Reset).
    std::atomic<bool> m_written{ false };
};
