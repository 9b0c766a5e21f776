/*
 * Checks how RateClockBox turns mute, master, rate code, lock state and measured frequency into a
 * text, a filled flag and a colour, one table row for each combination.
 */
#include "units/ibis/IbisMonitor.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace IbisMonitorTestLocal {

namespace {

TEST(IbisMonitorClock, TextAndFillByMuteMasterLockAndFrequency)
{
    constexpr UiColor AMBER = AvocetUnitMonitor::AMBER, RED = AvocetUnitMonitor::RED;
    // Mute wins over the rest. With master 1 the text follows the rate code, so rate 4 reads 96.0
    // although kHz is 0.0. With master 0 it follows the measured kHz: 47.9996 rounds to 48.0,
    // while 0, 200 and negative values leave the text empty.
    const struct { const char* name; int32_t mute, master, rate, lock; double kHz; const char* text; bool filled; UiColor fill; } cases[] = {
        { "muted", 1, 1, 4, 1, 48.0, "Bypassed", true, AMBER },
        { "internal 96", 0, 1, 4, 0, 0.0, "Internal 96.0", false, 0 },
        { "internal 44.1", 0, 1, 2, 2, 44.1, "Internal 44.1", false, 0 },
        { "internal without lock is red", 0, 1, 3, 1, 0.0, "Internal 48.0", true, RED },
        { "external 48 locked", 0, 0, 3, 2, 48.0, "External 48.0", false, 0 },
        { "freewheeling", 0, 0, 3, 3, 47.9996, "Freewheel 48.0", true, RED },
        { "no lock", 0, 0, 3, 1, 44.1, "No Lock 44.1", true, RED },
        { "not applicable", 0, 0, 3, 0, 48.0, " 48.0", false, 0 },
        { "no frequency", 0, 0, 3, 2, 0.0, "", false, 0 },
        { "200 kHz is out", 0, 0, 3, 2, 200.0, "", false, 0 },
        { "a negative frequency", 0, 0, 3, 2, -48.0, "", false, 0 },
        { "a lock the unit does not have", 0, 0, 3, 4, 48.0, "", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AvocetUnitMonitor::Box box = AvocetUnitMonitor::RateClockBox(c.mute, c.master, c.rate, c.lock, c.kHz);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.filled, c.filled);
        // An unfilled box has no colour to compare, so the 0 in those rows is only a filler.
        if (c.filled)
            EXPECT_EQ(box.fill, c.fill);
    }
}

}  // namespace

}  // namespace IbisMonitorTestLocal
