// The Ibis link's own rules without a unit: which ids each preset type serves, what a store marks,
// read replies and their stages, the version check, the GPI lock, meter messages and the meter
// store against the simulator's model of it (tests/sim/ibis_meters.py).
#include "units/ibis/IbisSyncTask.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/ParamMirror.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetMeterModel.h"
#include "tests/support/AvocetUnitProbe.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace IbisSyncRulesTestLocal {

namespace {

using Probe = avocetmodel::UnitProbe<IbisSyncTask>;
using avocetmodel::Reply;

// Control words lie four bytes apart from 0x1000, so id 300 is at 0x14B0.
uint32_t ControlAddress(int32_t id) { return 0x1000 + 4 * static_cast<uint32_t>(id); }
// Status ids count from 10000, so 10169 is at 0x20000 + 4 * 169 = 0x202A4. An id below 10000 would
// wrap in the unsigned cast.
uint32_t StatusAddress(int32_t id) { return 0x20000 + 4 * static_cast<uint32_t>(id - 10000); }

class IbisRules : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the log is already capturing when
    // the ball and the task are made, and the task goes before the ball whose address it was
    // given.
    SysLogCapture log;
    synctest::FakeHost host;
    DeviceBaseBall ball{DEVICE_IBIS, 0, "Hv_Ibis Test"};
    Probe task{&ball};
};

