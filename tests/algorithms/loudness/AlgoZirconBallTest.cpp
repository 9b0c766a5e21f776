/*
 * Tests the Zircon loudness editor from the inside out: first the parameter group and the text
 * helpers with no device at all, then a whole editor attached to an engine page. The fake device
 * keeps parameter values and meter words in maps, and a test writes there first. The editor learns
 * of it when told, through a parameter's links for values and through NOTIFY_DEVICE_DATA for meter
 * words. What the editor writes back lands in the device's list of changes. The last test compares
 * two finished pages with stored pictures.
 */
#include "algorithms/loudness/AlgoZirconBall.h"

#include "algorithms/loudness/ParamGroupZircon.h"
#include "device/loudness/GaugeMeterWords.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "ui/widgets/FlipPageBall.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoZirconBallTestLocal {

namespace {

using namespace GaugeBase;
using Z = ParamGroupZircon;

constexpr uint8_t TYPE = 1;    // engine 1 of a frame
constexpr uint8_t GROUP = 43;  // Zircon's group is its algorithm number
// Word() files its readings under this number and SetUp hands the same one to the editor, so the
// two must agree.
constexpr int MODULE = 6;      // engine index + 6

// Everything is asked for with a null device, so these answers may not need one. The texts follow
// from the raw value: an LU reference reads value - 30, so 24 is -6 LFS, and a peak indicator
// reads (value - 24) / 2, so 30 is +3.0 dBFS and 0 is -12.0 dBFS.
TEST(ParamGroupZircon, NamesRangesAndTexts)
{
    ParamGroupZircon group(TYPE, GROUP);
    const struct {
        int32_t id;
        const char* name;
        const char* shortName;
        // The value goes straight into the text calls; it is not the parameter's current value.
        int32_t min, max, value;
        const char* text;
        const char* alt;
    } cases[] = {
        {Z::SCALE, "Scale", "Scale", 0, 1, 1, "Loudn. Full Scale, LFS", "Loudn. Full Scale"},
        {Z::LU_REFERENCE, "LU Reference", "LU Ref", 0, 24, 24, "-6 LFS", "-6 LFS"},
        {Z::LU_REFERENCE, "LU Reference", "LU Ref", 0, 24, 0, "-30 LFS", "-30 LFS"},
        {Z::LOW_LEVEL_BELOW, "Low Level Below", "Low Lev Below", 0, 24, 12, "-18 LU", "-18 LU"},
        {Z::PEAK_INDICATOR, "Peak Indicator", "Peak Indicator", 0, 30, 24, "0 dBFS", "0 dBFS"},
        {Z::PEAK_INDICATOR, "Peak Indicator", "Peak Indicator", 0, 30, 30, "+3.0 dBFS", "+3.0 dBFS"},
        {Z::PEAK_INDICATOR, "Peak Indicator", "Peak Indicator", 0, 30, 0, "-12.0 dBFS", "-12.0 dBFS"},
        {Z::OBS_INDICATOR, "OBS Indicator", "OBS Indicator", 0, 3, 1, "Stereo or 5.1", "Stereo or 5.1 Int."},
        {Z::OBS_INDICATOR, "OBS Indicator", "OBS Indicator", 0, 3, 2, "Stereo Int.", "Stereo Integrity"},
        {Z::RADAR_SPEED, "Radar Speed", "Radar Speed", 0, 8, 8, "24 hours", "24 hours"},
        {Z::RADAR_RESOLUTION, "Radar Resolution", "Radar Res", 0, 5, 2, "6 dB/div", "6 dB/div"},
        {Z::LOUDNESS_MEASURE, "Loudness Measure", "Loudn. Measure", 0, 1, 0, "ITU BS.1770-3", "ITU BS.1770-3"},
        {Z::PAUSE, "Pause", "Pause", 0, 1, 1, "1", "1"},
        {Z::RESET, "Reset", "Reset", 0, 1, 0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.value);
        Param* p = group.GetParam(c.id);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(group.GetParamName(nullptr, p), c.name);
        EXPECT_STREQ(group.GetParamShortName(nullptr, p), c.shortName);
        EXPECT_EQ(group.GetParamMin(nullptr, c.id), c.min);
        EXPECT_EQ(group.GetParamMax(nullptr, c.id), c.max);
        EXPECT_EQ(group.GetValueText(nullptr, p, c.value), c.text);
        EXPECT_EQ(group.GetValueTextAlt(nullptr, p, c.value), c.alt);
    }
    // Ids without a parameter must give null, negative and very large ones included.
    for (int32_t id : {5, 9, 10, 11, 14, -1, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(group.GetParam(id), nullptr);
    }
}

// The ten labels fall in steps of 6, except the last, which drops by 12. In LU the fourth label is
// 0. In LFS the scale moves with the reference: 18 stands for -12, so the top label is -12 + 18 =
// +6 and the last is -12 - 42 = -54.
TEST(ZirconRadarView, ScaleLabels)
{
    // The red field is the index of the one label expected in 0x0000FF; -1 matches no index, so
    // all ten must be white.
    const struct { const char* name; int32_t scale, reference; const char* texts[10]; int red; } cases[] = {
        {"LU: 0 at the top, the last six below the step", Z::SCALE_LU, 18,
         {"+18", "+12", "+6", "0", "-6", "-12", "-18", "-24", "-30", "-42"}, -1},
        {"LFS at -12: the first above the reference in red", Z::SCALE_LFS, 18,
         {"+6", "0", "-6", "-12", "-18", "-24", "-30", "-36", "-42", "-54"}, 0},
        {"LFS at -30", Z::SCALE_LFS, 0, {"-12", "-18", "-24", "-30", "-36", "-42", "-48", "-54", "-60", "-72"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 10; ++i) {
            // Starts as neither of the expected colours, so a label that leaves it unset fails.
            UiColor color = 0;
            EXPECT_EQ(AlgoZirconBall::RadarView::LabelText(c.scale, c.reference, i, color), c.texts[i]) << i;
            EXPECT_EQ(color, i == c.red ? 0x0000FFu : 0xFFFFFFu) << i;
        }
    }
}

TEST(ZirconLongterm, WordTexts)
{
    // Words are tenths, so 235 reads 23.5. From -1200 downwards a word means no value, which makes
    // -1199 the lowest that prints as a number.
    const struct { int16_t word; const char* text; } cases[] = {
        {-1200, "-"}, {-32768, "-"}, {-1199, "-119.9"}, {0, "0.0"}, {235, "23.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(AlgoZirconBall::LongtermPanel::WordText(c.word), c.text);
    }
}

// A frame engine running Zircon: its group, the values the editor writes and the meter words.
class ZirconDevice : public DeviceBaseBall {
public:
    ZirconDevice() : DeviceBaseBall(2, 0, "Hv_Frame") {}
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        return type == TYPE && g == GROUP ? &group : nullptr;
    }
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        // Looks up with find and not [], so that asking for an unset parameter adds no entry.
        const auto it = values.find({type, g, id});
        return it == values.end() ? 0 : it->second;
    }
    void ChangeParamValue(uint8_t type, uint8_t g, int32_t id, int32_t value) override
    {
        // The log keeps the order of the writes but only id and value. A write made here notifies
        // no links.
        changes.emplace_back(id, value);
        values[{type, g, id}] = value;
    }
    // A word that was never sent has stamp 0 and, in the same way, value 0.
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }
    void Word(int word, int32_t raw)
    {
        // The stamp rises even when raw is the same as before, so a repeated word still counts as
        // a new arrival.
        meters[{MODULE, word}] = raw;
        ++stamps[{MODULE, word}];
    }

    // The editor's links hang on this group's parameters, so the device has to outlive the editor.
    ParamGroupZircon group{TYPE, GROUP};
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    std::vector<std::pair<int32_t, int32_t>> changes;
    std::map<std::pair<int, int>, uint32_t> stamps;
    std::map<std::pair<int, int>, int32_t> meters;
};

class ZirconEditorTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        device = std::make_unique<ZirconDevice>();
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
        enginePage.CreateMember(1, 0, 62, 640, 378, device.get());
        editor = std::make_unique<AlgoZirconBall>(0, TYPE, GROUP);
        editor->m_DynMeterModule = MODULE;
        ASSERT_TRUE(editor->Attach(&enginePage));
    }
    void TearDown() override
    {
        // The editor goes first, while the parameters it is linked to still exist. The device is
        // shut down before it is freed, and the kit, whose root is the device's parent, comes
        // last.
        editor.reset();
        device->Shutdown();
        device.reset();
        KitTest::TearDown();
    }
    void Tab(int32_t id)
    {
        // A bare ball stands in for the pressed tab: the editor tells tabs apart by id.
        UiBall tab;
        tab.SetId(id);
        editor->Notify(NOTIFY_ACTIVATED, &tab, 0);
    }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<ZirconDevice> device;
    UiBall enginePage;
    std::unique_ptr<AlgoZirconBall> editor;
};

