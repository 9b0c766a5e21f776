#include "device/meters/MeterSection.h"

#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MalachiteInMeterSection.h"
#include "device/meters/MalachiteOutMeterSection.h"
#include "device/meters/MeterStrip.h"
#include "platform/winapi.h"
#include "tests/device/meters/MeterTestKit.h"
#include "ui/Surface.h"
#include "ui/UiBackground.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace MeterSectionTestLocal {

using metertest::MeterTest;

namespace {

constexpr uint8_t MODULE = 4;

struct Text {
    std::string text;
    UiRect rect;
    uint32_t flags;
};

std::vector<Text> Texts(const MeterSection& section)
{
    MeterSection::Marks marks;
    section.CollectMarks(marks);
    std::vector<Text> out;
    for (const MeterScaleMark& m : marks)
        if (m.kind == MeterScaleMark::TEXT)
            out.push_back({m.Chars(), m.rect, m.flags});
    return out;
}

std::vector<UiRect> Ticks(const MeterSection& section)
{
    MeterSection::Marks marks;
    section.CollectMarks(marks);
    std::vector<UiRect> out;
    for (const MeterScaleMark& m : marks)
        if (m.kind == MeterScaleMark::TICK)
            out.push_back(m.rect);
    return out;
}

std::vector<std::string> Words(const std::vector<Text>& texts)
{
    std::vector<std::string> out;
    for (const Text& t : texts)
        out.push_back(t.text);
    return out;
}

const Text* Find(const std::vector<Text>& texts, const std::string& word)
{
    for (const Text& t : texts)
        if (t.text == word)
            return &t;
    return nullptr;
}

// Ticks whose left edge is `left` (one column of a scale).
std::vector<UiRect> Column(const std::vector<UiRect>& ticks, int32_t left)
{
    std::vector<UiRect> out;
    for (const UiRect& r : ticks)
        if (r.left == left)
            out.push_back(r);
    return out;
}

}  // namespace