TEST_F(IbisRules, EachPresetTypeServesItsIdsAndWarnsOfOthers)
{
    // A word that is served must read back as the stored 4242, any other as 0. Unserved ids of the
    // system type stay silent, while the scene, router and engine types warn when the group fits
    // but the id lies outside their range. Scene group 3 and type 6 answer 0 without a warning.
    const struct { uint8_t type, group; int32_t id; bool served; const char* warning; } cases[] = {
        { 0, 1, 57, true, nullptr },
        { 0, 1, 100, false, nullptr },       // system group 0's, not group 1's
        { 0, 1, 603, true, nullptr },
        { 0, 1, 10118, true, nullptr },
        { 0, 1, 10130, false, nullptr },     // router meters are read as meters
        { 0, 1, 10169, true, nullptr },
        { 0, 1, 10369, true, nullptr },
        { 0, 0, 100, true, nullptr },
        { 0, 0, 57, false, nullptr },
        { 0, 2, 57, false, nullptr },
        { 1, 0, 60, true, nullptr },
        { 1, 0, 95, false, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: 95" },
        { 1, 3, 60, false, nullptr },
        { 2, 7, 200, true, nullptr },
        { 2, 0, 261, false, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ROUTER. paramID: 261" },
        { 3, 9, 300, true, nullptr },
        { 3, 0, 375, false, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: 0, paramID: 375" },
        { 4, 0, 500, false, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: 0, paramID: 500" },
        { 5, 8, 602, true, nullptr },
        { 5, 9, 488, false, "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_3, paramGroup: 9, paramID: 488" },
        { 6, 0, 10, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group) + "/" + std::to_string(c.id));
        // Engine ids are stored through group 9, the store of every engine group.
        task.Set(c.type, c.type >= 3 ? 9 : c.group, c.id, 4242);
        // The store above can log a warning of its own for an id outside its range, so the log is
        // emptied to count only what the read writes.
        log.Clear();
        EXPECT_EQ(task.GetParamValueLocked(c.type, c.group, c.id), c.served ? 4242 : 0);
        if (c.warning)
            EXPECT_EQ(log.CountExact(c.warning), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("WARNING"), 0u) << log.All();
    }
}

// The library finds a program preset type's banks under the unit's type: the scene's under 0, the
// routing's under 1 and every engine's under the Chert presets' 2.
TEST_F(IbisRules, TheLibraryListsEachTypeUnderTheUnitsType)
{
    // The index is the program preset type and the value its directory type. The system type 0 and
    // type 6, past the engines, have no banks and give -1.
    const int expected[] = {-1, 0, 1, 2, 2, 2, -1};
    for (int type = 0; type < static_cast<int>(std::size(expected)); ++type)
        EXPECT_EQ(task.DirectoryTypeOf(type), expected[type]) << "program type " << type;
}

TEST_F(IbisRules, EveryStoreMarksItsSlotEvenWhenTheValueIsTheSame)
{
    // Taking the marks also empties them, so whatever was pending before the first row is dropped
    // here and each row below sees its own marks alone.
    task.Marks();
    // For an engine store the id decides the slot, not the type passed in: engine 2 owns 375..488,
    // so 450 sent through type 3 is marked as type 4. Groups 8 and 9 both end up as group 9. Group
    // 0 passes a general word such as 380 but not 420 or 514, and any other group is dropped. An
    // empty list means that no page would be told.
    const struct { const char* name; uint8_t type, group; int32_t id; int32_t value; std::vector<ParamAddress> marks; } cases[] = {
        { "control 300", 3, 9, 300, 5, {{3, 9, 300}} },
        { "control 300 again, the same value", 3, 9, 300, 5, {{3, 9, 300}} },
        { "group 8 marks group 9", 3, 8, 310, 1, {{3, 9, 310}} },
        { "engine general word through group 0", 4, 0, 380, 1, {{4, 9, 380}} },
        { "engine word of group 0 has no slot", 4, 0, 420, 1, {} },
        { "algorithm word in group 8", 5, 8, 514, 8, {{5, 9, 514}} },
        { "algorithm word in group 0", 5, 0, 514, 8, {} },
        { "an engine-2 id through engine 1", 3, 9, 450, 2, {{4, 9, 450}} },
        { "engine in a group it has not", 3, 5, 300, 9, {} },
        { "system group 0: stored, not marked", 0, 0, 100, 7, {} },
        { "system word", 0, 1, 30, 9, {{0, 1, 30}} },
        { "a router meter id: marked, not kept", 0, 1, 10130, 3, {{0, 1, 10130}} },
        { "scene", 1, 0, 60, 1, {{1, 0, 60}} },
        { "scene in another group", 1, 2, 60, 7, {} },
        { "router in group 0's range", 2, 3, 200, 1, {{2, 0, 200}} },
        { "router past it, in another group", 2, 3, 250, 1, {} },
        { "router past it, in group 0", 2, 0, 250, 1, {{2, 0, 250}} },
        { "a type above the engines", 6, 9, 300, 1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.Set(c.type, c.group, c.id, c.value);
        const std::vector<ParamAddress> marks = task.Marks();
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].type, c.marks[i].type) << i;
            EXPECT_EQ(marks[i].group, c.marks[i].group) << i;
            EXPECT_EQ(marks[i].id, c.marks[i].id) << i;
        }
    }
    // Group 0 of the system type keeps its value although the row above expected no mark for it.
    EXPECT_EQ(task.GetParamValueLocked(0, 0, 100), 7);
    // The value sent through engine 1 is found in engine 2's store, where its id belongs.
    EXPECT_EQ(task.GetParamValueLocked(4, 9, 450), 2);
    EXPECT_EQ(task.GetParamValueLocked(3, 9, 300), 5);   // group 5 stored nothing
    EXPECT_EQ(task.GetParamValueLocked(2, 0, 250), 1);
    // Still the 1 from scene group 0; the later 7 sent to scene group 2 was dropped.
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 60), 1);
    // Id 40 lies outside system group 0, so this store is refused with a warning, unlike id 100
    // above.
    task.Set(0, 0, 40, 1);
    EXPECT_EQ(log.CountExact("WARNING: Ibis SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: 40"), 1u);
}

