// The early-reflection editors' views: the hyper view's maths against hyper_view.expected, which
// hyper_view_ref.py computes with numpy from the formulas alone; the tap view's bars, the arc
// panner's maps, the shade colours and the shade EQ's bands, with words outside their ranges.
#include "algorithms/reverb/EarlyReflectionBall.h"
#include "algorithms/reverb/ParamGroupSunstone.h"
#include "tests/support/TestPaths.h"
#include "ui/ColorHls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace EarlyReflectionBall_ViewsTestLocal {

namespace {

using E = EarlyReflection;
using Hyper = EarlyReflectionBall::TapsPage::HyperViewPanel;
using Bars = EarlyReflectionBall::TapsPage::TapViewPanel;
using Panner = EarlyReflectionBall::DryPage::PannerViewBall;

// The tolerance is relative above 1 and absolute below it: a wanted 2000 allows 2e-6, a wanted
// 0.01 allows 1e-9. Without the floor of 1, a wanted 0 would allow no rounding at all.
void ExpectClose(double got, double want)
{
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want)));
}

// Stands in for the editor's parameter access. The map is captured by copy, so the reader stays
// valid after the caller's map is gone; ids it lacks read as the fallback.
EarlyReflectionBall::Reader ReaderOf(const std::map<int32_t, int32_t>& values, int32_t fallback = 0)
{
    return [values, fallback](int32_t id) {
        const auto it = values.find(id);
        return it == values.end() ? fallback : it->second;
    };
}

// The first letter of a line picks the function under test, and the rest holds its inputs followed
// by the wanted results. V lines have no result: they build up a named tap pattern, so they must
// come before the M lines that use it.
TEST(HyperView, MatchesTheReference)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/reverb/hyper_view.expected");
    ASSERT_TRUE(file.good());
    std::map<std::string, std::map<int32_t, int32_t>> patterns;   // pattern -> Sodalite-numbered tap values
    // Counted so that an emptied or cut file can't pass: the loop at the end wants at least one
    // line of each kind.
    std::map<char, int> counts;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line);
        std::istringstream in(line);
        char kind = 0;
        in >> kind;
        ++counts[kind];
        if (kind == 'H') {
            int32_t px, py, left, top, side, x, y;
            in >> px >> py >> left >> top >> side >> x >> y;
            // Pure integer results, so they are compared exactly, unlike the angles and points of
            // the other kinds.
            const Hyper::Handle h = Hyper::HandleFromPoint(px, py, left, top, side);
            EXPECT_EQ(h.x, x);
            EXPECT_EQ(h.y, y);
        } else if (kind == 'L') {
            int32_t x, y, nx, ny;
            double azimuth, elevation;
            in >> x >> y >> nx >> ny >> azimuth >> elevation;
            const Hyper::Motion m = Hyper::Release(Hyper::Handle{static_cast<int16_t>(x), static_cast<int16_t>(y)});
            EXPECT_EQ(m.handle.x, nx);
            EXPECT_EQ(m.handle.y, ny);
            ExpectClose(m.azimuth, azimuth);
            ExpectClose(m.elevation, elevation);
        } else if (kind == 'S') {
            // Elevation comes before azimuth here, in the order of Step's arguments; the L lines
            // give azimuth first.
            double e, a, ne, na;
            int32_t x, y;
            in >> e >> a >> ne >> na >> x >> y;
            const Hyper::Motion m = Hyper::Step(e, a);
            ExpectClose(m.elevation, ne);
            ExpectClose(m.azimuth, na);
            EXPECT_EQ(m.handle.x, x);
            EXPECT_EQ(m.handle.y, y);
        } else if (kind == 'V') {
            std::string name;
            int32_t tap, level, delay, pan;
            in >> name >> tap >> level >> delay >> pan;
            auto& values = patterns[name];
            // Taps count from 0 and ids from 19, six to a tap: the Pan of tap 2 is 19 + 12 + 2 =
            // 33.
            values[E::TapId(19, tap, E::LEVEL)] = level;
            values[E::TapId(19, tap, E::DELAY)] = delay;
            values[E::TapId(19, tap, E::PAN)] = pan;
        } else if (kind == 'M') {
            std::string name;
            int32_t table, x, y, side, segment;
            double v[6];
            in >> name >> table >> x >> y >> side >> segment >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
            // Works on a copy, so the filling below doesn't alter the pattern that later M lines
            // read.
            std::map<int32_t, int32_t> values = patterns[name];
            // emplace leaves levels that a V line has set and turns the other taps Off. Without it
            // they would read as the fallback 0, which is a sounding level and would add segments
            // to the model.
            for (int32_t tap = 0; tap < E::TAPS; ++tap)
                values.emplace(E::TapId(19, tap, E::LEVEL), E::LEVEL_OFF);
            // A nonzero table takes the pan angles from Sunstone's list, zero passes an empty
            // span. The ids stay numbered from 19 in both cases, since the first tap is an
            // argument of its own.
            const auto model = Hyper::Model(ReaderOf(values), 19,
                                            table ? std::span<const int16_t>(ParamGroupSunstone::PAN_DEGREES)
                                                  : std::span<const int16_t>(),
                                            Hyper::Handle{static_cast<int16_t>(x), static_cast<int16_t>(y)}, side);
            // at() throws if the model has fewer segments than the file names, where plain
            // indexing would read past the end.
            const Hyper::Segment3& s = model.at(static_cast<size_t>(segment));
            const double got[6] = {s.a.x, s.a.y, s.a.z, s.b.x, s.b.y, s.b.z};
            for (int i = 0; i < 6; ++i)
                ExpectClose(got[i], v[i]);
        } else if (kind == 'P') {
            int32_t x, y, side;
            Hyper::Point3 p;
            double sx, sy, gx = 0, gy = 0;
            in >> x >> y >> side >> p.x >> p.y >> p.z >> sx >> sy;
            Hyper::Project(Hyper::Handle{static_cast<int16_t>(x), static_cast<int16_t>(y)}, side, p, gx, gy);
            ExpectClose(gx, sx);
            ExpectClose(gy, sy);
        } else {
            // A mistyped letter fails here instead of being skipped with its numbers unchecked.
            ADD_FAILURE() << "unknown line";
        }
    }
    for (const char kind : {'H', 'L', 'S', 'V', 'M', 'P'})
        EXPECT_GT(counts[kind], 0) << kind;
}

