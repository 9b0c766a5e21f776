#include "platform/posix/Event.h"

#include "platform/posix/BeatWait.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

Event::Event()
{
    Create();
}

Event::~Event()
{
    Close();
}

uint64_t Event::NewSerial()
{
    static std::atomic<uint64_t> made{0};
    return made.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Event::Create()
{
    if (m_fd < 0) {
        m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        m_written.store(false);
        m_serial = m_fd >= 0 ? NewSerial() : 0;
    }
    return m_fd >= 0;
}

void Event::Set()
{
    if (m_fd < 0 || m_written.exchange(true))
        return;
    const uint64_t one = 1;
    // A full counter (never reached in practice) still reads as signalled.
    [[maybe_unused]] ssize_t n = write(m_fd, &one, sizeof one);
}

void Event::Reset()
{
    if (m_fd < 0)
        return;
    m_written.store(false);
    uint64_t value = 0;
    [[maybe_unused]] ssize_t n = read(m_fd, &value, sizeof value);  // non-blocking: clears the counter
    // A Set on another thread between the two may have written what the read took, while it
    // found the flag up: it is written again, so that the event is not left unsignalled with the
    // flag up (every later Set would then write nothing).
    if (m_written.load()) {
        const uint64_t one = 1;
        n = write(m_fd, &one, sizeof one);
    }
}

void Event::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
        m_serial = 0;
    }
}

bool Event::IsSet() const
{
    return Wait(0);
}

bool Event::Wait(uint32_t ms) const
{
    Event* self = const_cast<Event*>(this);
    return WaitAny(&self, 1, ms) == 0;
}

int Event::WaitAny(Event* const* events, int count, uint32_t ms)
{
    return BeatWait::WaitAnyUntil(events, count, BeatWait::DeadlineAfterMs(ms));
}
