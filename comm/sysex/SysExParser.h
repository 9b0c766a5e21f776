#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Reassembles MIDI messages from a byte stream: System Exclusive messages (kept while they have at
// most 9999 bytes before their F7; real-time bytes inside them change nothing, an undefined status
// F4/F5 or a tune request F6 abandons them) and channel messages with running status, of which the
// Control Changes are delivered. One instance per task, fed on the task's thread only.
class SysExParser {
public:
    static constexpr size_t BUFFER_SIZE = 10000;
    static constexpr size_t MAX_BEFORE_END = BUFFER_SIZE - 1;   // bytes of a message before its F7

    class Sink {
    public:
        virtual ~Sink() = default;
        // A complete message, F0 .. F7 inclusive; the bytes live until the next Feed.
        virtual void OnSysEx(std::span<const uint8_t> message) = 0;
        virtual void OnControlChange(uint8_t channel, uint8_t controller, uint8_t value) = 0;
    };

    void Feed(std::span<const uint8_t> bytes, Sink& sink);
    void Reset();

    uint8_t GetRunningStatus() const { return m_status; }

private:
    void FeedStatus(uint8_t b, Sink& sink);
    void FeedData(uint8_t b, Sink& sink);

    uint8_t m_status = 0;   // running status, 0 = none
    size_t m_count = 0;     // bytes collected for the current message
    std::array<uint8_t, BUFFER_SIZE> m_buffer{};
};
