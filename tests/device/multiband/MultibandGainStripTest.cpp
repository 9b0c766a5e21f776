/*
 * Checks what the gain strip derives from the parameters: bar offsets, on/off flags and a title.
 * Offsets and flags come as one array with channel A at 0..4 and channel B at 5..9. Parameter 2,
 * the channel mode, decides whether B is computed from its own parameters or repeats A. Each case
 * lists just the ids that matter to it, and the reader answers 0 for the rest.
 */
#include "device/multiband/MultibandGainStrip.h"

#include "device/multiband/IoliteFiveBandGain.h"

#include <gtest/gtest.h>

#include <map>

// This file's own names, apart from those of the files compiled with it.
namespace MultibandGainStripTestLocal {

namespace {

using Values = std::map<int32_t, int32_t>;

MultibandGainStrip::ParamReader Reader(const Values& values)
{
    return [values](int32_t id) {
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    };
}

// Band n of channel A: threshold 14 + 5n, gain 15 + 5n, ratio 16 + 5n; channel B 25 further.
TEST(MultibandGainStripTest, OffsetValuesFollowTrimGainAndMode)
{
    struct Case { const char* name; Values values; int16_t a0, a2, b0, b2; };
    // Offsets count eighths of a dB, while gain and trim parameters count tenths. In the mode 1
    // row B has gain 120 and trim 20, so its band 0 is (12 + 2) * 8 = 112, and its untouched band
    // 2 shows the trim alone, 2 * 8 = 16.
    const Case cases[] = {
        {"all zero, DXP off", {}, 0, 0, 0, 0},
        {"gain 6 dB on band 0 of A, mode 0 copies A to B", {{15, 60}, {40, 120}}, 48, 0, 48, 0},
        {"mode 1 reads B with its own trim", {{2, 1}, {15, 60}, {40, 120}, {106, 20}}, 48, 0, 112, 16},
        {"mode 4 copies A with A's trim", {{2, 4}, {105, 10}, {40, 120}, {106, 50}}, 8, 8, 8, 8},
        {"trim -0.5 dB truncates toward zero", {{105, -5}}, -4, -4, -4, -4},
        {"mode 0 never reads B's trim", {{106, 100}}, 0, 0, 0, 0},
        {"ratio above 22 gives only the trim", {{2, 1}, {15, 60}, {16, 23}, {105, 10}}, 8, 8, 0, 0},
        {"negative ratio gives only the trim", {{2, 1}, {15, 60}, {16, -1}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = MultibandGainStrip::OffsetValues(Reader(c.values));
        EXPECT_EQ(v[0], c.a0);
        EXPECT_EQ(v[2], c.a2);
        EXPECT_EQ(v[5], c.b0);
        EXPECT_EQ(v[7], c.b2);
    }
}

TEST(MultibandGainStripTest, DxpBandsTruncateTheirStaticGain)
{
    // Band 1 of A: threshold value 10 (-20 dB), gain 0, ratio 6 (2.0 with DXP): the formula in C++
    // is checked against numpy elsewhere; here the strip must truncate it toward zero.
    const Values values{{19, 10}, {21, 6}, {122, 1}};
    // Ids 19 and 21 are 14 + 5 and 16 + 5, the threshold and ratio of band 1; its gain, id 20, is
    // left at 0.
    const float exact = IoliteFiveBandGain(0.0f, -20.0f, 6, 1);
    EXPECT_EQ(MultibandGainStrip::OffsetValues(Reader(values))[1], static_cast<int16_t>(static_cast<int32_t>(exact)));
    // A result of 0 would also match a strip that ignored DXP, so the case must give something
    // else.
    EXPECT_NE(static_cast<int32_t>(exact), 0);
}

TEST(MultibandGainStripTest, BarsOfBandsWithCrossoverOffAreOff)
{
    struct Case { const char* name; Values values; bool lo, loMid, hiMid, hi; };
    // The off value differs by side: ids 5 and 6 are off at 0, ids 7 and 8 at 30. So id 8 at 0
    // counts as on in the second row, while the first row turns both low bars off by leaving 5 and
    // 6 unset.
    const Case cases[] = {
        {"Lo and LoMid off at 0, HiMid and Hi off at 30", {{7, 30}, {8, 30}}, false, false, false, false},
        {"all crossovers on", {{5, 1}, {6, 12}, {7, 29}, {8, 0}}, true, true, true, true},
        {"Hi off only", {{5, 3}, {6, 3}, {7, 3}, {8, 30}}, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = MultibandGainStrip::BarsOn(Reader(c.values));
        // The middle bar is expected on in every row, and both channels share the same flags.
        const bool expected[5] = {c.lo, c.loMid, true, c.hiMid, c.hi};
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(on[static_cast<size_t>(n)], expected[n]) << n;
            EXPECT_EQ(on[static_cast<size_t>(5 + n)], expected[n]) << n;
        }
    }
}

TEST(MultibandGainStripTest, TitleFollowsTheChannelMode)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "L    5 Band Gain    R"}, {1, "A    5 Band Gain    B"}, {2, "M    5 Band Gain    S"},
        {3, "A    5 Band Gain    B"}, {4, "A    5 Band Gain    B"}, {5, "A    5 Band Gain    B"}, {6, nullptr},
    };
    for (const auto& [mode, title] : cases) {
        SCOPED_TRACE(mode);
        // A mode without a title gives null, which is checked apart from the string comparison.
        if (title)
            EXPECT_STREQ(MultibandGainStrip::Title(mode), title);
        else
            EXPECT_EQ(MultibandGainStrip::Title(mode), nullptr);
    }
}

}  // namespace

}  // namespace MultibandGainStripTestLocal
