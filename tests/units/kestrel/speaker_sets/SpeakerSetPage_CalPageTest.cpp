// The speaker set's calibration page on a Kestrel ball: the channel displays' texts, the faders the
// manual view takes per channel kind and sweet spot (and the touched fader following the
// selection), the Ready lock, the start and manual views, the select buttons, the displays' places
// per format, the microphone's level text and the speaker picture's image.
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/frame/KestrelSystemPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerSetPage_CalPageTestLocal {

namespace {

using Cal = SpeakerSetPage::CalPage;
using kestreltest::RecordingKestrel;

// The second set, so an address worked out for set 0 by mistake would not match the expected one.
constexpr int32_t SET = 1;
const int32_t BASE = SpeakerSetPage::SetBase(SET);
constexpr uint8_t OUT = 4, IN = 3;

ParamAddress OutAt(int32_t id)
{
    return ParamAddress{OUT, 0, id};
}
// The expected ids come from the page's own ChannelParam. The tests thus check which parameter is
// chosen for a channel and spot, not the arithmetic of the ids.
ParamAddress ChannelAt(int32_t channel, int32_t spot, int32_t which)
{
    return OutAt(Cal::ChannelParam(SET, channel, spot, which));
}
// An empty address on a fader differs from no override at all: the page holds the fader and puts
// nothing on it. FaderAt returns this value for the first case and nullopt for the second.
const ParamAddress EMPTY{};

class CalPageTest : public kestreltest::KestrelPageTest {
protected:
    void SetUp() override
    {
        KestrelPageTest::SetUp();
        System(1, 1);   // the studio set-up shows the sets
        ball.DistributeChangedParams();
    }
    void InNow(int32_t id, int32_t value)
    {
        Report(IN, 0, id, value);
        ball.DistributeChangedParams();
    }
    // Meter values live in the sync task, so its mutex is held for the write until the function
    // ends. Nothing is distributed here; the test has to call the panel's update itself
    // afterwards.
    void MeterNow(int module, int index, int32_t value)
    {
        KestrelSyncTask* task = ball.GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetMeterValue(module, index, value);
    }
    // It can be called again within a test after a format or channel change, and the loops do so
    // for each case. The checks are EXPECT since a function that returns a reference cannot use
    // gtest's ASSERT.
    Cal& ShowCal()
    {
        ShowFrame();
        SpeakerSetPage* set = Frame().GetSpeakerSetPage(SET);
        EXPECT_NE(set, nullptr);
        PressTab(*set);
        PressTab(set->Cal());
        EXPECT_TRUE(set->Cal().IsVisible());
        return set->Cal();
    }
    void Press(Cal& cal, int32_t id)
    {
        // A throwaway button that only carries the id stands in for the real one, and the page is
        // notified directly. The press therefore works whether or not the real button is visible.
        ButtonBall button;
        button.SetId(id);
        cal.Notify(NOTIFY_ACTIVATED, &button, 0);
    }
    std::optional<ParamAddress> FaderAt(int fader)
    {
        FaderAssignment a;
        if (!ball.GetFaderOverride(fader, a))
            return std::nullopt;
        return a.address;
    }
    // Puts a parameter on the fader for touched values, as if the operator had touched its field.
    // The tests read it back as fader 5.
    void Touch(int32_t id)
    {
        ParamGroupBase* out = ball.GetParamGroup(OUT, 0);
        ASSERT_NE(out, nullptr);
        FaderAssignment a;
        a.address = OutAt(id);
        ball.SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, &a, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    }
};

TEST_F(CalPageTest, ChannelDisplayTextsByChannelKindPhaseAndDimensionUnit)
{
    OutNow(BASE, kestrel::SET_5_1);   // channel 3 the sub
    InNow(Cal::P_SWEET_SPOT, 2);
    const struct {
        const char* name;
        int32_t channel, phase, level, delay, unit;
        Cal::ChannelDisplay::Texts texts;
    } cases[] = {
        {"main, not inverted", 0, 0, -200, 1234, 0, {"Inv", false, "-10.00 dB", "12.34 ms"}},
        {"main, inverted", 1, 1, 0, 0, 0, {"Inv", true, "0.00 dB", "0.00 ms"}},
        {"main, inverted, in feet", 1, 1, -800, 10000, 1, {"Inv", true, "-40.00 dB", "100.00 ms"}},
        {"sub at 0 degrees", 3, 0, -5, 7, 0, {"0\xC2\xB0", true, "-0.25 dB", "0.07 ms"}},
        {"sub at 180 degrees, in feet", 3, 180, -13, 250, 1, {"180\xC2\xB0", true, "-0.65 dB", "2.50 ms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Delay, level and phase lie next to each other in this order, hence the +1 and +2 below.
        // The 2 passed here is the sweet spot set above, and with four displays to a channel the
        // one checked is 4 * channel + 2, which is 14 for the sub.
        const int32_t delayId = Cal::ChannelParam(SET, c.channel, 2, Cal::CH_DELAY);
        Out(delayId, c.delay);
        Out(delayId + 1, c.level);
        Out(delayId + 2, c.phase);
        Out(Cal::P_DIMENSION_UNIT, c.unit);
        ball.DistributeChangedParams();
        // The texts are checked twice, first from the function that builds them and then from the
        // labels on the page, so a wrong text can be told from a missed refresh.
        EXPECT_EQ(Cal::ChannelDisplay::TextsOf(&ball, kestrel::SET_5_1, c.channel, delayId), c.texts);
        // The display on the page shows them, refreshed by its links.
        Cal::ChannelDisplay& display = ShowCal().Display(4 * c.channel + 2);
        EXPECT_EQ(display.Label(Cal::ChannelDisplay::LABEL_PHASE)->Text(), c.texts.phase);
        EXPECT_EQ(display.Label(Cal::ChannelDisplay::LABEL_PHASE)->IsVisible(), c.texts.phaseShown);
        EXPECT_EQ(display.Label(Cal::ChannelDisplay::LABEL_LEVEL)->Text(), c.texts.level);
        EXPECT_EQ(display.Label(Cal::ChannelDisplay::LABEL_DELAY)->Text(), c.texts.delay);
    }
}

// In the manual view fader 0 selects the channel, fader 1 takes the level, fader 2 the delay and
// fader 3 the size, or the phase if the channel is a sub. Fader 4 is held empty. Ready empties
// faders 1 to 3 as well but leaves the channel selection in place.
TEST_F(CalPageTest, ManualFadersPerChannelKindSweetSpotAndReady)
{
    const struct {
        const char* name;
        int32_t format, channel, spot, ready;
        ParamAddress f1, f2, f3;
    } cases[] = {
        {"5.1 left, spot 1", kestrel::SET_5_1, 0, 0, 0, ChannelAt(0, 0, Cal::CH_LEVEL), ChannelAt(0, 0, Cal::CH_DELAY),
         ChannelAt(0, 0, Cal::CH_SIZE)},
        {"5.1 sub, spot 3: its phase on fader 3", kestrel::SET_5_1, 3, 2, 0, ChannelAt(3, 2, Cal::CH_LEVEL),
         ChannelAt(3, 2, Cal::CH_DELAY), ChannelAt(3, 2, Cal::CH_PHASE)},
        {"2.2 second sub, spot 4", kestrel::SET_2_2, 3, 3, 0, ChannelAt(3, 3, Cal::CH_LEVEL),
         ChannelAt(3, 3, Cal::CH_DELAY), ChannelAt(3, 3, Cal::CH_PHASE)},
        {"2.2 channel 3 of 5.1 is a back: its size", kestrel::SET_5_2, 5, 1, 0, ChannelAt(5, 1, Cal::CH_LEVEL),
         ChannelAt(5, 1, Cal::CH_DELAY), ChannelAt(5, 1, Cal::CH_SIZE)},
        {"ready: nothing on faders 1 to 4", kestrel::SET_5_1, 3, 2, 1, EMPTY, EMPTY, EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Format, channel, Ready and sweet spot are all in place before the manual view is
        // entered, so each case checks what the view takes on entry. Changes made while it is open
        // are covered by other tests.
        OutNow(BASE, c.format);
        OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, c.channel);
        OutNow(BASE + SpeakerSetPage::P_READY, c.ready);
        InNow(Cal::P_SWEET_SPOT, c.spot);
        Cal& cal = ShowCal();
        Press(cal, Cal::ID_MANUAL);
        EXPECT_EQ(FaderAt(0), OutAt(BASE + SpeakerSetPage::P_CHANNEL_SELECT));
        EXPECT_EQ(FaderAt(1), c.f1);
        EXPECT_EQ(FaderAt(2), c.f2);
        EXPECT_EQ(FaderAt(3), c.f3);
        EXPECT_EQ(FaderAt(4), EMPTY);
        // All five held faders have a marker, the empty ones included.
        for (int n = 0; n < 5; ++n) {
            EXPECT_TRUE(cal.Markers().IsPlaced(&ball, n)) << n;
            // A held parameter is not shown as the touched one.
            if (Param* p = ball.GetFaderField(n)->GetParam())
                EXPECT_FALSE(p->IsSelected()) << n;
        }
        // Only the first case has channel 0, so the picture is rendered and compared once.
        if (c.channel == 0) {
            // The whole ball: the manual view over the fader row that shows what the faders hold.
            ball.CloseDialog();
            ball.Invalidate();
            gaugetest::CheckRender(KitTest::Render(ball), "kestrel_cal_manual_faders", "tests/units/kestrel/renders");
        }
        // Exit gives every fader back.
        Press(cal, Cal::ID_EXIT);
        // Leaving must free every fader of the ball, not just the five taken. No override may
        // remain, not even an empty one, or the fader would not go back to its normal assignment.
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
            EXPECT_FALSE(FaderAt(n).has_value()) << n;
            EXPECT_FALSE(cal.Markers().IsPlaced(&ball, n)) << n;
        }
        EXPECT_FALSE(cal.IsManual());
        EXPECT_TRUE(cal.IsStartView());
    }
}

// Levels and delays exist for both channel kinds and move along to the new channel at the current
// sweet spot, whatever spot was touched. A size fits only a main channel and a phase only a sub,
// so the other kind clears the fader. Parameters of another set or of the EQ are left alone.
TEST_F(CalPageTest, TouchedFaderFollowsTheSelectionOrIsClearedForTheOtherKind)
{
    OutNow(BASE, kestrel::SET_5_1);
    OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, 0);
    InNow(Cal::P_SWEET_SPOT, 1);
    const struct {
        const char* name;
        int32_t touched;   // on fader 5 before the selection moves to channel `to`
        int32_t to;
        std::optional<ParamAddress> after;
    } cases[] = {
        {"a level moves to the new channel's", Cal::ChannelParam(SET, 4, 3, Cal::CH_LEVEL), 2,
         ChannelAt(2, 1, Cal::CH_LEVEL)},
        {"a delay moves to the new channel's", Cal::ChannelParam(SET, 0, 0, Cal::CH_DELAY), 5,
         ChannelAt(5, 1, Cal::CH_DELAY)},
        {"a size moves to a main channel's", Cal::ChannelParam(SET, 1, 0, Cal::CH_SIZE), 4, ChannelAt(4, 0, Cal::CH_SIZE)},
        {"a size is cleared for the sub", Cal::ChannelParam(SET, 1, 0, Cal::CH_SIZE), 3, std::nullopt},
        {"a phase moves to the sub's", Cal::ChannelParam(SET, 0, 2, Cal::CH_PHASE), 3, ChannelAt(3, 1, Cal::CH_PHASE)},
        {"a phase is cleared for a main channel", Cal::ChannelParam(SET, 3, 0, Cal::CH_PHASE), 1, std::nullopt},
        {"another set's level stays", Cal::ChannelParam(0, 1, 0, Cal::CH_LEVEL), 2,
         OutAt(Cal::ChannelParam(0, 1, 0, Cal::CH_LEVEL))},
        {"the set's EQ band stays", SpeakerSetPage::ChannelBase(SET, 1) + SpeakerSetPage::P_BANDS, 2,
         OutAt(SpeakerSetPage::ChannelBase(SET, 1) + SpeakerSetPage::P_BANDS)},
    };
    Cal& cal = ShowCal();
    Press(cal, Cal::ID_MANUAL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection goes back to channel 0 before the touch. In the other order this change
        // would itself move or clear the touched parameter.
        OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, 0);
        Touch(c.touched);
        OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, c.to);
        // A cleared fader is expected to have no override at all, unlike the faders the manual
        // view holds empty.
        EXPECT_EQ(FaderAt(5), c.after);
        if (c.after)
            if (Param* p = ball.GetParamGroup(OUT, 0)->GetParam(c.after->id))
                EXPECT_TRUE(p->IsSelected());
    }
}

