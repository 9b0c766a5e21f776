// The Osprey link's own rules without a unit: the mirror's reads, stores and marks against the
// simulator's table of them (tests/sim/unit_mirror.py), read replies and their stages, the version
// check, the GPI lock, meter messages and the meter store against the simulator's model of it
// (tests/sim/osprey_meters.py).
#include "units/osprey/OspreySyncTask.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/ParamMirror.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetMeterModel.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/AvocetUnitProbe.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace OspreySyncRulesTestLocal {

namespace {

using Probe = avocetmodel::UnitProbe<OspreySyncTask>;
using avocetmodel::Reply;
using Task = OspreySyncTask;

// Ids count words and addresses count bytes, so id 58 lies at 0x1000 + 232 = 0x10E8. The ids are
// those of numbering 1, the one the task holds until a version word of 1 arrives.
uint32_t ControlAddress(int32_t id) { return 0x1000 + 4 * static_cast<uint32_t>(id); }
// Status ids start at 2000, which is the first word of the second window: 2064 lies at 0x2000 + 4
// * 64 = 0x2100. An id below 2000 would wrap in the unsigned cast and give an address outside the
// window.
uint32_t StatusAddress(int32_t id) { return 0x2000 + 4 * static_cast<uint32_t>(id - 2000); }

// A device ball whose warning and error levels a test sets, as the Osprey's ball derives them.
class LevelBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
    // The levels are plain fields, so a new level reaches the meter store only when the task next
    // asks for it, which the tests provoke with a type-0 meter value.
    int32_t GetWarningLevel() override { return warning; }
    int32_t GetErrorLevel() override { return error; }
    int32_t warning = 0;
    int32_t error = 0;
};

// Members are built in this order and destroyed in reverse: the log stands before the task so that
// it outlives it, and the ball must exist before the task takes its address. A test that needs a
// fresh store for each case builds its own Probe on the shared ball.
class OspreyRules : public ::testing::Test {
protected:
    SysLogCapture log;
    synctest::FakeHost host;
    LevelBall ball{DEVICE_OSPREY, 0, "Hv_Osprey Test"};
    Probe task{&ball};
};

// One row of unit_mirror.py's table: "ID | get | set".
struct MirrorRow {
    int32_t id = 0;
    bool served = false;
    std::string warning;
    std::string store;
    int slot = -1;
    int markGroup = -1;
    std::string note;
};

// Splits a row at its first two " | " separators and returns false when either is absent or the
// mark is malformed. A row must start with a number, since std::stoi throws otherwise.
bool ParseRow(const std::string& line, MirrorRow& row)
{
    // When the first separator is not found, a + 3 wraps round to a small offset; the second
    // search then yields nothing useful, but the check below rejects the row on a alone.
    const size_t a = line.find(" | "), b = line.find(" | ", a + 3);
    if (a == std::string::npos || b == std::string::npos)
        return false;
    row.id = std::stoi(line.substr(0, a));
    const std::string get = line.substr(a + 3, b - a - 3);
    row.served = get == "served";
    // A get column is "served", a bare "0", or "0 " followed by the warning that the read logs. "0
    // WARNING: x" leaves "WARNING: x" here, while a bare "0" leaves the warning empty, meaning a
    // silent read of 0.
    row.warning = get.size() > 2 && get.rfind("0 ", 0) == 0 ? get.substr(2) : "";
    std::istringstream set(line.substr(b + 3));
    std::string mark;
    set >> row.store >> mark;
    // The note is what follows the two words already taken, spaces included, so it starts with the
    // separating blank. That blank has to go because the note is later compared with a whole log
    // line.
    std::getline(set, row.note);
    if (!row.note.empty() && row.note[0] == ' ')
        row.note.erase(0, 1);
    int bit = 0;
    // "mark=2:0:5" gives slot 2, group 0 and bit 5. The bit must be present for the row to parse,
    // but it is dropped afterwards because the link marks ids and not bits.
    if (mark != "nomark" && std::sscanf(mark.c_str(), "mark=%d:%d:%d", &row.slot, &row.markGroup, &bit) != 3)
        return false;
    return true;
}

