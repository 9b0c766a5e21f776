/*
 * Exercises the ring buffer first on one thread, for capacity, discarding, clearing and group
 * pushes, and then with a producer and a consumer thread running together. Values are numbered in
 * the order they are pushed, so a lost, repeated or reordered entry shows up as a mismatch. In the
 * threaded tests one thread pushes and the other pops, and neither blocks: a full or empty ring is
 * simply tried again.
 */
#include "comm/net/Ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace RingTestLocal {

TEST(Ring, HoldsOneLessThanItsSize)
{
    Ring<int> ring(4);
    EXPECT_TRUE(ring.Push(1));
    EXPECT_TRUE(ring.Push(2));
    EXPECT_TRUE(ring.Push(3));
    EXPECT_FALSE(ring.Push(4));
    int v = 0;
    ASSERT_TRUE(ring.Pop(v));
    EXPECT_EQ(v, 1);
    // The single pop has freed one place, so the value refused before now fits behind 2 and 3.
    EXPECT_TRUE(ring.Push(4));
    for (int expected : {2, 3, 4}) {
        ASSERT_TRUE(ring.Pop(v));
        EXPECT_EQ(v, expected);
    }
    EXPECT_FALSE(ring.Pop(v));
}

TEST(Ring, ProducerDiscardsWhatTheConsumerHasNotTaken)
{
    Ring<int> ring(8);
    ring.Push(1);
    ring.Push(2);
    int v = 0;
    ASSERT_TRUE(ring.Pop(v));
    ring.Push(3);
    // 1 is already taken, so the discard drops 2 and 3. The 4 pushed afterwards must survive it
    // and come out first.
    ring.DiscardPending();
    EXPECT_FALSE(ring.Pop(v));
    ring.Push(4);
    ASSERT_TRUE(ring.Pop(v));
    EXPECT_EQ(v, 4);
    // An old discard never pulls the reader back after the counters moved on.
    for (int i = 0; i < 100; ++i) {
        // A hundred rounds through eight slots pass the end of the storage many times.
        ring.Push(i);
        ASSERT_TRUE(ring.Pop(v));
        EXPECT_EQ(v, i);
    }
}

TEST(Ring, ConsumerClearDropsEverything)
{
    Ring<int> ring(8);
    ring.Push(1);
    ring.Push(2);
    ring.Clear();
    int v = 0;
    EXPECT_FALSE(ring.Pop(v));
    EXPECT_TRUE(ring.IsEmpty());
}

TEST(Ring, ConcurrentProducerAndConsumerKeepOrder)
{
    Ring<uint32_t> ring(64);
    constexpr uint32_t COUNT = 200000;
    std::thread producer([&] {
        // `i` moves on just when the push succeeded; a full ring makes the loop offer the same
        // number again, so none is skipped.
        for (uint32_t i = 0; i < COUNT;)
            if (ring.Push(i))
                ++i;
    });
    uint32_t expected = 0;
    while (expected < COUNT) {
        uint32_t v = 0;
        if (ring.Pop(v)) {
            ASSERT_EQ(v, expected);
            ++expected;
        }
    }
    producer.join();
}

TEST(Ring, PushAllStoresEverythingOrNothing)
{
    // A ring of 8 holds 7. With 2 waiting, 5 places are free: 5 entries fit and 6 are refused
    // whole. With 6 passed through and 1 waiting, the next write is at slot 7, so 6 entries fill
    // slot 7 and then slots 0 to 4.
    const struct {
        const char* name;
        uint32_t passed;     // entries pushed and popped first, to move the positions on
        uint32_t waiting;    // entries left in the ring before PushAll
        uint32_t count;
        bool stored;
    } cases[] = {
        { "empty ring, all usable entries", 0, 0, 7, true  },
        { "one more than is free",          0, 2, 6, false },
        { "exactly what is free",           0, 2, 5, true  },
        { "across the wrap",                6, 1, 6, true  },
        { "across the wrap, too many",      6, 1, 7, false },
        { "nothing into a full ring",       0, 7, 0, true  },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring<uint32_t> ring(8);
        uint32_t v = 0;
        for (uint32_t i = 0; i < c.passed; ++i) {
            ASSERT_TRUE(ring.Push(i));
            ASSERT_TRUE(ring.Pop(v));
        }
        for (uint32_t i = 0; i < c.waiting; ++i)
            ASSERT_TRUE(ring.Push(100 + i));
        uint32_t values[8];
        for (uint32_t i = 0; i < 8; ++i)
            values[i] = 200 + i;
        EXPECT_EQ(ring.PushAll(values, c.count), c.stored);

        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < c.waiting; ++i)
            expected.push_back(100 + i);
        // A refused group adds nothing here, so a part of it left in the ring would fail the
        // comparison.
        for (uint32_t i = 0; c.stored && i < c.count; ++i)
            expected.push_back(200 + i);
        std::vector<uint32_t> got;
        while (ring.Pop(v))
            got.push_back(v);
        EXPECT_EQ(got, expected);
    }
}

TEST(Ring, ConsumerSeesPushAllGroupsWhole)
{
    constexpr uint32_t GROUP = 5;
    constexpr uint32_t GROUPS = 40000;
    Ring<uint32_t> ring(64);
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        uint32_t group[GROUP];
        for (uint32_t g = 0; g < GROUPS && !stop.load();) {
            for (uint32_t i = 0; i < GROUP; ++i)
                group[i] = g * GROUP + i;
            if (ring.PushAll(group, GROUP))
                ++g;
        }
    });
    uint32_t expected = 0;
    uint32_t partial = 0;   // the size the consumer saw when a group was visible in part
    while (expected < GROUPS * GROUP && partial == 0) {
        // Groups arrive whole and the loop below takes exactly the entries counted here, so the
        // size must stay a multiple of 5. Ten entries are two groups; 7 would mean that two
        // entries of a group became visible early.
        const uint32_t waiting = ring.Size();
        if (waiting % GROUP != 0) {
            partial = waiting;
            break;
        }
        for (uint32_t i = 0; i < waiting; ++i) {
            uint32_t v = 0;
            ring.Pop(v);
            if (v != expected++)
                partial = waiting;
        }
    }
    // If the consumer gave up early, the producer would retry on a full ring for ever and join
    // would not return, so the flag is set first.
    stop.store(true);
    producer.join();
    EXPECT_EQ(partial, 0u) << "a group was visible in part";
    EXPECT_EQ(expected, GROUPS * GROUP);
}

}  // namespace RingTestLocal
