#include "device/eq/EqCurveFine.h"

#include "device/eq/EqFilterSection.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace EqCurveFineTestLocal {

namespace {

constexpr int16_t ALL = EqCurveFine::POINT_COUNT;

EqFineBandList Bands(std::initializer_list<EqFineBandList::Band> bands, int16_t points = ALL, double fs = 48000.0)
{
    EqFineBandList list;
    list.sampleRate = fs;
    list.pointCount = points;
    for (const EqFineBandList::Band& b : bands)
        list.bands[list.bandCount++] = b;
    return list;
}

// The first grid point at or above f Hz.
int32_t PointAt(const EqCurveFine& curve, double f)
{
    int32_t i = 0;
    while (i < EqCurveFine::POINT_COUNT - 1 && curve.Frequency(i) < f)
        ++i;
    return i;
}

// The curves are large (one complex response per band and point); they live on the heap.
std::unique_ptr<EqCurveFine> NewCurve()
{
    return std::make_unique<EqCurveFine>();
}

}  // namespace

TEST(EqCurveFine, GridEnds)
{
    auto curve = NewCurve();
    EXPECT_NEAR(curve->Frequency(0), 12.35, 0.005);
    EXPECT_NEAR(curve->Frequency(1145), 57300.0, 5.0);
    EXPECT_NEAR(curve->Frequency(32), 15.63, 0.005);   // step 0
    EXPECT_DOUBLE_EQ(EqCurveFine::EqFineFrequency(0), curve->Frequency(32));
    EXPECT_EQ(EqCurveFine::MAX_STEP, 1113);
}

