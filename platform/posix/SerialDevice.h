#pragma once
#include <cstdint>
#include <string>

// One serial line on termios, opened non-blocking and for this process only. The calls answer at
// once; nothing here waits except WaitWritable. Not thread-safe: the owner serialises its calls.
class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice() { Close(); }
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens the path for reading and writing, exclusively; false when it cannot be had.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Raw 8 data bits, no parity, one stop bit, no flow control of any kind, reads return at once.
    // False when the rate is not one the line supports or the system refuses the settings.
    bool SetupLine(int baud);
    // Raises or drops DTR; lines without modem control (pseudo-terminals) answer false.
    bool SetDtr(bool on);
    // Discards what waits in both directions.
    void Purge();

    // Bytes read (0 when none is there), or -1 on failure.
    int Read(uint8_t* buffer, int length);
    // Bytes taken (0 when the line takes none now), or -1 on failure.
    int Write(const uint8_t* buffer, int length);
    // Bytes still in the driver's output queue, or -1 when the line state cannot be read.
    int OutputQueueLength() const;
    // Waits up to `ms` for room to write; false on time-out or failure.
    bool WaitWritable(int ms) const;
    // Clears the line's error state; false when the line is gone.
    bool ClearError();

    // Whether a serial line lives at the path: a character device, and for a port of the serial
    // driver one with a UART behind it (the driver keeps nodes for ports that have none).
    static bool Exists(const std::string& path);

    // The speed code of a rate, 0 when termios has none for it.
    static unsigned SpeedCode(int baud);

private:
    int m_fd = -1;
};
