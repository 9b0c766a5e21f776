/*
 * Simulates HID interfaces with shared units that a test and the program's handles both hold.
 * Input reports pushed by the test wait in a queue until a handle reads them; written reports are
 * collected for the test to inspect. One condition variable per unit announces both directions, so
 * pushes and writes wake all waiters and each rechecks its own condition. The backend's lock
 * guards the list of units, while each unit has its own lock for its reports.
 */
#include "platform/hid/FakeHidBackend.h"

#include "platform/posix/TickClock.h"

#include <chrono>
#include <cstring>

namespace {

// A thin handle that forwards to its unit. Its shared pointer keeps the unit alive after
// RemoveUnit, and its destructor takes back the count that Opening added.
class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidBackend::Unit> unit) : m_unit(std::move(unit)) {}
    ~FakeHidDevice() override { m_unit->Closed(); }

    HidCaps GetCaps() const override { return m_unit->GetCaps(); }
    int ReadReport(uint8_t* report, int size, int timeoutMs) override { return m_unit->Read(report, size, timeoutMs); }
    int WriteReport(const uint8_t* report, int length) override { return m_unit->Write(report, length); }
    int SendFeatureReport(const uint8_t* report, int length) override { return m_unit->Feature(report, length); }

private:
    std::shared_ptr<FakeHidBackend::Unit> m_unit;
};

}  // namespace

void FakeHidBackend::Unit::PushInput(const std::vector<uint8_t>& report)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_input.push_back(report);
    }
    // Notifying after the lock is released lets a woken reader take the mutex at once.
    m_changed.notify_all();
}

std::vector<std::vector<uint8_t>> FakeHidBackend::Unit::Written() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_written;
}

size_t FakeHidBackend::Unit::PendingInput() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_input.size();
}

std::vector<uint8_t> FakeHidBackend::Unit::LastFeature() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_feature;
}

bool FakeHidBackend::Unit::WaitWritten(size_t count, int ms) const
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // The predicate is tested before waiting, so reports written earlier count and no wake-up is
    // missed.
    return m_changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return m_written.size() >= count; });
}

void FakeHidBackend::Unit::StallWrites(ManualClock* clock, uint32_t ms)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // The clock is borrowed and has to outlive its use here; passing null ends the stall.
    m_stallClock = clock;
    m_stallMs = ms;
}

int FakeHidBackend::Unit::Read(uint8_t* report, int size, int timeoutMs)
{
    if (m_failReads.load())
        return -1;
    // Raises the recorded maximum without a lock. A failed exchange reloads `longest`, so the loop
    // retries or stops: if 50 is to be stored and another thread has just stored 80, 50 > 80 is
    // false and 80 stays.
    for (int longest = m_longestReadWait.load(); timeoutMs > longest;)
        if (m_longestReadWait.compare_exchange_weak(longest, timeoutMs))
            break;
    std::unique_lock<std::mutex> hold(m_mutex);
    // With a time-out of 0 the wait is skipped and an empty queue answers 0 at once.
    if (m_input.empty() && timeoutMs > 0)
        m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return !m_input.empty(); });
    if (m_input.empty())
        return 0;
    const std::vector<uint8_t> next = std::move(m_input.front());
    m_input.pop_front();
    // A report longer than the buffer is cut, and the rest is lost because the report has already
    // left the queue: 64 bytes read into a buffer of 20 answer 20.
    const int n = static_cast<int>(next.size()) < size ? static_cast<int>(next.size()) : size;
    std::memcpy(report, next.data(), static_cast<size_t>(n));
    return n;
}

int FakeHidBackend::Unit::Write(const uint8_t* report, int length)
{
    // A refused write records nothing and does not advance the stall clock.
    if (m_failWrites.load())
        return -1;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // The clock moves before the report is stored, so whoever sees the report also sees the
        // time it took. m_mutex is held meanwhile and is not recursive, so nothing run by Advance
        // may call back into this unit's locking methods.
        if (m_stallClock)
            m_stallClock->Advance(m_stallMs);
        m_written.emplace_back(report, report + length);
    }
    m_changed.notify_all();
    return length;
}

int FakeHidBackend::Unit::Feature(const uint8_t* report, int length)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_feature.assign(report, report + length);
    return length;
}

bool FakeHidBackend::Unit::Opening()
{
    if (m_failOpen.load())
        return false;
    // Counted only for opens that succeed, since a refused one creates no handle whose destructor
    // would call Closed.
    m_openHandles.fetch_add(1);
    return true;
}

std::shared_ptr<FakeHidBackend::Unit> FakeHidBackend::AddUnit(const std::string& path, uint16_t vendorId, HidCaps caps)
{
    auto unit = std::make_shared<Unit>(vendorId, caps);
    std::lock_guard<std::mutex> hold(m_mutex);
    m_units.emplace_back(path, unit);
    return unit;
}

void FakeHidBackend::RemoveUnit(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    for (auto it = m_units.begin(); it != m_units.end(); ++it) {
        if (it->first == path) {
            // Erasing invalidates the iterator, so the loop has to end here.
            m_units.erase(it);
            return;
        }
    }
}

std::vector<std::string> FakeHidBackend::Enumerate(uint16_t vendorId)
{
    std::vector<std::string> paths;
    if (!IsAvailable())
        return paths;
    std::lock_guard<std::mutex> hold(m_mutex);
    for (const auto& [path, unit] : m_units) {
        if (unit->GetVendorId() == vendorId)
            paths.push_back(path);
    }
    return paths;
}

std::unique_ptr<HidDevice> FakeHidBackend::Open(const std::string& path)
{
    if (!IsAvailable())
        return nullptr;
    std::shared_ptr<Unit> unit;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        for (const auto& [p, u] : m_units) {
            if (p == path)
                unit = u;
        }
    }
    if (!unit || !unit->Opening())
        return nullptr;
    return std::make_unique<FakeHidDevice>(unit);
}
