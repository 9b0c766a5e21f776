#pragma once
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomService.h"
#include "platform/posix/TimeStamp.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"

#include <cstring>
#include <functional>
#include <sys/ioctl.h>

// Helpers of the service tests that run against the network simulator.
namespace servicetest {

constexpr uint32_t SIM_ADDRESS = 0x7F000002;   // 127.0.0.2, the simulator's first device

inline DiscoveryReply Record(uint32_t type, uint16_t port, uint32_t flags = 0)
{
    DiscoveryReply r;
    r.serviceType = type;
    r.port = port;
    r.flags = flags;
    std::strncpy(r.name, "Sim1_Condor_1", sizeof r.name - 1);
    return r;
}

// Connects without waitConnect's pauses on the program's tick, which a test's manual clock holds.
inline bool ConnectNow(HvcomService& service)
{
    if (!service.servConnect())
        return false;
    int result = 0;
    WaitFor([&] { return (result = service.checkConnect()) != 0; }, 3000);
    return result == 1;
}

// Waits up to `ms` of real time for `done`.
inline bool Eventually(const std::function<bool()>& done, int ms = 2000)
{
    return WaitFor(done, ms);
}

// A service whose socket the test may look into.
template <class Service>
class Peeking : public Service {
public:
    using Service::Service;
    // Bytes that have reached the socket and wait unread.
    int UnreadBytes() const
    {
        int n = 0;
        return this->m_socket != HV_INVALID_SOCKET && ioctl(this->m_socket, FIONREAD, &n) == 0 ? n : 0;
    }
};

// Moves the clock on by `ms` and returns once the service's tasks have acted on the new time and
// the simulator has logged whatever they sent: what has not come by then did not happen at that time.
inline bool PassTime(WatchedClock& clock, NetSim& sim, uint32_t ms)
{
    clock.Advance(ms);
    if (!clock.WaitForReaders())
        return false;
    return sim.Settle();
}

}  // namespace servicetest
