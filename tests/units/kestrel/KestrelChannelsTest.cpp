/*
 * Checks the channel names, sub-channel flags and channel counts against the "channels" lines of
 * the IO expectation file. ForEachLine selects and splits the lines, and the lambda picks the
 * check by the first cell: C for the three names, S for the flag and the count.
 */
#include "units/kestrel/KestrelChannels.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelChannelsTestLocal {

namespace {

TEST(KestrelChannelsExpected, NamesMatchTheirDescription)
{
    const size_t lines = kestrelgroups::ForEachLine(kestrelgroups::IO_FILE, "channels", [](const std::vector<std::string>& c) {
        // A cell past the line's end reads as an empty name, where c.at() would throw.
        const auto cell = [&c](size_t i) { return i < c.size() ? c[i] : std::string(); };
        if (c.at(0) == "C") {
            const int32_t kind = std::stoi(c.at(1)), format = std::stoi(c.at(2)), channel = std::stoi(c.at(3));
            EXPECT_EQ(kestrel::GetChannelShortName(kind, format, channel), cell(4));
            EXPECT_EQ(kestrel::GetChannelName(kind, format, channel), cell(5));
            EXPECT_EQ(kestrel::GetChannelLongName(kind, format, channel), cell(6));
        } else if (c.at(0) == "S") {
            const int32_t format = std::stoi(c.at(1)), channel = std::stoi(c.at(2));
            EXPECT_EQ(kestrel::IsSubChannel(format, channel), c.at(3) == "1");
            EXPECT_EQ(kestrel::GetFormatChannelCount(format), std::stoi(c.at(4)));
        } else {
            ADD_FAILURE() << "unknown line";
        }
    });
    // A group without lines would fail no check, so the count proves that the lambda ran.
    EXPECT_GT(lines, 700u);
}

}  // namespace

}  // namespace KestrelChannelsTestLocal