TEST_F(IbisRules, SlotsOfEachPresetTypeAndGroup)
{
    // Engine groups 8 and 9 share one slot, and group 0 has none, which is why a general word
    // stored through group 0 has to be marked under group 9. A result of -1 means that the pair
    // has no slot, and a caller must not use it as an index.
    const struct { uint8_t type, group; int slot; } cases[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 2, -1}, {1, 0, 2}, {1, 1, -1}, {2, 0, 4}, {2, 1, -1},
        {3, 8, 5}, {3, 9, 5}, {3, 0, -1}, {4, 8, 6}, {5, 9, 7}, {6, 9, -1}, {255, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group));
        EXPECT_EQ(IbisSyncTask::GetDirtySlot(c.type, c.group), c.slot);
    }
}

TEST_F(IbisRules, StatusWordsAreCountedAndUnitStatusWordsMoveTheirMeters)
{
    // The count is taken first so that the check below measures only the two stores.
    const uint32_t engine = task.GetMeterChangeCount(6, 3);
    // Engine 2's meter module starts at 10197, so id 10200 is index 3 of meter type 6. The same
    // value is stored twice and the count still rises by 2: it counts arrivals, not differences.
    task.Set(0, 1, 10197 + 3, 7);
    task.Set(0, 1, 10197 + 3, 7);
    EXPECT_EQ(task.GetMeterChangeCount(6, 3), engine + 2);
    // Status word 10028 is unit status meter 5; 10029 is stored without a meter.
    task.Set(0, 1, 10028, 2);
    task.Set(0, 1, 10029, 2);
    // The unit status module starts at 10023, so 10028 is index 5 of meter type 0. Index 6 must
    // stay at 0 because 10029 is kept as a plain word.
    EXPECT_EQ(task.GetMeterChangeCount(0, 5), 1u);
    EXPECT_EQ(task.GetMeterChangeCount(0, 6), 0u);
    EXPECT_EQ(task.GetMeterValue(0, 5), 2);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10029), 2);
}

TEST_F(IbisRules, ABlockedTaskStoresNothing)
{
    // A version conflict blocks the task. The direct stores and the read replies below use ids
    // that an unblocked task accepts, so the block alone can be what keeps them out.
    task.Conflict(true);
    task.Set(0, 1, 30, 9);
    task.Set(1, 0, 60, 9);
    task.Set(0, 0, 100, 9);
    task.At(IbisSyncTask::REQ_DONE);
    // Words 700..719 fit inside the control module 620..820, so this reply is well formed.
    task.Feed(Reply(2, ControlAddress(700), std::vector<int32_t>(20, 5)));
    task.Feed(Reply(2, StatusAddress(10169), std::vector<int32_t>(10, -3)));
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 30), 0);
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 60), 0);
    EXPECT_EQ(task.GetParamValueLocked(0, 0, 100), 0);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 700), 0);
    // Engine meter words start at -1000, not 0, so this is the untouched value; -3 here would mean
    // that the reply got through.
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10170), -1000);
    EXPECT_TRUE(task.Marks().empty());
}

