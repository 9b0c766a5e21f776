#include "algorithms/dynamics/JadeEqBands.h"

#include "algorithms/dynamics/ParamGroupJade.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// This file's own names, apart from those of the files compiled with it.
namespace JadeEqBandsTestLocal {

namespace {

// The band rows agree with the group's band id table, and a channel reads only its own block:
// channel 2's bands are drawn from ids 116..147 whatever channel 1 holds.
TEST(JadeEqBandsTest, EachChannelReadsItsOwnBands)
{
    const auto bands = JadeEqBands::Bands();
    ASSERT_EQ(bands.size(), 4u);
    for (int32_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(bands[b].on, ParamGroupJade::EqBandId(ParamGroupJade::EQ_ON, 0, b));
        EXPECT_EQ(bands[b].filter, ParamGroupJade::EqBandId(ParamGroupJade::EQ_TYPE, 0, b));
        EXPECT_EQ(bands[b].gain, ParamGroupJade::EqBandId(ParamGroupJade::EQ_GAIN, 0, b));
        EXPECT_EQ(bands[b].frequency, ParamGroupJade::EqBandId(ParamGroupJade::EQ_FREQ, 0, b));
        EXPECT_EQ(bands[b].firstWidth, ParamGroupJade::EqBandId(ParamGroupJade::EQ_BELL_WIDTH, 0, b));
    }
    // Channel 2: Lo a Butterworth cut, Mid1 off, Mid2 a notch, Hi a 12 dB/oct shelf; channel 1 all on.
    std::map<int32_t, int32_t> values = {
        {116, 1}, {117, 3}, {124, 1}, {132, 1}, {133, 1}, {135, 40}, {138, 16}, {139, 1}, {140, 2}, {141, 180},
        {146, 3}, {84, 1}, {93, 1}, {100, 1}, {107, 1}};
    std::set<int32_t> read;
    const auto reader = [&](int32_t id) {
        read.insert(id);
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    };
    const EqBandList list = JadeEqBands::Build(reader, 1);
    ASSERT_EQ(list.bandCount, 3);
    EXPECT_EQ(list.bands[0].type, 6);   // the low band's cut is a high-pass
    EXPECT_EQ(list.bands[1].type, 2);
    EXPECT_DOUBLE_EQ(list.bands[1].gain, -30.0);
    EXPECT_EQ(list.bands[2].type, 4);   // the high band's shelf
    EXPECT_EQ(list.bands[2].slope, 3);
    EXPECT_DOUBLE_EQ(list.bands[2].gain, 6.0);
    for (int32_t id : read) {
        EXPECT_GE(id, 116);
        EXPECT_LE(id, 147);
    }
    EXPECT_EQ(JadeEqBands::Build(reader, 0).bandCount, 4);
}

}  // namespace

}  // namespace JadeEqBandsTestLocal
