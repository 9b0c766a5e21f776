/*
 * Checks a meter strip from its scale arithmetic up to the pixels it shows. The first test calls
 * the static scale functions directly; the others build a strip on a panel, write raw values to a
 * fake device, and then either send notifications through the root or draw the strip into an
 * image. The redraw tests depend on order: one notification sets the starting position, the log or
 * counters are cleared, and only the next change is judged. The drawing tests sample pixels along
 * or at the middle of the strip and compare them with positions worked out from the same scales.
 */
#include "device/meters/MeterStrip.h"

#include "tests/device/meters/MeterTestKit.h"
#include "ui/ColorHls.h"

#include <gtest/gtest.h>

#include <functional>

// This file's own names, apart from those of the files compiled with it.
namespace MeterStripTestLocal {

using metertest::MeterTest;

namespace {

constexpr int32_t U = 8;   // units per dB
constexpr int MODULE = 2;
// Tests with a second meter place it 16 ids further on, at ID + 16 = 21 in the same module, which
// matches the 16 passed to SetSecondary.
constexpr int ID = 5;

// Turns decibels into the raw units the scale functions take. Pass the second argument whenever a
// case uses another unit size, so that the value and the scale agree: Db(-30, 10) is -300, while
// Db(-30) is -240.
int64_t Db(double db, int32_t u = U)
{
    // The cast drops any fraction towards zero. At 8 units per dB the halves used here stay exact:
    // -3.5 dB is -28 and -0.5 dB is -4.
    return static_cast<int64_t>(db * u);
}

}  // namespace

// Hand-worked points of every scale function: the ends of each range, the values between and the
// documented edge cases.
TEST(MeterStripScale, Functions)
{
    using S = MeterStrip;
    // Positions count from the 0 dB end, and a value below the scale gives the full length L. Type
    // 0 with L = 201 spreads 200 pixels: -30 dB is half the range, so 200 * (1 - 0.5 * 0.5) = 150;
    // -60 dB gives 200 and one unit less gives 201. Type 1 with L = 180 takes 24 * 5 = 120 pixels
    // to -24 dB, then 16 * 2 = 32 more to -40 dB, and spreads the remaining 28 over the last 20
    // dB, so -50 dB gives 166.
    const struct {
        const char* name;
        // Each case holds its call as a function, so that it runs inside the loop under its own
        // trace name and not while the table is being built.
        std::function<int32_t()> pixels;
        // Fractions are dropped, not rounded. Loudness upright at 8 dB is 6 * 22.8 + 2 * 11.4 =
        // 159.6, expected as 159. For the centre scale a shift of 1 halves the range, so -4.5 dB
        // lands on 80, where -9 dB lands without a shift.
        int32_t expected;
    } cases[] = {
        // Type 0 (and 19): quadratic to -60 dB, L = 201.
        {"type 0, +5 dB", [] { return S::ValueToPixels(0, Db(5), U, 201, false); }, 0},
        {"type 0, 0 dB", [] { return S::ValueToPixels(0, 0, U, 201, false); }, 0},
        {"type 0, -1 unit", [] { return S::ValueToPixels(0, -1, U, 201, false); }, 0},
        {"type 0, -15 dB", [] { return S::ValueToPixels(0, Db(-15), U, 201, false); }, 87},
        {"type 0, -30 dB", [] { return S::ValueToPixels(0, Db(-30), U, 201, false); }, 150},
        {"type 0, -60 dB", [] { return S::ValueToPixels(0, Db(-60), U, 201, false); }, 200},
        {"type 0, -60 dB - 1 unit", [] { return S::ValueToPixels(0, Db(-60) - 1, U, 201, false); }, 201},
        {"type 0, -61 dB", [] { return S::ValueToPixels(0, Db(-61), U, 201, false); }, 201},
        {"type 19, -30 dB", [] { return S::ValueToPixels(19, Db(-30), U, 201, false); }, 150},
        {"type 0, most negative value", [] { return S::ValueToPixels(0, INT32_MIN, U, 201, false); }, 201},
        // Type 1: three segments, L = 180: q1 = 5, q2 = 2.
        {"type 1, -3 dB", [] { return S::ValueToPixels(1, Db(-3), U, 180, false); }, 15},
        {"type 1, -3.5 dB (whole dB steps)", [] { return S::ValueToPixels(1, Db(-3.5), U, 180, false); }, 15},
        {"type 1, -24 dB", [] { return S::ValueToPixels(1, Db(-24), U, 180, false); }, 120},
        {"type 1, -30 dB", [] { return S::ValueToPixels(1, Db(-30), U, 180, false); }, 132},
        {"type 1, -40 dB", [] { return S::ValueToPixels(1, Db(-40), U, 180, false); }, 152},
        {"type 1, -50 dB", [] { return S::ValueToPixels(1, Db(-50), U, 180, false); }, 166},
        {"type 1, -60 dB", [] { return S::ValueToPixels(1, Db(-60), U, 180, false); }, 180},
        // Type 1 inverted: gain reduction, 4 pixels per dB to -20 dB, 2 to -40 dB.
        {"inverted, -0.5 dB", [] { return S::ValueToPixels(1, Db(-0.5), U, 180, true); }, 2},
        {"inverted, -10 dB", [] { return S::ValueToPixels(1, Db(-10), U, 180, true); }, 40},
        {"inverted, -21 dB", [] { return S::ValueToPixels(1, Db(-21), U, 180, true); }, 82},
        {"inverted, -30 dB", [] { return S::ValueToPixels(1, Db(-30), U, 180, true); }, 100},
        {"inverted, -40 dB", [] { return S::ValueToPixels(1, Db(-40), U, 180, true); }, 120},
        {"inverted, -41 dB", [] { return S::ValueToPixels(1, Db(-41), U, 180, true); }, 180},
        // Type 2: from +3 dB, L = 180: q1 = 4, q2 = 3.
        {"type 2, +3 dB + 1 unit", [] { return S::ValueToPixels(2, Db(3) + 1, U, 180, false); }, 0},
        {"type 2, +3 dB", [] { return S::ValueToPixels(2, Db(3), U, 180, false); }, 0},
        {"type 2, 0 dB", [] { return S::ValueToPixels(2, 0, U, 180, false); }, 12},
        {"type 2, -24 dB", [] { return S::ValueToPixels(2, Db(-24), U, 180, false); }, 108},
        {"type 2, -40 dB", [] { return S::ValueToPixels(2, Db(-40), U, 180, false); }, 156},
        {"type 2, -50 dB", [] { return S::ValueToPixels(2, Db(-50), U, 180, false); }, 168},
        {"type 2, -60 dB", [] { return S::ValueToPixels(2, Db(-60), U, 180, false); }, 180},
        {"type 2, -61 dB", [] { return S::ValueToPixels(2, Db(-61), U, 180, false); }, 180},
        {"other types give L", [] { return S::ValueToPixels(7, 0, U, 180, false); }, 180},
        // Type 8: centre zero a quarter down, L = 100.
        {"centre, +18 dB", [] { return S::CenterValueToPixels(Db(18), U, 100, 0); }, 0},
        {"centre, +9 dB", [] { return S::CenterValueToPixels(Db(9), U, 100, 0); }, 6},
        {"centre, 0 dB", [] { return S::CenterValueToPixels(0, U, 100, 0); }, 25},
        {"centre, -9 dB", [] { return S::CenterValueToPixels(Db(-9), U, 100, 0); }, 80},
        {"centre, -18 dB", [] { return S::CenterValueToPixels(Db(-18), U, 100, 0); }, 99},
        {"centre, shift 1, +9 dB", [] { return S::CenterValueToPixels(Db(9), U, 100, 1); }, 0},
        {"centre, shift 1, -4.5 dB", [] { return S::CenterValueToPixels(Db(-4.5), U, 100, 1); }, 80},
        {"centre, shift 1, -9 dB", [] { return S::CenterValueToPixels(Db(-9), U, 100, 1); }, 99},
        {"centre, shift 5, 0 dB", [] { return S::CenterValueToPixels(0, U, 100, 5); }, 0},
        {"centre, shift 5, -1 unit", [] { return S::CenterValueToPixels(-1, U, 100, 5); }, 99},
        // Type 9: 4 pixels per dB from -15 to -60 dB.
        {"gain, 0 dB", [] { return S::GainReductionToPixels(0, U, 200); }, 0},
        {"gain, -15 dB", [] { return S::GainReductionToPixels(Db(-15), U, 200); }, 0},
        {"gain, -20 dB", [] { return S::GainReductionToPixels(Db(-20), U, 200); }, 20},
        {"gain, -59 dB", [] { return S::GainReductionToPixels(Db(-59), U, 200); }, 176},
        {"gain, -60 dB", [] { return S::GainReductionToPixels(Db(-60), U, 200); }, 200},
        {"gain, most negative value", [] { return S::GainReductionToPixels(INT32_MIN, U, 200); }, 200},
        // Types 10, 11: 4 pixels per dB about the middle, L = 161.
        {"balance, -20 dB", [] { return S::BalanceToPixels(Db(-20), U, 161); }, 0},
        {"balance, -10 dB", [] { return S::BalanceToPixels(Db(-10), U, 161); }, 40},
        {"balance, 0 dB", [] { return S::BalanceToPixels(0, U, 161); }, 80},
        {"balance, +10 dB", [] { return S::BalanceToPixels(Db(10), U, 161); }, 120},
        {"balance, +19.875 dB", [] { return S::BalanceToPixels(159, U, 161); }, 159},
        {"balance, +20 dB", [] { return S::BalanceToPixels(Db(20), U, 161); }, 160},
        // Types 12 to 14.
        {"12 vertical, -1 dB", [] { return S::LevelToPixels12(12, Db(-1), U, 10, 50); }, 2},
        {"12 vertical, -12 dB", [] { return S::LevelToPixels12(12, Db(-12), U, 10, 50); }, 24},
        {"12 vertical, -13 dB", [] { return S::LevelToPixels12(12, Db(-13), U, 10, 50); }, 50},
        {"12 vertical, 0 dB", [] { return S::LevelToPixels12(12, 0, U, 10, 50); }, 0},
        {"12 horizontal, -0.5 dB", [] { return S::LevelToPixels12(12, Db(-0.5), U, 100, 10); }, 98},
        {"12 horizontal, -8 dB", [] { return S::LevelToPixels12(12, Db(-8), U, 100, 10); }, 68},
        {"12 horizontal, -9 dB", [] { return S::LevelToPixels12(12, Db(-9), U, 100, 10); }, 0},
        {"12 horizontal, 0 dB", [] { return S::LevelToPixels12(12, 0, U, 100, 10); }, 100},
        {"13 vertical, -8 dB", [] { return S::LevelToPixels12(13, Db(-8), U, 10, 50); }, 19},
        {"14 vertical, -9 dB", [] { return S::LevelToPixels12(14, Db(-9), U, 10, 50); }, 50},
        {"13 horizontal", [] { return S::LevelToPixels12(13, Db(-4), U, 100, 10); }, 0},
        // Type 15 (the strip passes the negated value): 22.8, 11.4 and 5.7 pixels per dB upright,
        // 20, 10 and 5 across, counted from the right.
        {"loudness up, 0", [] { return S::LoudnessToPixels(0, U, 10, 200); }, 0},
        {"loudness up, 4 dB", [] { return S::LoudnessToPixels(Db(4), U, 10, 200); }, 91},
        {"loudness up, 6 dB", [] { return S::LoudnessToPixels(Db(6), U, 10, 200); }, 136},
        {"loudness up, 8 dB", [] { return S::LoudnessToPixels(Db(8), U, 10, 200); }, 159},
        {"loudness up, 12 dB", [] { return S::LoudnessToPixels(Db(12), U, 10, 200); }, 182},
        {"loudness up, past 12 dB", [] { return S::LoudnessToPixels(Db(12) + 1, U, 10, 200); }, 200},
        {"loudness across, 0", [] { return S::LoudnessToPixels(0, U, 300, 12); }, 300},
        {"loudness across, 4 dB", [] { return S::LoudnessToPixels(Db(4), U, 300, 12); }, 220},
        {"loudness across, 4.5 dB", [] { return S::LoudnessToPixels(Db(4.5), U, 300, 12); }, 210},
        {"loudness across, 6 dB", [] { return S::LoudnessToPixels(Db(6), U, 300, 12); }, 180},
        {"loudness across, 7 dB", [] { return S::LoudnessToPixels(Db(7), U, 300, 12); }, 170},
        {"loudness across, 7.1 dB at 10 units", [] { return S::LoudnessToPixels(71, 10, 300, 12); }, 169},
        {"loudness across, 8 dB", [] { return S::LoudnessToPixels(Db(8), U, 300, 12); }, 160},
        {"loudness across, 12 dB", [] { return S::LoudnessToPixels(Db(12), U, 300, 12); }, 140},
        {"loudness across, 13 dB", [] { return S::LoudnessToPixels(Db(13), U, 300, 12); }, 0},
        // Type 16: +-20 dB about the middle, L = 201.
        {"20, -20 dB", [] { return S::CenterValueToPixels20(Db(-20), U, 201); }, 0},
        {"20, -19 dB", [] { return S::CenterValueToPixels20(Db(-19), U, 201); }, 5},
        {"20, -10 dB", [] { return S::CenterValueToPixels20(Db(-10), U, 201); }, 50},
        {"20, 0 dB", [] { return S::CenterValueToPixels20(0, U, 201); }, 100},
        {"20, +10 dB", [] { return S::CenterValueToPixels20(Db(10), U, 201); }, 150},
        {"20, +20 dB", [] { return S::CenterValueToPixels20(Db(20), U, 201); }, 200},
        // Type 20: 3-pixel steps within +-1 dB, W = 153.
        {"steps, -1 dB", [] { return S::CenterValueToSteps(-U, U, 153); }, 0},
        {"steps, -0.5 dB", [] { return S::CenterValueToSteps(-4, U, 153); }, 36},
        {"steps, 0 dB", [] { return S::CenterValueToSteps(0, U, 153); }, 75},
        {"steps, +1 unit", [] { return S::CenterValueToSteps(1, U, 153); }, 83},
        {"steps, +0.5 dB", [] { return S::CenterValueToSteps(4, U, 153); }, 113},
        {"steps, +1 dB", [] { return S::CenterValueToSteps(U, U, 153); }, 152},
        // Units other than 8 per dB.
        {"type 0 at 10 units, -30 dB", [] { return S::ValueToPixels(0, Db(-30, 10), 10, 201, false); }, 150},
        {"inverted at 10 units, -10 dB", [] { return S::ValueToPixels(1, Db(-10, 10), 10, 180, true); }, 50},
        {"gain at 4 units, -20 dB", [] { return S::GainReductionToPixels(Db(-20, 4), 4, 200); }, 20},
    };
    for (const auto& c : cases) {
        // The trace adds the case name to a failure, which would otherwise show only the two
        // numbers. EXPECT lets the remaining cases run after one fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pixels(), c.expected);
    }
}

TEST_F(MeterTest, CreateSetsTheDefaults)
{
    // The bar colour is read before Create, so this default has to come from construction. The
    // other expectations hold only after Create has succeeded, which is why Create is asserted.
    MeterStrip strip;
    EXPECT_EQ(strip.BarColor(), MeterStrip::USE_LIT_IMAGE);
    ASSERT_TRUE(strip.Create(device.get(), 1, MODULE, ID, "L", 10, 20, 10, 150, &panel));
    // The expected id is the 1 passed as the type argument, not the meter's ID of 5.
    EXPECT_EQ(strip.GetId(), 1);
    EXPECT_FALSE(strip.IsOwned());
    // Create takes a position and a size, while the rectangle holds edges: x 10 with width 10 ends
    // at 20, and y 20 with height 150 ends at 170.
    EXPECT_EQ(strip.GetRect(), UiRect(10, 20, 20, 170));
    EXPECT_EQ(strip.Label(), "L");
    EXPECT_EQ(strip.LampColor(), MeterStrip::DEFAULT_LAMP);
    EXPECT_EQ(strip.LampColorIndex(), 999);
    EXPECT_EQ(strip.BrightnessRange(), 0);
    EXPECT_EQ(strip.MinimumOpacity(), 160);
    EXPECT_FALSE(strip.IsInverted());
    EXPECT_FALSE(strip.HasSecondary());
    EXPECT_TRUE(strip.IsBarOn());
    EXPECT_EQ(strip.RangeShift(), 0);
    EXPECT_EQ(strip.ValueOffset(), 0);
    EXPECT_EQ(strip.UnitsPerDb(), 8);
    // Until data arrives the strip holds an all-ones stamp and positions of -1. No scale position
    // in these tests is negative, so the first computed position differs from -1 and counts as a
    // move.
    EXPECT_EQ(strip.MeterStamp(), 0xFFFFFFFFu);
    EXPECT_EQ(strip.PixelPosition(), -1);
    EXPECT_EQ(strip.SecondaryPixelPosition(), -1);
    EXPECT_TRUE(strip.IsVertical());
    // The length is the longer side, here the height of 150, because the strip is upright.
    EXPECT_EQ(strip.Length(), 150);
}

// The redraw rule: a strip reads its meter's stamp on NOTIFY_DEVICE_DATA and invalidates itself
// only when the stamp moved and (for the bar types) the pixel position changed, a level bar only
// the part between its old and new ends; the lamps and other looks repaint at once.
TEST_F(MeterTest, DeviceDataInvalidatesOnlyWhatMoved)
{
    // Each case gives a starting value, a new value and the number of invalidations the change may
    // cause. The cases with 0 sit where the scale flattens the change: type 1 counts whole dB
    // steps, so -24 and -28 units (-3 and -3.5 dB) both give pixel 15, and gain reduction stays at
    // pixel 0 down to -15 dB, so -8 and -80 units look the same.
    const struct {
        const char* name;
        int32_t type, w, h;
        std::function<void(MeterStrip&)> setUp;
        int32_t before, after;
        // False means the value changes behind an unchanged stamp. The strip must then do nothing,
        // even for a lamp, which shows that the stamp is what it tests first.
        bool stampMoves;
        int invalidations;
        bool updateNow;
    } cases[] = {
        {"level, pixel moves", 0, 10, 201, nullptr, 0, -240, true, 1, false},
        {"level, value moves within a pixel", 0, 10, 201, nullptr, 0, -1, true, 0, false},
        {"level, positive values all at 0", 0, 10, 201, nullptr, 5, 40, true, 0, false},
        {"level, value moves but the stamp does not", 0, 10, 201, nullptr, 0, -240, false, 0, false},
        {"segments, pixel moves", 1, 10, 180, nullptr, -8, -160, true, 1, false},
        {"segments, same whole dB", 1, 10, 180, nullptr, -24, -28, true, 0, false},
        {"plus 3, pixel moves", 2, 10, 180, nullptr, 0, -8, true, 1, false},
        {"narrow, pixel moves", 19, 6, 40, nullptr, 0, -240, true, 1, false},
        {"secondary meter moves alone", 1, 10, 180,
         [](MeterStrip& s) { s.SetSecondary(true, 16); }, -80, -80, true, 1, false},
        {"gain, pixel moves", 9, 10, 200, nullptr, -160, -240, true, 1, false},
        {"gain, bar off", 9, 10, 200, [](MeterStrip& s) { s.SetBarOn(false); }, -160, -240, true, 0, false},
        {"gain, within 15 dB", 9, 10, 200, nullptr, -8, -80, true, 0, false},
        {"short 12, pixel moves", 12, 10, 50, nullptr, 0, -48, true, 1, false},
        {"short 13, same pixel", 13, 10, 50, nullptr, -1, -2, true, 0, false},
        {"loudness, always", 15, 10, 200, nullptr, 0, 0, true, 1, false},
        {"lamp, at once", 3, 20, 20, nullptr, 0, 1, true, 1, true},
        {"lamp, same value, at once", 3, 20, 20, nullptr, 1, 1, true, 1, true},
        {"lamp, stamp still", 3, 20, 20, nullptr, 0, 1, false, 0, false},
        {"centre, at once", 8, 10, 100, nullptr, 0, 8, true, 1, true},
        {"steps, at once", 20, 153, 6, nullptr, 0, 4, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterStrip strip;
        ASSERT_TRUE(strip.Create(device.get(), c.type, MODULE, ID, "", 30, 40, c.w, c.h, &panel));
        if (c.setUp)
            c.setUp(strip);
        // This first round brings the strip from its -1 position to the starting value. Without it
        // the second notification would be a first drawing and would invalidate even where the
        // pixel does not move.
        device->Set(MODULE, ID, c.before);
        device->Set(MODULE, ID + 16, -8);
        root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
        // Drops the invalidations of the first round, so that the count below and log[0] belong to
        // the second notification alone.
        panel.log.clear();
        if (c.stampMoves) {
            device->Set(MODULE, ID, c.after);
            // The first meter is written again with its old value of -80, which moves its stamp
            // but not its pixel. The redraw expected here can therefore come only from the second
            // meter, which goes from -1 dB to -20 dB.
            if (c.type == 1 && c.setUp)
                device->Set(MODULE, ID + 16, -160);   // only the secondary meter's value moves
        } else {
            // Writes straight into the value table instead of going through Set, so the value
            // changes and the stamp stays as it was.
            device->values[{MODULE, ID}] = c.after;
        }
        root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
        // This has to be an assertion that stops the test, because log[0] is read below and must
        // exist whenever a case expects an invalidation.
        ASSERT_EQ(static_cast<int>(panel.log.size()), c.invalidations);
        if (c.invalidations) {
            const UiRect whole = strip.GetRect();
            const UiRect& listed = panel.log[0].rect;
            // Only these level types list a part of the strip. For type 0 going from 0 to -240
            // units the end moves from pixel 0 to 150 of 201, so the listed height must be above 0
            // and below 201.
            if (c.type == 0 || c.type == 1 || c.type == 2 || c.type == 19) {
                // A level bar lists the rows between its old and new ends: across the whole strip,
                // along part of it.
                EXPECT_EQ(listed.left, whole.left);
                EXPECT_EQ(listed.right, whole.right);
                EXPECT_GE(listed.top, whole.top);
                EXPECT_LE(listed.bottom, whole.bottom);
                EXPECT_LT(listed.Height(), whole.Height());
                EXPECT_GT(listed.Height(), 0);
            } else {
                EXPECT_EQ(listed, whole);
            }
            EXPECT_EQ(panel.log[0].updateNow, c.updateNow);
        }
        // Holds for every case, including those without a redraw: the strip takes the new stamp
        // even when the pixel stays put, so the same data is not looked at again on the next
        // notification.
        EXPECT_EQ(strip.MeterStamp(), device->Stamp(MODULE, ID));
    }
}

// A level bar that moves redraws only the part between its old and new ends, upright or lying,
// with a second meter's mark and with the lit image: what the screen shows afterwards is what a
// full drawing gives, to the byte.
TEST_F(MeterTest, ALevelBarsPartialRedrawShowsWhatAFullDrawingGives)
{
    // The cases cover a falling and a rising bar, since the changed part lies between the two ends
    // whichever of them is the new one. Each pair of values is far enough apart to move the bar
    // but leaves part of the strip untouched.
    const struct {
        const char* name;
        int32_t type, w, h;
        bool secondary;
        int32_t before, after;
    } cases[] = {
        {"segments, upright, falling", 1, 10, 180, false, -8, -240},
        {"segments, upright, rising", 1, 10, 180, false, -240, -16},
        {"segments, lying", 1, 180, 10, false, -8, -200},
        {"segments with a second meter's mark", 1, 10, 180, true, -40, -120},
        {"plus 3, lit image", 2, 10, 180, false, 0, -160},
        {"level, upright", 0, 10, 201, false, 0, -240},
        {"narrow", 19, 6, 40, false, 0, -240},
    };
    // The host keeps a screen between paints, which this test needs: pixels outside the repainted
    // part must still be right from the paint before.
    ASSERT_TRUE(host.AttachRoot(&root));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterStrip strip;
        ASSERT_TRUE(strip.Create(device.get(), c.type, MODULE, ID, "", 30, 40, c.w, c.h, &panel));
        if (c.secondary)
            strip.SetSecondary(true, 16);
        device->Set(MODULE, ID, c.before);
        // The second meter is written in each case but matters only where the strip shows it.
        // There it goes from -80 to -96 units, so its mark moves from row 50 to row 60, inside the
        // part the bar crosses between rows 25 and 75. The old mark must vanish and the new one
        // appear.
        device->Set(MODULE, ID + 16, c.before - 40);
        root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
        // Puts the starting picture on the screen, so that the next paint has only the change left
        // to show.
        host.Paint();
        device->Set(MODULE, ID, c.after);
        device->Set(MODULE, ID + 16, c.after + 24);
        root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
        // The counters must restart here, or the pixels of the first paint would be added to those
        // of the partial one.
        host.ResetCounters();
        EXPECT_TRUE(host.Paint());
        EXPECT_GT(host.ShownPixels(), 0);
        // Fewer pixels than the strip's area proves that the paint was partial. Without this check
        // a full repaint would pass the comparison below as well.
        EXPECT_LT(host.ShownPixels(), static_cast<int64_t>(c.w) * c.h);
        // The screen is stored blue first.
        const ImageView whole = Render(root);
        UiRect r = strip.GetRect();
        // The strip's rectangle is relative to its panel, while both images start at the root's
        // corner, so the panel's position is added before indexing.
        r.Offset(panel.GetRect().left, panel.GetRect().top);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // Both images hold three bytes per pixel, with red and blue in opposite places. Byte i
            // on the screen is therefore compared with byte i + 2 of the drawing, and the middle
            // byte with its own counterpart.
            const uint8_t* shown = host.Screen().Row(y) + r.left * 3;
            const uint8_t* drawn = whole.Row(y) + r.left * 3;
            for (int32_t i = 0; i < r.Width() * 3; i += 3)
                ASSERT_TRUE(shown[i] == drawn[i + 2] && shown[i + 1] == drawn[i + 1] && shown[i + 2] == drawn[i])
                    << (r.left + i / 3) << "," << y;
        }
        // The next case puts a new strip at the same place. Detaching this one and painting clears
        // it from the screen first, so that nothing pending from it is counted later.
        strip.Detach();
        host.Paint();
    }
    host.DetachRoot();
}

