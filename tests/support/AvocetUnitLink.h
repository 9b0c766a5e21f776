#pragma once
// A unit family's link against its simulated unit (tests/sim/avocet_unit.py --family FAMILY) on
// 127.0.0.2, on the manual clock: the simulator, the two HvMsg services, a device ball and the task.
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetSyncTask.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace avocetmodel {

// The output of a command of a simulator model (tests/sim/<script>), line by line.
inline std::vector<std::string> ModelLines(const std::string& script, const std::string& arguments)
{
    const std::string model = (testpaths::SourceDir() / ("tests/sim/" + script)).string();
    std::vector<std::string> lines;
    FILE* pipe = popen(("/usr/bin/python3 -B '" + model + "' " + arguments).c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

// The hex of each frame of a model's request lines ("... | words | hex").
inline std::vector<std::string> ModelFrames(const std::vector<std::string>& lines)
{
    std::vector<std::string> frames;
    for (const std::string& line : lines)
        frames.push_back(line.substr(line.rfind("| ") + 2));
    return frames;
}

// The HvMsg requests a simulator received, as frame hex, keepalives left out.
inline std::vector<std::string> ReceivedFrames(NetSim& unit)
{
    unit.Settle();
    std::string stream;
    for (const std::string& line : unit.LogLines()) {
        std::istringstream in(line);
        std::string ms, direction, device, service, hex;
        if (in >> ms >> direction >> device >> service >> hex && direction == "RX" && service == "hvmsg")
            stream += hex;
    }
    std::vector<std::string> frames;
    for (size_t at = 0; at + 8 <= stream.size();) {
        const size_t bytes = std::stoul(stream.substr(at + 4, 4), nullptr, 16);
        if (at + 8 + 2 * bytes > stream.size())
            break;
        const std::string frame = stream.substr(at, 8 + 2 * bytes);
        if (bytes >= 4 && frame.substr(8, 8) != "00000000")
            frames.push_back(frame);
        at += 8 + 2 * bytes;
    }
    return frames;
}

}  // namespace avocetmodel

// A device ball's way to its simulated unit, on the manual clock: the clock, the log, the sync
// host, the unit's simulator and the two HvMsg services the ball reaches it through.
struct SimulatedUnitLink {
    // Starts the simulated unit of `family` on 127.0.0.2 with `extra` options after the link tests'
    // own (meters back to the log-on's port, keepalives every 100 ms, meters every 50 ms), makes
    // its two services and hands them to `ball`.
    void StartSimulatedUnit(const std::string& family, const std::vector<std::string>& extra, DeviceBaseBall& ball)
    {
        std::vector<std::string> options = {"--family", family, "--bind", "127.0.0.2", "--disc-port", "0", "--port", "0",
                                            "--meter-port", "0", "--meter-flags", "0", "--keepalive-ms", "100",
                                            "--meter-ms", "50"};
        options.insert(options.end(), extra.begin(), extra.end());
        sim.UseScript("avocet_unit.py");
        ASSERT_TRUE(sim.Start(options));
        control = std::make_unique<HvcomHvMsg>(servicetest::Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")),
                                               servicetest::SIM_ADDRESS);
        meter = std::make_unique<HvcomHvMsgMeter>(servicetest::Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")),
                                                  servicetest::SIM_ADDRESS);
        ball.SetHvMsgServices(control.get(), meter.get(), nullptr);
    }
    // Moves time on in steps of `step`, seen by the task's thread `tid`, the ball spreading the
    // changes (and `seen` looking at it) before each, until `done`, at most `ms`.
    bool PassSpreading(DeviceBaseBall& ball, pid_t tid, const std::function<bool()>& done, uint32_t ms, uint32_t step,
                       const std::function<void()>& seen = {})
    {
        for (uint32_t t = 0; t <= ms; t += step) {
            ball.DistributeChangedParams();
            if (seen)
                seen();
            if (done())
                return true;
            clock.AdvanceSeenBy(tid, step, step);
        }
        return done();
    }

    WatchedClock clock;
    SysLogCapture log;
    synctest::FakeHost host;
    NetSim sim;
    std::unique_ptr<HvcomHvMsg> control;
    std::unique_ptr<HvcomHvMsgMeter> meter;
};

template <class Task>
class AvocetUnitLink : public ::testing::Test, protected SimulatedUnitLink {
protected:
    AvocetUnitLink(int deviceType, const char* family, const char* name) : ball(deviceType, 0, name), m_family(family) {}

    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
    }
    void TearDown() override
    {
        if (task)
            task->Stop();
        task.reset();
        sim.Stop();
    }

    void StartUnit(const std::vector<std::string>& extra = {})
    {
        StartSimulatedUnit(m_family, extra, ball);
        if (HasFatalFailure())
            return;
        task = std::make_unique<Task>(&ball);
        ASSERT_TRUE(task->Start());
        ASSERT_TRUE(WaitFor([&] { return task->GetThreadId() != 0; }));
    }

    void Pass(uint32_t ms, uint32_t step = 500)
    {
        const pid_t tid = static_cast<pid_t>(task->GetThreadId());
        if (wakePasses)
            clock.AdvanceWokenBy(tid, ms, step, [this] { task->Wake(); });
        else
            clock.AdvanceSeenBy(tid, ms, step);
    }
    // Moves time on in steps of `step` until `done`, at most `ms`.
    bool PassUntil(const std::function<bool()>& done, uint32_t ms = 60000, uint32_t step = 100)
    {
        for (uint32_t t = 0; t <= ms; t += step) {
            if (done())
                return true;
            Pass(step, step);
        }
        return done();
    }
    // Moves time on until the link runs and the reading is done.
    bool PassUntilDone(uint32_t ms = 60000, uint32_t step = 100)
    {
        return PassUntil([&] { return task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING && task->IsRequestDone(); },
                         ms, step);
    }
    int32_t Value(uint8_t type, uint8_t group, int32_t id) { return task->GetParamValueLocked(type, group, id); }

    // The HvMsg requests a simulator received, as frame hex, keepalives left out.
    static std::vector<std::string> ReceivedBy(NetSim& unit) { return avocetmodel::ReceivedFrames(unit); }
    std::vector<std::string> Received() { return ReceivedBy(sim); }

    // A module the unit never answers: its read goes out three times 10 s apart, then the reading
    // ends with `stage` as its failed stage and the task blocked: a change of (type, group, id) sends nothing.
    void ExpectRetriedThenBlocked(const std::string& read, int32_t stage, uint8_t type, uint8_t group, int32_t id)
    {
        ASSERT_TRUE(PassUntil([&] { return CountReceived(read) == 1; })) << log.All();
        Pass(9500);
        EXPECT_EQ(CountReceived(read), 1u);
        Pass(500);
        EXPECT_TRUE(WaitFor([&] { return CountReceived(read) == 2u; }, 5000));
        Pass(10000);
        EXPECT_TRUE(WaitFor([&] { return CountReceived(read) == 3u; }, 5000));
        EXPECT_FALSE(task->IsBlocked());
        Pass(10000);
        EXPECT_EQ(CountReceived(read), 3u);
        EXPECT_EQ(task->GetRetrievalError(), stage);
        EXPECT_TRUE(task->IsBlocked());
        EXPECT_TRUE(task->IsRequestDone());
        const size_t before = Received().size();
        task->ChangeParamValueLocked(type, group, id, 5);
        Pass(1000);
        EXPECT_EQ(Received().size(), before);
    }

    // A preset command (a, b, c, d: type, id, number, command) or a bank command (bank, type,
    // number, command, text), and the line the unit logs when it took it.
    struct UnitCommand {
        const char* name;
        bool bank;
        int a, b, c, d;
        const char* text;
        const char* seen;
    };
    void ExpectCommandsSeen(std::span<const UnitCommand> commands)
    {
        for (const UnitCommand& c : commands) {
            SCOPED_TRACE(c.name);
            if (c.bank)
                task->UIBankCommand(c.a, c.b, c.c, c.d, c.text);
            else
                task->UIPresetCommand(c.a, c.b, c.c, c.d);
            EXPECT_FALSE(sim.WaitForLog({c.seen}, 5000).empty()) << c.seen;
        }
    }
    size_t CountReceived(const std::string& frame)
    {
        size_t n = 0;
        for (const std::string& f : Received())
            n += f == frame;
        return n;
    }

    // Pass wakes the task for each step's pass instead of waiting for its beat (AdvanceWokenBy).
    bool wakePasses = false;
    DeviceBaseBall ball;
    std::unique_ptr<Task> task;

private:
    std::string m_family;
};
