#include "hosts/sdl/SdlDisplayWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>

namespace {

Display* Xdisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

bool SdlDisplayWait::Watch(void* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return false;
    m_display = info.info.x11.display;
    m_fd = ConnectionNumber(Xdisplay(m_display));
    return IsWatching();
}

bool SdlDisplayWait::WatchDescriptor(int fd)
{
    m_display = nullptr;
    m_fd = fd;
    return IsWatching();
}

bool SdlDisplayWait::InputMayWait() const
{
    if (!IsWatching())
        return true;
    if (m_display && XEventsQueued(Xdisplay(m_display), QueuedAlready) > 0)
        return true;
    if (m_quiet && std::chrono::steady_clock::now() - m_quietAt < QUIET_FOR)
        return false;
    pollfd connection{ m_fd, POLLIN, 0 };
    if (poll(&connection, 1, 0) != 0)   // an error too: the pump reports it
        return true;
    Quiet();
    return false;
}

void SdlDisplayWait::Quiet() const
{
    m_quiet = true;
    m_quietAt = std::chrono::steady_clock::now();
}

bool SdlDisplayWait::Requested() const
{
    return m_display && XNextRequest(Xdisplay(m_display)) != m_settled;
}

void SdlDisplayWait::Settled()
{
    if (m_display)
        m_settled = XNextRequest(Xdisplay(m_display));
    m_quiet = false;
}

SdlDisplayWait::Woken SdlDisplayWait::Wait(int32_t ms)
{
    if (!IsWatching())
        return Woken::INPUT;
    // Sending may read what the server sent meanwhile, so it goes before the looks.
    if (Requested()) {
        XFlush(Xdisplay(m_display));
        Settled();
    }
    m_waiting.store(true);
    // A message posted before the flag was up is in the queue by now; one posted after rings.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        m_waiting.store(false);
        return Woken::BELL;
    }
    if (m_display && XEventsQueued(Xdisplay(m_display), QueuedAlready) > 0) {
        m_waiting.store(false);
        return Woken::INPUT;
    }
    pollfd fds[2] = { { m_fd, POLLIN, 0 }, { m_bell.Fd(), POLLIN, 0 } };
    const int n = poll(fds, 2, ms < 0 ? -1 : ms);
    m_waiting.store(false);
    if (fds[1].revents & POLLIN)
        m_bell.Reset();
    if (n >= 0 && fds[0].revents == 0)
        Quiet();
    else
        m_quiet = false;
    if (n < 0)   // a signal, which SDL's pump turns into an event, or a broken connection it reports
        return Woken::INPUT;
    if (n == 0)
        return Woken::TIMEOUT;
    return fds[0].revents ? Woken::INPUT : Woken::BELL;
}

void SdlDisplayWait::Ring()
{
    if (m_waiting.exchange(false))
        m_bell.Set();
}