// No tab is pressed before the first checks, so they show what Attach leaves. The caption reads LU
// because SCALE is unset and so reads 0.
TEST_F(ZirconEditorTest, OpensOnTheRadarAndSwitchesPages)
{
    EXPECT_TRUE(editor->Radar().IsVisible());
    EXPECT_FALSE(editor->Main().IsVisible());
    EXPECT_TRUE(editor->ResetButton().IsVisible());
    EXPECT_EQ(editor->Radar().View().UnitCaption().Text(), "LU");
    const struct { const char* name; int32_t tab; bool main, setup, radar, reset; } cases[] = {
        {"main", AlgoZirconBall::TAB_MAIN, true, false, false, false},
        {"setup", AlgoZirconBall::TAB_SETUP, false, true, false, false},
        {"radar", AlgoZirconBall::TAB_RADAR, false, false, true, true},
    };
    // The rows share one editor, so each starts on the page the row before left. The last one
    // returns to the radar and shows that the reset button comes back too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tab(c.tab);
        EXPECT_EQ(editor->Main().IsVisible(), c.main);
        EXPECT_EQ(editor->Setup().IsVisible(), c.setup);
        EXPECT_EQ(editor->Radar().IsVisible(), c.radar);
        EXPECT_EQ(editor->ResetButton().IsVisible(), c.reset);
    }
    EXPECT_EQ(editor->InputMeters().StripCount(), 6u);
}

