#include "units/osprey/OspreyEnginePage.h"

#include "device/avocet/AvocetAlgoNoneBall.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "units/osprey/DeviceAlgoSpinelBall.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreySyncTask.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyEnginePageTestLocal {

namespace {

class OspreyEnginePageTest : public avocettest::UnitBallFixture<OspreyBall> {
protected:
    OspreyEnginePageTest() : UnitBallFixture("0001_Osprey_1") {}
};

// Algorithm 1 puts the Spinel's editor on the page with the Bypass button on its "Bypass"; 0 the
// empty editor; any other algorithm leaves the page without one.
TEST_F(OspreyEnginePageTest, TheAlgorithmPicksTheEditorAndTheBypass)
{
    const struct { const char* name; int engine; int32_t algorithm; bool spinel, none, bypass; } cases[] = {
        { "E1 Spinel from the start", 0, 1, true, false, true },
        { "E2 empty", 1, 0, false, true, false },
        { "E2 algorithm 2", 1, 2, false, false, false },
        { "E2 Spinel again", 1, 1, true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetEngineAlgorithm(c.engine, c.algorithm);
        OspreyEnginePage& page = ball->GetEnginePageOf(c.engine);
        EXPECT_EQ(dynamic_cast<DeviceAlgoSpinelBall*>(page.GetEditor()) != nullptr, c.spinel);
        EXPECT_EQ(dynamic_cast<AvocetAlgoNoneBall*>(page.GetEditor()) != nullptr, c.none);
        EXPECT_EQ(page.IsBypassShown(), c.bypass);
        if (!c.bypass)
            continue;
        ASSERT_NE(page.GetStateButton().GetParam(), nullptr);
        EXPECT_EQ(page.GetStateButton().GetParam()->GetId(), c.engine == 0 ? 332 : 421);
        EXPECT_EQ(page.GetStateButton().Text(0), "Bypass");
    }
}

// 2046 covers both engine pages and makes their Bypass buttons inactive; cleared, all comes back.
TEST_F(OspreyEnginePageTest, TheRemoteLockCoversBothPagesAndStopsBypass)
{
    for (int32_t lock : {1, 0, 1, 0}) {
        SCOPED_TRACE(lock);
        Report(0, 1, OspreySyncTask::REMOTE_LOCK, lock);
        for (int e = 0; e < 2; ++e) {
            OspreyEnginePage& page = ball->GetEnginePageOf(e);
            EXPECT_EQ(page.IsCovered(), lock != 0) << e;
            EXPECT_EQ(page.GetCover().Width(), 372);
            EXPECT_EQ(page.GetStateButton().IsInactive(), lock != 0) << e;
        }
    }
}

}  // namespace

}  // namespace OspreyEnginePageTestLocal
