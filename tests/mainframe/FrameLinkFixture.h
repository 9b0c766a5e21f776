/*
 * Wires a SyncTask to a simulated frame and lets a test drive it one pass at a time. SetUp starts
 * the simulator, builds the MIDI and meter services on the ports it reports, hands them to the
 * device and begins the link. Pass then runs the task and moves the manual clock, and
 * RunUntilRunning repeats it. Received looks for a message in the simulator's log, while Feed
 * gives one straight to the task's dispatcher. FrameSimLink keeps this course and changes the
 * script and its arguments.
 */
#pragma once
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/sysex/SysEx.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/SyncTask.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace framelink {

using namespace servicetest;
using Bytes = std::vector<uint8_t>;

inline std::string Hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The frame task's link against a simulated frame on 127.0.0.2: the test steps the task's
// passes itself on a manual clock, 50 ms of the clock per pass, as the thread would.
class FrameLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip ends SetUp here, but GoogleTest still calls TearDown, with m_task null.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        // The simulator starts first because the services below need its ports.
        ASSERT_TRUE(m_sim.Start(Options()));
        HvcomMidi midi(Record(SERVICE_MIDI, m_sim.Port(1, "midi")), SIM_ADDRESS);
        HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter")), SIM_ADDRESS);
        m_ball.SetMidiServices(&midi, &meter, nullptr, nullptr);
        m_task = std::make_unique<SyncTask>(&m_ball);
        m_task->BeginLink();
    }
    virtual std::vector<std::string> Options() const
    {
        return {"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "0"};
    }
    void TearDown() override
    {
        // The task goes before the services of the device it was built on, and the simulator stops
        // last.
        m_task.reset();
        m_ball.DestroyServices();
        m_sim.Stop();
    }

    void Pass(uint32_t ms = SyncTask::PASS_MS)
    {
        // The pass runs at the present clock value; the advance is first seen by the next pass.
        m_task->RunPass();
        m_clock.Advance(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));   // the services' tasks move bytes
    }
    // Passes until the link is running; the link states it went through, in order.
    std::vector<int> RunUntilRunning()
    {
        // Holds the state before the first pass, then changes seen between passes. After 400
        // passes it gives up, so a caller must check that the last entry is COM_RUNNING.
        std::vector<int> seen{m_task->GetComState()};
        for (int i = 0; i < 400 && m_task->GetComState() != SyncTask::COM_RUNNING; ++i) {
            Pass();
            if (m_task->GetComState() != seen.back())
                seen.push_back(m_task->GetComState());
        }
        return seen;
    }
    Bytes Message(uint8_t command, const Bytes& payload)
    {
        // The payload goes in unencoded, so its bytes must already be below 0x80.
        Bytes m = {0xF0, 0x00, 0x3C, 0x21, m_task->GetUnitByte(), SysEx::MODEL_MAINFRAME, command};
        m.insert(m.end(), payload.begin(), payload.end());
        m.push_back(0xF7);
        return m;
    }
    int Received(const Bytes& message)
    {
        m_sim.Settle();
        return m_sim.CountLog({"RX", "midi", Hex(message)});
    }
    void Feed(const Bytes& message)
    {
        Mutex::Key key(m_task->GetMutex());
        m_task->DispatchSysEx(message.data(), static_cast<int>(message.size()));
    }
    Bytes Block(uint8_t type, size_t size)
    {
        Bytes out(SysEx::BankDataLength(size));
        // BankData returns the length it wrote, and the buffer is cut to that.
        out.resize(SysEx::BankData(out, {m_task->GetUnitByte(), SysEx::MODEL_MAINFRAME}, type, 0, Bytes(size, 0)));
        return out;
    }

    ScopedManualClock m_clock;
    NetSim m_sim;
    DeviceBaseBall m_ball{2, 0, "Sim1_Condor_1"};
    // Declared last, so it is destroyed before the m_ball it points to.
    std::unique_ptr<SyncTask> m_task;
};

// The simulated frame of tests/sim/frame.py (three banks of 128 presets in each library) in place
// of net_device.py, for this fixture's lifetime.
class FrameSimLink : public FrameLink {
protected:
    void SetUp() override
    {
        const std::string script = (testpaths::SourceDir() / "tests" / "sim" / "frame.py").string();
        if (access(script.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tests/sim/frame.py is not there";
        // The variable is set just around the base SetUp, so that later fixtures in this process
        // do not pick up this script. A skip or failed assertion in there returns here, so
        // unsetenv still runs.
        setenv("HELM_NET_SIM", script.c_str(), 1);
        FrameLink::SetUp();
        unsetenv("HELM_NET_SIM");
    }
    std::vector<std::string> Options() const override
    {
        return {"--bind", "127.0.0.2", "--disc-port", "0", "--sysex-id", "5", "--version", "4.30", "--meter-ms", "0"};
    }
};

}  // namespace framelink
