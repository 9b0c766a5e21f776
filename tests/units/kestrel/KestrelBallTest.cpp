#include "units/kestrel/KestrelBall.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/AlgoBall.h"
#include "device/events/EventRKey.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "ui/widgets/PanelBall.h"
#include "units/kestrel/KestrelMonitor.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelBallTestLocal {

namespace {

class KestrelBallTest : public avocettest::UnitBallTest<KestrelBall> {
protected:
    KestrelBallTest() : UnitBallTest("0001_Kestrel_1") {}
};

TEST_F(KestrelBallTest, ParamGroupsByTypeAndGroup)
{
    Bind();
    const struct { const char* name; uint8_t type, group; ParamGroupBase* (*expected)(KestrelBall&); } cases[] = {
        { "system group 1", 0, 1, [](KestrelBall& b) -> ParamGroupBase* { return &b.GetSystemGroup(); } },
        { "system group 0", 0, 0, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
        { "scene", 1, 0, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
        { "router", 2, 0, [](KestrelBall& b) { return b.GetParamGroup(2, 0); } },
        { "router group 9", 2, 9, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
        { "meter 1 group 9", 5, 9, [](KestrelBall& b) { return b.GetParamGroup(5, 9); } },
        { "meter 2 group 7", 6, 7, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
        { "input with any group", 3, 9, [](KestrelBall& b) { return b.GetParamGroup(3, 0); } },
        { "output with any group", 4, 200, [](KestrelBall& b) { return b.GetParamGroup(4, 0); } },
        { "calibration with any group", 7, 1, [](KestrelBall& b) { return b.GetParamGroup(7, 0); } },
        { "dose with any group", 8, 6, [](KestrelBall& b) { return b.GetParamGroup(8, 0); } },
        { "the main page's input copy", 9, 0, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
        { "no type", 255, 1, [](KestrelBall&) -> ParamGroupBase* { return nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->GetParamGroup(c.type, c.group), c.expected(*ball));
    }
    ASSERT_NE(ball->GetParamGroup(2, 0), nullptr);
    EXPECT_NE(ball->GetParamGroup(2, 0)->GetParam(331), nullptr);
    // The meters' general blocks: 366.. and 432.., the assignments from relative 26.
    ParamGroupBase* meter1 = ball->GetParamGroup(5, 9);
    ParamGroupBase* meter2 = ball->GetParamGroup(6, 9);
    ASSERT_NE(meter1, nullptr);
    ASSERT_NE(meter2, nullptr);
    EXPECT_NE(meter1, meter2);
    EXPECT_NE(meter1->GetParam(366 + 26), nullptr);
    EXPECT_EQ(meter1->GetParamMin(ball.get(), 366 + 26), -1);
    EXPECT_NE(meter2->GetParam(432 + 31), nullptr);
    EXPECT_EQ(meter2->GetParam(366), nullptr);
    // The input, output, calibration and dose groups, and each meter's settings in group 6.
    const struct { uint8_t type; int32_t id; } rows[] = { {3, 585}, {4, 695}, {7, 1673}, {8, 1721}, {5, 400}, {6, 466} };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        ParamGroupBase* group = ball->GetParamGroup(r.type, r.type >= 5 && r.type <= 6 ? 6 : 0);
        ASSERT_NE(group, nullptr);
        EXPECT_NE(group->GetParam(r.id), nullptr);
    }
    EXPECT_NE(ball->GetParamGroup(5, 6), ball->GetParamGroup(6, 6));
    EXPECT_EQ(ball->GetParamGroup(6, 6)->GetParam(400), nullptr);
}

TEST_F(KestrelBallTest, TabsAndStartPage)
{
    const struct { const char* name; int32_t start; int32_t shown; bool selector; } cases[] = {
        { "Frame", 0, KestrelBall::MAIN_PAGE_ID, false },
        { "E1: no such engine page", 1, KestrelBall::MAIN_PAGE_ID, false },
        { "E2: no such engine page", 2, KestrelBall::MAIN_PAGE_ID, false },
        { "E3: the first meter", 3, KestrelBall::M1_PAGE_ID, true },
        { "E4", 4, KestrelBall::MAIN_PAGE_ID, false },
    };
    const int32_t pages[] = {1000, 1001, 1002, 1003, 1006, 1007};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.start);
        for (int32_t id : pages)
            EXPECT_EQ(ball->IsPageShown(id), id == c.shown) << id;
        EXPECT_EQ(ball->GetFaderSelector().IsEnabled(), c.selector);
        EXPECT_EQ(ball->GetSelectedEngine(), 0);
    }
    // Left to right: library, system, "Main", "Edit", "M2"; "M1" has no tab to show.
    const struct { int32_t id; const char* text; int32_t x; bool shown; } tabs[] = {
        {1000, "Library", 300, true}, {1001, "Frame", 376, true}, {1002, "Main", 452, true},
        {1003, "Edit", 528, true},    {1007, "M2", 584, true},    {1006, "M1", 584, false},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.text);
        FlipPageBall* page = ball->TabPageOf(t.id);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tab().Text(0), t.text);
        EXPECT_EQ(page->Tab().GetRect().left + 4, t.x);
        EXPECT_EQ(page->Tab().IsVisible(), t.shown);
        EXPECT_EQ(page->GetRect(), UiRect(0, 62, 640, 438));
    }
    EXPECT_EQ(ball->GetEngineCount(), 4);
    EXPECT_EQ(ball->GetTypeName(), "Kestrel");
}

// The library's eight type buttons and its selections, kept per side and for each of the ten
// preset types apart.
TEST_F(KestrelBallTest, LibraryButtonsAndSelectionsOfTenPresetTypes)
{
    Bind();
    const uint8_t types[] = {0, 1, 2, 3, 4, 5, 6, 3};
    for (int button = 1; button <= 8; ++button)
        EXPECT_EQ(ball->GetLibraryButtonType(button), types[button - 1]) << button;
    EXPECT_EQ(ball->GetLastPresetType(), 6);
    EXPECT_TRUE(ball->HasMeterButtons());
    EXPECT_EQ(ball->GetLibraryPresetType(), 3);
    EXPECT_EQ(ball->GetLibraryStorage(), AvocetDevice::STORAGE_USER);
    for (uint8_t storage : {AvocetDevice::STORAGE_FACTORY, AvocetDevice::STORAGE_USER})
        for (uint8_t type = 0; type < 10; ++type) {
            ball->SetLibraryStorage(storage);
            ball->SetLibraryPresetType(type);
            ball->SetSelectedGroup(1 + type + 10 * storage);
            ball->SetSelectedPreset(static_cast<uint16_t>(100 + type + 10 * storage));
        }
    for (uint8_t storage : {AvocetDevice::STORAGE_FACTORY, AvocetDevice::STORAGE_USER})
        for (uint8_t type = 0; type < 10; ++type) {
            SCOPED_TRACE(std::to_string(storage) + "/" + std::to_string(type));
            ball->SetLibraryStorage(storage);
            ball->SetLibraryPresetType(type);
            EXPECT_EQ(ball->GetSelectedGroup(), 1 + type + 10 * storage);
            EXPECT_EQ(ball->GetSelectedPreset(), 100 + type + 10 * storage);
        }
}

// A tab shows its page and takes the fader selector away; "M2" selects the second meter's engine.
TEST_F(KestrelBallTest, TabsShowTheirPages)
{
    Bind(3);
    for (int32_t id : {1007, 1000, 1001, 1003, 1002, 1007, 1007}) {
        SCOPED_TRACE(id);
        ball->Notify(NOTIFY_ACTIVATED, &ball->TabPageOf(id)->Tab(), 0);
        EXPECT_TRUE(ball->IsPageShown(id));
        EXPECT_FALSE(ball->IsPageShown(KestrelBall::M1_PAGE_ID));
        EXPECT_EQ(ball->GetSelectedEngine(), id == 1007 ? 3 : 0);
        EXPECT_FALSE(ball->GetFaderSelector().IsEnabled());
    }
    // The first meter's hidden tab shows nothing, not even through the shared tab handling.
    ball->Notify(NOTIFY_ACTIVATED, &ball->TabPageOf(KestrelBall::M1_PAGE_ID)->Tab(), 0);
    EXPECT_FALSE(ball->IsPageShown(KestrelBall::M1_PAGE_ID));
    EXPECT_TRUE(ball->IsPageShown(1007));
    EXPECT_EQ(ball->GetSelectedEngine(), 3);
}

// The GPI lock (10047) covers the meter engines' pages unless their editor keeps a page of its own open.
TEST_F(KestrelBallTest, GpiLockCoversTheMeterPagesTheEditorAllows)
{
    Bind();
    // The editors open on their Radar page, which keeps the cover off; their Main page allows it.
    for (int engine : {2, 3}) {
        auto* editor = dynamic_cast<KestrelAlgoGaugeBall*>(ball->GetEditor(engine));
        ASSERT_NE(editor, nullptr);
        editor->ShowPage(0);
    }
    Report(0, 1, 10047, 1);
    ball->DistributeChangedParams();
    EXPECT_TRUE(ball->GetMeterPage(3).IsCovered());
    EXPECT_TRUE(ball->GetMeterPage(2).IsCovered());
    ball->SetGpiCoverAllowed(3, false);
    EXPECT_FALSE(ball->GetMeterPage(3).IsCovered());
    EXPECT_TRUE(ball->GetMeterPage(2).IsCovered());
    ball->SetGpiCoverAllowed(1, false);   // not a meter engine: nothing
    ball->SetGpiCoverAllowed(3, true);
    EXPECT_TRUE(ball->GetMeterPage(3).IsCovered());
    Report(0, 1, 10047, 0);
    ball->DistributeChangedParams();
    EXPECT_FALSE(ball->GetMeterPage(3).IsCovered());
}

// Shown, a meter page brings its cover up to the remote lock the task holds; while its side panel
// is up for an editor the unit has no group for, the showing stops there and the page stays as it was.
TEST_F(KestrelBallTest, AMeterPageShownWithoutAGroupForItsEditorStaysAsItWas)
{
    Bind();
    auto* gauge = dynamic_cast<KestrelAlgoGaugeBall*>(ball->GetEditor(3));
    ASSERT_NE(gauge, nullptr);
    gauge->ShowPage(0);
    KestrelEnginePage& page = ball->GetMeterPage(3);
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, KestrelEnginePage::REMOTE_LOCK, 1);   // not distributed
    }
    ASSERT_FALSE(page.IsCovered());
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);
    EXPECT_TRUE(page.IsCovered()) << "a group for the loudness meter: the cover follows the lock";

    ball->SetEngineAlgorithm(3, 0);   // the empty editor, whose group 0 the meter's type has not
    ASSERT_NE(page.GetEditor(), nullptr);
    ASSERT_EQ(ball->GetParamGroup(6, page.GetEditor()->m_ParamGroup), nullptr);
    page.GetStateButton().SetVisible(true);
    page.UpdateSidePanel();
    ASSERT_TRUE(page.IsCovered());
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, KestrelEnginePage::REMOTE_LOCK, 0);
    }
    EXPECT_TRUE(page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1));
    EXPECT_TRUE(page.IsCovered()) << "the showing stopped before the cover was brought up to date";
    page.GetStateButton().SetVisible(false);
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);
    EXPECT_FALSE(page.IsCovered()) << "the side panel down: the page shows as usual";
}

