/*
 * Checks the arc-shaped short-term meter, first its static scale rules and then a live meter fed
 * by a fake device. The scale tests call the conversion functions directly with tables of inputs
 * and expected results, so they need no fixture. The fixture tests build a meter with Make, change
 * device parameters or meter words, and deliver the change through Notify or Changed. They then
 * read back the value and thresholds, or sample rendered pixels along the lamps' rays. The newer
 * unit's fixture reuses all this with another device type, whose readings are converted instead of
 * negated.
 */
#include "device/loudness/ShortTermMeter.h"

#include "device/loudness/GaugeMeterWords.h"
#include "tests/device/loudness/GaugeTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

// This file's own names, apart from those of the files compiled with it.
namespace ShortTermMeterTestLocal {

namespace {

using namespace gaugetest;
using namespace GaugeBase;

// Each colour leads in a different channel, so Lead can tell which one a lamp was drawn in even
// when it is dimmed.
constexpr UiColor COLORS[3] = {0xE08050, 0x70F870, 0x00CCFF};
constexpr int32_t AVOCET_TYPE = 15;

TEST(ShortTermMeterScale, LampAnglesRunFromSixOClockOverThreeQuarters)
{
    // Lamps stand 2.73 degrees apart: lamp 33 is at 90 + 33 * 2.73 = 180.09.
    const struct { int lamp; float angle; } cases[] = {{0, 90.0f}, {33, 180.09f}, {66, 270.18f}, {99, 360.27f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lamp);
        EXPECT_NEAR(ShortTermMeter::LampAngle(c.lamp), c.angle, 1e-3);
    }
}

TEST(ShortTermMeterScale, ValueToLitLamps)
{
    // One lamp covers ten thousandths and a started step counts in full, so 11 lights two lamps
    // and 667 lights 67.
    const struct { const char* name; int32_t value; int lit; } cases[] = {
        {"none at creation", ShortTermMeter::VALUE_NONE, 0},
        {"zero", 0, 0},
        {"just above zero lights the first", 1, 1},
        {"one lamp step", 10, 1},
        {"past one step", 11, 2},
        {"half", 500, 50},
        {"top of the arc", 667, 67},
        {"all", 1000, 100},
        {"above the arc is drawn as full", 1500, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortTermMeter::LitLamps(c.value), c.lit);
    }
    EXPECT_FLOAT_EQ(ShortTermMeter::LitAngle(5000), ShortTermMeter::LAST_ANGLE);
}

TEST(ShortTermMeterScale, ThresholdsAndStates)
{
    // Frame meters place the boundary at 120 + 5 * low, so 18 gives 210. The newer unit counts
    // back from 270 degrees: 10 per step at range 0 (270 - 90) and 5 at range 1, also 270 - 90.
    const struct { const char* name; int32_t low, range; bool newer; float t1; } cases[] = {
        {"frame, no range role, -30 LU", 0, 1, false, 120.0f},
        {"frame, -12 LU", 18, 1, false, 210.0f},
        {"newer unit, +9 scale counts tens", -9, 0, true, 180.0f},
        {"newer unit, +18 scale counts fives", -18, 1, true, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ShortTermMeter::LowThreshold(c.low, c.range, c.newer), c.t1);
    }
    // A boundary belongs to the state below it: exactly 120 is still state 0 and exactly 270 still
    // state 1.
    EXPECT_EQ(ShortTermMeter::LampState(100.0f, 120.0f, 270.0f), 0);
    EXPECT_EQ(ShortTermMeter::LampState(120.0f, 120.0f, 270.0f), 0);
    EXPECT_EQ(ShortTermMeter::LampState(120.1f, 120.0f, 270.0f), 1);
    EXPECT_EQ(ShortTermMeter::LampState(270.0f, 120.0f, 270.0f), 1);
    EXPECT_EQ(ShortTermMeter::LampState(272.0f, 120.0f, 270.0f), 2);
}

TEST(ShortTermMeterScale, NewerUnitReadingsBecomeThousandthsOfTheArc)
{
    // Readings count tenths and the reference halves. For 175 with reference 26, 17.5 - 13 is 4.5
    // above; adding the 18 below the reference gives 22.5 of 27, or 833. Range 1 spans 54, with 36
    // below. Fractions are cut toward zero, and low readings go negative instead of being clamped.
    const struct { const char* name; int16_t reading; int32_t range, reference; int16_t value; } cases[] = {
        {"+9 scale at the reference", 130, 0, 26, 666},
        {"+18 scale at the reference", 130, 1, 26, 666},
        {"+9 scale 18 below", -50, 0, 26, 0},
        {"+9 scale 4.5 above", 175, 0, 26, 833},
        {"+18 scale 36 below", -230, 1, 26, 0},
        {"silence reads far below", -1000, 0, 26, -3518},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortTermMeter::ConvertReading(c.reading, c.range, c.reference), c.value);
    }
}

class ShortTermMeterTest : public GaugeTest {
protected:
    // A meter of the radar's size under the editor, with the map's roles.
    // 264 high gives the arc radius 115 for which the lamp sheet is drawn. Frame meters have no
    // "Momentary Range".
    void Make(bool antiAlias)
    {
        deviceHost.antiAlias = antiAlias;
        // A failed assertion here returns from Make only; the calling test still runs on.
        ASSERT_TRUE(meter.Create(5, 20, 360, 264, WORD_SHORT_TERM, COLORS, editor.get()));
        GaugeIdMap map = MAP;
        if (!device->IsAvocetDevice())
            map.words[ROLE_MOMENTARY_RANGE] = -1;
        meter.SetParamIds(map);
    }
    void TearDown() override
    {
        // The meter is a member and outlives TearDown, so it is detached before the base fixture
        // tears down.
        meter.Detach();
        GaugeTest::TearDown();
    }
    ImageView Render()
    {
        meter.SetActive(deviceHost.antiAlias);
        return KitTest::Render(meter);
    }
    // The brightest pixel along lamp i's ray, across the lamp's length.
    UiColor Brightest(const ImageView& canvas, int lamp)
    {
        // Screen y grows downwards, so 90 degrees points to six o'clock and the angles run
        // clockwise.
        const double a = ShortTermMeter::LampAngle(lamp) * M_PI / 180.0;
        UiColor best = 0;
        int level = -1;
        // Half-pixel steps over a few pixels either side of the lamp tolerate rounding and dark
        // edges, as only the brightest sample counts.
        for (double r = meter.Radius() - 1; r <= meter.Radius() + 7; r += 0.5) {
            const int x = static_cast<int>(std::lround(meter.CentreX() + r * std::cos(a)));
            const int y = static_cast<int>(std::lround(meter.CentreY() + r * std::sin(a)));
            const uint8_t* p = canvas.Row(y) + x * 3;
            const int l = std::max({int{p[0]}, int{p[1]}, int{p[2]}});
            if (l > level) {
                level = l;
                best = UiRgb(p[0], p[1], p[2]);
            }
        }
        return best;
    }
    static int Level(UiColor c) { return std::max({UiColorRed(c), UiColorGreen(c), UiColorBlue(c)}); }
    // Which channel leads: 0 red, 1 green, 2 blue, 3 none (grey).
    static int Lead(UiColor c)
    {
        const int r = UiColorRed(c), g = UiColorGreen(c), b = UiColorBlue(c);
        if (r == g && g == b)
            return 3;
        return r >= g && r >= b ? 0 : g >= b ? 1 : 2;
    }