// An engine's algorithm word (323, 412) set in an engine group other than 0, 1 and 9: the unit's
// reply came under an algorithm without a group here, and the word is what switches the engine
// away from it, so the link takes it where the model (the rule for that group's other words) drops it.
bool IsAlgorithmWordOutsideTheGroups(uint8_t type, uint8_t group, int32_t id)
{
    // Either word counts under either engine type: with type 3 and group 5, both 323 and 412
    // qualify. Of the pairs used below, only (3, 5) reaches this case.
    return (type == 3 || type == 4) && group != 0 && group != 1 && group != 9 && (id == 323 || id == 412);
}

TEST_F(OspreyRules, TheMirrorReadsStoresAndMarksAsTheModelSays)
{
    // The model gives the changed map's relative bit for the scene, routing and engine-general
    // blocks; the link marks the id itself, in the (type, group) of the model's slot and group.
    const struct { uint8_t type, group; } pairs[] = {
        {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 3}, {3, 0}, {3, 1}, {3, 9}, {3, 5}, {4, 0}, {4, 1}, {4, 9}, {5, 0},
    };
    // Each row gets a value used nowhere before, so the first store is a real change even for ids
    // that compare before storing, and a value left by an earlier pair cannot pass for the new
    // one.
    int32_t next = 100000;
    size_t rows = 0;
    for (const auto& p : pairs) {
        const std::vector<std::string> lines = avocetmodel::ModelLines(
            "unit_mirror.py", "table osprey " + std::to_string(p.type) + " " + std::to_string(p.group));
        // The fixed row count makes an empty or shortened model output fail here instead of
        // letting the loop below pass with little or nothing checked.
        ASSERT_EQ(lines.size(), 3146u);
        for (const std::string& line : lines) {
            SCOPED_TRACE(std::to_string(p.type) + "/" + std::to_string(p.group) + ": " + line);
            MirrorRow row;
            ASSERT_TRUE(ParseRow(line, row));
            ++rows;
            // Takes the marks gathered since the last call and expects one or none. Marks() also
            // empties the list, so it has to be called after each Set, or a mark would be counted
            // against the next step. An ASSERT inside a lambda leaves only the lambda, hence the
            // ASSERT_NO_FATAL_FAILURE around its calls.
            const auto expectMark = [&](bool marked) {
                const std::vector<ParamAddress> marks = task.Marks();
                ASSERT_EQ(marks.size(), marked ? 1u : 0u);
                if (marked) {
                    EXPECT_EQ(Task::GetDirtySlot(marks[0].type, marks[0].group), row.slot);
                    EXPECT_EQ(marks[0].type, p.type);
                    EXPECT_EQ(marks[0].group, row.markGroup);
                    EXPECT_EQ(marks[0].id, row.id);
                }
            };
            const int32_t value = ++next;
            // Cleared before the store and again before the read, so that a warning is charged to
            // the step that logged it.
            log.Clear();
            task.Set(p.type, p.group, row.id, value);
            if (IsAlgorithmWordOutsideTheGroups(p.type, p.group, row.id)) {
                // Taken from any group, unlike the model's other words there: stored in its engine's
                // block and marked in the general group, without a warning.
                const std::vector<ParamAddress> marks = task.Marks();
                ASSERT_EQ(marks.size(), 1u);
                EXPECT_EQ(marks[0].group, 9);
                EXPECT_EQ(marks[0].id, row.id);
                EXPECT_EQ(log.Count("WARNING"), 0u) << log.All();
                // The block follows the id and not the type passed to Set: 412 stored with type 3
                // is read back from type 4, group 9.
                EXPECT_EQ(task.GetParamValueLocked(static_cast<uint8_t>(row.id == 323 ? 3 : 4), 9, row.id), value);
                continue;
            }
            // Only notes that begin with WARNING are log lines to be found; other notes of the
            // model are not checked.
            if (row.note.rfind("WARNING", 0) == 0)
                EXPECT_EQ(log.CountExact(row.note), 1u) << log.All();
            ASSERT_NO_FATAL_FAILURE(expectMark(row.slot >= 0));
            log.Clear();
            const int32_t got = task.GetParamValueLocked(p.type, p.group, row.id);
            // For a served id the model does not store, there is no value to predict, so got is
            // compared with itself and only stored ids are held to the value just set. An id that
            // is not served must read 0 even though a Set came before.
            if (row.served)
                EXPECT_EQ(got, row.store == "none" ? got : value);
            else
                EXPECT_EQ(got, 0);
            if (!row.warning.empty())
                EXPECT_EQ(log.CountExact(row.warning), 1u) << log.All();
            else
                EXPECT_EQ(log.Count("WARNING"), 0u) << log.All();
            // The same value again: stored as it comes and marked, or compared and left.
            task.Set(p.type, p.group, row.id, value);
            ASSERT_NO_FATAL_FAILURE(expectMark(row.slot >= 0 && row.store != "compare"));
        }
    }
    // 15 pairs of 3146 rows make 47190, the algorithm words included, because rows is counted
    // before their branch continues.
    EXPECT_EQ(rows, std::size(pairs) * 3146u);
}

