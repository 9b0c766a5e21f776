// The Wren task against the simulated Wren on a pseudo-terminal, on the watched manual clock: the
// link, the request stages with the bank directory, the time-outs, a port move, a rename, faults.
#include "comm/port/PortPathSource.h"
#include "platform/hid/FakeHidBackend.h"
#include "shell/PortTable.h"
#include "tests/comm/SimProcess.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/gannet_egret/GannetSyncTask.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace WrenSyncTaskTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

class WrenRoad : public ::testing::Test {
protected:
    static constexpr int16_t COM3 = 2;
    static constexpr int16_t COM4 = 3;

    void SetUp() override
    {
        deviceHost.ports = &ports;
    }
    void TearDown() override
    {
        if (task)
            task->Stop();
        task.reset();
        ball.DestroyServices();
    }

    // Starts a simulated Wren on `port` with these options.
    SimWren& AddUnit(int16_t port, const std::vector<std::string>& options)
    {
        const std::string name = "com" + std::to_string(port + 1);
        units.push_back(std::make_unique<SimWren>(dir, name, options));
        paths.SetComPortPath(port + 1, dir.File(name));
        return *units.back();
    }
    void Start(int16_t port)
    {
        ball.SetPortConnection(port, "0007_Wren", 0);
        StartTask();
    }
    // The task runs once its thread has read the clock (the watched clock waits only for readers).
    void StartTask()
    {
        task = std::make_unique<WrenSyncTask>(&ball);
        ASSERT_TRUE(task->Start());
        ASSERT_TRUE(WaitFor([&] { return task->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(task->GetThreadId())) > 0; }));
    }
    // Moves the clock on by `stepMs` after each pass of the task until `condition` holds.
    bool Until(const std::function<bool()>& condition, uint32_t stepMs, int steps = 60)
    {
        return AdvanceUntil(clock, condition, stepMs, steps);
    }
    bool Linked() { return task->GetLinkState() == SysExUnitTask::LINK_LINKED; }
    // Linked, then every stage done without moving the clock (the answers drive them).
    bool Synchronise()
    {
        const bool linked = Until([&] { return Linked(); }, 1001);
        return linked && WaitForWoken(*task, [&] { return task->IsSynchronized(); }, 20000);
    }

    WatchedClock clock;
    testpaths::TempDir dir;
    PortPathSource paths;
    SerialPortsHost ports{paths};
    FakeDeviceHost deviceHost;
    synctest::FakeHost syncHost;
    UnitBall ball;
    std::vector<std::unique_ptr<SimWren>> units;
    std::unique_ptr<WrenSyncTask> task;
};

TEST_F(WrenRoad, NoPortLeavesTheTaskIdle)
{
    StartTask();
    clock.Advance(20000);
    ASSERT_TRUE(clock.WaitForReaders());
    EXPECT_EQ(task->GetLinkState(), SysExUnitTask::LINK_NO_PORT);
    EXPECT_EQ(task->GetPortIndex(), -1);
    EXPECT_FALSE(task->IsSynchronized());
}

