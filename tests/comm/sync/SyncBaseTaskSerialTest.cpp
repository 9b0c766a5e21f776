// A family task built on the synchronisation task base, talking over a pseudo-terminal to the
// simulated System-Exclusive unit: its thread requests a parameter block with 'G', mirrors the
// 0x22 dumps that come back (marking changed only the values that changed), sends operator
// changes as 0x22 messages and follows the joystick's Control Changes on the same line.
#include "comm/port/ComSerialPort.h"
#include "comm/port/PortPathSource.h"
#include "comm/sync/SyncBaseTask.h"
#include "tests/comm/SimProcess.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace SyncBaseTaskSerialTestLocal {

namespace {

using namespace synctest;

constexpr uint8_t TYPE = 0;
constexpr uint8_t GROUP = 0;
constexpr int PARAMS = 64;

// The family: its link is a serial port that only its own thread reads; writes come from its
// thread and, through the locked operations, from the test's thread under the task mutex.
class SerialUnitTask : public FakeMirrorTask {
public:
    SerialUnitTask(SyncOwner* owner, ComSerialPort& port) : FakeMirrorTask(owner), m_port(port)
    {
        WithGroup(TYPE, GROUP, PARAMS);
    }
    ~SerialUnitTask() override { Stop(); }

    bool SendMidi(const uint8_t* bytes, int length) override
    {
        FakeMirrorTask::SendMidi(bytes, length);   // keeps a record
        return m_port.Write(bytes, length);
    }
    bool ReceiveMidi(uint8_t* buffer, int capacity, int& length) override
    {
        length = 0;
        while (length < capacity && m_port.ReadByte(buffer[length]))
            ++length;
        return length > 0;
    }

    int Act() override
    {
        uint8_t bytes[512];
        while (!IsStopping()) {
            {
                Mutex::Key key(GetMutex());
                int length = 0;
                while (ReceiveMidi(bytes, sizeof bytes, length))
                    ParseMidi(bytes, length);
                if (TakeResync())
                    SendParamRequest(TYPE, GROUP, 0, PARAMS);
                RefreshJoystickSetup();
                PollFaders();
                PollJoystick();
                passes.fetch_add(1);
            }
            PostParamRefresh();
            Sleep(10);
        }
        return 0;
    }

    std::atomic<int> passes{0};

private:
    ComSerialPort& m_port;
};

class SyncBaseTaskSerial : public ::testing::Test {
protected:
    void StartUnit(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = { "--pty-link", dir.File("com3"), "--control", dir.File("unit.ctl"),
                                          "--log", dir.File("unit.log"), "--model", "wren", "--unit", "0x10",
                                          "--match-unit", "--params", std::to_string(PARAMS) };
        args.insert(args.end(), extra.begin(), extra.end());
        unit = std::make_unique<SimProcess>("sysex_unit.py", args);
        ASSERT_TRUE(unit->IsReady());
        paths.SetComPortPath(3, dir.File("com3"));
        ASSERT_TRUE(port.Open(2, 57600));
        task = std::make_unique<SerialUnitTask>(&owner, port);
    }

    // What the device ball would collect over time, accumulated until `ids` have all arrived.
    std::vector<int32_t> CollectUntil(size_t count, int ms = 10000)
    {
        std::vector<int32_t> all;
        WaitFor([&] {
            for (const auto& [address, ids] : task->CollectChanges())
                all.insert(all.end(), ids.begin(), ids.end());
            return all.size() >= count;
        }, ms);
        return all;
    }

    std::string ControlCmd(const std::string& line) { return SimProcess::Control(dir.File("unit.ctl"), line); }

