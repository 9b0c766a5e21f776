/*
 * Checks the packed time code value, whole seconds above five bits of frames, and the arithmetic
 * that carries between the two. The frame rate is not part of the value, so sums and conversions
 * are told it.
 */
#include "device/events/Timecode.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace TimecodeTestLocal {

namespace {

TEST(Timecode, PacksSecondsAboveFiveFrameBits)
{
    EXPECT_EQ(Timecode::Make(23, 59, 59, 29).Value(), (86399 << 5) | 29);
    const Timecode t = Timecode::Make(10, 30, 25, 12);
    // 10:30:25 is 37825 s, and 37825 * 32 + 12 = 1210412.
    EXPECT_EQ(t.Value(), 1210412);
    EXPECT_EQ(t.Seconds(), 37825);
    EXPECT_EQ(t.Frames(), 12);
    EXPECT_EQ(t.GetMinutes(), 30);
    EXPECT_EQ(t.Format(), "10:30:25 12");
    EXPECT_EQ(Timecode().Format(), "0:00:00 00");
}

TEST(Timecode, FrameRateTable)
{
    const int expected[] = {24, 25, 30, 30, 30};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Timecode::FrameRate(i), expected[i]);
    // An index outside the table answers 30 instead of failing.
    EXPECT_EQ(Timecode::FrameRate(-1), 30);
    EXPECT_EQ(Timecode::FrameRate(5), 30);
}

TEST(Timecode, AddAndSubtractCarryFrames)
{
    struct Case {
        const char* name;
        Timecode a, b;
        int fps;
        Timecode sum, difference;
    };
    // The second case borrows when subtracting: 3 - 4 frames is one short, so a second turns into
    // 30 frames and 29 remain. The last sum reaches 24:00:00, as Add does not reduce to a day.
    const Case cases[] = {
        {"carry at 25", Timecode::Make(0, 0, 1, 20), Timecode::Make(0, 0, 0, 10), 25, Timecode::Make(0, 0, 2, 5),
         Timecode::Make(0, 0, 1, 10)},
        {"no carry", Timecode::Make(1, 0, 0, 3), Timecode::Make(0, 0, 5, 4), 30, Timecode::Make(1, 0, 5, 7),
         Timecode::Make(0, 59, 54, 29)},
        {"exact frame rate carries", Timecode::Make(0, 0, 0, 12), Timecode::Make(0, 0, 0, 12), 24,
         Timecode::Make(0, 0, 1, 0), Timecode::Make(0, 0, 0, 0)},
        {"no wrap at midnight", Timecode::Make(23, 59, 59, 29), Timecode::Make(0, 0, 0, 1), 30,
         Timecode::Make(24, 0, 0, 0), Timecode::Make(23, 59, 59, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Add(c.b, c.fps), c.sum) << c.a.Add(c.b, c.fps).Format();
        EXPECT_EQ(c.a.Subtract(c.b, c.fps), c.difference) << c.a.Subtract(c.b, c.fps).Format();
    }
}

TEST(Timecode, DifferenceMayBeNegative)
{
    const Timecode d = Timecode::Make(0, 0, 1, 0).Subtract(Timecode::Make(0, 0, 2, 5), 25);
    EXPECT_LT(d, Timecode());
    // Frames stay positive and the seconds round down, so adding the subtrahend back restores the
    // first time.
    EXPECT_EQ(d.Seconds(), -2);   // -2 s + 20 frames = -1 s 5 frames
    EXPECT_EQ(d.Frames(), 20);
    EXPECT_EQ(d.Add(Timecode::Make(0, 0, 2, 5), 25), Timecode::Make(0, 0, 1, 0));
}

TEST(Timecode, MillisecondsBothWays)
{
    EXPECT_EQ(Timecode::Make(0, 0, 3, 12).Milliseconds(25), 3480);
    EXPECT_EQ(Timecode::FromMilliseconds(3480, 25), Timecode::Make(0, 0, 3, 12));
    // 999 ms at 30 fps is 29.97 frames, cut to 29 so that it does not spill into the next second.
    EXPECT_EQ(Timecode::FromMilliseconds(3999, 30), Timecode::Make(0, 0, 3, 29));
}

}  // namespace

}  // namespace TimecodeTestLocal
