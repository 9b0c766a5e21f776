// The automation task on a time code fed through a master clock on the manual clock, with device
// balls that record what the task hands them, and a host whose slot lock guards the balls.
#include "shell/HelmAutoTask.h"

#include "device/DeviceBaseBall.h"
#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/TickClock.h"
#include "shell/AutoTaskHost.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HelmAutoTaskTestLocal {

namespace {

constexpr int FPS_25 = 1;   // frame-rate index of 25 frames per second

Timecode Tc(int h, int m, int s, int f = 0)
{
    return Timecode::Make(h, m, s, f);
}

// What the task handed to the device balls, in order.
struct Call {
    enum Kind { EXECUTE, CHASE } kind;
    int slot;
    int number;      // execute: the event's number; chase: the events the key showed
    Timecode time;   // execute: the task's time at the call; chase: the target time
    bool operator==(const Call&) const = default;
};

class Journal {
public:
    void Add(const Call& call)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(call);
    }
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_calls;
    }
    std::vector<int> Executed()
    {
        std::vector<int> numbers;
        for (const auto& c : Calls())
            if (c.kind == Call::EXECUTE)
                numbers.push_back(c.number);
        return numbers;
    }
    std::vector<Call> Chases()
    {
        std::vector<Call> chases;
        for (const auto& c : Calls())
            if (c.kind == Call::CHASE)
                chases.push_back(c);
        return chases;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.clear();
    }

private:
    std::mutex m_lock;
    std::vector<Call> m_calls;
};

class RecordingBall : public DeviceBaseBall {
public:
    RecordingBall(int slot, Journal& journal, HelmAutoTask*& task)
        : DeviceBaseBall(0, slot, "test"), m_journal(journal), m_task(task)
    {
    }
    void ExecuteEvent(const RecallEvent& event) override
    {
        m_journal.Add({Call::EXECUTE, GetSlotIndex(), event.m_number, m_task->GetTime()});
    }
    void ChaseEvents(EventRKey* key, Timecode time) override
    {
        m_journal.Add({Call::CHASE, GetSlotIndex(), key->GetCount(), time});
    }

private:
    Journal& m_journal;
    HelmAutoTask*& m_task;
};

class FakeHost : public AutoTaskHost {
public:
    EventList& GetEventList() override { return m_list; }
    bool GetAutoStartOffset() override
    {
        m_passes.fetch_add(1);   // once per pass of the task
        return m_offset.load();
    }
    Mutex& GetSlotLock() override { return m_slotLock; }
    DeviceBaseBall* GetSlotDeviceBall(int slot) override
    {
        return slot >= 0 && slot < RecallEvent::SLOT_COUNT ? m_balls[slot] : nullptr;
    }

    EventList m_list;
    std::atomic<bool> m_offset{false};
    std::atomic<int> m_passes{0};
    Mutex m_slotLock;
    DeviceBaseBall* m_balls[RecallEvent::SLOT_COUNT] = {};   // guarded by m_slotLock off the test's thread
};

class HelmAutoTaskTest : public ::testing::Test {
protected:
    HelmAutoTaskTest() { m_master.SetFrameRate(FPS_25); }
    ~HelmAutoTaskTest() override
    {
        if (m_task)
            m_task->Stop();
        delete m_task;
    }

    void AddBalls(std::initializer_list<int> slots)
    {
        for (int slot : slots) {
            m_balls.push_back(std::make_unique<RecordingBall>(slot, m_journal, m_task));
            m_host.m_balls[slot] = m_balls.back().get();
        }
    }
    void AddEvent(Timecode time, int slot, int number)
    {
        RecallEvent event;
        event.m_time = time;
        event.m_slot = static_cast<uint8_t>(slot);
        event.m_number = static_cast<uint16_t>(number);
        std::unique_ptr<EventWKey> key(m_host.m_list.GetEventWKey());
        key->InsertSorted(event);
    }
    void Start()
    {
        m_task = new HelmAutoTask(m_host);
        ASSERT_TRUE(m_task->Start());
        WaitPasses();
    }
    // Until a pass that began after the caller's last change has ended. The task is woken for its
    // passes rather than left to its beat: the clock it reads moves only when the test says so.
    void WaitPasses()
    {
        const int seen = m_host.m_passes.load();
        ASSERT_TRUE(WaitForWoken(*m_task, [&] { return m_host.m_passes.load() >= seen + 3; }));
    }