class WrenStages : public WrenRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(WrenStages, RunsEveryStageAndAsksEachBankOnce)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0-2,32-33", "--banks", "1:0-127", "--preset-count", "5",
                                   "--bank-size", "0:1=0", "--headers", "0:2=0,2-3", "--range-end", GetParam()});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());

    EXPECT_EQ(unit.AskedCount("identity"), 1);
    std::vector<std::string> system;
    std::vector<std::string> engine;
    for (const std::string& item : unit.Asked("I"))
        (item[0] == '0' ? system : engine).push_back(item);
    EXPECT_EQ(system, (std::vector<std::string>{"0:0", "0:1", "0:2", "0:3", "0:32", "0:33", "0:34"}));
    ASSERT_EQ(engine.size(), 128u);
    EXPECT_EQ(engine.back(), "1:127");
    // Bank 1 of the system kind holds no preset: not asked.
    std::vector<std::string> expected = {"0:1+5", "0:257+5", "0:4097+5", "0:4225+5"};
    for (int bank = 0; bank < 128; ++bank)
        expected.push_back("1:" + std::to_string(bank * 128 + 1) + "+5");
    EXPECT_EQ(unit.Asked("F"), expected);

    BankInfo bank;
    ASSERT_TRUE(task->CopyBankInfo(0, 2, bank));
    EXPECT_EQ(bank.GetNumber(), 2);
    EXPECT_EQ(bank.GetName(), "System 2");
    PresetHeader header;
    ASSERT_TRUE(task->GetPresetHeader(0, 2, 1, header));
    EXPECT_EQ(header.GetNumber(), 259);
    EXPECT_EQ(header.GetName(), "Sys 259");
    EXPECT_EQ(header.GetInfo(), "Comment of preset 259");
    EXPECT_FALSE(task->GetPresetHeader(0, 2, 3, header));
    ASSERT_TRUE(task->CopyBankInfo(1, 127, bank));
    EXPECT_FALSE(task->CopyBankInfo(1, 128, bank));
    // The unit's values and images reached the mirror.
    EXPECT_EQ(task->GetParamValueLocked(0, 127, 64), 0x0203);
    EXPECT_EQ(task->GetParamValueLocked(0, 127, 0), 'W');
}

// Whether the unit ends an answer with a range end over the gaps or over all it was asked for,
// the headers it has just sent stay listed: the last bank's, whose range end comes once the
// reading is over, and a stored preset's.
TEST_P(WrenStages, TheHeadersOfAnAnswerOutliveItsRangeEnd)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:0,32", "--preset-count", "4", "--headers", "1:32=0,3",
                                   "--range-end", GetParam()});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    const auto listed = [&](int number) {
        BankInfo bank;
        PresetHeader header;
        return task->GetPresetHeaderByNumber(1, number, 0, bank, header) && header.GetNumber() == number;
    };
    ASSERT_TRUE(clock.WaitForReaders(6));
    EXPECT_TRUE(listed(4097));
    EXPECT_TRUE(listed(4100));
    EXPECT_FALSE(listed(4098));
    // Store into the empty slot 4098: the unit acknowledges, the task asks for its header.
    const uint32_t headers = task->GetPresetHeaderChangeCount();
    ASSERT_TRUE(task->PresetCommand(1, 4098, 1, 0));
    ASSERT_TRUE(WaitForWoken(*task, [&] { return task->GetPresetHeaderChangeCount() != headers; }, 10000));
    ASSERT_TRUE(clock.WaitForReaders(6));
    EXPECT_TRUE(listed(4098));
    EXPECT_TRUE(listed(4097));
    EXPECT_TRUE(listed(4100));
    EXPECT_EQ(unit.Asked("F").back(), "1:4098+1");
}

INSTANTIATE_TEST_SUITE_P(RangeEnds, WrenStages, ::testing::Values("gap", "every"));

