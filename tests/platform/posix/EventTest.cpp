#include "platform/posix/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace EventTestLocal {

// A Set of an event that is set already writes nothing; whatever order a Set on one thread and a
// Reset on another take, the event is never left unsignalled in a state where the next Set writes
// nothing: once both threads stop, a Set signals it and a Reset clears it.
TEST(Event, SetAndResetFromTwoThreadsNeverLoseTheNextSet)
{
    Event event;
    ASSERT_TRUE(event.IsValid());
    event.Set();
    event.Set();
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    event.Set();
    EXPECT_TRUE(event.IsSet());

    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> started{false};
        std::atomic<bool> stop{false};
        std::thread setter([&] {
            started.store(true);
            while (!stop.load())
                event.Set();
        });
        while (!started.load()) {
        }
        for (int i = 0; i < 500; ++i)
            event.Reset();
        stop.store(true);
        setter.join();
        event.Set();
        ASSERT_TRUE(event.IsSet()) << "a Set after the race wrote nothing, round " << round;
        event.Reset();
        ASSERT_FALSE(event.IsSet()) << "round " << round;
    }
}

}  // namespace EventTestLocal