TEST_F(OspreyRules, SlotsAgreeWithTheModel)
{
    // The types run on to 6 and the groups include 2, 8 and 10, so pairs without a slot are
    // compared too; a negative slot stands for the model's "none".
    for (uint8_t type = 0; type < 7; ++type) {
        for (uint8_t group : {0, 1, 2, 8, 9, 10}) {
            SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(group));
            const std::vector<std::string> model = avocetmodel::ModelLines(
                "unit_mirror.py", "slot osprey " + std::to_string(type) + " " + std::to_string(group));
            ASSERT_EQ(model.size(), 1u);
            const int slot = Task::GetDirtySlot(type, group);
            EXPECT_EQ(slot < 0 ? std::string("none") : std::to_string(slot), model[0]);
        }
    }
}

TEST_F(OspreyRules, ReadRepliesLandAndCompleteTheirStages)
{
    // Each reply covers address to address + count - 1 in words. The blocks adjoin: scene 58 to
    // 94, routing 95 to 171, engine 1 from 298 to 386, engine 2 from 387 to 475, module 9 from 476
    // to 492 and module 10 from 493 to 661. The stage moves on only for the block that completes
    // it, so module 9 leaves the system control stage as it is and module 10 ends it. The range 59
    // to 95 fails because its last word already belongs to the routing.
    const struct { const char* name; int32_t stage; uint32_t address; int count; int32_t after; const char* line; } cases[] = {
        { "system control, module 9", Task::REQ_SYSTEM_CONTROL, ControlAddress(476), 17, Task::REQ_SYSTEM_CONTROL, nullptr },
        { "system control, module 10", Task::REQ_SYSTEM_CONTROL, ControlAddress(493), 169, Task::REQ_SCENE_EDIT, nullptr },
        { "the scene", Task::REQ_SCENE_EDIT, ControlAddress(58), 37, Task::REQ_ROUTING_EDIT, nullptr },
        { "the scene in the engine stage", Task::REQ_ENGINE_1_EDIT, ControlAddress(58), 37, Task::REQ_ENGINE_1_EDIT, nullptr },
        { "the routing", Task::REQ_ROUTING_EDIT, ControlAddress(95), 77, Task::REQ_ENGINE_1_EDIT, nullptr },
        { "engine 2", Task::REQ_ENGINE_2_EDIT, ControlAddress(387), 89, Task::REQ_SYSTEM_STATUS, nullptr },
        { "status words", Task::REQ_SYSTEM_STATUS, StatusAddress(2064), 26, Task::REQ_SCENE_BANKINFOS, nullptr },
        { "engine 1 status block", Task::REQ_DONE, StatusAddress(2946), 41, Task::REQ_DONE, nullptr },
        { "module 5, not held", Task::REQ_DONE, ControlAddress(172), 5, Task::REQ_DONE,
          "ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): Unhandled Control param(s) paramFirst:172 paramLast:176" },
        { "router meters by read", Task::REQ_DONE, StatusAddress(2091), 2, Task::REQ_DONE,
          "ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:2091 paramLast:2092" },
        { "past the control table", Task::REQ_DONE, ControlAddress(655), 10, Task::REQ_DONE,
          "ERROR: OspreySyncTask::ParseHvMsgCmdRspRead() Unexpected Control param(s) paramFirst:655 paramLast:664" },
        { "across two modules", Task::REQ_SCENE_EDIT, ControlAddress(59), 37, Task::REQ_SCENE_EDIT,
          "ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() control failed paramFirst:59 paramLast:95" },
        { "outside both windows", Task::REQ_DONE, 0x20000, 1, Task::REQ_DONE,
          "ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): Unhandled offset id:0x20000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh task for each case keeps the stage, the numbering and the stored words of one
        // reply from deciding the outcome of the next.
        Probe t(&ball);
        t.At(c.stage);
        log.Clear();
        std::vector<int32_t> values(static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            values[static_cast<size_t>(i)] = 1000 + i;
        // The first argument of Reply is the command: 2 is a read reply, and 8, used further down,
        // is a meter message.
        t.Feed(Reply(2, c.address, values));
        EXPECT_EQ(t.GetStage(), c.after) << log.All();
        if (c.line)
            EXPECT_EQ(log.CountExact(c.line), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("ERROR"), 0u) << log.All();
    }
    // Where the values went: the engine block under the algorithm's group, the status block
    // counted as engine meters.
    task.At(Task::REQ_DONE);
    std::vector<int32_t> engine(89, 7);
    // Word 25 of a block from 298 is id 323, engine 1's algorithm. Set to 1, it sends the block's
    // other words to group 1, where id 386, the last of the 89, is read back below.
    engine[25] = 1;
    task.Feed(Reply(2, ControlAddress(298), engine));
    task.Feed(Reply(2, StatusAddress(2987), std::vector<int32_t>(41, -5)));
    EXPECT_EQ(task.GetParamValueLocked(3, 1, 386), 7);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 3027), 0);   // a meter word, not a parameter
    // A meter index is the id less the block's first id: 3027 - 2987 = 40, under type 4 for engine
    // 2. A read reply fills the meter store as well, here with -5 even in the last word, which a
    // meter message would use as its valid word.
    EXPECT_EQ(task.GetMeterValue(4, 40), -5);
    EXPECT_EQ(task.GetMeterChangeCount(4, 40), 1u);
}

