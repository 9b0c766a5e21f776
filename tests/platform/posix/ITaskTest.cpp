/*
 * Exercises ITask threads, the events they wait on and the waits aligned to a beat. A LambdaTask
 * carries each test's body into Act, which runs on the task's own thread after Start; Stop raises
 * the stopping flag, signals the task's event to cut a wait short, and joins when another thread
 * calls it. Several tests call the wait methods on a task that was never started, which keeps the
 * outcome free of thread timing. Results cross threads through atomics or are read after the join.
 */
#include "platform/posix/BeatWait.h"
#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sched.h>

// This file's own names, apart from those of the files compiled with it.
namespace ITaskTestLocal {

namespace {

// Milliseconds of a clock that is never set back. The 32-bit value may wrap, but the unsigned
// difference of two readings stays right for spans under about 49 days.
uint32_t RealMs()
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Runs a callable as the task's body.
template <typename F>
class LambdaTask : public ITask {
public:
    explicit LambdaTask(F f) : m_f(std::move(f)) {}
    // Hands the task itself to the callable, so that a lambda can ask IsStopping or wait without
    // capturing a variable that is still being initialised.
    int Act() override { return m_f(*this); }

private:
    F m_f;
};

// The caller owns the returned task and must stop it before deleting it.
template <typename F>
LambdaTask<F>* MakeTask(F f) { return new LambdaTask<F>(std::move(f)); }

}  // namespace

TEST(ITask, RunsActOnItsOwnThreadAndStartsOnce)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> otherThread{false};
    LambdaTask task([&](ITask& self) {
        ran = true;
        otherThread = self.IsTaskThread();
        return 0;
    });
    EXPECT_FALSE(task.IsTaskThread());
    ASSERT_TRUE(task.Start());
    EXPECT_FALSE(task.Start());   // the thread handle stays set
    // Joins the thread, so the results below are final.
    task.Stop();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(otherThread);
    EXPECT_NE(task.GetThreadId(), 0u);
    EXPECT_FALSE(task.IsRunning());
}

TEST(ITask, StopEndsALoopThatSleeps)
{
    std::atomic<int> passes{0};
    std::atomic<bool> entered{false};
    LambdaTask task([&](ITask& self) {
        entered = true;
        while (!self.IsStopping()) {
            self.Sleep(10000);
            ++passes;
        }
        return 0;
    });
    ASSERT_TRUE(task.Start());
    // The body must have begun before the stop, or the test would pass without a sleep being
    // interrupted. The further 10 ms give it time to get from the flag into Sleep.
    while (!entered)
        SleepMs(1);
    SleepMs(10);
    const uint32_t start = RealMs();
    task.Stop();
    EXPECT_LT(RealMs() - start, 5000u);   // the 10 s sleep was cut short: under half of it, however slow the machine
    // The interrupted sleep still counts as one pass; after it the loop sees the stopping flag and
    // ends.
    EXPECT_LE(passes.load(), 1);
}

TEST(ITask, WaitsOfAStoppedTaskReturnTheTaskEventAtOnce)
{
    ITask task;
    task.Stop();   // never started: only the flag and the event
    Event extra;
    extra.Set();
    const uint32_t start = RealMs();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Being stopped goes before the extra event although that one is set, unlike the order for
        // a running task tested further down. Repeating the calls shows that the answer is not
        // used up by the first wait.
        EXPECT_EQ(task.Sleep(5000), &task.GetEvent());
        EXPECT_EQ(task.WaitEvent(&extra, 5000), &task.GetEvent());
        EXPECT_EQ(task.WaitEvents(&extra, nullptr, 5000), &task.GetEvent());
    }
    EXPECT_LT(RealMs() - start, 5000u);   // not one of the 5 s waits ran out
    EXPECT_TRUE(extra.IsSet());   // untouched
}