    testpaths::TempDir dir;
    FakeHost host;
    FakeOwner owner;
    PortPathSource paths;
    ComSerialPort port{ paths };
    std::unique_ptr<SimProcess> unit;
    std::unique_ptr<SerialUnitTask> task;
};

TEST_F(SyncBaseTaskSerial, MirrorsDumpsAndMarksOnlyWhatChanged)
{
    // Values start as their ids, except two; id 0 is 0 like the empty mirror.
    StartUnit({ "--value", "0:0:5=-20", "--value", "0:0:63=8191" });
    task->RequestResync();
    ASSERT_TRUE(task->Start());

    std::vector<int32_t> first = CollectUntil(PARAMS - 1);
    std::vector<int32_t> expected;
    for (int32_t id = 1; id < PARAMS; ++id)
        expected.push_back(id);
    EXPECT_EQ(first, expected) << "id 0 holds 0 already and is not marked";
    EXPECT_EQ(task->GetParamValueLocked(TYPE, GROUP, 5), -20);
    EXPECT_EQ(task->GetParamValueLocked(TYPE, GROUP, 63), 8191);
    EXPECT_EQ(task->GetParamValueLocked(TYPE, GROUP, 17), 17);
    // The refresh is posted after the pass lets go of the mutex, so it may trail the changes a little.
    EXPECT_TRUE(WaitFor([&] { return host.refreshes >= 1; }, 2000));

    // The unit changes one value on its own: only that one is marked.
    EXPECT_EQ(ControlCmd("set 0 0 7 -8192"), "OK");
    EXPECT_EQ(CollectUntil(1), std::vector<int32_t>{ 7 });
    EXPECT_EQ(task->GetParamValueLocked(TYPE, GROUP, 7), -8192);

    // The whole block again, unchanged: nothing is marked. The unit's change sent behind it on the
    // line shows when the task has taken the block.
    EXPECT_EQ(ControlCmd("dump 0 0 0 64"), "OK");
    EXPECT_EQ(ControlCmd("set 0 0 9 99"), "OK");
    EXPECT_EQ(CollectUntil(1), std::vector<int32_t>{ 9 });

    // A request repeated by a resync: the same values, nothing marked. The unit has answered by
    // the time it counts the request.
    const int received = std::stoi(ControlCmd("received").substr(3));
    task->RequestResync();
    EXPECT_TRUE(WaitFor([&] { return ControlCmd("received") == "OK " + std::to_string(received + 1); }));
    EXPECT_EQ(ControlCmd("set 0 0 9 5"), "OK");
    EXPECT_EQ(CollectUntil(1), std::vector<int32_t>{ 9 });
}

TEST_F(SyncBaseTaskSerial, OperatorChangesReachTheUnit)
{
    StartUnit();
    task->RequestResync();
    ASSERT_TRUE(task->Start());
    ASSERT_EQ(CollectUntil(PARAMS - 1).size(), static_cast<size_t>(PARAMS - 1));

    task->ChangeParamValueLocked(TYPE, GROUP, 10, 1234);
    task->ChangeParamValueLocked(TYPE, GROUP, 11, -1);
    task->ChangeParamValueLocked(TYPE, GROUP, 12, 12);   // what it holds already: not sent
    EXPECT_TRUE(WaitFor([&] { return ControlCmd("get 0 0 11") == "OK -1"; }));
    EXPECT_EQ(ControlCmd("get 0 0 10"), "OK 1234");
    EXPECT_EQ(ControlCmd("received"), "OK 3");   // the request and two changes

    std::ifstream log(dir.File("unit.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "F0 00 3C 21 10 4F 47 00 00 00 00 00 40 F7");
    EXPECT_EQ(lines[1], "F0 00 3C 21 10 4F 22 00 00 00 0A 09 52 F7");
    EXPECT_EQ(lines[2], "F0 00 3C 21 10 4F 22 00 00 00 0B 7F 7F F7");

    // A text parameter travels as one message of character pairs, stored by the unit as values.
    task->SetParamString(TYPE, GROUP, 20, 23, "Hv");
    EXPECT_TRUE(WaitFor([&] { return ControlCmd("get 0 0 21") == "OK 118"; }));
    EXPECT_EQ(ControlCmd("get 0 0 20"), "OK 72");
    EXPECT_EQ(ControlCmd("get 0 0 22"), "OK 0");
    EXPECT_EQ(task->GetParamString(TYPE, GROUP, 20, 23), "Hv");
}

TEST_F(SyncBaseTaskSerial, JoystickOnTheLineMovesTheAssignedParameter)
{
    StartUnit();
    owner.groups[{ TYPE, GROUP }] = true;
    owner.slot = 3;
    JoystickSetup setup;
    setup.enabled = 1;
    setup.slot = 3;
    setup.channel = 1;
    host.SetSetup(setup);
    JoystickAssign assign;
    assign.type = TYPE;
    assign.group = GROUP;
    assign.xId = 30;
    assign.yId = 31;
    task->SetJoystickAssign(0, &assign);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitFor([&] { return task->passes.load() >= 1; }));   // the task has taken the joystick setup

    EXPECT_EQ(ControlCmd("cc 1 82 0"), "OK");     // grab
    EXPECT_EQ(ControlCmd("cc 1 80 127"), "OK");   // X full right
    EXPECT_TRUE(WaitFor([&] { return task->GetParamValueLocked(TYPE, GROUP, 30) == 100; }));
    EXPECT_TRUE(WaitFor([&] { return ControlCmd("get 0 0 30") == "OK 100"; }));
    EXPECT_EQ(ControlCmd("cc 2 80 0"), "OK");     // another channel: ignored
    EXPECT_EQ(ControlCmd("cc 1 81 127"), "OK");   // Y full up, behind it on the line
    EXPECT_TRUE(WaitFor([&] { return task->GetParamValueLocked(TYPE, GROUP, 31) == 100; }));
    EXPECT_EQ(task->GetParamValueLocked(TYPE, GROUP, 30), 100);
}

}  // namespace

}  // namespace SyncBaseTaskSerialTestLocal