TEST_F(OspreyRules, TheVersionWordsPickTheNumberingAndDecideTheConflict)
{
    // A word above 2 is a conflict and ends the requests at REQ_DONE. Without a conflict, a 1 in
    // either word means older tables, and the requests go on. A control word of 0 counts as
    // unknown, not as older.
    const struct { int32_t control, status; bool conflict, older; int32_t after; } cases[] = {
        {2, 2, false, false, Task::REQ_SYSTEM_CONTROL},
        {1, 1, false, true, Task::REQ_SYSTEM_CONTROL},
        {2, 1, false, true, Task::REQ_SYSTEM_CONTROL},
        {3, 2, true, false, Task::REQ_DONE},
        {2, 3, true, false, Task::REQ_DONE},
        {0, 2, false, false, Task::REQ_SYSTEM_CONTROL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + "/" + std::to_string(c.status));
        Probe t(&ball);
        t.At(Task::REQ_VERSION);
        log.Clear();
        // Ids 0 and 2000 are the first words of their windows, so both can be read before the
        // numbering is known.
        t.Feed(Reply(2, ControlAddress(0), {c.control}));
        t.Feed(Reply(2, StatusAddress(2000), {c.status}));
        const std::vector<std::string> model = avocetmodel::ModelLines(
            "osprey_map.py", "versions " + std::to_string(c.control) + " " + std::to_string(c.status));
        ASSERT_EQ(model.size(), 1u);
        // The order of the choices matters: a conflict outranks older, and only a pair that is
        // neither is judged by whether the control word is above 0.
        EXPECT_EQ(model[0], c.conflict ? "conflict" : c.older ? "older" : c.control > 0 ? "current" : "unknown");
        EXPECT_EQ(t.IsVersionConflict(), c.conflict);
        EXPECT_EQ(t.HasOlderTables(), c.older);
        EXPECT_EQ(t.GetStage(), c.after);
        // Only version 1 selects numbering 0. With 0 or 3 the index stays 1, and control and
        // status are converted separately, so {2, 1} ends with control on 1 and status on 0.
        EXPECT_EQ(t.Converter().GetControlHost(), c.control == 1 ? 0 : 1);
        EXPECT_EQ(t.Converter().GetStatusHost(), c.status == 1 ? 0 : 1);
        EXPECT_EQ(log.CountExact("OspreySyncTask::SetParamValue(): Device::HVCONTROL_VER_VER: value: " + std::to_string(c.control)
                                 + ", m_HvControlIndexHost: " + (c.control == 1 ? "0" : "1") + ", m_HvControlIndexHelm: 1"),
                  c.control != 0 ? 1u : 0u)   // an unchanged word is not stored again
            << log.All();
        EXPECT_EQ(log.CountExact("OspreySyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), c.conflict ? 1u : 0u);
    }
}

TEST_F(OspreyRules, ABlockedTaskStoresAndSendsNothing)
{
    task.At(Task::REQ_DONE);
    task.Set(0, 1, 30, 9);
    // Throws away the mark of the store made before the block, so that the check at the end sees
    // only what the blocked calls left.
    task.Marks();
    task.Conflict(true);
    task.Set(0, 1, 30, 10);
    task.Set(1, 0, 60, 9);
    task.Feed(Reply(2, ControlAddress(58), std::vector<int32_t>(37, 5)));
    task.Feed(Reply(2, StatusAddress(2946), std::vector<int32_t>(41, -3)));
    // The value from before the conflict stays readable: the block stops the 10 from landing but
    // does not clear the 9.
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 30), 9);
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 60), 0);
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 58), 0);
    // -1000 is what an engine meter reads before anything has been fed to it, so the status block
    // left no trace.
    EXPECT_EQ(task.GetMeterValue(3, 1), -1000);
    EXPECT_TRUE(task.Marks().empty());
}

