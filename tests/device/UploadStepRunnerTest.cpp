#include "device/UploadStepRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace UploadStepRunnerTestLocal {

// Work held on the worker until the test lets it go.
struct Gate {
    std::atomic<bool> open{false};
    void Wait() const
    {
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};


// The UI half runs once, at the first TakeUp after the work ended; no second step starts before.
TEST(UploadStepRunner, TheUiHalfRunsOnceAfterTheWork)
{
    UploadStepRunner steps;
    Gate gate;
    int worked = 0, then = 0;
    EXPECT_FALSE(steps.TakeUp()) << "nothing posted: the page may step";
    ASSERT_TRUE(steps.Post([&] { gate.Wait(); ++worked; }, [&] { ++then; }));
    EXPECT_TRUE(steps.TakeUp()) << "the work runs";
    EXPECT_EQ(then, 0);
    EXPECT_FALSE(steps.Post([] {}, [] {})) << "one step at a time";
    gate.open = true;
    steps.Wait();
    EXPECT_FALSE(steps.IsBusy());
    EXPECT_TRUE(steps.TakeUp());
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(then, 1);
    EXPECT_FALSE(steps.TakeUp());
    EXPECT_EQ(then, 1);
    // A UI half may post the next step.
    ASSERT_TRUE(steps.Post([] {}, [&] { EXPECT_TRUE(steps.Post([] {}, [&] { ++then; })); }));
    steps.Wait();
    EXPECT_TRUE(steps.TakeUp());
    steps.Wait();
    EXPECT_TRUE(steps.TakeUp());
    EXPECT_EQ(then, 2);
    // A step posted before the last one's UI half was taken up replaces it.
    ASSERT_TRUE(steps.Post([] {}, [&] { then += 10; }));
    steps.Wait();
    ASSERT_TRUE(steps.Post([] {}, [&] { then += 100; }));
    steps.Wait();
    EXPECT_TRUE(steps.TakeUp());
    EXPECT_FALSE(steps.TakeUp());
    EXPECT_EQ(then, 102);
}

// Stop waits for the running work and drops its UI half.
TEST(UploadStepRunner, StopDropsTheUiHalf)
{
    UploadStepRunner steps;
    std::atomic<int> worked{0};
    int then = 0;
    ASSERT_TRUE(steps.Post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++worked;
    }, [&] { ++then; }));
    steps.Stop();
    EXPECT_EQ(worked.load(), 1);
    EXPECT_FALSE(steps.TakeUp());
    EXPECT_EQ(then, 0);
    EXPECT_TRUE(steps.Post([] {}, nullptr)) << "a new step after the stop";
}

}  // namespace UploadStepRunnerTestLocal
