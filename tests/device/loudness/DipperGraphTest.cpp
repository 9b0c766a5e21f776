// The butterfly graph, its short-term meter and its panel: their numbers against
// tools/dipper_graph_expect.py (numpy), the scale labels, the redraw rules, and headless renders
// compared by ImageMagick with reviewed references in tests/device/loudness/renders/.
#include "device/loudness/DipperGraph.h"
#include "device/loudness/DipperGraphPanel.h"
#include "device/loudness/DipperShortTermMeter.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/device/loudness/GaugeTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace DipperGraphTestLocal {

using namespace gaugetest;

// Throws on text that is not a number, so a damaged line in the expected file ends the test
// instead of reading as 0.
int I(const std::string& s) { return std::stoi(s); }

// The history sets of tools/dipper_graph_expect.py (histories()), meter words of point j.
int32_t WingWords(int set, int j)
{
    switch (set) {
    // An even ramp, rising to 99 * 35 = 3465 at the last point.
    case 1: return j * 35;
    // 37 shares no factor with 100, so the points take all of 0 to 99 once in a scattered order:
    // 0, 2220, 4440, 660 and so on. Neighbours lie far apart.
    case 2: return (j * 37 % 100) * 60;
    // Flat steps of three points, with bumps of 200 that break steps in the middle: point 18 is
    // 540, while 19 and 20 are 740.
    case 3: return (j / 3) * 90 + (j == 19 || j == 20 || j == 40 ? 200 : 0);
    // Starts at the far end and falls to 10000 - 80 * 99 = 2080, the one set that runs downward
    // throughout.
    case 4: return 10000 - 80 * j;
    // A ramp up to 96 * 43 = 4128, then a jump to 9000 for the last three points, which tests the
    // end of the list.
    case 5: return j < 97 ? j * 43 : 9000;
    // A wing that never leaves its origin.
    default: return 0;
    }
}