// Ready is switched while the page stays open, so the lock must follow the parameter in both
// directions and not just be set when the page appears.
TEST_F(CalPageTest, ReadyLocksEveryCalibrationValueAndTheGeneratorsFields)
{
    OutNow(BASE, kestrel::SET_5_1);
    OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, 3);   // the sub
    OutNow(BASE + SpeakerSetPage::P_READY, 1);
    Cal& cal = ShowCal();
    Press(cal, Cal::ID_MANUAL);
    const auto check = [&](bool locked) {
        // Inside the lambda a failed ASSERT leaves only the lambda, and the test goes on after the
        // call.
        ASSERT_NE(cal.LockText(), nullptr);
        EXPECT_EQ(cal.LockText()->IsVisible(), locked);
        EXPECT_EQ(cal.LockText()->Text(), "Unlock Cal parameters by setting Ready off");
        EXPECT_EQ(cal.MethodField()->IsDisabled(), locked);
        EXPECT_EQ(cal.LevelOfCalField()->IsDisabled(), locked);
        // The displays of all channels and spots are checked, also those the format or the sweet
        // spot hides, so none comes up unlocked when it is shown later.
        for (int32_t d = 0; d < Cal::DISPLAYS; ++d) {
            EXPECT_EQ(cal.DelayField(d)->IsDisabled(), locked) << d;
            EXPECT_EQ(cal.LevelField(d)->IsDisabled(), locked) << d;
            // The invert buttons are locked by being inactive, whereas the fields are locked by
            // being disabled.
            EXPECT_EQ(cal.InvertButton(d)->IsInactive(), locked) << d;
        }
        for (int32_t k = 0; k < 4; ++k)
            for (int32_t row = 0; row < 2; ++row)
                EXPECT_EQ(cal.SubPhaseField(row, k)->IsDisabled(), locked) << row << " " << k;
        // Channel 3 is the sub in 5.1. Its size field stays disabled whether Ready is on or off,
        // so it is left out here and checked on its own.
        for (int32_t c = 0; c < 8; ++c)
            if (c != 3)
                EXPECT_EQ(cal.SizeField(c)->IsDisabled(), locked) << c;
        // The sub's size is never set here.
        EXPECT_TRUE(cal.SizeField(3)->IsDisabled());
        EXPECT_TRUE(cal.SizeField(3)->IsVisible());
    };
    // The manual view does not unlock the generator's fields while Ready is on.
    check(true);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(FaderAt(n), EMPTY) << n;
    // Ready goes off with the manual view still open. The page must unlock the fields and put the
    // selected channel's parameters back on the faders, for the sub its phase on fader 3.
    OutNow(BASE + SpeakerSetPage::P_READY, 0);
    check(false);
    EXPECT_EQ(FaderAt(3), ChannelAt(3, 0, Cal::CH_PHASE));
    OutNow(BASE + SpeakerSetPage::P_READY, 1);
    check(true);
    EXPECT_EQ(FaderAt(1), EMPTY);
    // The start view disables the generator's fields whatever Ready says.
    OutNow(BASE + SpeakerSetPage::P_READY, 0);
    // Two conditions have to hold for the generator's fields to be usable: the manual view is open
    // and Ready is off. Here Ready is off and leaving the view alone disables them.
    Press(cal, Cal::ID_EXIT);
    EXPECT_TRUE(cal.MethodField()->IsDisabled());
    EXPECT_TRUE(cal.LevelOfCalField()->IsDisabled());
}

