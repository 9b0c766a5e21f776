/*
 * Checks the Hematite editor in two settings: its fader mapping on a small harness device, and its
 * pages, indicators and meters on a whole Heron ball. In both, a test puts values into the sync
 * task's parameters, lets the device spread them, and then looks at the fader addresses, the
 * refresh masks or the visibility of fields. Parameters are named by offsets that are the same on
 * both engines; adding the engine's base gives the id. Remote states and the board kind are system
 * parameters, which both engines share, so several tests write every state again for each case.
 */
#include "units/heron/DeviceAlgoHematiteBall.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/widgets/StaticBall.h"
#include "units/heron/HeronEnginePage.h"
#include "units/heron/HeronParamGroupHematite.h"
#include "units/heron/HeronParamGroupSysGlobal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace DeviceAlgoHematiteBallTestLocal {

using M = HeronParamGroupHematite;
using Editor = DeviceAlgoHematiteBall;
// Stands for a fader without a parameter, both in what the harness reports as assigned and in the
// lists Offsets returns.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;
// Ids in the system group, type 0 and group 1, unlike the offsets of M, which need an engine's
// base.
constexpr int32_t GPI = 2043, SDI = 2090, BOARD = 2012;
// First id of the Hematite's parameters on engines 1 and 2, indexed from 0. Offset 69, Format
// Conv., is id 387 on the first and 525 on the second.
constexpr int32_t kBases[] = {318, 456};

// ---- the faders, on the harness's device with the Heron's system and engine-general groups ----

class HematiteFaders : public algotest::AlgoFaderHarness {
protected:
    // Builds the device and editor afresh for engine index 0 or 1. Stop comes first because tests
    // call this repeatedly within one fixture, and the id settings and extra groups are in place
    // before Start.
    void StartEngine(int engine)
    {
        Stop();
        mirrorIds = 3000;
        wideIds = true;
        otherGroups.push_back(std::make_unique<HeronParamGroupSysGlobal>());
        otherGroups.push_back(std::make_unique<AvocetParamGroupEngGeneral>(engine));
        Start(std::make_unique<M>(engine), std::make_unique<Editor>(engine));
        // Borrowed from `editor`, which keeps the ownership, so the pointer has to be taken again
        // after each Start.
        hematite = static_cast<Editor*>(editor.get());
    }
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<algotest::EngineDevice>(std::move(group), 15, "0001_Heron_1");
    }
    void System(int32_t id, int32_t value)
    {
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(0, 1, id, value);
        }
        device->DistributeChangedParams();
    }
    // Stores an offset, not an id, in the engine-general group, so the same value names the same
    // parameter on either engine.
    void UserFader(int fader, int32_t offset)
    {
        task->Seed(Type(), AvocetParamGroupEngGeneral::GROUP, hematite->IdBase() + Editor::USER_FADER_OFFSET + fader,
                   offset);
    }
    // The faders of `page` as offsets: -1 the none address, NONE no parameter at all.
    std::vector<int32_t> Offsets(int page)
    {
        // The editor stays on this page afterwards; the first test relies on that when it then
        // refreshes the device's faders.
        hematite->SetFaderPage(page);
        std::vector<int32_t> out;
        for (int n = 0; n < FADER_COUNT; ++n) {
            ParamAddress a;
            const bool has = hematite->GetFaderParam(n, a);
            // The two special results are sorted out before the base is subtracted, which makes
            // sense only for a real id.
            out.push_back(!has ? NONE : a.IsNone() ? -1 : a.id - hematite->IdBase());
        }
        return out;
    }

    Editor* hematite = nullptr;
};