TEST(ITask, StopFromTheTasksOwnThreadDoesNotWaitForItself)
{
    std::atomic<bool> returned{false};
    LambdaTask task([&](ITask& self) {
        self.Stop();
        returned = true;
        return 0;
    });
    ASSERT_TRUE(task.Start());
    // Gives the task up to 200 times 5 ms, about a second, to end by itself.
    for (int i = 0; i < 200 && task.IsRunning(); ++i)
        SleepMs(5);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(task.IsStopping());
    task.Stop();   // the owner joins
}

TEST(ITask, WaitOrderWhenSeveralEventsAreSet)
{
    const struct {
        const char* name;
        bool e1, e2, task;
        int expect;   // 0 = e1, 1 = e2, 2 = task event, -1 = time-out
    } cases[] = {
        {"only the task event", false, false, true, 2},
        {"first extra beats the task event", true, false, true, 0},
        {"second extra beats the task event", false, true, true, 1},
        {"first extra beats the second", true, true, true, 0},
        {"second alone", false, true, false, 1},
        {"nothing set times out", false, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case, so no signal is left over from the one before.
        ITask task;
        Event e1, e2;
        if (c.e1)
            e1.Set();
        if (c.e2)
            e2.Set();
        if (c.task)
            task.Wake();
        Event* got = task.WaitEvents(&e1, &e2, 20);
        // The order matches the numbers in the expect column.
        Event* expected[] = {&e1, &e2, &task.GetEvent()};
        if (c.expect < 0) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        EXPECT_EQ(got, expected[c.expect]);
        EXPECT_FALSE(got->IsSet()) << "the winning event is reset";
        // The others stay as they were.
        EXPECT_EQ(e1.IsSet(), c.e1 && c.expect != 0);
        EXPECT_EQ(e2.IsSet(), c.e2 && c.expect != 1);
        EXPECT_EQ(task.GetEvent().IsSet(), c.task && c.expect != 2);
    }
}

TEST(ITask, WaitEventPrefersTheExtraEventAndNullSkips)
{
    ITask task;
    Event extra;
    extra.Set();
    task.Wake();
    // Both events are set at first, and each wait consumes the one it returns. The first call
    // takes extra, the second takes the task event, and the third finds nothing and times out at
    // once.
    EXPECT_EQ(task.WaitEvent(&extra, 0), &extra);
    EXPECT_EQ(task.WaitEvent(nullptr, 0), &task.GetEvent());
    EXPECT_EQ(task.WaitEvent(nullptr, 0), nullptr);
}

TEST(ITask, ASignalFromAnotherThreadEndsTheWait)
{
    Event signal;
    std::atomic<bool> woke{false};
    LambdaTask task([&](ITask& self) {
        woke = self.WaitEvent(&signal, 5000) == &signal;
        return 0;
    });
    ASSERT_TRUE(task.Start());
    SleepMs(10);
    signal.Set();
    // Lets the body finish before Stop is called, since Stop would also end the wait, but with the
    // task event, and woke would be false.
    for (int i = 0; i < 200 && task.IsRunning(); ++i)
        SleepMs(5);
    task.Stop();
    EXPECT_TRUE(woke);
}

// Waits on a beat end at a whole multiple of it, so tasks on one beat wake together; an event
// still ends the wait early, and a deadline already passed answers at once.
TEST(ITask, WaitsOnABeatEndOnItsNextWholeMultiple)
{
    for (const uint32_t beat : {30u, 50u}) {
        SCOPED_TRACE(beat);
        const uint64_t beatNs = uint64_t{beat} * 1000000u;
        const uint64_t before = BeatWait::NowNs();
        // The next multiple lies strictly ahead: at 100 ms on a 30 ms beat it is 120 ms, and at
        // exactly 120 ms it would be 150 ms.
        const uint64_t next = BeatWait::NextBeatNs(beat);
        EXPECT_EQ(next % beatNs, 0u);
        EXPECT_GT(next, before);
        EXPECT_LE(next - before, beatNs);
        ITask task;
        EXPECT_EQ(BeatWait::TaskWaitOnBeat(task, nullptr, nullptr, beat), nullptr);
        // The wait works out its own beat after next was taken, so it may end on a later one but
        // not on an earlier one.
        EXPECT_GE(BeatWait::NowNs(), next) << "woke before the beat";
        Event signal;
        signal.Set();
        EXPECT_EQ(BeatWait::TaskWaitOnBeat(task, &signal, nullptr, beat), &signal);
    }
    ITask task;
    EXPECT_EQ(BeatWait::TaskWaitUntil(task, nullptr, nullptr, BeatWait::NowNs() - 1), nullptr);
}

TEST(ITask, OwnerStopsThenDeletes)
{
    std::atomic<bool> left{false};
    {
        auto* task = MakeTask([&](ITask& self) {
            while (!self.IsStopping())
                self.Sleep(1000);
            left = true;
            return 0;
        });
        ASSERT_TRUE(task->Start());
        SleepMs(5);
        // The lambda refers to left and the thread uses the task object, so the thread has to be
        // joined before either goes away.
        task->Stop();
        EXPECT_TRUE(left);
        delete task;
    }
    EXPECT_TRUE(left);
}

TEST(Event, ManualResetSemantics)
{
    Event e;
    EXPECT_TRUE(e.IsValid());
    EXPECT_FALSE(e.IsSet());
    e.Set();
    e.Set();
    EXPECT_TRUE(e.IsSet());
    EXPECT_TRUE(e.IsSet());   // waiting does not reset
    e.Reset();
    EXPECT_FALSE(e.IsSet());
    e.Close();
    EXPECT_FALSE(e.IsValid());
    e.Set();                  // harmless on a closed event
    EXPECT_FALSE(e.IsSet());
    // A closed event can be made again, and it starts out not set.
    EXPECT_TRUE(e.Create());
    EXPECT_FALSE(e.IsSet());
}

TEST(ITask, LinkTasksShareOneProcessorAndOthersKeepTheirs)
{
    // The processors this thread may use. A new thread inherits this mask, so it is what a task
    // without a link processor should report.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // With a single processor, a bound task and an unbound one would look the same.
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "the process may run on one processor only";
    struct Seen {
        std::atomic<int> processors{0};
        std::atomic<int> only{-1};
    };
    // The returned lambda keeps a reference to its Seen, which must therefore outlive the task;
    // that is why the Seen objects are declared before the tasks.
    const auto watch = [](Seen& seen) {
        return [&seen](ITask&) {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
                seen.processors = CPU_COUNT(&mask);
                for (int c = 0; c < CPU_SETSIZE; ++c)
                    if (CPU_ISSET(c, &mask)) {
                        seen.only = c;
                        break;
                    }
            }
            return 0;
        };
    };
    Seen first, second, plain;
    LambdaTask a(watch(first)), b(watch(second)), c(watch(plain));
    // Asked for before Start, so the thread is already bound when Act reads its mask.
    a.KeepOnLinkProcessor();
    b.KeepOnLinkProcessor();
    ASSERT_TRUE(a.Start());
    // The first task has ended before the second starts, which shows that the chosen processor
    // outlasts the task that used it.
    a.Stop();
    ASSERT_TRUE(b.Start());
    ASSERT_TRUE(c.Start());
    b.Stop();
    c.Stop();
    EXPECT_EQ(first.processors, 1);
    EXPECT_EQ(second.processors, 1);
    EXPECT_EQ(first.only, ITask::GetLinkProcessor());
    EXPECT_EQ(second.only, ITask::GetLinkProcessor());
    // Started after two bound tasks, the plain one still has the full set, so binding them did not
    // narrow the mask of the starting thread.
    EXPECT_EQ(plain.processors, CPU_COUNT(&allowed));
}

}  // namespace ITaskTestLocal
