/*
 * Packs seconds and frames into one word but computes on them separately in 64 bits, so that sums
 * cannot overflow before Pack clamps the seconds. Add and Subtract bring the frames into range at
 * the given rate first, because Pack merely masks them to five bits.
 */
#include "device/events/Timecode.h"

#include <cstdio>

namespace {

constexpr int FRAME_RATES[Timecode::FRAME_RATE_COUNT] = {24, 25, 30, 30, 30};

// A rate of 0 or less would divide by zero; such callers get one frame per second.
int64_t SafeFps(int fps) { return fps > 0 ? fps : 1; }

}  // namespace

int Timecode::FrameRate(int index)
{
    if (index < 0 || index >= FRAME_RATE_COUNT)
        return 30;
    return FRAME_RATES[index];
}

Timecode Timecode::Pack(int64_t seconds, int64_t frames)
{
    // Seconds are kept within what fits above the frame bits; frames within their five bits.
    const int64_t limit = INT32_MAX >> FRAME_BITS;
    if (seconds > limit)
        seconds = limit;
    if (seconds < -limit - 1)
        seconds = -limit - 1;
    // One second below zero with 24 frames becomes -32 | 24 = -8; Seconds() shifts that back to -1
    // and Frames() masks out 24.
    const auto high = static_cast<uint32_t>(static_cast<int32_t>(seconds)) << FRAME_BITS;
    return Timecode(static_cast<int32_t>(high | static_cast<uint32_t>(frames & FRAME_MASK)));
}

Timecode Timecode::Make(int hours, int minutes, int seconds, int frames)
{
    return Pack(int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds, frames);
}

std::string Timecode::Format() const
{
    const int32_t seconds = Seconds();
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d %02d", static_cast<int>(seconds / 3600), GetMinutes(),
                  static_cast<int>(seconds % 60), Frames());
    return text;
}

Timecode Timecode::Add(Timecode other, int fps) const
{
    const int64_t rate = SafeFps(fps);
    int64_t frames = int64_t{Frames()} + other.Frames();
    // At 25 fps, 1 s 20 plus 2 s 10 makes 30 frames: carry 1, 5 left, so 4 s 05.
    const int64_t carry = frames / rate;
    frames -= carry * rate;
    return Pack(int64_t{Seconds()} + other.Seconds() + carry, frames);
}

Timecode Timecode::Subtract(Timecode other, int fps) const
{
    const int64_t rate = SafeFps(fps);
    int64_t frames = int64_t{Frames()} - other.Frames();
    int64_t borrow = 0;
    // At 25 fps, 1 s 05 minus 10 frames gives -5, then 20 with one borrow: 0 s 20. A stored frame
    // number can reach 31, so at 24 fps two rounds may be needed.
    while (frames < 0) {
        frames += rate;
        ++borrow;
    }
    return Pack(int64_t{Seconds()} - other.Seconds() - borrow, frames);
}

int64_t Timecode::Milliseconds(int fps) const
{
    return int64_t{Seconds()} * 1000 + int64_t{Frames()} * 1000 / SafeFps(fps);
}

Timecode Timecode::FromMilliseconds(int64_t ms, int fps)
{
    const int64_t seconds = ms / 1000;
    const int64_t rest = ms % 1000;
    // At 25 fps a rest of 500 ms gives 12 frames, cut from 12.5.
    return Pack(seconds, SafeFps(fps) * rest / 1000);
}