// The user page holds Format Conv., Loudn. Correct, a 5.1 weight, the down-mix LFE weight, Target
// Level and an offset the group lacks; the GPI bypass states empty the first two on the engine they
// name, Target moves the weights, and the SDI data leaves the faders alone.
TEST_F(HematiteFaders, PagesAndValidationOverTargetAndTheGpiStatePerEngine)
{
    // The 5.1 weights lie at offsets 38-43 and the down-mix weights at 44-49, six apart in the
    // same order. A stored 38 therefore becomes 44 under target 1, and a stored 49 becomes 43
    // under target 0.
    const struct {
        const char* name;
        int engine;
        // The GPI bypass values run in threes, for E1, E2 and both: 14-16 format, 17-19 loudness,
        // 20-22 both of them. E1 is engine index 0, so 15 empties the format fader only in a case
        // with engine 1.
        int32_t target, gpi, sdi;
        int page;
        std::vector<int32_t> offsets;
    } cases[] = {
        { "user page, normal", 0, 0, 0, 0, 0, {69, 72, 38, 43, 52, -1} },
        { "user page, down-mix target", 0, 1, 0, 0, 0, {69, 72, 44, 49, 52, -1} },
        { "bypass format E1", 0, 0, 14, 0, 0, {-1, 72, 38, 43, 52, -1} },
        { "bypass format E1, engine 2", 1, 0, 14, 0, 0, {69, 72, 38, 43, 52, -1} },
        { "bypass format E2", 1, 0, 15, 0, 0, {-1, 72, 38, 43, 52, -1} },
        { "bypass format both", 0, 0, 16, 0, 0, {-1, 72, 38, 43, 52, -1} },
        { "bypass loudness E1", 0, 0, 17, 0, 0, {69, -1, 38, 43, 52, -1} },
        { "bypass loudness E2, engine 1", 0, 0, 18, 0, 0, {69, 72, 38, 43, 52, -1} },
        { "bypass loudness both", 1, 0, 19, 0, 0, {69, -1, 38, 43, 52, -1} },
        { "bypass all E1", 0, 1, 20, 0, 0, {-1, -1, 44, 49, 52, -1} },
        { "bypass all E1, engine 2", 1, 0, 20, 0, 0, {69, 72, 38, 43, 52, -1} },
        { "bypass all E2", 1, 0, 21, 0, 0, {-1, -1, 38, 43, 52, -1} },
        { "bypass all both", 0, 0, 22, 0, 0, {-1, -1, 38, 43, 52, -1} },
        { "up-mix E1 keeps both", 0, 0, 23, 0, 0, {69, 72, 38, 43, 52, -1} },
        { "SDI processing off counts not here", 0, 0, 0, 9, 0, {69, 72, 38, 43, 52, -1} },
        { "page 1: fader 6 has none", 1, 0, 22, 0, 1, {36, 52, 53, 54, 35, NONE} },
        { "page 2, 5.1 target", 0, 0, 0, 0, 2, {38, 39, 40, 41, 42, 43} },
        { "page 2, down-mix target", 1, 1, 0, 0, 2, {44, 45, 46, 47, 48, 49} },
        { "page 3", 0, 0, 0, 0, 3, {56, 58, 59, 55, 57, 60} },
        { "page 4", 1, 1, 20, 0, 4, {62, 63, 64, 65, 66, 67} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(c.engine);
        // Entry n goes to fader n. The last one, 10, is the offset that the group lacks and comes
        // out as -1 in each user page case.
        const int32_t stored[] = {M::FORMAT_CONV, M::LOUDN_CORRECT, M::WEIGHT_FIRST, M::DOWNMIX_WEIGHT_LFE, M::TARGET_LEVEL, 10};
        for (int n = 0; n < FADER_COUNT; ++n)
            UserFader(n, stored[n]);
        // Board 0 is the SDI board, so the case with SDI value 9 shows that the faders ignore that
        // data even where the pages would heed it.
        task->Seed(0, 1, BOARD, 0);
        task->Seed(0, 1, SDI, c.sdi);
        task->Seed(0, 1, GPI, c.gpi);
        task->Seed(Type(), Number(), kBases[c.engine] + M::TARGET, c.target);
        EXPECT_EQ(Offsets(c.page), c.offsets);
        // The device hands the task the validated addresses; an emptied fader carries none.
        device->UpdateFaders(0x3F);
        // The task's side cannot tell an emptied fader from one that has no parameter, so both
        // lists are brought to one form: offsets for real ids, and NONE for -1 and NONE alike.
        std::vector<int32_t> assigned, want;
        for (int32_t id : Assigned())
            assigned.push_back(id == NONE ? NONE : id - kBases[c.engine]);
        for (int32_t offset : c.offsets)
            want.push_back(offset < 0 ? NONE : offset);
        EXPECT_EQ(assigned, want);
    }
}

// Every mapped fader drives its parameter to both ends, on either engine's ids; a weight put on a
// fader by hand follows Target as the page's do.
TEST_F(HematiteFaders, FaderPagesDriveTheirParameters)
{
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        StartEngine(engine);
        // The user page, number 0, and the four mapped pages.
        EXPECT_EQ(hematite->m_FaderPageCount, 5);
        const int32_t b = kBases[engine];
        for (int page = 1; page <= 4; ++page) {
            // Page 0 has no row in the table, hence page - 1. The row is a copy, so turning its
            // offsets into ids below leaves the table as it is.
            FaderRow ids = Editor::kFaderPages[static_cast<size_t>(page - 1)];
            // A negative entry stays -1; adding the base would turn it into 317 on engine 1, which
            // looks like a real id.
            for (int32_t& id : ids)
                id = id < 0 ? -1 : b + id;
            CheckPage(page, ids);
        }
        // Target changes only after the pages were checked, because page 2 would then carry the
        // down-mix weights. The second 5.1 weight, offset 39, is expected as offset 45.
        Change(b + M::TARGET, 1);
        CheckOverride(2, b + M::WEIGHT_FIRST + 1, b + M::LFE_TRIM, ParamAddress{Type(), Number(), b + M::DOWNMIX_WEIGHT_FIRST + 1});
    }
}

