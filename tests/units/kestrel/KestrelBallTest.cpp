#include "units/kestrel/KestrelBall.h"

#include "device/AlgoBall.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelBallTestLocal {

namespace {

class KestrelBallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    void Bind(int32_t startPage = 0)
    {
        if (ball)
            ball->Shutdown();
        deviceHost.startPage = startPage;
        ball = std::make_unique<KestrelBall>(0, "0001_Kestrel_1");
        ASSERT_TRUE(ball->Create(&root));
    }
    // The unit reports a value: stored and marked as the link's replies are.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<KestrelBall> ball;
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
        FlipPageBall* page = ball->PageOf(t.id);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tab().Text(0), t.text);
        EXPECT_EQ(page->Tab().GetRect().left + 4, t.x);
        EXPECT_EQ(page->Tab().IsVisible(), t.shown);
        EXPECT_EQ(page->GetRect(), UiRect(0, 62, 640, 438));
    }
    EXPECT_EQ(ball->GetEngineCount(), 4);
    EXPECT_EQ(ball->GetTypeName(), "Kestrel");
}

// A tab shows its page and takes the fader selector away; "M2" selects the second meter's engine.
TEST_F(KestrelBallTest, TabsShowTheirPages)
{
    Bind(3);
    for (int32_t id : {1007, 1000, 1001, 1003, 1002, 1007, 1007}) {
        SCOPED_TRACE(id);
        ball->Notify(NOTIFY_ACTIVATED, &ball->PageOf(id)->Tab(), 0);
        EXPECT_TRUE(ball->IsPageShown(id));
        EXPECT_FALSE(ball->IsPageShown(KestrelBall::M1_PAGE_ID));
        EXPECT_EQ(ball->GetSelectedEngine(), id == 1007 ? 3 : 0);
        EXPECT_FALSE(ball->GetFaderSelector().IsEnabled());
    }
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

}  // namespace

}  // namespace KestrelBallTestLocal
