/*
 * Checks that a monitor starts hidden, is shown and hidden by page notifications, and places a row
 * of strips at a fixed step. The device is made inside a recording root and the monitor inside the
 * device, with a local theme set as current before any of them exists.
 */
#include "device/avocet/AvocetMonitor.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetMonitorTestLocal {

TEST(AvocetMonitor, ShownFollowsThePageAndRowsPlaceEightStrips)
{
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    RecordingRoot root;
    ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    AvocetDevice device(DEVICE_HERON, 0, "Hv_Heron");
    ASSERT_TRUE(device.Create(&root));
    AvocetMonitor monitor;
    ASSERT_TRUE(monitor.Create(&device, 40, 0, 62, 640, 300, &device));
    EXPECT_FALSE(monitor.IsShown());

    const struct {
        const char* name;
        intptr_t argument;
        bool shown;
    } steps[] = {{"activated", 1, true}, {"deactivated", 0, false}, {"activated again", 1, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        monitor.Notify(NOTIFY_PAGE_ACTIVE, &monitor, s.argument);
        EXPECT_EQ(monitor.IsShown(), s.shown);
    }

    AvocetMonitor::RowPlace row;
    row.x = 20;
    row.y = 10;
    row.stripWidth = 16;
    row.stripHeight = 120;
    row.step = 30;
    ASSERT_TRUE(monitor.CreateRow(1, row));
    // Index 1 was accepted just above, so 2 is the first index past the end, and a negative one is
    // refused as well.
    EXPECT_FALSE(monitor.CreateRow(2, row));
    EXPECT_FALSE(monitor.CreateRow(-1, row));
    for (int s = 0; s < AvocetMonitor::STRIPS; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(monitor.GetStrip(1, s).GetParent(), &monitor);
        // Strip s starts at x + step * s: strip 0 at 20, strip 1 at 50, strip 2 at 80.
        EXPECT_EQ(monitor.GetStrip(1, s).GetRect().left, 20 + 30 * s);
        EXPECT_EQ(monitor.GetStrip(0, s).GetParent(), nullptr);   // row 0 not made
    }
    // The current theme is a pointer to a local, so it is cleared before the function returns.
    device.Shutdown();
    UiTheme::SetCurrent(nullptr);
}

}  // namespace AvocetMonitorTestLocal