TEST_F(IbisRules, ReadRepliesLandAndCompleteTheirStages)
{
    // A stage ends only when a reply brings the last word it waits for. Control words 603..619
    // leave the system control stage as it is, and 620..820 move it on; router words 183..250 do
    // not finish, but 200..260 do. A reply for another store, such as the scene during an engine
    // stage, moves nothing. The rejected ranges cross a module border or leave the tables: 90..99
    // spans the scene's end at 94 and system group 0's start at 95.
    const struct { const char* name; int32_t stage; uint32_t address; int count; int32_t after; const char* line; } cases[] = {
        { "system control, module 9", IbisSyncTask::REQ_SYSTEM_CONTROL, ControlAddress(603), 17, IbisSyncTask::REQ_SYSTEM_CONTROL, nullptr },
        { "system control, module 10", IbisSyncTask::REQ_SYSTEM_CONTROL, ControlAddress(620), 201, IbisSyncTask::REQ_SYSTEM, nullptr },
        { "system group 0", IbisSyncTask::REQ_SYSTEM, ControlAddress(95), 37, IbisSyncTask::REQ_SCENE_EDIT, nullptr },
        { "the scene in the engine stage", IbisSyncTask::REQ_ENGINE_1_EDIT, ControlAddress(58), 37, IbisSyncTask::REQ_ENGINE_1_EDIT, nullptr },
        { "engine 2", IbisSyncTask::REQ_ENGINE_2_EDIT, ControlAddress(375), 114, IbisSyncTask::REQ_ENGINE_3_EDIT, nullptr },
        { "router 183..250", IbisSyncTask::REQ_ROUTER_CONTROL, ControlAddress(183), 68, IbisSyncTask::REQ_ROUTER_CONTROL, nullptr },
        { "router 200..260", IbisSyncTask::REQ_ROUTER_CONTROL, ControlAddress(200), 61, IbisSyncTask::REQ_SYSTEM_STATUS, nullptr },
        { "status I/O", IbisSyncTask::REQ_SYSTEM_STATUS, StatusAddress(10083), 36, IbisSyncTask::REQ_SCENE_BANKINFOS, nullptr },
        { "router meters by read", IbisSyncTask::REQ_DONE, StatusAddress(10120), 2, IbisSyncTask::REQ_DONE,
          "ERROR: IbisSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:10120 paramLast:10121" },
        { "past the control table", IbisSyncTask::REQ_DONE, ControlAddress(815), 10, IbisSyncTask::REQ_DONE,
          "ERROR: IbisSyncTask::ParseHvMsgCmdRspRead() Unexpected Control param(s) paramFirst:815 paramLast:824" },
        { "past the status table", IbisSyncTask::REQ_DONE, StatusAddress(10360), 12, IbisSyncTask::REQ_DONE,
          "ERROR: IbisSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:10360 paramLast:10371" },
        { "across two modules", IbisSyncTask::REQ_DONE, ControlAddress(90), 10, IbisSyncTask::REQ_DONE,
          "ERROR: IbisSyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() control failed paramFirst:90 paramLast:99" },
        { "across two status modules", IbisSyncTask::REQ_DONE, StatusAddress(10020), 5, IbisSyncTask::REQ_DONE,
          "ERROR: Ibis SyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() status failed paramFirst:10020 paramLast:10024" },
        { "the Plover's status base", IbisSyncTask::REQ_DONE, 0x2000, 1, IbisSyncTask::REQ_DONE,
          "ERROR: IbisSyncTask::ParseHvMsgCmdRspRead(): Unhandled offset id:0x2000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each row keeps a stage or value left by one reply from helping the next.
        Probe t(&ball);
        t.At(c.stage);
        log.Clear();
        std::vector<int32_t> values(static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            values[static_cast<size_t>(i)] = 1000 + i;
        // Command 2 makes a read reply; the meter tests use command 8 for the same status
        // addresses and take another path through the task.
        t.Feed(Reply(2, c.address, values));
        EXPECT_EQ(t.GetStage(), c.after) << log.All();
        if (c.line)
            EXPECT_EQ(log.CountExact(c.line), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("ERROR"), 0u) << log.All();
    }
    // Where the values went: the router and engine words by id, system group 0 in its own view.
    task.At(IbisSyncTask::REQ_DONE);
    // 78 words from 183 end at 260, the router's last id, so one reply fills the whole router
    // range.
    task.Feed(Reply(2, ControlAddress(183), std::vector<int32_t>(78, 9)));
    task.Feed(Reply(2, ControlAddress(95), std::vector<int32_t>(37, 4)));
    // 28 words from 10225 end at 10252, which is index 27 of meter type 7. The read reply
    // therefore both stores the word and counts as one change of that meter.
    task.Feed(Reply(2, StatusAddress(10225), std::vector<int32_t>(28, -5)));
    EXPECT_EQ(task.GetParamValueLocked(2, 0, 260), 9);
    EXPECT_EQ(task.GetParamValueLocked(0, 0, 131), 4);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10252), -5);
    EXPECT_EQ(task.GetMeterChangeCount(7, 27), 1u);
}

