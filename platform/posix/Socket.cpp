/*
 * Wraps the system's IPv4 socket calls so that callers see host-order addresses, plain byte
 * counts, and -1 or false on failure. Failed system calls go through Fail, which saves errno in
 * t_lastError, where HvLastError finds it on the same thread even after later calls have changed
 * errno. The send and receive functions repeat a call that a signal interrupted, and the Wait
 * functions use poll to tell whether a socket is ready. The adapter list, parser and formatter at
 * the end share the host-order form.
 */
#include "platform/posix/Socket.h"

#include "platform/posix/Event.h"
#include "platform/posix/TickClock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

thread_local int t_lastError = 0;

sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

// Must come right after the failed call, before anything else can change errno. It always answers
// -1, so Fail() == 0 in the bool functions saves the code and yields false in one expression.
int Fail()
{
    t_lastError = errno;
    return -1;
}

}  // namespace

bool HvInitNetwork()
{
    return true;
}

void HvCleanupNetwork()
{
}

HvSocket HvCreateTcpSocket()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0)
        Fail();
    return s < 0 ? HV_INVALID_SOCKET : s;
}

HvSocket HvCreateUdpSocket()
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0)
        Fail();
    return s < 0 ? HV_INVALID_SOCKET : s;
}

bool HvSetBroadcast(HvSocket s)
{
    const int on = 1;
    return setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 || Fail() == 0;
}

bool HvSetNoDelay(HvSocket s)
{
    const int on = 1;
    return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 || Fail() == 0;
}

bool HvSetReuseAddr(HvSocket s)
{
    const int on = 1;
    return setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 || Fail() == 0;
}

bool HvSetNonBlocking(HvSocket s)
{
    const int flags = fcntl(s, F_GETFL, 0);
    // The old flags are read first because F_SETFL replaces the whole set; O_NONBLOCK alone would
    // drop the others.
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
        return Fail() == 0;
    return true;
}

bool HvBind(HvSocket s, uint32_t address, uint16_t port)
{
    // Address 0 is INADDR_ANY, which binds on all local addresses. Port 0 lets the system pick a
    // port, which HvLocalAddress can then tell.
    const sockaddr_in sa = MakeAddress(address, port);
    return bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 || Fail() == 0;
}

bool HvConnect(HvSocket s, uint32_t address, uint16_t port)
{
    const sockaddr_in sa = MakeAddress(address, port);
    for (;;) {
        if (connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0)
            return true;
        if (errno != EINTR)
            return Fail() == 0;
    }
}

int HvBytesAvailable(HvSocket s)
{
    int n = 0;
    if (ioctl(s, FIONREAD, &n) < 0)
        return Fail();
    return n;
}

int HvReceive(HvSocket s, void* buffer, int length)
{
    if (length < 0)
        return -1;
    for (;;) {
        const ssize_t n = recv(s, buffer, static_cast<size_t>(length), 0);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EINTR)
            return Fail();
    }
}

int HvSend(HvSocket s, const void* buffer, int length)
{
    if (length < 0)
        return -1;
    for (;;) {
        // A stream socket may take fewer bytes than offered; the caller must send the rest itself.
        const ssize_t n = send(s, buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EINTR)
            return Fail();
    }
}

int HvReceiveUDP(HvSocket s, void* buffer, int length, uint32_t* fromAddress, uint16_t* fromPort)
{
    if (length < 0)
        return -1;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    for (;;) {
        const ssize_t n = recvfrom(s, buffer, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&sa), &len);
        if (n >= 0) {
            if (fromAddress)
                *fromAddress = ntohl(sa.sin_addr.s_addr);
            if (fromPort)
                *fromPort = ntohs(sa.sin_port);
            return static_cast<int>(n);
        }
        if (errno != EINTR)
            return Fail();
    }
}

