#pragma once
// A Kestrel device ball on the test screen, on a clock of the test's own, whose writes and fader
// overrides its page tests see, and the unit's reports stored as the link stores its replies.
#include "comm/sync/FaderAssignment.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/TickClock.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <gtest/gtest.h>

namespace kestreltest {

using RecordingKestrel = avocettest::RecordingUnitBall<KestrelBall>;

class KestrelPageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        root.Resize(660, 730);   // the window of six fader strips
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
    }
    void TearDown() override
    {
        ball.Shutdown();
        KitTest::TearDown();
    }
    // Stored and marked; the ball's next distribution spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        KestrelSyncTask* task = ball.GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    void Out(int32_t id, int32_t value) { Report(4, 0, id, value); }
    KestrelSystemPage& Frame() { return ball.GetFramePage(); }
    void ShowFrame()
    {
        ball.ShowPage(KestrelBall::MAIN_PAGE_ID);
        ball.ShowPage(KestrelBall::SYSTEM_PAGE_ID);
    }
    void PressTab(FlipPageBall& page) { page.Tab().SendNotify(NOTIFY_ACTIVATED, 0); }
    bool Overridden(int fader)
    {
        FaderAssignment a;
        return ball.GetFaderOverride(fader, a);
    }
    FaderAssignment Override(int fader)
    {
        FaderAssignment a;
        EXPECT_TRUE(ball.GetFaderOverride(fader, a)) << "fader " << fader;
        return a;
    }

    ScopedManualClock clock{100000};
    uint32_t ticks = 0;
    devtest::FakeDeviceHost deviceHost;
    RecordingKestrel ball{0, "0001_Kestrel_1"};
};

}   // namespace kestreltest