TEST_F(IbisRules, AStatusWordAMeterBlockChangesIsMarkedForItsPages)
{
    // The unit-status and I/O status words come both as read replies (pushed by the unit) and in
    // the meter blocks, on another connection. Whatever the order they arrive in, each change
    // reaches the pages bound to the word, and the last value is the unit's.
    const struct { const char* name; int32_t first, length, id, before, pushed, next; } cases[] = {
        { "GPI lock", IbisSyncTask::UNIT_STATUS_FIRST, 60, IbisSyncTask::REMOTE_LOCK, 0, 1, 0 },
        { "clock lock", IbisSyncTask::IO_STATUS_FIRST, 36, IbisSyncTask::CLOCK_LOCK, 2, 1, 3 },
    };
    task.At(IbisSyncTask::REQ_DONE, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ParamAddress> changes;
        // Taking the changes empties the pending list, so each call answers only for what arrived
        // since the one before. That makes the order of the calls below part of the test.
        const auto marked = [&] {
            task.TakeParamChanges(changes);
            for (const ParamAddress& a : changes)
                if (a.type == 0 && a.group == 1 && a.id == c.id)
                    return true;
            return false;
        };
        // Builds a whole module with one word set, at its id less the module's first id. The last
        // word is the valid flag and has to be 1, or the block's values would not be passed on.
        const auto block = [&](int32_t value) {
            std::vector<int32_t> words(static_cast<size_t>(c.length), 0);
            words[static_cast<size_t>(c.id - c.first)] = value;
            words.back() = 1;
            task.Feed(Reply(8, StatusAddress(c.first), words), true);
        };
        const auto value = [&] { return task.GetParamValueLocked(0, 1, c.id); };
        block(c.before);
        // Only empties the list. The starting value may equal what the task already holds, so
        // whether it was marked is not checked.
        marked();
        // A push, then a block sent before it, then the next block.
        task.Feed(Reply(2, StatusAddress(c.id), {c.pushed}));
        EXPECT_TRUE(marked());
        block(c.before);
        // The late block puts the older value back, and that must be marked too, or the pages
        // would go on showing the pushed value while the store holds another.
        EXPECT_TRUE(marked());
        EXPECT_EQ(value(), c.before);
        block(c.pushed);
        EXPECT_TRUE(marked());
        EXPECT_EQ(value(), c.pushed);
        block(c.pushed);
        // An unchanged word in a meter block is not marked. Blocks keep coming, and marking each
        // one would refresh the pages for nothing.
        EXPECT_FALSE(marked());
        // A block that carries a pushed value ahead of the push: the push finds the word as it
        // says and marks nothing, so the block's change is the one the pages hear of.
        block(c.next);
        EXPECT_TRUE(marked());
        task.Feed(Reply(2, StatusAddress(c.id), {c.next}));
        marked();
        EXPECT_EQ(value(), c.next);
    }
}