TEST_F(ZirconEditorTest, EngineWordsReachTheRadarAndTheReadouts)
{
    device->values[{TYPE, GROUP, Z::SCALE}] = Z::SCALE_LFS;
    device->values[{TYPE, GROUP, Z::LU_REFERENCE}] = 18;
    Param* scale = device->group.GetParam(Z::SCALE);
    // Writing to the map tells nobody, so the links have to be called by hand. Only those of SCALE
    // are called, yet the label must follow the new reference as well: -12 + 18 = +6.
    for (ParamLink* link : scale->GetLinks())
        link->NotifyOwnerChanged(scale);
    AlgoZirconBall::RadarView& view = editor->Radar().View();
    EXPECT_EQ(view.UnitCaption().Text(), "LFS");
    EXPECT_EQ(view.ScaleLabel(0).Text(), "+6");
    // Words a preset carries beyond the ranges read as the fields show them: LFS, reference 24.
    device->values[{TYPE, GROUP, Z::SCALE}] = 141;
    // 144 is held to 24, which is -6 LFS, so the top label is -6 + 18 = +12 and the last is -6 -
    // 42 = -48.
    device->values[{TYPE, GROUP, Z::LU_REFERENCE}] = 144;
    for (ParamLink* link : scale->GetLinks())
        link->NotifyOwnerChanged(scale);
    EXPECT_EQ(view.UnitCaption().Text(), "LFS");
    EXPECT_EQ(view.ScaleLabel(0).Text(), "+12");
    EXPECT_EQ(view.ScaleLabel(9).Text(), "-48");

    device->Word(WORD_DESCRIPTOR_SELECT, -1200);
    device->Word(WORD_DESCRIPTOR_VALUE, 235);
    device->Word(WORD_POSITION, -7);             // position words arrive negated
    device->Word(WORD_POSITION_VALUE, -80);
    // A history word packs a block number above seven bits of level and is sent negated: block 31
    // at level 0 goes out as -3968. The value at position 7 must still be 80 afterwards.
    for (int i = WORD_HISTORY_FIRST; i <= WORD_HISTORY_LAST; ++i)
        device->Word(i, -((31 << 7) | 0));
    // One notification is enough for all the words stored above.
    editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_EQ(editor->Radar().Panel(0).Text(), "-");
    EXPECT_EQ(editor->Radar().Panel(1).Text(), "23.5");
    EXPECT_EQ(view.Position(), 7);
    EXPECT_EQ(view.Value(7), 80.0f);

    // The engine's reset event releases the reset button.
    device->Word(WORD_RESET, -1);
    editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    // Guards the next line, as back() on an empty vector is undefined.
    ASSERT_FALSE(device->changes.empty());
    EXPECT_EQ(device->changes.back(), std::make_pair(static_cast<int32_t>(Z::RESET), 0));
    // The reset event also clears the history, so the 80 seen above is gone.
    EXPECT_EQ(view.Value(7), 0.0f);
}