// Each band is recomputed only when its sample rate, kind, width, step or gain changed.
TEST(EqCurveFine, RecomputesOnlyChangedBands)
{
    auto curve = NewCurve();
    EqFineBandList list = Bands({{2, 300, 0.7, 6.0}, {3, 100, 1.0, -3.0}, {4, 900, 1.0, 4.0}, {5, 1000, 0.0, 0.0},
                                 {6, 50, 0.0, 0.0}});
    const struct {
        const char* name;
        void (*change)(EqFineBandList&);
        int32_t recomputed;
    } steps[] = {
        {"first computation", [](EqFineBandList&) {}, 5},
        {"nothing changed", [](EqFineBandList&) {}, 0},
        {"one gain", [](EqFineBandList& l) { l.bands[2].gain = 5.0; }, 1},
        {"one step and one width", [](EqFineBandList& l) { l.bands[0].step = 301; l.bands[4].width = 0.5; }, 2},
        {"one kind", [](EqFineBandList& l) { l.bands[3].kind = 7; }, 1},
        {"the point count alone", [](EqFineBandList& l) { l.pointCount = 500; }, 0},
        {"the sample rate", [](EqFineBandList& l) { l.sampleRate = 96000.0; }, 5},
        {"fewer bands", [](EqFineBandList& l) { l.bandCount = 2; }, 0},
        {"a band past the count changes", [](EqFineBandList& l) { l.bands[4].gain = 1.0; }, 0},
        {"the count grows back", [](EqFineBandList& l) { l.bandCount = 5; }, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(list);
        curve->ComputeResponse(list, 1.0);
        EXPECT_EQ(curve->LastRecomputedBands(), s.recomputed);
    }
}

// A cached band stays right whatever the order of changes: the curve computed step by step equals
// one computed at once from a fresh curve, at every point.
TEST(EqCurveFine, CachedResultEqualsAFreshComputation)
{
    auto stepwise = NewCurve();
    EqFineBandList list = Bands({{2, 400, 0.5, 9.0}, {3, 200, 1.0, -4.0}, {2, 700, 0.3, -6.0}}, 300);
    stepwise->ComputeResponse(list, 1.0);
    list.pointCount = ALL;   // more points than the first computation asked for
    list.bands[1].gain = -2.0;
    stepwise->ComputeResponse(list, 1.0);
    list.sampleRate = 44100.0;
    stepwise->ComputeResponse(list, 1.0);
    list.sampleRate = 48000.0;
    list.bandCount = 2;
    stepwise->ComputeResponse(list, 1.0);
    list.bandCount = 3;
    stepwise->ComputeResponse(list, 1.0);

    auto fresh = NewCurve();
    fresh->ComputeResponse(list, 1.0);
    for (int i = 0; i < EqCurveFine::POINT_COUNT; ++i)
        ASSERT_DOUBLE_EQ(stepwise->Response(i), fresh->Response(i)) << i;
}

// Kinds 7 and 8 are fourth order only in band 0: an octave past the frequency in the stop band a
// fourth-order section falls about 24 dB per octave, a second-order one about 12.
TEST(EqCurveFine, FourthOrderOnlyInBandZero)
{
    const struct {
        const char* name;
        int32_t kind;
        int band;
        double from, to, slope;   // dB from `from` Hz to `to` Hz, one octave further into the stop band
    } cases[] = {
        {"low-pass, band 0", 7, 0, 2000.0, 4000.0, -24.0},
        {"low-pass, band 1", 7, 1, 2000.0, 4000.0, -12.0},
        {"high-pass, band 0", 8, 0, 250.0, 125.0, -24.0},
        {"high-pass, band 4", 8, 4, 250.0, 125.0, -12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = NewCurve();
        EqFineBandList list = Bands({{1, 0, 0.0, 0.0}, {1, 0, 0.0, 0.0}, {1, 0, 0.0, 0.0}, {1, 0, 0.0, 0.0},
                                     {1, 0, 0.0, 0.0}});
        list.bands[c.band] = {c.kind, 470, 0.0, 0.0};   // about 500 Hz
        curve->ComputeResponse(list, 1.0);
        const double drop = curve->Response(PointAt(*curve, c.to)) - curve->Response(PointAt(*curve, c.from));
        EXPECT_NEAR(drop, c.slope, 1.5);
    }
}

// Steps past 1113 (and below 0) lie outside the grid: such a band adds nothing, also when it had a
// response before.
TEST(EqCurveFine, BandsOutsideTheGridAddNothing)
{
    for (const int16_t step : {int16_t{1114}, int16_t{-1}, int16_t{32767}}) {
        SCOPED_TRACE(step);
        auto curve = NewCurve();
        EqFineBandList list = Bands({{2, 500, 0.5, 12.0}});
        curve->ComputeResponse(list, 1.0);
        ASSERT_GT(curve->Response(532), 11.0);
        list.bands[0].step = step;
        curve->ComputeResponse(list, 1.0);
        for (int i = 0; i < EqCurveFine::POINT_COUNT; ++i)
            ASSERT_EQ(curve->Response(i), 0.0) << i;
    }
    auto curve = NewCurve();
    curve->ComputeResponse(Bands({{2, 1113, 0.5, 12.0}}), 1.0);
    EXPECT_NEAR(curve->Response(1145), 12.0, 1e-6);
}

// The multiplier scales the summed response in dB; band off (kind 1), no bands and no sample rate
// give a flat curve; 0 points computes nothing.
TEST(EqCurveFine, MultiplierAndFlatLists)
{
    auto plain = NewCurve();
    auto inverse = NewCurve();
    const EqFineBandList list = Bands({{2, 500, 0.5, 7.0}, {4, 800, 1.0, -3.0}});
    plain->ComputeResponse(list, 1.0);
    inverse->ComputeResponse(list, -1.0);
    for (int i = 0; i < EqCurveFine::POINT_COUNT; ++i)
        ASSERT_DOUBLE_EQ(inverse->Response(i), -plain->Response(i)) << i;
    EXPECT_GT(plain->Response(532), 6.0);

    const struct {
        const char* name;
        EqFineBandList list;
        bool computes;
    } cases[] = {
        {"band off", Bands({{1, 500, 0.5, 7.0}}), true},
        {"no bands", Bands({}), true},
        {"no sample rate", Bands({{2, 500, 0.5, 7.0}}, ALL, 0.0), true},
        {"0 points", Bands({{2, 500, 0.5, 7.0}}, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = NewCurve();
        curve->ComputeResponse(Bands({{2, 100, 0.5, 3.0}}), 1.0);
        const double before = curve->Response(700);
        curve->ComputeResponse(c.list, 1.0);
        EXPECT_EQ(curve->Response(700), c.computes ? 0.0 : before);
        EXPECT_NEAR(curve->Response(132), c.computes ? 0.0 : 3.0, 1e-9);
    }
}

TEST(EqCurveFine, RectAndPointToX)
{
    const struct {
        const char* name;
        int32_t width;
        int16_t points;
        int32_t point, x, right;
    } cases[] = {
        {"300 wide keeps its width", 300, 1146, 573, 573 * 300 / 1146, 310},
        {"301 wide leaves 3 pixels", 301, 1146, 1145, 1145 * 298 / 1146, 308},
        {"1146 wide: 1143 columns", 1146, 1146, 1145, 1145 * 1143 / 1146, 1153},
        {"wider than the points", 200, 100, 99, 199, 210},
        {"no points", 200, 0, 10, 0, 210},
        {"one point, wide plot", 200, 1, 0, 0, 210},
        {"a count past the grid is the scale", 600, 1200, 1145, 1145 * 597 / 1200, 607},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = NewCurve();
        curve->SetRect(10, 5, c.width, 80);
        EXPECT_EQ(curve->Plot().Right(), c.right);
        EqFineBandList list;
        list.pointCount = c.points;
        EXPECT_EQ(curve->PointToX(c.point, list), c.x);
    }
}

class EqCurveFineDrawTest : public KitTest {};

// The curve stops at the first column whose point lies above 48 kHz.
TEST_F(EqCurveFineDrawTest, StopsAt48Kilohertz)
{
    auto curve = NewCurve();
    curve->SetRect(0, 0, 1146, 41);   // one column per point (the plot keeps 1143)
    const EqFineBandList list = Bands({{3, 500, 1.0, 6.0}}, ALL, 96000.0);
    curve->ComputeResponse(list, 1.0);
    ImageView canvas;
    canvas.Create(false, 1146, 41, false);
    for (int32_t y = 0; y < 41; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + 1146 * 3, uint8_t{0});
    curve->DrawCurve(0, 0, canvas, list, 1, 255);
    // Column c shows point c * 1145 / 1142.
    int32_t lastColumn = -1;
    for (int32_t x = 0; x < 1146; ++x) {
        bool lit = false;
        for (int32_t y = 0; y < 41 && !lit; ++y)
            lit = (canvas.Row(y)[x * 3] | canvas.Row(y)[x * 3 + 1] | canvas.Row(y)[x * 3 + 2]) != 0;
        if (lit)
            lastColumn = x;
    }
    ASSERT_GE(lastColumn, 0);
    EXPECT_LE(curve->Frequency(lastColumn * 1145 / 1142), EqCurveFine::DRAW_LIMIT_HZ);
    EXPECT_GT(curve->Frequency((lastColumn + 1) * 1145 / 1142), EqCurveFine::DRAW_LIMIT_HZ);
}

// Markers: bands that are off get none; the fine curve places them at step + 32 and at the
// multiplied gain.
TEST_F(EqCurveFineDrawTest, Markers)
{
    auto curve = NewCurve();
    curve->SetRect(0, 0, 1146, 61);
    const EqFineBandList list = Bands({{2, 300, 1.0, 6.0}, {1, 700, 1.0, 6.0}});
    ImageView canvas;
    canvas.Create(false, 1146, 61, false);
    for (int32_t y = 0; y < 61; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + 1146 * 3, uint8_t{0});
    curve->DrawMarkers(0, 0, canvas, list, -1.0);
    const int32_t x = curve->PointToX(332, list);
    const int32_t y = curve->DbToY(-6.0);
    auto lit = [&](int32_t px, int32_t py) {
        const uint8_t* p = canvas.Row(py) + px * 3;
        return (p[0] | p[1] | p[2]) != 0;
    };
    EXPECT_TRUE(lit(x, y));
    EXPECT_FALSE(lit(x, curve->DbToY(6.0)));
    EXPECT_FALSE(lit(curve->PointToX(732, list), y));
}

}  // namespace EqCurveFineTestLocal
