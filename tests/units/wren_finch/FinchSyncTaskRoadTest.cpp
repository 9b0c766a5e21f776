// A simulated Finch on a pseudo-terminal: its stages, and a binary file dumped to its card and
// grabbed back, whole or from a card shorter than asked.
#include "comm/port/PortPathSource.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace FinchSyncTaskRoadTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

constexpr int RAW = 127;

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FinchRoad : public ::testing::Test {
protected:
    static constexpr int16_t COM5 = 4;

    void SetUp() override
    {
        deviceHost.ports = &ports;
        unit = std::make_unique<SimWren>(dir, "com5", std::vector<std::string>{"--card-blocks", "3"}, "finch");
        paths.SetComPortPath(COM5 + 1, dir.File("com5"));
        ASSERT_TRUE(unit->IsReady());
        ball.SetPortConnection(COM5, "0010_Finch", 0);
        task = std::make_unique<FinchSyncTask>(&ball);
        ASSERT_TRUE(task->Start());
        ASSERT_TRUE(WaitFor([&] { return task->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(task->GetThreadId())) > 0; }));
        ASSERT_TRUE(AdvanceUntil(clock, [&] { return task->GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001));
        ASSERT_TRUE(WaitForWoken(*task, [&] { return task->IsSynchronized(); }, 20000));
    }
    void TearDown() override
    {
        if (task)
            task->Stop();
        task.reset();
        ball.DestroyServices();
    }
    bool Ended() { return WaitFor([&] { return !task->GetTransfer().IsActive(); }); }

    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    UnitBall ball;
    std::unique_ptr<SimWren> unit;
    std::unique_ptr<FinchSyncTask> task;
};

TEST_F(FinchRoad, AFileGoesToTheCardAndComesBack)
{
    Bytes file(1300);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string dump = dir.File("DumpFile.bin");
    std::ofstream(dump, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));

    unit->Command("card-blocks 0");
    task->GetTransfer().StartSendFromFile(RAW, dump.c_str(), 1, 2048, true);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100) << task->GetTransfer().GetUploadErrorText();
    EXPECT_EQ(task->GetTransfer().GetCount(), 3);
    EXPECT_EQ(unit->Command("card"), "OK blocks=3 contiguous=3");

    const std::string grabbed = dir.File("Grabbed.bin");
    task->GetTransfer().StartReceiveToFile(RAW, 1, 3, grabbed.c_str(), true);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100) << task->GetTransfer().GetUploadErrorText();
    Bytes padded = file;
    padded.resize(3 * 512, 0);
    EXPECT_EQ(ReadFile(grabbed), padded);
    // A kind-127 store asks no header of the unit.
    for (const std::string& item : unit->Asked("F"))
        EXPECT_NE(item.rfind("127:", 0), 0u) << item;
}

TEST_F(FinchRoad, AGrabFromAShorterCardTimesOutAndKeepsNoFile)
{
    const std::string grabbed = dir.File("DumpFile.bin");
    // The first meter request goes out in the pass that ends the synchronisation; the unit may read
    // it off the line after that pass is over, so it is counted once the unit has it.
    ASSERT_TRUE(WaitFor([&] { return unit->AskedCount("J") > 0; }));
    const int metersBefore = unit->AskedCount("J");
    task->GetTransfer().StartReceiveToFile(RAW, 1, 2048, grabbed.c_str(), true);
    ASSERT_TRUE(WaitFor([&] { return task->GetTransfer().GetCurrent() == 4; }));
    // The polls pause during the grab, so the silence may drop the link first; the relinked pass ends it.
    ASSERT_TRUE(AdvanceUntil(clock, [&] { return !task->GetTransfer().IsActive(); }, 1000, 20));
    EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), "Data transmission timed out");
    EXPECT_EQ(unit->AskedCount("J"), metersBefore);
    EXPECT_FALSE(std::ifstream(grabbed).good());
    EXPECT_FALSE(std::ifstream(grabbed + ".tmp").good());
    // The meter request comes back at its next turn.
    AdvanceUntil(clock, [] { return false; }, 100, 9);
    EXPECT_TRUE(WaitFor([&] { return unit->AskedCount("J") > metersBefore; }));
}

}  // namespace

}  // namespace FinchSyncTaskRoadTestLocal
