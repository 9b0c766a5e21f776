#include "mainframe/SyncTask.h"

#include "tests/mainframe/FrameLinkFixture.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/sysex/SysEx.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/BeatRunner.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskLinkTestLocal {

using namespace servicetest;
using namespace framelink;
using framelink::Bytes;

TEST_F(FrameLink, ConnectsSignsOnAndAsksForTheSystemFirst)
{
    ASSERT_EQ(m_sim.Command("param 6 127 32 10 77 0 2").rfind("OK", 0), 0u);
    // A frame that signs on at once is walked from 1 to 4 within one pass; the walk never goes back.
    const std::vector<int> walk = RunUntilRunning();
    EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end()));
    EXPECT_EQ(walk.back(), SyncTask::COM_RUNNING);
    Pass();
    const Bytes stage0[] = {
        Message('G', {6, 127, 0, 0, 0, 46}), Message('G', {6, 127, 0, 64, 0, 4}), Message('G', {6, 120, 0, 0, 0, 50}),
        Message('G', {6, 121, 0, 0, 0, 50}), Message('G', {6, 0, 0, 36, 0, 2}),   Message('G', {6, 0, 0, 40, 0, 4}),
        Message('G', {6, 0, 0, 48, 0, 1}),   Message('G', {6, 0, 0, 49, 0, 1}),   Message('G', {6, 0, 0, 50, 0, 2}),
        Message('G', {6, 11, 0, 22, 0, 4}),  Message('O', {0, 0, 0}),             Message('O', {1, 0, 0}),
        Message('E', {6, 0, 0, 0, 1}),
    };
    for (const Bytes& m : stage0) {
        SCOPED_TRACE(Hex(m));
        EXPECT_TRUE(Eventually([&] { return Received(m) >= 1; }, 3000));
    }
    EXPECT_EQ(m_task->GetStage(), 0);
    EXPECT_FALSE(m_task->IsSynchronized());

    // The frame's 0x22 answers reach the mirror (its address, among others).
    char address[32];
    EXPECT_TRUE(Eventually([&] {
        Pass(0);
        return m_task->GetIpAddressText(address, sizeof address) && std::string(address) == "10.77.0.2";
    }, 3000)) << address;
}

TEST_F(FrameLink, UnansweredStageIsReissuedEveryTenSecondsAndPollsRunEvery500ms)
{
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    const Bytes system = Message('E', {6, 0, 0, 0, 1});
    const Bytes clock = Message('G', {6, 0, 0, 36, 0, 2});
    Pass();   // stage 0 issued
    ASSERT_TRUE(Eventually([&] { return Received(system) == 1; }, 3000));
    const int clockPolls = Received(clock);
    for (int i = 0; i < 10000 / 50 - 2; ++i)
        Pass();
    EXPECT_EQ(Received(system), 1) << "not before ten seconds";
    Pass();
    Pass();
    Pass();
    EXPECT_TRUE(Eventually([&] { return Received(system) == 2; }, 3000));
    // About twenty 500 ms polls in those ten seconds (the stage's own request counted apart).
    const int polls = Received(clock) - clockPolls;
    EXPECT_GE(polls, 19);
    EXPECT_LE(polls, 21);
}