int HvReceiveUDPMany(HvSocket s, HvDatagram* datagrams, int count)
{
    constexpr int MOST = 64;
    if (count <= 0 || !datagrams) {
        errno = EINVAL;
        return -1;
    }
    // The stack arrays hold 64 entries: a count of 100 takes at most 64, and the caller calls
    // again for the rest.
    count = count < MOST ? count : MOST;
    mmsghdr messages[MOST];
    iovec parts[MOST];
    sockaddr_in from[MOST];
    for (int i = 0; i < count; ++i) {   // only the entries the call may fill
        messages[i] = mmsghdr{};
        // Each message points straight at the caller's buffer, which must stay valid during the
        // call. A negative capacity cast to size_t would turn huge, so it becomes 0.
        parts[i].iov_base = datagrams[i].data;
        parts[i].iov_len = datagrams[i].capacity > 0 ? static_cast<size_t>(datagrams[i].capacity) : 0;
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &from[i];
        messages[i].msg_hdr.msg_namelen = sizeof from[i];
    }
    for (;;) {
        // MSG_DONTWAIT makes even a blocking socket return with what is already queued.
        const int n = recvmmsg(s, messages, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? Fail() : 0;
        // Only the first n entries were filled; the others keep their old length and sender.
        for (int i = 0; i < n; ++i) {
            datagrams[i].length = static_cast<int>(messages[i].msg_len);
            datagrams[i].fromAddress = ntohl(from[i].sin_addr.s_addr);
            datagrams[i].fromPort = ntohs(from[i].sin_port);
        }
        return n;
    }
}

int HvSendUDP(HvSocket s, const void* buffer, int length, uint32_t address, uint16_t port)
{
    if (length < 0)
        return -1;
    const sockaddr_in sa = MakeAddress(address, port);
    for (;;) {
        const ssize_t n = sendto(s, buffer, static_cast<size_t>(length), MSG_NOSIGNAL,
                                 reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EINTR)
            return Fail();
    }
}

// Ends both directions but keeps the descriptor, so a thread blocked in a TCP receive comes back
// before HvCloseSocket gives the number up for reuse.
void HvShutdown(HvSocket s)
{
    if (s != HV_INVALID_SOCKET)
        shutdown(s, SHUT_RDWR);
}

void HvCloseSocket(HvSocket s)
{
    if (s != HV_INVALID_SOCKET)
        close(s);
}

int HvWaitWritable(HvSocket s)
{
    if (s == HV_INVALID_SOCKET)
        return -1;
    pollfd p{s, POLLOUT, 0};
    const int r = poll(&p, 1, 0);
    if (r < 0)
        return Fail();
    if (r == 0)
        return 0;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        int err = 0;
        socklen_t len = sizeof err;
        // Reading SO_ERROR also clears it, so the code must be saved here or it is lost. A refused
        // connect arrives this way, leaving ECONNREFUSED in t_lastError.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
            return Fail();
        if (err != 0 || (p.revents & POLLNVAL)) {
            t_lastError = err != 0 ? err : EBADF;
            return -1;
        }
    }
    return (p.revents & POLLOUT) ? 1 : 0;
}

int HvWaitReadable(HvSocket s)
{
    if (s == HV_INVALID_SOCKET)
        return -1;
    pollfd p{s, POLLIN, 0};
    const int r = poll(&p, 1, 0);
    if (r < 0)
        return Fail();
    if (p.revents & POLLNVAL)
        return -1;
    // An error or hang-up also counts as readable, so the next receive call can report it.
    return r > 0 ? 1 : 0;
}

int HvWaitSocketOrEvent(HvSocket s, bool write, const Event* event, uint32_t ms)
{
    pollfd fds[2];
    nfds_t n = 0;
    const bool haveSocket = s != HV_INVALID_SOCKET;
    if (haveSocket)
        fds[n++] = pollfd{s, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const bool haveEvent = event && event->Fd() >= 0;
    if (haveEvent)
        fds[n++] = pollfd{event->Fd(), POLLIN, 0};
    if (n == 0)
        return -1;
    const uint32_t start = TickClock::System().Milliseconds();
    for (;;) {
        // Worked out anew on each pass so that signals do not stretch the wait: with ms 100 and an
        // interruption after 30, poll gets 70. The unsigned difference stays right across a wrap
        // of the counter.
        const uint32_t spent = TickClock::System().Milliseconds() - start;
        const int timeout = spent >= ms ? 0 : static_cast<int>(ms - spent);
        const int r = poll(fds, n, timeout);
        if (r == 0)
            return 0;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Fail();
        }
        // The event was added last, so it sits at n - 1 with or without a socket. It is tested
        // first and wins when both are ready.
        if (haveEvent && (fds[n - 1].revents & POLLIN))
            return 2;
        if (haveSocket && fds[0].revents)
            return (fds[0].revents & POLLNVAL) ? -1 : 1;
        return 0;
    }
}

int HvLastError()
{
    return t_lastError;
}

bool HvLocalAddress(HvSocket s, uint32_t* address, uint16_t* port)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) < 0)
        return Fail() == 0;
    if (address)
        *address = ntohl(sa.sin_addr.s_addr);
    if (port)
        *port = ntohs(sa.sin_port);
    return true;
}

bool HvReadAdapters(std::vector<HvAdapter>& out)
{
    out.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) < 0)
        return Fail() == 0;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An entry may have no address, and other families would not fit the sockaddr_in casts
        // below.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_netmask)
            continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const char* name = a->ifa_name ? a->ifa_name : "";
        bool seen = false;
        for (const HvAdapter& known : out)
            seen = seen || known.name == name;
        if (seen)
            continue;   // only the adapter's first address counts
        HvAdapter adapter;
        adapter.name = name;
        adapter.address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        adapter.mask = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
        out.push_back(adapter);
    }
    freeifaddrs(list);
    return true;
}

uint32_t ParseIpAddress(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    uint32_t result = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (*p != '.')
                return 0;
            ++p;
        }
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '+')
            ++p;
        if (*p < '0' || *p > '9')
            return 0;
        uint32_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            // Checked after each digit, so a long run of digits ends before it can overflow.
            // Leading zeros stay decimal: 010 is 10.
            if (value > 255)
                return 0;
            ++p;
        }
        result = (result << 8) | value;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    return *p == '\0' ? result : 0;
}

std::string FormatIpAddress(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}
