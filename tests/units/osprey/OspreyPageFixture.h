#pragma once
// An Osprey device ball on a headless screen whose writes, controller values and unit reports the
// Osprey page tests see; the ball starts on its "Frame" page, shown as the shell shows a slot.
#include "tests/device/avocet/UnitPageFixture.h"
#include "ui/UiNotify.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreySyncTask.h"

namespace ospreytest {

using RecordingOsprey = avocettest::RecordingUnitBall<OspreyBall>;

class OspreyPageTest : public avocettest::UnitPageTest<OspreyBall> {
protected:
    OspreyPageTest() : UnitPageTest("0001_Osprey_1") {}
    void SetUp() override
    {
        UnitPageTest::SetUp();
        ball.Notify(NOTIFY_PAGE_ACTIVE, &root, 1);
    }
    // The unit's board and software: 16 channels on an AES board with software above 1.7.0.
    void Configure(int32_t board, bool newer)
    {
        ball.GetSystemGroup().AddIOParams(board);   // as a finished reading does
        System(OspreySyncTask::BOARD, board);
        System(OspreySyncTask::SOFTWARE, newer ? OspreyBall::NEWER_SOFTWARE + 1 : 0x010600);
        Distribute();
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
    }
};

}  // namespace ospreytest
