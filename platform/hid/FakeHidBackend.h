#pragma once
#include "platform/hid/HidBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ManualClock;

// HID interfaces that exist only in memory, for tests. A test adds units, feeds their input
// reports and reads what the program wrote; the program opens them through the same interface
// as hidapi. Safe from any thread.
class FakeHidBackend : public HidBackend {
public:
    // One simulated interface.
    class Unit {
    public:
        Unit(uint16_t vendorId, HidCaps caps) : m_vendorId(vendorId), m_caps(caps) {}

        uint16_t GetVendorId() const { return m_vendorId; }
        HidCaps GetCaps() const { return m_caps; }

        // Queues one input report (byte 0 the report id) for the program to read.
        void PushInput(const std::vector<uint8_t>& report);
        // The output reports written so far.
        std::vector<std::vector<uint8_t>> Written() const;
        std::vector<uint8_t> LastFeature() const;
        // Waits up to `ms` of real time until at least `count` output reports were written.
        bool WaitWritten(size_t count, int ms) const;
        int OpenHandles() const { return m_openHandles.load(); }
        size_t PendingInput() const;
        // The longest time-out a read of this unit was given so far, in ms.
        int LongestReadWait() const { return m_longestReadWait.load(); }

        // Failures on request.
        void FailOpen(bool fail) { m_failOpen.store(fail); }
        void FailWrites(bool fail) { m_failWrites.store(fail); }
        void FailReads(bool fail) { m_failReads.store(fail); }
        // Every write takes `ms` on `clock` before it completes (a stuck device).
        void StallWrites(ManualClock* clock, uint32_t ms);

        // Used by the open handles.
        int Read(uint8_t* report, int size, int timeoutMs);
        int Write(const uint8_t* report, int length);
        int Feature(const uint8_t* report, int length);
        bool Opening();
        void Closed() { m_openHandles.fetch_sub(1); }

    private:
        const uint16_t m_vendorId;
        const HidCaps m_caps;
        mutable std::mutex m_mutex;
        mutable std::condition_variable m_changed;
        std::deque<std::vector<uint8_t>> m_input;      // guarded by m_mutex
        std::vector<std::vector<uint8_t>> m_written;   // guarded by m_mutex
        std::vector<uint8_t> m_feature;                // guarded by m_mutex
        ManualClock* m_stallClock = nullptr;           // guarded by m_mutex
        uint32_t m_stallMs = 0;                        // guarded by m_mutex
        std::atomic<bool> m_failOpen{false};
        std::atomic<bool> m_failWrites{false};
        std::atomic<bool> m_failReads{false};
        std::atomic<int> m_openHandles{0};
        std::atomic<int> m_longestReadWait{0};
    };

    FakeHidBackend() = default;

    // Adds an interface at `path`; answers it for the test to drive.
    std::shared_ptr<Unit> AddUnit(const std::string& path, uint16_t vendorId, HidCaps caps);
    void RemoveUnit(const std::string& path);
    void SetAvailable(bool available) { m_available.store(available); }

    bool IsAvailable() const override { return m_available.load(); }
    std::vector<std::string> Enumerate(uint16_t vendorId) override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::shared_ptr<Unit>>> m_units;   // guarded by m_mutex
    std::atomic<bool> m_available{true};
};