// A meter message of one triple (twelve bytes) is as good as a longer one, in every family.
TEST_F(WrenRoad, AMeterMessageOfOneTripleIsTaken)
{
    const struct {
        const char* family;
        const char* slot;
        std::function<std::unique_ptr<SysExUnitTask>(DeviceBaseBall*)> make;
        int kind, index;   // where the family's ball reads the level of item 0
    } cases[] = {
        {"wren", "0007_Wren", [](DeviceBaseBall* b) { return std::make_unique<WrenSyncTask>(b); }, 1, 0},
        {"gannet", "0008_Gannet", [](DeviceBaseBall* b) { return std::make_unique<GannetSyncTask>(b); }, 1, 0},
        {"finch", "0010_Finch", [](DeviceBaseBall* b) { return std::make_unique<FinchSyncTask>(b); }, 1, 0},
        {"egret", "0011_Egret", [](DeviceBaseBall* b) { return std::make_unique<EgretSyncTask>(b); }, 0, 0},
    };
    int16_t port = COM3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string name = "com" + std::to_string(port + 1);
        units.push_back(std::make_unique<SimWren>(dir, name, std::vector<std::string>{"--banks", "0:none", "--banks", "1:none"},
                                                  c.family));
        paths.SetComPortPath(port + 1, dir.File(name));
        SimWren& unit = *units.back();
        ASSERT_TRUE(unit.IsReady());
        UnitBall familyBall;
        familyBall.SetPortConnection(port, c.slot, 0);
        std::unique_ptr<SysExUnitTask> unitTask = c.make(&familyBall);
        ASSERT_TRUE(unitTask->Start());
        ASSERT_TRUE(WaitFor([&] {
            return unitTask->GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(unitTask->GetThreadId())) > 0;
        }));
        ASSERT_TRUE(Until([&] { return unitTask->GetLinkState() == SysExUnitTask::LINK_LINKED; }, 1001));
        ASSERT_TRUE(WaitForWoken(*unitTask, [&] { return unitTask->IsSynchronized(); }, 20000));
        // Above every level the unit's own meter answers bring and at most every clamp, so the level takes it.
        ASSERT_EQ(unit.Command("meter 0 0=3"), "OK");
        EXPECT_TRUE(WaitForWoken(*unitTask, [&] { return unitTask->GetMeterValue(c.kind, c.index) == 3; }, 5000))
            << unitTask->GetMeterValue(c.kind, c.index);
        unitTask->Stop();
        unitTask.reset();
        familyBall.DestroyServices();
        ++port;
    }
}

// The lock and unlock codes run 1111..8888: one past 8191 travels as the same 14 bits and reads
// back as typed, whether the unit reports it or the reading after a reconnect brings it.
TEST_F(WrenRoad, LockCodesPast8191ReadBackAsTyped)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:none"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    task->ChangeParamValueLocked(0, 2, 14, 8888);
    ASSERT_TRUE(WaitFor([&] { return unit.Command("values 0 2 14 1") == "OK 8888"; })) << unit.Command("values 0 2 14 1");
    EXPECT_EQ(task->GetParamValueLocked(0, 2, 14), 8888);
    // The unit reports the other code itself.
    ASSERT_EQ(unit.Command("set 0 2 15 8765"), "OK");
    EXPECT_TRUE(WaitForWoken(*task, [&] { return task->GetParamValueLocked(0, 2, 15) == 8765; }, 10000))
        << task->GetParamValueLocked(0, 2, 15);
    // A reconnect reads them from the unit's system image.
    ASSERT_EQ(unit.Command("silence on"), "OK");
    ASSERT_TRUE(Until([&] { return !Linked(); }, 1000, 12));
    ASSERT_EQ(unit.Command("silence off"), "OK");
    ASSERT_TRUE(Synchronise());
    EXPECT_EQ(task->GetParamValueLocked(0, 2, 14), 8888);
    EXPECT_EQ(task->GetParamValueLocked(0, 2, 15), 8765);
}

TEST_F(WrenRoad, SilenceDropsTheLinkAndTheStagesRunAgain)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:none", "--preset-count", "2"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    ASSERT_EQ(unit.Command("silence on"), "OK");
    ASSERT_EQ(unit.Command("forget"), "OK");
    // Ten seconds without a byte: back to the identity request.
    ASSERT_TRUE(Until([&] { return !Linked(); }, 1000, 12));
    ASSERT_EQ(unit.Command("silence off"), "OK");
    ASSERT_TRUE(Synchronise());
    EXPECT_GE(unit.AskedCount("identity"), 1);
    EXPECT_EQ(unit.Asked("E"), (std::vector<std::string>{"0:0+1", "1:0+1"}));
}

