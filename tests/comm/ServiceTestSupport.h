#pragma once
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomService.h"
#include "platform/posix/TimeStamp.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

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
    for (int i = 0; i < 300; ++i) {
        const int r = service.checkConnect();
        if (r != 0)
            return r == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits up to `ms` of real time for `done`.
inline bool Eventually(const std::function<bool()>& done, int ms = 2000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace servicetest
