#pragma once
#include "comm/port/ComBasePort.h"
#include "platform/posix/ITask.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class HidBackend;
class HidDevice;

// A USB HID interface of a unit, carrying a byte stream in reports: byte 2 holds the payload
// length, the payload starts at byte 3. A thread of its own (Task) moves input reports into the
// receive ring and the send ring into output reports; the owner's calls (under its port mutex)
// touch only the rings. A write the device does not complete within WRITE_TIMEOUT_MS sets the
// failure flag and ends the thread; the next ReadByte or Write then closes the port.
class ComHidPort : public ComBasePort {
public:
    static constexpr int MAX_REPORT_LENGTH = 65;
    static constexpr int MAX_INPUT_PAYLOAD = 62;
    static constexpr int RING_SIZE = 10000;            // holds at most RING_SIZE - 1 bytes
    static constexpr uint32_t WRITE_TIMEOUT_MS = 500;
    static constexpr int READ_BURST = 32;              // input reports taken per pass before the send side's turn
    static constexpr int READ_WAIT_MS = 5;             // longest wait for input; also how soon the thread sees a stop or new bytes to send

    // The single-producer, single-consumer byte ring between the owner and the thread. Each index
    // is written by one side only.
    class Ring {
    public:
        bool Put(uint8_t byte);   // producer; false when full (the byte is dropped)
        // Producer: all the bytes become visible to the consumer at once, or none when they do not fit.
        bool Put(const uint8_t* bytes, int length);
        bool Get(uint8_t& byte);  // consumer; false when empty
        int Count() const;
        int Free() const { return RING_SIZE - 1 - Count(); }
        void Clear();             // only while neither side runs

    private:
        uint8_t m_bytes[RING_SIZE] = {};
        std::atomic<uint16_t> m_write{0};   // producer only
        std::atomic<uint16_t> m_read{0};    // consumer only
    };

    // The port's reader and writer thread.
    class Task : public ITask {
    public:
        explicit Task(ComHidPort& port) : ITask(PRIORITY_HIGHEST), m_port(port) {}
        int Act() override;

    private:
        ComHidPort& m_port;
    };

    explicit ComHidPort(HidBackend& backend);
    ~ComHidPort() override;

    bool Open(const std::string& path);
    bool Close();   // false when it was closed already
    bool IsOpen() const override { return m_device != nullptr; }

    bool ReadByte(uint8_t& byte) override;
    // Queues the bytes for the thread; false (nothing queued) when they do not all fit.
    bool Write(const uint8_t* buffer, int length) override;

    int GetInputReportLength() const { return m_inputLength; }
    int GetOutputReportLength() const { return m_outputLength; }
    bool HasFailed() const { return m_failed.load(std::memory_order_acquire); }

    // The thread's body; answers when the thread is asked to stop or the device failed.
    void Run();

    // The payload an input report of `length` bytes carries: its count (0..62, never beyond the
    // report) and where it starts (byte 3).
    static int GetInputPayload(const uint8_t* report, int length, const uint8_t*& payload);

private:
    void TakeInputReport(const uint8_t* report, int length);
    bool SendQueued();

    HidBackend& m_backend;
    std::unique_ptr<HidDevice> m_device;   // set and cleared by the owner while the thread is stopped
    std::unique_ptr<Task> m_task;          // owner only
    int m_inputLength = 0;                 // fixed while open
    int m_outputLength = 0;                // fixed while open
    std::atomic<bool> m_failed{false};     // set by the thread, cleared by the owner while it is stopped
    Ring m_receive;                        // filled by the thread, emptied by ReadByte
    Ring m_send;                           // filled by Write, emptied by the thread
};