// The cable pulled and put back (a new pseudo-terminal at the same path): the link falls, the levels
// the strip showed fall to the floor, the link comes back through the identity request, and the new
// link's request stages log the unit's edit presets again as they arrive.
TEST_F(WrenRoad, AnUnpluggedUnitLinksAgainWhenPluggedBack)
{
    SysLogCapture log;
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:none", "--preset-count", "2", "--meters"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    EXPECT_EQ(log.CountExact("MIDI in: System Preset Data"), 1u);
    EXPECT_EQ(log.CountExact("MIDI in: Engine Preset Data"), 1u);
    constexpr int32_t FALLEN = -480;   // levels and holds stop falling below this
    const auto shown = [&](bool up) {
        for (int index : {0, 4})   // input 1's level and its hold
            if ((task->GetMeterValue(1, index) >= FALLEN) != up)
                return false;
        return true;
    };
    ASSERT_TRUE(Until([&] { return shown(true); }, 50, 100)) << "no levels";
    ASSERT_EQ(unit.Command("unplug"), "OK");
    ASSERT_TRUE(Until([&] { return !Linked(); }, 100, 120));
    EXPECT_TRUE(Until([&] { return shown(false); }, 100, 300))
        << "level " << task->GetMeterValue(1, 0) << ", hold " << task->GetMeterValue(1, 4);
    EXPECT_FALSE(Linked());
    ASSERT_EQ(unit.Command("replug").substr(0, 2), "OK");
    ASSERT_TRUE(Synchronise()) << log.All();
    EXPECT_EQ(log.CountExact("MIDI in: System Preset Data"), 2u);
    EXPECT_EQ(log.CountExact("MIDI in: Engine Preset Data"), 2u);
}

