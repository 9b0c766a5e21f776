#pragma once
#include <atomic>
#include <cstdint>

// The program's fixed ports. Code reads them here; tests that run several programs side by side
// move them with the setters, the one place where they change.
class NetPorts {
public:
    static constexpr uint16_t DISCOVERY = 17;      // discovery inquiry, UDP
    static constexpr uint16_t METER = 5017;        // local meter port, UDP
    static constexpr uint16_t FILE_TRANSFER = 21;  // processors' file-transfer service, TCP

    static uint16_t Discovery() { return s_discovery.load(std::memory_order_relaxed); }
    static uint16_t Meter() { return s_meter.load(std::memory_order_relaxed); }
    static uint16_t FileTransfer() { return s_fileTransfer.load(std::memory_order_relaxed); }

    static void SetDiscovery(uint16_t port) { s_discovery.store(port); }
    static void SetMeter(uint16_t port) { s_meter.store(port); }
    static void SetFileTransfer(uint16_t port) { s_fileTransfer.store(port); }
    static void Reset();

private:
    static std::atomic<uint16_t> s_discovery;
    static std::atomic<uint16_t> s_meter;
    static std::atomic<uint16_t> s_fileTransfer;
};