    ShortTermMeter meter;
};

TEST_F(ShortTermMeterTest, GeometryFollowsTheSize)
{
    Make(false);
    EXPECT_EQ(meter.CentreX(), 180);
    EXPECT_EQ(meter.CentreY(), 127);
    EXPECT_EQ(meter.Radius(), 115);
    EXPECT_EQ(meter.GetValue(), ShortTermMeter::VALUE_NONE);
}

TEST_F(ShortTermMeterTest, FrameEngineSendsTheNegatedFraction)
{
    Make(false);
    device->Word(WORD_SHORT_TERM, -640);
    EXPECT_TRUE(meter.Notify(NOTIFY_DEVICE_DATA, nullptr, 0));
    EXPECT_EQ(meter.GetValue(), 640);
    device->meters[{MODULE, WORD_SHORT_TERM}] = -100;   // no stamp move: not read
    EXPECT_FALSE(meter.Notify(NOTIFY_DEVICE_DATA, nullptr, 0));
    EXPECT_EQ(meter.GetValue(), 640);
}

TEST_F(ShortTermMeterTest, LowLevelChangeMovesTheFirstBoundaryAtOnce)
{
    device->Set(G_LOW_LEVEL, 0);
    Make(false);
    EXPECT_FLOAT_EQ(meter.GetThreshold1(), 120.0f);
    // Set alone only stores the parameter; Changed tells the meter. The boundary becomes 120 + 5 *
    // 24 = 240.
    device->Set(G_LOW_LEVEL, 24);
    Changed(G_LOW_LEVEL);
    EXPECT_FLOAT_EQ(meter.GetThreshold1(), 240.0f);
    EXPECT_FLOAT_EQ(meter.GetThreshold2(), 270.0f);
}

TEST_F(ShortTermMeterTest, PlainLampsLightInTheirColours)
{
    device->Set(G_LOW_LEVEL, 0);   // boundary at 120 degrees
    Make(false);
    meter.SetValue(1000);
    ImageView canvas = Render();
    // Lamps 0..10 lie below 120 degrees, 11..65 up to the top, 66.. above it.
    const struct { int lamp; UiColor color; } cases[] = {{0, COLORS[0]}, {10, COLORS[0]}, {11, COLORS[1]},
                                                         {65, COLORS[1]}, {66, COLORS[2]}, {99, COLORS[2]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lamp);
        const UiColor got = Brightest(canvas, c.lamp);
        EXPECT_EQ(Lead(got), Lead(c.color));
        // A lit lamp may be drawn at 153/255 of its colour's level, less one for rounding: 0xE0
        // must reach at least 133.
        EXPECT_GE(Level(got), Level(c.color) * 153 / 255 - 1);
    }
    // At zero no lamp is lit, yet unlit lamps must still show as grey.
    meter.SetValue(0);
    canvas = Render();
    for (int lamp : {0, 50, 99}) {
        EXPECT_EQ(Lead(Brightest(canvas, lamp)), 3) << lamp;
        EXPECT_GE(Level(Brightest(canvas, lamp)), 0x40 * 153 / 255 - 1) << lamp;
    }
}

TEST_F(ShortTermMeterTest, AntiAliasedLampsComeFromTheLampSheet)
{
    Make(true);
    EXPECT_FALSE(meter.HasBuffers());   // on a PC the buffers wait for the page
    // Calls the kit's Render directly, because the fixture's own would activate the meter first.
    ImageView dark = KitTest::Render(meter);
    EXPECT_TRUE(IsBlack(dark));
    meter.SetValue(500);
    ImageView canvas = Render();
    ASSERT_TRUE(meter.HasBuffers());
    for (int lamp = 0; lamp < ShortTermMeter::LAMPS; ++lamp) {
        SCOPED_TRACE(lamp);
        const int level = Level(Brightest(canvas, lamp));
        if (lamp < 50)
            EXPECT_GT(level, 0x80);
        else
            EXPECT_LE(level, 0x30);
    }
    meter.FreeBuffers();
    // Drawn without activating again, so the freed buffers are not asked for anew.
    EXPECT_TRUE(IsBlack(KitTest::Render(meter)));
}

class NewerUnitMeterTest : public ShortTermMeterTest {
protected:
    void SetUp() override
    {
        // Skips GaugeTest::SetUp, so the device is set up here with the newer type.
        KitTest::SetUp();
        SetUpDevice(AVOCET_TYPE);
    }
};

TEST_F(NewerUnitMeterTest, ConvertsTheReadingAndFollowsItsParameters)
{
    device->Set(G_REFERENCE, 26);
    device->Set(G_RANGE, 0);
    device->Set(G_LOW_LEVEL, -9);
    Make(false);
    EXPECT_FLOAT_EQ(meter.GetThreshold1(), 180.0f);
    device->Word(WORD_SHORT_TERM, 130);   // a reading, used as sent
    meter.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_EQ(meter.GetValue(), 666);
    device->Set(G_RANGE, 1);
    Changed(G_RANGE);
    // A reading at the reference sits two thirds up either scale, 18 of 27 or 36 of 54, so the
    // value stays.
    EXPECT_EQ(meter.GetValue(), 666);
    // Reference 8 is 4, so 13 - 4 = 9 above; 45 of 54 gives 833.
    device->Set(G_REFERENCE, 8);   // 9 LU lower: the same reading lies 9 above
    Changed(G_REFERENCE);
    EXPECT_EQ(meter.GetValue(), 833);
    device->Set(G_LOW_LEVEL, -18);
    // No Changed call follows the Set, so the page notice itself must make the meter reread the
    // low level.
    meter.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    EXPECT_FLOAT_EQ(meter.GetThreshold1(), 180.0f);
}

}  // namespace

}  // namespace ShortTermMeterTestLocal
