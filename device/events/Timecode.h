#pragma once
#include <compare>
#include <cstdint>
#include <string>

// A time of day as one signed 32-bit word: the frame number in bits 0-4, whole seconds since
// midnight above them. A difference of two codes may be negative; no arithmetic wraps at midnight.
class Timecode {
public:
    static constexpr int FRAME_BITS = 5;
    static constexpr int32_t FRAME_MASK = 31;
    static constexpr int32_t SECONDS_PER_DAY = 86400;
    static constexpr int FRAME_RATE_COUNT = 5;

    constexpr Timecode() = default;
    constexpr explicit Timecode(int32_t value) : m_value(value) {}

    // Frames per second for a frame-rate index 0..4 (24, 25, 30, 30, 30); other indexes read as 30.
    static int FrameRate(int index);

    static Timecode Make(int hours, int minutes, int seconds, int frames);
    void Set(int hours, int minutes, int seconds, int frames) { *this = Make(hours, minutes, seconds, frames); }

    constexpr int32_t Value() const { return m_value; }
    constexpr int32_t Seconds() const { return m_value >> FRAME_BITS; }
    constexpr int Frames() const { return static_cast<int>(m_value & FRAME_MASK); }
    int GetMinutes() const { return static_cast<int>((Seconds() / 60) % 60); }

    // "H:MM:SS FF".
    std::string Format() const;

    // The sum and the difference at `fps` frames per second; frames carry into seconds.
    Timecode Add(Timecode other, int fps) const;
    Timecode Subtract(Timecode other, int fps) const;

    // Milliseconds since midnight at `fps` frames per second (negative for a negative code).
    int64_t Milliseconds(int fps) const;
    // The code for a millisecond count at `fps` frames per second, frames truncated.
    static Timecode FromMilliseconds(int64_t ms, int fps);

    constexpr auto operator<=>(const Timecode&) const = default;

private:
    static Timecode Pack(int64_t seconds, int64_t frames);

    int32_t m_value = 0;
};
