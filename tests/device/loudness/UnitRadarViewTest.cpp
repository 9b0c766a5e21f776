#include "device/loudness/UnitRadarView.h"

#include "tests/device/loudness/GaugeTestKit.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace UnitRadarViewTestLocal {

using namespace gaugetest;
using namespace GaugeBase;
using V = UnitRadarView;

// Records what the view asks of the unit's link instead of asking it.
class AskingView : public UnitRadarView {
public:
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool accept = true;

protected:
    bool RequestHistory(int32_t first, int32_t count) override
    {
        asked.emplace_back(first, count);
        return accept;
    }
};

// A unit meter module feeding a view; reference 0 dB (raw 0) and ring spacing 3 dB (resolution
// absent from the map): a point of -900 hundredths sits at the inner edge, 0 at 0.75, +300 at the outer.
class UnitRadarTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        ASSERT_TRUE(view.Create(10, 10, 360, 293, editor.get()));
    }
    void Meter(int meter, int32_t value) { device->Word(meter, value); }
    // The unit's position moves to `p`, its ten newest points newest first from `newest`.
    void Step(int32_t p, int32_t newest, int32_t step = -100)
    {
        for (int d = 1; d <= V::NEWEST; ++d)
            Meter(V::METER_POSITION + d, newest + (d - 1) * step);
        Meter(V::METER_POSITION, p);
        DeviceData();
    }
    double Fraction(int32_t position) const { return view.Value(position) * RadarViewPanel::POINT_SCALE; }

    AskingView view;
};

TEST(UnitRadarRules, PointsAndHistoryPlaces)
{
    const struct { const char* name; int32_t hundredths; double reference, spacing, fraction; } points[] = {
        {"on the reference, 3 dB rings", -2300, -23.0, 3, 0.75},
        {"three rings below", -3200, -23.0, 3, 0.0},
        {"below the inner edge clamps", -5000, -23.0, 3, 0.0},
        {"one ring above clamps", -2000, -23.0, 3, 1.0},
        {"half a ring below, 12 dB rings", -2900, -23.0, 12, 0.625},
        {"a cleared point", -10000, -23.0, 3, 0.0},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(V::FractionOf(c.hundredths, c.reference, c.spacing), c.fraction);
    }
    const struct { int32_t resolution; double spacing; } spacings[] = {{0, 3}, {1, 4}, {2, 6}, {5, 12}};
    for (const auto& c : spacings)
        EXPECT_DOUBLE_EQ(V::SpacingOf(c.resolution), c.spacing) << c.resolution;
    const struct { int meter; int32_t position; } meters[] = {{45, -1}, {46, 1}, {404, 359}, {405, 0}, {406, -1}};
    for (const auto& c : meters)
        EXPECT_EQ(V::PositionOfMeter(c.meter), c.position) << c.meter;
    // The link counts its reads from meter 46, position 1.
    EXPECT_EQ(V::IndexOfPosition(1), 0);
    EXPECT_EQ(V::IndexOfPosition(0), 359);
}

TEST_F(UnitRadarTest, AsksTheWholeHistoryOnceTheLinkTakesIt)
{
    view.accept = false;
    DeviceData();
    DeviceData();
    ASSERT_EQ(view.asked.size(), 2u);   // the link could not ask yet: asked again
    view.accept = true;
    DeviceData();
    DeviceData();
    const std::vector<std::pair<int32_t, int32_t>> whole(3, {0, 360});
    EXPECT_EQ(view.asked, whole);
}