// The meter page's fader button works on the selected engine's editor: none while the first
// meter's page shows with engine 0 selected, which is the only time the fader-group selector lies
// over the button; the "M2" tab takes the selector away, so the second meter's button is free.
TEST_F(KestrelBallTest, FaderButtonOfAMeterPageWorksOnTheSelectedEditor)
{
    Bind(3);
    ASSERT_TRUE(ball->IsPageShown(KestrelBall::M1_PAGE_ID));
    KestrelEnginePage& m1 = ball->GetMeterPage(2);
    EXPECT_TRUE(ball->GetFaderSelector().IsVisible());
    m1.Notify(NOTIFY_ACTIVATED, &m1.GetButton(), 0);
    EXPECT_FALSE(m1.GetButton().IsSelected());
    KestrelEnginePage& m2 = ball->GetMeterPage(3);
    ball->Notify(NOTIFY_ACTIVATED, &m2.Tab(), 0);
    ASSERT_TRUE(ball->IsPageShown(KestrelBall::M2_PAGE_ID));
    EXPECT_FALSE(ball->GetFaderSelector().IsVisible());
    m2.Notify(NOTIFY_ACTIVATED, &m2.GetButton(), 0);
    EXPECT_TRUE(m2.GetButton().IsSelected());
    m2.Notify(NOTIFY_ACTIVATED, &m2.GetButton(), 0);
    EXPECT_FALSE(m2.GetButton().IsSelected());
}

