// The speaker picture's cells: every channel of every format where the layout puts it, with the
// channel's name beside it, and nothing for channels a format does not have.
#include "units/kestrel/speaker_sets/SpeakerGrid.h"

#include "units/kestrel/KestrelChannels.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>
#include <utility>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerGridTestLocal {

namespace {

// A channel's index in its list is its channel number, so the order of the entries matters as much
// as their cells: in format 4, index 3 is "Sub" at column 1, row 1.
struct Placed {
    const char* name;
    int32_t column, row;
};

TEST(SpeakerGrid, EveryChannelOfEveryFormatInItsCell)
{
    const struct {
        int32_t format;
        std::vector<Placed> channels;
    } cases[] = {
        {0, {{"C", 1, 0}}},
        {1, {{"L", 0, 0}, {"R", 1, 0}}},
        {2, {{"L", 0, 0}, {"R", 1, 0}, {"Sub", 2, 0}}},
        {3, {{"L", 0, 0}, {"R", 1, 0}, {"SbL", 0, 1}, {"SbR", 1, 1}}},
        {4, {{"L", 0, 0}, {"R", 2, 0}, {"C", 1, 0}, {"Sub", 1, 1}, {"BL", 0, 1}, {"BR", 2, 1}}},
        {5, {{"L", 0, 0}, {"R", 2, 0}, {"C", 1, 0}, {"SbL", 0, 2}, {"SbR", 2, 2}, {"BL", 0, 1}, {"BR", 2, 1}}},
        {6, {{"L", 0, 0}, {"R", 2, 0}, {"C", 1, 0}, {"Sub", 1, 1}, {"BL", 0, 2}, {"BR", 2, 2}, {"SL", 0, 1},
             {"SR", 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        // The list's length decides below which channels must be absent, so a count that disagrees
        // ends the whole test here.
        ASSERT_EQ(static_cast<int32_t>(c.channels.size()), kestrel::GetFormatChannelCount(c.format));
        // Fresh for each format, since different formats may use the same cell.
        std::set<std::pair<int32_t, int32_t>> taken;
        // Runs to 8 whatever the format, so Mono also checks that channels 1 to 7 are refused;
        // format 6 fills all eight.
        for (int32_t ch = 0; ch < 8; ++ch) {
            SCOPED_TRACE("channel " + std::to_string(ch));
            // No layout has a negative cell, so a refused call that still wrote to its output
            // would show.
            SpeakerGrid::Cell cell{-7, -7};
            const bool has = SpeakerGrid::CellOf(c.format, ch, cell);
            if (ch >= static_cast<int32_t>(c.channels.size())) {
                EXPECT_FALSE(has);
                EXPECT_EQ(cell, (SpeakerGrid::Cell{-7, -7}));
                continue;
            }
            const Placed& want = c.channels[static_cast<size_t>(ch)];
            ASSERT_TRUE(has);
            EXPECT_STREQ(kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SET, c.format, ch), want.name);
            EXPECT_EQ(cell, (SpeakerGrid::Cell{want.column, want.row}));
            // The insert reports false when an earlier channel of this format already took the
            // cell.
            EXPECT_TRUE(taken.insert({cell.column, cell.row}).second) << "two channels in one cell";
        }
    }
}

TEST(SpeakerGrid, PlacesOnEachUsersPitchAndRefusesWhatIsNotThere)
{
    // Left, top, column step, row step: SR of 7.1 in column 2, row 1 lands at 17 + 2 * 118 = 253,
    // 280 + 34 = 314.
    const SpeakerGrid::Pitch page{17, 280, 118, 34};
    const SpeakerGrid::Pitch wizard{7, 66, 119, 65};
    const struct {
        const char* name;
        SpeakerGrid::Pitch pitch;
        int32_t format, channel;
        bool placed;
        // For refused cases this is the starting value of the output, which must come back
        // unchanged.
        SpeakerGrid::Point at;
    } cases[] = {
        {"page, 7.1 SR", page, 6, 7, true, {17 + 236, 280 + 34}},
        {"page, Mono C in the middle of the front row", page, 0, 0, true, {17 + 118, 280}},
        {"wizard, 5.2 SbR", wizard, 5, 4, true, {7 + 238, 66 + 130}},
        {"wizard, 2.2 SbL", wizard, 3, 2, true, {7, 66 + 65}},
        {"a channel past Stereo's", page, 1, 2, false, {-1, -1}},
        {"a negative channel", page, 6, -1, false, {-1, -1}},
        {"channel 8", page, 6, 8, false, {-1, -1}},
        {"a format past 7.1", page, 7, 0, false, {-1, -1}},
        {"a negative format", page, -1, 0, false, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a point from the case before cannot pass for this one's.
        SpeakerGrid::Point at{-1, -1};
        EXPECT_EQ(SpeakerGrid::PlaceOf(c.pitch, c.format, c.channel, at), c.placed);
        EXPECT_EQ(at, c.at);
    }
}

}  // namespace

}  // namespace SpeakerGridTestLocal
