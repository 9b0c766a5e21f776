// Several simulated frames (tests/sim/frame.py) in a network of the test's own, each sending its
// meters to the program's one meter port, each linked by a task of its own; the passes and their
// waits are stepped as the threads run them, on the manual clock; the frames' meter bursts come
// when the test asks for them.
#include "mainframe/SyncTask.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/FrameMirror.h"
#include "platform/posix/TimeStamp.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskSeveralFramesTestLocal {

using namespace servicetest;

namespace {

constexpr uint32_t FIRST_FRAME = 0x0A4D0002;   // 10.77.0.2; the next frames follow it
constexpr int INPUT_PAGE = 3;                  // poll interest that selects the input meters (kind 0)
constexpr uint32_t STEP_MS = 45;               // of the clock between a pass and its wait: under the 100 ms re-logon gap
constexpr uint32_t FRESH_MS = 1000;            // a frame whose last meters lie further back holds the clock
const char* const RELOGGED = "reestablishing meter service after timeout";

class Frames {
public:
    explicit Frames(int count) : m_count(count) {}
    ~Frames()
    {
        m_tasks.clear();
        for (auto& ball : m_balls)
            ball->DestroyServices();
        m_sim.Stop();
    }

    bool Start()
    {
        const std::string script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        setenv("HELM_NET_SIM", script.c_str(), 1);
        // Meters go to port 5017 of the program, and the discovery replies say so (flags bit 0); the
        // frames send them only when the test asks ("meter-burst"). Keepalives every 20 ms: the
        // steps move the clock faster than real time, and a frame 5 s of the clock quiet is lost.
        const bool started = m_sim.Start({"--bind", "10.77.0.2", "--count", std::to_string(m_count), "--disc-port", "0",
                                          "--sysex-id", "5", "--banks", "0", "--bank-size", "1", "--meter-ms", "0",
                                          "--keepalive-ms", "20"});
        unsetenv("HELM_NET_SIM");
        if (!started)
            return false;
        for (int i = 0; i < m_count; ++i) {
            const uint32_t address = FIRST_FRAME + static_cast<uint32_t>(i);
            HvcomMidi midi(Record(SERVICE_MIDI, m_sim.Port(i + 1, "midi")), address);
            HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(i + 1, "meter"), 1), address);
            auto ball = std::make_unique<DeviceBaseBall>(2, i, ("Sim_Condor_" + std::to_string(i + 1)).c_str());
            ball->SetMidiServices(&midi, &meter, nullptr, nullptr);
            m_tasks.push_back(std::make_unique<SyncTask>(ball.get()));
            m_tasks.back()->BeginLink();
            m_balls.push_back(std::move(ball));
        }
        return true;
    }

    // One pass of every task, the clock moved on (unless `hold`), then every task's wait, side by
    // side as the tasks' own threads run them. Each wait takes what has arrived (a meter burst
    // first) and ends, woken, instead of sitting out the rest of the real-time beat.
    void Step(bool hold = false)
    {
        for (auto& task : m_tasks)
            task->RunPass();
        if (!hold)
            m_clock.Advance(STEP_MS);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));   // the services' tasks move bytes
        std::vector<std::thread> waits;
        for (auto& task : m_tasks) {
            task->Wake();
            waits.emplace_back([&task] { task->WaitAfterPass(); });
        }
        for (auto& wait : waits)
            wait.join();
    }
    bool StepUntil(const std::function<bool(SyncTask&)>& done, int ms = 20000)
    {
        return Eventually([&] {
            Step();
            for (auto& task : m_tasks)
                if (!done(*task))
                    return false;
            return true;
        }, ms);
    }

    // Every link running and synchronised, the frames' clocks locked (meters are read only then)
    // and the input meters asked for.
    bool Synchronise()
    {
        if (!StepUntil([](SyncTask& t) { return t.GetComState() == SyncTask::COM_RUNNING && t.IsSynchronized(); }))
            return false;
        if (m_sim.Command("param 6 0 36 2").rfind("OK", 0) != 0)
            return false;
        for (auto& task : m_tasks)
            task->RequestPolling(INPUT_PAGE, true);
        return StepUntil([](SyncTask& t) { return t.GetParamValueLocked(6, 0, FrameMirror::ID_CLOCK_LOCKED) == 2; });
    }

    // Runs `ms` of the clock in steps; in each, every frame sends one meter burst and the clock
    // moves on until every task has taken it. A task whose meters lie FRESH_MS behind holds the
    // clock until they come (or 20 s of real time pass), so a slow machine never looks like meter
    // silence. Answers which frames missed a burst.
    std::vector<bool> RunWithBursts(uint32_t ms)
    {
        std::vector<bool> missed(m_tasks.size(), false);
        const uint32_t end = TickClock::NowMs() + ms;
        while (TickClock::NowMs() < end) {
            const uint32_t asked = TickClock::NowMs();
            if (m_sim.Command("meter-burst").rfind("OK", 0) != 0)
                return std::vector<bool>(m_tasks.size(), true);
            const auto taken = [&](size_t i) {
                return TimeStamp(m_tasks[i]->GetLastMeterMs()).IsAfter(TimeStamp(asked));
            };
            Step();
            const bool all = Eventually([&] {
                bool done = true, late = false;
                for (size_t i = 0; i < m_tasks.size(); ++i) {
                    done = done && taken(i);
                    late = late || TickClock::NowMs() - m_tasks[i]->GetLastMeterMs() >= FRESH_MS;
                }
                if (!done)
                    Step(late);
                return done;
            }, 20000);
            if (!all) {
                for (size_t i = 0; i < m_tasks.size(); ++i)
                    missed[i] = !taken(i);
                return missed;
            }
        }
        return missed;
    }

    SyncTask& Task(int i) { return *m_tasks[static_cast<size_t>(i)]; }
    int Logons(int frame)
    {
        m_sim.Settle();
        return m_sim.CountLog({"EV " + std::to_string(frame + 1) + " meter logon "});
    }

private:
    int m_count;
    ScopedManualClock m_clock;
    NetSim m_sim;
    std::vector<std::unique_ptr<DeviceBaseBall>> m_balls;
    std::vector<std::unique_ptr<SyncTask>> m_tasks;
};

}  // namespace

// Every frame's meters arrive through the one meter port, and none is logged on again for meter
// silence.
TEST(SyncTaskSeveralFrames, EachFrameTakesItsOwnMetersFromTheSharedPort)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator is not there";
    for (const int count : {2, 4}) {
        SCOPED_TRACE(std::to_string(count) + " frames");
        SysLogCapture log;
        Frames frames(count);
        ASSERT_TRUE(frames.Start());
        ASSERT_TRUE(frames.Synchronise());
        const std::vector<bool> missed = frames.RunWithBursts(15000);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            EXPECT_FALSE(missed[static_cast<size_t>(i)]) << "its meters did not arrive";
            EXPECT_GT(frames.Task(i).GetMeterValue(0, 0), FrameMeterStore::DECAY_FLOOR);
            EXPECT_EQ(frames.Logons(i), 1);
            EXPECT_EQ(frames.Task(i).GetComState(), SyncTask::COM_RUNNING);
        }
        EXPECT_EQ(log.Count(RELOGGED), 0u);
        EXPECT_EQ(log.Count("ERROR: SyncTask"), 0u) << log.All();
    }
}

}  // namespace SyncTaskSeveralFramesTestLocal