    // The master device receives `code` now; its synchronisation task hands the clock on.
    void Feed(Timecode code)
    {
        m_code = code;
        m_master.Feed(code, m_clock.Milliseconds());
        m_task->SetTimecode(m_master);
    }
    // Starts the code running forwards at `code`: two codes one frame apart.
    void Roll(Timecode code)
    {
        Feed(code);
        m_clock.Advance(40);
        Feed(code.Add(Timecode(1), 25));
        WaitPasses();
    }
    // Lets `ms` of wall clock pass in steps, the code advancing `speed` times as fast, fed at each
    // step; `check` runs after each step's passes.
    void Play(int ms, int stepMs = 200, double speed = 1.0, const std::function<void()>& check = {})
    {
        for (int done = 0; done < ms; done += stepMs) {
            m_clock.Advance(static_cast<uint32_t>(stepMs));
            const auto codeMs = m_code.Milliseconds(25) + static_cast<int64_t>(stepMs * speed);
            Feed(Timecode::FromMilliseconds(codeMs, 25));
            WaitPasses();
            if (check)
                check();
        }
    }

    ScopedManualClock m_clock{100000};
    SysLogCapture m_log;
    FakeHost m_host;
    Journal m_journal;
    std::vector<std::unique_ptr<RecordingBall>> m_balls;
    HelmAutoTask* m_task = nullptr;   // stopped before the balls and the host go
    TimecodeSource m_master;
    Timecode m_code;
};

TEST_F(HelmAutoTaskTest, FiresEachEventOnceWhenTheCodePassesIt)
{
    AddBalls({0, 1});
    AddEvent(Tc(10, 0, 5), 1, 2);
    AddEvent(Tc(10, 0, 0), 0, 1);
    AddEvent(Tc(10, 0, 3), 0, 3);   // two at the same time: list order
    AddEvent(Tc(10, 0, 3), 1, 4);
    Start();
    m_task->SetEnabled(true);
    Roll(Tc(9, 59, 58));
    // Enabling asked for a chase: every ball, to the code then.
    EXPECT_EQ(m_journal.Chases(), (std::vector<Call>{{Call::CHASE, 0, 4, Tc(9, 59, 58, 1)},
                                                     {Call::CHASE, 1, 4, Tc(9, 59, 58, 1)}}));
    EXPECT_EQ(m_log.CountExact("Relocating"), 1u);
    EXPECT_TRUE(m_task->IsChasing());

    Play(8000, 200, 1.0, [&] {
        std::vector<int> expected;
        if (m_code >= Tc(10, 0, 0))
            expected.push_back(1);
        if (m_code >= Tc(10, 0, 3))
            expected.insert(expected.end(), {3, 4});
        if (m_code >= Tc(10, 0, 5))
            expected.push_back(2);
        EXPECT_EQ(m_journal.Executed(), expected) << m_code.Format();
    });
    // Each on the first pass at or after its time; the two equal ones in the same pass.
    std::vector<Call> executed;
    for (const auto& c : m_journal.Calls())
        if (c.kind == Call::EXECUTE)
            executed.push_back(c);
    ASSERT_EQ(executed.size(), 4u);
    const Timecode times[] = {Tc(10, 0, 0), Tc(10, 0, 3), Tc(10, 0, 3), Tc(10, 0, 5)};
    const int slots[] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(executed[i].slot, slots[i]);
        EXPECT_GE(executed[i].time, times[i]);
        EXPECT_LT(executed[i].time, times[i].Add(Tc(0, 0, 0, 5), 25));   // within one 200 ms step
    }
    EXPECT_EQ(executed[1].time, executed[2].time);
    EXPECT_EQ(m_task->GetNextIndex(), 4);
    EXPECT_EQ(m_journal.Chases().size(), 2u) << "no relocation while playing on";
}