TEST_F(UnitRadarTest, AJumpAsksTheOlderPointsAndTakesTheNewestTen)
{
    DeviceData();
    view.asked.clear();
    Step(5, 0, -150);   // positions 1..5 from meters 27..23
    EXPECT_TRUE(view.asked.empty());
    EXPECT_EQ(view.CurrentPosition(), 5);
    EXPECT_DOUBLE_EQ(Fraction(5), 0.75);
    EXPECT_DOUBLE_EQ(Fraction(3), 0.5);
    EXPECT_DOUBLE_EQ(Fraction(1), 0.25);

    Step(30, 0, -300);   // a jump of 25: points 31..26 steps back are gone from the meters
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0], std::make_pair(5, 15));   // positions 6..20
    for (int32_t p = 6; p <= 20; ++p)
        EXPECT_DOUBLE_EQ(Fraction(p), 1.0) << p;
    // Positions 21..30 from meters 32..23: the newest at +0 dB, each older 3 dB lower.
    for (int32_t p = 21; p <= 30; ++p)
        EXPECT_DOUBLE_EQ(Fraction(p), V::FractionOf(-300 * (30 - p), 0, 3)) << p;
    EXPECT_EQ(view.CurrentPosition(), 30);

    Step(34, 0);   // an ordinary step asks nothing
    EXPECT_EQ(view.asked.size(), 1u);
}

TEST_F(UnitRadarTest, AJumpAcrossTheTopAsksFromItsIndex)
{
    DeviceData();
    Step(350, 0);
    view.asked.clear();
    Step(15, 0);   // 25 on from 350, across 359
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0], std::make_pair(350, 15));   // positions 351..5: the link splits it
    EXPECT_DOUBLE_EQ(Fraction(0), 1.0);
    EXPECT_DOUBLE_EQ(Fraction(15), 0.75);
}

TEST_F(UnitRadarTest, HistoryMetersSetTheirPositionsAndTheResetCounterClears)
{
    DeviceData();
    Meter(46, 300);    // position 1 at the outer edge
    Meter(405, -600);  // position 0 one ring above the inner edge
    DeviceData();
    EXPECT_DOUBLE_EQ(Fraction(1), 1.0);
    EXPECT_DOUBLE_EQ(Fraction(0), 0.25);
    Meter(V::METER_RESETS, 1);
    DeviceData();
    EXPECT_DOUBLE_EQ(Fraction(1), 0.0);
    EXPECT_DOUBLE_EQ(Fraction(0), 0.0);
}

TEST_F(UnitRadarTest, AReferenceChangeRedrawsThePointsAndAsksAgain)
{
    DeviceData();
    Meter(46, -300);
    DeviceData();
    EXPECT_DOUBLE_EQ(Fraction(1), 0.5);
    device->Set(G_REFERENCE, 6);          // 3 dB: the point lies a ring lower
    view.asked.clear();
    view.RequestWholeHistory();
    EXPECT_EQ(view.asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 360}}));
    EXPECT_DOUBLE_EQ(Fraction(1), 0.25);
}

TEST_F(UnitRadarTest, ScaleLabelsFollowUnitReferenceAndRange)
{
    const struct { const char* name; int32_t unit, reference, range; const char* first; const char* last; const char* caption; } cases[] = {
        {"LUFS at 5 dB, +9 scale", 0, 10, 0, "+14", "-13", "LUFS"},
        {"LKFS at 5.5 dB, +18 scale", 2, 11, 1, "+23.5", "-30.5", "LKFS"},
        {"LU, +18 scale", 1, 10, 1, "+18", "-36", "LU"},
        {"LU, +9 scale", 1, 10, 0, "+9", "-18", "LU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G_UNIT, c.unit);
        device->Set(G_REFERENCE, c.reference);
        device->Set(G_RANGE, c.range);
        view.UpdateScaleTexts();
        EXPECT_EQ(view.ScaleLabel(0).Text(), c.first);
        EXPECT_EQ(view.ScaleLabel(9).Text(), c.last);
        EXPECT_EQ(view.UnitCaption().Text(), c.caption);
    }
}

TEST_F(UnitRadarTest, AMismatchedStepIsLoggedNever)
{
    SysLogCapture log;
    DeviceData();
    for (int32_t p : {3, 200, 359, 0, 24})
        Step(p, 0);
    EXPECT_EQ(log.Count("m_MeterValueRadarIndex"), 0u);
    EXPECT_EQ(view.CurrentPosition(), 24);
}

}  // namespace UnitRadarViewTestLocal
