// Each unit family's engine follows the algorithm the unit itself switches to: the simulated unit
// (tests/sim/avocet_unit.py --family FAMILY, on 127.0.0.2, on the manual clock) changes its
// algorithm word, and the ball's engine page and its mirror follow, through the link's own replies.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/ui/widgets/KitFixture.h"
#include "units/heron/HeronBall.h"
#include "units/ibis/IbisBall.h"
#include "units/kestrel/KestrelBall.h"
#include "units/osprey/OspreyBall.h"
#include "units/plover/PloverBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UnitAlgorithmTestLocal {

namespace {

// One change the unit makes: its control command, then the algorithm word the mirror holds and the
// algorithm the engine page shows.
struct Step {
    const char* command;
    int32_t word, page;
};

struct FamilyCase {
    const char* family;
    std::function<std::unique_ptr<AvocetUnitBall>(UiBall*)> make;   // the ball, made on the root
    std::function<int32_t(AvocetUnitBall&)> shown;   // the algorithm the watched engine's page shows
    int engine;      // the engine whose page is watched
    uint8_t type;    // its preset type
    int32_t id;      // its algorithm word (general group)
    std::vector<Step> steps;
};

constexpr uint8_t GENERAL = 9;

class UnitAlgorithmTest : public KitTest, protected SimulatedUnitLink {
protected:
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        KitTest::SetUp();
        root.Resize(640, 480);
    }
    void TearDown() override
    {
        Stop();
        KitTest::TearDown();
    }
    void Stop()
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        control.reset();
        meter.reset();
        sim.Stop();
    }
    void StartUnit(const FamilyCase& c)
    {
        ball = c.make(&root);
        ASSERT_TRUE(ball);
        StartSimulatedUnit(c.family, {}, *ball);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitFor([&] { return ball->GetAvocetTask()->GetThreadId() != 0; }));
    }
    // Moves time on in steps, the ball spreading the changes after each, until `done`.
    bool PassUntil(const std::function<bool()>& done, uint32_t ms = 60000, uint32_t step = 100)
    {
        return PassSpreading(*ball, static_cast<pid_t>(ball->GetAvocetTask()->GetThreadId()), done, ms, step);
    }
    // A family's ball made on the root (its own Create, which starts its task).
    template <class Ball>
    static std::function<std::unique_ptr<AvocetUnitBall>(UiBall*)> Make(const char* name)
    {
        return [name](UiBall* parent) -> std::unique_ptr<AvocetUnitBall> {
            auto made = std::make_unique<Ball>(0, name);
            if (!made->Create(parent))
                return nullptr;
            return made;
        };
    }
    // The page of a family's engine `engine`, as the family's ball names it.
    template <class Ball>
    static std::function<int32_t(AvocetUnitBall&)> PageOf(int engine)
    {
        return [engine](AvocetUnitBall& b) { return static_cast<Ball&>(b).GetEnginePageOf(engine).GetAlgorithm(); };
    }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<AvocetUnitBall> ball;
};

// The Osprey files the unit's engine reply under the algorithm it held: a switch away from an
// algorithm, and one from an algorithm without an editor (2) back to the Spinel, still reach the
// page. The Ibis runs the Chert on every engine and keeps its editor whatever the word says.
TEST_F(UnitAlgorithmTest, TheEnginePageFollowsTheAlgorithmTheUnitSwitchesTo)
{
    const FamilyCase cases[] = {
        { "heron", Make<HeronBall>("0001_Heron_1"), PageOf<HeronBall>(0), 0, 3, 343,
          { {"heron-algorithm 1 none", 0, 0}, {"heron-algorithm 1 hessonite", 3, 3},
            {"heron-algorithm 1 hematite", 1, 1} } },
        { "plover", Make<PloverBall>("0001_Plover_1"), PageOf<PloverBall>(0), 0, 3, 343,
          { {"plover-algorithm 1 none", 0, 0}, {"plover-algorithm 1 kyanite", 7, 7},
            {"plover-algorithm 1 cobalt", 4, 4} } },
        { "ibis", Make<IbisBall>("0001_Ibis_1"), PageOf<IbisBall>(0), 0, 3, 286,
          { {"ibis-set 286 0", 0, 8}, {"ibis-set 286 8", 8, 8} } },
        { "kestrel", Make<KestrelBall>("0001_Kestrel_1"),
          [](AvocetUnitBall& b) { return static_cast<KestrelBall&>(b).GetMeterPage(2).GetAlgorithm(); }, 2, 5, 391,
          { {"kestrel-set 391 0", 0, 0}, {"kestrel-set 391 6", 6, 6} } },
        { "osprey", Make<OspreyBall>("0001_Osprey_1"), PageOf<OspreyBall>(0), 0, 3, 323,
          { {"osprey-algorithm 1 none", 0, 0}, {"osprey-algorithm 1 2", 2, 2}, {"osprey-algorithm 1 spinel", 1, 1},
            {"osprey-algorithm 1 2", 2, 2}, {"osprey-algorithm 1 none", 0, 0} } },
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.family);
        ASSERT_NO_FATAL_FAILURE(StartUnit(c));
        ASSERT_TRUE(PassUntil([&] { return ball->GetAvocetTask()->IsRequestDone(); })) << log.All();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.command);
            ASSERT_EQ(sim.Command(s.command).rfind("OK", 0), 0u);
            EXPECT_TRUE(PassUntil([&] {
                return ball->GetAvocetTask()->GetParamValueLocked(c.type, GENERAL, c.id) == s.word
                       && c.shown(*ball) == s.page;
            }, 5000)) << "word " << ball->GetAvocetTask()->GetParamValueLocked(c.type, GENERAL, c.id) << ", page "
                      << c.shown(*ball) << "\n" << log.All();
        }
        Stop();
    }
}

}  // namespace

}  // namespace UnitAlgorithmTestLocal
