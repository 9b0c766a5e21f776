/*
 * Answers from two constant tables which channel a speaker button stands for and which room
 * drawing a set format uses. Both lookups go through LayoutFormat first, which keeps the row index
 * inside the tables.
 */
#include "units/kestrel/main_page/SpeakerLayout.h"

#include "units/kestrel/KestrelChannels.h"

#include <algorithm>

namespace kestrel {
namespace {

constexpr int32_t X = NO_CHANNEL;
// Speaker buttons: centre, rear centre, front L/R, side L/R, surround L/R, back L/R, sub, sub 1/2.
constexpr int32_t kSpeakerMap[SET_FORMATS][SPEAKER_BUTTONS] = {
    {0, X, X, X, X, X, X, X, X, X, X, X, X},   // Mono
    {X, X, 0, 1, X, X, X, X, X, X, X, X, X},   // Stereo
    {X, X, 0, 1, X, X, X, X, X, X, 2, X, X},   // 2.1
    {X, X, 0, 1, X, X, X, X, X, X, X, 2, 3},   // 2.2
    {2, X, 0, 1, X, X, 4, 5, X, X, 3, X, X},   // 5.1
    {2, X, 0, 1, X, X, 5, 6, X, X, X, 3, 4},   // 5.2
    {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X},   // 7.1
};
constexpr int32_t kRoomImages[SET_FORMATS] = {237, 237, 237, 237, 238, 238, 240};

}  // namespace

int32_t LayoutFormat(int32_t format)
{
    if (format < 0)
        return -1;
    return std::min(format, SET_FORMATS - 1);
}

int32_t SpeakerChannel(int32_t format, int32_t button)
{
    const int32_t f = LayoutFormat(format);
    if (f < 0 || button < 0 || button >= SPEAKER_BUTTONS)
        return NO_CHANNEL;
    // In 5.2 (format 5) button 6, surround left, gives channel 5, and sub buttons 11 and 12 give 3
    // and 4; button 10, the single sub, has no channel there.
    return kSpeakerMap[f][button];
}

int32_t RoomImageOf(int32_t format)
{
    const int32_t f = LayoutFormat(format);
    return f < 0 ? 0 : kRoomImages[f];
}

}  // namespace kestrel
