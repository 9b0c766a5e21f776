#include "platform/posix/Event.h"

#include "platform/posix/TickClock.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace {

uint64_t MonotonicMs()
{
    return TickClock::System().Milliseconds();
}

}  // namespace

Event::Event()
{
    Create();
}

Event::~Event()
{
    Close();
}

bool Event::Create()
{
    if (m_fd < 0)
        m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return m_fd >= 0;
}

void Event::Set()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    // A full counter (never reached in practice) still reads as signalled.
    [[maybe_unused]] ssize_t n = write(m_fd, &one, sizeof one);
}

void Event::Reset()
{
    if (m_fd < 0)
        return;
    uint64_t value = 0;
    [[maybe_unused]] ssize_t n = read(m_fd, &value, sizeof value);  // non-blocking: clears the counter
}

void Event::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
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
    constexpr int MAX_EVENTS = 8;
    if (count <= 0 || count > MAX_EVENTS)
        return -1;
    pollfd fds[MAX_EVENTS];
    int index[MAX_EVENTS];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (events[i] && events[i]->m_fd >= 0) {
            fds[n] = pollfd{events[i]->m_fd, POLLIN, 0};
            index[n] = i;
            ++n;
        }
    }
    if (n == 0)
        return -1;
    const uint64_t start = MonotonicMs();
    for (;;) {
        int timeout = -1;
        if (ms != INFINITE_WAIT) {
            const uint64_t spent = MonotonicMs() - start;
            timeout = spent >= ms ? 0 : static_cast<int>(ms - spent);
        }
        const int r = poll(fds, static_cast<nfds_t>(n), timeout);
        if (r > 0) {
            for (int i = 0; i < n; ++i)
                if (fds[i].revents & POLLIN)
                    return index[i];
            return -1;
        }
        if (r == 0)
            return -1;
        if (errno != EINTR)
            return -1;
    }
}