// An engine page's editor place lies inside the page: the page's tab takes colour index 4.
TEST_F(ZirconEditorTest, TheHoldingPagesTabTakesColourIndexFour)
{
    FlipPageBall page;
    ASSERT_TRUE(page.AddPage(900, "E2", 10, 0, SKIN_NORMAL, COLOR_FACE, UiRect(0, 62, 640, 440), device.get()));
    UiBall place;
    place.CreateMember(1, 0, 0, 640, 378, &page);
    // Pins the colour before the attach, so that the last check proves a change.
    ASSERT_EQ(page.Tab().GetTabColorIndex(), COLOR_BACKGROUND);
    AlgoZirconBall second(1, TYPE, GROUP);
    // This editor is declared after the page and the place, so it is destroyed before them.
    ASSERT_TRUE(second.Attach(&place));
    EXPECT_EQ(page.Tab().GetTabColorIndex(), COLOR_INSET);
}

TEST_F(ZirconEditorTest, FaderTable)
{
    ParamAddress address;
    EXPECT_FALSE(editor->GetFaderParam(0, address));   // page 0 has none
    editor->m_FaderPage = 1;
    // Listed in fader order, left to right by index, with fader 0 on SCALE.
    const int32_t ids[] = {Z::SCALE, Z::LU_REFERENCE, Z::LOW_LEVEL_BELOW, Z::RADAR_RESOLUTION, Z::PEAK_INDICATOR,
                           Z::OBS_INDICATOR};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(editor->GetFaderParam(f, address));
        EXPECT_EQ(address, (ParamAddress{TYPE, GROUP, ids[f]}));
    }
    // An index past the last fader, or below zero, gives no address and does not wrap round.
    EXPECT_FALSE(editor->GetFaderParam(6, address));
    EXPECT_FALSE(editor->GetFaderParam(-1, address));
}

// The editor on its radar page at a history and on its setup page, compared with reviewed references.
TEST_F(ZirconEditorTest, Renders)
{
    device->values[{TYPE, GROUP, Z::SCALE}] = Z::SCALE_LFS;
    device->values[{TYPE, GROUP, Z::LU_REFERENCE}] = 18;
    device->values[{TYPE, GROUP, Z::RADAR_SPEED}] = 4;
    device->values[{TYPE, GROUP, Z::RADAR_RESOLUTION}] = 2;
    Tab(AlgoZirconBall::TAB_SETUP);
    gaugetest::CheckRender(KitTest::Render(*editor), "zircon_setup", "tests/algorithms/loudness/renders");
    Tab(AlgoZirconBall::TAB_RADAR);
    device->Word(WORD_POSITION, -120);
    device->Word(WORD_POSITION_VALUE, -70);
    device->Word(WORD_DESCRIPTOR_SELECT, 87);
    device->Word(WORD_DESCRIPTOR_VALUE, -231);
    device->Word(WORD_TIME_HIGH, -1);
    device->Word(WORD_TIME_LOW, -5);
    device->Word(WORD_SHORT_TERM, -600);
    for (int block = 0; block < 7; ++block) {
        for (int i = 0; i < HISTORY_WORDS; ++i) {
            const int p = block * HISTORY_WORDS + i;
            // Levels run from 40 to 97 and so fit in the low seven bits. In block 0, point 1 is 40
            // + 3 = 43 and goes out as -43; point 20 is back at 40.
            device->Word(WORD_HISTORY_FIRST + i, -((block << 7) | (40 + (p * 3) % 60)));
        }
        // Each block reuses the same history words, so it must be delivered before the next one
        // overwrites it.
        editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    }
    editor->Radar().View().Indicator().Tick(1, 0);
    gaugetest::CheckRender(KitTest::Render(*editor), "zircon_radar", "tests/algorithms/loudness/renders");
}

}  // namespace

}  // namespace AlgoZirconBallTestLocal
