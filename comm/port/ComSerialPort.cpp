/*
 * Runs a COM port on a serial device and detects a line that has stopped taking output. Open turns
 * the index into a path, sets up the line and raises DTR. Write first lets earlier output drain,
 * then sends its own bytes in as many pieces as the driver takes. A stall closes the port, while
 * an error in reading or sending closes it only when ClearLineError cannot clear it; after that,
 * calls fail until Open succeeds again.
 */
#include "comm/port/ComSerialPort.h"

#include "comm/port/PortPathSource.h"
#include "platform/posix/TimeStamp.h"

#include <cstring>

ComSerialPort::ComSerialPort(const PortPathSource& paths) : m_paths(paths)
{
}

ComSerialPort::~ComSerialPort()
{
    Close();
}

bool ComSerialPort::Open(int index, int baud)
{
    if (index != m_index || baud != m_baud)
        Close();
    if (IsOpen())
        return true;
    // Kept even when the opening below fails; SetupLine takes its rate from m_baud.
    m_index = index;
    m_baud = baud;
    if (index < 0 || index >= 24)
        return false;
    if (!m_device.Open(m_paths.GetComPortPath(index + 1)))
        return false;
    if (!SetupLine()) {
        Close();
        return false;
    }
    m_device.SetDtr(true);   // lines without modem control have no DTR to raise
    ResetIdentityScan();
    return true;
}

bool ComSerialPort::SetupLine()
{
    return m_device.SetupLine(m_baud);
}

void ComSerialPort::Close()
{
    if (!IsOpen())
        return;
    m_device.SetDtr(false);
    m_device.Purge();
    m_device.Close();
    ResetIdentityScan();
}

bool ComSerialPort::ReadByte(uint8_t& byte)
{
    if (!IsOpen())
        return false;
    if (m_device.Read(&byte, 1) == 1)
        return true;
    // A line with no byte to give comes through here as well, not just a failed read.
    ClearLineError();
    return false;
}

void ComSerialPort::ClearLineError()
{
    if (IsOpen() && !m_device.ClearError())
        Close();
}

// The probe does the waiting itself; this loop only compares its answers. Any change restarts the
// count, and the 51st unchanged poll in a row gives up.
template <typename Probe> bool ComSerialPort::WaitForProgress(Probe remaining)
{
    int last = remaining();
    int unchanged = 0;
    while (last != 0) {
        if (last < 0)
            return false;
        const int now = remaining();
        if (now == last) {
            if (++unchanged > STALL_POLLS)
                return false;
        } else {
            unchanged = 0;
        }
        last = now;
    }
    return true;
}

bool ComSerialPort::Write(const uint8_t* buffer, int length)
{
    if (!IsOpen())
        return false;
    if (length == -1)
        length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(buffer)));
    if (length < 0)
        return false;

    // A message never goes out interleaved with the one before it.
    const bool drained = WaitForProgress([this] {
        const int queued = m_device.OutputQueueLength();
        if (queued > 0)
            SleepMs(1);
        return queued;
    });
    if (!drained) {
        Close();
        return false;
    }

    int done = 0;
    bool failed = false;
    // Each poll offers the driver what is left: if it takes 60 of 100 bytes, the probe answers 40
    // and the next poll resumes at byte 60.
    const bool written = WaitForProgress([&] {
        if (done < length) {
            const int n = m_device.Write(buffer + done, length - done);
            if (n < 0) {
                failed = true;
                return -1;
            }
            done += n;
            if (done < length)
                m_device.WaitWritable(1);
        }
        return length - done;
    });
    if (written)
        return true;
    if (failed)
        ClearLineError();
    else
        Close();   // the line takes nothing any more
    return false;
}
