// The reverb editors that differ by device family (Serpentine, Realgar, Quartz, Talc) on a frame
// engine and on a Finch engine: fader maps against family_reverb_param_groups.expected
// (tools/family_reverb_param_expect.py), Quartz's faders and field sets by Enable and its status
// lamps, Talc's link buttons, tabs and fields by link mode, the pages and meters each family gets,
// and a render of each editor's pages for a look.
#include "algorithms/reverb/AlgoQuartzBall.h"
#include "algorithms/reverb/AlgoTalcBall.h"
#include "algorithms/reverb/ParamGroupQuartz.h"
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "algorithms/reverb/ParamGroupSerpentine.h"
#include "algorithms/reverb/ParamGroupTalc.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "units/wren_finch/FinchBall.h"
#include "tests/algorithms/FrameOrFinchHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/TablePageProbe.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FamilyReverbEditorsTestLocal {

namespace {

using algotest::FinchEngineDevice;
using Q = ParamGroupQuartz;
using R = ParamGroupRealgar;
using S = ParamGroupSerpentine;
using T = ParamGroupTalc;


// Opens reverb editors on either of two kinds of host and checks what they show and what they
// write back. A test puts starting parameter values in seeds, calls Open, which reads them, and
// then presses buttons, moves faders or changes a value as the device would. Results are read from
// the editor's pages and from the device's values. The fader tests take their expectations from
// the lines read here, while the others carry them in tables of cases. Most tests reopen the
// editor for each case, so anything fetched from an editor holds only until the next Open.
frameexpect::Lines ExpectedLines()
{
    frameexpect::Lines lines = frameexpect::Read("tests/algorithms/reverb/family_reverb_param_groups.expected");
    // The empty check comes first because c[0] of an empty vector is undefined. Readers of these
    // lines index c[0] without a check of their own and rely on this filter.
    std::erase_if(lines, [](const std::vector<std::string>& c) { return c.empty() || c[0].starts_with("#"); });
    return lines;
}

// Adds to the harness two summaries of the open editor, its placed meter strips and its visible
// tabs, so that a test can compare a whole layout at once.
class FamilyReverbEditors : public algotest::FrameOrFinchHarness {
protected:
    // The strips of the meter sections, by section title, as "label@id".
    std::map<std::string, std::vector<std::string>> Meters()
    {
        // Strips keep the order in which they are collected, so comparisons are by order too. A
        // strip without a label reads "@0", and a title that is not there gives an empty list when
        // indexed, which fails a comparison instead of crashing.
        std::map<std::string, std::vector<std::string>> out;
        for (int k = 0; k < AlgoTableBall::MAX_METERS; ++k) {
            MeterSection* section = Table().Meters(k);
            // A section may exist without being placed on a page. Having no parent marks that
            // case, and its strips are left out.
            if (!section || !section->GetParent())
                continue;
            std::vector<MeterStrip*> strips;
            algotest::CollectWidgets(section, strips);
            for (MeterStrip* strip : strips)
                out[section->Title()].push_back(strip->Label() + "@" + std::to_string(strip->MeterId()));
        }
        return out;
    }
    int VisibleTabs()
    {
        // Page slots can be null, as Talc's Level page is on the Finch, so each slot is tested
        // before its tab is asked for.
        int n = 0;
        for (int k = 0; k < Table().PageCount(); ++k)
            n += Table().Page(k) && Table().Page(k)->Tab().IsVisible() ? 1 : 0;
        return n;
    }

};

// ---- fader maps ----------------------------------------------------------------------------------

TEST_F(FamilyReverbEditors, FaderPagesOnAFrameAndOnTheFinch)
{
    const auto expected = frameexpect::Faders(ExpectedLines());
    const struct { const char* name; Host on; int32_t number; } cases[] = {
        {"Serpentine on the Finch", FINCH, FinchBall::SERPENTINE},
        {"Talc on a frame", FRAME, T::ALGORITHM},
        {"Talc on the Finch, without reverbs 3 and 4", FINCH, FinchBall::TALC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        // Shows that the editor opened for the wanted algorithm before its faders are compared.
        // The expectations are keyed by the same number, and at() throws if the file has none for
        // it.
        ASSERT_EQ(editor->m_ParamGroup, c.number);
        const auto& faders = expected.at(c.number);
        CheckFaderPages(faders.count, faders.pages);
    }
}

// Realgar's envelope faders share one total, so they are moved in turn rather than each to both ends.
TEST_F(FamilyReverbEditors, RealgarFaderPagesKeepTheEnvelopeWithinItsTotal)
{
    const auto expected = frameexpect::Faders(ExpectedLines());
    for (const Host on : {FRAME, FINCH}) {
        SCOPED_TRACE(on == FRAME ? "frame" : "Finch");
        const int32_t number = on == FRAME ? R::ALGORITHM : FinchBall::REALGAR;
        // These leave 500 - 100 - 150 = 250 for Attack, so the first move below ends at a limit
        // set by the other two parts.
        seeds = {{R::HOLD, 100}, {R::RELEASE, 150}};
        Open(on, number);
        const auto& faders = expected.at(number);
        ASSERT_EQ(editor->m_FaderPageCount, faders.count);
        CheckPage(1, faders.pages.at(1));
        CheckPage(3, faders.pages.at(3));
        // Page 2 holds the envelope. Its assignments are compared first, as the moves below name
        // faders by index: 1 is Attack, 2 Hold and 3 Release.
        editor->SetFaderPage(2);
        const FaderRow& envelope = faders.pages.at(2);
        for (int f = 0; f < FADER_COUNT; ++f)
            EXPECT_EQ(Fader(f), envelope[static_cast<size_t>(f)]) << f;
        Move(1, 224);   // Attack to the top: what Hold and Release leave
        EXPECT_EQ(Value(R::ATTACK), 250);
        Move(2, 224);   // Hold has no room left
        EXPECT_EQ(Value(R::HOLD), 100);
        // With Attack back at 0 and Release still 150, Hold can rise to 500 - 150 = 350.
        Move(1, 0);
        Move(2, 224);
        EXPECT_EQ(Value(R::HOLD), 350);
        // Taking Release to 0 as well frees the last 150, so Hold alone can then fill the total of
        // 500.
        Move(3, 0);
        EXPECT_EQ(Value(R::RELEASE), 0);
        Move(2, 224);
        EXPECT_EQ(Value(R::HOLD), 500);
        EXPECT_EQ(Value(R::ATTACK) + Value(R::HOLD) + Value(R::RELEASE), R::ENVELOPE_TOTAL);
    }
}

// Every fader of Quartz's pages under each Enable, then Modulation from the device's default.
TEST_F(FamilyReverbEditors, QuartzFadersFollowEnable)
{
    // Each row is one E line as numbers: the Enable value, the fader page, then one parameter id
    // per fader, negative where the fader has none.
    std::vector<std::vector<int32_t>> rows;
    int32_t number = -1;
    for (const auto& c : ExpectedLines()) {
        // An E line does not name its group. It belongs to the last G line before it, so that
        // line's number is carried along.
        if (c[0] == "G")
            number = std::stoi(c[2]);
        if (c[0] == "E" && number == Q::ALGORITHM) {
            std::vector<int32_t> n;
            for (size_t k = 1; k < c.size(); ++k)
                n.push_back(std::stoi(c[k]));
            rows.push_back(n);
        }
    }
    // Without this, a file with no E lines would leave the loops below nothing to check and the
    // test would pass.
    ASSERT_EQ(rows.size(), 4u);
    for (const Host on : {FRAME, FINCH}) {
        for (const auto& e : rows) {
            SCOPED_TRACE(testing::Message() << (on == FRAME ? "frame" : "Finch") << ", Enable " << e[0] << ", page "
                                            << e[1]);
            seeds = {{Q::ENABLE, e[0]}};
            // The rows were gathered under the frame's number only, and the Finch editor is held
            // to the same ones.
            Open(on, on == FRAME ? Q::ALGORITHM : FinchBall::QUARTZ);
            ASSERT_EQ(editor->m_FaderPageCount, 3);
            editor->SetFaderPage(e[1]);
            for (int f = 0; f < FADER_COUNT; ++f) {
                const int32_t want = e[static_cast<size_t>(f) + 2];
                EXPECT_EQ(Fader(f), want < 0 ? algotest::NO_FADER_PARAM : want) << "fader " << f;
            }
        }
    }
    // A touched Modulation field on a fader of the device's own assignment.
    for (const int32_t enable : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "Enable " << enable);
        seeds = {{Q::ENABLE, enable}};
        Open(FRAME, Q::ALGORITHM);
        // The device's own assignment is changed before page 0 is selected, so that the selection
        // works from these ids.
        device->defaultIds[4] = Q::MODULATION;
        device->defaultIds[0] = Q::DECAY;
        editor->SetFaderPage(0);
        // Modulation belongs to the advanced set, so with Enable 0 its fader is left empty. Decay
        // exists in both sets, so its fader moves to the advanced twin instead of going empty.
        EXPECT_EQ(Fader(4), enable ? Q::MODULATION : algotest::NO_FADER_PARAM);
        EXPECT_EQ(Fader(0), enable ? Q::ADV_DECAY : Q::DECAY);
    }
}

// ---- Quartz's field sets and lamps ---------------------------------------------------------------

TEST_F(FamilyReverbEditors, QuartzShowsTheFieldSetOfEnableFromTheStart)
{
    for (const int32_t enable : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "Enable " << enable);
        seeds = {{Q::ENABLE, enable}};
        Open(FRAME, Q::ALGORITHM);
        // The basic ids run without a gap from DECAY to PRE_DELAY, and each advanced twin lies
        // ADVANCED_OFFSET above. In each pair exactly one field may be visible.
        for (int32_t id = Q::DECAY; id <= Q::PRE_DELAY; ++id) {
            ASSERT_NE(FieldOf(AlgoQuartzBall::MAIN_PAGE, id), nullptr);
            EXPECT_EQ(FieldOf(AlgoQuartzBall::MAIN_PAGE, id)->IsVisible(), enable == 0) << id;
            EXPECT_EQ(FieldOf(AlgoQuartzBall::MAIN_PAGE, id + Q::ADVANCED_OFFSET)->IsVisible(), enable != 0) << id;
        }
        // On the advanced page it is the field's parent that is shown or hidden, so the parent is
        // asked and not the field.
        for (const int32_t id : {Q::MODULATION, Q::FREQUENCY, Q::Q_SCALE})
            EXPECT_EQ(FieldOf(AlgoQuartzBall::ADVANCED_PAGE, id)->GetParent()->IsVisible(), enable != 0) << id;
        // This item is looked up by its place number on the page, not by a parameter id.
        UiBall* loRes = FindPlace(Table().Page(AlgoQuartzBall::ADVANCED_PAGE), 2);
        ASSERT_NE(loRes, nullptr);
        EXPECT_EQ(loRes->GetParent()->IsVisible(), enable != 0);
    }
}