TEST_F(WrenRoad, AnUnansweredIdentityIsAskedAgain)
{
    SimWren& unit = AddUnit(COM3, {"--no-identity"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Until([&] { return unit.AskedCount("identity") >= 2; }, 1000, 30));
    EXPECT_FALSE(Linked());
    ASSERT_EQ(unit.Command("identity-answer on"), "OK");
    EXPECT_TRUE(Synchronise());
}

TEST_F(WrenRoad, MovingThePortLinksTheOtherUnit)
{
    SimWren& first = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:none"});
    SimWren& second = AddUnit(COM4, {"--banks", "0:none", "--banks", "1:0,1"});
    ASSERT_TRUE(first.IsReady());
    ASSERT_TRUE(second.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    ball.SetPortConnection(COM4, "0007_Wren", 0);
    ASSERT_TRUE(WaitFor([&] { return second.AskedCount("identity") == 1; }));
    EXPECT_EQ(task->GetPortIndex(), COM4);
    ASSERT_TRUE(Synchronise());
    BankInfo bank;
    EXPECT_FALSE(task->CopyBankInfo(0, 0, bank));
    EXPECT_TRUE(task->CopyBankInfo(1, 1, bank));
    EXPECT_EQ(ports.Users(COM3), 0);
}

TEST_F(WrenRoad, ARenameSendsNoIdentityRequest)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:0", "--banks", "1:none"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    ball.SetDeviceName("Studio_Wren");
    ASSERT_TRUE(clock.WaitForReaders(6));
    EXPECT_TRUE(task->IsSynchronized());
    EXPECT_EQ(unit.AskedCount("identity"), 1);
    EXPECT_EQ(unit.AskedCount("E"), 2);
}

TEST_F(WrenRoad, SurvivesSpoiltReplies)
{
    const struct { const char* name; std::vector<std::string> options; } cases[] = {
        {"an edit preset dropped", {"--drop", "E"}},
        {"a bank answer dropped", {"--drop", "I"}},
        {"a header answer dropped", {"--drop", "F"}},
        {"a bad checksum", {"--fault", "checksum:E"}},
        {"a truncated bank answer", {"--fault", "truncated:I"}},
        {"a header of another model", {"--fault", "model:F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = {"--banks", "0:0,32", "--banks", "1:0", "--preset-count", "3"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        SimWren& unit = AddUnit(COM3, options);
        ASSERT_TRUE(unit.IsReady());
        Start(COM3);
        ASSERT_TRUE(Until([&] { return Linked(); }, 1001));
        // Answers come at once; a stage left waiting is asked again after ten seconds.
        EXPECT_TRUE(Until([&] { return WaitFor([&] { return task->IsSynchronized(); }, 300); }, 2500, 20));
        PresetHeader header;
        EXPECT_TRUE(task->GetPresetHeader(0, 32, 2, header));
        task->Stop();
        task.reset();
        units.clear();
    }
}

// ---- bank files ---------------------------------------------------------------------------------

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file cut into its messages (each through its F7).
std::vector<Bytes> Messages(const Bytes& file)
{
    std::vector<Bytes> out;
    Bytes m;
    for (uint8_t b : file) {
        m.push_back(b);
        if (b == 0xF7) {
            out.push_back(m);
            m.clear();
        }
    }
    return out;
}

int NumberOf(const Bytes& m)
{
    return m.size() > 9 ? (m[8] << 7) | m[9] : -1;
}

Bytes PayloadOf(const Bytes& m)
{
    return m.size() > 11 ? Bytes(m.begin() + 10, m.end() - 1) : Bytes();
}

// The preset messages (0x20) the simulated unit received, from its log.
std::vector<Bytes> ReceivedPresets(const std::string& logPath)
{
    std::vector<Bytes> out;
    std::ifstream in(logPath);
    std::string line;
    while (std::getline(in, line)) {
        Bytes m;
        std::istringstream hex(line);
        std::string byte;
        while (hex >> byte)
            m.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
        if (m.size() > 10 && m[6] == 0x20 && NumberOf(m) != 0)
            out.push_back(m);
    }
    return out;
}

// How many messages mido finds in the file, or -1 when it cannot read it.
int MidoMessageCount(const std::string& path)
{
    const std::string command = "/usr/bin/python3 -c \"import mido,sys; print(len(mido.read_syx_file(sys.argv[1])))\" '"
                                + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int count = -1;
    if (fscanf(pipe, "%d", &count) != 1)
        count = -1;
    return pclose(pipe) == 0 ? count : -1;
}

bool TransferEnded(WrenSyncTask& task)
{
    return !task.GetTransfer().IsActive();
}

TEST_F(WrenRoad, ABankGoesToAFileAndTheFileToAnotherBank)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:none", "--banks", "1:32-35", "--preset-count", "20", "--unit", "5"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    const std::string first = dir.File("first_WrenE.syx");
    task->DownloadBankToFile(1, 33, first.c_str());
    ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100);
    EXPECT_EQ(unit.Asked("E").back(), "1:4225+20");

    const Bytes file = ReadBytes(first);
    const std::vector<Bytes> stored = Messages(file);
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(file.size(), 20u * 1036u);
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].size(), 1036u);
        EXPECT_EQ(NumberOf(stored[i]), 4225 + static_cast<int>(i));
        EXPECT_EQ(stored[i][4], 5);   // as the unit sent it
    }
    EXPECT_EQ(MidoMessageCount(first), 20);
    EXPECT_FALSE(std::filesystem::exists(first + ".tmp"));

    task->UploadBankFromFile(1, first.c_str(), 35);
    ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100);
    const std::vector<Bytes> sent = ReceivedPresets(dir.File("com3.log"));
    ASSERT_EQ(sent.size(), 20u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NumberOf(sent[i]), 4481 + static_cast<int>(i));
        EXPECT_EQ(sent[i][4], task->GetUnitByte());
        EXPECT_EQ(PayloadOf(sent[i]), PayloadOf(stored[i]));
    }

    // The bank written from the file gives the same images back.
    const std::string second = dir.File("second_WrenE.syx");
    task->DownloadBankToFile(1, 35, second.c_str());
    ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
    const std::vector<Bytes> again = Messages(ReadBytes(second));
    ASSERT_EQ(again.size(), 20u);
    for (size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NumberOf(again[i]), 4481 + static_cast<int>(i));
        EXPECT_EQ(PayloadOf(again[i]), PayloadOf(stored[i]));
    }
    EXPECT_EQ(MidoMessageCount(second), 20);
}