class MeterSectionTest : public MeterTest {
protected:
    // A section of `type` with `count` strips 10 wide, 5 apart, labelled "1", "2", ...
    template <typename Section = MeterSection>
    std::unique_ptr<Section> Make(int32_t type, int32_t width, int32_t height, int count, bool header = true,
                                  std::function<void(MeterSection&)> before = nullptr)
    {
        auto section = std::make_unique<Section>();
        EXPECT_TRUE(section->Create(type, MODULE, "Input", 20, 10, width, height, &panel));
        section->SetHeader(header);
        if (before)
            before(*section);
        for (int i = 0; i < count; ++i)
            section->AddMeter(labels[i % 8], static_cast<uint8_t>(i), 10, 30, 5);
        return section;
    }
    const char* labels[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
};

TEST_F(MeterSectionTest, CreateVariants)
{
    const struct {
        const char* name;
        bool (MeterSection::*create)(int32_t, uint8_t, const char*, int32_t, int32_t, int32_t, int32_t, UiBall*);
        int32_t area;
    } cases[] = {
        {"Create", &MeterSection::Create, 24},
        {"CreateWide", &MeterSection::CreateWide, 30},
        {"CreateAlt", &MeterSection::CreateAlt, 30},
        {"CreateFlush", &MeterSection::CreateFlush, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterSection section;
        ASSERT_TRUE((section.*c.create)(1, MODULE, "Out", 5, 6, 200, 150, &panel));
        EXPECT_EQ(section.GetId(), 1);
        EXPECT_FALSE(section.IsOwned());
        EXPECT_EQ(section.ScaleArea(), c.area);
        EXPECT_EQ(section.NextStripX(), 24);
        EXPECT_TRUE(section.HasHeader());
        EXPECT_EQ(section.Title(), "Out");
        EXPECT_TRUE(section.ScaleLabel().empty());
        EXPECT_EQ(section.StripCount(), 0u);
    }
}

// Where AddMeter and AddShortMeter put a strip, by type and header, and what the strip is handed.
TEST_F(MeterSectionTest, AddMeterPlacesStrips)
{
    const struct {
        const char* name;
        int32_t type;
        bool header, shortMeter;
        UiRect first;
        int32_t nextX;
    } cases[] = {
        {"level, header", 1, true, false, UiRect(24, 30, 34, 194), 39},
        {"level, no header", 1, false, false, UiRect(24, 6, 34, 194), 39},
        {"centre", 8, true, false, UiRect(24, 30, 34, 194), 39},
        {"gain", 9, false, false, UiRect(24, 6, 34, 194), 39},
        {"steps", 20, true, false, UiRect(24, 30, 34, 194), 39},
        {"lamp, header", 3, true, false, UiRect(22, 30, 37, 200), 39},
        {"four states, no header", 7, false, false, UiRect(22, 0, 37, 200), 39},
        {"narrow", 19, true, false, UiRect(24, 0, 34, 200), 39},
        {"short level, header", 0, true, true, UiRect(24, 31, 34, 41), 38},
        {"short level, no header", 0, false, true, UiRect(24, 7, 34, 17), 38},
        {"short lamp", 5, true, true, UiRect(22, 31, 32, 45), 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterSection section;
        ASSERT_TRUE(section.Create(c.type, MODULE, "", 0, 0, 300, 200, &panel));
        section.SetHeader(c.header);
        section.SetStripLamp(0x00FF80, 6);
        section.SetStripBarColor(0x123456);
        section.SetUnitsPerDb(10);
        section.SetRangeShift(2);
        MeterStrip* strip = c.shortMeter ? section.AddShortMeter("L", 9, 10) : section.AddMeter("L", 9, 10, 30, 5);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetRect(), c.first);
        EXPECT_EQ(section.NextStripX(), c.nextX);
        EXPECT_EQ(strip->GetParent(), &section);
        EXPECT_EQ(strip->Device(), device.get());
        EXPECT_EQ(strip->MeterType(), c.type);
        EXPECT_EQ(strip->Module(), MODULE);
        EXPECT_EQ(strip->MeterId(), 9);
        EXPECT_EQ(strip->Label(), "L");
        EXPECT_EQ(strip->UnitsPerDb(), 10);
        EXPECT_EQ(strip->RangeShift(), 2);
        const bool lamp = c.type >= 3 && c.type <= 7;
        EXPECT_EQ(strip->LampColor(), lamp ? 0x00FF80u : MeterStrip::DEFAULT_LAMP);
        EXPECT_EQ(strip->BrightnessRange(), lamp ? 6 : 0);
        EXPECT_EQ(strip->BarColor(), lamp || c.type == 19 ? MeterStrip::USE_LIT_IMAGE : 0x123456u);
    }
    MeterSection section;
    ASSERT_TRUE(section.Create(1, MODULE, "", 0, 0, 300, 200, &panel));
    section.AddMeter("", 0, 10, 30, 5);
    section.AddSpace(7);
    EXPECT_EQ(section.AddMeter("", 1, 8, 30, 4)->GetRect().left, 24 + 15 + 7);
    EXPECT_EQ(section.NextStripX(), 24 + 15 + 7 + 12);
}

TEST_F(MeterSectionTest, ScaleLabelSetsTheScaleArea)
{
    MeterSection section;
    ASSERT_TRUE(section.CreateWide(1, MODULE, "", 0, 0, 300, 200, &panel));
    section.SetScaleLabel("dBFS");
    EXPECT_EQ(section.ScaleLabel(), "dBFS");
    const UiTextSize size = UiMeasureText("dBFS", UiRect(0, 0, 300, 200), DT_SINGLELINE | DT_VCENTER,
                                          theme.GetFont(UiTheme::FONT_BOLD_10));
    ASSERT_GT(size.width, 10);
    EXPECT_EQ(section.ScaleArea(), size.width + 8);
    section.SetScaleLabel(nullptr);
    EXPECT_TRUE(section.ScaleLabel().empty());
    EXPECT_EQ(section.ScaleArea(), 24);
}

// Settings that reach every strip, or one strip by index (an index outside the strips is ignored).
TEST_F(MeterSectionTest, SettingsReachTheStrips)
{
    auto section = Make(1, 300, 200, 3);
    section->SetUnitsPerDb(10);
    section->SetInverted(true);
    section->SetSecondaryMeter(true, 16);
    panel.log.clear();
    section->SetRangeShift(1);
    EXPECT_FALSE(panel.log.empty());
    for (size_t i = 0; i < 3; ++i) {
        const MeterStrip* s = section->Strip(i);
        EXPECT_EQ(s->UnitsPerDb(), 10);
        EXPECT_TRUE(s->IsInverted());
        EXPECT_TRUE(s->HasSecondary());
        EXPECT_EQ(s->SecondaryOffset(), 16);
        EXPECT_EQ(s->RangeShift(), 1);
    }
    panel.log.clear();
    section->SetMeterBarOn(1, false);
    EXPECT_FALSE(section->Strip(1)->IsBarOn());
    EXPECT_TRUE(section->Strip(0)->IsBarOn());
    EXPECT_EQ(panel.log.size(), 1u);
    // A bar set again as it is (a view does so on every meter refresh) redraws nothing.
    panel.log.clear();
    section->SetMeterBarOn(1, false);
    section->SetMeterBarOn(0, true);
    EXPECT_TRUE(panel.log.empty());
    EXPECT_FALSE(section->Strip(1)->IsBarOn());
    for (const int32_t index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        section->SetMeterBarOn(index, false);
        section->SetMeterId(index, 77);
        section->SetMeterOffset(index, 0);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(section->Strip(i)->MeterId(), i);
            EXPECT_EQ(section->Strip(i)->ValueOffset(), 0);
        }
        EXPECT_TRUE(section->Strip(2)->IsBarOn());
    }
    section->SetMeterId(2, 77);
    EXPECT_EQ(section->Strip(2)->MeterId(), 77);
}

// SetMeterOffset: value - 30 dB below 30 dB, else 0; the strip's position is the gain reduction of
// its meter value plus that offset, drawn at once.
TEST_F(MeterSectionTest, SetMeterOffset)
{
    const struct {
        const char* name;
        int16_t units;
        int32_t value, offset, meter, pixel;
    } cases[] = {
        {"40 dB", 8, 320, 0, -200, 40},
        {"30 dB", 8, 240, 0, -200, 40},
        {"20 dB", 8, 160, -80, -200, 80},
        {"20 dB at 10 units", 10, 200, -100, -250, 80},
        {"0 dB", 8, 0, -240, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = Make(9, 100, 200, 2);
        section->SetUnitsPerDb(c.units);
        device->Set(MODULE, 1, c.meter);
        panel.log.clear();
        section->SetMeterOffset(1, c.value);
        const MeterStrip* s = section->Strip(1);
        EXPECT_EQ(s->ValueOffset(), c.offset);
        EXPECT_EQ(s->PixelPosition(), c.pixel);
        EXPECT_EQ(s->MeterStamp(), device->Stamp(MODULE, 1));
        EXPECT_EQ(panel.log.size(), 1u);
        EXPECT_EQ(section->Strip(0)->ValueOffset(), 0);
    }
}

// The three centring operations on 4 strips 10 wide, 5 apart (span 55), scale area 24.
TEST_F(MeterSectionTest, Centring)
{
    const struct {
        const char* name;
        int32_t width;
        const char* label;
        void (MeterSection::*centre)();
        int32_t lefts[4];
    } cases[] = {
        {"centred right of the scale", 300, nullptr, &MeterSection::CenterMeters, {134, 149, 164, 179}},
        {"row and scale just fit", 80, nullptr, &MeterSection::CenterMeters, {24, 39, 54, 69}},
        {"too wide for the row: left alone", 70, nullptr, &MeterSection::CenterMeters, {24, 39, 54, 69}},
        {"with a label: split around it", 300, "dB", &MeterSection::CenterMeters, {0, 0, 0, 0}},
        {"around the scale", 300, nullptr, &MeterSection::CenterMetersAroundScale, {110, 125, 164, 179}},
        {"alt: left of a scale at the right", 300, nullptr, &MeterSection::CenterMetersAroundScaleAlt,
         {110, 125, 140, 155}},
        {"already in place: nothing moves", 127, nullptr, &MeterSection::CenterMetersAroundScaleAlt,
         {24, 39, 54, 69}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = Make(1, c.width, 200, 4);
        int32_t lefts[4];
        std::copy(std::begin(c.lefts), std::end(c.lefts), lefts);
        if (c.label) {
            section->SetScaleLabel(c.label);
            const int32_t S = section->ScaleArea();
            const int32_t start = (c.width - S - 55) / 2;
            lefts[0] = start;
            lefts[1] = start + 15;
            lefts[2] = start + 30 + S;
            lefts[3] = start + 45 + S;
        }
        (section.get()->*c.centre)();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(section->Strip(i)->GetRect().left, lefts[i]) << i;
            EXPECT_EQ(section->Strip(i)->GetRect().top, 30);
            EXPECT_TRUE(section->Strip(i)->IsVisible());
        }
        // A second call of the forms that keep the row together finds the first strip in place and
        // moves nothing (the split form measures the opened row again).
        if (c.label || c.centre == &MeterSection::CenterMetersAroundScale)
            continue;
        (section.get()->*c.centre)();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(section->Strip(i)->GetRect().left, lefts[i]) << i;
    }
    MeterSection empty;
    ASSERT_TRUE(empty.Create(1, MODULE, "", 0, 0, 100, 100, &panel));
    empty.CenterMeters();
    empty.CenterMetersAroundScale();
    empty.CenterMetersAroundScaleAlt();
    EXPECT_EQ(empty.StripCount(), 0u);
}

// A section without strips draws its background only: no title, no scale.
TEST_F(MeterSectionTest, EmptySectionDrawsOnlyItsBackground)
{
    MeterSection section;
    ASSERT_TRUE(section.Create(0, MODULE, "Title", 0, 0, 100, 200, &panel));
    section.SetSideTexts("left", "right");
    section.SetScaleLabel("dB");
    MeterSection::Marks marks;
    section.CollectMarks(marks);
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(IsBlack(Render(section)));
    UiBackground background;
    background.cellSize = 1;
    background.color1 = 0x203040;
    section.SetBackground(&background);
    const ImageView canvas = Render(section);
    for (int32_t y = 0; y < 200; y += 7)
        for (int32_t x = 0; x < 100; x += 7)
            ASSERT_EQ(At(canvas, x, y), 0x203040u) << x << "," << y;
}

// The numbers of the level scales change with the section's height.
TEST_F(MeterSectionTest, LevelNumbersByHeight)
{
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        int32_t type, height;
        V numbers;
        size_t ticks;
    } cases[] = {
        {"type 0, 170 high", 0, 170, {"0", "-8", "-60", "-3", "-16", "-28"}, 24},
        {"type 0, 169 high", 0, 169, {"0", "-8", "-60", "-20"}, 21},
        {"type 19, 170 high", 19, 170, {"0", "-8", "-60", "-3", "-16", "-28"}, 24},
        {"type 1, 180 high", 1, 180,
         {"0", "-3", "-6", "-10", "-14", "-18", "-20", "-24", "-30", "-40", "-60"}, 20 + 4},
        {"type 1, 179 high", 1, 179, {"0", "-6", "-12", "-18", "-24", "-40", "-60"}, 20 + 4},
        {"type 2, 131 high", 2, 131,
         {"+3", "0", "-3", "-6", "-10", "-14", "-18", "-20", "-24", "-30", "-40", "-60"}, 23 + 3},
        {"type 2, 130 high", 2, 130,
         {"+3", "0", "-3", "-6", "-10", "-14", "-18", "-20", "-24", "-30", "-40", "-60"}, 23},
        {"type 2, 129 high", 2, 129, {"0", "-6", "-12", "-18", "-24", "-40", "-60"}, 23},
        {"type 9", 9, 200, {"15", "10", "+5", "0", "-5", "10", "15"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = Make(c.type, 200, c.height, 2, false);
        const std::vector<Text> texts = Texts(*section);
        EXPECT_EQ(Words(texts), c.numbers);
        EXPECT_EQ(Ticks(*section).size(), c.ticks);
    }
}

// Ticks and numbers sit where the first strip's scale function puts their values.
TEST_F(MeterSectionTest, LevelScaleFollowsTheStrips)
{
    auto section = Make(1, 200, 200, 2, false);   // strips 24..34 and 39..49, rows 6..194
    const MeterStrip& first = *section->Strip(0);
    const std::vector<UiRect> ticks = Ticks(*section);
    const std::vector<UiRect> column = Column(ticks, 24 - 6);
    ASSERT_EQ(column.size(), 20u);
    const int32_t table[] = {0, -1, -2, -3, -4, -5, -6, -8, -10, -12, -14, -16, -18, -20, -24, -30, -35, -40, -50, -60};
    for (size_t i = 0; i < column.size(); ++i) {
        SCOPED_TRACE(table[i]);
        EXPECT_EQ(column[i], UiRect(18, 6 + first.ScalePixels(table[i] * 8, 8), 20, 7 + first.ScalePixels(table[i] * 8, 8)));
    }
    // The long ticks at 0, -3, -18 and -20: 2 rows high, from 8 pixels left of the strip.
    const std::vector<UiRect> long_ = Column(ticks, 24 - 8);
    ASSERT_EQ(long_.size(), 4u);
    EXPECT_EQ(long_[2], UiRect(16, 6 + first.ScalePixels(-144, 8), 20, 8 + first.ScalePixels(-144, 8)));
    // Type 1's numbers are 2 pixels further left: right edge at first left - 10, right-aligned,
    // from 5 rows above their value down to the section's bottom.
    const std::vector<Text> texts = Texts(*section);
    const Text* minus24 = Find(texts, "-24");
    ASSERT_NE(minus24, nullptr);
    EXPECT_EQ(minus24->rect, UiRect(24 - 10 - 24 + 4, 6 + first.ScalePixels(-192, 8) - 5, 24 - 10, 200));
    EXPECT_EQ(minus24->flags, DT_RIGHT);
}

// Type 2's lowest number ends 5 rows below its value; "-18" stands 1 row higher.
TEST_F(MeterSectionTest, PlusThreeScaleDetails)
{
    auto section = Make(2, 200, 200, 1, false);
    const MeterStrip& first = *section->Strip(0);
    const std::vector<Text> texts = Texts(*section);
    const int32_t y60 = 6 + first.ScalePixels(-480, 8), y18 = 6 + first.ScalePixels(-144, 8);
    EXPECT_EQ(Find(texts, "-60")->rect.top, y60 - 5);
    EXPECT_EQ(Find(texts, "-60")->rect.bottom, y60 + 5);
    EXPECT_EQ(Find(texts, "-18")->rect.top, y18 - 6);
    EXPECT_EQ(Find(texts, "-20")->rect.bottom, 200);
    // -18 and -20 are 2-pixel ticks; -22, -26, -28 are added above 130 pixels.
    std::set<int32_t> tall;
    for (const UiRect& r : Ticks(*section))
        if (r.Height() == 2)
            tall.insert(r.top);
    EXPECT_EQ(tall, (std::set<int32_t>{y18, 6 + first.ScalePixels(-160, 8)}));
    EXPECT_EQ(Ticks(*section).size(), 26u);
}

// The centre-zero scale: ticks of table E within +-R and the numbers "%d" of -R at both ends, "0",
// and "-6" or "-3"; at the left of the row whatever the strips' orientation.
TEST_F(MeterSectionTest, CentreScaleFollowsTheRangeShift)
{
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        int16_t shift;
        bool horizontal;
        V numbers;
        size_t ticks;
    } cases[] = {
        {"shift 0", 0, false, {"-18", "-18", "0", "-6"}, 17},
        {"shift 1", 1, false, {"-9", "-9", "0", "-3"}, 15},
        {"shift 2", 2, false, {"-4", "-4", "0"}, 9},
        {"shift 4", 4, false, {"-1", "-1", "0"}, 3},
        {"horizontal strips", 0, true, {"-18", "-18", "0", "-6"}, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = std::make_unique<MeterSection>();
        ASSERT_TRUE(section->Create(8, MODULE, "", 0, 0, 300, 120, &panel));
        section->SetHeader(false);
        section->SetRangeShift(c.shift);
        if (c.horizontal)
            section->AddShortMeter("", 0, 200);
        else
            section->AddMeter("", 0, 10, 30, 5);
        EXPECT_EQ(Words(Texts(*section)), c.numbers);
        const std::vector<UiRect> ticks = Ticks(*section);
        EXPECT_EQ(ticks.size(), c.ticks);
        EXPECT_EQ(Column(ticks, 18).size(), c.ticks);
        // The top and bottom ticks are the strip's ends.
        const MeterStrip& s = *section->Strip(0);
        EXPECT_EQ(ticks.front().top, s.GetRect().top);
        EXPECT_EQ(ticks.back().top, s.GetRect().top + s.Length() - 1);
    }
}

// Which scale each type draws, and when; the lamp types show the side texts.
TEST_F(MeterSectionTest, ScalesByTypeAndOrientation)
{
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        int32_t type;
        bool horizontal, scaleFlag;
        V words;   // header off: only the scale's numbers and the side texts
        size_t ticks;
    } cases[] = {
        {"level, scale flag cleared", 0, false, false, {}, 0},
        {"level, horizontal strips", 1, true, true, {}, 0},
        {"gain, horizontal", 9, true, true, {}, 0},
        {"balance, vertical strips: nothing", 10, false, true, {}, 0},
        {"balance under each strip", 10, true, true,
         {"20", "15", "10", "5", "0", "5", "10", "15", "20", "20", "15", "10", "5", "0", "5", "10", "15", "20"}, 18},
        {"balance fine", 11, true, true,
         {"20", "16", "12", "8", "4", "0", "4", "8", "12", "16", "20",
          "20", "16", "12", "8", "4", "0", "4", "8", "12", "16", "20"}, 22},
        {"short 12 vertical", 12, false, true, {}, 7},
        {"short 12 horizontal", 12, true, true, {"6", "3", "0", "6", "3", "0"}, 24},
        {"short 13", 13, false, true, {"-2", "-8"}, 5},
        {"short 14", 14, false, true, {"-2", "-8"}, 5},
        {"loudness vertical", 15, false, true, {"12", "8", "6", "5", "4", "3", "2", "1", "0"}, 17},
        {"loudness horizontal", 15, true, true,
         {"12", "8", "6", "5", "4", "3", "2", "1", "0", "12", "8", "6", "5", "4", "3", "2", "1", "0"}, 34},
        {"loudness horizontal, scale flag cleared (a gain-reduction row)", 15, true, false, {}, 0},
        {"loudness vertical, scale flag cleared", 15, false, false, {}, 0},
        {"+-20", 16, false, true, {"20", "8", "-8", "-20"}, 22},
        {"lamp", 3, false, true, {"left", "right"}, 0},
        {"arrow", 17, false, true, {"left", "right"}, 0},
        {"steps", 20, true, true, {"left", "right"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterSection section;
        ASSERT_TRUE(section.Create(c.type, MODULE, "Title", 0, 0, 400, 200, &panel));
        section.SetHeader(false);
        section.SetScaleShown(c.scaleFlag);
        section.SetSideTexts("left", "right");
        for (int i = 0; i < 2; ++i) {
            if (c.horizontal)
                section.AddShortMeter("", static_cast<uint8_t>(i), 161);
            else
                section.AddMeter("", static_cast<uint8_t>(i), 10, 30, 5);
        }
        EXPECT_EQ(Words(Texts(section)), c.words);
        EXPECT_EQ(Ticks(section).size(), c.ticks);
    }
}

// The title is centred on the row; each strip's label over it; the scale label between the two
// middle strips; the side texts beside the row (2 pixels closer for the lamps).
TEST_F(MeterSectionTest, TitleLabelsAndSideTexts)
{
    auto section = Make(3, 300, 100, 4, true, [](MeterSection& s) { s.SetSideTexts("In", "Out"); });
    section->SetScaleLabel("dB");
    const std::vector<Text> texts = Texts(*section);
    // Lamp strips: 22..37, 37..52, 52..67, 67..82.
    const Text* title = Find(texts, "Input");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect, UiRect(52 - 150, 0, 52 + 150, 100));
    EXPECT_EQ(title->flags, DT_CENTER);
    EXPECT_EQ(Find(texts, "In")->rect, UiRect(0, 30, 22 - 2, 100));
    EXPECT_EQ(Find(texts, "In")->flags, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    EXPECT_EQ(Find(texts, "Out")->rect, UiRect(82 + 2, 30, 300, 100));
    EXPECT_EQ(Find(texts, "dB")->rect, UiRect(52, 30, 52, 40));
    EXPECT_EQ(Find(texts, "3")->rect, UiRect(52 - 10, 14, 67 + 10, 50));
    EXPECT_EQ(Words(texts), (std::vector<std::string>{"Input", "In", "Out", "dB", "1", "2", "3", "4"}));

    auto bare = Make(4, 300, 100, 2, false, [](MeterSection& s) { s.SetSideTexts("In", ""); });
    EXPECT_EQ(Words(Texts(*bare)), (std::vector<std::string>{"In"}));
    EXPECT_EQ(Find(Texts(*bare), "In")->rect, UiRect(0, 0, 22 - 4, 100));
}

// The centred-scale section: the level scales in the gap between the halves whatever the scale
// flag, ticks at four places; types 10 to 16 show only the side texts.
TEST_F(MeterSectionTest, CenterScaleSection)
{
    auto section = Make<CenterScaleMeterSection>(1, 300, 200, 4, false, [](MeterSection& s) {
        s.SetScaleShown(false);
        s.SetSideTexts("L", "R");
    });
    section->SetScaleLabel("dB");
    section->CenterMeters();
    const MeterStrip& A = *section->Strip(1);
    const MeterStrip& B = *section->Strip(2);
    const std::vector<UiRect> ticks = Ticks(*section);
    EXPECT_EQ(Column(ticks, section->Strip(0)->GetRect().left - 6).size(), 20u);
    EXPECT_EQ(Column(ticks, A.GetRect().right + 2).size(), 20u + 4u);
    EXPECT_EQ(Column(ticks, B.GetRect().left - 6).size(), 20u);
    EXPECT_EQ(Column(ticks, B.GetRect().left - 8).size(), 4u);
    EXPECT_EQ(Column(ticks, section->Strip(3)->GetRect().right + 2).size(), 20u + 4u);
    const std::vector<Text> texts = Texts(*section);
    EXPECT_EQ(Words(texts), (std::vector<std::string>{"0", "3", "6", "10", "14", "18", "20", "24", "30", "40", "60",
                                                      "dB"}));
    const Text* sixty = Find(texts, "60");
    const int32_t y60 = A.GetRect().top + A.ScalePixels(-480, 8);
    EXPECT_EQ(sixty->rect, UiRect(A.GetRect().right, y60 - 5, B.GetRect().left, y60 + 5));
    EXPECT_EQ(Find(texts, "30")->rect.bottom, A.GetRect().bottom + 5);
    EXPECT_EQ(Find(texts, "30")->flags, DT_CENTER);

    for (const int32_t type : {10, 11, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(type);
        auto other = Make<CenterScaleMeterSection>(type, 300, 200, 2, false,
                                                   [](MeterSection& s) { s.SetSideTexts("L", "R"); });
        EXPECT_EQ(Words(Texts(*other)), (std::vector<std::string>{"L", "R"}));
        EXPECT_TRUE(Ticks(*other).empty());
    }
}

// Horizontal level strips in a centred section get table F at their 0 dB (right) end, with "6",
// "3" and "sc" under it; the centre-zero section's numbers sit in the gap, the lowest ending 5 rows
// below its value.
TEST_F(MeterSectionTest, CenterScaleSectionOtherScales)
{
    CenterScaleMeterSection across;
    ASSERT_TRUE(across.Create(0, MODULE, "", 0, 0, 300, 60, &panel));
    across.SetHeader(false);
    MeterStrip* s = across.AddShortMeter("", 0, 35);
    const std::vector<UiRect> ticks = Ticks(across);
    ASSERT_EQ(ticks.size(), 9u);
    EXPECT_EQ(ticks.back(), UiRect(59 - 2, 17, 59, 19));   // 0 dB at the right end
    EXPECT_EQ(ticks.front(), UiRect(59 - s->ScalePixels(-64, 8) - 2, 17, 59 - s->ScalePixels(-64, 8), 19));
    const std::vector<Text> texts = Texts(across);
    EXPECT_EQ(Words(texts), (std::vector<std::string>{"6", "3", "sc"}));
    EXPECT_EQ(Find(texts, "sc")->rect, UiRect(59 - 4, 21, 59 + 6, 31));

    auto centre = Make<CenterScaleMeterSection>(8, 300, 200, 2, false,
                                                [](MeterSection& m) { m.SetRangeShift(1); });
    const std::vector<Text> numbers = Texts(*centre);
    EXPECT_EQ(Words(numbers), (std::vector<std::string>{"-9", "-9", "0", "-3"}));
    const MeterStrip& A = *centre->Strip(0);
    const int32_t bottomY = A.GetRect().top + A.ScalePixels(-72, 8);
    EXPECT_EQ(numbers[1].rect, UiRect(A.GetRect().right, bottomY - 5, centre->Strip(1)->GetRect().left, bottomY + 5));
    EXPECT_EQ(numbers[0].rect.bottom, 200);
    EXPECT_EQ(Ticks(*centre).size(), 2u * 15u);
}

// The down-mix sections: ticks on both sides for type 1, the input section's numbers at the right;
// any other type only the title and the labels.
TEST_F(MeterSectionTest, MalachiteSections)
{
    auto in = Make<MalachiteInMeterSection>(1, 300, 200, 2, true, [](MeterSection& s) { s.SetSideTexts("x", "y"); });
    in->SetScaleLabel("dB");
    const UiRect last = in->Strip(1)->GetRect();
    const std::vector<UiRect> ticks = Ticks(*in);
    EXPECT_EQ(Column(ticks, 24 - 6).size(), 20u);
    EXPECT_EQ(Column(ticks, 24 - 8).size(), 4u);
    EXPECT_EQ(Column(ticks, last.right + 2).size(), 24u);
    const std::vector<Text> texts = Texts(*in);
    EXPECT_EQ(Words(texts), (std::vector<std::string>{"Input", "1", "2", "0", "3", "6", "10", "14", "18", "20", "24",
                                                      "30", "40", "60"}));
    EXPECT_EQ(Find(texts, "0")->rect, UiRect(last.right + 3, 30 - 5, last.right + in->ScaleArea(), last.bottom + 5));

    auto out = Make<MalachiteOutMeterSection>(1, 300, 200, 2);
    EXPECT_EQ(Words(Texts(*out)), (std::vector<std::string>{"Input", "1", "2"}));
    EXPECT_EQ(Ticks(*out).size(), 48u);

    for (const int32_t type : {0, 2, 8}) {
        SCOPED_TRACE(type);
        auto other = Make<MalachiteInMeterSection>(type, 300, 200, 2);
        EXPECT_EQ(Words(Texts(*other)), (std::vector<std::string>{"Input", "1", "2"}));
        EXPECT_TRUE(Ticks(*other).empty());
    }
}

// Drawn: the ticks in the scale colour at opacity 96, the numbers in it, and the bar beside a tick
// ends on that tick's row, since both come from the strip's scale function.
TEST_F(MeterSectionTest, DrawnScaleMeetsTheBars)
{
    auto section = Make(1, 120, 200, 2, false);
    section->SetScaleColor(0xFFFFFF);
    device->Set(MODULE, 0, -24 * 8);
    const ImageView canvas = Render(*section);
    const MeterStrip& first = *section->Strip(0);
    const int32_t row = 6 + first.ScalePixels(-24 * 8, 8);
    EXPECT_EQ(At(canvas, 18, row), OnBlack(0xFFFFFF, 96));
    EXPECT_EQ(At(canvas, 18, row - 1), 0u);
    const ImageBuffer& lit = theme.GetImage(UiTheme::IMAGE_METER_182);
    EXPECT_EQ(At(canvas, 28, row), ImageAt(lit, 4, row - 6));
    EXPECT_NE(At(canvas, 28, row - 1), ImageAt(lit, 4, row - 7));
    // Some pixels of the numbers' column are lit.
    int lit_ = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 14; ++x)
            lit_ += At(canvas, x, y) != 0;
    EXPECT_GT(lit_, 50);
}

// A section keeps its marks from one drawing to the next; whatever they are made of changes them:
// drawn once, changed and drawn again, it shows what a section with the change from the start shows.
TEST_F(MeterSectionTest, MarksFollowEveryChangeAfterADrawing)
{
    const std::string longTitle(40, 'T');   // beyond the string's own buffer: its text moves
    const struct {
        const char* name;
        int32_t type;
        std::function<void(MeterSection&)> change;
    } cases[] = {
        {"range shift", 8, [](MeterSection& s) { s.SetRangeShift(2); }},
        {"longer title", 1, [&](MeterSection& s) { s.SetTitle(longTitle.c_str()); }},
        {"title of the same length", 1, [](MeterSection& s) { s.SetTitle("Outpu"); }},
        {"no title", 1, [](MeterSection& s) { s.SetTitle(""); }},
        {"side texts", 3, [](MeterSection& s) { s.SetSideTexts("Left side", "R"); }},
        {"scale label", 1, [](MeterSection& s) { s.SetScaleLabel("dBFS"); }},
        {"scale hidden", 1, [](MeterSection& s) { s.SetScaleShown(false); }},
        {"header off", 1, [](MeterSection& s) { s.SetHeader(false); }},
        {"strips centred", 1, [](MeterSection& s) { s.CenterMeters(); }},
        {"section resized", 1, [](MeterSection& s) { s.Resize(140, 180); }},
        {"strip moved", 1, [](MeterSection& s) { s.Strip(1)->Move(70, s.Strip(1)->GetRect().top); }},
        {"strip added", 1, [](MeterSection& s) { s.AddMeter("Extra", 9, 10, 30, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto changed = Make(c.type, 120, 200, 3);
        changed->SetScaleColor(0xFFFFFF);
        const ImageView before = Render(*changed);
        c.change(*changed);
        const ImageView after = Render(*changed);

        auto fresh = Make(c.type, 120, 200, 3);
        fresh->SetScaleColor(0xFFFFFF);
        c.change(*fresh);
        const ImageView expected = Render(*fresh);
        ASSERT_EQ(after.Width(), expected.Width());
        ASSERT_EQ(after.Height(), expected.Height());
        for (int32_t y = 0; y < expected.Height(); ++y)
            ASSERT_EQ(0, std::memcmp(after.Row(y), expected.Row(y), static_cast<size_t>(expected.Width()) * 3)) << "row " << y;
        // The change shows at all (otherwise the case proves nothing).
        bool differs = before.Width() != after.Width() || before.Height() != after.Height();
        for (int32_t y = 0; !differs && y < after.Height(); ++y)
            differs = std::memcmp(before.Row(y), after.Row(y), static_cast<size_t>(after.Width()) * 3) != 0;
        EXPECT_TRUE(differs);
    }
}

// A page of 64 strips in four sections: when every value moves, only the part of each strip
// between its bar's old and new ends is listed for redrawing (no title, scale or label around
// them), redrawn and shown, each on its own, and the page shows what a full drawing gives. When
// every value moves within its pixel, nothing is redrawn or shown.
TEST_F(MeterSectionTest, SixtyFourStripsRedrawOnlyTheStrips)
{
    ASSERT_TRUE(host.AttachRoot(&root));
    std::vector<std::unique_ptr<MeterSection>> sections;
    for (int s = 0; s < 4; ++s) {
        auto section = std::make_unique<MeterSection>();
        ASSERT_TRUE(section->Create(1, MODULE, "Bus", s * 175, 20, 175, 250, &panel));
        for (int i = 0; i < 16; ++i)
            section->AddMeter(labels[i % 8], static_cast<uint8_t>(s * 16 + i), 6, 30, 3);
        sections.push_back(std::move(section));
    }
    // Whole dB from 0 to -19 dB, then 10 dB lower: every strip's position moves.
    auto first = [](int id) { return -8 * (id % 20); };
    for (int id = 0; id < 64; ++id)
        device->Set(MODULE, id, first(id));
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    host.Paint();
    host.ResetCounters();
    ASSERT_TRUE(root.GetSurface()->DirtyList().empty());

    std::vector<UiRect> strips;
    int64_t stripArea = 0;
    UiRect box;
    for (const auto& section : sections) {
        for (size_t i = 0; i < section->StripCount(); ++i) {
            UiRect r = section->Strip(i)->GetRect();
            r.Offset(section->GetRect().left, section->GetRect().top);   // the page lies at the root's origin
            strips.push_back(r);
            stripArea += static_cast<int64_t>(r.Width()) * r.Height();
            if (strips.size() == 1)
                box = r;
            else
                box.Union(r);
        }
    }

    for (int id = 0; id < 64; ++id)
        device->Set(MODULE, id, first(id) - 80);
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    std::vector<UiRect> dirty = root.GetSurface()->DirtyList();
    auto byPlace = [](const UiRect& a, const UiRect& b) { return std::tie(a.left, a.top) < std::tie(b.left, b.top); };
    std::sort(dirty.begin(), dirty.end(), byPlace);
    std::sort(strips.begin(), strips.end(), byPlace);
    ASSERT_EQ(dirty.size(), strips.size());
    int64_t changedArea = 0;
    for (size_t i = 0; i < dirty.size(); ++i) {
        // Across the whole strip, along part of it.
        EXPECT_EQ(dirty[i].left, strips[i].left);
        EXPECT_EQ(dirty[i].right, strips[i].right);
        EXPECT_GE(dirty[i].top, strips[i].top);
        EXPECT_LE(dirty[i].bottom, strips[i].bottom);
        changedArea += static_cast<int64_t>(dirty[i].Width()) * dirty[i].Height();
    }
    EXPECT_LT(changedArea, stripArea / 2);
    EXPECT_TRUE(host.Paint());
    EXPECT_EQ(host.ShownCount(), 64);
    EXPECT_EQ(host.ShownPixels(), changedArea);
    UiRect within = box;
    within.Union(host.LastShown());
    EXPECT_EQ(within, box) << "shown outside the strips";
    RecordProperty("strip_area", std::to_string(stripArea));
    RecordProperty("shown_area", std::to_string(host.ShownPixels()));
    RecordProperty("page_area", std::to_string(700 * 500));
    // What was shown is what a full drawing of the page gives (the screen is stored blue first).
    const ImageView whole = Render(root);
    for (const UiRect& r : strips) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint8_t* shown = host.Screen().Row(y) + r.left * 3;
            const uint8_t* drawn = whole.Row(y) + r.left * 3;
            for (int32_t i = 0; i < r.Width() * 3; i += 3)
                ASSERT_TRUE(shown[i] == drawn[i + 2] && shown[i + 1] == drawn[i + 1] && shown[i + 2] == drawn[i])
                    << r.left << "," << y;
        }
    }

    host.ResetCounters();
    for (int id = 0; id < 64; ++id)
        device->Set(MODULE, id, first(id) - 80 - 1);   // within the same whole dB, so the same pixel
    root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    EXPECT_TRUE(root.GetSurface()->DirtyList().empty());
    EXPECT_FALSE(host.Paint());
    EXPECT_EQ(host.ShownPixels(), 0);
    host.DetachRoot();
}

}  // namespace MeterSectionTestLocal