// Starts from the default Enable with a fader page open, switches to the advanced set and back,
// and checks that fields and fader assignments follow both ways without reopening the editor.
TEST_F(FamilyReverbEditors, ChangingQuartzEnableSwapsTheSetsAndReevaluatesEveryFader)
{
    Open(FRAME, Q::ALGORITHM);
    editor->SetFaderPage(2);
    // Opening and choosing a page may already have recorded masks. Clearing them here leaves only
    // what the Enable change causes.
    device->faderMasks.clear();
    Change(Q::ENABLE, 1);
    EXPECT_TRUE(FieldOf(AlgoQuartzBall::MAIN_PAGE, Q::ADV_DECAY)->IsVisible());
    EXPECT_FALSE(FieldOf(AlgoQuartzBall::MAIN_PAGE, Q::DECAY)->IsVisible());
    EXPECT_TRUE(FieldOf(AlgoQuartzBall::ADVANCED_PAGE, Q::MODULATION)->GetParent()->IsVisible());
    ASSERT_FALSE(device->faderMasks.empty());
    // 255 has the low eight bits set, one for each fader. A smaller mask would leave some faders
    // on ids of the set that was just hidden.
    EXPECT_EQ(device->faderMasks.back(), 255u);
    EXPECT_EQ(Assigned()[0], Q::ADV_DECAY);
    Change(Q::ENABLE, 0);
    EXPECT_TRUE(FieldOf(AlgoQuartzBall::MAIN_PAGE, Q::DECAY)->IsVisible());
    EXPECT_EQ(Assigned()[0], Q::DECAY);
}