TEST_F(HelmAutoTaskTest, RestartElsewhereChasesInsteadOfFiringWhatLiesBetween)
{
    AddBalls({0, 2});
    AddEvent(Tc(10, 0, 1), 0, 1);
    AddEvent(Tc(10, 30, 0), 0, 2);
    AddEvent(Tc(10, 59, 59), 2, 3);
    AddEvent(Tc(11, 0, 1), 2, 4);
    Start();
    m_task->SetEnabled(true);
    Roll(Tc(10, 0, 0));
    Play(1400);
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{1});
    const int32_t position = m_task->GetPositionCounter();

    // The code stops: after two seconds without input nothing fires and nothing is chased.
    m_journal.Clear();
    m_clock.Advance(2100);
    WaitPasses();
    EXPECT_FALSE(m_task->IsChasing());
    EXPECT_TRUE(m_journal.Calls().empty());

    // It restarts at 11:00:00: both balls are chased there on that pass; 10:30 and 10:59:59 are
    // passed over, 11:00:01 fires when the code reaches it.
    Roll(Tc(11, 0, 0));
    EXPECT_EQ(m_journal.Calls(), (std::vector<Call>{{Call::CHASE, 0, 4, Tc(11, 0, 0, 1)},
                                                    {Call::CHASE, 2, 4, Tc(11, 0, 0, 1)}}));
    EXPECT_EQ(m_task->GetNextIndex(), 3);
    EXPECT_NE(m_task->GetPositionCounter(), position);
    Play(1200);
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{4});

    // Running backwards is a relocation as well, carried out once the code runs forwards again.
    m_journal.Clear();
    Feed(Tc(10, 45, 0));
    m_clock.Advance(40);
    Feed(Tc(10, 44, 59, 24));
    WaitPasses();
    EXPECT_FALSE(m_task->IsChasing());
    EXPECT_TRUE(m_journal.Calls().empty());
    Feed(Tc(10, 45, 0));
    WaitPasses();
    EXPECT_EQ(m_journal.Calls(), (std::vector<Call>{{Call::CHASE, 0, 4, Tc(10, 45, 0)},
                                                    {Call::CHASE, 2, 4, Tc(10, 45, 0)}}));
    EXPECT_EQ(m_task->GetNextIndex(), 2);
}

TEST_F(HelmAutoTaskTest, ChasesUpToTwiceTheSpeedAndWaitsOutFasterCode)
{
    struct Case {
        const char* name;
        double speed;
        bool fires;
    };
    const Case cases[] = {{"twice the speed", 2.0, true}, {"two and a half times", 2.5, false}};
    AddBalls({0});
    Start();
    m_task->SetEnabled(true);
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_journal.Clear();
        Roll(Tc(12, 0, 0));
        // The speed is measured once a second has passed; then an event lies ahead.
        Play(1600, 200, c.speed);
        EXPECT_EQ(m_task->IsChasing(), c.fires);
        AddEvent(m_code.Add(Tc(0, 0, 1), 25), 0, number);
        m_journal.Clear();
        Play(1200, 200, c.speed);
        EXPECT_EQ(m_journal.Executed(), c.fires ? std::vector<int>{number} : std::vector<int>{});
        EXPECT_TRUE(m_journal.Chases().empty());
        if (!c.fires) {
            // Back at normal speed the pending relocation is carried out at once.
            Play(1600, 200, 1.0);
            const auto chases = m_journal.Chases();
            ASSERT_EQ(chases.size(), 1u);
            EXPECT_TRUE(m_journal.Executed().empty()) << "the event passed at 2.5 is not fired late";
        }
        ++number;
        m_clock.Advance(2100);   // let the code stop before the next case
        WaitPasses();
    }
}