// A change of Target asks the device for exactly the faders on weights, Format Conv. or Loudn.
// Correct, and their new addresses reach the task.
TEST_F(HematiteFaders, TargetTakesAgainTheFadersThatFollowIt)
{
    StartEngine(1);
    const int32_t b = kBases[1];
    // Faders 1, 2, 3 and 5, counted from 0, hold something that follows Target; Target Level on 0
    // and M::FADER on 4 do not. With bit n for fader n that gives the mask 0b101110 below.
    const int32_t stored[] = {M::TARGET_LEVEL, M::FORMAT_CONV, M::WEIGHT_FIRST + 2, M::LOUDN_CORRECT, M::FADER, M::DOWNMIX_WEIGHT_FIRST};
    for (int n = 0; n < FADER_COUNT; ++n)
        UserFader(n, stored[n]);
    // Target alternates from case to case, so each one changes the value the case before left. A
    // mask of 0 stands for no request at all, not for a request with an empty mask.
    const struct { const char* name; int page; int32_t target; uint32_t mask; } cases[] = {
        { "the user page", 0, 1, 0b101110 },
        { "the weights' page", 2, 0, 0b111111 },
        { "the loudness page", 1, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hematite->SetFaderPage(c.page);
        // Emptied after the page is chosen, so that only requests caused by the Target change are
        // compared.
        device->faderMasks.clear();
        Change(b + M::TARGET, c.target);
        EXPECT_EQ(device->faderMasks, c.mask ? std::vector<uint32_t>{c.mask} : std::vector<uint32_t>{});
    }
    // The last case left Target at 1, so 0 is a change again. Fader 2 was stored as a 5.1 weight
    // and fader 5 as a down-mix weight; both must follow in either direction. Fader 2 goes from id
    // 456 + 40 = 496 to 456 + 46 = 502.
    hematite->SetFaderPage(0);
    Change(b + M::TARGET, 0);
    EXPECT_EQ(Assigned()[2], b + M::WEIGHT_FIRST + 2);
    EXPECT_EQ(Assigned()[5], b + M::WEIGHT_FIRST);
    Change(b + M::TARGET, 1);
    EXPECT_EQ(Assigned()[2], b + M::DOWNMIX_WEIGHT_FIRST + 2);
    EXPECT_EQ(Assigned()[5], b + M::DOWNMIX_WEIGHT_FIRST);
}

// ---- the pages, on a Heron ball whose engines 1 and 2 run the Hematite ----

class HematitePages : public herontest::HeronPageTest {
protected:
    void SetUp() override
    {
        HeronPageTest::SetUp();
        ball.SetEngineAlgorithm(0, HeronEnginePage::HEMATITE);
        ball.SetEngineAlgorithm(1, HeronEnginePage::HEMATITE);
        // The tests use Of(e) without a check of their own, so a missing editor has to end the
        // test here.
        for (int e : {0, 1})
            ASSERT_NE(Of(e), nullptr);
    }
    // Null when the engine has no editor or one of another type. The ball owns the editor.
    Editor* Of(int engine) { return dynamic_cast<Editor*>(ball.GetEditor(engine)); }
    // Engine index 0 reports under type 3 and index 1 under type 4. The value is distributed
    // before this returns, so a test can look at the editor at once.
    void Own(int engine, int32_t offset, int32_t value)
    {
        Report(static_cast<uint8_t>(3 + engine), M::GROUP, kBases[engine] + offset, value);
        Distribute();
    }
    void SetSystem(int32_t id, int32_t value)
    {
        System(id, value);
        Distribute();
    }
    ParamField* Field(int engine, int32_t offset) { return AlgoTableBall::FindField(Of(engine), kBases[engine] + offset); }
    // Acts as a press on the page's tab: the editor gets the tab's own notification, with the tab
    // as sender.
    void Tab(int engine, int page) { Of(engine)->Notify(NOTIFY_ACTIVATED, &Of(engine)->Page(page)->Tab(), 0); }
};

TEST_F(HematitePages, EnginesOneAndTwoGetTheEditorOnTheirOwnIds)
{
    for (int e : {0, 1}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Of(e)->IdBase(), kBases[e]);
        EXPECT_EQ(Of(e)->MeterModule(), 3 + e);
        // The name fills eight ids, 319-326 on engine 1 and 457-464 on engine 2.
        EXPECT_EQ(Of(e)->m_NameFirstId, kBases[e] + 1);
        EXPECT_EQ(Of(e)->GetNameLastParamId(), kBases[e] + 8);
        EXPECT_EQ(Of(e)->GetInputName(3), "LFE");
        EXPECT_EQ(Of(e)->ShownPage(), Editor::MAIN);
        // A field of every page and sub-page found its parameter.
        const int32_t everyPage[] = {M::TARGET_LEVEL, M::DETECT, M::LEVEL_FIRST + 5, M::FOCUS, M::DOWNMIX_WEIGHT_LFE,
                                     M::PROFILE, M::MAX_LOOK_AHEAD};
        for (int32_t offset : everyPage) {
            SCOPED_TRACE(offset);
            // Stops the test at the first offset without a field; the trace names the engine and
            // the offset.
            ASSERT_NE(Field(e, offset), nullptr);
        }
        EXPECT_EQ(Of(e)->Meters().SectionAt(3).Title(), "ALC");
        EXPECT_EQ(Of(e)->Meters().SectionAt(0).Module(), 3 + e);
    }
    // The meter engines have no Hematite.
    ball.SetEngineAlgorithm(2, HeronEnginePage::HEMATITE);
    EXPECT_EQ(Of(2), nullptr);
}

