#include "platform/posix/BeatRunner.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace BeatRunnerTestLocal {

constexpr uint32_t LONG_WAIT_MS = 10000;   // only a bound for a fault: every wait ends on an event

// Records when and on which thread each call came; `onBeat` decides whether it stays.
class Recorder : public BeatRunner::Client {
public:
    bool RunBeat() override
    {
        {
            std::lock_guard<std::mutex> key(m_lock);
            m_beats.push_back(BeatWait::NowNs());
            m_thread = std::this_thread::get_id();
        }
        const bool stay = onBeat ? onBeat() : true;
        m_beat.Set();
        return stay;
    }
    bool RunEvent() override
    {
        const bool keep = keepAfterEvent.load();   // read before the test is let go to change it
        m_events.fetch_add(1);
        m_eventThread = std::this_thread::get_id();
        m_ran.Set();
        return keep;
    }
    Event* BeatEvent() override { return watch; }
    Event* HurryEvent() override { return hurry; }

    size_t Beats()
    {
        std::lock_guard<std::mutex> key(m_lock);
        return m_beats.size();
    }
    std::vector<uint64_t> BeatTimes()
    {
        std::lock_guard<std::mutex> key(m_lock);
        return m_beats;
    }
    // Waits until at least `n` beats have come.
    bool WaitBeats(size_t n)
    {
        while (Beats() < n) {
            if (!m_beat.Wait(LONG_WAIT_MS))
                return false;
            m_beat.Reset();
        }
        return true;
    }

    std::function<bool()> onBeat;
    Event* watch = nullptr;
    Event* hurry = nullptr;
    std::atomic<bool> keepAfterEvent{true};
    std::atomic<int> m_events{0};
    std::thread::id m_thread;
    std::thread::id m_eventThread;
    Event m_ran;

private:
    std::mutex m_lock;
    std::vector<uint64_t> m_beats;
    Event m_beat;
};


// Several clients of one beat pass on one thread (not the caller's), each at or after a whole
// multiple of the beat, and never twice within one beat.
TEST(BeatRunner, ClientsOfOneBeatPassTogetherOnItsMultiples)
{
    constexpr uint32_t beatMs = 20;
    BeatRunner runner;
    Recorder clients[3];
    for (Recorder& c : clients)
        ASSERT_TRUE(runner.Add(c, beatMs));
    for (Recorder& c : clients)
        ASSERT_TRUE(c.WaitBeats(4));
    for (Recorder& c : clients)
        runner.Remove(c);
    EXPECT_EQ(runner.Count(), 0u);
    for (Recorder& c : clients) {
        EXPECT_EQ(c.m_thread, clients[0].m_thread);
        EXPECT_NE(c.m_thread, std::this_thread::get_id());
        const std::vector<uint64_t> times = c.BeatTimes();
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GT(times[i] / (beatMs * 1000000u), times[i - 1] / (beatMs * 1000000u)) << "two passes in beat " << i;
    }
}

// A client that answers false leaves at once; Remove returns only after a pass under way has ended.
TEST(BeatRunner, LeavingAndRemovalWaitForTheRunningPass)
{
    BeatRunner runner;
    Recorder leaving;
    leaving.onBeat = [] { return false; };
    ASSERT_TRUE(runner.Add(leaving, 5));
    ASSERT_TRUE(leaving.WaitBeats(1));
    // The beat is signalled inside the call; the runner drops the client once the call returns.
    EXPECT_TRUE(WaitFor([&] { return runner.Count() == 0; }, LONG_WAIT_MS));

    Recorder slow;
    Event inPass, release;
    std::atomic<bool> passEnded{false};
    slow.onBeat = [&] {
        inPass.Set();
        release.Wait(LONG_WAIT_MS);
        passEnded.store(true);
        return true;
    };
    ASSERT_TRUE(runner.Add(slow, 5));
    ASSERT_TRUE(inPass.Wait(LONG_WAIT_MS));
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.Set();
    });
    runner.Remove(slow);
    EXPECT_TRUE(passEnded.load()) << "Remove returned while the pass ran";
    letGo.join();
    const size_t beats = slow.Beats();
    Recorder other;   // a beat of another client proves the runner went on without `slow`
    ASSERT_TRUE(runner.Add(other, 5));
    ASSERT_TRUE(other.WaitBeats(2));
    EXPECT_EQ(slow.Beats(), beats);
    runner.Remove(other);
}

