// The routing page on a test family that places its blocks as a Heron-like family will: the
// geometry, the lines, route mode on the faders, the route fields' texts and a headless render.
#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetRoutingPage.h"
#include "device/widgets/FaderField.h"
#include "ui/UiText.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/TestAvocetRouting.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/widgets/KitFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetRoutingPageTestLocal {

namespace {

using devtest::FakeDeviceHost;
using devtest::TestRoutingPage;

using Point = AvocetRoutingPage::Point;

// A device whose answers the tests set through its public fields: channel count, lock value and
// unit labels. What the page sends to the faders is recorded in a map in place of going to a unit.
class RoutingDevice : public AvocetDevice {
public:
    RoutingDevice() : AvocetDevice(DEVICE_HERON, 0, "Slot A") {}
    // With its fader row along the bottom, as the units' balls are made.
    bool Create(UiBall* root)
    {
        if (!DeviceBaseBall::Create(root))
            return false;
        // Route mode hangs its fields on the device's fader fields, so the row has to exist before
        // a page enters that mode.
        FaderField::CreateRow(this);
        return true;
    }
    int32_t GetEngineCount() override { return 4; }
    // The map keeps the last value per fader. A fader that was sent nothing has no entry, which
    // lets a test compare the whole map.
    void SetControllerValue(int fader, int32_t value) override { controller[fader] = value; }
    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override
    {
        // One address answers with the lock value and all others read 0, so a page that asked for
        // another parameter would never show the cover.
        return type == 0 && group == 1 && id == 2046 ? gpiLock : 0;
    }
    int32_t GetChannelCount() override { return channels; }
    // Channel 5 counts from 0 and is therefore the sixth input, the one expected to have no
    // default label.
    bool IsChannelEnabled(int channel) override { return channel != 5; }
    // The unit's labels by label index; the device's defaults "Ch <index>".
    const char* ReadChannelLabel(int label) override
    {
        const auto it = unitLabels.find(label);
        return it == unitLabels.end() ? "" : it->second.c_str();
    }
    const char* GetChannelLabel(int label) override
    {
        // The text is stored in the map because the caller gets a bare pointer. It stays valid
        // until the same label is asked for again or the device goes.
        defaults[label] = "Ch " + std::to_string(label);
        return defaults[label].c_str();
    }
    std::map<int, int32_t> controller;
    int32_t gpiLock = 0;
    int32_t channels = 8;
    std::map<int, std::string> unitLabels = {{0, "Vocals"}, {8, "Main L"}, {17, "Spare"},
                                             {2, "A very long label for a narrow block"}};
    std::map<int, std::string> defaults;
};

// Owns one device and at most one page at a time. The device is created under the root of the base
// fixture, so the base is set up first and torn down last.
class RoutingPageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(device.Create(&root));
        device.SetVisible(true);
    }
    void TearDown() override
    {
        // The page was created on the device, so it goes before the device shuts down, and the
        // base fixture with its root goes after both.
        page.reset();
        device.Shutdown();
        KitTest::TearDown();
    }
    // Replaces the page of an earlier call, so a reference returned before is dead afterwards. A
    // failed Create is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    TestRoutingPage& MakePage(int32_t inputs)
    {
        page = std::make_unique<TestRoutingPage>();
        EXPECT_TRUE(page->Create(&device, inputs));
        return *page;
    }

    FakeDeviceHost deviceHost;
    RoutingDevice device;
    std::unique_ptr<TestRoutingPage> page;
};

