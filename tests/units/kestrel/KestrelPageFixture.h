#pragma once
// A Kestrel device ball on the test screen, on a clock of the test's own, whose writes and fader
// overrides its page tests see, and the unit's reports stored as the link stores its replies.
#include "tests/device/avocet/UnitPageFixture.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"

namespace kestreltest {

using RecordingKestrel = avocettest::RecordingUnitBall<KestrelBall>;

class KestrelPageTest : public avocettest::UnitPageClockTest<KestrelBall> {
protected:
    KestrelPageTest() : UnitPageClockTest("0001_Kestrel_1") {}
    void Out(int32_t id, int32_t value) { Report(4, 0, id, value); }
    // The unit's report, spread at once.
    void SystemNow(int32_t id, int32_t value)
    {
        System(id, value);
        Distribute();
    }
    void OutNow(int32_t id, int32_t value)
    {
        Out(id, value);
        Distribute();
    }
    KestrelSystemPage& Frame() { return ball.GetFramePage(); }
    void ShowFrame() { ShowFrameAfter(KestrelBall::MAIN_PAGE_ID); }
};

}   // namespace kestreltest
