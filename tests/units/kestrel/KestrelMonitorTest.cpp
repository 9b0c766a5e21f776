#include "units/kestrel/KestrelMonitor.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelMonitorTestLocal {

namespace {

TEST(KestrelMonitor, SourceMetersAndTextBySource)
{
    const struct { int32_t source; int32_t firstMeter; const char* text; } cases[] = {
        {0, 54, "Src 1"}, {1, 70, "Src 2"}, {2, 86, "Src 3"},
        {-1, 62, ""},     // before the reading: the monitor out's meters
        {3, 62, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(KestrelMonitor::SourceMeterOf(c.source), c.firstMeter);
        EXPECT_EQ(KestrelMonitor::SourceText(c.source), c.text);
    }
}

}  // namespace

}  // namespace KestrelMonitorTestLocal
