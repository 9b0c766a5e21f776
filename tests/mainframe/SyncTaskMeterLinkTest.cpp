// The frame task's meter link against the simulated frame (tests/sim/frame.py) when meters stop or
// never come: passes and their waits stepped as the thread runs them, on the manual clock.
#include "mainframe/SyncTask.h"

#include "mainframe/FrameMeterStore.h"
#include "mainframe/FrameMirror.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/mainframe/FrameLinkFixture.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskMeterLinkTestLocal {

using namespace servicetest;
using namespace framelink;

namespace {

constexpr int INPUT_PAGE = 3;        // poll interest that selects the input meters (kind 0)
constexpr uint32_t STEP_MS = 45;     // of the clock between a pass and its wait: under the 100 ms re-logon gap
const char* const RELOGGED = "reestablishing meter service after timeout";

class FrameMeterLink : public FrameSimLink {
protected:
    std::vector<std::string> Options() const override
    {
        // Meter port 0: the frame answers the log-on's own port, the test's ephemeral one.
        // Keepalives every 20 ms: the passes step the clock several times faster than real time,
        // and the link counts a frame lost after 5 s of the clock without a word from it.
        auto options = FrameSimLink::Options();
        options.insert(options.end(), {"--banks", "0", "--bank-size", "1", "--meter-ms", "20", "--meter-port", "0",
                                       "--keepalive-ms", "20"});
        return options;
    }
    // One pass of the thread and the wait after it; the clock moves STEP_MS in between. The wait
    // takes what has arrived (a meter burst first) and ends, instead of sitting out the rest of
    // the real-time beat: the short sleep before it lets the services' tasks move the bytes.
    void ThreadPass()
    {
        m_task->RunPass();
        m_clock.Advance(STEP_MS);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_task->Wake();
        m_task->WaitAfterPass();
    }
    bool ThreadPassUntil(const std::function<bool()>& done, int ms = 5000)
    {
        return Eventually([&] {
            ThreadPass();
            return done();
        }, ms);
    }
    void Synchronise()
    {
        ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
        ASSERT_TRUE(ThreadPassUntil([&] { return m_task->IsSynchronized(); }, 15000));
        m_task->RequestPolling(INPUT_PAGE, true);
    }
    uint32_t InputMeterChanges() { return m_task->GetMeterChangeCount(0, 0); }
    // A level above the floor that levels fall to: a meter message arrived lately (decay also counts changes).
    bool MetersShown() { return m_task->GetMeterValue(0, 0) > FrameMeterStore::DECAY_FLOOR; }
    int SimEvents(const char* service, const std::string& text)
    {
        m_sim.Settle();
        return m_sim.CountLog({"EV", service, text});
    }
    bool Ok(const std::string& command) { return m_sim.Command(command).rfind("OK", 0) == 0; }
    // The frame reports its clock's locked rate (0: unlocked); true once the mirror has it.
    bool SetClock(int32_t rate)
    {
        return Ok("param 6 0 36 " + std::to_string(rate)) && ThreadPassUntil([&] {
            return m_task->GetParamValueLocked(6, 0, FrameMirror::ID_CLOCK_LOCKED) == rate;
        });
    }
};

class FrameMetersNever : public FrameMeterLink {
protected:
    std::vector<std::string> Options() const override
    {
        auto options = FrameMeterLink::Options();
        options.push_back("--meters-never");
        return options;
    }
};

}  // namespace