TEST_F(RoutingPageTest, PointsAndRunsOfTheDiagram)
{
    // The got column is computed while the table is built, and it holds points by value. The
    // checks therefore need no page afterwards.
    struct Case { const char* name; int32_t inputs; Point got, expected; };
    TestRoutingPage& p8 = MakePage(8);
    // Source 0 means off, 1 to 8 are the inputs, and eight outputs per engine follow from 9.
    // Source 18 is thus 9 + 8 + 1, engine 1 output 1. Inputs are 26 apart, so the last lies at 43
    // + 7 * 26 = 225, and the run of source 8 at 102 - 7 * 4 = 74.
    const std::vector<Case> eight = {
        {"first input", 8, p8.GetInputPoint(0), {69, 43}},
        {"last input", 8, p8.GetInputPoint(7), {69, 225}},
        {"output 2", 8, p8.GetOutputPoint(2), {570, 95}},
        {"engine 1 input 3", 8, p8.GetEngineInputPoint(1, 3), {216, 148}},
        {"engine 2 output 0", 8, p8.GetEngineOutputPoint(2, 0), {433, 212}},
        {"source 3 is input 2", 8, p8.GetSourcePoint(3), {69, 95}},
        {"source 9 is engine 0 output 0", 8, p8.GetSourcePoint(9), {433, 36}},
        {"source 18 is engine 1 output 1", 8, p8.GetSourcePoint(18), {433, 132}},
        {"runs of sources 1 and 8, 4 apart", 8, {p8.GetSourceLineX(1), p8.GetSourceLineX(8)}, {102, 74}},
        {"output runs of input 3 and engine source 9", 8, {p8.GetOutputLineX(3), p8.GetOutputLineX(9)}, {545, 533}},
    };
    for (const Case& c : eight) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // This call destroys the page behind p8, which must not be used from here on.
    TestRoutingPage& p16 = MakePage(16);
    // Sixteen rows fill the same height at half the spacing: 43 + 15 * 13 = 238. The runs close up
    // as well, 104 - 15 * 2 = 74, and engine outputs now start at source 17.
    const std::vector<Case> sixteen = {
        {"input rows of 13", 16, p16.GetInputPoint(15), {69, 238}},
        {"runs of sources 1 and 16, 2 apart", 16, {p16.GetSourceLineX(1), p16.GetSourceLineX(16)}, {104, 74}},
        {"output runs, 2 apart", 16, {p16.GetOutputLineX(3), p16.GetOutputLineX(17)}, {537, 531}},
        {"source 17 is engine 0 output 0", 16, p16.GetSourcePoint(17), {433, 36}},
    };
    for (const Case& c : sixteen) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST_F(RoutingPageTest, LinesOfThreeAndFiveSegments)
{
    TestRoutingPage& p = MakePage(8);
    // Each segment is a rectangle one pixel thick, given as left, top, right and bottom. A line
    // starts 3 pixels right of its source point and ends 2 pixels short of its target: from 69 to
    // 72, and from 216 to 214. Vertical pieces keep top above bottom even when the route runs
    // upwards. The last piece of the route over the top doubles the thickness of its long run.
    const struct { const char* name; std::vector<UiRect> got, expected; } cases[] = {
        {"input 3 to engine 1 channel 2", p.EngineInputRoute(1, 2, 3),
         {{72, 95, 99, 96}, {98, 95, 99, 141}, {98, 140, 214, 141}}},
        {"engine 0 output to engine 2 below: the row above engine 2", p.EngineInputRoute(2, 0, 9),
         {{436, 36, 534, 37}, {533, 36, 534, 202}, {107, 201, 533, 202}, {106, 201, 107, 213}, {106, 212, 214, 213}}},
        {"engine 2 output to engine 0 above: the row below engine 0", p.EngineInputRoute(0, 0, 25),
         {{436, 212, 534, 213}, {533, 113, 534, 213}, {107, 113, 533, 114}, {106, 36, 107, 114}, {106, 36, 214, 37}}},
        {"source off: no line", p.EngineInputRoute(0, 0, 0), {}},
        {"engine 0 output to output 2", p.OutputRoute(9, 2), {{436, 36, 534, 37}, {533, 36, 534, 96}, {533, 95, 568, 96}}},
        {"input 2 to output 1, over the top", p.OutputRoute(2, 1),
         {{72, 69, 103, 70}, {102, 25, 103, 70}, {102, 25, 538, 26}, {537, 25, 538, 70}, {537, 69, 568, 70},
          {102, 26, 538, 27}}},
        {"output source off: no line", p.OutputRoute(0, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the vectors checks the order and the number of segments too, so a source that
        // is off must give an empty list.
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST_F(RoutingPageTest, RouteModePutsTheRouteOnFourFadersAndLeavingClearsAllSix)
{
    TestRoutingPage& p = MakePage(8);
    // Four different values are set, so a value that lands on the wrong fader shows up in the
    // controller map below.
    p.SetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_INPUT, 3);
    p.SetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_SOURCE, 9);
    p.SetRouteValue(AvocetRoutingPage::ROUTE_OUTPUT_SOURCE, 2);
    p.SetRouteValue(AvocetRoutingPage::ROUTE_OUTPUT, 5);
    // With 8 inputs on a Heron, a maximum of 8 stops at the last input and 24 reaches the last
    // output of the second engine. A maximum of 7 or 5 is the last of eight or six channels,
    // counted from 0.
    const struct { const char* name; AvocetRoutingPage::RouteStyle style; int32_t engine; int32_t maxima[6]; } cases[] = {
        {"Heron, engine 0", AvocetRoutingPage::STYLE_HERON, 0, {8, 7, 0, 0, 24, 7}},
        {"Heron, engine 2: the mixer's extra sources", AvocetRoutingPage::STYLE_HERON, 2, {24, 5, 0, 0, 24, 7}},
        {"Plover, engine 3", AvocetRoutingPage::STYLE_PLOVER, 3, {24, 5, 0, 0, 24, 7}},
        {"Osprey, engine 2", AvocetRoutingPage::STYLE_OSPREY, 2, {8, 7, 0, 0, 24, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetRouteStyle(c.style);
        device.SelectEngine(c.engine);
        // Cleared in each pass, so that values sent for the previous style cannot satisfy the
        // comparison.
        device.controller.clear();
        p.ShowEngineRoute(true);
        // All six faders are overridden although four carry a route. Faders 2 and 3 get the range
        // 0 to 0, which takes them out of their normal use while the mode is on.
        for (int f = 0; f < 6; ++f) {
            SCOPED_TRACE(f);
            FaderAssignment a;
            ASSERT_TRUE(device.GetFaderOverride(f, a));
            EXPECT_EQ(a.address, (ParamAddress{255, 255, -1}));
            EXPECT_EQ(a.window, 0);
            EXPECT_EQ(a.minimum, 0);
            EXPECT_EQ(a.maximum, c.maxima[f]);
        }
        // Equality of the whole map also proves that nothing was sent to faders 2 and 3.
        EXPECT_EQ(device.controller, (std::map<int, int32_t>{{0, 9}, {1, 3}, {4, 2}, {5, 5}}));
        // In route mode a field of the page becomes a child of the fader field that ROUTE_FADERS
        // names for it. Leaving the mode must take it off again, as the last loop checks.
        for (int field = 0; field < 4; ++field)
            EXPECT_EQ(p.GetRouteField(field).GetParent(), device.GetFaderField(AvocetRoutingPage::ROUTE_FADERS[field]));
        EXPECT_EQ(p.GetRouteField(0).Width(), device.GetFaderField(0)->Width());
    }
    p.ShowEngineRoute(false);
    // Every override has to go, the two idle faders included, or they would stay stuck at their
    // empty range.
    for (int f = 0; f < 6; ++f) {
        FaderAssignment a;
        EXPECT_FALSE(device.GetFaderOverride(f, a)) << f;
    }
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(p.GetRouteField(field).GetParent(), nullptr);
}

TEST_F(RoutingPageTest, ANewSelectedEngineReassignsTheFadersInRouteMode)
{
    TestRoutingPage& p = MakePage(8);
    p.ShowEngineRoute(true);
    FaderAssignment a;
    ASSERT_TRUE(device.GetFaderOverride(0, a));
    EXPECT_EQ(a.maximum, 8);
    device.SelectEngine(3);
    // Route mode stays on across the change of engine. After this call the ranges must be those of
    // engine 3, with 24 sources and channels up to 5, without entering the mode again.
    p.UpdateEngineButtons();
    ASSERT_TRUE(device.GetFaderOverride(0, a));
    EXPECT_EQ(a.maximum, 24);
    ASSERT_TRUE(device.GetFaderOverride(1, a));
    EXPECT_EQ(a.maximum, 5);
}

TEST_F(RoutingPageTest, RouteFieldTexts)
{
    TestRoutingPage& p = MakePage(8);   // engine outputs from 9, the third engine's from 25
    using P = AvocetRoutingPage;
    // Channels count from 0 but are shown from 1, so channel 3 reads "Input 4". Source numbers
    // already start at 1 because 0 is "Off", so source 3 reads "Input 3". The column third is the
    // first source of the third engine: 25 leaves sixteen numbers from 9 on, eight for each of two
    // engines, and 13 leaves four, two for each. Hence 18 is "E2 Output 2", but 10 in the Plover's
    // pairs is "E1 Output 2".
    const struct { const char* name; P::RouteStyle style; int32_t engine; int field; P::RouteValue which; uint16_t value; int32_t third; const char* text; } cases[] = {
        {"Heron engine 2, channel 0", P::STYLE_HERON, 2, P::FIELD_B, P::ROUTE_ENGINE_INPUT, 0, 25, "M1 Input 1"},
        {"Heron engine 0, channel 3", P::STYLE_HERON, 0, P::FIELD_B, P::ROUTE_ENGINE_INPUT, 3, 25, "E1 Input 4"},
        {"Osprey engine 2, channel 0", P::STYLE_OSPREY, 2, P::FIELD_B, P::ROUTE_ENGINE_INPUT, 0, 25, "E3 Input 1"},
        {"output 5", P::STYLE_HERON, 0, P::FIELD_D, P::ROUTE_OUTPUT, 5, 25, "Output 6"},
        {"source off", P::STYLE_HERON, 0, P::FIELD_A, P::ROUTE_ENGINE_SOURCE, 0, 25, "Off"},
        {"an input", P::STYLE_HERON, 0, P::FIELD_A, P::ROUTE_ENGINE_SOURCE, 3, 25, "Input 3"},
        {"first engine output", P::STYLE_HERON, 0, P::FIELD_C, P::ROUTE_OUTPUT_SOURCE, 9, 25, "E1 Output 1"},
        {"second engine, channel 2", P::STYLE_HERON, 0, P::FIELD_C, P::ROUTE_OUTPUT_SOURCE, 18, 25, "E2 Output 2"},
        {"Heron mixer output", P::STYLE_HERON, 0, P::FIELD_A, P::ROUTE_ENGINE_SOURCE, 25, 25, "M1 Output 1"},
        {"Osprey has no mixer", P::STYLE_OSPREY, 0, P::FIELD_C, P::ROUTE_OUTPUT_SOURCE, 25, 25, "E3 Output 1"},
        {"Plover pairs, on C", P::STYLE_PLOVER, 0, P::FIELD_C, P::ROUTE_OUTPUT_SOURCE, 10, 13, "E1 Output 2"},
        {"Plover mixer, on C", P::STYLE_PLOVER, 0, P::FIELD_C, P::ROUTE_OUTPUT_SOURCE, 13, 13, "M1 Output 1"},
        {"Plover, A never names the mixer", P::STYLE_PLOVER, 0, P::FIELD_A, P::ROUTE_ENGINE_SOURCE, 13, 13, "E3 Output 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetRouteStyle(c.style);
        p.SetThirdEngineFirst(c.third);
        device.SelectEngine(c.engine);
        p.SetRouteValue(c.which, c.value);
        // Style, numbering, engine and value all feed the text, so they are set before the fields
        // are refreshed.
        p.UpdateRouteFields();
        EXPECT_EQ(p.GetRouteField(c.field).Value(), c.text);
        // The text worked out on request and the text shown in the field must agree.
        EXPECT_EQ(p.RouteFieldText(c.field), c.text);
    }
    EXPECT_EQ(p.GetRouteField(P::FIELD_B).Title(), "Engine Input");
}

TEST_F(RoutingPageTest, ChannelLabelsOfTheInputAndOutputBlocks)
{
    device.channels = 16;
    TestRoutingPage& p = MakePage(16);
    // Labels alternate in groups of eight: inputs 1 to 8 use labels from 0, outputs 1 to 8 from 8,
    // inputs 9 to 16 from 16 and the later outputs from 24. Input 10 is thus label 16 + 1 = 17,
    // and output 12 is label 24 + 3 = 27. The unit's own label comes first, then the default,
    // except for a channel that is off.
    const struct { const char* name; bool input; int32_t channel; const char* label; } cases[] = {
        {"input 1: the unit's label 0", true, 0, "Vocals"},
        {"input 2: no unit label, the default of label 1", true, 1, "Ch 1"},
        {"input 6 is off: no default", true, 5, ""},
        {"input 10: label 17", true, 9, "Spare"},
        {"output 1: label 8", false, 0, "Main L"},
        {"output 2: the default of label 9", false, 1, "Ch 9"},
        {"output 12: the default of label 27", false, 11, "Ch 27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((c.input ? p.InputBlock() : p.OutputBlock()).ChannelLabel(c.channel), c.label);
    }
    Font* font = theme.GetFont(UiTheme::FONT_BOLD_12);
    const std::string label = "A very long label for a narrow block";
    const std::string cut = AvocetRouteIOBlock::FitLabel(label, 40, font);
    // The next lines subtract 3 from the size. For a shorter string the unsigned result would wrap
    // round, so the test stops here.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(label.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    // The limit of 40 pixels includes the three dots, not just the letters that are kept.
    EXPECT_LE(UiMeasureText(cut.c_str(), UiRect(0, 0, 1000, 100), TEXT_LEFT_LINE, font).width, 40);
    EXPECT_EQ(AvocetRouteIOBlock::FitLabel("In", 40, font), "In");
}

TEST_F(RoutingPageTest, GpiCoverFollowsTheLockParameter)
{
    TestRoutingPage& p = MakePage(8);
    EXPECT_EQ(p.GetGpiCover().GetParent(), &p);
    // The cover is tested for non-zero, not for 1, so a negative value has to show it too. The
    // free case stands between two locked ones to make it change both ways.
    const struct { const char* name; int32_t lock; bool shown; } cases[] = {
        {"locked", 1, true}, {"free", 0, false}, {"any non-zero locks", -3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.gpiLock = c.lock;
        p.UpdateGpiLock();
        EXPECT_EQ(p.GetGpiCover().IsVisible(), c.shown);
    }
}

// route_index.expected is written by tools/route_index_expect.py: the Heron's rows from the
// diagram's numbering, the Osprey's from its list of sources.
TEST(RouteIndex, MapsAndUnmapsEveryValueAsTheModel)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/avocet/route_index.expected");
    ASSERT_TRUE(file.is_open());
    std::string line;
    std::map<std::string, int> rows;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string family;
        int32_t n = 0, v = 0, map = 0, unmap = 0;
        ASSERT_TRUE(in >> family >> n >> v >> map >> unmap) << line;
        ASSERT_TRUE(family == "heron" || family == "osprey") << line;
        SCOPED_TRACE(line);
        // The family was checked above, because any word other than heron would otherwise count as
        // osprey here.
        const auto style = family == "heron" ? AvocetRoutingPage::STYLE_HERON : AvocetRoutingPage::STYLE_OSPREY;
        EXPECT_EQ(AvocetRoutingPage::MapRouteIndex(v, n, style), map);
        EXPECT_EQ(AvocetRoutingPage::UnmapRouteIndex(v, n, style), unmap);
        // From 0 to 32 the two functions must undo each other in both orders, so no two numbers in
        // that range may share a result. Beyond it only the values in the file are compared.
        if (v >= 0 && v <= 32) {
            EXPECT_EQ(AvocetRoutingPage::UnmapRouteIndex(AvocetRoutingPage::MapRouteIndex(v, n, style), n, style), v);
            EXPECT_EQ(AvocetRoutingPage::MapRouteIndex(AvocetRoutingPage::UnmapRouteIndex(v, n, style), n, style), v);
        }
        if (n == 8)
            EXPECT_TRUE(map == v && unmap == v) << "eight channels keep every number";
        ++rows[family];
    }
    // The loop passes on a file with no rows, so the counts make sure that neither family is
    // missing or cut short.
    EXPECT_EQ(rows["heron"], 86);
    EXPECT_EQ(rows["osprey"], 86) << "0 to 40 and beyond, 8 and 16 channels";
}

// plover_route_index.expected is written by tools/plover_route_index_expect.py from the Plover's
// sources, each numbered as the unit and as the page number it.
TEST(RouteIndex, PloverNumbersEverySourceAsTheModel)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/avocet/plover_route_index.expected");
    ASSERT_TRUE(file.is_open());
    const auto plover = AvocetRoutingPage::STYLE_PLOVER;
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        int32_t n = 0, value = 0, expected = 0;
        std::string side;
        ASSERT_TRUE(in >> n >> side >> value >> expected) << line;
        SCOPED_TRACE(line);
        // The second column picks the direction to test; any word other than map is taken as the
        // way back.
        if (side == "map")
            EXPECT_EQ(AvocetRoutingPage::MapRouteIndex(value, n, plover), expected);
        else
            EXPECT_EQ(AvocetRoutingPage::UnmapRouteIndex(value, n, plover), expected);
        ++rows;
    }
    // Both directions are listed for both channel counts: 2 * 13 + 2 * 21 = 68 rows.
    EXPECT_EQ(rows, 2 * (8 + 5) + 2 * (16 + 5));
    // The Heron's numbering stays its own.
    EXPECT_EQ(AvocetRoutingPage::MapRouteIndex(17, 8, AvocetRoutingPage::STYLE_HERON), 17);
}

TEST_F(RoutingPageTest, RendersTheDiagram)
{
    const struct { const char* name; int32_t inputs; bool routeMode; } cases[] = {
        {"routing_8_inputs", 8, false},
        {"routing_16_inputs_route_mode", 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoutingPage& p = MakePage(c.inputs);
        // Counting from the first engine output wires the same diagram for both sizes: + 9 is
        // engine 1 output 1 and + 17 is engine 2 output 1. With 8 inputs these are sources 18 and
        // 26, with 16 inputs 26 and 34.
        const int32_t engineSource = c.inputs + 1;   // engine 0, output 0
        p.engineRoutes = {{0, 0, 1, 0}, {0, 1, 2, 1}, {1, 0, c.inputs, 0}, {2, 0, engineSource, 1}, {0, 3, engineSource + 17, 0}};
        // The last entry has source 0, which is off, so output 7 must be drawn without a line.
        p.outputRoutes = {{engineSource, 0, 1}, {engineSource + 9, 3, 0}, {3, 6, 1}, {0, 7, 1}};
        p.SetVisible(true);
        p.SetActive(true);
        p.SetBackColor(theme.Color(COLOR_BACKGROUND));   // the device ball's background on the screen
        p.InputBlock().ShowChannels(c.routeMode);        // labels while the meters are hidden
        p.OutputBlock().ShowChannels(c.routeMode);
        if (c.routeMode) {
            p.SetRouteValue(AvocetRoutingPage::ROUTE_ENGINE_INPUT, 1);
            p.SetRouteValue(AvocetRoutingPage::ROUTE_OUTPUT, 3);
            p.ShowEngineRoute(true);
        }
        gaugetest::CheckRender(KitTest::Render(p), c.name, "tests/device/avocet/renders");
        // The route fields belong to the page but hang on the device's faders. They are taken off
        // here, before the next pass or the teardown destroys the page.
        p.ShowEngineRoute(false);
    }
}

}  // namespace

}  // namespace AvocetRoutingPageTestLocal
