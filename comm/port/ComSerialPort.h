#pragma once
#include "comm/port/ComBasePort.h"
#include "platform/posix/SerialDevice.h"

class PortPathSource;

// A COM port: list index 0..23 is COM1..COM24, found through the COM-number-to-path mapping.
// Called under the owner's port mutex only; it has no thread of its own.
class ComSerialPort : public ComBasePort {
public:
    static constexpr int STALL_POLLS = 50;   // polls of 1 ms without progress before a write gives up

    explicit ComSerialPort(const PortPathSource& paths);
    ~ComSerialPort() override;

    // Opens COM(index+1) at `baud`; a port open with other values is closed first. True when open.
    bool Open(int index, int baud);
    bool SetupLine();
    void Close();
    bool IsOpen() const override { return m_device.IsOpen(); }

    bool ReadByte(uint8_t& byte) override;
    // Waits for the driver's output queue to drain, then writes every byte. A queue or a write
    // that makes no progress for more than STALL_POLLS polls closes the port and answers false.
    bool Write(const uint8_t* buffer, int length) override;
    void ClearLineError();

    int GetIndex() const { return m_index; }
    int GetBaudRate() const { return m_baud; }

private:
    // Polls `remaining` until it reaches 0; false when it stalls or fails (-1).
    template <typename Probe> bool WaitForProgress(Probe remaining);

    const PortPathSource& m_paths;
    SerialDevice m_device;
    int m_index = -1;   // -1 = none yet
    int m_baud = 0;     // 0 = none yet
};
