#pragma once
// A unit whose meter engines 2 and 3 run the units' loudness editor (the Heron's and Plover's
// engines 3 and 4, the Kestrel's M1 and M2), on a headless screen: values and meters as the unit
// reports them, tabs pressed, engines shown.
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/loudness/UnitGaugeBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

namespace unitgauge {

constexpr int32_t kBases[] = {192, 255};   // meter engines 3 and 4

// `Ball` named `name`, its meter engines on algorithm `algorithm` with `Editor`s on `group`, the
// engines' ids from `bases`.
template <typename Ball, typename Editor>
class Fixture : public ::testing::Test {
protected:
    Fixture(const char* name, int32_t algorithm, uint8_t group, const int32_t (&bases)[2] = kBases)
        : ball(0, name), m_algorithm(algorithm), m_group(group), m_bases{bases[0], bases[1]}
    {
    }

    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 660, 730, 0, true, nullptr));
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
        for (int e : {2, 3}) {
            ball.SetEngineAlgorithm(e, m_algorithm);
            ASSERT_NE(Of(e), nullptr);
        }
    }
    void TearDown() override
    {
        ball.Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    Editor* Of(int engine) { return dynamic_cast<Editor*>(ball.GetEditor(engine)); }
    AvocetSyncTask* Task() { return dynamic_cast<AvocetSyncTask*>(ball.GetSyncTask()); }
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        {
            Mutex::Key key(Task()->GetMutex());
            Task()->SetParamValue(type, group, id, value);
        }
        ball.DistributeChangedParams();
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    // A parameter of meter engine `engine`'s loudness group by its offset from the engine's base.
    void Own(int engine, int32_t offset, int32_t value)
    {
        Report(static_cast<uint8_t>(3 + engine), m_group, m_bases[engine - 2] + offset, value);
    }
    // A meter of engine `engine`'s module as the unit reports it (the tick comes with DeviceData).
    void Meter(int engine, int meter, int32_t value)
    {
        Mutex::Key key(Task()->GetMutex());
        Task()->SetMeterValue(3 + engine, meter, value);
    }
    void DeviceData() { root.Notify(NOTIFY_DEVICE_DATA, nullptr, 0); }
    // The page tab `tab` of engine `engine`'s editor is pressed.
    void Press(int engine, int32_t tab)
    {
        Editor* editor = Of(engine);
        editor->Notify(NOTIFY_ACTIVATED, &editor->PageAt(tab - Editor::TAB_MAIN)->Tab(), 0);
    }
    void ShowEngine(int engine) { ball.ShowPage(AvocetUnitEnginePage::FIRST_PAGE_ID + engine); }
    AvocetUnitEnginePage& EnginePage(int engine)
    {
        if constexpr (requires { ball.GetEnginePageOf(engine); })
            return ball.GetEnginePageOf(engine);
        else
            return ball.GetMeterPage(engine);
    }
    // Under the GPI lock, engine 3's editor tabs: Reset shows on Stats and Radar, which keep the
    // engine page's cover off; Main and Setup let it cover the page.
    void TabsUnderTheGpiLock()
    {
        ShowEngine(2);
        System(Of(2)->GetFamily().remoteLock, 1);
        AvocetUnitEnginePage& page = EnginePage(2);
        const struct { int32_t tab; bool reset, covered; } cases[] = {
            {Editor::TAB_MAIN, false, true},
            {Editor::TAB_STATS, true, false},
            {Editor::TAB_SETUP, false, true},
            {Editor::TAB_RADAR, true, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tab);
            Press(2, c.tab);
            EXPECT_EQ(Of(2)->ShownPage(), c.tab - Editor::TAB_MAIN);
            EXPECT_EQ(Of(2)->ResetButton().IsVisible(), c.reset);
            EXPECT_EQ(page.IsCovered(), c.covered);
        }
    }

    UiHostHeadless screen{660, 730};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    Ball ball;

private:
    int32_t m_algorithm;
    uint8_t m_group;
    int32_t m_bases[2];
};

}  // namespace unitgauge