// The two meter engines run their loudness meter from the start; 0 puts the empty editor on, and
// an algorithm the unit does not have none. The other engines have no editor.
TEST_F(KestrelBallTest, MeterEnginesEditors)
{
    Bind();
    for (int engine : {2, 3}) {
        SCOPED_TRACE(engine);
        AlgoBall* editor = ball->GetEditor(engine);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->m_ParamGroup, 6);
        EXPECT_EQ(editor->m_PresetType, 3 + engine);
        EXPECT_NE(dynamic_cast<KestrelAlgoGaugeBall*>(editor), nullptr) << "the loudness meter's editor";
        ball->SetEngineAlgorithm(engine, 6);
        EXPECT_EQ(ball->GetEditor(engine), editor) << "the same type keeps its editor";
        ball->SetEngineAlgorithm(engine, 0);
        ASSERT_NE(ball->GetEditor(engine), nullptr);
        EXPECT_EQ(ball->GetEditor(engine)->m_ParamGroup, 0);
        ball->SetEngineAlgorithm(engine, 8);
        EXPECT_EQ(ball->GetEditor(engine), nullptr);
        ball->SetEngineAlgorithm(engine, 6);
        EXPECT_NE(ball->GetEditor(engine), nullptr);
    }
    for (int engine : {-1, 0, 1, 4}) {
        ball->SetEngineAlgorithm(engine, 6);
        EXPECT_EQ(ball->GetEditor(engine), nullptr) << engine;
    }
}