// Compares tabs, output meters, the input meter and the lamps on both hosts. The -1 entries for
// the frame skip the check against fixed module numbers, while the check against the editor's own
// meter fields runs for both.
TEST_F(FamilyReverbEditors, QuartzPagesMetersAndLampsByFamily)
{
    const struct {
        const char* name;
        Host on;
        int32_t number;
        int tabs;
        std::vector<std::string> outputs;
        int overloadModule, overloadId, markModule;
    } cases[] = {
        // The harness's frame registers status module 0, id 0 and the mark module of engine 1.
        {"frame", FRAME, Q::ALGORITHM, 2, {"L@8", "R@9", "SL@12", "SR@13"}, -1, -1, -1},
        {"Finch", FINCH, FinchBall::QUARTZ, 1, {"L@2", "R@3"}, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        EXPECT_EQ(VisibleTabs(), c.tabs);
        EXPECT_EQ(Meters()["Output"], c.outputs);
        auto* quartz = dynamic_cast<AlgoQuartzBall*>(editor.get());
        ASSERT_NE(quartz, nullptr);
        std::vector<MeterStrip*> input;
        algotest::CollectWidgets(&quartz->InputMeters(), input);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(input[0]->MeterId(), editor->m_InMeterBase);
        // Lamp 0 reads the status meter. The lamps after it read the dynamics module with their
        // own index as meter id, so lamp 1 on the Finch is module 2, id 1.
        for (int k = 0; k < AlgoQuartzBall::LAMPS; ++k) {
            SCOPED_TRACE(k);
            MeterStrip& lamp = quartz->Lamp(k);
            EXPECT_EQ(lamp.MeterType(), MeterStrip::TYPE_LAMP);
            EXPECT_EQ(lamp.Module(), k == 0 ? editor->m_StatusMeterModule : editor->m_DynMeterModule);
            EXPECT_EQ(lamp.MeterId(), k == 0 ? editor->m_StatusMeterId : k);
            EXPECT_EQ(lamp.Width(), 10);
            if (c.overloadModule >= 0)
                EXPECT_EQ(lamp.Module(), k == 0 ? c.overloadModule : c.markModule);
        }
        if (c.on == FINCH) {
            // The advanced set, always; the Finch names on the fields.
            const auto fields = algotest::PageFieldBalls(Table(), 2);
            for (const int32_t id : {Q::ADV_DECAY, Q::ADV_X_LO, Q::ADV_X_HI, Q::ADV_PRE_DELAY, Q::FR_WET_LEVEL,
                                     Q::FR_DRY_LEVEL, Q::FREQUENCY, Q::Q_SCALE, Q::MODULATION})
                EXPECT_TRUE(fields.count(id) && fields.at(id)->IsVisible()) << id;
            // On the Finch the basic fields are not built at all, whereas on a frame they exist
            // and are hidden.
            EXPECT_EQ(fields.count(Q::DECAY), 0u);
        }
    }
}

// ---- Talc's link ---------------------------------------------------------------------------------

// Every mode and button: a question with its pending mode, or a mode set at once; then Yes and No.
TEST_F(FamilyReverbEditors, TalcLinkButtonsAskOrSet)
{
    using A = AlgoTalcBall;
    // Marks modes outside 0 to 3, where a press must neither ask, change the mode nor send
    // anything.
    constexpr int32_t NONE = -1;
    // A question comes just where the press raises the mode, since another reverb then starts to
    // follow. From mode 1 the 1+2+3+4 button asks about 3 to 4 alone, as 2 follows 1 already.
    // Pressing the latched button returns to mode 0, and a button for a lower mode steps down to
    // it without asking.
    const struct {
        int32_t mode;
        int32_t button;
        const char* ask;    // null: no question
        int32_t result;     // the mode after the press (no question) or after Yes
    } cases[] = {
        {0, A::LINK_1_2_ID, A::ASK_1_TO_2, 1},          {1, A::LINK_1_2_ID, nullptr, 0},
        {2, A::LINK_1_2_ID, nullptr, 1},                {3, A::LINK_1_2_ID, nullptr, 1},
        {0, A::LINK_1_2_3_4_ID, A::ASK_1_3_TO_2_4, 2},  {1, A::LINK_1_2_3_4_ID, A::ASK_3_TO_4, 2},
        {2, A::LINK_1_2_3_4_ID, nullptr, 0},            {3, A::LINK_1_2_3_4_ID, nullptr, 2},
        {0, A::LINK_ALL_ID, A::ASK_1_TO_ALL, 3},        {1, A::LINK_ALL_ID, A::ASK_1_TO_ALL, 3},
        {2, A::LINK_ALL_ID, A::ASK_1_TO_ALL, 3},        {3, A::LINK_ALL_ID, nullptr, 0},
        {4, A::LINK_1_2_ID, nullptr, NONE},             {-1, A::LINK_ALL_ID, nullptr, NONE},
    };
    for (const auto& c : cases) {
        for (const bool yes : {true, false}) {
            // Without a question, Yes and No would be the same run, so it is done once.
            if (!c.ask && !yes)
                continue;
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", button " << c.button << (yes ? ", Yes" : ", No"));
            seeds = {{T::LINK_MODE, c.mode}};
            Open(FRAME, T::ALGORITHM);
            auto* talc = dynamic_cast<AlgoTalcBall*>(editor.get());
            UiBall* button = FindPlace(Table().Page(AlgoTalcBall::MAIN_PAGE), c.button);
            ASSERT_NE(button, nullptr);
            // Counted after Open, so that messages sent while opening are not taken for the result
            // of the press.
            const size_t sent = task->sent.size();
            Press(*button);
            EXPECT_EQ(talc->Question().IsShown(), c.ask != nullptr);
            if (c.ask) {
                EXPECT_EQ(task->sent.size(), sent) << "nothing is sent before the answer";
                DialogBall& dialog = talc->Question().Dialog();
                // The dialog holds its text line by line, so the lines are joined again before
                // comparing. The newline after the question makes sure its last line ends there
                // and does not run on.
                std::string shown;
                for (int32_t n = 0; n < DialogBall::MAX_LINES; ++n)
                    shown += dialog.Line(n) + "\n";
                EXPECT_TRUE(shown.starts_with(std::string(c.ask) + "\n")) << shown;
                // The answer button is found by its id, because its place in the dialog is not
                // fixed by this test.
                ButtonBall* answer = nullptr;
                for (int32_t place = 0; place < dialog.ButtonCount(); ++place)
                    if (dialog.Button(place) && dialog.Button(place)->GetId() == (yes ? DialogBall::ID_YES : DialogBall::ID_NO))
                        answer = dialog.Button(place);
                ASSERT_NE(answer, nullptr);
                // The answer reaches the editor as a button activation. The question must be
                // closed by the time the call returns.
                editor->Notify(NOTIFY_ACTIVATED, answer, 0);
                EXPECT_FALSE(talc->Question().IsShown());
            }
            // The old mode stays after No and for the NONE cases, and otherwise the table's result
            // applies. The count below follows the same split: one message when the mode is set,
            // none when it stays.
            EXPECT_EQ(Value(T::LINK_MODE), c.ask && !yes ? c.mode : c.result == NONE ? c.mode : c.result);
            EXPECT_EQ(task->sent.size(), sent + (c.result == NONE || (c.ask && !yes) ? 0u : 1u));
        }
    }
}