TEST_F(CalPageTest, StartAndManualViewsSelectButtonsAndHiding)
{
    OutNow(BASE, kestrel::SET_2_1);
    OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, 0);
    Cal& cal = ShowCal();
    // Checks all parts that tell the two views apart. The generator's box belongs to both; only
    // its title changes.
    const auto view = [&](bool start) {
        EXPECT_EQ(cal.IsStartView(), start);
        EXPECT_EQ(cal.GeneratorTitle()->Text(), start ? "Calibration settings" : "Cal Generator");
        EXPECT_EQ(cal.Meter().IsVisible(), !start);
        EXPECT_EQ(cal.Mic().IsVisible(), !start);
        EXPECT_EQ(cal.ChannelBox()->IsVisible(), !start);
        EXPECT_EQ(cal.OnButton()->IsVisible(), !start);
        EXPECT_EQ(cal.ExitButton()->IsVisible(), !start);
        EXPECT_TRUE(cal.GeneratorBox()->IsVisible());
    };
    view(true);
    // In the start view a select button changes nothing.
    ball.writes.clear();
    // Select buttons are numbered like the displays, four to a channel, so 4 * 2 is channel 2 at
    // the first sweet spot. In 2.1 this channel is the sub.
    cal.SelectButton(4 * 2).SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(ball.writes.empty());
    Press(cal, Cal::ID_MANUAL);
    view(false);
    EXPECT_FALSE(cal.MethodField()->IsDisabled());
    cal.SelectButton(4 * 2).SendNotify(NOTIFY_ACTIVATED, 0);
    // The whole list of writes is compared, so selecting a channel must send the selection and
    // nothing else.
    EXPECT_EQ(ball.writes, (std::vector<RecordingKestrel::Write>{{OUT, 0, BASE + SpeakerSetPage::P_CHANNEL_SELECT, 2}}));
    // The press only wrote the parameter. The faders, the fields and the meter follow once the
    // change has been distributed.
    ball.DistributeChangedParams();
    // The sub of 2.1: its phase on fader 3, its sub-phase field instead of the invert button.
    EXPECT_EQ(FaderAt(3), ChannelAt(2, 0, Cal::CH_PHASE));
    EXPECT_TRUE(cal.SubPhaseField(0, 0)->IsVisible());
    EXPECT_EQ(cal.SubPhaseField(0, 0)->GetParam()->GetId(), Cal::ChannelParam(SET, 2, 0, Cal::CH_PHASE));
    EXPECT_FALSE(cal.InvertButton(8)->IsVisible());
    EXPECT_TRUE(cal.DelayField(8)->IsVisible());
    // The meter's first strip follows the selected channel: the set's base id plus 2 for channel
    // 2.
    EXPECT_EQ(cal.Meter().Strip(0)->MeterId(), Cal::OutMeterBase(SET) + 2);
    // The page hidden: faders back, the start view again.
    PressTab(Frame().GetSpeakerSetPage(SET)->Eq());
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        EXPECT_FALSE(cal.Markers().IsPlaced(&ball, n)) << n;
    // Hiding the page by another tab has to do the same as Exit, or the faders would stay held by
    // a page the operator no longer sees.
    EXPECT_FALSE(FaderAt(0).has_value());
    EXPECT_FALSE(cal.IsManual());
    view(true);
}