TEST_F(OspreyRules, TheGpiLockPutsTheFadersBack)
{
    const struct { const char* name; uint8_t type, group; int32_t id; } cases[] = {
        { "scene", 1, 0, 60 },
        { "routing", 2, 0, 100 },
        { "engine 2", 4, 1, 430 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe t(&ball);
        t.At(Task::REQ_DONE);
        // The lock is an ordinary status parameter, set here as the unit would report it; the
        // refusal itself happens in ChangeParamValueLocked.
        t.Set(0, 1, Task::REMOTE_LOCK, 1);
        FaderAssignment assign;
        assign.address = ParamAddress{c.type, c.group, c.id};
        t.SetFaderAssign(0, assign);
        t.ApplyFaderAssigns();
        // Counted after the assignment is applied, so that a move made by assigning is not taken
        // for the one that puts the fader back.
        const size_t before = host.moves.size();
        t.ChangeParamValueLocked(c.type, c.group, c.id, 7);
        EXPECT_EQ(t.GetParamValueLocked(c.type, c.group, c.id), 0);
        // The change to 7 is refused, and exactly one move returns the fader to the stored 0.
        EXPECT_EQ(host.moves.size(), before + 1u);
    }
}

TEST_F(OspreyRules, MeterMessagesPassTheirValuesOnlyWhenValid)
{
    task.At(Task::REQ_DONE, 1000);
    // The unit status block: stored and marked as a read reply, the GPI lock among its words.
    std::vector<int32_t> status(41, 0);
    // Indexes are ids less 2023, the block's first: 2046 is the lock and 2025 is meter index 2.
    // Word 40, the last of the 41, is the valid word and must be 1 for the values to pass.
    status[2046 - 2023] = 1;
    status[2025 - 2023] = 3;
    status[40] = 1;
    task.Marks();
    task.Feed(Reply(8, StatusAddress(2023), status), true);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, Task::REMOTE_LOCK), 1);
    EXPECT_EQ(task.GetMeterValue(0, 2), 3);
    bool lockMarked = false;
    // Searched for among the marks instead of being expected alone, because the block carries
    // other words that may be marked as well.
    for (const ParamAddress& a : task.Marks())
        lockMarked = lockMarked || (a.type == 0 && a.group == 1 && a.id == Task::REMOTE_LOCK);
    EXPECT_TRUE(lockMarked);
    // The router at 45 is held to 30, its peak read 44 on.
    std::vector<int32_t> router(44, -300);
    // A peak lies 44 items after its level, the length of the router block, so index 10 has its
    // peak at 54. Both hold the limited 30, not the 45 received.
    router[10] = 45;
    router[43] = 1;
    task.Feed(Reply(8, StatusAddress(2090), router), true);
    EXPECT_EQ(task.GetMeterValue(2, 10), 30);
    EXPECT_EQ(task.GetMeterValue(2, 54), 30);
    // A router block whose valid word is 0: logged, the word kept, no value passes.
    router[43] = 0;
    router[10] = -100;
    log.Clear();
    task.Feed(Reply(8, StatusAddress(2090), router), true);
    // The log shows the flag held from the message before, 1, and then the new one, 0.
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:1 (inmeter:0)"), 1u) << log.All();
    EXPECT_EQ(task.GetMeterValue(2, 43), 0);
    EXPECT_EQ(task.GetMeterValue(2, 10), 30);
    std::vector<int32_t> engine(41, -250);
    // Only a word of exactly 1 counts as valid: 7 is logged as inmeter:0 but is stored as 7. The
    // held flag is 0 because engine 2 has had no message yet.
    engine[40] = 7;
    task.Feed(Reply(8, StatusAddress(2987), engine), true);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_2].valid:0 (inmeter:0)"), 1u)
        << log.All();
    EXPECT_EQ(task.GetMeterValue(4, 40), 7);
    // Messages that cannot carry their valid word, and ranges outside the meter modules.
    log.Clear();
    // The first range starts one word after the router block, the second stops after 20 of its 44
    // items, the third covers 2000 to 2022, just ahead of the first meter module, and the fourth
    // lies in the control window. Each must be refused whole, with one line.
    task.Feed(Reply(8, StatusAddress(2091), std::vector<int32_t>(43, 1)), true);
    task.Feed(Reply(8, StatusAddress(2090), std::vector<int32_t>(20, 1)), true);
    task.Feed(Reply(8, StatusAddress(2000), std::vector<int32_t>(23, 1)), true);
    task.Feed(Reply(8, ControlAddress(0), {1}), true);
    EXPECT_EQ(log.Count("ERROR: OspreySyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x"), 4u) << log.All();
}