TEST(DipperGraphNumbers, MatchTheFormulas)
{
    // These outlive one line of the file: a W line fills them and the E lines after it use them
    // up, so the order of lines matters.
    DipperGraph::SegmentList segments{};
    int segmentCount = 0, segmentAt = 0;
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/loudness/dipper_graph.expected");
    ASSERT_TRUE(file.good());
    size_t checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        ASSERT_FALSE(c.empty());
        ++checked;
        // The first column picks the function under test; the next ones are its arguments and the
        // last ones the expected results.
        if (c[0] == "G") {
            const DipperGraph::Geometry g = DipperGraph::Geometry::Of(I(c[1]), I(c[2]));
            EXPECT_EQ(g.cw, I(c[3]));
            EXPECT_EQ(g.ch, I(c[4]));
            EXPECT_EQ(g.leftOrigin, I(c[5]));
            EXPECT_EQ(g.rightOrigin, I(c[6]));
            EXPECT_EQ(g.GridColumns()[1], I(c[7]));
        } else if (c[0] == "X") {
            const DipperGraph::Geometry g = DipperGraph::Geometry::Of(I(c[1]), I(c[2]));
            // The file holds positive hundredths, while the graph takes negative levels: 3500
            // becomes -35.0.
            EXPECT_EQ(g.PointX(I(c[3]), -static_cast<float>(I(c[4])) * 0.01f), I(c[5]));
        } else if (c[0] == "Y") {
            const DipperGraph::Geometry g = DipperGraph::Geometry::Of(I(c[1]), I(c[2]));
            EXPECT_EQ(g.PointY(I(c[2]), I(c[3])), I(c[4]));
        } else if (c[0] == "B") {
            EXPECT_EQ(DipperGraph::BandOf(I(c[1])), I(c[2]));
        } else if (c[0] == "A") {
            const int32_t d = I(c[2]);
            // The top level comes from the panel's own function, so the arrow is tested against
            // the same scale as the labels. The S lines below do likewise for the short-term
            // meter.
            EXPECT_EQ(DipperGraph::ArrowY(I(c[1]), d, DipperGraphPanel::TopLevel(d, I(c[3])), I(c[4])), I(c[5]));
        } else if (c[0] == "S") {
            const int32_t d = I(c[2]);
            EXPECT_EQ(DipperShortTermMeter::LevelY(I(c[1]), d, DipperGraphPanel::TopLevel(d, I(c[3])), I(c[4])), I(c[5]));
        } else if (c[0] == "R") {
            EXPECT_EQ(DipperGraph::ArrowRect(I(c[1]), I(c[2]), I(c[3]), I(c[4])), UiRect(I(c[5]), I(c[6]), I(c[7]), I(c[8])));
        } else if (c[0] == "K") {
            const auto rects = DipperShortTermMeter::Bracket(c[1] == "0", I(c[2]), I(c[3]), I(c[4]));
            // Three rectangles with four columns apiece: the second one, k = 1, reads columns 9 to
            // 12.
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(rects[k], UiRect(I(c[5 + 4 * k]), I(c[6 + 4 * k]), I(c[7 + 4 * k]), I(c[8 + 4 * k])));
        } else if (c[0] == "W") {
            // The segments of history set n, as the E lines that follow list them.
            const int n = I(c[1]), direction = I(c[2]);
            DipperGraph::History history{};
            for (int j = 0; j < DipperGraph::POINTS; ++j)
                history[static_cast<size_t>(j)] = -static_cast<float>(WingWords(n, j)) * 0.01f;
            // The history has one entry more than there are points. The graph repeats the last
            // point there, so the test must do the same to get equal segments.
            history[DipperGraph::POINTS] = history[DipperGraph::POINTS - 1];
            segmentCount = DipperGraph::WingSegments(DipperGraph::Geometry::Of(291, 301), 301, direction, history, segments);
            EXPECT_EQ(segmentCount, I(c[3]));
            // Starts the count for the E lines that belong to this set.
            segmentAt = 0;
        } else if (c[0] == "E") {
            // Stops before reading past the segments when the file lists more of them than were
            // made.
            ASSERT_LT(segmentAt, segmentCount);
            const DipperGraph::Segment& s = segments[static_cast<size_t>(segmentAt++)];
            EXPECT_EQ((std::vector<int>{s.first, s.last, s.x0, s.y0, s.x1, s.y1, s.band}),
                      (std::vector<int>{I(c[3]), I(c[4]), I(c[5]), I(c[6]), I(c[7]), I(c[8]), I(c[9])}));
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    // Guards against a cut or nearly empty file, which would otherwise pass with hardly anything
    // compared.
    EXPECT_GT(checked, 1000u);
}

TEST(DipperGraphPanelLabels, ScaleLabelsByResolutionTargetAndScale)
{
    // The target counts in halves, so -46 is -23 and -45 is -22.5. Label i is the target plus (2 -
    // i) divisions: with 6 LU, label 0 is -23 + 12 = -11 and label 5 is -23 - 18 = -41. In
    // relative scale the target is left out and label 2 is 0.
    const struct { const char* name; bool relative; int32_t target, resolution; std::vector<std::string> labels; } cases[] = {
        { "6 LU, -23 LUFS", false, -46, 0, {"-11", "-17", "-23", "-29", "-35", "-41"} },
        { "6 LU, -22.5 LUFS", false, -45, 0, {"-10.5", "-16.5", "-22.5", "-28.5", "-34.5", "-40.5"} },
        { "relative, 6 LU", true, -46, 0, {"12", "6", "0", "-6", "-12", "-18"} },
        { "relative, 12 LU", true, -45, 3, {"24", "12", "0", "-12", "-24", "-36"} },
        { "10 LU, -24 LUFS", false, -48, 2, {"-4", "-14", "-24", "-34", "-44", "-54"} },
        { "a resolution past the list reads 6 LU", false, -46, 9, {"-11", "-17", "-23", "-29", "-35", "-41"} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < DipperGraphPanel::LABEL_PAIRS; ++i)
            EXPECT_EQ(DipperGraphPanel::ScaleLabel(i, c.relative, c.target, DipperGraphPanel::DivisionOf(c.resolution)),
                      c.labels[static_cast<size_t>(i)]);
    }
    // Relative scale reads "LU" whatever the unit is. In absolute scale unit 1 is "LKFS" here,
    // while the statistics page calls the same number "LU".
    EXPECT_STREQ(DipperGraphPanel::UnitLabel(true, 1), "LU");
    EXPECT_STREQ(DipperGraphPanel::UnitLabel(false, 1), "LKFS");
    EXPECT_STREQ(DipperGraphPanel::UnitLabel(false, 0), "LUFS");
}

// The stage's five parameters on rows of the gauge kit's group (base 0): the panel binds to them
// and reads their values from the device's map.
constexpr int32_t BASE = 0;
// The borrowed names lend their rows and nothing else: G_RANGE holds the target here and G_RESET
// the bypass.
constexpr int32_t UNIT = G_UNIT, SCALE = G_SLIDING, RESOLUTION = G_MAX, TARGET = G_RANGE, BYPASS = G_RESET;

// The ball and its visible children, each at its place, into a canvas of the ball's size.
void DrawTree(UiBall& ball, int32_t x, int32_t y, ImageView& canvas)
{
    // The canvas keeps its place and the ball's origin is shifted against it. A parent draws
    // before its children, so they come out on top.
    ball.Draw(-x, -y, canvas);
    for (size_t i = 0; i < ball.GetChildCount(); ++i) {
        UiBall* child = ball.GetChild(i);
        // A hidden child takes everything below it out of the picture, since the walk does not go
        // into it.
        if (child && child->IsVisible())
            DrawTree(*child, x + child->GetRect().left, y + child->GetRect().top, canvas);
    }
}

class DipperPanelTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        // In halves, so this is -23 LUFS, the centre of the labels the tests expect.
        device->Set(BASE + TARGET, -46);
    }
    // Raises the stamp together with the value, because the graph ignores a value whose stamp
    // stands still.
    void Meter(int id, int32_t value) { device->meters[{MODULE, id}] = value, ++device->stamps[{MODULE, id}]; }
    // Fills a history of 100 points from `first` with a curve that leaves the centre column.
    void History(int first, int32_t scale)
    {
        // The scattered order again: 37 steps through all hundred values, so a scale of 60 gives
        // words from 0 to 5940.
        for (int j = 0; j < DipperGraph::POINTS; ++j)
            Meter(first + j, (j * 37 % 100) * scale);
    }
    void RenderBoth(const DipperGraphPanel::Record& r, const std::string& name);
    // Fields not listed keep their defaults, which give this layout its meter numbers.
    const DipperGraphPanel::Record record{TYPE, GROUP, BASE, UNIT, SCALE, RESOLUTION, TARGET, BYPASS};
};

