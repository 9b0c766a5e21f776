/*
 * Pins down how the EQ view turns raw parameter values into the bands of a response curve. The
 * first two tests cover the plain lookups: a filter value splits into a class and an index within
 * it, the index picks a width, and a frequency value picks a grid point. A third test runs these
 * together through BuildBands, for both channels and the three slots in use. The parameters come
 * from a small map behind a reader function, so no device is needed.
 */
#include "device/multiband/MultibandEqView.h"

#include "device/params/ParamFormat.h"

#include <gtest/gtest.h>

#include <map>

// This file's own names, apart from those of the files compiled with it.
namespace MultibandEqViewTestLocal {

namespace {

using Values = std::map<int32_t, int32_t>;

MultibandEqView::ParamReader Reader(const Values& values)
{
    // The map is copied into the lambda, so the reader does not depend on the caller's map; an id
    // the test did not set reads as 0.
    return [values](int32_t id) {
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    };
}

TEST(MultibandEqViewTest, FilterValuesFallIntoTheirClasses)
{
    struct Case { int32_t value; MultibandEqView::FilterClass cls; int32_t index; };
    // The index restarts at 0 in each class: 33 is parametric, whose first value is 17, so its
    // index is 33 - 17 = 16. A negative value stays a notch and keeps its negative index, which is
    // why the width lookups below must clamp at both ends.
    const Case cases[] = {
        {0, MultibandEqView::FILTER_NOTCH, 0},       {16, MultibandEqView::FILTER_NOTCH, 16},
        {17, MultibandEqView::FILTER_PARAMETRIC, 0}, {33, MultibandEqView::FILTER_PARAMETRIC, 16},
        {34, MultibandEqView::FILTER_SHELVING, 0},   {37, MultibandEqView::FILTER_SHELVING, 3},
        {38, MultibandEqView::FILTER_CUT, 0},        {39, MultibandEqView::FILTER_CUT, 1},
        {-3, MultibandEqView::FILTER_NOTCH, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MultibandEqView::ClassOf(c.value), c.cls);
        EXPECT_EQ(MultibandEqView::IndexInClass(c.value), c.index);
    }
    EXPECT_DOUBLE_EQ(MultibandEqView::NotchWidth(0), 0.02);
    EXPECT_DOUBLE_EQ(MultibandEqView::NotchWidth(16), 1.0);
    EXPECT_DOUBLE_EQ(MultibandEqView::ParametricWidth(8), 0.63);
    EXPECT_DOUBLE_EQ(MultibandEqView::ParametricWidth(99), 4.0);   // clamped, never read past the table
    EXPECT_DOUBLE_EQ(MultibandEqView::NotchWidth(-1), 0.02);
}

TEST(MultibandEqViewTest, FrequencyIndicesMapToGridPoints)
{
    // Up to 240 the index is the grid point; beyond that each index advances two points, so 252
    // gives 240 + 2 * 12 = 264.
    const int32_t cases[][2] = {{0, 0}, {100, 100}, {240, 240}, {241, 242}, {246, 252}, {252, 264}, {253, 266}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(MultibandEqView::GridStep(c[0]), c[1]);
    }
}

// Each slot's band from its parameters (base 65 + 16 c + 4 s: filter, frequency, gain, depth).
TEST(MultibandEqViewTest, BandsAreReadPerSlotAndChannel)
{
    struct Case {
        const char* name;
        int32_t channel, slot, filter, freq, gain, depth;
        int32_t type; double width; int32_t slope; double gainDb; int32_t step;
    };
    // Gain values centre on 120 with ten steps to the dB: 150 gives (150 - 120) / 10 = 3.0 dB and
    // 60 gives -6.0 dB. The cut rows expect 0.0 dB whatever their gain parameter holds.
    const Case cases[] = {
        {"notch uses its depth, not its gain", 0, 2, 6, 100, 200, 60, 2, 0.1, 0, ParamFormat::GainParamToDb(-40), 100},
        {"parametric", 1, 2, 26, 136, 150, 0, 1, 0.8, 0, 3.0, 136},
        {"low shelf on Lo", 0, 0, 36, 50, 60, 0, 3, 0.0, 2, -6.0, 50},
        {"high shelf on Hi", 1, 3, 37, 241, 240, 0, 4, 0.0, 3, 12.0, 242},
        {"Bessel cut on Lo is a high-pass", 0, 0, 38, 40, 200, 0, 6, 1.7320508, 0, 0.0, 40},
        {"Bessel cut on Hi is a low-pass", 1, 3, 38, 252, 200, 0, 5, 1.7320508, 0, 0.0, 264},
        {"Butterworth cut on Mid", 0, 2, 39, 200, 0, 0, 5, 1.4142135, 0, 0.0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For channel 1, slot 2 this is 65 + 16 + 8 = 89, so its filter, frequency, gain and depth
        // are ids 89 to 92.
        const int32_t base = 65 + 16 * c.channel + 4 * c.slot;
        // The other channel holds different values, which must not leak in.
        const int32_t other = 65 + 16 * (1 - c.channel) + 4 * c.slot;
        Values values{{base, c.filter}, {base + 1, c.freq}, {base + 2, c.gain}, {base + 3, c.depth},
                      {other, 39}, {other + 1, 7}};
        const EqBandList list = MultibandEqView::BuildBands(Reader(values), c.channel);
        ASSERT_EQ(list.bandCount, 3);
        EXPECT_EQ(list.sampleRate, 96000.0);
        EXPECT_EQ(list.pointCount, 266);
        const int b = c.slot == 0 ? 0 : c.slot - 1;   // slots 0, 2, 3 fill bands 0, 1, 2
        EXPECT_EQ(list.bands[b].type, c.type);
        EXPECT_DOUBLE_EQ(list.bands[b].width, c.width);
        EXPECT_EQ(list.bands[b].slope, c.slope);
        EXPECT_DOUBLE_EQ(list.bands[b].gain, c.gainDb);
        EXPECT_EQ(list.bands[b].step, c.step);
    }
}

TEST(MultibandEqViewTest, WithoutAReaderNoBandsAreDrawn)
{
    const EqBandList list = MultibandEqView::BuildBands(nullptr, 0);
    EXPECT_EQ(list.bandCount, 0);
}

}  // namespace

}  // namespace MultibandEqViewTestLocal