// A release at the centre puts the handle out on the inner bound, turned back by pi / 40.
TEST(HyperView, ReleaseAtTheCentreEndsOnTheInnerRadius)
{
    // The inner bound 1228.8 is 0.15 * 8192. Handle coordinates are whole numbers, so each can be
    // off by up to 1 and the length by up to 1.42, which the 1.5 allows. The angle turned back is
    // what one tick adds, 2 pi / 80.
    const Hyper::Motion m = Hyper::Release(Hyper::Handle{0, 0});
    EXPECT_NEAR(std::hypot(m.handle.x, m.handle.y), 1228.8, 1.5);
    EXPECT_NEAR(m.azimuth, -0.07853981633974483, 1e-15);
    EXPECT_TRUE(std::isfinite(m.elevation));
}

// Every handle of the square, released, gives finite angles and a handle inside the square.
TEST(HyperView, ReleaseNeverLeavesTheSineRange)
{
    // Strides of 61 and 59 give 269 by 278 handles, dense enough to cover the square without
    // trying its 268 million points. Corners matter most: (-8192, -8192) lies about 11585 from the
    // centre and has to be brought within 8192.
    for (int32_t x = -8192; x <= 8191; x += 61) {
        for (int32_t y = -8192; y <= 8191; y += 59) {
            const Hyper::Motion m = Hyper::Release(Hyper::Handle{static_cast<int16_t>(x), static_cast<int16_t>(y)});
            // Asserted so that a failure stops at the first bad handle instead of reporting
            // thousands.
            ASSERT_TRUE(std::isfinite(m.elevation) && std::isfinite(m.azimuth)) << x << " " << y;
            const Hyper::Motion next = Hyper::Step(m.elevation, m.azimuth);
            ASSERT_LE(std::hypot(next.handle.x, next.handle.y), 8192.0) << x << " " << y;
        }
    }
}

