// The Kestrel's speaker-set pages: the configurations offered per set and rate, the bass page's
// fields by format and mode, and on a Kestrel ball the assignment, the set name, the EQ page's
// band switches, fader set, copy and paste and a channel past the set's.
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/Mutex.h"
#include "platform/winapi.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerSetPageTestLocal {

namespace {

using Config = SpeakerSetPage::SetupPage::ConfigPage;
using Bass = SpeakerSetPage::BassPage;
using Eq = SpeakerSetPage::EqPage;
using kestreltest::RecordingKestrel;

TEST(SpeakerSetConfigList, OfferedFormatsAndNotesPerSetAndRate)
{
    const struct {
        int32_t set;
        bool high;
        int32_t last;
        const char* note;
        int32_t noteY;
    } cases[] = {
        {0, false, 6, "", 0},
        {0, true, 5, " 7 Ch, 1 Sub (N/A at 96 kHz)", 150},
        {1, false, 6, "", 0},
        {1, true, 1, "(N/A at 96 kHz)", 38},
        {2, false, 3, "", 0},
        {2, true, 1, "(N/A at 96 kHz)", 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + (c.high ? " at 96 kHz" : " at 48 kHz"));
        EXPECT_EQ(Config::LastOffered(c.set, c.high), c.last);
        const Config::Note note = Config::NoteOf(c.set, c.high);
        EXPECT_STREQ(note.text, c.note);
        if (note.text[0])
            EXPECT_EQ(note.y, c.noteY);
    }
}

// One level field as the bass page shows it: E (extract, +14 + i) or D (distribute, +22 + i).
struct Shown {
    int32_t offset;
    int32_t x, y;
};

TEST(SpeakerSetBassPlan, ShownLevelsTheirPlacesAndCaptionForEveryFormatAndMode)
{
    using P = Bass::Point;
    constexpr const char* INACTIVE = "Levels (Inactive)";
    constexpr const char* TO_SUB = "Main Channels To Sub";
    constexpr const char* TO_MAIN = "LFE To Main Channels";
    const std::vector<Shown> fiveOne = {{14, 10, 35}, {15, 10, 95}, {16, 115, 35}, {17, 115, 95}, {18, 220, 35}, {19, 220, 95}};
    const std::vector<Shown> sevenOne = {{14, 10, 35}, {15, 10, 95}, {16, 115, 35}, {17, 115, 95},
                                         {18, 220, 35}, {19, 220, 95}, {20, 325, 35}, {21, 325, 95}};
    const auto distributed = [](std::vector<Shown> v) {
        for (Shown& s : v)
            s.offset += 8;
        return v;
    };
    const struct {
        int32_t format, mode;
        const char* caption;
        std::vector<Shown> shown;
        bool modeEnabled, mainPanel, splitPanels;
    } cases[] = {
        {0, 0, INACTIVE, {}, false, false, false},
        {0, 1, INACTIVE, {}, false, false, false},
        {0, 2, TO_MAIN, {}, false, false, false},
        {1, 0, INACTIVE, {}, false, false, false},
        {1, 1, INACTIVE, {}, false, false, false},
        {1, 2, TO_MAIN, {}, false, false, false},
        {2, 0, INACTIVE, {}, true, true, false},
        {2, 1, TO_SUB, {{14, 10, 35}, {15, 10, 95}}, true, true, false},
        {2, 2, TO_MAIN, {}, true, false, true},
        {3, 0, INACTIVE, {}, true, true, false},
        {3, 1, TO_SUB, {{14, 10, 35}, {15, 10, 95}}, true, true, false},
        {3, 2, TO_MAIN, {}, true, false, true},
        {4, 0, INACTIVE, {}, true, true, false},
        {4, 1, TO_SUB, fiveOne, true, true, false},
        {4, 2, TO_MAIN, distributed(fiveOne), true, false, true},
        // 5.2 without bass management: the LFE to the two subwoofers, +25 and +26.
        {5, 0, "LFE to Subs", {{25, 10, 35}, {26, 10, 95}}, true, true, false},
        // Extraction from 5.2 in the 5.1 arrangement.
        {5, 1, TO_SUB, fiveOne, true, true, false},
        // The third channel alone in the second column.
        {5, 2, TO_MAIN, {{22, 10, 35}, {23, 10, 95}, {24, 115, 35}, {25, 220, 35}, {26, 220, 95}, {27, 325, 35}, {28, 325, 95}},
         true, false, true},
        {6, 0, INACTIVE, {}, true, true, false},
        {6, 1, TO_SUB, sevenOne, true, true, false},
        {6, 2, TO_MAIN, distributed(sevenOne), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SpeakerConfigName(c.format)) + ", mode " + std::to_string(c.mode));
        const Bass::Layout plan = Bass::Plan(c.format, c.mode, {1, 1, 1, 1});
        EXPECT_STREQ(plan.caption, c.caption);
        std::vector<Shown> shown;
        for (int32_t i = 0; i < Bass::LEVELS; ++i)
            if (plan.shown[static_cast<size_t>(i)]) {
                const P at = plan.at[static_cast<size_t>(i)];
                shown.push_back({Bass::P_EXTRACT + i, at.x, at.y});
            }
        ASSERT_EQ(shown.size(), c.shown.size());
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].offset, c.shown[k].offset) << k;
            EXPECT_EQ((P{shown[k].x, shown[k].y}), (P{c.shown[k].x, c.shown[k].y})) << "offset " << shown[k].offset;
        }
        EXPECT_EQ(plan.modeEnabled, c.modeEnabled);
        EXPECT_EQ(plan.mainPanel, c.mainPanel);
        EXPECT_EQ(plan.splitPanels, c.splitPanels);
    }
}