TEST_F(OspreyRules, ANumbering0RouterBlockHas28Items)
{
    task.At(Task::REQ_VERSION);
    // Both words are set to 1 while the version stage is active, which puts the control and the
    // status side on numbering 0 before the meter message is converted.
    task.Feed(Reply(2, ControlAddress(0), {1}));
    task.Feed(Reply(2, StatusAddress(2000), {1}));
    task.At(Task::REQ_DONE, 1000);
    std::vector<int32_t> router(28, -50);
    router[27] = 1;
    // Numbering 0's router module starts at status word 688 - 598.
    task.Feed(Reply(8, 0x2000 + 4 * (688 - 598), router), true);
    EXPECT_EQ(task.GetMeterValue(2, 26), -50);
    // The valid word moves from item 27 of the message to index 43 of the store, while levels keep
    // their index. Index 30 has no source among the 28 items and keeps its unfed -1000.
    EXPECT_EQ(task.GetMeterValue(2, 43), 1);
    EXPECT_EQ(task.GetMeterValue(2, 30), -1000);
}

TEST_F(OspreyRules, TheSixteenBitStoreByType)
{
    task.At(Task::REQ_DONE, 1000);
    ball.warning = 5;
    ball.error = 0;
    // The levels must be set before this call, since a type-0 value is what makes the store take
    // them over. With warning 5 and error 0, WARNING goes to 2000 with one change, and ERROR stays
    // at 0 with none.
    task.Meter(0, 3, 1);
    const struct { int type, index; int32_t value; uint32_t count; } cases[] = {
        {Task::WARNING, 0, 2000, 1}, {Task::ERROR, 0, 0, 0}, {Task::STORE_FROM_40, 2, 2000, 0},
        {Task::STORE_FROM_40, 0, 0, 0}, {Task::STORE_FROM_40, 30, 0, 0}, {Task::STORE_ENTRIES, 3, 0, 0},
        {Task::LEVEL_44, 0, 0, 0}, {7, 0, 0, 0}, {0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.index));
        EXPECT_EQ(task.GetMeterValue(c.type, c.index), c.value);
        EXPECT_EQ(task.GetMeterChangeCount(c.type, c.index), c.count);
    }
    // Types beside 0..4 are not fed; a reset of the peaks clears a raised warning until the next type-0 value.
    task.Meter(Task::STORE_ENTRIES, 3, 500);
    EXPECT_EQ(task.GetMeterValue(Task::STORE_ENTRIES, 3), 0);
    task.ResetMeterHolds();
    EXPECT_EQ(task.GetMeterValue(Task::WARNING, 0), 0);
    // Raising the warning was the first change and clearing it the second. The ball's level is
    // still 5, so the next type-0 value raises it again.
    EXPECT_EQ(task.GetMeterChangeCount(Task::WARNING, 0), 2u);
    task.Meter(0, 3, 1);
    EXPECT_EQ(task.GetMeterValue(Task::WARNING, 0), 2000);
}