TEST_F(FrameLink, StagesZeroToEightThenMeterRequestsEvery800ms)
{
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    Pass();
    Feed(Block(6, FrameMirror::SYSTEM_SIZE));
    EXPECT_EQ(m_task->GetStage(), 1);
    Feed(Block(0, FrameMirror::SCENE_SIZE));
    EXPECT_EQ(m_task->GetStage(), 2);
    // No bank 0, 32 or 64 of each scanned type: the scan jumps and moves on.
    for (uint8_t type : {0, 5, 1}) {
        for (int bank : {0, 32, 64}) {
            const int number = bank * 128 + 1;
            Feed(Message(0x29, {type, static_cast<uint8_t>(number >> 7), static_cast<uint8_t>(number & 0x7F)}));
        }
    }
    EXPECT_EQ(m_task->GetStage(), SyncTask::STAGE_DONE);
    EXPECT_TRUE(m_task->IsSynchronized());
    const Bytes scan[] = {Message('I', {0, 0, 1}), Message('I', {0, 32, 1}), Message('I', {0, 64, 1}),
                          Message('I', {5, 0, 1}), Message('I', {1, 64, 1})};
    for (const Bytes& m : scan) {
        SCOPED_TRACE(Hex(m));
        EXPECT_TRUE(Eventually([&] { return Received(m) >= 1; }, 3000));
    }

    // Nothing is shown: inputs and outputs off (bit 10), algorithm meters of all engines off (11..14).
    const Bytes idle = Message('J', {0x01, 0x78, 0x00});
    Pass();
    ASSERT_TRUE(Eventually([&] { return Received(idle) == 1; }, 3000));
    for (int i = 0; i <= 800 / 50; ++i)
        Pass();
    EXPECT_TRUE(Eventually([&] { return Received(idle) == 2; }, 3000));

    // An input page and engine 2's editor: bits 0, 10 (outputs still off), 7 and 11, 13, 14.
    m_task->RequestPolling(3, true);
    m_task->RequestPolling(10, true);
    Pass();
    EXPECT_TRUE(Eventually([&] { return Received(Message('J', {0x01, 0x59, 0x01})) == 1; }, 3000));
}

TEST_F(FrameLink, ComesBackAfterTheFrameDropsTheLink)
{
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    EXPECT_NE(m_sim.Command("drop midi").rfind("OK", 0), std::string::npos);
    bool fell = Eventually([&] {
        Pass();
        return m_task->GetComState() != SyncTask::COM_RUNNING;
    }, 5000);
    ASSERT_TRUE(fell);
    EXPECT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
}

// The task's own thread on the real clock while the test plays the UI thread: locked reads and
// changes, poll interest, the upload mode and back. Run under the thread sanitizer as well.
TEST(FrameLinkThread, UiCallsMeetTheRunningThread)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim sim;
    ASSERT_TRUE(sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "20"}));
    DeviceBaseBall ball(2, 0, "Sim1_Condor_1");
    {
        HvcomMidi midi(Record(SERVICE_MIDI, sim.Port(1, "midi")), SIM_ADDRESS);
        HvcomMeter meter(Record(SERVICE_METER, sim.Port(1, "meter")), SIM_ADDRESS);
        ball.SetMidiServices(&midi, &meter, nullptr, nullptr);
    }
    auto task = std::make_unique<SyncTask>(&ball);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(Eventually([&] { return task->GetComState() == SyncTask::COM_RUNNING; }, 5000));
    // Running, the link's passes, its meter receiver and its MIDI connection's receiving and
    // sending sleep on the shared beat.
    EXPECT_TRUE(Eventually([&] { return BeatRunner::Shared().Count() == 4; }, 5000));
    for (int i = 0; i < 200; ++i) {
        task->ChangeParamValueLocked(6, 0, 34, i);
        EXPECT_EQ(task->GetParamValueLocked(6, 0, 34), i);
        int32_t value = -1;
        EXPECT_TRUE(task->PeekParamValue(6, 0, 34, value));
        task->RequestPolling(3 + i % 10, i % 2 == 0);
        task->IsSynchronized();
        task->GetMeterValue(13, 0);
        task->GetMeterChangeCount(0, 0);
        std::vector<ParamAddress> changes;
        task->TakeParamChanges(changes);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A call that starts work wakes the sleeping thread without anything else happening.
    ASSERT_TRUE(task->BeginUploadMode());
    EXPECT_TRUE(task->WaitUploadMode());
    EXPECT_EQ(task->GetUploadSubState(), SyncTask::UPLOAD_READY);
    EXPECT_EQ(BeatRunner::Shared().Count(), 0u) << "the thread has its passes back, the meter service is closed";
    EXPECT_TRUE(task->EndUploadMode());
    EXPECT_TRUE(Eventually([&] { return task->GetComState() == SyncTask::COM_RUNNING; }, 5000));
    EXPECT_TRUE(Eventually([&] { return BeatRunner::Shared().Count() == 4; }, 5000));
    task.reset();
    EXPECT_EQ(BeatRunner::Shared().Count(), 0u);
    ball.DestroyServices();
}