// The texts of a ball's tree that read `text`.
void FindTexts(UiBall& ball, const char* text, std::vector<StaticBall*>& out)
{
    // Goes through the whole tree below `ball`, parents before their children, and appends to
    // `out` without emptying it. The root itself is not compared.
    for (size_t i = 0; i < ball.GetChildCount(); ++i) {
        UiBall* child = ball.GetChild(i);
        if (auto* label = dynamic_cast<StaticBall*>(child); label && label->Text() == text)
            out.push_back(label);
        FindTexts(*child, text, out);
    }
}

TEST_F(HematitePages, TheMeterColumnsLabelsLieWithinTheEditor)
{
    // "Malachite" at 31 pixels from the right edge is wider than that: it ends at the edge instead.
    for (const char* text : {"Malachite", "Osprey", "Lim", "Aux"}) {
        SCOPED_TRACE(text);
        std::vector<StaticBall*> labels;
        FindTexts(*Of(0), text, labels);
        // Without this a text that is not found would pass, since the loop below would have
        // nothing to check.
        ASSERT_FALSE(labels.empty());
        for (StaticBall* label : labels) {
            EXPECT_GT(label->Width(), 0);
            EXPECT_GE(label->GetRect().left, 0);
            EXPECT_LE(label->GetRect().right, Of(0)->Width());
        }
    }
}