// The grid has columns at 17, 135 and 253 and rows at 280, 314 and 348. A sweet spot has displays
// of its own but uses the same places, so changing the spot swaps which displays are shown without
// moving anything.
TEST_F(CalPageTest, DisplaysStandOnTheGridOfTheirFormatPerSweetSpot)
{
    const struct {
        int32_t format;
        std::vector<std::pair<int32_t, int32_t>> at;   // channel by channel
    } cases[] = {
        {kestrel::SET_MONO, {{135, 280}}},
        {kestrel::SET_STEREO, {{17, 280}, {135, 280}}},
        {kestrel::SET_5_2, {{17, 280}, {253, 280}, {135, 280}, {17, 348}, {253, 348}, {17, 314}, {253, 314}}},
        {kestrel::SET_7_1,
         {{17, 280}, {253, 280}, {135, 280}, {135, 314}, {17, 348}, {253, 348}, {17, 314}, {253, 314}}},
    };
    Cal* cal = nullptr;
    for (const auto& c : cases)
        for (int32_t k : {0, 3}) {
            SCOPED_TRACE(std::to_string(c.format) + " spot " + std::to_string(k));
            OutNow(BASE, c.format);
            InNow(Cal::P_SWEET_SPOT, k);
            cal = &ShowCal();
            for (int32_t ch = 0; ch < 8; ++ch)
                for (int32_t spot = 0; spot < 4; ++spot) {
                    Cal::ChannelDisplay& display = cal->Display(4 * ch + spot);
                    // Of the 32 displays only those of the current spot are shown, and of these
                    // only as many as the format has channels: one for mono at spot 0, eight for
                    // 7.1.
                    const bool shown = spot == k && ch < static_cast<int32_t>(c.at.size());
                    EXPECT_EQ(display.IsVisible(), shown) << ch << " " << spot;
                    // A select button out of use is narrowed to width 0 instead of being checked
                    // for visibility. One in use is 95 wide and starts at its display's left edge.
                    EXPECT_EQ(cal->SelectButton(4 * ch + spot).Width(), shown ? 95 : 0);
                    if (!shown)
                        continue;
                    EXPECT_EQ(display.GetRect().left, c.at[static_cast<size_t>(ch)].first) << ch;
                    EXPECT_EQ(display.GetRect().top, c.at[static_cast<size_t>(ch)].second) << ch;
                    EXPECT_EQ(cal->SelectButton(4 * ch + spot).GetRect().left, display.GetRect().left);
                    EXPECT_STREQ(display.Label(Cal::ChannelDisplay::LABEL_NAME)->Text().c_str(),
                                 kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SET, c.format, ch));
                }
        }
}

