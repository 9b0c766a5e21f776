/*
 * Checks time stamps taken from a 32-bit tick counter that wraps to zero. Order is judged by the
 * distance between two stamps, not by their plain values, so it holds across the wrap as long as
 * they are less than half the range apart. One test steers a manual clock over the wrap, another
 * uses the real one.
 */
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace TimeStampTestLocal {

TEST(TimeStamp, ComparesAcrossTheWrap)
{
    // With a = 5 and b = 0xFFFFFFF0, a - b wraps to 21, so a is later although its number is
    // smaller. At exactly half the range the distance is the same both ways; the rows fix that the
    // smaller number then counts as the later.
    const struct { const char* name; uint32_t a, b; bool after, laterOrEqual, before; } cases[] = {
        { "equal",                    5,          5,          false, true,  false },
        { "a wrapped past b",         5,          0xFFFFFFF0, true,  true,  false },
        { "b wrapped past a",         0xFFFFFFF0, 5,          false, false, true  },
        { "plain later",              1000,       999,        true,  true,  false },
        { "plain earlier",            999,        1000,       false, false, true  },
        { "half way, a smaller",      0,          0x80000000, true,  true,  false },
        { "half way, a larger",       0x80000000, 0,          false, false, true  },
        { "just under half, a larger",0x7FFFFFFF, 0,          true,  true,  false },
        { "just over half, a larger", 0x80000001, 0,          false, false, true  },
        { "zero and max",             0,          0xFFFFFFFF, true,  true,  false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeStamp(c.a).IsAfter(TimeStamp(c.b)), c.after);
        EXPECT_EQ(TimeStamp(c.a).IsLaterOrEqual(TimeStamp(c.b)), c.laterOrEqual);
        EXPECT_EQ(TimeStamp(c.a).IsBefore(TimeStamp(c.b)), c.before);
    }
}

TEST(TimeStamp, NowReadsTheInstalledClock)
{
    ScopedManualClock clock(0xFFFFFF00);
    TimeStamp start;
    // Now() both returns the tick and stores it in the stamp, which the comparisons below rely on.
    EXPECT_EQ(start.Now(), 0xFFFFFF00u);
    clock.Advance(0x200);   // across the wrap
    TimeStamp later;
    later.Now();
    EXPECT_EQ(later.Value(), 0x100u);
    EXPECT_TRUE(later.IsAfter(start));
    // Elapsed() measures from the stored tick to the clock's present one: 0x100 - 0xFFFFFF00 wraps
    // to 0x200, the amount advanced.
    EXPECT_EQ(start.Elapsed(), 0x200u);
}

TEST(TimeStamp, SystemClockMovesForward)
{
    TimeStamp a;
    a.Now();
    SleepMs(20);
    TimeStamp b;
    b.Now();
    EXPECT_TRUE(b.IsAfter(a));
    // Asks for less than the 20 ms slept, to leave room for the clock's granularity.
    EXPECT_GE(b.Value() - a.Value(), 15u);
}

}  // namespace TimeStampTestLocal