TEST_F(DipperPanelTest, HistoriesAreReadWhenTheirStampMovesAndPlotOutward)
{
    DipperGraph graph;
    ASSERT_TRUE(graph.Create(0, 0, 291, 301, MODULE, editor.get(), DipperGraph::Meters{}));
    // Values alone, without stamps, so that the first notification has nothing to take over.
    for (int j = 0; j < DipperGraph::POINTS; ++j)
        device->meters[{MODULE, 52 + j}] = 5000;
    graph.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_EQ(graph.WingHistory(0)[0], 0.0f);   // the stamp of 52 has not moved
    // The stamp of the first point stands for the whole wing: moving it alone brings in the last
    // point as well.
    ++device->stamps[{MODULE, 52}];
    graph.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_FLOAT_EQ(graph.WingHistory(0)[0], -50.0f);
    EXPECT_FLOAT_EQ(graph.WingHistory(0)[DipperGraph::POINTS], -50.0f);   // the last point repeated
    // Each wing has its own stamp, so the other one is still untouched.
    EXPECT_EQ(graph.WingHistory(1)[0], 0.0f);
    const DipperGraph::Geometry& g = graph.GetGeometry();
    EXPECT_EQ(g.PointX(-1, 0.0f), g.leftOrigin);
    // Levels are negative and the direction turns them outward: -1 goes left of the left origin, 1
    // goes right of the right one.
    EXPECT_LT(g.PointX(-1, graph.WingHistory(0)[0]), g.leftOrigin);
    EXPECT_GT(g.PointX(1, -50.0f), g.rightOrigin);
    graph.Detach();
}

TEST_F(DipperPanelTest, PanelFollowsItsParametersAndMeters)
{
    DipperGraphPanel panel;
    ASSERT_TRUE(panel.Create(0, 0, 360, 400, MODULE, record, editor.get()));
    // The second argument picks the side; the pairs carry the same scale on both sides.
    EXPECT_EQ(panel.ScaleText(0, false).Text(), "-11");
    EXPECT_EQ(panel.ScaleText(5, true).Text(), "-41");
    EXPECT_EQ(panel.UnitText().Text(), "LUFS");
    // Only the unit label follows the unit in absolute scale.
    device->Set(BASE + UNIT, 1);
    panel.Notify(NOTIFY_PARAM_CHANGED, &panel, 0);
    EXPECT_EQ(panel.UnitText().Text(), "LKFS");
    // The labels depend on target and scale, so a new unit must leave them alone.
    EXPECT_EQ(panel.ScaleText(2, false).Text(), "-23");
    device->Set(BASE + SCALE, 1);
    panel.Notify(NOTIFY_PARAM_CHANGED, &panel, 0);
    // The unit is still 1 here; relative scale overrides it.
    EXPECT_EQ(panel.UnitText().Text(), "LU");
    EXPECT_EQ(panel.ScaleText(0, false).Text(), "12");

    // Days appear when there are any: 90061 seconds are one day, one hour, one minute and one
    // second, while 3599 has no day part.
    const struct { int32_t seconds; const char* text; } times[] = {
        {86400 + 3600 + 60 + 1, "1 - 01:01:01"}, {3599, "00:59:59"}, {0, "00:00:00"},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.text);
        Meter(39, t.seconds);
        panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        EXPECT_EQ(panel.ElapsedText().Text(), t.text);
    }
    EXPECT_FALSE(panel.ProfileBMark().IsVisible());
    // The low half is 1 here and 0 for 0x10000 below, so that second value hides the mark although
    // it is not zero as a whole.
    Meter(40, 0x10001);   // 16 bits of it count
    panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_TRUE(panel.ProfileBMark().IsVisible());
    Meter(40, 0x10000);
    panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_FALSE(panel.ProfileBMark().IsVisible());

    device->Set(BASE + BYPASS, 1);
    panel.Notify(NOTIFY_PARAM_CHANGED, &panel, 0);
    EXPECT_TRUE(panel.IsCovered());
    EXPECT_FALSE(panel.OutLabel().IsVisible());
    device->Set(BASE + BYPASS, 0);
    panel.Notify(NOTIFY_PARAM_CHANGED, &panel, 0);
    EXPECT_FALSE(panel.IsCovered());
    EXPECT_TRUE(panel.OutLabel().IsVisible());
    panel.Detach();
}