TEST_F(HelmAutoTaskTest, StartOffsetMakesTheLastHourTheStartOfTheNextDay)
{
    AddBalls({0});
    AddEvent(Tc(1, 0, 0), 0, 1);
    AddEvent(Tc(23, 30, 1), 0, 2);
    AddEvent(Tc(23, 59, 0), 0, 3);
    m_host.m_offset.store(true);
    Start();
    m_task->SetEnabled(true);
    Roll(Tc(23, 30, 0));
    EXPECT_EQ(m_journal.Chases(), (std::vector<Call>{{Call::CHASE, 0, 3, Timecode()}}));
    Play(2000);
    EXPECT_TRUE(m_journal.Executed().empty());
    EXPECT_EQ(m_task->GetNextIndex(), 0);

    // Without the offset the same hour plays normally: the balls are chased to the code and the
    // list is re-positioned there, without firing the day's events up to now.
    m_journal.Clear();
    m_host.m_offset.store(false);
    WaitPasses();
    EXPECT_EQ(m_journal.Calls(), (std::vector<Call>{{Call::CHASE, 0, 3, m_code}}));
    EXPECT_EQ(m_task->GetNextIndex(), 2);
    Play(1000);
    EXPECT_TRUE(m_journal.Executed().empty());
    AddEvent(m_code.Add(Tc(0, 0, 0, 10), 25), 0, 4);
    Play(1000);
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{4});
}

TEST_F(HelmAutoTaskTest, EnablingWhileTheCodeRunsChasesBeforeFiring)
{
    AddBalls({0, 1});
    AddEvent(Tc(8, 0, 1), 0, 1);
    AddEvent(Tc(8, 0, 3), 1, 2);
    Start();
    Roll(Tc(8, 0, 0));
    Play(1600);   // disabled: 8:00:01 passes without firing
    EXPECT_TRUE(m_journal.Calls().empty());
    EXPECT_FALSE(m_task->IsChasing());
    EXPECT_EQ(m_task->GetNextIndex(), 1);

    m_task->SetEnabled(true);
    WaitPasses();
    const Timecode now = m_code;
    EXPECT_EQ(m_journal.Calls(), (std::vector<Call>{{Call::CHASE, 0, 2, now}, {Call::CHASE, 1, 2, now}}));
    Play(1600);
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{2});
    EXPECT_TRUE(m_task->IsEnabled());
}

TEST_F(HelmAutoTaskTest, EditsWhilePlaying)
{
    AddBalls({0, 3});
    AddEvent(Tc(9, 0, 1), 0, 1);
    Start();
    m_task->SetEnabled(true);
    Roll(Tc(9, 0, 0, 24));
    m_clock.Advance(40);
    Feed(Tc(9, 0, 1));   // the code stands exactly on the event's frame for a pass
    WaitPasses();
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{1});

    // An edit in the same frame does not fire the event again; nor does one behind the code; one
    // ahead fires when the code gets there. An event on an empty slot is passed over.
    AddEvent(Tc(9, 0, 0, 10), 0, 2);
    WaitPasses();
    AddEvent(Tc(9, 0, 1, 20), 5, 3);
    AddEvent(Tc(9, 0, 2), 3, 4);
    WaitPasses();
    EXPECT_EQ(m_journal.Executed(), std::vector<int>{1});
    Play(1200);
    EXPECT_EQ(m_journal.Executed(), (std::vector<int>{1, 4}));
    EXPECT_EQ(m_task->GetNextIndex(), 4);
}