TEST_F(IbisRules, TheVersionReplyChecksTheVersionWords)
{
    // Control version 4 with status version 3 is the one pair here that passes. A control word of
    // 0 or a negative status word counts as not yet received: the check logs that it ran too early
    // and the link carries on. A real mismatch blocks the task and sends it straight to REQ_DONE,
    // so no parameters are requested.
    const struct { const char* name; int32_t control, status; bool conflict; bool calledBefore; int32_t after; } cases[] = {
        { "control 4, status 3", 4, 3, false, false, IbisSyncTask::REQ_SYSTEM_CONTROL },
        { "control 5, status 3", 5, 3, true, false, IbisSyncTask::REQ_DONE },
        { "control 4, status 2", 4, 2, true, false, IbisSyncTask::REQ_DONE },
        { "no control word yet", 0, 3, false, true, IbisSyncTask::REQ_SYSTEM_CONTROL },
        { "a negative status word", 4, -1, false, true, IbisSyncTask::REQ_SYSTEM_CONTROL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe t(&ball);
        t.At(IbisSyncTask::REQ_VERSION);
        log.Clear();
        t.Feed(Reply(2, ControlAddress(0), {c.control, 1, 2, 3}));
        // The control words alone decide nothing; the check waits for the status reply that
        // follows.
        EXPECT_EQ(t.GetStage(), IbisSyncTask::REQ_VERSION);
        t.Feed(Reply(2, StatusAddress(10000), {c.status}));
        EXPECT_EQ(t.IsVersionConflict(), c.conflict);
        EXPECT_EQ(t.IsBlocked(), c.conflict);
        EXPECT_EQ(t.GetStage(), c.after);
        EXPECT_EQ(log.CountExact("WARNING: IbisSyncTask::CheckVersionConflict() Called before version(s) have been received"),
                  c.calledBefore ? 1u : 0u);
        EXPECT_EQ(log.CountExact("Ibis SyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), c.conflict ? 1u : 0u) << log.All();
    }
}

TEST_F(IbisRules, TheGpiLockDropsRouterChangesAndPutsOtherFadersBack)
{
    // The last column tells whether the refused change sends the fader back. Router words are
    // dropped with no move, while scene and engine words return the fader to the value still
    // stored.
    const struct { const char* name; uint8_t type, group; int32_t id; bool faders; } cases[] = {
        { "router", 2, 0, 200, false },
        { "scene", 1, 0, 60, true },
        { "engine 3", 5, 9, 500, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe t(&ball);
        t.At(IbisSyncTask::REQ_DONE);
        t.Set(0, 1, IbisSyncTask::REMOTE_LOCK, 1);
        FaderAssignment assign;
        assign.address = ParamAddress{c.type, c.group, c.id};
        t.SetFaderAssign(0, assign);
        t.ApplyFaderAssigns();
        // Counted after the assignment is applied, since applying it may move the fader by itself.
        const size_t before = host.moves.size();
        // With the lock at 1 the 7 must not be stored, so the word still reads 0 afterwards.
        t.ChangeParamValueLocked(c.type, c.group, c.id, 7);
        EXPECT_EQ(t.GetParamValueLocked(c.type, c.group, c.id), 0);
        EXPECT_EQ(host.moves.size(), before + (c.faders ? 1u : 0u));
    }
}

TEST_F(IbisRules, MeterMessagesPassTheirValuesOnlyWhenValid)
{
    task.At(IbisSyncTask::REQ_DONE, 1000);
    // The router module holds 50 words from 10119: index 10 is id 10129 and index 49, id 10168, is
    // the valid flag. The 45 is above the upper limit and is read back as 30.
    std::vector<int32_t> router(50, -300);
    router[10] = 45;
    router[49] = 1;
    task.Feed(Reply(8, StatusAddress(10119), router), true);
    EXPECT_EQ(task.GetMeterValue(2, 10), 30);
    EXPECT_EQ(task.GetMeterValue(2, 60), 30);   // router word 10's held peak
    EXPECT_EQ(task.GetMeterValue(11, 0), 0);
    // A router block with its flag off: the flag is stored, no value passes, nothing is logged.
    router[49] = 0;
    // Changed as well, so that a value slipping through would show: the meter must still read 30,
    // not -100.
    router[10] = -100;
    log.Clear();
    task.Feed(Reply(8, StatusAddress(10119), router), true);
    EXPECT_EQ(log.Count("ParseHvMsgMeterCmd"), 0u) << log.All();
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10168), 0);
    EXPECT_EQ(task.GetMeterValue(2, 10), 30);
    // Engine 2's flag off: logged with the flag stored before and its word 1.
    std::vector<int32_t> engine(28, -250);
    engine[27] = 1;
    task.Feed(Reply(8, StatusAddress(10197), engine), true);
    // Only 1 counts as valid. With 3 the block is logged as invalid, the line quoting the 1 stored
    // by the block before, and 3 then becomes the stored flag of word 10224.
    engine[27] = 3;
    task.Feed(Reply(8, StatusAddress(10197), engine), true);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_hvstatus.gauge[METER_INSTANCE_2].valid:1 (inmeter:-250)"), 1u)
        << log.All();
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10224), 3);
    // The unit status module logs its word 59 and word 0 and keeps its flag word as a value.
    std::vector<int32_t> status(60, 0);
    // Word 59 is id 10082. The 2 sent is not valid, and both the log line and the stored word show
    // 0, so here an invalid flag does not replace the stored one as it does for the engines.
    status[59] = 2;
    task.Feed(Reply(8, StatusAddress(10023), status), true);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:0 (param:0)"), 1u) << log.All();
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 10082), 0);
    std::vector<int32_t> io(36, 0);
    io[35] = 0;
    task.Feed(Reply(8, StatusAddress(10083), io), true);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:0 (param:0)"), 1u) << log.All();
    // Blocks that cannot carry their flag, and ranges outside the meter modules.
    log.Clear();
    // Each block breaks a different condition: it starts one word late, it is too short to reach
    // its flag, it belongs to the words before the meters, it runs past the table, or it is no
    // status address at all. Four are turned away for their offset and one because its ids cannot
    // be mapped.
    task.Feed(Reply(8, StatusAddress(10120), std::vector<int32_t>(49, 1)), true);
    task.Feed(Reply(8, StatusAddress(10119), std::vector<int32_t>(20, 1)), true);
    task.Feed(Reply(8, StatusAddress(10000), std::vector<int32_t>(23, 1)), true);
    task.Feed(Reply(8, StatusAddress(10365), std::vector<int32_t>(10, 1)), true);
    task.Feed(Reply(8, ControlAddress(0), {1}), true);
    EXPECT_EQ(log.Count("ERROR: IbisSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x"), 4u) << log.All();
    EXPECT_EQ(log.Count("ERROR: IbisSyncTask::ParseHvMsgMeterCmd(): HvMsgParamIdsHost2Helm() failed"), 1u) << log.All();
}

