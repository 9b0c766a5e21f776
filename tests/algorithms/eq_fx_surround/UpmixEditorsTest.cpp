// The Dolomite and Emerald editors on the fader harness: the band buttons' fader sub-pages with
// every band type, the re-evaluation when a band type changes, the page switch that clears the
// sub-page, the outputs' mute and solo words and the decorrelation's disabled fields.
#include "algorithms/eq_fx_surround/AlgoUpmixBall.h"
#include "algorithms/eq_fx_surround/ParamGroupDolomite.h"
#include "algorithms/eq_fx_surround/ParamGroupEmerald.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// This file's own names, apart from those of the files compiled with it.
namespace UpmixEditorsTestLocal {

namespace {

using algotest::AlgoFaderHarness;

constexpr uint8_t TYPE = 1;
constexpr int32_t DOLOMITE = ParamGroupDolomite::ALGORITHM, EMERALD = ParamGroupEmerald::ALGORITHM;
constexpr int32_t NONE = -1;

// The sub-page rows as the editors' description gives them for Dolomite (Emerald: ids from 31 on + 6).
constexpr std::array<std::array<int32_t, 6>, 10> kRows = {{
    {36, 44, 50, 56, NONE, NONE}, {34, 42, 48, 54, NONE, NONE}, {95, 96, 97, 98, NONE, NONE},
    {36, 34, 95, 44, 42, 96},     {50, 48, 97, 56, 54, 98},
    {64, 72, 78, 84, NONE, NONE}, {62, 70, 76, 82, NONE, NONE}, {99, 100, 101, 102, NONE, NONE},
    {64, 62, 99, 72, 70, 100},    {78, 76, 101, 84, 82, 102},
}};
// Gain id -> the band-type id it follows (Dolomite's).
constexpr std::array<std::array<int32_t, 2>, 8> kGainOfType = {{
    {34, 33}, {42, 41}, {48, 47}, {54, 53}, {62, 61}, {70, 69}, {76, 75}, {82, 81},
}};

int32_t Shift(int32_t number, int32_t id)
{
    return number == EMERALD && id >= 31 ? id + 6 : id;
}

class UpmixEditorTest : public AlgoFaderHarness {
protected:
    void StartEditor(int32_t number)
    {
        Stop();
        Start(frameexpect::MakeGroup(number, TYPE), frameexpect::MakeEditor(number, TYPE));
        upmix = dynamic_cast<AlgoUpmixBall*>(editor.get());
        ASSERT_NE(upmix, nullptr);
        editor->SetFaderPage(1);
    }
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(TYPE, Number(), id, value);
        device->DistributeChangedParams();
    }
    void Press(ButtonBall& b) { b.GetParent()->Notify(NOTIFY_ACTIVATED, &b, 0); }
    void PressTab(int page) { Press(upmix->Page(page)->Tab()); }
    // The id a fader shows through the task; NONE for no parameter of the engine.
    int32_t Shown(int fader)
    {
        const ParamAddress a = task->GetFaderAssign(fader).address;
        return a.type == TYPE && a.group == Number() ? a.id : NONE;
    }
    AlgoUpmixBall* upmix = nullptr;
};

// Every band button of both EQ pages with every band type on every band (a Mid band has only a
// parametric and a notch type): the row's ids, a notch's gain replaced by its depth, a cut's by none.
TEST_F(UpmixEditorTest, BandButtonsChooseSubPagesThatFollowTheBandTypes)
{
    for (const int32_t number : {DOLOMITE, EMERALD}) {
        StartEditor(number);
        for (const int32_t t : {0, 1, 2, 3}) {
            for (const auto& [gain, type] : kGainOfType) {
                const bool mid = (type - 33) % 28 == 8 || (type - 33) % 28 == 14;
                Change(Shift(number, type), mid ? std::min(t, 1) : t);
            }
            for (int eq = 0; eq < 2; ++eq) {
                upmix->ShowUpmixPage(AlgoUpmixBall::CENTER_PAGE + eq);
                for (int k = 0; k < AlgoUpmixBall::BAND_BUTTONS; ++k) {
                    SCOPED_TRACE(testing::Message() << "algorithm " << number << " type " << t << " EQ " << eq
                                                    << " button " << k);
                    Press(upmix->BandButton(eq, k));
                    ASSERT_EQ(editor->m_FaderSubPage, k);
                    for (int f = 0; f < FADER_COUNT; ++f) {
                        int32_t want = kRows[static_cast<size_t>(5 * eq + k)][static_cast<size_t>(f)];
                        for (const auto& [gain, type] : kGainOfType) {
                            const bool mid = (type - 33) % 28 == 8 || (type - 33) % 28 == 14;
                            const int32_t bandType = mid ? std::min(t, 1) : t;
                            if (want == gain && bandType == 1)
                                want = gain + 1;
                            else if (want == gain && bandType == 3)
                                want = NONE;
                        }
                        EXPECT_EQ(Shown(f), want < 0 ? NONE : Shift(number, want)) << "fader " << f;
                    }
                    EXPECT_TRUE(upmix->BandButton(eq, k).IsSelected());
                }
                Press(upmix->BandButton(eq, 4));
                EXPECT_EQ(editor->m_FaderSubPage, -1) << "a second press clears the sub-page";
                EXPECT_EQ(Shown(0), 0) << "the fader map is back";
            }
        }
    }
}

TEST_F(UpmixEditorTest, EmeraldsMid1NotchPutsItsDepthOnTheGainFader)
{
    StartEditor(EMERALD);
    Change(47, 1);
    upmix->ShowUpmixPage(AlgoUpmixBall::CENTER_PAGE);
    Press(upmix->BandButton(0, 1));
    EXPECT_EQ(Shown(1), 49);
}

// A band type changed on the engine re-evaluates all six faders at once.
TEST_F(UpmixEditorTest, ABandTypeChangeReevaluatesTheFaders)
{
    for (const int32_t number : {DOLOMITE, EMERALD}) {
        SCOPED_TRACE(number);
        StartEditor(number);
        upmix->ShowUpmixPage(AlgoUpmixBall::SURROUND_PAGE);
        Press(upmix->BandButton(1, 1));
        EXPECT_EQ(Shown(0), Shift(number, 62));
        device->faderMasks.clear();
        Change(Shift(number, 61), 1);
        EXPECT_NE(std::find(device->faderMasks.begin(), device->faderMasks.end(), DeviceBaseBall::ALL_FADERS),
                  device->faderMasks.end());
        EXPECT_EQ(Shown(0), Shift(number, 63)) << "the notch depth";
        Change(Shift(number, 61), 3);
        EXPECT_EQ(Shown(0), NONE) << "a cut has no gain";
    }
}

TEST_F(UpmixEditorTest, TabsShowPagesAndLeavingAnEqPageClearsTheSubPage)
{
    StartEditor(DOLOMITE);
    PressTab(AlgoUpmixBall::CENTER_PAGE);
    EXPECT_EQ(upmix->GetActiveEqPage(), 0);
    Press(upmix->BandButton(0, 0));
    PressTab(AlgoUpmixBall::CENTER_PAGE);
    EXPECT_EQ(editor->m_FaderSubPage, 0) << "the shown page's tab does nothing";
    PressTab(AlgoUpmixBall::SURROUND_PAGE);
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    EXPECT_EQ(upmix->GetActiveEqPage(), 1);
    EXPECT_FALSE(upmix->BandButton(1, 0).IsSelected());
    PressTab(AlgoUpmixBall::DELAY_PAGE);
    EXPECT_EQ(upmix->GetActiveEqPage(), -1);
    for (int page = 0; page < upmix->PageCount(); ++page)
        EXPECT_EQ(upmix->Page(page)->IsVisible(), page == AlgoUpmixBall::DELAY_PAGE);
    PressTab(AlgoUpmixBall::SURROUND_PAGE);
    Press(upmix->BandButton(1, 2));
    upmix->Notify(NOTIFY_PAGE_ACTIVE, upmix, 0);
    EXPECT_EQ(editor->m_FaderSubPage, -1) << "hiding the editor drops the sub-page";
    EXPECT_FALSE(upmix->BandButton(1, 2).IsSelected());
}

// Column "C" is screen column 1: its state is Dolomite's 91 and Emerald's 97.
TEST_F(UpmixEditorTest, MuteAndSoloToggleOneBitOfTheColumnsState)
{
    for (const int32_t number : {DOLOMITE, EMERALD}) {
        SCOPED_TRACE(number);
        StartEditor(number);
        const int32_t state = Shift(number, 91);
        Change(state, 1);
        PressTab(AlgoUpmixBall::OUTPUT_PAGE);
        MuteSoloMatrix& m = upmix->Matrix();
        Press(m.Solo(1, 1));
        EXPECT_EQ(Value(state), 3);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(m.Mute(1, k).ColorIndex(), 0) << "a solo draws every mute in colour 0";
        Press(m.Mute(1, 1));
        EXPECT_EQ(Value(state), 2);
    }
}

TEST_F(UpmixEditorTest, RotateAndDryDisableFocusAndTone)
{
    StartEditor(EMERALD);
    PressTab(AlgoUpmixBall::SURROUND_PAGE);
    const struct {
        int32_t value;
        bool disabled;
    } cases[] = {{4, true}, {5, true}, {6, false}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Change(UpmixIds::DECORRELATE, c.value);
        for (const int32_t id : {UpmixIds::FOCUS, UpmixIds::DECORR_TONE}) {
            ParamField* field = AlgoTableBall::FindField(upmix->Page(AlgoUpmixBall::SURROUND_PAGE), id);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->IsDisabled(), c.disabled) << "id " << id;
        }
    }
}

}  // namespace

}  // namespace UpmixEditorsTestLocal