TEST(SpeakerSetBassPlan, FilterFieldsEnabledByModeFormatAndOrders)
{
    // Order in the answer: Lo Cut, Lo Order, Hi Cut, Hi Order, Lo Cut (Main), Lo Order (Main),
    // Hi Cut (Sub), Hi Order (Sub).
    using E = std::array<bool, Bass::FILTERS>;
    const struct {
        const char* name;
        int32_t format, mode;
        Bass::Orders orders;
        E enabled;
    } cases[] = {
        {"no subwoofer: all enabled, panels hidden", 1, 1, {0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"inactive: the main panel's four off", 4, 0, {1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"extract, both orders on", 4, 1, {0, 0, 2, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"extract, Lo Order (Main) off", 4, 1, {1, 1, 0, 1}, {1, 1, 1, 1, 0, 1, 1, 1}},
        {"extract, Hi Order (Sub) off", 2, 1, {1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1}},
        {"distribute on a stereo set with subs: C and D off", 3, 2, {1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"distribute 5.1, Lo Order off", 4, 2, {0, 2, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"distribute 7.1, Hi Order off", 6, 2, {1, 0, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bass::Plan(c.format, c.mode, c.orders).filterEnabled, c.enabled);
    }
}

// The speaker sets on a Kestrel ball of their own; the unit's reports reach the pages at once.
class SpeakerSetBallTest : public kestreltest::KestrelPageTest {
protected:
    void SetUp() override
    {
        KestrelPageTest::SetUp();
        SystemNow(1, 1);   // the studio set-up shows the sets
        SystemNow(0, 2);   // a table version with the sweet spots
    }
    int32_t ReadOut(int32_t id) { return ball.GetParamValue(4, 0, id); }
    SpeakerSetPage& ShowSet(int32_t set)
    {
        ShowFrame();
        SpeakerSetPage* page = Frame().GetSpeakerSetPage(set);
        EXPECT_NE(page, nullptr);
        PressTab(*page);
        return *page;
    }
    Eq& ShowEq(int32_t set)
    {
        SpeakerSetPage& page = ShowSet(set);
        PressTab(page.Eq());
        EXPECT_TRUE(page.Eq().IsVisible());
        return page.Eq();
    }
};

TEST_F(SpeakerSetBallTest, ConfigListFollowsTheRateAndTheUnitsFormat)
{
    OutNow(SpeakerSetPage::SetBase(1), 4);
    Config& config = ShowSet(1).Setup().Config();
    ASSERT_NE(config.List(), nullptr);
    EXPECT_EQ(config.List()->GetCount(), 6);
    EXPECT_EQ(config.List()->GetItemText(0), "Stereo, No Sub");
    EXPECT_EQ(config.List()->GetItemText(5), "7 Ch, 1 Sub");
    EXPECT_EQ(config.List()->m_selected, 3);
    EXPECT_EQ(config.CurrentName().Text(), "5 Ch, 1 Sub");
    EXPECT_EQ(config.NoteLabel(), nullptr);
    EXPECT_TRUE(config.HasSpotButtons());
    // Another page changes the format: the row and both names follow.
    OutNow(SpeakerSetPage::SetBase(1), 2);
    EXPECT_EQ(config.List()->m_selected, 1);
    EXPECT_EQ(config.CurrentName().Text(), "Stereo, 1 Sub");
    EXPECT_EQ(config.SelectedName().Text(), "Stereo, 1 Sub");
    // At 96 kHz set 2 offers stereo alone; the true format still shows above.
    SystemNow(192, 1);
    config.Notify(NOTIFY_PAGE_ACTIVE, &config, 1);
    EXPECT_EQ(config.List()->GetCount(), 1);
    ASSERT_NE(config.NoteLabel(), nullptr);
    EXPECT_EQ(config.NoteLabel()->Text(), "(N/A at 96 kHz)");
    EXPECT_EQ(config.List()->m_selected, 0);
    EXPECT_EQ(config.CurrentName().Text(), "Stereo, 1 Sub");
}

TEST_F(SpeakerSetBallTest, AssignDefaultResetsConvertKeepsCancelWritesNothing)
{
    const int32_t base = SpeakerSetPage::SetBase(0);
    OutNow(base, 1);
    Config& config = ShowSet(0).Setup().Config();
    const struct { int32_t button; int32_t row; std::vector<RecordingKestrel::Write> writes; } cases[] = {
        {Config::ID_DEFAULT, 3, {{4, 0, base, 4}, {4, 0, base + 1, 1}}},
        {Config::ID_CONVERT, 5, {{4, 0, base, 6}}},
        {Config::ID_CANCEL, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ball.writes.clear();
        config.List()->SetSelection(c.row);
        config.AssignButton().SendNotify(NOTIFY_ACTIVATED, 0);
        DialogBall& dialog = config.AssignDialog();
        ASSERT_EQ(dialog.GetParent(), &config);
        ASSERT_EQ(dialog.ButtonCount(), 3);
        EXPECT_EQ(dialog.Line(0), "Assign Speaker Set");
        ButtonBall* pressed = nullptr;
        for (int32_t place = 0; place < 3; ++place)
            if (dialog.Button(place) && dialog.Button(place)->GetId() == c.button)
                pressed = dialog.Button(place);
        ASSERT_NE(pressed, nullptr);
        pressed->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(dialog.GetParent(), nullptr);
        EXPECT_EQ(ball.writes, c.writes);
    }
}

// The colour of a rendered pixel.
std::array<uint8_t, 3> PixelAt(const ImageView& canvas, int32_t x, int32_t y)
{
    const uint8_t* p = canvas.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Both headers are green boxes closed by the halves of a rounded button face: the left one by its
// right half, the right one opened by the left half and closed by the right half. The left one
// alone fades in after an assignment.
TEST_F(SpeakerSetBallTest, GreenHeadersHaveRoundedEndsAndTheLeftOneFadesIn)
{
    Config& config = ShowSet(0).Setup().Config();
    const int32_t w = config.Width();
    const struct { int part; UiRect at; bool end; bool roundLeft; } parts[] = {
        {0, UiRect(42, 7, w / 2 - 35, 77), false, false},
        {1, UiRect(w / 2 - 35, 7, w / 2, 77), true, false},
        {2, UiRect(w / 2 + 7, 7, w / 2 + 42, 77), true, true},
        {3, UiRect(w / 2 + 42, 7, w / 2 + 182, 77), false, false},
        {4, UiRect(w / 2 + 182, 7, w / 2 + 217, 77), true, false},
    };
    const ImageView box = Render(config.HeaderPart(0));
    const std::array<uint8_t, 3> green = PixelAt(box, 5, 35);
    EXPECT_NE(green, (std::array<uint8_t, 3>{}));
    for (const auto& c : parts) {
        SCOPED_TRACE(c.part);
        StaticBall& part = config.HeaderPart(c.part);
        EXPECT_EQ(part.GetRect(), c.at);
        const ImageView shot = Render(part);
        const int32_t inner = c.roundLeft ? 34 : 0, outer = c.roundLeft ? 0 : 34;
        const int32_t nearOuter = c.end ? outer + (c.roundLeft ? 3 : -3) : outer;
        EXPECT_EQ(PixelAt(shot, inner, 35), green);
        EXPECT_EQ(PixelAt(shot, nearOuter, 35), green);
        // A rounded end leaves its outer corners out; a box fills them.
        const std::array<uint8_t, 3> corner = c.end ? std::array<uint8_t, 3>{} : green;
        EXPECT_EQ(PixelAt(shot, outer, 0), corner);
        EXPECT_EQ(PixelAt(shot, outer, 69), corner);
    }
    // "Convert": the left header starts transparent and is whole after 512 ms; the right one stays.
    config.List()->SetSelection(0);
    config.AssignButton().SendNotify(NOTIFY_ACTIVATED, 0);
    for (int32_t place = 0; place < 3; ++place)
        if (ButtonBall* button = config.AssignDialog().Button(place); button && button->GetId() == Config::ID_CONVERT)
            button->SendNotify(NOTIFY_ACTIVATED, 0);
    config.Tick(++ticks, clock.Milliseconds());
    EXPECT_EQ(config.HeaderOpacity(), 0);
    for (int n : {0, 1})
        EXPECT_TRUE(IsBlack(Render(config.HeaderPart(n)))) << n;
    for (int n : {2, 3, 4})
        EXPECT_FALSE(IsBlack(Render(config.HeaderPart(n)))) << n;
    clock.Advance(600);
    config.Tick(++ticks, clock.Milliseconds());
    EXPECT_EQ(config.HeaderOpacity(), 255);
    EXPECT_EQ(PixelAt(Render(config.HeaderPart(1)), 0, 35), green);
}

TEST_F(SpeakerSetBallTest, TypedSetNameIsCutToFifteenAndStoredAsTheSetsString)
{
    Config& config = ShowSet(2).Setup().Config();
    config.NameField().SendNotify(NOTIFY_ACTIVATED, 0);
    KeypadBaseBall* keypad = config.NameField().Keypad();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(config.NameField().MaxLength(), Config::NAME_LENGTH);
    for (int k = 0; k < 20; ++k)
        keypad->OnKeyDown(VK_BACK, 0, 0);
    for (const char ch : std::string("Nearfield Left Wall"))
        keypad->OnChar(static_cast<uint8_t>(ch), 0, 0);
    keypad->OnKeyDown(VK_RETURN, 0, 0);
    EXPECT_EQ(ball.GetParamString(0, 1, 1898 + 8, 1901 + 8), "Nearfield Left ");
    EXPECT_EQ(config.NameField().Text(), "Nearfield Left ");
}

TEST_F(SpeakerSetBallTest, BassPageShowsTheSubsLevelsOfAnInactiveFiveTwoSet)
{
    const int32_t base = SpeakerSetPage::SetBase(0);
    OutNow(base, 5);
    OutNow(base + Bass::P_MODE, Bass::MODE_INACTIVE);
    SpeakerSetPage& set = ShowSet(0);
    PressTab(set.Setup().Bass());
    Bass& bass = set.Setup().Bass();
    ASSERT_TRUE(bass.IsVisible());
    EXPECT_EQ(bass.LevelsCaption().Text(), "LFE to Subs");
    for (int32_t offset = Bass::P_EXTRACT; offset < Bass::P_EXTRACT + Bass::LEVELS; ++offset) {
        ParamField* field = bass.Field(offset);
        ASSERT_NE(field, nullptr) << offset;
        EXPECT_EQ(field->IsVisible(), offset == 25 || offset == 26) << offset;
    }
    EXPECT_EQ(bass.Field(25)->GetRect().top, 35);
    EXPECT_EQ(bass.Field(26)->GetRect().top, 95);
    EXPECT_TRUE(bass.Field(Bass::P_LO_CUT_MAIN)->IsDisabled());
    // Extract: relaid out at once; an order switched off disables its cut without a relayout.
    OutNow(base + Bass::P_LO_ORDER_MAIN, 1);
    OutNow(base + Bass::P_MODE, Bass::MODE_EXTRACT);
    EXPECT_EQ(bass.LevelsCaption().Text(), "Main Channels To Sub");
    EXPECT_TRUE(bass.Field(Bass::P_EXTRACT + 5)->IsVisible());
    EXPECT_FALSE(bass.Field(Bass::P_EXTRACT + 6)->IsVisible());
    EXPECT_FALSE(bass.Field(Bass::P_LO_CUT_MAIN)->IsDisabled());
    OutNow(base + Bass::P_LO_ORDER_MAIN, 0);
    EXPECT_TRUE(bass.Field(Bass::P_LO_CUT_MAIN)->IsDisabled());
}

TEST_F(SpeakerSetBallTest, BandSwitchFaderSetAndChannelsPastTheSet)
{
    const int32_t base = SpeakerSetPage::SetBase(0);
    OutNow(base, 4);   // 5.1: channels 0..5
    OutNow(base + SpeakerSetPage::P_CHANNEL_SELECT, 2);
    Eq& eq = ShowEq(0);
    const int32_t k = SpeakerSetPage::ChannelBase(0, 2);
    EXPECT_EQ(eq.ShownChannel(), 2);
    EXPECT_TRUE(eq.Graph(2).IsVisible());
    EXPECT_FALSE(eq.Graph(0).IsVisible());
    // A band button writes the band's on switch, the fourth of its parameters.
    Eq::ParamTextButton* band = eq.BandButton(2, 1);
    ASSERT_NE(band, nullptr);
    const bool was = band->IsLatched();
    ball.writes.clear();
    band->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball.writes, (std::vector<RecordingKestrel::Write>{{4, 0, k + 14 + 4 + 3, was ? 0 : 1}}));
    EXPECT_EQ(band->IsLatched(), !was);
    // Band 2 on the fader set: its Filter, Freq. and Gain on faders 1 to 3, the rest empty.
    eq.Faders(2).Button(1).SendNotify(NOTIFY_ACTIVATED, 0);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Override(f).address, (ParamAddress{4, 0, k + 14 + 4 + f})) << f;
    for (int f = 3; f < 6; ++f)
        EXPECT_EQ(Override(f).address, (ParamAddress{255, 255, -1})) << f;
    // Another channel keeps the band.
    OutNow(base + SpeakerSetPage::P_CHANNEL_SELECT, 4);
    EXPECT_EQ(eq.ShownChannel(), 4);
    EXPECT_EQ(eq.Faders(4).SelectedBand(), 1);
    EXPECT_EQ(Override(0).address, (ParamAddress{4, 0, SpeakerSetPage::ChannelBase(0, 4) + 18}));
    // Pressed again, all six go back.
    eq.Faders(4).Button(1).SendNotify(NOTIFY_ACTIVATED, 0);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
    // A channel past the set's shows nothing and is never an index.
    for (const int32_t select : {6, 7, 9, 1000, -3}) {
        OutNow(base + SpeakerSetPage::P_CHANNEL_SELECT, select);
        EXPECT_EQ(eq.ShownChannel(), -1) << select;
        for (int32_t c = 0; c < SpeakerSetPage::CHANNELS; ++c)
            EXPECT_FALSE(eq.Graph(c).IsVisible()) << select << " " << c;
        ball.writes.clear();
        eq.BandButton(0, 0)->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(ball.writes.empty()) << select;
    }
}

// While the fader set holds the faders an empty overlay of its own lies over each fader field it
// took, the field's only one: another channel's fader set takes them over, hiding the page gives
// them back.
TEST_F(SpeakerSetBallTest, FaderSetOverlaysLieOverTheFieldsItHolds)
{
    const int32_t base = SpeakerSetPage::SetBase(0);
    OutNow(base, 4);
    OutNow(base + SpeakerSetPage::P_CHANNEL_SELECT, 2);
    Eq& eq = ShowEq(0);
    const auto lying = [&](int32_t channel) {
        int n = 0;
        for (int k = 0; k < Eq::FaderSetBall::OVERLAYS; ++k) {
            const UiBall& overlay = eq.Faders(channel).Overlay(k);
            FaderField* field = ball.GetFaderField(k);
            if (overlay.GetParent() != field)
                continue;
            ++n;
            EXPECT_EQ(field->GetChildCount(), 1u) << k;
            EXPECT_GT(field->Width(), 1) << k;
            EXPECT_EQ(overlay.GetRect(), UiRect(0, 0, field->Width(), field->Height())) << k;
        }
        return n;
    };
    EXPECT_EQ(lying(2), 0);
    eq.Faders(2).Button(1).SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(lying(2), 6);
    // The whole ball: the fader set's overlays on the fader row under the page.
    ball.CloseDialog();
    ball.Invalidate();
    gaugetest::CheckRender(KitTest::Render(ball), "kestrel_eq_fader_set_faders", "tests/units/kestrel/renders");
    OutNow(base + SpeakerSetPage::P_CHANNEL_SELECT, 4);
    EXPECT_EQ(lying(2), 0);
    EXPECT_EQ(lying(4), 6);
    // The page hidden: no overlay and no override is left.
    SpeakerSetPage& set = *Frame().GetSpeakerSetPage(0);
    PressTab(set.Setup());
    EXPECT_EQ(lying(4), 0);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(ball.GetFaderField(k)->GetChildCount(), 0u) << k;
    // Shown again with the band it had; pressed again, it lets go.
    PressTab(eq);
    EXPECT_EQ(eq.Faders(4).SelectedBand(), 1);
    EXPECT_EQ(lying(4), 6);
    eq.Faders(4).Button(1).SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(lying(4), 0);
    // Another set's page shown: the faders come back from this one too.
    eq.Faders(4).Button(2).SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(lying(4), 6);
    ShowEq(1);
    EXPECT_EQ(lying(4), 0);
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
    // Taken once more, the ball goes with the overlays lying on its fields.
    ShowEq(0);
    EXPECT_EQ(lying(4), 6);
}

TEST_F(SpeakerSetBallTest, CopyOnOneSetPastesAllTwentyBandsOnAnotherSetsChannel)
{
    const int32_t from = SpeakerSetPage::ChannelBase(0, 0) + 14;
    for (int32_t i = 0; i < 20; ++i)
        OutNow(from + i, 3 + i);
    OutNow(SpeakerSetPage::SetBase(1), 6);
    OutNow(SpeakerSetPage::SetBase(1) + SpeakerSetPage::P_CHANNEL_SELECT, 3);
    Eq& first = ShowEq(0);
    EXPECT_FALSE(Eq::GetClipboard().filled);
    // Paste with an empty clipboard writes nothing.
    Eq& second = ShowEq(1);
    const int32_t to = SpeakerSetPage::ChannelBase(1, 3) + 14;
    second.PasteBands();
    EXPECT_EQ(ReadOut(to), 0);
    ShowEq(0);
    first.CopyBands();
    EXPECT_TRUE(Eq::GetClipboard().filled);
    ShowEq(1);
    second.PasteBands();
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(ReadOut(to + i), 3 + i) << i;
    // A new EQ page empties the clipboard.
    Eq another;
    EXPECT_FALSE(Eq::GetClipboard().filled);
}

TEST_F(SpeakerSetBallTest, BypassedChannelDrawsTheGridAloneAndAnOffBandIsUnity)
{
    const int32_t k = SpeakerSetPage::ChannelBase(0, 0);
    OutNow(SpeakerSetPage::SetBase(0), 1);
    OutNow(k + 14, 10);   // band 1: a bell of one octave, +6 dB, off
    OutNow(k + 15, 100);
    OutNow(k + 16, 60);
    OutNow(k + 17, 0);
    Eq& eq = ShowEq(0);
    Render(eq.Graph(0));
    EXPECT_EQ(eq.Graph(0).Bands().bandCount, 5);
    EXPECT_EQ(eq.Graph(0).Bands().bands[0].type, 0);
    EXPECT_NEAR(eq.Graph(0).Curve().Response(100), 0.0, 1e-9);
    OutNow(k + 17, 1);   // switched on at the unit
    Render(eq.Graph(0));
    EXPECT_NEAR(eq.Graph(0).Curve().Response(100), 6.0, 0.01);
    OutNow(k, 1);   // the channel bypassed
    Render(eq.Graph(0));
    EXPECT_EQ(eq.Graph(0).Bands().bandCount, 0);
}

}   // namespace

}   // namespace SpeakerSetPageTestLocal
