#pragma once
#include "tests/support/TestProcess.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Runs tests/sim/net_device.py, the simulated processors, for one test: started with the given
// options, steered through its control socket, and read back through its log.
class NetSim {
public:
    NetSim() = default;
    ~NetSim();
    NetSim(const NetSim&) = delete;
    NetSim& operator=(const NetSim&) = delete;

    // The simulator's script (HELM_NET_SIM overrides the one in the source tree); empty when missing.
    static std::string Script();

    // Another simulator of tests/sim that speaks the same command line (avocet_unit.py); before Start.
    void UseScript(const std::string& name) { m_scriptName = name; }

    // Starts it and waits for its READY line. Adds --control and --log of its own.
    bool Start(const std::vector<std::string>& options);
    void Stop();

    // Freezes every simulated device at once (the process stops) or lets them go on.
    bool Freeze(bool on) { return m_process.Pause(on); }

    // The service ports of device `device` (1-based) by service name ("midi", "hvmsg", ...).
    uint16_t Port(int device, const std::string& service) const;
    uint16_t DiscoveryPort(int device) const { return Port(device, "disc"); }

    // One control line; answers the simulator's reply line ("OK ..." / "ERR ...").
    std::string Command(const std::string& line);
    // Two control round trips: whatever reached the simulator's sockets before the call has been
    // handled and logged after it (its loop reads every ready socket in one pass).
    bool Settle();

    // The log's lines so far.
    std::vector<std::string> LogLines() const;
    // Waits up to `ms` of real time for a log line containing every one of `parts`; answers it or "".
    std::string WaitForLog(const std::vector<std::string>& parts, int ms) const;
    int CountLog(const std::vector<std::string>& parts) const;

private:
    TestProcess m_process;
    std::string m_scriptName;
    std::string m_dir;
    std::string m_control;
    std::string m_log;
    std::map<int, std::map<std::string, uint16_t>> m_ports;
};