// Activating the page makes both positions stale, so that the next data recomputes and redraws;
// deactivating does not. A full drawing reads the stamp, so the data that follows it is not new.
TEST_F(MeterTest, PageActivationAndFullDrawing)
{
    MeterStrip strip;
    ASSERT_TRUE(strip.Create(device.get(), 0, MODULE, ID, "", 0, 0, 10, 201, &panel));
    device->Set(MODULE, ID, -240);
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    // -240 units are -30 dB, which on 201 pixels gives 150. This is asserted because the checks
    // below need a known position to see whether it is kept or reset.
    ASSERT_EQ(strip.PixelPosition(), 150);

    root.Notify(NOTIFY_PAGE_ACTIVE, &root, 0);
    // The last argument of the notification tells the two apart: 0 for deactivation keeps the
    // position, 1 for activation resets it to -1.
    EXPECT_EQ(strip.PixelPosition(), 150);
    root.Notify(NOTIFY_PAGE_ACTIVE, &root, 1);
    EXPECT_EQ(strip.PixelPosition(), -1);
    EXPECT_EQ(strip.SecondaryPixelPosition(), -1);
    panel.log.clear();
    device->Set(MODULE, ID, -240);   // same value, new stamp
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    // The pixel is 150 both before and after, so only the reset to -1 can make this count as a
    // move. A page that becomes visible is thus redrawn even if its meters stood still.
    EXPECT_EQ(panel.log.size(), 1u);
    EXPECT_EQ(strip.PixelPosition(), 150);

    // A drawing of the whole strip takes the stamp; a part of it does not.
    device->Set(MODULE, ID, -480);
    // The view has 100 rows and the strip 201, so this drawing cannot hold the whole strip.
    ImageView part;
    part.Create(false, 10, 100, false);
    strip.Draw(0, 0, part);
    // If a partial drawing took the stamp, the next data would look old and the rows that were not
    // drawn would keep the previous value.
    EXPECT_NE(strip.MeterStamp(), device->Stamp(MODULE, ID));
    Render(strip);
    EXPECT_EQ(strip.MeterStamp(), device->Stamp(MODULE, ID));
    panel.log.clear();
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    // -480 units would move the bar from pixel 150 to 200, so an empty log can come only from the
    // stamp taken by the full drawing.
    EXPECT_TRUE(panel.log.empty());
}