// Meters flow, then stop: after 10 s of silence the meter service is logged on again while the
// frame's clock is locked, and never while it is not; the link keeps running either way.
TEST_F(FrameMeterLink, SilenceReLogsTheMeterServiceOnlyWhileTheClockIsLocked)
{
    SysLogCapture log;
    Synchronise();
    const struct { const char* name; int32_t clock; bool relogged; } cases[] = {
        {"clock unlocked", 0, false},
        {"clock locked", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Meter input is read only while the clock is locked: it flows first, then the clock is set.
        ASSERT_TRUE(SetClock(2));
        ASSERT_TRUE(Ok("meter-silence off"));
        ASSERT_TRUE(ThreadPassUntil([&] { return MetersShown(); })) << "no meters";
        ASSERT_TRUE(SetClock(c.clock));
        const int logons = SimEvents("meter", "logon ");
        const size_t relogs = log.Count(RELOGGED);

        ASSERT_TRUE(Ok("meter-silence on"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));   // a burst on its way lands now
        ThreadPass();
        // The silence counts from the last burst the link took, which may lie some passes back.
        const uint32_t silent = m_task->GetLastMeterMs();
        while (m_clock.NowMs() - silent < 10000 - 2 * STEP_MS)
            ThreadPass();
        EXPECT_EQ(log.Count(RELOGGED), relogs) << "not before 10 s";
        while (m_clock.NowMs() - silent < 10000 + 4 * STEP_MS)
            ThreadPass();
        EXPECT_EQ(log.Count(RELOGGED), relogs + (c.relogged ? 1 : 0));
        EXPECT_EQ(SimEvents("meter", "logon "), logons + (c.relogged ? 1 : 0));
        EXPECT_LE(m_task->GetMeterValue(0, 0), FrameMeterStore::DECAY_FLOOR) << "the level fell and stays";
        EXPECT_EQ(m_task->GetComState(), SyncTask::COM_RUNNING);
        EXPECT_TRUE(m_task->IsSynchronized());
    }
    // The frame speaks again: meters flow on the re-logged service.
    ASSERT_TRUE(Ok("meter-silence off"));
    EXPECT_TRUE(ThreadPassUntil([&] { return MetersShown(); }));
    EXPECT_EQ(log.Count("ERROR: SyncTask"), 0u) << log.All();
}

// With no meter on screen the link asks for what the frame's lamps need (the outputs, whose clips
// light them), the frame keeps streaming it, and a link that works is never logged on again.
TEST_F(FrameMeterLink, NoMeterOnScreenKeepsTheWorkingLinkAsItIs)
{
    SysLogCapture log;
    Synchronise();
    ASSERT_TRUE(SetClock(2));
    ASSERT_TRUE(ThreadPassUntil([&] { return MetersShown(); })) << "no meters";
    m_task->RequestPolling(INPUT_PAGE, false);   // the last meter leaves the screen
    const int logons = SimEvents("meter", "logon ");
    ASSERT_TRUE(ThreadPassUntil([&] { return SimEvents("midi", "J 0x007c00") > 0; })) << "no request without meters";
    const uint32_t start = m_clock.NowMs();
    while (m_clock.NowMs() - start < 30000)
        ThreadPass();
    EXPECT_EQ(log.Count(RELOGGED), 0u) << log.All();
    EXPECT_EQ(SimEvents("meter", "logon "), logons);
    EXPECT_LT(m_clock.NowMs() - m_task->GetLastMeterMs(), 1000u) << "the outputs came on";
    EXPECT_EQ(m_task->GetComState(), SyncTask::COM_RUNNING);
}

// Levels that stop coming fall to the floor, and every step of the fall reaches the meters on
// screen: while the frame's meters are silent on a running link, and once the link lost the frame.
TEST_F(FrameMeterLink, LevelsThatStopComingFallOnScreen)
{
    synctest::FakeHost host;
    Synchronise();
    ASSERT_TRUE(SetClock(2));
    const struct { const char* name; std::function<void()> stop; bool running; } cases[] = {
        {"meters silent", [&] { ASSERT_TRUE(Ok("meter-silence on")); }, true},
        {"frame gone", [&] { m_sim.Stop(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Ok("meter-silence off"));
        ASSERT_TRUE(ThreadPassUntil([&] { return MetersShown(); })) << "no meters";
        c.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));   // a burst on its way lands now
        int unseen = 0;   // passes that moved a meter without telling the screen
        const bool fell = Eventually([&] {
            const uint32_t changes = InputMeterChanges();
            const int refreshes = host.refreshes;
            ThreadPass();
            if (InputMeterChanges() != changes && host.refreshes == refreshes)
                ++unseen;
            return m_task->GetMeterValue(0, 0) < FrameMeterStore::DECAY_FLOOR &&
                   m_task->GetMeterValue(0, 16) < FrameMeterStore::DECAY_FLOOR;
        }, 30000);
        EXPECT_TRUE(fell) << "peak " << m_task->GetMeterValue(0, 0) << ", hold " << m_task->GetMeterValue(0, 16);
        EXPECT_EQ(unseen, 0);
        EXPECT_EQ(m_task->GetComState() == SyncTask::COM_RUNNING, c.running);
    }
}

// An over-long frame on the MIDI channel and one on the meter channel: each count is logged once
// when it moves, not on every running pass after it, and the link runs on.
TEST_F(FrameMeterLink, ABadFrameIsLoggedOnceAndTheLinkRunsOn)
{
    SysLogCapture log;
    Synchronise();
    const auto lines = [&](const std::string& count) {
        return std::make_pair(log.CountExact("ComMidi format error count: " + count),
                              log.CountExact("ComMeter format error count: " + count));
    };
    for (const char* count : {"1", "2"}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Ok("badframe len midi"));
        ASSERT_TRUE(Ok("meter-badlen over"));
        EXPECT_TRUE(ThreadPassUntil([&] { return lines(count).first > 0 && lines(count).second > 0; }));
        for (int i = 0; i < 100; ++i)
            ThreadPass();
        EXPECT_EQ(lines(count), std::make_pair(size_t{1}, size_t{1})) << log.All();
        EXPECT_EQ(m_task->GetComState(), SyncTask::COM_RUNNING);
    }
}

// A frame that ignores the meter log-on: the link runs and synchronises, asks for its meters every
// 800 ms, shows no meter movement and, having never seen meter data, never logs on again.
TEST_F(FrameMetersNever, LinkRunsWithoutMetersAndNeverReLogs)
{
    SysLogCapture log;
    Synchronise();
    const int requests = SimEvents("midi", "J ");
    const uint32_t start = m_clock.NowMs();
    while (m_clock.NowMs() - start < 40000) {
        ThreadPass();
        ASSERT_EQ(m_task->GetComState(), SyncTask::COM_RUNNING) << "at " << m_clock.NowMs() - start << " ms";
    }
    EXPECT_EQ(InputMeterChanges(), 0u);
    EXPECT_EQ(m_task->GetMeterValue(0, 0), FrameMeterStore::LEVEL_OFF);
    EXPECT_EQ(SimEvents("meter", "logon-ignored"), 1);
    EXPECT_EQ(log.Count(RELOGGED), 0u);
    // One 'J' every 800 ms, repeated while the selection stays the same.
    const int more = SimEvents("midi", "J ") - requests;
    EXPECT_GE(more, 40000 / 800 - 3);
    EXPECT_LE(more, 40000 / 800 + 1);
    EXPECT_TRUE(m_task->IsSynchronized());
}

}  // namespace SyncTaskMeterLinkTestLocal