TEST_F(WrenRoad, AFileToBankCopyStopsBeforeABadMessageGoesOut)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:32", "--banks", "1:32-35", "--preset-count", "20"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    auto good = [](int n) {
        Bytes image(512);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i + n);
        return PresetData(1, 4225 + n, image);
    };
    auto join = [](const std::vector<Bytes>& messages) {
        Bytes file;
        for (const Bytes& m : messages)
            file.insert(file.end(), m.begin(), m.end());
        return file;
    };
    Bytes noEnd = good(3);
    noEnd.pop_back();
    Bytes otherModel = good(0);
    otherModel[5] = 0x5A;
    Bytes damaged = good(1);
    damaged[300] ^= 0x01;   // the checksum no longer holds
    Bytes systemSized = PresetData(1, 4226, Bytes(176, 1));
    const struct {
        const char* name;
        Bytes file;
        size_t sentBefore;
        const char* text;
    } cases[] = {
        {"a last message without F7", join({good(0), good(1), good(2), noEnd}), 3, "Incomplete bank file"},
        {"a file of another model", join({otherModel, good(1)}), 0, "Invalid preset data in file"},
        {"a damaged payload", join({good(0), damaged, good(2)}), 1, "Invalid preset data in file"},
        {"a message of the other kind's length", join({good(0), systemSized}), 1, "Invalid preset data in file"},
        {"an empty file", Bytes(), 0, "Invalid file size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("case_WrenE.syx");
        WriteBytes(path, c.file);
        const size_t before = ReceivedPresets(dir.File("com3.log")).size();
        task->UploadBankFromFile(1, path.c_str(), 35);
        ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
        EXPECT_EQ(task->GetTransfer().GetProgress(), -1);
        EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_EQ(ReceivedPresets(dir.File("com3.log")).size() - before, c.sentBefore);
    }
}

TEST_F(WrenRoad, AFailedBankToFileCopyKeepsTheOldFile)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:none", "--banks", "1:32-33", "--preset-count", "20"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    const struct {
        const char* name;
        const char* command;
        const char* text;
    } cases[] = {
        {"a stream stopping half way", "stream-stop 5", "Preset transmission timed out"},
        {"a corrupt streamed message", "stream-corrupt 2 checksum", "Invalid preset data received"},
    };
    const std::string path = dir.File("old_WrenE.syx");
    const Bytes old = {'o', 'l', 'd'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, old);
        ASSERT_EQ(unit.Command(c.command), "OK");
        task->DownloadBankToFile(1, 33, path.c_str());
        // The stream runs in real time; once it stopped, ten seconds on the task's clock end the copy.
        ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task) || task->GetTransfer().GetProgress() >= 25; }));
        EXPECT_TRUE(Until([&] { return TransferEnded(*task); }, 1000, 15));
        EXPECT_EQ(task->GetTransfer().GetProgress(), -1);
        EXPECT_EQ(task->GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

// A bank the unit reports with no presets: both copies end at once, nothing is asked or sent.
TEST_F(WrenRoad, ACopyOfABankWithoutPresetsEndsAtOnce)
{
    SimWren& unit = AddUnit(COM3, {"--banks", "0:none", "--banks", "1:32-33", "--preset-count", "4", "--bank-size",
                                   "1:33=0"});
    ASSERT_TRUE(unit.IsReady());
    Start(COM3);
    ASSERT_TRUE(Synchronise());
    const std::string path = dir.File("empty_WrenE.syx");
    task->DownloadBankToFile(1, 33, path.c_str());
    ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100);
    WriteBytes(path, PresetData(1, 4225, Bytes(512, 7)));
    task->UploadBankFromFile(1, path.c_str(), 33);
    ASSERT_TRUE(WaitFor([&] { return TransferEnded(*task); }));
    EXPECT_EQ(task->GetTransfer().GetProgress(), 100);
    EXPECT_EQ(unit.Asked("E").size(), 2u);   // the two edit presets only
    EXPECT_TRUE(unit.Asked("P").empty());
}