// The end point is left out, so joined lines don't plot their shared pixel twice. In the shallow
// case x goes 4, 3, 2, 1 while y goes 0, 0.5, 1, 1.5 and is cut to 0, 0, 1, 1. Lines shorter than
// one step, not finite or absurdly long plot nothing.
TEST(HyperView, StepLinePlotsTheLongerAxisWithoutTheEnd)
{
    const struct { const char* name; double x0, y0, x1, y1; std::vector<std::pair<int32_t, int32_t>> pixels; } cases[] = {
        {"zero length", 3, 4, 3.7, 4.2, {}},
        {"flat to the right", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"steep upwards", 5, 5, 6, 1, {{5, 5}, {5, 4}, {5, 3}, {5, 2}}},
        {"shallow to the left", 4, 0, 0, 2, {{4, 0}, {3, 0}, {2, 1}, {1, 1}}},
        {"not finite", 0, 0, std::nan(""), 4, {}},
        {"far past any view", 0, 0, 1e12, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int32_t, int32_t>> got;
        Hyper::StepLine(c.x0, c.y0, c.x1, c.y1, [&got](int32_t x, int32_t y) { got.emplace_back(x, y); });
        EXPECT_EQ(got, c.pixels);
    }
}

// Delays and levels past their ranges, as a view reads them held to the ranges, keep the model finite.
TEST(HyperView, ModelOfHeldWordsStaysFinite)
{
    // Recovers the parameter from the id, as 21 gives (21 - 19) % 6 = 2, the Pan. Each tap thus
    // gets the longest delay, level 0 and pan 30.
    const auto held = [](int32_t id) {
        const int32_t p = (id - 19) % 6;
        return p == E::DELAY ? E::DELAY_MAX : p == E::LEVEL ? 0 : p == E::PAN ? 30 : 0;
    };
    for (const auto& s : Hyper::Model(held, 19, {}, Hyper::Handle{8191, -8192}, 261))
        for (const double v : {s.a.x, s.a.y, s.a.z, s.b.x, s.b.y, s.b.z})
            EXPECT_TRUE(std::isfinite(v));
}

TEST(TapView, BarsStandByDelayAndLevel)
{
    // With this size a bar's x runs from 15 to w - 18 = 357, in proportion to the longest delay:
    // 100 against 200 gives 15 + 342 / 2 = 186. Level -10 puts the top at 20 + 1680 / 61 = 47 in
    // whole numbers; level -60 would give 185 and is held to h - 18 = 182.
    const int32_t w = 375, h = 200;
    const struct {
        const char* name;
        std::map<int32_t, int32_t> values;   // Sodalite ids; every tap not named is Off
        // Either a range of six taps or a single tap is marked as selected, and -1 switches that
        // way of choosing off.
        int32_t range, tap;
        std::vector<Bars::Bar> bars;
    } cases[] = {
        {"every tap off", {}, 0, -1, {}},
        {"one tap at delay 0 divides by the delay of value 1", {{20, -10}}, 0, -1, {{0, 15, 20 + 10 * 168 / 61, true, false}}},
        {"level 0 reaches y 20; the longest delay the right end", {{20, 0}, {19, 3000}, {24, 1}}, 1, -1,
         {{0, w - 18, 20, false, true}}},
        {"level -60 ends above the baseline, held to a bar one pixel high",
         {{20, -60}, {19, 100}, {26, -1}, {25, 200}}, -1, 1,
         {{0, 15 + 2 * (w - 33) / 4, std::min(20 + 60 * 168 / 61, h - 18), false, false},
          {1, w - 18, 20 + 168 / 61, true, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int32_t, int32_t> values = c.values;
        for (int32_t tap = 0; tap < E::TAPS; ++tap)
            values.emplace(E::TapId(19, tap, E::LEVEL), E::LEVEL_OFF);
        const auto bars = Bars::Bars(ReaderOf(values), 19, w, h, c.range, c.tap);
        // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(bars.size(), c.bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].tap, c.bars[i].tap);
            EXPECT_EQ(bars[i].x, c.bars[i].x);
            EXPECT_EQ(bars[i].top, c.bars[i].top);
            EXPECT_EQ(bars[i].selected, c.bars[i].selected);
            EXPECT_EQ(bars[i].phase, c.bars[i].phase);
        }
    }
}

// Pressing and drawing use different spans: presses map 0 to 260 pixels onto -63 to 63, while the
// marker stays between 3 and 257. A quarter of the way is -63 + 126 * 65 / 260 = -31.5, which has
// to come out as -32.
TEST(DryPanner, MapsBetweenPointsAndPosition)
{
    const int32_t left = 52;
    const struct { const char* name; int32_t px, position; } presses[] = {
        {"far left edge", left, -63}, {"left of the box", left - 40, -63}, {"far right edge", left + 260, 63},
        {"right of the box", left + 400, 63}, {"centre", left + 130, 0}, {"a quarter", left + 65, -32},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Panner::PositionFromX(c.px, left), c.position);
    }
    // Words past the range sit where the range's ends do: never below the arc's square root.
    const struct { const char* name; int32_t value, x, y; } markers[] = {
        {"left end", -63, left + 3, 75 + 34}, {"centre", 0, left + 130, 75}, {"right end", 63, left + 257, 75 + 34},
        {"a word far left", -5000, left + 3, 75 + 34}, {"a word far right", 64, left + 257, 75 + 34},
    };
    for (const auto& c : markers) {
        SCOPED_TRACE(c.name);
        int32_t x = 0, y = 0;
        Panner::MarkerPoint(c.value, left, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// Only the hue moves, from 44 at 0 through 22 at 15 to 0 at 30; luminance and saturation stay
// those of yellow. 0xFFFF is yellow because a Windows colour keeps red in the low byte and green
// in the next.
TEST(ShadeColor, RunsFromYellowToRedAndHoldsItsRange)
{
    const Hls yellow = RgbToHls(0xFFFF);
    EXPECT_EQ(EarlyReflectionBall::ShadeColor(0), HlsToRgb(44, yellow.luminance, yellow.saturation));
    EXPECT_EQ(EarlyReflectionBall::ShadeColor(15), HlsToRgb(22, yellow.luminance, yellow.saturation));
    EXPECT_EQ(EarlyReflectionBall::ShadeColor(30), HlsToRgb(0, yellow.luminance, yellow.saturation));
    EXPECT_EQ(EarlyReflectionBall::ShadeColor(-7), EarlyReflectionBall::ShadeColor(0));
    EXPECT_EQ(EarlyReflectionBall::ShadeColor(31), EarlyReflectionBall::ShadeColor(30));
}

TEST(ShadeEq, BandsScaleTheirGainsAsTheEngineDoes)
{
    using V = EarlyReflectionBall::ShadePage::EqView;
    // Counted from here, the low gain is at 2, the middle band's Q at 4 and its gain at 5, and the
    // high gain at 8: ids 11, 13, 14 and 17 in the cases.
    const int32_t first = 9;
    // Gains are divided by four in whole numbers and cut toward zero, so -60 gives -15, -4 gives
    // -1 and -3 gives 0. A case that names no id 13 reads Q word 0, the narrowest width of 0.1.
    const struct { const char* name; std::map<int32_t, int32_t> values; double lo, mid, hi, width; } cases[] = {
        {"shelves of -60 plot -15 dB", {{11, -60}, {17, -60}, {13, 10}}, -15, 0, -15, 1.0},
        {"a Mid Gain of -3 plots 0 dB", {{14, -3}}, 0, 0, 0, 0.1},
        {"a Mid Gain of -4 plots -1 dB", {{14, -4}, {13, 15}}, 0, -1, 0, 3.2},
        {"a Q word past the list takes the widest", {{13, 99}}, 0, 0, 0, 3.2},
        {"a negative Q word the narrowest", {{13, -4}}, 0, 0, 0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqBandList list = V::BuildBands(ReaderOf(c.values), first);
        ASSERT_EQ(list.bandCount, 3);
        EXPECT_EQ(list.pointCount, 242);
        EXPECT_EQ(list.sampleRate, 96000.0);
        // The bands come in the order low, middle, high; types 3 and 4 are the two shelves and 1
        // is the middle band.
        EXPECT_EQ(list.bands[0].type, 3);
        EXPECT_EQ(list.bands[1].type, 1);
        EXPECT_EQ(list.bands[2].type, 4);
        EXPECT_EQ(list.bands[0].gain, c.lo);
        EXPECT_EQ(list.bands[1].gain, c.mid);
        EXPECT_EQ(list.bands[2].gain, c.hi);
        EXPECT_EQ(list.bands[1].width, c.width);
    }
}

}  // namespace

}  // namespace EarlyReflectionBall_ViewsTestLocal
