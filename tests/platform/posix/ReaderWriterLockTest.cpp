/*
 * Checks a lock that many readers share and one writer holds alone, and that a thread may take
 * again while it already holds it. The single-thread tests follow ReaderCount and WriterDepth
 * through nested holds and upgrades from read to write. The threaded ones use atomics to bring the
 * threads into a known position, and then check who has to wait. The last test takes the holds
 * through key objects that release them on deletion.
 */
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "platform/posix/ReaderWriterLock.h"
#include "platform/posix/TimeStamp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ReaderWriterLockTestLocal {

TEST(ReaderWriterLock, UpgradeKeepsTheReadHold)
{
    ReaderWriterLock lock;
    lock.LockRead();
    lock.LockRead();
    // The thread's own read holds do not block it. They stay counted during the write, and each
    // still needs its own UnlockRead.
    lock.LockWrite();   // upgrade with two read holds
    EXPECT_TRUE(lock.IsWriter());
    EXPECT_EQ(lock.ReaderCount(), 2);
    lock.LockRead();    // reading while writing
    EXPECT_EQ(lock.ReaderCount(), 3);
    lock.UnlockRead();
    lock.UnlockWrite();
    EXPECT_FALSE(lock.IsWriter());
    EXPECT_EQ(lock.ReaderCount(), 2);
    lock.UnlockRead();
    lock.UnlockRead();
    EXPECT_EQ(lock.ReaderCount(), 0);
    lock.UnlockRead();  // holds nothing: changes nothing
    EXPECT_EQ(lock.ReaderCount(), 0);
}

TEST(ReaderWriterLock, WriteTakenTwiceIsReleasedTwice)
{
    ReaderWriterLock lock;
    lock.LockWrite();
    lock.LockWrite();
    EXPECT_EQ(lock.WriterDepth(), 2);
    lock.UnlockWrite();
    EXPECT_EQ(lock.WriterDepth(), 1);

    std::atomic<bool> readerIn{false};
    std::thread reader([&] {
        lock.LockRead();
        readerIn = true;
        lock.UnlockRead();
    });
    // One of the two write holds is left, so this pause gives the reader time to get in if a
    // single unlock had freed the lock.
    SleepMs(30);
    EXPECT_FALSE(readerIn) << "a reader of another thread waits while the writer holds the lock";
    lock.UnlockWrite();
    reader.join();
    EXPECT_TRUE(readerIn);
    EXPECT_EQ(lock.WriterDepth(), 0);
}

TEST(ReaderWriterLock, WriterWaitsForReadersOfOtherThreads)
{
    ReaderWriterLock lock;
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    std::thread reader([&] {
        lock.LockRead();
        holding = true;
        while (!release)
            SleepMs(1);
        lock.UnlockRead();
    });
    // The writer may start only once the reader has the lock, or it could get in first and the
    // check below would fail.
    while (!holding)
        SleepMs(1);
    std::atomic<bool> wrote{false};
    std::thread writer([&] {
        lock.LockWrite();
        wrote = true;
        lock.UnlockWrite();
    });
    SleepMs(30);
    EXPECT_FALSE(wrote);
    release = true;
    reader.join();
    writer.join();
    EXPECT_TRUE(wrote);
}

// Two threads that both hold read locks and both upgrade must both get their turn to write,
// one after the other, and neither may hang.
TEST(ReaderWriterLock, TwoUpgradersDoNotDeadlock)
{
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        ReaderWriterLock lock;
        std::atomic<int> bothReading{0};
        std::atomic<int> writersInside{0};
        std::atomic<int> maxInside{0};
        std::atomic<int> done{0};
        auto body = [&] {
            lock.LockRead();
            ++bothReading;
            // Each thread waits here, holding its read lock, until the other has one too. This
            // makes both upgrades meet in every round.
            while (bothReading < 2)
                std::this_thread::yield();
            lock.LockWrite();
            const int inside = ++writersInside;
            int seen = maxInside.load();
            // Raises maxInside to inside unless it is already as high. A failed exchange loads the
            // current value into seen, so the loop compares again with fresh data.
            while (inside > seen && !maxInside.compare_exchange_weak(seen, inside)) {
            }
            // Lets other threads run while this one is inside, so that a second writer would be
            // noticed.
            std::this_thread::yield();
            --writersInside;
            lock.UnlockWrite();
            lock.UnlockRead();
            ++done;
        };
        std::thread a(body), b(body);
        // Waits at most 500 times 2 ms, about a second, because a plain join would hang along with
        // a deadlocked thread.
        for (int i = 0; i < 500 && done < 2; ++i)
            SleepMs(2);
        ASSERT_EQ(done.load(), 2) << "an upgrader hung";
        a.join();
        b.join();
        EXPECT_EQ(maxInside.load(), 1);
        EXPECT_EQ(lock.ReaderCount(), 0);
        EXPECT_EQ(lock.WriterDepth(), 0);
    }
}

TEST(ReaderWriterLock, ManyThreadsKeepTheCountsConsistent)
{
    ReaderWriterLock lock;
    int shared = 0;   // guarded by lock
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // One in three passes writes. Over 300 consecutive values of i this makes exactly
                // 100 writes per thread, whatever t is, so six threads add up to 600.
                if ((i + t) % 3 == 0) {
                    lock.LockWrite();
                    ++shared;
                    lock.UnlockWrite();
                } else {
                    lock.LockRead();
                    // volatile keeps the compiler from dropping a read whose result is not used.
                    volatile int seen = shared;
                    (void)seen;
                    lock.UnlockRead();
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(shared, 600);
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_EQ(lock.WriterDepth(), 0);
}

TEST(ReaderWriterLock, KeysReleaseTheirHoldWhenDeleted)
{
    ReaderWriterLock lock;
    {
        std::unique_ptr<EventRKey> read(EventRKey::TakeRead(lock));
        EXPECT_FALSE(read->IsWrite());
        EXPECT_EQ(lock.ReaderCount(), 1);
        // The write key is held through a pointer to EventRKey and is deleted through it as well.
        // Locals are destroyed in reverse order, so the write hold goes first and the read hold
        // after it.
        std::unique_ptr<EventRKey> write(EventWKey::TakeWrite(lock));   // upgrade through a key
        EXPECT_TRUE(write->IsWrite());
        EXPECT_TRUE(lock.IsWriter());
    }
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_EQ(lock.WriterDepth(), 0);
}

}  // namespace ReaderWriterLockTestLocal