TEST_F(HelmAutoTaskTest, RecordsRecallsWhileRecordingWhetherEnabledOrNot)
{
    Start();
    Feed(Tc(10, 20, 30, 12));   // a code that stands
    WaitPasses();
    m_task->RecordRecallEvent(3, 2, 17);
    EXPECT_EQ(m_host.m_list.GetChangeCounter(), 0) << "not recording";
    m_task->SetRecording(true);
    EXPECT_TRUE(m_task->IsRecording());
    m_task->RecordRecallEvent(3, 2, 17);
    m_task->RecordRecallEvent(8, 2, 18);   // no such slot
    std::unique_ptr<EventRKey> key(m_host.m_list.GetEventRKey());
    ASSERT_EQ(key->GetCount(), 1);
    const RecallEvent event = key->GetEvent(0);
    EXPECT_EQ(event.m_time, Tc(10, 20, 30, 12));
    EXPECT_EQ(event.m_slot, 3);
    EXPECT_EQ(event.m_marker, RecallEvent::MARKER_RECALL);
    EXPECT_EQ(event.m_kind, 2);
    EXPECT_EQ(event.m_group, 0);
    EXPECT_EQ(event.m_number, 17);
    EXPECT_EQ(event.m_value, 0);
    EXPECT_EQ(m_task->GetFrameRate(), FPS_25);
}

// A ball that takes a while over each event and then writes to itself: a ball deleted meanwhile
// shows as a use after free.
class SlowBall : public RecordingBall {
public:
    using RecordingBall::RecordingBall;
    void ExecuteEvent(const RecallEvent& event) override
    {
        std::this_thread::sleep_for(std::chrono::microseconds(300));   // the window a rebuild may fall into
        m_handled.push_back(event.m_number);
        RecordingBall::ExecuteEvent(event);
    }

private:
    std::vector<int> m_handled;
};

// A slot rebuild on another thread deletes and replaces the device ball that the task is firing
// events at; the slot lock keeps the ball alive while the task uses it.
TEST(HelmAutoTaskRace, SlotRebuildWhileFiring)
{
    ScopedManualClock clock(100000);
    FakeHost host;
    Journal journal;
    HelmAutoTask* taskRef = nullptr;
    {
        std::unique_ptr<EventWKey> key(host.m_list.GetEventWKey());
        for (int i = 0; i < 600; ++i) {
            RecallEvent event;
            event.m_time = Timecode::FromMilliseconds(Tc(6, 0, 0).Milliseconds(25) + i * 40, 25);
            event.m_slot = static_cast<uint8_t>(i % 2);
            event.m_number = static_cast<uint16_t>(i);
            key->InsertSorted(event);
        }
    }
    host.m_balls[1] = new SlowBall(1, journal, taskRef);
    auto task = std::make_unique<HelmAutoTask>(host);
    taskRef = task.get();
    task->SetEnabled(true);
    ASSERT_TRUE(task->Start());

    std::atomic<bool> stop{false};
    std::thread deck([&] {   // the master's synchronisation task: 4 ms of code per real ms
        TimecodeSource master;
        master.SetFrameRate(FPS_25);
        int64_t ms = Tc(5, 59, 59).Milliseconds(25);
        while (!stop.load()) {
            clock.Advance(8);
            ms += 8;
            master.Feed(Timecode::FromMilliseconds(ms, 25), clock.Milliseconds());
            task->SetTimecode(master);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));   // time code comes at its own pace
        }
    });
    int rebuilds = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        for (int slot = 0; slot < 2; ++slot) {
            DeviceBaseBall* old = nullptr;
            {
                Mutex::Key key(host.m_slotLock);
                old = host.m_balls[slot];
                host.m_balls[slot] = nullptr;
                delete old;
            }
            auto* fresh = new SlowBall(slot, journal, taskRef);
            Mutex::Key key(host.m_slotLock);
            host.m_balls[slot] = fresh;
        }
        ++rebuilds;
        std::this_thread::sleep_for(std::chrono::microseconds(200));   // the task gets the slot lock between rebuilds
    }
    stop.store(true);
    deck.join();
    task->Stop();
    for (DeviceBaseBall*& ball : host.m_balls) {
        delete ball;
        ball = nullptr;
    }
    EXPECT_GT(rebuilds, 10);
    EXPECT_GT(journal.Executed().size(), 10u);
}

}  // namespace

}  // namespace HelmAutoTaskTestLocal
