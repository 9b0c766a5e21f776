#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelFormatGaugeTimeTestLocal {

namespace {

TEST(KestrelGaugeTimeExpected, TextsMatchTheirDescription)
{
    const size_t lines = kestrelgroups::ForEachLine(kestrelgroups::IO_FILE, "time", [](const std::vector<std::string>& c) {
        if (c.at(0) != "E")
            return;
        const uint32_t seconds = static_cast<uint32_t>(std::stoul(c.at(2)));
        EXPECT_EQ(KestrelFormatGaugeTime(std::stoi(c.at(1)), seconds), c.at(3));
        // The same through a unit whose lock state is that value.
        expectedgroups::ValueDevice device(18);
        device.values[{0, 1, 10087}] = std::stoi(c.at(1));
        EXPECT_EQ(KestrelFormatGaugeTime(&device, seconds), c.at(3));
    });
    EXPECT_GT(lines, 40u);
    EXPECT_EQ(KestrelFormatGaugeTime(nullptr, 5), "--:--:--");
}

}  // namespace

}  // namespace KestrelFormatGaugeTimeTestLocal