// A client's event runs its handler on the runner's thread without waiting for a beat; the
// runner resets it, and a handler that answers false takes the client out.
TEST(BeatRunner, AClientsEventRunsItsHandlerAtOnce)
{
    BeatRunner runner;
    Event meter;
    Recorder c;
    c.watch = &meter;
    Recorder ticker;   // its beats show the runner's thread
    ASSERT_TRUE(runner.Add(ticker, 5));
    ASSERT_TRUE(ticker.WaitBeats(1));
    ASSERT_TRUE(runner.Add(c, 60 * 1000));   // no beat of its own within the test
    meter.Set();
    ASSERT_TRUE(c.m_ran.Wait(LONG_WAIT_MS));
    c.m_ran.Reset();
    EXPECT_EQ(c.m_events.load(), 1);
    EXPECT_EQ(c.m_eventThread, ticker.m_thread);
    EXPECT_FALSE(meter.IsSet()) << "the runner resets the event";
    EXPECT_EQ(c.Beats(), 0u);

    c.keepAfterEvent = false;
    meter.Set();
    ASSERT_TRUE(c.m_ran.Wait(LONG_WAIT_MS));
    const size_t tickerBeats = ticker.Beats();
    ASSERT_TRUE(ticker.WaitBeats(tickerBeats + 2));   // a later round: the client has left
    EXPECT_EQ(runner.Count(), 1u);
    meter.Set();
    ASSERT_TRUE(ticker.WaitBeats(tickerBeats + 4));
    EXPECT_EQ(c.m_events.load(), 2) << "a client that left takes no more events";
    runner.Remove(ticker);
}

// The runner keeps its wait on the events it was given across rounds. An event closed and made
// again (its new descriptor under the old number, which the system gives the lowest free) is
// waited on afresh: its setting still runs the handler at once.
TEST(BeatRunner, AnEventMadeAgainUnderItsOldNumberIsStillWaitedOn)
{
    BeatRunner runner;
    Event meter;
    Recorder c;
    c.watch = &meter;
    Recorder ticker;   // its beats end the runner's rounds
    ASSERT_TRUE(runner.Add(ticker, 5));
    ASSERT_TRUE(runner.Add(c, 60 * 1000));
    meter.Set();
    ASSERT_TRUE(c.m_ran.Wait(LONG_WAIT_MS));
    c.m_ran.Reset();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int number = meter.Fd();
        const uint64_t serial = meter.Serial();
        meter.Close();
        ASSERT_TRUE(meter.Create());
        EXPECT_NE(meter.Serial(), serial);
        if (meter.Fd() != number)
            GTEST_SKIP() << "the system gave the new event another number";
        const size_t beats = ticker.Beats();
        ASSERT_TRUE(ticker.WaitBeats(beats + 2));   // rounds pass with the new event in the list
        meter.Set();
        ASSERT_TRUE(c.m_ran.Wait(LONG_WAIT_MS)) << "the new event was not waited on";
        c.m_ran.Reset();
    }
    EXPECT_EQ(c.m_events.load(), 4);
    runner.Remove(c);
    runner.Remove(ticker);
}

// A hurry event (the host's fader event) brings the beat of every client that gives it at once,
// once for one setting, though the first call resets it; a client without it keeps its beat.
TEST(BeatRunner, AHurryEventBringsTheBeatOfEveryClientThatGivesIt)
{
    BeatRunner runner;
    Event fader;
    Recorder watching[2];
    Recorder other;
    for (Recorder& c : watching) {
        c.hurry = &fader;
        ASSERT_TRUE(runner.Add(c, 60 * 1000));   // no beat of their own within the test
    }
    ASSERT_TRUE(runner.Add(other, 60 * 1000));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        fader.Set();
        for (Recorder& c : watching)
            ASSERT_TRUE(c.WaitBeats(static_cast<size_t>(round)));
        EXPECT_FALSE(fader.IsSet()) << "the runner resets it";
    }
    Recorder ticker;   // two of its beats: no call of the setting is still on its way
    ASSERT_TRUE(runner.Add(ticker, 5));
    ASSERT_TRUE(ticker.WaitBeats(2));
    for (Recorder& c : watching)
        EXPECT_EQ(c.Beats(), 2u);
    EXPECT_EQ(other.Beats(), 0u);
    for (Recorder* c : {&watching[0], &watching[1], &other, &ticker})
        runner.Remove(*c);
}