// The remote flags through the shared reader: the GPI state always, the SDI data only on the SDI
// board; each engine hides only what names it.
TEST_F(HematitePages, TheRemoteStateHidesTheFieldsItForces)
{
    ball.GetSystemGroup().AddIOParams(0);
    const struct {
        const char* name;
        int32_t board, sdi, gpi;
        // Both arrays are indexed by engine. In the case with SDI 12 and GPI 17 the two sources
        // add up: both engines lose the format field, and engine 1 loses the loudness field too.
        bool formatOff[2], loudnessOff[2];
        const char* formatText[2];
    } cases[] = {
        { "bypass all E1", 0, 0, 20, {true, false}, {true, false}, {"Off (Rem)", ""} },
        { "up-mix E1", 0, 0, 23, {true, false}, {false, false}, {"Osprey", ""} },
        { "bypass loudness both", 0, 0, 19, {false, false}, {true, true}, {"", ""} },
        { "normal", 0, 0, 0, {false, false}, {false, false}, {"", ""} },
        { "SDI format off E2", 0, 2, 0, {false, true}, {false, false}, {"", "Off (Rem)"} },
        { "SDI up-mix both beside GPI loudness E1", 0, 12, 17, {true, true}, {true, false}, {"Osprey", "Osprey"} },
        { "SDI on an AES board", 1, 9, 0, {false, false}, {false, false}, {"", ""} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The board is set before Main is left and shown again, so the page comes up with the
        // board already known. The remote states follow while it is showing.
        SetSystem(BOARD, c.board);
        for (int e : {0, 1}) {
            Tab(e, Editor::LIMIT);
            Tab(e, Editor::MAIN);
        }
        SetSystem(SDI, c.sdi);
        SetSystem(GPI, c.gpi);
        for (int e : {0, 1}) {
            SCOPED_TRACE(e);
            // Indicator and field take turns: wherever one shows, the other must be hidden.
            EXPECT_EQ(Of(e)->FormatIndicator().IsVisible(), c.formatOff[e]);
            EXPECT_EQ(Field(e, M::FORMAT_CONV)->IsVisible(), !c.formatOff[e]);
            EXPECT_EQ(Of(e)->LoudnessIndicator().IsVisible(), c.loudnessOff[e]);
            EXPECT_EQ(Field(e, M::LOUDN_CORRECT)->IsVisible(), !c.loudnessOff[e]);
            // The text counts only where the indicator shows; the other entries are not read.
            if (c.formatOff[e])
                EXPECT_EQ(Of(e)->FormatIndicator().Value(), c.formatText[e]);
        }
    }
}

// Under the up-mix Detect gives way to "Remote" once the Setup sub-page was shown on the SDI board;
// on an AES board never.
TEST_F(HematitePages, DetectGivesWayToTheUpmixOnlyOnTheSdiBoard)
{
    // The AES case has to stay first, since nothing in the loop takes the SDI rows away once they
    // were added.
    const struct { const char* name; int32_t board, gpi, sdi; bool forced; } cases[] = {
        { "AES board, GPI up-mix E1", 1, 23, 0, false },
        { "SDI board, GPI up-mix E1", 0, 23, 0, true },
        { "SDI board, SDI up-mix E1", 0, 0, 10, true },
        { "SDI board, SDI up-mix E2", 0, 0, 11, false },
        { "SDI board, bypass format E1", 0, 14, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The AES case comes first: the board is known before the sub-page is shown.
        if (c.board == 0 && ball.GetSystemGroup().GetIoKind() != 0)
            ball.GetSystemGroup().AddIOParams(0);
        SetSystem(BOARD, c.board);
        // Going through Main makes the Format page, with its Setup sub-page, appear anew under the
        // board just set.
        Tab(0, Editor::MAIN);
        Tab(0, Editor::FORMAT);
        EXPECT_EQ(Of(0)->FormatPages().Shown(), Editor::SETUP);
        // Both states are written in every case. Otherwise the GPI up-mix of the second case would
        // still force Detect in the cases meant for the SDI data.
        SetSystem(GPI, c.gpi);
        SetSystem(SDI, c.sdi);
        EXPECT_EQ(Of(0)->DetectIndicator().IsVisible(), c.forced);
        EXPECT_EQ(Field(0, M::DETECT)->IsVisible(), !c.forced);
        if (c.forced)
            EXPECT_EQ(Of(0)->DetectIndicator().Value(), "Remote");
    }
}

TEST_F(HematitePages, TabsShowThePagesAndTheGainRowUnderTheShortOnes)
{
    Editor* editor = Of(0);
    // ALC comes twice in a row, so pressing the tab of the page already shown must change nothing.
    const struct { int tab; bool gainRow; } cases[] = {
        {Editor::WEIGHT, true}, {Editor::MAIN, false}, {Editor::ALC, true}, {Editor::ALC, true},
        {Editor::FORMAT, false}, {Editor::LIMIT, true}, {Editor::STYLE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Tab(0, c.tab);
        EXPECT_EQ(editor->ShownPage(), c.tab);
        // Walks the page numbers from MAIN to LIMIT, so the pages that were not chosen are checked
        // to be hidden as well.
        for (int k = Editor::MAIN; k <= Editor::LIMIT; ++k)
            EXPECT_EQ(editor->Page(k)->IsVisible(), k == c.tab);
        EXPECT_EQ(editor->Meters().IsGainRowShown(), c.gainRow);
    }
    // Hidden with the engine's page, shown again with it.
    Tab(0, Editor::LIMIT);
    editor->Notify(NOTIFY_PAGE_ACTIVE, editor, 0);
    EXPECT_FALSE(editor->Meters().IsGainRowShown());
    editor->Notify(NOTIFY_PAGE_ACTIVE, editor, 1);
    EXPECT_TRUE(editor->Meters().IsGainRowShown());
    // The Format page's second tab shows the Osprey sub-page.
    Tab(0, Editor::FORMAT);
    AlgoSubPageSet& format = editor->FormatPages();
    // The sub-page's tab reports to the editor, which has to pass the press on to the set without
    // leaving the Format page.
    editor->Notify(NOTIFY_ACTIVATED, &format.SubPage(Editor::OSPREY)->Tab(), 0);
    EXPECT_EQ(format.Shown(), Editor::OSPREY);
    EXPECT_EQ(editor->ShownPage(), Editor::FORMAT);
}

TEST_F(HematitePages, WeightSetsAndOspreySwitchesFollowTheirValues)
{
    // Starts with 1 and returns to it, so the panels are seen switching in both directions.
    for (int32_t target : {1, 0, 1}) {
        SCOPED_TRACE(target);
        Own(1, M::TARGET, target);
        // The parent is the panel around a set of weights; the whole panel is switched, not the
        // single fields.
        EXPECT_EQ(Field(1, M::WEIGHT_FIRST)->GetParent()->IsVisible(), target == 0);
        EXPECT_EQ(Field(1, M::WEIGHT_LFE)->GetParent()->IsVisible(), target == 0);
        EXPECT_EQ(Field(1, M::DOWNMIX_WEIGHT_FIRST)->GetParent()->IsVisible(), target == 1);
        EXPECT_EQ(Field(1, M::DOWNMIX_WEIGHT_LFE)->GetParent()->IsVisible(), target == 1);
        // Target sits outside both panels, so it stays within reach whichever set is shown.
        EXPECT_TRUE(Field(1, M::TARGET)->GetParent()->IsVisible());
    }
    EXPECT_FALSE(Field(0, M::DOWNMIX_WEIGHT_FIRST)->GetParent()->IsVisible()) << "engine 1 was left alone";

    UiBall* osprey = Of(0)->FormatPages().SubPage(Editor::OSPREY);
    UiBall* select = FindPlace(osprey, AvocetUpmixPlaces::SELECT_ID);
    ASSERT_NE(select, nullptr);
    for (int32_t row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        Own(0, M::MUTE_SOLO_ROW, row);
        EXPECT_EQ(FindPlace(osprey, AvocetUpmixPlaces::MUTE_IDS)->IsVisible(), row == 0);
        EXPECT_EQ(FindPlace(osprey, AvocetUpmixPlaces::SOLO_IDS + 5)->IsVisible(), row == 1);
        // The button names the row it leads to, not the one showing: "Solo" while the mutes are
        // visible. The cast is unchecked, so the place SELECT_ID has to hold a ButtonBall.
        EXPECT_EQ(static_cast<ButtonBall*>(select)->Text(1), row == 0 ? "Solo" : "Mute");
        // Emptied after Own, so the comparison below finds the write of the press alone.
        ball.writes.clear();
        EXPECT_TRUE(Of(0)->Notify(NOTIFY_ACTIVATED, select, 0));
        // The press writes the other row, 1 - row, under engine 1's type 3: id 318 + MUTE_SOLO_ROW
        // gets 1 while row 0 shows.
        const herontest::RecordingHeron::Write flipped{3, M::GROUP, kBases[0] + M::MUTE_SOLO_ROW, 1 - row};
        EXPECT_EQ(ball.writes, std::vector<herontest::RecordingHeron::Write>{flipped});
    }
}

}  // namespace DeviceAlgoHematiteBallTestLocal
