#pragma once
// The units' version pages, and their other system pages, on one fixture: a "VersionInfo.txt" of
// the test's own (the date, then `lines`), the unit's ball in a 660 x 730 root, and its status
// words set as the link stores them.
#include "comm/sync/SyncBaseTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/widgets/KitFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace unitversion {

class VersionHost : public devtest::FakeDeviceHost {
public:
    std::string GetVersionInfoPath() override { return path; }
    std::string GetApplicationVersion() override { return "1.0.2"; }
    std::string path;
};

template <class Ball>
class VersionPageFixture : public KitTest {
protected:
    VersionPageFixture(const char* deviceName, const char* lines) : m_lines(lines), ball{0, deviceName} {}
    void SetUp() override
    {
        KitTest::SetUp();
        host.path = dir.File("VersionInfo.txt");
        std::ofstream(host.path) << "DATE 2026.05.04\r\n" << m_lines;
        root.Resize(660, 730);
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
    }
    void TearDown() override
    {
        ball.Shutdown();
        KitTest::TearDown();
    }
    void System(int32_t id, int32_t value)
    {
        SyncBaseTask* task = ball.GetSyncTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, id, value);
    }

    const char* m_lines;
    testpaths::TempDir dir;
    VersionHost host;
    Ball ball;
};

}  // namespace unitversion