TEST(KestrelBallLevels, ErrorAndWarningByLinkBypassAndStatusMeters)
{
    const KestrelBall::LinkState down;
    const KestrelBall::LinkState up{true, true, false, 0, false};
    const KestrelBall::LinkState bypassed{true, true, false, 0, true};
    const struct { const char* name; KestrelBall::LinkState link; std::map<int, int32_t> meters; int32_t error, warning; } cases[] = {
        { "no link", down, {}, 100, 0 },
        { "no link, bypassed, meters alarmed", {false, true, false, 0, true}, {{2, 3}, {38, 1}}, 100, 0 },
        { "all well", up, {}, 0, 0 },
        { "not read yet", {true, false, false, 0, false}, {}, 0, 100 },
        { "version conflict", {true, true, true, 0, false}, {}, 0, 100 },
        { "failed reading", {true, true, false, 7, false}, {}, 0, 100 },
        { "bypassed", bypassed, {}, 0, 100 },
        { "bypassed, every meter in error", bypassed, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}, 0, 100 },
        { "meter 2 error", up, {{2, 3}}, 100, 0 },
        { "meter 4 error", up, {{4, 3}}, 100, 0 },
        { "meter 5 error", up, {{5, 3}}, 100, 0 },
        { "meter 6 error is none", up, {{6, 3}}, 0, 0 },
        { "meter 3 warning", up, {{3, 2}}, 0, 100 },
        { "meter 5 warning", up, {{5, 2}}, 0, 100 },
        { "meter 1 warning is none", up, {{1, 2}}, 0, 0 },
        { "meter 37 set", up, {{37, 1}}, 0, 100 },
        { "meter 38 set", up, {{38, 1}}, 0, 100 },
        { "meter 38 at 2 is none", up, {{38, 2}}, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto meter = [&c](int n) {
            const auto it = c.meters.find(n);
            return it == c.meters.end() ? 0 : it->second;
        };
        EXPECT_EQ(KestrelBall::ErrorLevelOf(c.link, meter), c.error);
        EXPECT_EQ(KestrelBall::WarningLevelOf(c.link, meter), c.warning);
    }
}

// The task marks a general block at ids relative to its first id: relative 0..23 move the type's
// stamp, 24..31 refresh the faders (not for the output, calibration and dose blocks, which reach
// their links only), the router's ids count as routing changes, and a parameter's links hear of
// its change at its own id.
TEST_F(KestrelBallTest, WhatAChangedIdMoves)
{
    Bind();
    const ChangeCase cases[] = {
        { "scene, first", 1, 0, 58, 1, false, false, false },
        { "scene, relative 23", 1, 0, 81, 1, false, false, false },
        { "scene, relative 24", 1, 0, 82, -1, true, false, false },
        { "scene, relative 26", 1, 0, 84, -1, true, false, false },
        { "scene, past its block", 1, 0, 90, -1, false, false, false },
        { "main page's inputs, first", 9, 0, 132, 9, false, false, false },
        { "router, first", 2, 0, 220, 2, false, true, false },
        { "router, relative 24", 2, 0, 244, -1, true, true, false },
        { "router's MADI channel", 2, 0, 331, -1, false, true, false },
        { "router, last", 2, 0, 365, -1, false, true, false },
        { "input, relative 3", 3, 0, 501, 3, false, false, false },
        { "input, fader assignment", 3, 0, 524, -1, true, false, false },
        { "input, relative 31", 3, 0, 529, -1, true, false, false },
        { "input, relative 32", 3, 0, 530, -1, false, false, false },
        { "input, past its block", 3, 0, 600, -1, false, false, false },
        { "meter 1, first", 5, 9, 366, 5, false, false, false },
        { "meter 1, user fader", 5, 9, 366 + 26, -1, true, false, false },
        { "meter 2, relative 5", 6, 9, 437, 6, false, false, false },
        { "output, first: links only", 4, 0, 653, -1, false, false, false },
        { "output, relative 26: links only", 4, 0, 679, -1, false, false, false },
        { "calibration, first", 7, 0, 1631, -1, false, false, false },
        { "dose, relative 26", 8, 0, 1687 + 26, -1, false, false, false },
        { "system: Mic Cal Level", 0, 1, 3, -1, false, false, false },
        { "system: first label", 0, 1, 1758, -1, false, false, true },
        { "system: last label read", 0, 1, 1885, -1, false, false, true },
        { "system: source names", 0, 1, 1886, -1, false, false, false },
    };
    // A parameter's links hear of a change at an id its table has a row for.
    CheckWhatChangesMove(cases, [](KestrelBall& b, const ChangeCase& c) -> Param* {
        ParamGroupBase* group = b.GetParamGroup(c.type, c.group);
        const auto* table = dynamic_cast<const ParamTableGroup*>(group);
        return table && table->GetRow(c.id) ? group->GetParam(c.id) : nullptr;
    });
}