// The cover belongs to the panel: deleting a covered or uncovered panel frees it once.
TEST_F(DipperPanelTest, ACoveredPanelIsDeletedWithItsCover)
{
    // 0 deletes a panel that is not covered, 1 a panel whose cover is showing.
    for (int32_t bypass : {0, 1}) {
        SCOPED_TRACE(bypass);
        device->Set(BASE + BYPASS, bypass);
        auto panel = std::make_unique<DipperGraphPanel>();
        ASSERT_TRUE(panel->Create(0, 0, 360, 400, MODULE, record, editor.get()));
        EXPECT_EQ(panel->IsCovered(), bypass != 0);
        panel->Detach();
        panel.reset();
    }
}

// The panel of `r` with and without Bypass, compared with the references `name` and `name`_bypassed.
void DipperPanelTest::RenderBoth(const DipperGraphPanel::Record& r, const std::string& name)
{
    for (const int32_t bypass : {0, 1}) {
        const std::string shown = bypass ? name + "_bypassed" : name;
        SCOPED_TRACE(shown);
        device->Set(BASE + BYPASS, bypass);
        DipperGraphPanel panel;
        ASSERT_TRUE(panel.Create(0, 0, 360, 400, MODULE, r, editor.get()));
        panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        // 3725 seconds. A caller must set the elapsed meter to that value before calling, or this
        // fails before any picture is compared.
        EXPECT_EQ(panel.ElapsedText().Text(), "01:02:05");
        ImageView rgb;
        ASSERT_TRUE(rgb.Create(false, 360, 400, false));
        // Painted black first, so pixels the panel leaves alone are the same in every run. Three
        // bytes make one pixel.
        for (int32_t y = 0; y < rgb.Height(); ++y)
            std::fill(rgb.Row(y), rgb.Row(y) + rgb.Width() * 3, uint8_t{0});
        DrawTree(panel, 0, 0, rgb);
        CheckRender(rgb, shown, "tests/device/loudness/renders");
        panel.Detach();
    }
}

TEST_F(DipperPanelTest, Renders)
{
    History(52, 60);
    History(152, 30);
    // The two arrow levels, then the short-term values of the left and of the right side, then the
    // elapsed time. Levels are tenths, so -180 is -18.0.
    Meter(31, -180), Meter(35, -245);
    Meter(32, -200), Meter(33, -280), Meter(34, -215);
    Meter(36, -190), Meter(37, -300), Meter(38, -233);
    Meter(39, 3725);
    RenderBoth(record, "dipper_panel");
}

// The Plover's layout of the same panel: other meters, filled wings, its own bracket colour.
TEST_F(DipperPanelTest, FilledWingsRender)
{
    DipperGraphPanel::Record filled = record;
    // This layout has meters of its own for time and mark, while the parameters stay those of the
    // record copied above.
    filled.elapsedMeter = 36;
    filled.profileBMeter = 37;
    filled.graph = DipperGraph::Meters{28, 32, 52, 152, true};
    filled.shortTerm = DipperShortTermMeter::Meters{31, 29, 30, 35, 33, 34, 0xF09614};
    // Slow ramps (joined segments) on the left, jumps on the right.
    for (int j = 0; j < DipperGraph::POINTS; ++j)
        Meter(52 + j, j * 70), Meter(152 + j, (j * 37 % 100) * 45);
    // The same readings as in the test above, three meters lower: 28 and 32 hold what 31 and 35
    // held there. The mark is on as well, through meter 37.
    Meter(28, -180), Meter(32, -245);
    Meter(29, -200), Meter(30, -280), Meter(31, -215);
    Meter(33, -190), Meter(34, -300), Meter(35, -233);
    Meter(36, 3725), Meter(37, 1);
    RenderBoth(filled, "dipper_filled");
}

}  // namespace DipperGraphTestLocal
