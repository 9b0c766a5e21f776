#include "units/kestrel/main_page/SpeakerLayout.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerLayoutTestLocal {

namespace {

using namespace kestrel;

// The speaker map of every set format, as the description lays the 13 buttons out; a format above
// 6 lays out as 7.1 and a negative one shows nothing.
TEST(SpeakerLayout, SpeakerMapAndRoomByFormat)
{
    constexpr int X = NO_CHANNEL;
    const struct { const char* name; int32_t format; int room; int map[SPEAKER_BUTTONS]; } cases[] = {
        { "Mono", 0, 237, {0, X, X, X, X, X, X, X, X, X, X, X, X} },
        { "Stereo", 1, 237, {X, X, 0, 1, X, X, X, X, X, X, X, X, X} },
        { "2.1", 2, 237, {X, X, 0, 1, X, X, X, X, X, X, 2, X, X} },
        { "2.2", 3, 237, {X, X, 0, 1, X, X, X, X, X, X, X, 2, 3} },
        { "5.1", 4, 238, {2, X, 0, 1, X, X, 4, 5, X, X, 3, X, X} },
        { "5.2", 5, 238, {2, X, 0, 1, X, X, 5, 6, X, X, X, 3, 4} },
        { "7.1", 6, 240, {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X} },
        { "above 7.1", 9, 240, {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X} },
        { "negative", -1, 0, {X, X, X, X, X, X, X, X, X, X, X, X, X} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomImageOf(c.format), c.room);
        for (int b = 0; b < SPEAKER_BUTTONS; ++b)
            EXPECT_EQ(SpeakerChannel(c.format, b), c.map[b]) << "button " << b;
        EXPECT_EQ(SpeakerChannel(c.format, SPEAKER_BUTTONS), X);
        EXPECT_EQ(SpeakerChannel(c.format, -1), X);
    }
}

}  // namespace

}  // namespace SpeakerLayoutTestLocal
