#include "comm/net/Ring.h"

#include <gtest/gtest.h>

#include <thread>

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
    ring.DiscardPending();
    EXPECT_FALSE(ring.Pop(v));
    ring.Push(4);
    ASSERT_TRUE(ring.Pop(v));
    EXPECT_EQ(v, 4);
    // An old discard never pulls the reader back after the counters moved on.
    for (int i = 0; i < 100; ++i) {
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