// A reverb that follows another loses its tab, and its fields on the Main and Level pages are
// disabled. In mode 2, reverbs 2 and 4 follow, so the tabs of 1 and 3 stay.
TEST_F(FamilyReverbEditors, TalcLinkStateHidesFollowersAndDisablesTheirFields)
{
    using A = AlgoTalcBall;
    const struct {
        int32_t mode;
        bool tab2, tab3, tab4;
        int32_t latched;   // -1: none
    } cases[] = {
        {0, true, true, true, -1},
        {1, false, true, true, A::LINK_1_2_ID},
        {2, false, true, false, A::LINK_1_2_3_4_ID},
        {3, false, false, false, A::LINK_ALL_ID},
    };
    // Each mode is reached in two ways, as the value found when the editor opens and as a later
    // change from mode 0, since both must end in the same state.
    for (const bool fromDevice : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (fromDevice ? " changed by the device" : " at attach"));
            seeds = {{T::LINK_MODE, fromDevice ? 0 : c.mode}};
            Open(FRAME, T::ALGORITHM);
            if (fromDevice)
                Change(T::LINK_MODE, c.mode);
            // Reverb 1 leads in each mode, so its tab and fields stay available.
            const bool shown[] = {true, c.tab2, c.tab3, c.tab4};
            for (int r = 1; r <= 4; ++r) {
                SCOPED_TRACE(r);
                EXPECT_EQ(Table().Page(A::FIRST_REVERB_PAGE + r - 1)->Tab().IsVisible(), shown[r - 1]);
                EXPECT_EQ(FieldOf(A::MAIN_PAGE, T::Id(r, T::MASTER_DECAY))->IsDisabled(), !shown[r - 1]);
                EXPECT_EQ(FieldOf(A::LEVEL_PAGE, T::Id(r, T::OUT_LEVEL))->IsDisabled(), !shown[r - 1]);
            }
            for (const int32_t id : {A::LINK_1_2_ID, A::LINK_1_2_3_4_ID, A::LINK_ALL_ID}) {
                auto* button = dynamic_cast<ButtonBall*>(FindPlace(Table().Page(A::MAIN_PAGE), id));
                ASSERT_NE(button, nullptr);
                // At most one button is latched. In mode 2 the 1+2 button is not, although reverb
                // 2 follows 1. The -1 of mode 0 equals no button id, so all three must be up.
                EXPECT_EQ(button->IsSelected(), id == c.latched) << id;
            }
        }
    }
}