TEST_F(CalPageTest, MicrophoneTextsFollowTheGeneratorAndTheUnitsStatus)
{
    // The level counts in tenths of a dB, so 1034 reads 103.4. The floor belongs to the range
    // without a reading: 480 still gives "-.-" and 481 is the first value shown as a number.
    EXPECT_EQ(Cal::MicPanel::LevelText(480), "-.-");
    EXPECT_EQ(Cal::MicPanel::LevelText(0), "-.-");
    EXPECT_EQ(Cal::MicPanel::LevelText(481), "48.1");
    EXPECT_EQ(Cal::MicPanel::LevelText(1034), "103.4");
    Cal& cal = ShowCal();
    Press(cal, Cal::ID_MANUAL);
    Cal::MicPanel& mic = cal.Mic();
    // Generator off.
    Report(Cal::CAL_TYPE, Cal::CAL_GROUP, Cal::P_CAL_ON + SET, 0);
    ball.DistributeChangedParams();
    // The test calls the panel's update itself after each change of the generator or the meter's
    // status.
    mic.UpdateState();
    EXPECT_EQ(mic.Value()->Text(), "-.-");
    EXPECT_FALSE(mic.IsPulsing());
    // On, the unit busy (status 1): no level, the lamp pulses.
    Report(Cal::CAL_TYPE, Cal::CAL_GROUP, Cal::P_CAL_ON + SET, 1);
    ball.DistributeChangedParams();
    EXPECT_EQ(cal.Meter().Strip(0)->IsBarOn(), true);
    MeterNow(Cal::MIC_MODULE, Cal::MIC_STATUS, 1);
    mic.UpdateState();
    // A busy unit gives an empty text, which differs from the "-.-" of a generator that is off.
    // The pulsing lamp is the only sign of life in this state.
    EXPECT_EQ(mic.Value()->Text(), "");
    EXPECT_TRUE(mic.IsPulsing());
    // Ready: the level at each new reading.
    MeterNow(Cal::MIC_MODULE, Cal::MIC_STATUS, 0);
    mic.UpdateState();
    MeterNow(Cal::MIC_MODULE, Cal::MIC_LEVEL, 783);
    // The status and the level have separate updates. The status has to be back at 0 and taken
    // over before a new reading is shown.
    mic.UpdateLevel();
    EXPECT_EQ(mic.Value()->Text(), "78.3");
    // "Reset" / "Leq" writes the output Reset.
    ball.writes.clear();
    // The button is looked for among the panel's children by its type. The last one found is
    // taken, so the search relies on the panel having a single button of this kind.
    ButtonBall* reset = nullptr;
    for (size_t i = 0; i < mic.GetChildCount(); ++i)
        if (auto* b = dynamic_cast<ButtonBall*>(mic.GetChild(i)))
            reset = b;
    ASSERT_NE(reset, nullptr);
    reset->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball.writes, (std::vector<RecordingKestrel::Write>{{OUT, 0, Cal::P_MIC_RESET, 1}}));
    Report(Cal::CAL_TYPE, Cal::CAL_GROUP, Cal::P_CAL_ON + SET, 0);
    ball.DistributeChangedParams();
    EXPECT_EQ(cal.Meter().Strip(0)->IsBarOn(), false);
}