// The bar looks: the unlit image from the 0 dB end over `pixel` pixels, the lit image after it,
// both aligned with the strip. The lit length is counted in the drawn pixels.
TEST_F(MeterTest, LevelBarsLightTheirLengthInPixels)
{
    // The image pair depends on the strip's direction and size as well as its type: 150 rows use
    // images 181 and 182, 300 rows use 183 and 184, and a lying strip of 180 uses 179 and 180.
    const struct {
        const char* name;
        int32_t type, w, h;
        int32_t value;
        UiTheme::Image unlit, lit;
        // This is the length minus the scale position. For 150 rows at -30 dB the position is 149
        // * 0.75 = 111.75, cut to 111, which leaves 39 lit; at -70 dB the position is the full
        // length and nothing is lit.
        int32_t litLength;
    } cases[] = {
        {"type 0 vertical, -30 dB", 0, 10, 150, -240, UiTheme::IMAGE_METER_181, UiTheme::IMAGE_METER_182,
         150 - 111},
        {"type 0 vertical, 0 dB", 0, 10, 150, 0, UiTheme::IMAGE_METER_181, UiTheme::IMAGE_METER_182, 150},
        {"type 0 vertical, -70 dB", 0, 10, 150, -560, UiTheme::IMAGE_METER_181, UiTheme::IMAGE_METER_182, 0},
        {"type 1 tall, -24 dB", 1, 10, 300, -192, UiTheme::IMAGE_METER_183, UiTheme::IMAGE_METER_184, 300 - 192},
        {"type 1 horizontal, -24 dB", 1, 180, 10, -192, UiTheme::IMAGE_METER_179, UiTheme::IMAGE_METER_180, 60},
        {"type 0 short horizontal, -30 dB", 0, 35, 10, -240, UiTheme::IMAGE_METER_177, UiTheme::IMAGE_METER_178,
         35 - 25},
        {"type 2, 0 dB", 2, 10, 180, 0, UiTheme::IMAGE_METER_181, UiTheme::IMAGE_METER_182, 168},
        {"type 19, -30 dB", 19, 6, 40, -240, UiTheme::IMAGE_METER_257, UiTheme::IMAGE_METER_258, 40 - 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageBuffer& unlit = theme.GetImage(c.unlit);
        const ImageBuffer& lit = theme.GetImage(c.lit);
        // The images are the reference for every pixel below, so a theme that failed to load must
        // stop the test here.
        ASSERT_TRUE(unlit.IsValid() && lit.IsValid());
        MeterStrip strip;
        ASSERT_TRUE(strip.Create(device.get(), c.type, MODULE, ID, "", 0, 0, c.w, c.h, &panel));
        device->Set(MODULE, ID, c.value);
        const ImageView canvas = Render(strip);
        const bool vertical = c.h > c.w;
        int litCount = 0;
        for (int32_t i = 0; i < (vertical ? c.h : c.w); ++i) {
            // Walks the centre line along the strip's long side; the crosswise coordinate stays
            // fixed.
            const int32_t x = vertical ? c.w / 2 : i, y = vertical ? i : c.h / 2;
            const UiColor shown = At(canvas, x, y);
            // A pixel that is equal in both images counts as lit, so the two images must differ
            // along the sampled line wherever the bar is expected to be unlit.
            const bool isLit = shown == ImageAt(lit, x, y);
            ASSERT_TRUE(isLit || shown == ImageAt(unlit, x, y)) << i;
            // Lit pixels lie at the bottom of vertical strips and at the left of horizontal ones.
            if (isLit) {
                ASSERT_TRUE(vertical ? i >= c.h - c.litLength : i < c.litLength) << i;
            }
            litCount += isLit;
        }
        // The loop showed that no lit pixel lies outside the expected span. A count equal to the
        // span's length then proves that the span has no gaps.
        EXPECT_EQ(litCount, c.litLength);
    }
}

// Bar off, a bar colour instead of the lit image, and the secondary marker.
TEST_F(MeterTest, LevelBarVariants)
{
    const ImageBuffer& unlit = theme.GetImage(UiTheme::IMAGE_METER_181);
    const ImageBuffer& lit = theme.GetImage(UiTheme::IMAGE_METER_182);
    // An ASSERT inside a lambda leaves only the lambda, so after a failed Create the calling block
    // goes on with the failure recorded.
    auto make = [&](MeterStrip& strip, int32_t type, int32_t value) {
        ASSERT_TRUE(strip.Create(device.get(), type, MODULE, ID, "", 0, 0, 10, 150, &panel));
        device->Set(MODULE, ID, value);
    };
    {
        SCOPED_TRACE("bar off: the whole unlit image");
        MeterStrip strip;
        // 0 dB would light all 150 rows, so an unlit strip can only be the effect of switching the
        // bar off.
        make(strip, 0, 0);
        strip.SetBarOn(false);
        const ImageView canvas = Render(strip);
        for (int32_t y = 0; y < 150; ++y)
            ASSERT_EQ(At(canvas, 4, y), ImageAt(unlit, 4, y)) << y;
    }
    {
        SCOPED_TRACE("type 2 bar off: only the unlit part");
        MeterStrip strip;
        // Type 2 starts at +3 dB, so -24 dB is 27 dB down, and at 3 pixels per dB that makes 81.
        make(strip, 2, -192);   // -24 dB lies 81 rows down
        strip.SetBarOn(false);
        const ImageView canvas = Render(strip);
        EXPECT_EQ(At(canvas, 4, 0), ImageAt(unlit, 4, 0));
        EXPECT_EQ(At(canvas, 4, 80), ImageAt(unlit, 4, 80));
        // Row 81 is the first one past the unlit part. With the bar off nothing is drawn from
        // there on, so the canvas keeps its black; type 0 above fills the same rows with the unlit
        // image instead.
        EXPECT_EQ(At(canvas, 4, 81), 0u);
        EXPECT_EQ(At(canvas, 4, 149), 0u);
    }
    {
        SCOPED_TRACE("bar colour");
        MeterStrip strip;
        // Type 1 uses 4 pixels per dB on 150 rows, so -24 dB gives 24 * 4 = 96.
        make(strip, 1, -192);
        strip.SetBarColor(0x3060F0);
        const ImageView canvas = Render(strip);
        EXPECT_EQ(At(canvas, 4, 96), 0x3060F0u);   // -24 dB lies 96 rows down
        EXPECT_EQ(At(canvas, 4, 149), 0x3060F0u);
        EXPECT_EQ(At(canvas, 4, 80), ImageAt(unlit, 4, 80));
    }
    {
        SCOPED_TRACE("secondary marker");
        MeterStrip strip;
        // -488 units are -61 dB, below the scale. The bar itself is then fully unlit and any lit
        // row must belong to the marker.
        make(strip, 0, -488);   // all unlit
        strip.SetSecondary(true, 16);
        device->Set(MODULE, ID + 16, -240);   // 149 - 149 / 4 = 111.75: row 111
        const ImageView canvas = Render(strip);
        for (int32_t y = 0; y < 150; ++y) {
            // The marker is two rows thick, starting at the second meter's position, and shows the
            // lit image's own pixels for those rows.
            const bool marker = y == 111 || y == 112;
            ASSERT_EQ(At(canvas, 4, y), marker ? ImageAt(lit, 4, y) : ImageAt(unlit, 4, y)) << y;
        }
    }
}

// The other looks: where along the strip the bright bar lies, for values whose positions are
// worked out by hand.
TEST_F(MeterTest, BarLooksLightTheirSpan)
{
    const struct {
        const char* name;
        int32_t type, w, h;
        std::function<void(MeterStrip&)> setUp;
        int32_t value;
        // The end is exclusive, so a span that includes both its end pixels adds one: centre +9 dB
        // covers 6 to 25 and is written 6, 26. Type 16 runs upside down against its scale
        // function: with 121 rows, -10 dB is 30 from the scale but lights rows 60 to 90, and +10
        // dB lights 30 to 59, without the centre row.
        int32_t from, to;   // bright along the length: [from, to)
    } cases[] = {
        {"centre +9 dB: pixel 6 to zero 25", 8, 10, 101, nullptr, 72, 6, 26},
        {"centre -9 dB: zero 25 to pixel 81", 8, 10, 101, nullptr, -72, 25, 82},
        {"centre, shift 1, +4.5 dB", 8, 10, 101, [](MeterStrip& s) { s.SetRangeShift(1); }, 36, 6, 26},
        {"gain -25 dB: 0 to 40", 9, 10, 200, nullptr, -200, 0, 41},
        {"gain, offset -10 dB: from E 0 to 80", 9, 10, 200, [](MeterStrip& s) { s.SetValueOffset(-80); }, -200, 0,
         81},
        {"balance +10 dB: centre 80 to 120", 10, 161, 10, nullptr, 80, 80, 121},
        {"balance -10 dB: 40 to centre 80", 11, 161, 10, nullptr, -80, 40, 81},
        {"short 12 -6 dB: loud top 12 rows", 12, 10, 50, nullptr, -48, 0, 12},
        {"short 13 -4 dB: loud top 9 rows", 13, 10, 50, nullptr, -32, 0, 9},
        {"short 12 across -4 dB: loud right of 84", 12, 100, 12, nullptr, -32, 84, 100},
        {"+-20 dB, -10 dB shown: rows 60 to 90", 16, 15, 121, nullptr, -80, 60, 91},
        {"+-20 dB, +10 dB shown: rows 30 to 59", 16, 15, 121, nullptr, 80, 30, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterStrip strip;
        ASSERT_TRUE(strip.Create(device.get(), c.type, MODULE, ID, "", 0, 0, c.w, c.h, &panel));
        if (c.setUp)
            c.setUp(strip);
        device->Set(MODULE, ID, c.value);
        const ImageView canvas = Render(strip);
        const bool vertical = c.h > c.w;
        for (int32_t i = 0; i < (vertical ? c.h : c.w); ++i) {
            const int32_t x = vertical ? c.w / 2 : i, y = vertical ? i : c.h / 2;
            // 150 is the dividing line between bar and background on the sampled line. Testing
            // brightness instead of exact colours keeps the check to the span's position.
            const bool bright = Brightest(At(canvas, x, y)) >= 150;
            ASSERT_EQ(bright, i >= c.from && i < c.to) << i;
        }
    }
}

// The lamp and box looks: the colour each value gives (on black).
TEST_F(MeterTest, LampAndBoxColours)
{
    // Colours hold blue in the high byte and red in the low one, so 0x2828FF is red and 0xFF8000
    // is mostly blue. Pure green reads the same either way.
    const UiColor green = AdjustLuminance(0x00FF00, -20);
    const struct {
        const char* name;
        int32_t type;
        std::function<void(MeterStrip&)> setUp;
        int32_t value;
        UiColor color;
        // A brightness range scales the opacity from the minimum up to 255. With range 4 and
        // minimum 160, value 1 gives 160 + 95 / 4 = 183; with minimum 100, value 2 gives 100 + 155
        // * 2 / 4 = 177. A value beyond the range, such as -9 with range -4, stays at 255.
        int32_t opacity;
    } cases[] = {
        {"LED lit", 4, nullptr, 1, 0x2828FF, 255},
        {"LED lit in its lamp colour", 4, [](MeterStrip& s) { s.SetLamp(0xFF8000, 999); }, 7, 0xFF8000, 255},
        {"LED unlit", 4, nullptr, 0, 0x666666, 112},
        {"LED dimmed by brightness", 4, [](MeterStrip& s) { s.SetBrightness(4, 160); }, 1, 0x2828FF, 183},
        {"LED at full brightness", 4, [](MeterStrip& s) { s.SetBrightness(-4, 160); }, -9, 0x2828FF, 255},
        {"green LED lit", 5, nullptr, 3, green, 255},
        {"green LED unlit", 5, nullptr, 0, 0x2B8A5C, 112},
        {"state LED 2", 6, nullptr, 2, green, 255},
        {"state LED 3", 6, nullptr, 3, 0x00B8E0, 255},
        {"state LED 1", 6, nullptr, 1, 0x2B8A5C, 112},
        {"state LED 2 dimmed", 6, [](MeterStrip& s) { s.SetBrightness(4, 100); }, 2, green, 177},
        {"state LED bar off", 6, [](MeterStrip& s) { s.SetBarOn(false); }, 2, 0x666666, 112},
        {"four states 1", 7, nullptr, 1, 0x2BDC5C, 240},
        {"four states 2", 7, nullptr, 2, 0x00D2FA, 240},
        {"four states 3", 7, nullptr, 3, 0x2828FF, 240},
        {"four states 0", 7, nullptr, 0, 0x222222, 112},
        {"arrow 17 lit", 17, nullptr, 1, 0x00FF00, 240},
        {"arrow 17 at 2", 17, nullptr, 2, AdjustLuminance(0x00FF00, -80), 128},
        {"arrow 18 lit", 18, nullptr, 2, 0x00FF00, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterStrip strip;
        ASSERT_TRUE(strip.Create(device.get(), c.type, MODULE, ID, "", 0, 0, 24, 24, &panel));
        if (c.setUp)
            c.setUp(strip);
        device->Set(MODULE, ID, c.value);
        const ImageView canvas = Render(strip);
        // Inside the LED's inner box (5..19 by 8..21) and on the arrow's fourth column.
        EXPECT_EQ(At(canvas, 12, c.type >= 4 && c.type <= 6 ? 15 : 12), OnBlack(c.color, c.opacity));
    }
}

// The lamp: an unlit mask tinted at opacity 32, and the status dot while the value is not 0,
// brighter with the value within the brightness range.
TEST_F(MeterTest, LampDot)
{
    // Builds a new strip for each call, so no lamp colour or brightness carries over from one
    // reading to the next. On a 21 by 21 strip the pixel at 10, 10 is the exact middle, where the
    // dot sits.
    auto centre = [&](int32_t value, std::function<void(MeterStrip&)> setUp) {
        MeterStrip strip;
        strip.Create(device.get(), 3, MODULE, ID, "", 0, 0, 21, 21, &panel);
        if (setUp)
            setUp(strip);
        device->Set(MODULE, ID, value);
        return At(Render(strip), 10, 10);
    };
    const UiColor off = centre(0, nullptr);
    const UiColor on = centre(1, nullptr);
    EXPECT_LT(UiColorRed(off), 40);
    EXPECT_GT(UiColorRed(on), 200);
    // With range 8 and minimum 0, values 1 and 4 fall inside the range and must differ.
    const auto ranged = [](MeterStrip& s) { s.SetBrightness(8, 0); };
    EXPECT_LT(UiColorRed(centre(1, ranged)), UiColorRed(centre(4, ranged)));
    // 8 is the end of the range and 100 lies far past it; equal colours show that the brightness
    // stops growing there.
    EXPECT_EQ(centre(8, ranged), centre(100, ranged));
    // The lamp colour must tint the dot itself: the default gives a strong red, and this colour
    // has to turn the same pixel blue with little red left.
    const UiColor blue = centre(1, [](MeterStrip& s) { s.SetLamp(0xFF4000, 999); });
    EXPECT_GT(UiColorBlue(blue), 200);
    EXPECT_LT(UiColorRed(blue), 100);
}

}  // namespace MeterStripTestLocal