// A pass may stop another task whose thread sleeps on the runner (a link closing its meter
// service): that thread's removal does not wait for the pass, so the stop ends.
TEST(BeatRunner, APassStopsATaskThatSleepsOnTheRunner)
{
    BeatRunner runner;
    Recorder sleeper;
    class SleepingTask : public ITask {
    public:
        SleepingTask(BeatRunner& runner, Recorder& client) : m_runner(runner), m_client(client) {}
        ~SleepingTask() override { Stop(); }
        int Act() override
        {
            while (!IsStopping() && m_runner.SleepWhileRunning(*this, m_client, 5, true)) {
            }
            return 0;
        }

    private:
        BeatRunner& m_runner;
        Recorder& m_client;
    } task(runner, sleeper);
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(sleeper.WaitBeats(1));

    Recorder closer;
    Event stopped;
    closer.onBeat = [&] {
        task.Stop();
        stopped.Set();
        return false;
    };
    ASSERT_TRUE(runner.Add(closer, 5));
    EXPECT_TRUE(stopped.Wait(LONG_WAIT_MS));
    EXPECT_FALSE(task.IsRunning());
    EXPECT_TRUE(WaitFor([&] { return runner.Count() == 0; }, LONG_WAIT_MS));
}

// A pass with slack comes with the first wake for another client at or after its beat, so a beat
// that is no multiple of the others' wakes nothing by itself; it still passes once in each of
// its own beats, and alone it passes no later than its slack after the beat. A loaded machine can
// make any wake late, so a run that misses the times is tried again: a runner that schedules
// wrongly misses them every time.
TEST(BeatRunner, APassWithSlackSharesAnotherClientsWake)
{
    constexpr uint64_t MS = 1000000u;
    constexpr uint32_t strictMs = 30, looseMs = 100, slackMs = 30;
    constexpr uint64_t sameRoundNs = 5 * MS;   // calls of one wake follow each other at once
    std::string fault;
    const auto checkOwnBeats = [&](const std::vector<uint64_t>& times) {
        for (size_t i = 0; i < times.size() && fault.empty(); ++i) {
            if (times[i] % (looseMs * MS) > slackMs * MS + sameRoundNs)
                fault = "pass " + std::to_string(i) + " came " + std::to_string(times[i] % (looseMs * MS) / MS) +
                        " ms after its beat";
            else if (i > 0 && times[i] / (looseMs * MS) <= times[i - 1] / (looseMs * MS))
                fault = "two passes in beat " + std::to_string(i);
        }
    };
    const auto run = [&] {
        fault.clear();
        BeatRunner runner;
        Recorder strict, loose;
        if (!runner.Add(strict, strictMs) || !runner.Add(loose, looseMs, 0, false, slackMs))
            return false;
        const bool beaten = loose.WaitBeats(6);
        runner.Remove(loose);
        runner.Remove(strict);
        if (!beaten)
            return false;
        const std::vector<uint64_t> strictTimes = strict.BeatTimes();
        const std::vector<uint64_t> looseTimes = loose.BeatTimes();
        checkOwnBeats(looseTimes);
        for (uint64_t t : looseTimes) {
            const bool shared = std::any_of(strictTimes.begin(), strictTimes.end(), [&](uint64_t s) {
                return (s > t ? s - t : t - s) < sameRoundNs;
            });
            if (!shared && fault.empty())
                fault = "a pass with slack woke the runner alone at " + std::to_string((t / MS) % 1000) + " ms";
        }

        Recorder alone;
        if (!runner.Add(alone, looseMs, 0, false, slackMs))
            return false;
        const bool aloneBeaten = alone.WaitBeats(3);
        runner.Remove(alone);
        if (!aloneBeaten)
            return false;
        checkOwnBeats(alone.BeatTimes());
        return true;
    };
    bool held = false;
    for (int attempt = 0; attempt < 3 && !held; ++attempt) {
        ASSERT_TRUE(run()) << "the runner stopped passing";
        held = fault.empty();
    }
    EXPECT_TRUE(held) << fault;
}

// A receiver: its descriptor and, when it gives one, the serial that tells the descriptor apart.
class Reader : public Recorder {
public:
    int ReadFd() override { return fd.load(); }
    uint64_t ReadSerial() override { return serial.load(); }
    std::atomic<int> fd{-1};
    std::atomic<uint64_t> serial{0};
};