// The meters' group words (391 for engine 2, 457 for engine 3) put the editor they name on the
// next tick; the same group keeps the editor there is.
TEST_F(KestrelBallTest, TheMetersGroupWordsSwapTheirEditors)
{
    Bind();
    const struct { const char* name; int engine; uint8_t type; int32_t id; int32_t algorithm; bool replaced; } cases[] = {
        { "M1 reports its loudness meter again", 2, 5, 391, 6, false },
        { "M2 runs nothing", 3, 6, 457, 0, true },
        { "M2 runs its loudness meter again", 3, 6, 457, 6, true },
        { "M1 runs nothing", 2, 5, 391, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoBall* before = ball->GetEditor(c.engine);
        AlgoBall* other = ball->GetEditor(5 - c.engine);
        Report(c.type, 6, c.id, c.algorithm);
        EXPECT_EQ(ball->GetEditor(c.engine), before) << "not before the tick";
        ball->DistributeChangedParams();
        ASSERT_NE(ball->GetEditor(c.engine), nullptr);
        EXPECT_EQ(ball->GetEditor(c.engine) != before, c.replaced);
        EXPECT_EQ(ball->GetEditor(c.engine)->m_ParamGroup, c.algorithm);
        EXPECT_EQ(ball->GetEditor(5 - c.engine), other);
    }
}

TEST_F(KestrelBallTest, AChaseRecallsTheLastSystemThenTheLastEnginePreset)
{
    Bind();
    CheckChaseRecallsTheLastSystemThenTheLastEnginePreset({1, 2, 4, 5, 6, 7, 8, 9});
}

TEST_F(KestrelBallTest, RecallEventTexts)
{
    Bind();
    const struct { uint8_t kind; int column; const char* text; } cases[] = {
        {0, 1, "System"}, {1, 1, "Engine"}, {2, 1, "<Invalid>"}, {5, 1, "<Invalid>"}, {255, 1, "<Invalid>"},
        {0, 0, "<Invalid recall event>"}, {0, 2, "<Empty bank>"}, {0, 3, "<Blank recall event>"},
        {0, 4, "<Kestrel param group>"}, {0, 5, "<Kestrel param no>"}, {0, 6, "<Kestrel param value>"},
        {0, 7, "<Unrecognized event>"},
    };
    for (const auto& c : cases) {
        RecallEvent event;
        event.m_kind = c.kind;
        EXPECT_EQ(ball->GetEventFieldText(event, c.column), c.text) << int(c.kind) << " " << c.column;
    }
}

// Control table first: a newer one asks for this program, an older one for the unit; then the
// status table. The tables this program knows show nothing; an older one offers new software once.
TEST(KestrelBallMessages, VersionTextsByControlThenStatusTable)
{
    const std::string device = "Please update the device software.";
    const std::string helm = "Please update the Hv Helm software.";
    const std::string notice = "Please update this Kestrel at your convenience.";
    const struct { const char* name; bool conflict, older, shownBefore; int32_t status, control; std::string part; } cases[] = {
        { "24/54 in conflict: nothing to say", true, false, false, 24, 54, "" },
        { "23/54", true, false, false, 23, 54, device },
        { "25/54", true, false, false, 25, 54, helm },
        { "24/55", true, false, false, 24, 55, helm },
        { "23/55: the control table first", true, false, false, 23, 55, helm },
        { "25/53: the control table first", true, false, false, 25, 53, device },
        { "24/53 served with older tables", false, true, false, 24, 53, notice },
        { "24/53, told since binding", false, true, true, 24, 53, "" },
        { "24/54 served", false, false, false, 24, 54, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = c.shownBefore;
        const std::string text =
            AvocetUnitBall::VersionMessage("Kestrel", c.conflict, c.older, c.status, c.control, shown, KestrelBall::TABLES);
        if (c.part.empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_NE(text.find(c.part), std::string::npos) << text;
        EXPECT_EQ(shown, c.shownBefore || c.part == notice);
    }
}

// Without an editor on the selected engine, fader n takes the parameter input 524 + n names: the
// router's by its own group; none for -1, for an id without a group or a parameter.
TEST_F(KestrelBallTest, DefaultFaderParamsFromTheInputsAssignments)
{
    Bind();
    ASSERT_EQ(ball->GetSelectedEditor(), nullptr);
    const struct { const char* name; int fader; int32_t id; uint8_t type, group; int32_t expected; } cases[] = {
        { "a router channel", 0, 332, 2, 0, 332 },
        { "the router's channel on fader 6", 5, 331, 2, 0, 331 },
        { "none", 1, -1, 255, 255, -1 },
        { "a router id without a parameter", 2, 230, 255, 255, -1 },
        { "a system id: no group 0", 3, 3, 255, 255, -1 },
        { "past every module", 4, 5000, 255, 255, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(3, 0, 524 + c.fader, c.id);
        ParamAddress address{7, 7, 7};
        ball->GetDefaultFaderParam(c.fader, address);
        EXPECT_EQ(address.type, c.type);
        EXPECT_EQ(address.group, c.group);
        EXPECT_EQ(address.id, c.expected);
    }
    ball->DistributeChangedParams();
    EXPECT_EQ(ball->GetFaderAssignment(0).address.id, 332);
    EXPECT_EQ(ball->GetFaderAssignment(1).address.id, -1);
}

// "Master Fader" (input 585) comes off a fader while the unit is remote controlled (10034 > 0).
TEST_F(KestrelBallTest, MasterFaderIsWithheldUnderRemoteControl)
{
    Bind();
    const struct { const char* name; int32_t remote; ParamAddress address; bool cleared; } cases[] = {
        { "local", 0, {3, 0, 585}, false },
        { "remote", 1, {3, 0, 585}, true },
        { "remote, another input", 2, {3, 0, 584}, false },
        { "remote, the id in another type", 1, {4, 0, 585}, false },
        { "remote state below 0", -1, {3, 0, 585}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, KestrelBall::REMOTE_STATE, c.remote);
        FaderAssignment assignment;
        assignment.address = c.address;
        EXPECT_EQ(ball->CheckFaderParam(assignment), c.cleared);
        EXPECT_EQ(assignment.address.id, c.cleared ? -1 : c.address.id);
    }
}

// A fine fader's window follows the parameter's number of values.
TEST_F(KestrelBallTest, FaderWindowsByValueCount)
{
    Bind();
    ball->GetSystemGroup().SetIOMode(KestrelParamGroupSysGlobal::IO_SDI);
    const struct { const char* name; ParamAddress address; int16_t window; } cases[] = {
        { "10001 values: calibration distance", {0, 1, 11145}, 100 },
        { "4001 values: temperature", {0, 1, 10053}, 63 },
        { "101 values: Mic Cal Level", {0, 1, 3}, 10 },
        { "49 values: time zone", {0, 1, 1736}, 10 },
        { "10 values: scene function", {0, 1, 12}, 10 },
        { "9 values: SDID", {0, 1, 204}, 9 },
        { "6 values: GPI 2 function", {0, 1, 13}, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaderAssignment assignment;
        assignment.address = c.address;
        ball->SetFaderOverride(0, &assignment, 0);
        ball->GetFaderField(0)->SetFine(true);
        ball->UpdateFader(0);
        EXPECT_EQ(ball->GetFaderAssignment(0).address.id, c.address.id);
        EXPECT_EQ(ball->GetFaderAssignment(0).window, c.window);
        ball->GetFaderField(0)->SetFine(false);
    }
}

// Away from the meter pages (engine 0 selected, which has no editor) a press on a fader field still
// selects that fader, through the second meter's editor: a bound field turns fine and back.
TEST_F(KestrelBallTest, AFaderFieldPressOnTheMainPageSelectsItsFader)
{
    Bind();
    ball->SetEngineAlgorithm(3, KestrelBall::LOUDNESS_METER);
    ASSERT_TRUE(ball->GetMainPage().IsVisible());
    ASSERT_EQ(ball->GetSelectedEditor(), nullptr);
    FaderAssignment assignment;
    assignment.address = {0, 1, 3};   // Mic Cal Level
    ball->SetFaderOverride(0, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    FaderField* field = ball->GetFaderField(0);
    ASSERT_NE(field->GetParam(), nullptr);
    ball->SetVisible(true);
    ball->CloseDialog();   // the link's dialog, which lies over the ball while no unit answers
    int32_t x = field->Width() / 2, y = field->Height() / 2;
    for (const UiBall* b = field; b && b != &root; b = b->GetParent()) {
        x += b->GetRect().left;
        y += b->GetRect().top;
    }
    for (bool fine : {true, false}) {
        root.OnMouseMove(0, x, y);
        root.OnLButtonDown(0, x, y);
        root.OnLButtonUp(0, x, y);
        EXPECT_EQ(field->IsFine(), fine);
    }
}

// A meter engine's editor keeps its user faders in its own module, relative to it (366, 432).
TEST_F(KestrelBallTest, AUserFaderIsKeptInTheMetersModule)
{
    Bind();
    const struct { const char* name; int engine, fader; int32_t id, stored; } cases[] = {
        { "M2's fader 3", 3, 2, 432 + 40, 40 },
        { "M1's fader 6 cleared", 2, 5, -1, -1 },
        { "M1's fader 1", 2, 0, 366 + 7, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t other = ball->GetParamValue(static_cast<uint8_t>(8 - c.engine), 9, (c.engine == 2 ? 432 : 366) + 26 + c.fader);
        ball->SetUserFaderParam(ball->GetEditor(c.engine), c.fader, c.id);
        const int32_t base = c.engine == 2 ? 366 : 432;
        EXPECT_EQ(ball->GetParamValue(static_cast<uint8_t>(3 + c.engine), 9, base + 26 + c.fader), c.stored);
        EXPECT_EQ(ball->GetParamValue(static_cast<uint8_t>(8 - c.engine), 9, (c.engine == 2 ? 432 : 366) + 26 + c.fader), other);
    }
    // The empty editor keeps none.
    ball->SetEngineAlgorithm(3, 0);
    const int32_t before = ball->GetParamValue(6, 9, 432 + 26);
    ball->SetUserFaderParam(ball->GetEditor(3), 0, 432 + 3);
    EXPECT_EQ(ball->GetParamValue(6, 9, 432 + 26), before);
}

TEST_F(KestrelBallTest, SoftwareMadiAndRate)
{
    Bind();
    const struct { const char* name; int32_t software, card, domain; bool madiSoftware, madi, highRate; } cases[] = {
        { "1.1.0, a card", 0x010100, 1, 0, false, false, false },
        { "1.1.1, a card", 0x010101, 1, 0, true, true, false },
        { "1.1.1, no card", 0x010101, 0, 1, true, false, true },
        { "2.0.0, a card, mid rates", 0x020000, 1, 1, true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, 10004, c.software);
        Report(0, 1, 10105, c.card);
        Report(0, 1, 192, c.domain);
        EXPECT_EQ(ball->HasMadiSoftware(), c.madiSoftware);
        EXPECT_EQ(ball->HasNewerSoftware(), c.madiSoftware);
        EXPECT_EQ(ball->IsMadiAvailable(), c.madi);
        EXPECT_EQ(ball->IsHighRate(), c.highRate);
    }
}

// The unit keeps names for channels 0..31 (1758 + 4n); the others keep the name they have.
TEST_F(KestrelBallTest, ChannelsAndTheirNames)
{
    Bind();
    EXPECT_EQ(ball->GetChannelCount(), 80);
    for (int channel : {0, 79, 80, 159})
        EXPECT_TRUE(ball->IsChannelEnabled(channel)) << channel;
    ball->SetParamString(0, 1, 1758 + 4 * 31, 1761 + 4 * 31, "Last");
    EXPECT_STREQ(ball->ReadChannelLabel(31), "Last");
    ball->SetParamString(0, 1, 1758 + 4 * 31, 1761 + 4 * 31, "");
    EXPECT_STREQ(ball->ReadChannelLabel(31), "Last") << "an empty text keeps the name";
    // Channel 32's ids would be the source names' (1886..).
    ball->SetParamString(0, 1, 1886, 1889, "Src");
    for (int channel : {32, 55, 79})
        EXPECT_STREQ(ball->ReadChannelLabel(channel), "") << channel;
}

TEST_F(KestrelBallTest, RebootAsksTheUnitAndWaits)
{
    Bind();
    ball->Reboot();
    EXPECT_EQ(ball->GetParamValue(0, 1, 10002), 1);
    EXPECT_EQ(ball->GetDialogText(), "Rebooting the Kestrel");
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_TIMED_WAIT);
}

// On a PC both meter engines keep a loudness log while their editor is a loudness meter and the
// unit can be reached.
TEST_F(KestrelBallTest, TheMetersKeepLoudnessLogs)
{
    Bind();
    EXPECT_FALSE(ball->HasLoudnessLog(2)) << "no way to the unit";
    ball->SetPortConnection(1, "COM1", 0);
    const struct { const char* name; int engine; int32_t algorithm; bool log; } cases[] = {
        { "M1", 2, 6, true }, { "M2", 3, 6, true }, { "M2 empty", 3, 0, false },
        { "engine 0", 0, 6, false }, { "engine 1", 1, 6, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetEngineAlgorithm(c.engine, c.algorithm);
        EXPECT_EQ(ball->HasLoudnessLog(c.engine), c.log);
    }
}

// The ball over its link to the simulated unit (tests/sim/avocet_unit.py --family kestrel) on
// 127.0.0.2, on the manual clock.
class KestrelBallLink : public KestrelBallTest, protected SimulatedUnitLink {
protected:
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        KestrelBallTest::SetUp();
    }
    void TearDown() override
    {
        KestrelBallTest::TearDown();
        ball.reset();
        sim.Stop();
    }
    void Open(const std::vector<std::string>& extra)
    {
        ball = std::make_unique<avocettest::CountingUnitBall<KestrelBall>>(0, "0001_Kestrel_1");
        StartSimulatedUnit("kestrel", extra, *ball);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ball->Create(&root));
        task = ball->GetKestrelTask();
        ASSERT_NE(task, nullptr);
        ASSERT_TRUE(WaitFor([&] { return task->GetThreadId() != 0; }));
    }
    // Moves time on in steps until `done`, at most a minute.
    bool PassUntil(const std::function<bool()>& done)
    {
        constexpr uint32_t STEP = 100;
        const auto tid = static_cast<pid_t>(task->GetThreadId());
        for (uint32_t t = 0; t <= 60000; t += STEP) {
            if (done())
                return true;
            clock.AdvanceSeenBy(tid, STEP, STEP);
        }
        return done();
    }
    bool ReadingsEnded(uint32_t n)
    {
        return PassUntil([&] {
            return task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING && task->IsRequestDone()
                   && task->GetReadingsEnded() >= n;
        });
    }

    KestrelSyncTask* task = nullptr;
};

// The system group takes the board the reading found on the tick after it, and keeps it when the
// unit comes back with the other board.
TEST_F(KestrelBallLink, TheSystemGroupKeepsTheFirstBoardTheReadingFound)
{
    Open({"--board", "aes"});
    ASSERT_TRUE(ReadingsEnded(1)) << log.All();
    KestrelParamGroupSysGlobal& system = ball->GetSystemGroup();
    EXPECT_EQ(system.GetIOMode(), KestrelParamGroupSysGlobal::IO_UNSET) << "not before the tick";
    ball->DistributeChangedParams();
    EXPECT_EQ(system.GetIOMode(), KestrelParamGroupSysGlobal::IO_AES);
    EXPECT_EQ(system.GetParamMax(ball.get(), 195), 9);
    EXPECT_NE(system.GetParam(10107), nullptr);
    // The whole reading's values reach their widgets without a warning.
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.All();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.All();
    const uint32_t readings = task->GetReadingsEnded();
    EXPECT_NE(sim.Command("kestrel-swap board=sdi").rfind("OK", 0), std::string::npos);
    ASSERT_TRUE(ReadingsEnded(readings + 1)) << log.All();
    EXPECT_EQ(task->GetIOBoardKind(), KestrelParamGroupSysGlobal::IO_SDI);
    ball->DistributeChangedParams();
    EXPECT_EQ(system.GetIOMode(), KestrelParamGroupSysGlobal::IO_AES);
    EXPECT_EQ(system.GetParamMax(ball.get(), 195), 9);
}

// The strip's eight meters read the monitor out (62..69) until the reading is done, then the
// monitored source's (54 + 16s ..), and follow a new source.
TEST_F(KestrelBallLink, TheStripsMetersFollowTheMonitoredSourceOnceTheReadingIsDone)
{
    Open({});
    PanelBall place;
    ASSERT_TRUE(place.Create(0, 0, 200, 75, COLOR_PANEL, 0, &root));
    ball->CreateMonitor(&place);
    auto* strip = dynamic_cast<KestrelMonitor*>(ball->GetMonitor());
    ASSERT_NE(strip, nullptr);
    const auto meters = [strip] {
        std::vector<int32_t> ids;
        for (int k = 0; k < AvocetUnitMonitor::METER_ROWS; ++k)
            ids.push_back(strip->GetStrip(0, k).MeterId());
        return ids;
    };
    const auto from = [](int32_t first) {
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < AvocetUnitMonitor::METER_ROWS; ++k)
            ids.push_back(first + k);
        return ids;
    };
    EXPECT_EQ(meters(), from(62));
    strip->SetupMeters();
    EXPECT_EQ(meters(), from(62)) << "not before the reading is done";
    ASSERT_TRUE(ReadingsEnded(1)) << log.All();
    ball->DistributeChangedParams();
    strip->Notify(NOTIFY_PAGE_ACTIVE, strip, 1);
    const int32_t source = ball->GetParamValue(KestrelSyncTask::PRESET_IN, 0, KestrelMonitor::SOURCE);
    ASSERT_GE(source, 0);
    ASSERT_LT(source, 3);
    EXPECT_EQ(strip->GetSource(), source);
    EXPECT_EQ(meters(), from(54 + 16 * source));
    const int32_t next = (source + 1) % 3;
    ball->ChangeParamValue(KestrelSyncTask::PRESET_IN, 0, KestrelMonitor::SOURCE, next);
    ball->DistributeChangedParams();
    EXPECT_EQ(strip->GetSource(), next);
    EXPECT_EQ(meters(), from(54 + 16 * next));
}

}  // namespace

}  // namespace KestrelBallTestLocal