// Carries the bytes of a fake HID interface to the simulated unit's line and back: output
// reports' payloads (length in byte 2, data from byte 3) are written to the line, what the line
// gives comes back as input reports of up to 62 bytes.
class HidBridge {
public:
    HidBridge(FakeHidBackend::Unit& unit, const std::string& line) : m_unit(unit)
    {
        m_fd = open(line.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~HidBridge()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }

private:
    void Run()
    {
        size_t sent = 0;
        while (!m_stop) {
            const std::vector<std::vector<uint8_t>> written = m_unit.Written();
            for (; sent < written.size(); ++sent) {
                const std::vector<uint8_t>& r = written[sent];
                const size_t n = r.size() > 3 ? std::min<size_t>(r[2], r.size() - 3) : 0;
                for (size_t at = 0; at < n;) {
                    const ssize_t w = write(m_fd, r.data() + 3 + at, n - at);
                    if (w > 0)
                        at += static_cast<size_t>(w);
                }
            }
            uint8_t buffer[62];
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got > 0) {
                std::vector<uint8_t> report(65, 0);
                report[2] = static_cast<uint8_t>(got);
                std::memcpy(&report[3], buffer, static_cast<size_t>(got));
                m_unit.PushInput(report);
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    FakeHidBackend::Unit& m_unit;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(WrenHid, LinksOverAHidInterfaceAsOverASerialLine)
{
    constexpr int16_t HID0 = PortTable::FIRST_HID_INDEX;
    WatchedClock clock;
    testpaths::TempDir dir;
    SimWren unit(dir, "hidline", {"--banks", "0:0", "--banks", "1:0,32", "--preset-count", "2"});
    ASSERT_TRUE(unit.IsReady());
    FakeHidBackend hid;
    auto device = hid.AddUnit("/dev/hidraw5", 0x5E91, {65, 65, 0});
    HidBridge bridge(*device, dir.File("hidline"));
    ASSERT_TRUE(bridge.IsOpen());
    PortPathSource paths;
    PortTable table(paths, &hid);
    table.RescanPorts();
    FakeDeviceHost deviceHost;
    deviceHost.ports = &table;
    synctest::FakeHost syncHost;
    UnitBall ball;
    ball.SetPortConnection(HID0, "0007_Wren", 0);
    WrenSyncTask task(&ball);
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(WaitFor([&] { return task.GetThreadId() != 0 && clock.ReadsBy(static_cast<pid_t>(task.GetThreadId())) > 0; }));
    for (int i = 0; i < 60 && task.GetLinkState() != SysExUnitTask::LINK_LINKED; ++i) {
        clock.Advance(1001);
        clock.WaitForReaders();
    }
    ASSERT_EQ(task.GetLinkState(), SysExUnitTask::LINK_LINKED);
    ASSERT_TRUE(WaitForWoken(task, [&] { return task.IsSynchronized(); }, 20000));
    EXPECT_EQ(unit.AskedCount("identity"), 1);
    EXPECT_EQ(unit.Asked("I"), (std::vector<std::string>{"0:0", "0:1", "0:32", "1:0", "1:1", "1:32", "1:33"}));
    PresetHeader header;
    EXPECT_TRUE(task.GetPresetHeader(1, 32, 1, header));
    EXPECT_EQ(header.GetNumber(), 32 * 128 + 2);
    task.Stop();
    ball.DestroyServices();
}

}  // namespace

}  // namespace WrenSyncTaskTestLocal