TEST_F(OspreyRules, TheAddressTextComesFromControlId477WithoutAService)
{
    // The highest byte comes first in the text: 0xC0 gives the leading 192 and 0x05 the final 5.
    // The cast is needed because the word exceeds the largest int32_t.
    task.Set(0, 1, Task::IP_ADDRESS, static_cast<int32_t>(0xC0A80A05u));
    char text[32] = {};
    EXPECT_TRUE(task.GetIpAddressText(text, sizeof text));
    EXPECT_STREQ(text, "192.168.10.5");
    EXPECT_EQ(task.GetStatusParamId(), 39);
}

using avocetmodel::Lcg;

TEST_F(OspreyRules, MetersFollowThePythonModel)
{
    // (meter type, first status id, items) of the modules that carry meters.
    const struct { int type; int32_t first; int length; } modules[] = {
        {0, 2023, 41}, {1, 2064, 26}, {2, 2090, 44}, {3, 2946, 41}, {4, 2987, 41},
    };
    // A fixed seed gives the same script on each run, so a difference from the model can be
    // reproduced.
    Lcg rng{20261217};
    std::ostringstream script;
    size_t shown = 0;
    script << "reset\n";
    uint32_t now = 1000;
    for (int round = 0; round < 600; ++round) {
        // Each round draws one event, applies it to the task and writes the same event to the
        // script. Both must see the same order and the same clock, so a new kind of event needs
        // both halves.
        const auto& m = modules[rng.Next(5)];
        const uint32_t what = rng.Next(12);
        // Type 1 is never fed as a block; its draws below 4 fall through to the next branch and
        // become single values.
        if (what < 4 && m.type != 1) {
            std::vector<int32_t> values(static_cast<size_t>(m.length));
            for (size_t k = 0; k < values.size(); ++k)
                values[k] = k > 16 && m.type >= 3 ? static_cast<int32_t>(rng.Next(3)) : static_cast<int32_t>(rng.Next(760)) - 720;
            values.back() = rng.Next(5) == 0 ? 0 : 1;
            // The script gives the time at which the hold ends, 200 after the value arrives,
            // whereas the task is given the arrival time itself.
            script << "block " << m.first << " " << now + 200;
            for (int32_t v : values)
                script << " " << v;
            script << "\n";
            task.At(Task::REQ_DONE, now);
            task.Feed(Reply(8, StatusAddress(m.first), values), true);
        } else if (what < 8) {
            // Runs from -1 to length + 1, so a single value can fall just before the block or up
            // to two places past its last index.
            const int index = static_cast<int>(rng.Next(static_cast<uint32_t>(m.length + 3))) - 1;
            const int32_t value = static_cast<int32_t>(rng.Next(800)) - 700;
            script << "set " << m.type << " " << index << " " << value << " " << now + 200 << "\n";
            task.At(Task::REQ_DONE, now);
            task.Meter(m.type, index, value);
        } else if (what == 8) {
            ball.warning = static_cast<int32_t>(rng.Next(2));
            ball.error = static_cast<int32_t>(rng.Next(2));
            script << "levels " << ball.warning << " " << ball.error << "\n";
        } else if (what == 9) {
            script << "resetpeaks\n";
            task.ResetMeterHolds();
        } else {
            // The clock moves only here, by 20 to 419, so several events can share one time and a
            // step may end before or after the hold of 200.
            now += 20 + rng.Next(400);
            script << "step " << now << "\n";
            task.Step(now);
        }
    }
    for (const auto& m : modules)
        for (int index = 0; index < m.length; ++index) {
            script << "show " << m.type << " " << index << "\n";
            // Counts the answers the model owes, one for each show line, so that a short output
            // cannot pass as agreement.
            ++shown;
        }
    for (int type : {6, 8, 9, 10, 11, 12})
        for (int index = 0; index < (type == 6 ? 32 : 6); ++index) {
            script << "show " << type << " " << index << "\n";
            ++shown;
        }
    // 42 and 16 are the last level indexes of the router and engine blocks, ahead of their valid
    // and state words, with -1 for the other types. 44 and 41 are the block lengths, and for the
    // router also the distance from a level to its peak.
    avocetmodel::ExpectMetersAsModel(
        task, "osprey_meters.py", script.str(), shown, [](int kind) { return kind == 2 ? 42 : kind == 3 || kind == 4 ? 16 : -1; },
        [](int kind) { return kind == 2 ? 44 : 41; });
}

TEST_F(OspreyRules, BallisticsTruncateTowardsZero)
{
    task.At(Task::REQ_DONE, 1000);
    task.Meter(2, 5, -100);
    // The falls are 10, 10 and 11 because the true fall has a fraction, which is dropped towards
    // zero in the value read.
    const int32_t expected[] = {-100, -110, -120, -131};
    // The value came at 1000 and its hold ends at 1200. A step at exactly 1200 still leaves -100;
    // the one at 1201 makes the first fall, and the next ones follow at 1241 and 1281.
    task.Step(1200);
    uint32_t now = 1200;
    for (int32_t value : expected) {
        EXPECT_EQ(task.GetMeterValue(2, 5), value) << now;
        now += 40;
        task.Step(now - 39);   // a deadline passes once the clock is after it
    }
}

}  // namespace

}  // namespace OspreySyncRulesTestLocal