// A frame that accepts the connection but never signs on: the link waits 10 s in state 2, starts
// over at state 1 after 500 ms, and runs once the frame signs on again.
TEST(FrameLinkFaults, MissingSignOnRestartsTheLinkAfterTenSeconds)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim sim;
    ASSERT_TRUE(sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "0", "--no-signon"}));
    ClockPump clock(10);   // a sign-on wait on the tick ends quickly
    DeviceBaseBall ball(2, 0, "Sim1_Condor_1");
    {
        HvcomMidi midi(Record(SERVICE_MIDI, sim.Port(1, "midi")), SIM_ADDRESS);
        HvcomMeter meter(Record(SERVICE_METER, sim.Port(1, "meter")), SIM_ADDRESS);
        ball.SetMidiServices(&midi, &meter, nullptr, nullptr);
    }
    auto task = std::make_unique<SyncTask>(&ball);
    task->BeginLink();
    const auto passUntil = [&](int state, int ms) {
        return Eventually([&] {
            task->RunPass();
            return task->GetComState() == state;
        }, ms);
    };
    ASSERT_TRUE(passUntil(SyncTask::COM_SIGN_ON, 3000));
    const uint32_t entered = clock.Now();
    ASSERT_TRUE(passUntil(SyncTask::COM_CONNECT, 20000));
    const uint32_t left = clock.Now() - entered;
    // Seen late by up to the pass that entered state 2, which spent the service's 500 ms sign-on wait.
    EXPECT_GE(left, SyncTask::SIGN_ON_LIMIT_MS - 1000);
    EXPECT_LT(left, SyncTask::SIGN_ON_LIMIT_MS + 1500);

    ASSERT_EQ(sim.Command("signon on").rfind("OK", 0), 0u);
    EXPECT_TRUE(passUntil(SyncTask::COM_RUNNING, 20000));
    task.reset();
    ball.DestroyServices();
}


TEST_F(FrameSimLink, FullSynchronisationFillsTheMirrorAndFlagsOnlyWhatChanges)
{
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    ASSERT_TRUE(Eventually([&] {
        Pass();
        return m_task->IsSynchronized();
    }, 15000));
    EXPECT_EQ(m_task->GetUnitByte(), 5);
    EXPECT_EQ(m_task->GetParamValueLocked(6, 127, 64), 4 * 256 + 30);
    m_sim.Settle();
    for (const char* scan : {"I 0:0", "I 0:1", "I 0:2", "I 0:32", "I 0:33", "I 0:64", "I 5:64", "I 1:64"}) {
        SCOPED_TRACE(scan);
        EXPECT_EQ(m_sim.CountLog({"EV", "midi", scan}), 1);
    }

    std::vector<ParamAddress> changes;
    m_task->TakeParamChanges(changes);
    ASSERT_EQ(m_sim.Command("param 6 0 34 3").rfind("OK", 0), 0u);
    ASSERT_TRUE(Eventually([&] {
        Pass(1);
        m_task->TakeParamChanges(changes);
        return !changes.empty();
    }, 3000));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (ParamAddress{6, 0, 34}));
    EXPECT_EQ(m_task->GetParamValueLocked(6, 0, 34), 3);
}

