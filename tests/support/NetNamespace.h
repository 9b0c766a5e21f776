#pragma once
#include <string>

// Runs one test in a network namespace of its own, where broadcasts stay inside and the fixed
// ports are free: the test process starts itself again under `unshare -n` for that test alone.
namespace netns {

// True inside the namespace made for the test.
bool Inside();

// Outside: runs `testName` in a new namespace; answers its exit status (0 passed), or -1 with
// `why` set when no namespace can be made.
int RunInside(const std::string& testName, std::string& why);

// Inside: loopback up and a veth pair v0 (10.77.0.1/24, the program's adapter) / v1 (10.77.0.2
// to .5, the simulated processors). False when the links cannot be made.
bool SetUpLinks();

}  // namespace netns

// In a TEST body: re-runs the test inside its namespace and ends here when outside.
#define HELM_RUN_IN_OWN_NETNS()                                                                            \
    do {                                                                                                   \
        if (!netns::Inside()) {                                                                            \
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();                   \
            std::string why;                                                                               \
            const int status = netns::RunInside(std::string(info->test_suite_name()) + "." + info->name(), why); \
            if (status < 0)                                                                                \
                GTEST_SKIP() << "no network namespace: " << why;                                           \
            EXPECT_EQ(status, 0) << "the test failed inside its network namespace (output above)";        \
            return;                                                                                        \
        }                                                                                                  \
        ASSERT_TRUE(netns::SetUpLinks());                                                                  \
    } while (0)