// Checks the reduced layout: no Level page, no third reverb page, no button to link all, and the
// level fields on the Main page instead.
TEST_F(FamilyReverbEditors, TalcOnTheFinchHasTwoReverbs)
{
    seeds = {{T::LINK_MODE, 1}};
    Open(FINCH, FinchBall::TALC);
    EXPECT_EQ(VisibleTabs(), 2);   // Main, and Rev.1 while Rev.2 follows it
    // The page numbers are the same as on a frame. A page this host does not have is a null slot,
    // so the indexes of the others do not shift.
    EXPECT_EQ(Table().Page(AlgoTalcBall::LEVEL_PAGE), nullptr);
    EXPECT_EQ(Table().Page(AlgoTalcBall::FIRST_REVERB_PAGE + 2), nullptr);
    EXPECT_EQ(Meters()["Input"], (std::vector<std::string>{"1@0", "2@1"}));
    EXPECT_EQ(Meters()["Output"], (std::vector<std::string>{"1@2", "2@3"}));
    for (const int32_t offset : {T::PRE_DELAY, T::MASTER_DECAY, T::HI_DECAY, T::REVERB_LEVEL, T::DRY_LEVEL}) {
        EXPECT_FALSE(FieldOf(AlgoTalcBall::MAIN_PAGE, T::Id(1, offset))->IsDisabled()) << offset;
        EXPECT_TRUE(FieldOf(AlgoTalcBall::MAIN_PAGE, T::Id(2, offset))->IsDisabled()) << offset;
    }
    auto* button = dynamic_cast<ButtonBall*>(FindPlace(Table().Page(AlgoTalcBall::MAIN_PAGE), AlgoTalcBall::LINK_1_2_ID));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(FindPlace(Table().Page(AlgoTalcBall::MAIN_PAGE), AlgoTalcBall::LINK_ALL_ID), nullptr);
    // The button is latched in mode 1, so the press unlinks at once without a question and the tab
    // of reverb 2 comes back, making three.
    Press(*button);
    EXPECT_EQ(Value(T::LINK_MODE), 0);
    EXPECT_EQ(VisibleTabs(), 3);
}