// Typed while a start-up block is on its way: the frame built that block before it applied the
// write, so the block carries the frame's value of before. The block is read only after the frame
// took the write; the program's value stays, as on the frame.
TEST_F(FrameSimLink, AWriteOutlivesTheBlockAskedForBeforeIt)
{
    ASSERT_EQ(m_sim.Command("label in 3 Kick").rfind("OK", 0), 0u);
    ASSERT_EQ(m_sim.Command("param-quiet 5 1 3 2").rfind("OK", 0), 0u);
    struct Write {
        const char* name;
        uint8_t type, group;
        int32_t first, last;
        const char* text;   // a text, or else `value` into `first`
        int32_t value;
    };
    const struct {
        int stage;
        const char* asked;   // the frame's record of the block's request
        std::vector<Write> writes;
    } reads[] = {
        {0, "E 6:0+1", {{"input 3's label", 6, 23, 0, 19, "Snare", 0}}},
        {1, "E 0:0+1", {{"the scene name", 0, 0, 0, 31, "Late Show", 0}, {"a route", 5, 1, 3, 3, nullptr, 7}}},
    };
    auto frameValue = [&](const Write& w) {
        const std::string reply = m_sim.Command("value " + std::to_string(w.type) + " " + std::to_string(w.group) + " "
                                                + std::to_string(w.first));
        const size_t at = reply.find("value=");
        return at == std::string::npos ? -1 : std::stoi(reply.substr(at + 6));
    };
    auto check = [&](const Write& w) {
        SCOPED_TRACE(w.name);
        if (w.text)
            EXPECT_EQ(m_task->GetParamString(w.type, w.group, w.first, w.last), w.text);
        else
            EXPECT_EQ(m_task->GetParamValueLocked(w.type, w.group, w.first), w.value);
    };
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    for (const auto& read : reads) {
        SCOPED_TRACE(read.asked);
        // The pass that enters the stage asks for the block; none reads its reply until the frame has the writes.
        ASSERT_TRUE(Eventually([&] {
            if (!m_task->IsResyncPending() && m_task->GetStage() == read.stage)
                return true;
            Pass();
            return false;
        }, 5000));
        ASSERT_TRUE(Eventually([&] {
            m_sim.Settle();
            return m_sim.CountLog({"EV", "midi", read.asked}) == 1;
        }, 3000));
        for (const Write& w : read.writes) {
            SCOPED_TRACE(w.name);
            if (w.text)
                m_task->SetParamString(w.type, w.group, w.first, w.last, w.text);
            else
                m_task->ChangeParamValueLocked(w.type, w.group, w.first, w.value);
            const int32_t sent = w.text ? w.text[0] : w.value;
            ASSERT_TRUE(Eventually([&] { return frameValue(w) == sent; }, 3000));
        }
        ASSERT_EQ(m_task->GetStage(), read.stage) << "the block was read before the frame had the writes";
        ASSERT_TRUE(Eventually([&] {
            Pass();
            return m_task->GetStage() > read.stage;
        }, 5000));
        for (const Write& w : read.writes)
            check(w);
    }
    ASSERT_TRUE(Eventually([&] {
        Pass();
        return m_task->IsSynchronized();
    }, 15000));
    for (const auto& read : reads)
        for (const Write& w : read.writes)
            check(w);
}

namespace {

class FrameSimDroppedStage : public FrameSimLink {
protected:
    std::vector<std::string> Options() const override
    {
        auto options = FrameSimLink::Options();
        options.insert(options.end(), {"--drop-stage", "1", "--error-words", "midi"});
        return options;
    }
};

}  // namespace

// The scene reply is lost once: stage 1 is asked again ten seconds later and the sequence ends.
// After the first 'J' the frame breaks its MIDI stream once.
TEST_F(FrameSimDroppedStage, LostReplyIsAskedAgainAndABadFrameIsCounted)
{
    SysLogCapture log;
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    ASSERT_TRUE(Eventually([&] {
        Pass();
        return m_task->GetStage() == 1;
    }, 5000));
    const Bytes scene = Message('E', {0, 0, 0, 0, 1});
    ASSERT_TRUE(Eventually([&] { return Received(scene) == 1; }, 3000));
    for (int i = 0; i < 10000 / 50 - 4; ++i)
        Pass();
    EXPECT_EQ(m_task->GetStage(), 1);
    EXPECT_EQ(Received(scene), 1);
    EXPECT_TRUE(Eventually([&] {
        Pass();
        return m_task->IsSynchronized();
    }, 10000));
    EXPECT_EQ(Received(scene), 2);

    // The broken stream after the first 'J': the MIDI service drops the bad frame and counts it,
    // raising no error word, so the link logs the count and runs on.
    EXPECT_TRUE(Eventually([&] {
        Pass();
        return log.Count("ComMidi format error count: ") > 0;
    }, 5000));
    EXPECT_EQ(m_task->GetComState(), SyncTask::COM_RUNNING);
    EXPECT_TRUE(m_task->IsSynchronized());
}

}  // namespace SyncTaskLinkTestLocal
