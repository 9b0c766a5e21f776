// The network units' link and the controller's faders: a value the unit reports moves the faders
// that show it, and a change the GPI lock refuses puts every fader of the parameter back, the one
// the operator moved included, in each of the five families. Last, the same refusal with the
// controller's fader board (tests/sim/fader_board.py) behind the fader-board task.
#include "device/avocet/AvocetUnitTask.h"

#include "comm/port/PortPathSource.h"
#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "shell/FaderTask.h"
#include "tests/comm/SimProcess.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetUnitProbe.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "units/heron/HeronSyncTask.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/osprey/OspreySyncTask.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetUnitTaskTestLocal {

namespace {

using avocetmodel::Reply;
using avocetmodel::UnitProbe;

constexpr uint32_t CONTROL_BASE = 0x1000;

// Every parameter runs 0..100 here, so that a value's fader position is value * 224 / 100.
class ScaleBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
    bool GetParamScale(uint8_t, uint8_t, int32_t, SyncParamScale& scale) override
    {
        scale = SyncParamScale{0, 100, -1};
        return true;
    }
    int32_t ParamValueToIndex(uint8_t, uint8_t, int32_t, int32_t value) override { return value; }
    int32_t ParamIndexToValue(uint8_t, uint8_t, int32_t, int32_t index) override { return index; }
};

int Position(int32_t value) { return static_cast<int>(value * 224 / 100); }

template <class Task>
void Assign(UnitProbe<Task>& task, int fader, const ParamAddress& address)
{
    FaderAssignment assign;
    assign.address = address;
    task.SetFaderAssign(fader, assign);
    task.ApplyFaderAssigns();
}

// The controller reports fader `fader` at `position`; the task takes it on its pass.
template <class Task>
void Report(UnitProbe<Task>& task, synctest::FakeHost& host, int fader, uint8_t position)
{
    FaderState state;
    state.moved = static_cast<uint8_t>(1u << fader);
    state.position[fader] = position;
    host.pendingStates.push_back(state);
    Mutex::Key key(task.GetMutex());
    task.PollFaders();
}

// The positions the frames since `from` left the faders at; -1 for a fader none of them moved.
std::vector<int> MovedTo(const synctest::FakeHost& host, size_t from)
{
    std::vector<int> at(6, -1);
    for (size_t k = from; k < host.moves.size(); ++k)
        for (int i = 0; i < 6; ++i)
            if (host.moves[k].mask & (1u << i))
                at[static_cast<size_t>(i)] = host.moves[k].position[i];
    return at;
}

struct Family {
    const char* name;
    int deviceType;
    int32_t remoteLock;
    int32_t doneStage;
    ParamAddress locked;   // a parameter of a preset type the GPI lock holds
    uint32_t replyAddress; // a read reply's address ...
    ParamAddress replied;  // ... and the parameter its first value lands on
    void (*gpi)(const Family&);
    void (*reply)(const Family&);
};

template <class Task>
void GpiRefusalPutsEveryFaderBack(const Family& f)
{
    synctest::FakeHost host;
    ScaleBall ball(f.deviceType, 0, "Hv_Unit Test");
    UnitProbe<Task> task(&ball);
    task.At(f.doneStage);
    task.Set(f.locked.type, f.locked.group, f.locked.id, 25);
    ASSERT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 25);
    task.Set(0, 1, f.remoteLock, 1);
    Assign(task, 0, f.locked);
    Assign(task, 3, f.locked);
    const size_t before = host.moves.size();

    Report(task, host, 0, 200);
    EXPECT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 25);
    const std::vector<int> at = MovedTo(host, before);
    EXPECT_EQ(at[0], Position(25));   // the fader the operator moved goes back too
    EXPECT_EQ(at[3], Position(25));
    EXPECT_EQ(at[1], -1);

    // Unlocked, the operator's move is taken and only the other fader follows it.
    task.Set(0, 1, f.remoteLock, 0);
    const size_t unlocked = host.moves.size();
    Report(task, host, 0, 224);
    EXPECT_EQ(task.GetParamValueLocked(f.locked.type, f.locked.group, f.locked.id), 100);
    const std::vector<int> after = MovedTo(host, unlocked);
    EXPECT_EQ(after[0], -1);
    EXPECT_EQ(after[3], 224);
}

template <class Task>
void ReadReplyMovesItsFaders(const Family& f)
{
    synctest::FakeHost host;
    ScaleBall ball(f.deviceType, 0, "Hv_Unit Test");
    UnitProbe<Task> task(&ball);
    task.At(f.doneStage);
    Assign(task, 1, f.replied);
    const size_t before = host.moves.size();
    // A recall on the unit: the next read brings the recalled value.
    task.Feed(Reply(2, f.replyAddress, {40, 41, 42}));
    ASSERT_EQ(task.GetParamValueLocked(f.replied.type, f.replied.group, f.replied.id), 40);
    {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
    }
    EXPECT_EQ(MovedTo(host, before)[1], Position(40));
}

