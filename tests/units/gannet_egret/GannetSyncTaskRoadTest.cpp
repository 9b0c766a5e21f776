// A simulated Wren and a simulated Gannet on two pseudo-terminals, each with its own task: a bank
// file of one family is refused by the other at its first message.
#include "comm/port/PortPathSource.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/gannet_egret/GannetSyncTask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GannetSyncTaskRoadTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

// Two tasks of different families run side by side, each on its own port and thread but on one
// shared clock. Tests add the units first, then create the tasks and start them.
class GannetRoad : public ::testing::Test {
protected:
    static constexpr int16_t COM3 = 2;
    static constexpr int16_t COM4 = 3;

    void SetUp() override { deviceHost.ports = &ports; }
    // Both threads are stopped before either task is destroyed, and the balls give up their
    // services only after the tasks that point to them are gone. A test that failed early may
    // leave a task null.
    void TearDown() override
    {
        for (SysExUnitTask* t : {static_cast<SysExUnitTask*>(wrenTask.get()), static_cast<SysExUnitTask*>(gannetTask.get())})
            if (t)
                t->Stop();
        wrenTask.reset();
        gannetTask.reset();
        wrenBall.DestroyServices();
        gannetBall.DestroyServices();
    }
    // Port 2 becomes "com3", the name of both the unit and its path. The returned reference stays
    // valid when more units are added, because the vector moves only the pointers.
    SimWren& AddUnit(int16_t port, const std::string& family)
    {
        const std::string name = "com" + std::to_string(port + 1);
        units.push_back(std::make_unique<SimWren>(
            dir, name, std::vector<std::string>{"--banks", "0:none", "--banks", "1:32-35", "--preset-count", "3"}, family));
        paths.SetComPortPath(port + 1, dir.File(name));
        return *units.back();
    }
    // Gives false at the first step that fails: starting the thread, its first look at the clock,
    // the link, the synchronization. The caller asserts the result.
    bool Start(SysExUnitTask& task, UnitBall& ball, int16_t port, const char* slot)
    {
        ball.SetPortConnection(port, slot, 0);
        if (!task.Start())
            return false;
        // Time is moved only after the thread has begun to read the clock.
        if (!WaitFor([&] { return task.GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(task.GetThreadId())) > 0; }))
            return false;
        return AdvanceUntil(clock, [&] { return task.GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001)
               && WaitForWoken(task, [&] { return task.IsSynchronized(); }, 20000);
    }
    // A transfer also ends when it fails, so the tests read the progress afterwards: 100 for
    // success, -1 for a refusal.
    static bool Ended(SysExUnitTask& task) { return !task.GetTransfer().IsActive(); }
    // Numbered preset messages (0x20) that reached the unit on `port`, by its log.
    size_t Received(int16_t port) const
    {
        // The log is read anew from its start on each call, so the result is a running total for
        // the port.
        std::ifstream in(dir.File("com" + std::to_string(port + 1) + ".log"));
        size_t n = 0;
        for (std::string line; std::getline(in, line);) {
            Bytes m;
            std::istringstream hex(line);
            for (std::string byte; hex >> byte;)
                m.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
            // The size is tested first, which keeps the indexes within the message. The condition
            // adds 1 or 0: a 0x20 message whose bytes 8 and 9 are both zero has no number and is
            // not counted.
            n += m.size() > 10 && m[6] == 0x20 && (m[8] != 0 || m[9] != 0);
        }
        return n;
    }

    // The order of the members matters: ports refers to paths, and the tasks, declared last, are
    // destroyed before the balls, ports and clock they work with.
    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    UnitBall wrenBall;
    UnitBall gannetBall;
    std::vector<std::unique_ptr<SimWren>> units;
    std::unique_ptr<WrenSyncTask> wrenTask;
    std::unique_ptr<GannetSyncTask> gannetTask;
};

TEST_F(GannetRoad, EachFamilyRefusesTheOthersBankFile)
{
    ASSERT_TRUE(AddUnit(COM3, "wren").IsReady());
    ASSERT_TRUE(AddUnit(COM4, "gannet").IsReady());
    wrenTask = std::make_unique<WrenSyncTask>(&wrenBall);
    gannetTask = std::make_unique<GannetSyncTask>(&gannetBall);
    ASSERT_TRUE(Start(*wrenTask, wrenBall, COM3, "0007_Wren"));
    ASSERT_TRUE(Start(*gannetTask, gannetBall, COM4, "0008_Gannet"));

    const std::string wrenFile = dir.File("w_WrenE.syx");
    const std::string gannetFile = dir.File("g_GannetE.syx");
    // The test files come from real downloads of bank 33, one from each unit, running at the same
    // time in the two tasks.
    wrenTask->DownloadBankToFile(1, 33, wrenFile.c_str());
    gannetTask->DownloadBankToFile(1, 33, gannetFile.c_str());
    ASSERT_TRUE(WaitFor([&] { return Ended(*wrenTask) && Ended(*gannetTask); }));
    // Asserted because a failed download would leave no usable file, and the uploads below would
    // then be refused for the wrong reason.
    ASSERT_EQ(wrenTask->GetTransfer().GetProgress(), 100);
    ASSERT_EQ(gannetTask->GetTransfer().GetProgress(), 100);

    // The third row is the control: the file the Wren refuses goes through on the Gannet, so the
    // refusal comes from the family and not from a damaged file.
    const struct { const char* name; SysExUnitTask* task; int16_t port; std::string file; int progress; const char* text; } cases[] = {
        {"a Wren file to the Gannet", gannetTask.get(), COM4, wrenFile, -1, "Invalid preset data in file"},
        {"a Gannet file to the Wren", wrenTask.get(), COM3, gannetFile, -1, "Invalid preset data in file"},
        {"its own file to the Gannet", gannetTask.get(), COM4, gannetFile, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and third rows use the same port and its log keeps growing, so only the
        // difference counts.
        const size_t before = Received(c.port);
        // The bank goes to 35, another place than the 33 it was read from; both lie in the range
        // 32 to 35 the units were given.
        c.task->UploadBankFromFile(1, c.file.c_str(), 35);
        ASSERT_TRUE(WaitFor([&] { return Ended(*c.task); }));
        EXPECT_EQ(c.task->GetTransfer().GetProgress(), c.progress);
        if (c.progress < 0)
            EXPECT_EQ(c.task->GetTransfer().GetUploadErrorText(), c.text);
        // An accepted bank sends one numbered message for each of the unit's 3 presets. A refused
        // one sends none, so no preset of the other family reaches the unit.
        EXPECT_EQ(Received(c.port) - before, c.progress == 100 ? 3u : 0u);
    }
}

}  // namespace

}  // namespace GannetSyncTaskRoadTestLocal