// A client that reads a socket on its beat is told whether anything waits there: nothing after
// its input is taken, something once bytes come or the peer hangs up; a client without a
// descriptor, and any caller off the runner, may always read. Alike for a descriptor the runner
// asks about at each beat (no serial) and one it keeps registered (a serial).
TEST(BeatRunner, AReceiverIsToldWhetherItsSocketHasInput)
{
    for (const uint64_t serial : {uint64_t{0}, uint64_t{7}}) {
        SCOPED_TRACE(serial);
        int ends[2] = {-1, -1};
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        std::mutex lock;
        std::vector<int> seen;   // per beat: 1 may read, 0 not; what a readable beat read (bytes, 0 for a close)
        std::vector<long> read;
        Reader reader;
        reader.fd = ends[0];
        reader.serial = serial;
        reader.onBeat = [&] {
            const bool may = BeatRunner::MayRead();
            long got = -1;
            if (may) {
                char buffer[16];
                got = static_cast<long>(recv(ends[0], buffer, sizeof buffer, 0));
            }
            std::lock_guard<std::mutex> key(lock);
            seen.push_back(may ? 1 : 0);
            read.push_back(got);
            return true;
        };
        Recorder plain;
        std::atomic<int> plainDenied{0};
        plain.onBeat = [&] {
            if (!BeatRunner::MayRead())
                plainDenied.fetch_add(1);
            return true;
        };
        EXPECT_TRUE(BeatRunner::MayRead());

        BeatRunner runner;
        ASSERT_TRUE(runner.Add(reader, 10, 0, true));
        ASSERT_TRUE(runner.Add(plain, 10));
        const auto readableBeats = [&] {
            std::lock_guard<std::mutex> key(lock);
            return std::count(seen.begin(), seen.end(), 1);
        };
        ASSERT_TRUE(reader.WaitBeats(3));
        EXPECT_EQ(readableBeats(), 0) << "a quiet socket was read";

        ASSERT_EQ(send(ends[1], "abc", 3, 0), 3);
        ASSERT_TRUE(WaitFor([&] { return readableBeats() >= 1; }, LONG_WAIT_MS));
        const size_t afterData = reader.Beats();
        ASSERT_TRUE(reader.WaitBeats(afterData + 3));
        EXPECT_EQ(readableBeats(), 1) << "the socket was read again after its input was taken";

        close(ends[1]);
        ASSERT_TRUE(WaitFor([&] { return readableBeats() >= 2; }, LONG_WAIT_MS));
        runner.Remove(plain);
        runner.Remove(reader);
        close(ends[0]);
        {
            std::lock_guard<std::mutex> key(lock);
            std::vector<long> taken;
            for (size_t i = 0; i < seen.size(); ++i)
                if (seen[i] == 1)
                    taken.push_back(read[i]);
            ASSERT_GE(taken.size(), 2u);
            EXPECT_EQ(taken[0], 3) << "the beat told to read did not find the bytes";
            EXPECT_EQ(taken[1], 0) << "the hang-up was not read";
        }
        EXPECT_EQ(plainDenied.load(), 0);
        EXPECT_TRUE(BeatRunner::MayRead());
    }
}

// A receiver whose socket closes and is made again between two beats (a link that reconnects
// within its pass) under the same number, with a new serial: the runner looks at the new socket,
// so its input is still read.
TEST(BeatRunner, AReceiversNewSocketUnderTheOldNumberIsLookedAt)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    std::atomic<int> readable{0};
    Reader reader;
    reader.fd = ends[0];
    reader.serial = 1;
    reader.onBeat = [&] {
        if (BeatRunner::MayRead()) {
            char buffer[16];
            if (recv(reader.fd.load(), buffer, sizeof buffer, 0) > 0)
                readable.fetch_add(1);
        }
        return true;
    };
    BeatRunner runner;
    ASSERT_TRUE(runner.Add(reader, 10));
    ASSERT_TRUE(reader.WaitBeats(2));   // the old socket is registered
    for (uint64_t round = 2; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const int number = ends[0];
        close(ends[0]);
        close(ends[1]);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        if (ends[0] != number && ends[1] == number)
            std::swap(ends[0], ends[1]);
        if (ends[0] != number)
            GTEST_SKIP() << "the system gave the new socket another number";
        reader.serial = round;
        const size_t beats = reader.Beats();
        ASSERT_TRUE(reader.WaitBeats(beats + 2));
        const int before = readable.load();
        ASSERT_EQ(send(ends[1], "x", 1, 0), 1);
        EXPECT_TRUE(WaitFor([&] { return readable.load() > before; }, 2000)) << "the new socket was not looked at";
    }
    runner.Remove(reader);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace BeatRunnerTestLocal