template <class Task>
Family Of(const char* name, int deviceType, int32_t lock, int32_t done, ParamAddress locked, int32_t replyId,
                    ParamAddress replied)
{
    return Family{name, deviceType, lock, done, locked, CONTROL_BASE + 4 * static_cast<uint32_t>(replyId), replied,
                  &GpiRefusalPutsEveryFaderBack<Task>, &ReadReplyMovesItsFaders<Task>};
}

const Family FAMILIES[] = {
    Of<HeronSyncTask>("Heron", DEVICE_HERON, HeronSyncTask::REMOTE_LOCK, HeronSyncTask::REQ_DONE, {1, 0, 80}, 700, {0, 1, 700}),
    Of<PloverSyncTask>("Plover", DEVICE_PLOVER, PloverSyncTask::REMOTE_LOCK, PloverSyncTask::REQ_DONE, {1, 0, 80}, 700,
                       {0, 1, 700}),
    Of<IbisSyncTask>("Ibis", DEVICE_IBIS, IbisSyncTask::REMOTE_LOCK, IbisSyncTask::REQ_DONE, {1, 0, 60}, 700, {0, 1, 700}),
    Of<KestrelSyncTask>("Kestrel", DEVICE_KESTREL, KestrelSyncTask::REMOTE_LOCK, KestrelSyncTask::REQ_DONE, {1, 0, 60}, 60,
                        {1, 0, 60}),
    Of<OspreySyncTask>("Osprey", DEVICE_OSPREY, OspreySyncTask::REMOTE_LOCK, OspreySyncTask::REQ_DONE, {1, 0, 60}, 58,
                       {1, 0, 58}),
};

}  // namespace

TEST(AvocetUnitTask, TheGpiLockPutsBackTheFaderTheOperatorMoved)
{
    SysLogCapture log;
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(f.name);
        f.gpi(f);
    }
}

TEST(AvocetUnitTask, AValueTheUnitReportsMovesTheFadersShowingIt)
{
    SysLogCapture log;
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(f.name);
        f.reply(f);
    }
}

namespace {

// The root's fader path on the controller: moves go to the fader-board task and its reports come
// back from it (the device is the one shown).
class BoardHost : public synctest::FakeHost {
public:
    explicit BoardHost(FaderTask& board) : m_board(board) {}
    void MoveFaders(const SyncOwner*, const FaderFrame& frame) override { m_board.SetFaderPositions(frame); }
    bool ReadFaders(const SyncOwner*, FaderState& state) override { return m_board.GetFaderState(state); }

private:
    FaderTask& m_board;
};

}  // namespace

// The operator pulls fader 1 of the controller while the Osprey's GPI holds its scene: the board
// reports the new place, the change is refused, and the board is told to put the fader back.
TEST(AvocetUnitTask, TheFaderBoardsFaderGoesBackWhenTheGpiLockRefusesItsMove)
{
    WatchedClock clock;
    SysLogCapture log;
    testpaths::TempDir dir;
    PortPathSource paths;
    paths.SetComPortPath(1, dir.File("com1"));
    SimProcess board("fader_board.py", {"--pty-link", dir.File("com1"), "--control", dir.File("fb.ctl")});
    ASSERT_TRUE(board.IsReady());
    const auto boardPosition = [&](int fader) {
        const std::string s = SimProcess::Control(dir.File("fb.ctl"), "state");
        const size_t at = s.find("\"positions\":[");
        if (at == std::string::npos)
            return -2;
        const char* p = s.c_str() + at + 13;
        for (int i = 0; i < fader; ++i)
            p = std::strchr(p, ',') + 1;
        return std::atoi(p);
    };
    FaderTask faders(1, paths);
    ASSERT_TRUE(faders.Start());
    // Moves the clock on while the fader-board task and the board work, until `done`.
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                if (done())
                    return true;
                clock.Advance(20);
                return false;
            },
            10000, 2);
    };
    ASSERT_TRUE(pumpUntil([&] {
        int percent = 0;
        return faders.GetUploadState(percent) == FaderTask::FADER_BOARD_RUNNING;
    }));

    BoardHost host(faders);
    ScaleBall ball(DEVICE_OSPREY, 0, "Hv_Osprey Test");
    UnitProbe<OspreySyncTask> task(&ball);
    task.At(OspreySyncTask::REQ_DONE);
    const ParamAddress scene{1, 0, 60};
    task.Set(scene.type, scene.group, scene.id, 25);
    task.Set(0, 1, OspreySyncTask::REMOTE_LOCK, 1);
    Assign(task, 0, scene);
    ASSERT_TRUE(pumpUntil([&] { return boardPosition(0) == Position(25); }));
    clock.Advance(1000);   // past the time the board's reports of a commanded fader are ignored

    SimProcess::Control(dir.File("fb.ctl"), "position 1 200");
    ASSERT_EQ(boardPosition(0), 200);
    // The task's passes take the report and answer it; the board then holds the fader where the
    // scene's value is.
    EXPECT_TRUE(pumpUntil([&] {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
        return boardPosition(0) == Position(25);
    }));
    EXPECT_EQ(task.GetParamValueLocked(scene.type, scene.group, scene.id), 25);
}

}  // namespace AvocetUnitTaskTestLocal
