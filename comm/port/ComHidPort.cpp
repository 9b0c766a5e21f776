/*
 * Carries a byte stream over HID reports, with a thread between the device and two lock-free
 * rings. Write fills m_send, which SendQueued packs into output reports; TakeInputReport unpacks
 * input reports into m_receive for ReadByte. On a failure the thread only sets m_failed and leaves
 * its loop, and the closing is left to the owner's side. Open must have the device, the report
 * lengths and the rings ready before the thread starts, and Close must stop the thread before the
 * device goes.
 */
#include "comm/port/ComHidPort.h"

#include "platform/hid/HidBackend.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"

#include <cstring>
#include <vector>

// ---- Ring

bool ComHidPort::Ring::Put(uint8_t byte)
{
    return Put(&byte, 1);
}

bool ComHidPort::Ring::Put(const uint8_t* bytes, int length)
{
    if (length < 0 || length > Free())
        return false;
    int w = m_write.load(std::memory_order_relaxed);
    for (int i = 0; i < length; ++i) {
        m_bytes[w] = bytes[i];
        w = w + 1 == RING_SIZE ? 0 : w + 1;
    }
    // The index is published once, after all the bytes are in place. The release pairs with the
    // acquire in Get and Count, so the consumer never sees an index ahead of its bytes.
    m_write.store(static_cast<uint16_t>(w), std::memory_order_release);
    return true;
}

bool ComHidPort::Ring::Get(uint8_t& byte)
{
    const uint16_t r = m_read.load(std::memory_order_relaxed);
    if (r == m_write.load(std::memory_order_acquire))
        return false;
    byte = m_bytes[r];
    m_read.store(static_cast<uint16_t>(r + 1 == RING_SIZE ? 0 : r + 1), std::memory_order_release);
    return true;
}

int ComHidPort::Ring::Count() const
{
    const int w = m_write.load(std::memory_order_acquire);
    const int r = m_read.load(std::memory_order_acquire);
    // When the write index has wrapped, one ring length is added: w = 5 and r = 9990 give 15
    // bytes. Equal indexes mean empty, which is why one slot stays unused.
    return w >= r ? w - r : w + RING_SIZE - r;
}

void ComHidPort::Ring::Clear()
{
    m_write.store(0);
    m_read.store(0);
}

// ---- Task

int ComHidPort::Task::Act()
{
    m_port.Run();
    return 0;
}

// ---- Port

ComHidPort::ComHidPort(HidBackend& backend) : m_backend(backend)
{
}

ComHidPort::~ComHidPort()
{
    Close();
}

bool ComHidPort::Open(const std::string& path)
{
    if (IsOpen())
        return true;
    m_device = m_backend.Open(path);
    if (!m_device)
        return false;
    const HidCaps caps = m_device->GetCaps();
    // An output report must carry at least one payload byte (6 bytes of it are not payload), and
    // an input report must reach its length byte.
    if (caps.inputReportLength > MAX_REPORT_LENGTH || caps.outputReportLength > MAX_REPORT_LENGTH ||
        caps.inputReportLength < 3 || caps.outputReportLength < 7) {
        m_device.reset();
        return false;
    }
    m_inputLength = caps.inputReportLength;
    m_outputLength = caps.outputReportLength;
    // A device that declares a feature report must accept one, zero-filled, or the port does not
    // open.
    if (caps.featureReportLength > 0) {
        std::vector<uint8_t> feature(static_cast<size_t>(caps.featureReportLength), 0);
        if (m_device->SendFeatureReport(feature.data(), caps.featureReportLength) < 0) {
            m_device.reset();
            return false;
        }
    }
    // Run reads m_task, so the pointer is set before Start. The rings can be cleared here because
    // no thread uses them yet.
    m_task = std::make_unique<Task>(*this);
    m_failed.store(false);
    m_receive.Clear();
    m_send.Clear();
    ResetIdentityScan();
    if (!m_task->Start()) {
        m_task.reset();
        m_device.reset();
        return false;
    }
    return true;
}

bool ComHidPort::Close()
{
    if (!IsOpen())
        return false;
    // The thread uses m_device without a lock, so it is stopped first.
    if (m_task) {
        m_task->Stop();
        m_task.reset();
    }
    m_device.reset();
    m_failed.store(false);
    ResetIdentityScan();
    return true;
}

bool ComHidPort::ReadByte(uint8_t& byte)
{
    if (HasFailed()) {
        Close();
        return false;
    }
    if (!IsOpen())
        return false;
    return m_receive.Get(byte);
}

bool ComHidPort::Write(const uint8_t* buffer, int length)
{
    if (!IsOpen())
        return false;
    if (HasFailed()) {
        Close();
        return false;
    }
    if (length == -1)
        length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(buffer)));
    // One write goes into the ring whole, so its bytes leave together when they fit one report.
    return m_send.Put(buffer, length);   // the thread looks at the send ring at least every READ_WAIT_MS
}

int ComHidPort::GetInputPayload(const uint8_t* report, int length, const uint8_t*& payload)
{
    payload = nullptr;
    if (!report || length < 3)
        return 0;
    // The length byte is believed only as far as the report reaches.
    int n = report[2];
    if (n > MAX_INPUT_PAYLOAD)
        n = MAX_INPUT_PAYLOAD;
    // A 10-byte report that claims 20 payload bytes yields 7, as three bytes precede the payload.
    if (n > length - 3)
        n = length - 3;
    payload = report + 3;
    return n;
}

void ComHidPort::TakeInputReport(const uint8_t* report, int length)
{
    const uint8_t* payload = nullptr;
    const int n = GetInputPayload(report, length, payload);
    for (int i = 0; i < n; ++i)
        m_receive.Put(payload[i]);   // a full ring drops the byte
}

bool ComHidPort::SendQueued()
{
    uint8_t report[MAX_REPORT_LENGTH];
    // A 65-byte report leaves room for 59 bytes, so 130 queued bytes leave as 59, 59 and 12. The
    // minimum length of 7 checked in Open keeps the room at 1 or more; with 0 the loop below would
    // never empty the ring.
    const int room = m_outputLength - 6;
    while (m_send.Count() > 0) {
        std::memset(report, 0, sizeof report);
        int n = 0;
        uint8_t b = 0;
        while (n < room && m_send.Get(b))
            report[3 + n++] = b;
        report[2] = static_cast<uint8_t>(n);
        const TimeStamp start(TickClock::NowMs());
        const int written = m_device->WriteReport(report, m_outputLength);
        // A write that succeeds but takes longer than the limit counts as a failure too.
        if (written < 0 || start.Elapsed() > WRITE_TIMEOUT_MS)
            return false;
    }
    return true;
}

void ComHidPort::Run()
{
    uint8_t report[MAX_REPORT_LENGTH];
    while (!m_task->IsStopping() && !HasFailed()) {
        if (!SendQueued()) {
            m_failed.store(true, std::memory_order_release);
            break;
        }
        // Bytes queued since SendQueued returned make the read below return at once, so they need
        // not wait out READ_WAIT_MS.
        const int wait = m_send.Count() > 0 ? 0 : READ_WAIT_MS;
        // Take what has arrived, a burst at a time; then the send side gets its turn.
        int n = m_device->ReadReport(report, m_inputLength, wait);
        for (int taken = 0; n > 0; ) {
            TakeInputReport(report, n);
            if (++taken == READ_BURST)
                break;
            n = m_device->ReadReport(report, m_inputLength, 0);
        }
        if (n < 0) {   // the device is gone
            m_failed.store(true, std::memory_order_release);
            break;
        }
    }
}