// A main channel's image follows its size, 232 to 234 for the sizes 0 to 2, and a larger value
// such as 7 is held at 234. A sub gives 235 whatever size is stored for it.
TEST_F(CalPageTest, SpeakerPictureBySizeOrSub)
{
    const struct {
        int32_t format, channel, size, image;
    } cases[] = {
        {kestrel::SET_5_1, 0, 0, 232}, {kestrel::SET_5_1, 0, 1, 233}, {kestrel::SET_5_1, 4, 2, 234},
        {kestrel::SET_5_1, 3, 0, 235}, {kestrel::SET_2_2, 2, 2, 235}, {kestrel::SET_STEREO, 1, 7, 234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.channel) + " " + std::to_string(c.size));
        // The choice is checked first on its own and then through the page, where format, size and
        // selected channel arrive as parameters.
        EXPECT_EQ(Cal::SpeakerPix::PickImage(c.format, c.channel, c.size), c.image);
        OutNow(BASE, c.format);
        OutNow(Cal::ChannelParam(SET, c.channel, 0, Cal::CH_SIZE), c.size);
        OutNow(BASE + SpeakerSetPage::P_CHANNEL_SELECT, c.channel);
        Cal& cal = ShowCal();
        EXPECT_EQ(cal.Picture().ShownChannel(), c.channel);
        EXPECT_EQ(cal.Picture().ShownImage(), c.image);
    }
}

}  // namespace

}  // namespace SpeakerSetPage_CalPageTestLocal