// ---- pages and meters by family ------------------------------------------------------------------

TEST_F(FamilyReverbEditors, MonoInputEditorsByFamily)
{
    // levelIds needs at least one entry, because its first element is read to see whether there is
    // a Level page to check.
    const struct {
        const char* name;
        Host on;
        int32_t number;
        std::vector<int32_t> levelIds;   // on the Level page (-1: there is none)
        std::vector<std::string> input, output;
    } cases[] = {
        {"Serpentine", FINCH, FinchBall::SERPENTINE, {-1}, {"@0"}, {"L@2", "R@3"}},
        {"Realgar on a frame", FRAME, R::ALGORITHM, {R::IN_LEVEL, R::OUT_LEVEL, R::DRY_LEVEL, R::WET_LEVEL},
         {"@0"}, {"L@8", "R@9"}},
        {"Realgar on the Finch", FINCH, FinchBall::REALGAR, {R::DRY_LEVEL, R::WET_LEVEL}, {"@0"}, {"L@2", "R@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        EXPECT_EQ(Meters()["Input"], c.input);
        EXPECT_EQ(Meters()["Output"], c.output);
        if (c.levelIds[0] < 0)
            continue;
        // The two cut fields share the page with the levels and are left out. The rest is compared
        // by order as well as content, so levelIds lists the ids as the page's collection yields
        // them.
        std::vector<int32_t> levels;
        for (const auto& [id, field] : algotest::PageFieldBalls(Table(), 1))
            if (id != R::LO_CUT && id != R::HI_CUT)
                levels.push_back(id);
        EXPECT_EQ(levels, c.levelIds);
    }
}

// A Finch level field's minimum is the unit's, so a drag to the bottom sends -100, never a frame's -720.
TEST_F(FamilyReverbEditors, FinchLevelsEndAtTheUnitsOff)
{
    const struct { const char* name; int32_t number, id; } cases[] = {
        {"Realgar Wet Level", FinchBall::REALGAR, R::WET_LEVEL},
        {"Quartz Wet Level", FinchBall::QUARTZ, Q::FR_WET_LEVEL},
        {"Talc reverb 2's Wet Level", FinchBall::TALC, T::Id(2, T::REVERB_LEVEL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(FINCH, c.number);
        // The minimum and its text are checked together: the lowest value that can be sent must
        // also be the one shown as "Off".
        EXPECT_EQ(device->Group()->GetParamMin(device.get(), c.id), -100);
        EXPECT_EQ(device->Group()->GetValueText(device.get(), device->Group()->GetParam(c.id), -100), "Off");
    }
}

// Draws each editor on a Finch engine and on a frame into build-test/dumps for a look, page by page.
TEST_F(FamilyReverbEditors, Renders)
{
    // The pictures are for the eye. The test itself only requires that a page is not all black and
    // that its file could be written.
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(dir);
    const struct { const char* name; Host on; int32_t number; std::map<int32_t, int32_t> seeds; } cases[] = {
        {"finch_Serpentine", FINCH, FinchBall::SERPENTINE, {{S::POSITION, 32}, {S::SHADE, 1}}},
        {"finch_Realgar", FINCH, FinchBall::REALGAR, {{R::HOLD, 100}, {R::RELEASE, 150}, {R::WET_LEVEL, -100}}},
        {"finch_Quartz", FINCH, FinchBall::QUARTZ, {{Q::ADV_X_HI, 67}, {Q::FREQUENCY, 16}}},
        {"finch_Talc", FINCH, FinchBall::TALC, {{T::LINK_MODE, 1}}},
        {"frame_Realgar", FRAME, R::ALGORITHM, {}},
        {"frame_Quartz", FRAME, Q::ALGORITHM, {{Q::ENABLE, 1}}},
        {"frame_Talc", FRAME, T::ALGORITHM, {{T::LINK_MODE, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced for each case, also by an empty map, so that values of the case before do not
        // show up in the next picture.
        seeds = c.seeds;
        Open(c.on, c.number);
        for (int k = 0; k < Table().PageCount(); ++k) {
            // Null slots are skipped but keep their number, so a file name such as
            // finch_Quartz_0.ppm carries the page's real index and the numbers of one editor can
            // have gaps.
            if (!Table().Page(k))
                continue;
            // The page has to be shown before rendering, or the picture saved under this index
            // would be of another page.
            Table().ShowPage(k);
            const ImageView canvas = Render(*editor);
            EXPECT_FALSE(IsBlack(canvas));
            EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / (std::string(c.name) + "_" + std::to_string(k) + ".ppm")));
        }
    }
}

}  // namespace

}  // namespace FamilyReverbEditorsTestLocal