TEST_F(IbisRules, MeterValuesByType)
{
    // The time stays at 1000 for every row, so no meter falls between a write and its check.
    task.At(IbisSyncTask::REQ_DONE, 1000);
    // The rows share one task, and the type 9 rows depend on their order: 77 raises meter 13, then
    // 50 must leave it there. Held peaks lie behind a module's words, at 28 + index for an engine
    // and 50 + index for the router, so engine level 12 is held at index 40. A flag or an index
    // past the module is refused and reads 0.
    const struct { const char* name; int type, index; int32_t value; int readType, readIndex; int32_t expected; } cases[] = {
        { "engine level limited", 5, 3, 45, 5, 3, 30 },
        { "engine level 12 keeps a hold", 6, 12, 20, 6, 28 + 12, 20 },
        { "engine flag word unlimited", 7, 20, 45, 7, 20, 45 },
        { "engine index 28 is no word", 7, 28, 5, 7, 28, 0 },
        { "router index 0 takes a rise, held", 2, 0, 20, 2, 50, 20 },
        { "router valid word not taken", 2, 49, 5, 2, 49, 0 },
        { "I/O word", 1, 35, 6, 1, 35, 6 },
        { "type 9 raises the error indication", 9, 0, 77, 13, 0, 77 },
        { "type 9 never lowers it", 9, 0, 50, 13, 0, 77 },
        { "type 11 is none", 11, 0, 5, 11, 0, 0 },
        { "type 3 is none", 3, 1, 5, 3, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.Meter(c.type, c.index, c.value);
        EXPECT_EQ(task.GetMeterValue(c.readType, c.readIndex), c.expected);
    }
    // Only the raise to 77 counts as a change; the lower 50 that followed is not counted.
    EXPECT_EQ(task.GetMeterChangeCount(13, 0), 1u);
    EXPECT_EQ(task.GetMeterChangeCount(11, 0), 0u);
}

TEST_F(IbisRules, TheAddressTextComesFromSystemParameter604WithoutAService)
{
    // The address is packed with its first number in the top byte: C0, A8, 0A and 05 give
    // 192.168.10.5. The top bit is set, so the word is stored as a negative number and the text
    // has to be built from its bits.
    task.Set(0, 1, IbisSyncTask::IP_ADDRESS, static_cast<int32_t>(0xC0A80A05u));
    char text[32] = {};
    EXPECT_TRUE(task.GetIpAddressText(text, sizeof text));
    EXPECT_STREQ(text, "192.168.10.5");
}

using avocetmodel::Lcg;

TEST_F(IbisRules, MetersFollowThePythonModel)
{
    // (meter type, first status id, meter length) of the modules that carry meters.
    const struct { int type; int32_t first; int length; } modules[] = {
        {0, 10023, 60}, {1, 10083, 36}, {2, 10119, 50}, {5, 10169, 28}, {6, 10197, 28}, {7, 10225, 28},
    };
    // A fixed seed makes each run play the same sequence, so a failure can be repeated.
    Lcg rng{20261216};
    // Every action goes both to the task and, as a line of text, to the model. The two have to
    // stay in the same order with the same numbers, or the comparison means nothing.
    std::ostringstream script;
    size_t shown = 0;
    script << "reset\n";
    uint32_t now = 1000;
    for (int round = 0; round < 400; ++round) {
        const auto& m = modules[rng.Next(6)];
        // Out of four draws two send a whole block, one sets a single meter and one lets time
        // pass.
        const uint32_t what = rng.Next(4);
        if (what < 2) {
            std::vector<int32_t> values(static_cast<size_t>(m.length));
            for (int32_t& v : values)
                v = static_cast<int32_t>(rng.Next(760)) - 720;
            // About one block in five is sent as invalid, to compare how both sides ignore its
            // values.
            values.back() = rng.Next(5) == 0 ? 0 : 1;
            // Blocks and single values are given to the model at now + 200, while At receives now
            // and a step uses now on both sides. Changing one of these alone would compare
            // different moments.
            script << "block " << m.first << " " << now + 200;
            for (int32_t v : values)
                script << " " << v;
            script << "\n";
            task.At(IbisSyncTask::REQ_DONE, now);
            task.Feed(Reply(8, StatusAddress(m.first), values), true);
        } else if (what == 2) {
            const int index = static_cast<int>(rng.Next(static_cast<uint32_t>(m.length)));
            // Values run from -700 to 99, so some exceed the limit of 30 and exercise the
            // limiting. The index above may also hit the flag word, which both sides must treat
            // alike.
            const int32_t value = static_cast<int32_t>(rng.Next(800)) - 700;
            script << "set " << m.type << " " << index << " " << value << " " << now + 200 << "\n";
            task.At(IbisSyncTask::REQ_DONE, now);
            task.Meter(m.type, index, value);
        } else {
            // Time moves only here, by 20 to 319 a step, and never backwards.
            now += 20 + rng.Next(300);
            script << "step " << now << "\n";
            task.Step(now);
        }
    }
    // The valid flag itself is left out: the link stores an invalid block's flag, the model keeps the last valid one.
    for (const auto& m : modules)
        for (int index = 0; index < m.length - 1; ++index) {
            script << "show " << m.type << " " << index << "\n";
            // Counts the values asked for: 230 words in the six modules less their six flags gives
            // 224, the number of answers the comparison is told to expect.
            ++shown;
        }
    // The last function gives the offset of the held peaks, 50 for the router and 28 otherwise,
    // matching the indexes used in the tests above.
    avocetmodel::ExpectMetersAsModel(
        task, "ibis_meters.py", script.str(), shown, [](int kind) { return kind == 2 ? 48 : kind >= 5 ? 16 : -1; },
        [](int kind) { return kind == 2 ? 50 : 28; });
}

}  // namespace

}  // namespace IbisSyncRulesTestLocal
