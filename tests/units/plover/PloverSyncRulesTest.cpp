// The Plover link's own rules without a unit: which ids each preset type serves, what a store
// marks, read replies and meter messages filed by the numbering the unit reported, and the meter
// store against the simulator's model of it (tests/sim/plover_meters.py).
#include "units/plover/PloverSyncTask.h"

#include "comm/sync/ParamMirror.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/AvocetMeterModel.h"
#include "tests/support/AvocetUnitProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PloverSyncRulesTestLocal {

namespace {

// The task without its thread: replies go straight through its read buffers, in a stage of choice.
class Probe : public avocetmodel::UnitProbe<PloverSyncTask> {
public:
    using UnitProbe::UnitProbe;
    // Stores both version words under one hold of the task's mutex, because SetParamValue is
    // called directly here. Tests pass (4, 2) to put the task on an older unit's status numbering;
    // without this call the task files status ids by the newer one.
    void Versions(int32_t control, int32_t status)
    {
        Mutex::Key key(GetMutex());
        SetParamValue(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, CONTROL_VERSION, control);
        SetParamValue(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, STATUS_VERSION, status);
    }
};

using avocetmodel::Reply;

// Gives the address of a status word from the unit's own id, which is not the program's id when
// the unit is older. Status ids start at 2000 and take four address steps each, so 2100 lies at
// 0x2000 + 400 = 0x2190. The id must be 2000 or more, or the unsigned difference wraps.
uint32_t StatusAddress(int32_t unitId) { return 0x2000 + 4 * static_cast<uint32_t>(unitId - 2000); }

// Members are built in this order and destroyed in reverse: the log capture stands before the task
// exists and outlives it, and the ball is there before the task takes its address.
class PloverRules : public ::testing::Test {
protected:
    SysLogCapture log;
    synctest::FakeHost host;
    DeviceBaseBall ball{DEVICE_PLOVER, 0, "Hv_Plover Test"};
    Probe task{&ball};
};

TEST_F(PloverRules, EachPresetTypeServesItsIdsAndWarnsOfOthers)
{
    // The ids sit around the edges of what is served, such as 77 against 78 for the system. An id
    // that is not served reads as 0; whether it also logs a warning depends on the type and on the
    // group, so 1/0/50 warns while 1/3/90 stays silent.
    const struct { uint8_t type, group; int32_t id; bool served; const char* warning; } cases[] = {
        { 0, 1, 77, true, nullptr },
        { 0, 1, 78, false, nullptr },
        { 0, 1, 2120, false, nullptr },      // router meters are read as meters
        { 0, 1, 2955, true, nullptr },
        { 0, 1, 3000, false, nullptr },
        { 0, 1, 3776, true, nullptr },
        { 0, 0, 5, false, nullptr },
        { 1, 0, 90, true, nullptr },
        { 1, 0, 50, false, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: 50" },
        { 1, 3, 90, false, nullptr },
        { 2, 7, 150, true, nullptr },
        { 2, 0, 200, false, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ROUTING. paramID: 200" },
        { 3, 4, 400, true, nullptr },
        { 3, 4, 500, false, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: 4, paramID: 500" },
        { 4, 9, 100, false, "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: 9, paramID: 100" },
        { 5, 5, 200, true, nullptr },
        { 5, 5, 300, false, "WARNING: PloverSyncTask::GetParamValue(): PRESET_ENGINE_3, paramGroup: 5, paramID: 300" },
        { 6, 0, 192, false, "WARNING: PloverSyncTask::GetParamValue(): PRESET_ENGINE_4, paramGroup: 0, paramID: 192" },
        { 7, 0, 10, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group) + "/" + std::to_string(c.id));
        task.Set(c.type, c.group, c.id, 4242);
        // The store just above may log lines of its own; clearing here leaves the read's lines
        // alone to be counted.
        log.Clear();
        EXPECT_EQ(task.GetParamValueLocked(c.type, c.group, c.id), c.served ? 4242 : 0);
        if (c.warning)
            EXPECT_EQ(log.CountExact(c.warning), 1u) << log.All();
        else
            EXPECT_EQ(log.Count("WARNING"), 0u) << log.All();
    }
}

TEST_F(PloverRules, AStoreMarksItsGroupOrNothingWhenUnchanged)
{
    task.Set(0, 1, 26, 3);
    task.Set(3, 4, 320, 5);
    task.Set(3, 4, 343, 4);
    task.Set(5, 5, 230, 8);
    // Marks() hands over the marks and empties the list. This call drops those made by the four
    // stores above, which would otherwise show up in the first row.
    task.Marks();
    // The rows share one task and depend on their order: the first changes word 320 from 5 to 6,
    // so the second, storing 6 again, marks nothing. Engine-general words are marked under group 9
    // whichever group they came through. An algorithm word is marked twice, under its own group
    // and under 9, even when its value stays the same. Scene words are also marked again for an
    // equal value.
    const struct { const char* name; uint8_t type, group; int32_t id; int32_t value; std::vector<ParamAddress> marks; } cases[] = {
        { "engine-general word of engine 1", 3, 4, 320, 6, {{3, 9, 320}} },
        { "engine-general word unchanged", 3, 4, 320, 6, {} },
        { "algorithm word unchanged still marks", 3, 4, 343, 4, {{3, 4, 343}, {3, 9, 343}} },
        { "engine 1's algorithm range", 3, 7, 400, 1, {{3, 7, 400}} },
        { "an engine-2 id through engine 1", 3, 9, 470, 2, {{4, 9, 470}} },
        { "loudness engine general", 6, 5, 260, 3, {{6, 9, 260}} },
        { "loudness algorithm word", 5, 0, 217, 5, {{5, 0, 217}, {5, 9, 217}} },
        { "loudness word unchanged", 5, 5, 230, 8, {} },
        { "system word unchanged", 0, 1, 26, 3, {} },
        { "system word", 0, 1, 30, 9, {{0, 1, 30}} },
        { "loudness status word, same value twice", 0, 1, 2150, 0, {{0, 1, 2150}} },
        { "scene", 1, 0, 80, 1, {{1, 0, 80}} },
        { "scene, same value", 1, 0, 80, 1, {{1, 0, 80}} },
        { "routing in another group", 2, 3, 150, 1, {{2, 0, 150}} },
        { "scene in another group", 1, 2, 80, 7, {} },
        { "engine in a group it has not", 3, 5, 330, 1, {} },
        { "a router meter id: marked, not kept", 0, 1, 2101, 3, {{0, 1, 2101}} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.Set(c.type, c.group, c.id, c.value);
        const std::vector<ParamAddress> marks = task.Marks();
        // The sizes must agree before the loop below indexes the expected marks. A mismatch ends
        // the whole test, as later rows build on the earlier ones.
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].type, c.marks[i].type) << i;
            EXPECT_EQ(marks[i].group, c.marks[i].group) << i;
            EXPECT_EQ(marks[i].id, c.marks[i].id) << i;
        }
    }
    // The store named type 3, but id 470 belongs to engine 2, so the value is kept under type 4
    // and not just marked there.
    EXPECT_EQ(task.GetParamValueLocked(4, 9, 470), 2);
    // This one warning comes from the row that stores id 330 in group 5; the scene word sent to a
    // wrong group is dropped without being checked for a line here.
    EXPECT_EQ(log.CountExact("WARNING: PloverSyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. paramGroup: 5 , paramID: 330"), 1u);
}

// Id 2150 is word 6 of the loudness block that starts at 2144, which is meter type 5, index 6. The
// second store carries an equal value and must still count, so a reader that watches the counter
// notices every arrival and not just changes.
TEST_F(PloverRules, AStatusWordIsCountedEveryTimeItIsStored)
{
    const uint32_t before = task.GetMeterChangeCount(5, 6);
    task.Set(0, 1, 2150, 7);
    task.Set(0, 1, 2150, 7);
    EXPECT_EQ(task.GetMeterChangeCount(5, 6), before + 2);
}

TEST_F(PloverRules, ABlockedTaskStoresNothing)
{
    // The block is set before anything is stored, so both ways in are tried against it: direct
    // stores and read replies.
    task.Conflict(true);
    task.Set(0, 1, 30, 9);
    task.Set(1, 0, 80, 9);
    task.At(PloverSyncTask::REQ_DONE);
    task.Feed(Reply(2, 0x1000 + 4 * 700, std::vector<int32_t>(20, 5)));
    // Ten words from 2144 + 46 = 2190 on; the first of them is read back below.
    task.Feed(Reply(2, StatusAddress(2144 + 46), std::vector<int32_t>(10, -3)));
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 30), 0);
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 80), 0);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 700), 0);
    // A loudness word that was never filled reads as -10000, not 0. Getting -3 here would mean the
    // reply had been filed in spite of the block.
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 2190), -10000);
    EXPECT_TRUE(task.Marks().empty());
    EXPECT_FALSE(task.RequestRadarHistory(5, 0, 10));
}

TEST_F(PloverRules, ReadRepliesLandByTheUnitsNumbering)
{
    // Replies of kind 2 answer reads and those of kind 8 carry meters; the stage is set first
    // because the task handles a reply according to the stage it is in.
    task.At(PloverSyncTask::REQ_DONE);
    // Control words start at 0x1000, four address steps per id. Twenty words from id 700 fill 700
    // to 719, and 720 must stay untouched.
    task.Feed(Reply(2, 0x1000 + 4 * 700, std::vector<int32_t>(20, 5)));
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 700), 5);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 719), 5);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 720), 0);
    // The router module is read as meters.
    task.Feed(Reply(2, StatusAddress(2120), {1, 2}));
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:2120 paramLast:2121"), 1u);
    // An older unit: its first loudness-meter block (2128..) is the program's 2144...
    task.Versions(4, 2);
    EXPECT_EQ(log.CountExact("PloverSyncTask::SetParamValue(): Device::HVSTATUS_VER_VER: value: 2, m_HvStatusIndexHost: 0, m_HvStatusIndexHelm: 1"), 1u);
    // The older numbering lies 16 lower in this block: the unit's 2128 + 46 = 2174 has to land on
    // the program's 2190.
    task.Feed(Reply(2, StatusAddress(2128 + 46), {-1001, -1002}));
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 2144 + 46), -1001);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 2144 + 47), -1002);
    // ... and its router ends at 2127.
    task.Feed(Reply(2, StatusAddress(2100), {1, 2}));
    // Unit ids 2100 and 2101 are router words in the older numbering as well, so a plain read
    // reply for them is still turned away with its line.
    EXPECT_EQ(log.Count("Unhandled Status param(s) paramFirst:2100 paramLast:2101"), 1u);
    // Replies outside both spaces or past the control space.
    log.Clear();
    task.Feed(Reply(2, 0x9000, {1}));
    // This block would cover 805 to 814. It is refused as a whole, so even its first id keeps the
    // value 0.
    task.Feed(Reply(2, 0x1000 + 4 * 805, std::vector<int32_t>(10, 1)));
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdRspRead(): Unhandled offset id:0x9000"), 1u) << log.All();
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::ParseHvMsgCmdRspRead() Unexpected Control param(s) paramFirst:805 paramLast:814"), 1u);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 805), 0);
}

TEST_F(PloverRules, WritesAndTextsAreBounded)
{
    task.At(PloverSyncTask::REQ_DONE);
    // The ids 2144 to 2540, both ends included, make 397 values, and the buffer holds exactly that
    // many so that the pointer covers the range named in the call.
    std::vector<int32_t> values(397, 1);
    {
        // The sends are called directly and so run under the mutex. The block ends the hold before
        // Versions() below locks the same mutex itself.
        Mutex::Key key(task.GetMutex());
        task.SendParamDataBlock(0, 1, 2144, 2144 + 396, values.data());
        // 611 to 627 is 17 ids, a range refused for its width although the text itself is just
        // three characters long.
        task.SendParamString(0, 1, 611, 627, "abc");
    }
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::SendParamDataBlock(): 397 values refused paramFirst:2144 paramLast:2540"), 1u) << log.All();
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::SendParamString(): 17 ids refused paramFirst:611 paramLast:627"), 1u) << log.All();
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 611), 611 * 0);
    // A program router id past an older unit's router is clamped with its line.
    task.Versions(4, 2);
    log.Clear();
    task.ChangeParamValueLocked(0, 1, 2140, 3);
    EXPECT_EQ(log.CountExact("HvMsgParamIdConvert Helm2Host status param: src:2140 [2100;2143] dst:2140 [2100;2127]"), 1u) << log.All();
}

TEST_F(PloverRules, MeterMessagesPassTheirValuesOnlyWhenValid)
{
    task.At(PloverSyncTask::REQ_DONE, 1000);
    // A router block is 44 words, ids 2100 to 2143, and its last word, index 43, is the valid
    // flag. Word 6 is set to 45, above the top of the scale, and reads back as 30.
    std::vector<int32_t> router(44, -300);
    router[6] = 45;
    router[43] = 1;
    task.Feed(Reply(8, StatusAddress(2100), router), true);
    EXPECT_EQ(task.GetMeterValue(2, 6), 30);
    // The held peaks follow the block's 44 words, so the peak of word 6 is at index 50.
    EXPECT_EQ(task.GetMeterValue(2, 44 + 6), 30);   // its held peak
    EXPECT_EQ(task.GetMeterValue(7, 0), 0);
    // With the flag at 0 the new level of -100 must not be taken: word 6 still reads 30 below. The
    // flag itself is stored, which is why index 43 reads 0.
    router[43] = 0;
    router[6] = -100;
    task.Feed(Reply(8, StatusAddress(2100), router), true);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:1 (inmeter:-300)"), 1u) << log.All();
    EXPECT_EQ(task.GetMeterValue(2, 43), 0);
    EXPECT_EQ(task.GetMeterValue(2, 6), 30);
    // The unit status module feeds type 0, which counts nothing.
    std::vector<int32_t> status(51, 0);
    status[50] = 1;
    task.Feed(Reply(8, StatusAddress(2023), status), true);
    EXPECT_EQ(task.GetMeterChangeCount(0, 5), 0u);
    // An older unit's router flag is its word 27, which the program counts among the levels.
    task.Versions(4, 2);
    // The older router block has 28 words, ids 2100 to 2127. Word 26 rises from the earlier -300
    // to -200, and the flag in word 27 is filed at the program's index 43.
    std::vector<int32_t> shortRouter(28, -400);
    shortRouter[26] = -200;
    shortRouter[27] = 1;
    task.Feed(Reply(8, StatusAddress(2100), shortRouter), true);
    EXPECT_EQ(task.GetMeterValue(2, 26), -200);
    EXPECT_EQ(task.GetMeterValue(2, 27), -300);   // not risen to the flag's 1
    EXPECT_EQ(task.GetMeterValue(2, 43), 1);
    // Blocks that cannot carry their flag.
    log.Clear();
    // Each of these four must be turned away with one line: a block that starts one id past the
    // router's first word, one of 20 words where the older router needs 28, and two more at other
    // addresses.
    task.Feed(Reply(8, StatusAddress(2101), std::vector<int32_t>(27, 1)), true);
    task.Feed(Reply(8, StatusAddress(2100), std::vector<int32_t>(20, 1)), true);
    task.Feed(Reply(8, StatusAddress(2940), std::vector<int32_t>(53, 1)), true);
    task.Feed(Reply(8, StatusAddress(3700), {1}), true);
    EXPECT_EQ(log.Count("ERROR: PloverSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:"), 4u) << log.All();
}

TEST_F(PloverRules, WarningAndErrorFollowTheLinksOwnState)
{
    struct Word { int32_t id, value; };
    // The link's own state comes first: a link that is down is an error, and one still reading is
    // a warning. Word 26 chooses how a power fault counts, 1 as a warning and 2 as an error.
    // Bypass lowers an input error to a warning, as the last row but one shows against the row
    // before it. A lit lamp reads 2000 and a dark one 0.
    const struct { const char* name; bool running; bool done; std::vector<Word> words; int32_t warning, error; } cases[] = {
        { "link down", false, true, {}, 0, 2000 },
        { "reading", true, false, {}, 2000, 0 },
        { "all well", true, true, {}, 0, 0 },
        { "bypassed", true, true, {{59, 1}}, 2000, 0 },
        { "AES board and its warning switch", true, true, {{2012, 1}, {61, 1}}, 2000, 0 },
        { "power warning as a warning", true, true, {{26, 1}, {2025, 2}}, 2000, 0 },
        { "power warning as an error", true, true, {{26, 2}, {2025, 1}}, 0, 2000 },
        { "an input in error", true, true, {{2027, 3}}, 0, 2000 },
        { "an input in error, bypassed", true, true, {{59, 1}, {2027, 3}}, 2000, 0 },
        { "a clock warning", true, true, {{2029, 1}}, 2000, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each row, so that no word stored by an earlier row can light a lamp in a
        // later one.
        Probe t(&ball);
        if (c.running)
            t.Running();
        t.At(c.done ? PloverSyncTask::REQ_DONE : PloverSyncTask::REQ_SCENE_EDIT);
        for (const Word& w : c.words)
            t.Set(0, 1, w.id, w.value);
        // This store has to come last: the two levels are worked out when a status word arrives,
        // so words set after it would not show in the values read below.
        t.Set(0, 1, 2030, 7);   // a status word arrives: the levels are read again
        EXPECT_EQ(t.GetMeterValue(11, 0), c.warning);
        EXPECT_EQ(t.GetMeterValue(12, 0), c.error);
    }
}

using avocetmodel::Lcg;

TEST_F(PloverRules, MetersFollowThePythonModel)
{
    // (meter type, program first id, meter length) of the modules that carry meters.
    const struct { int kind; int32_t first; int length; } modules[] = {
        {1, 2074, 26}, {2, 2100, 44}, {5, 2144, 45}, {6, 2550, 45}, {3, 2956, 52}, {4, 3308, 52},
    };
    // A fixed seed gives the same blocks and steps on every run, so a mismatch can be repeated.
    Lcg rng{20261215};
    std::ostringstream script;
    size_t shown = 0;
    script << "reset\n";
    uint32_t now = 1000;
    for (int round = 0; round < 300; ++round) {
        const auto& m = modules[rng.Next(6)];
        // About two rounds in three feed a block to a random module; the others let time pass.
        // Each action goes both into the script for the model and to the task, and the two must
        // stay in step.
        if (rng.Next(3) < 2) {
            std::vector<int32_t> values(static_cast<size_t>(m.length));
            // The levels run from -720 to 39, past the cap of 30, so the capping is tried as well.
            // The last word is the valid flag and replaces the random level there; it is 0 in
            // about one block of five.
            for (int32_t& v : values)
                v = static_cast<int32_t>(rng.Next(760)) - 720;
            values.back() = rng.Next(5) == 0 ? 0 : 1;
            script << "block " << m.first << " " << now + 200;
            for (int32_t v : values)
                script << " " << v;
            script << "\n";
            task.At(PloverSyncTask::REQ_DONE, now);
            task.Feed(Reply(8, StatusAddress(m.first), values), true);
        } else {
            // Time moves on by 20 to 319 and never backwards.
            now += 20 + rng.Next(300);
            script << "step " << now << "\n";
            task.Step(now);
        }
    }
    // The valid flag itself is left out: the link stores an invalid block's flag, the model keeps the last valid one.
    for (const auto& m : modules)
        for (int index = 1; index < m.length - 1; ++index) {
            script << "show " << m.kind << " " << index << "\n";
            // Indexes 1 to length - 2 are shown for each module, which makes 24 + 42 + 43 + 43 +
            // 50 + 50 = 252 lines. The total goes along with the script to the comparison.
            ++shown;
        }
    // The two functions describe each meter type. For the router the second gives 44, the distance
    // from a level to its held peak used in the meter message test. 406 and 352 are the distances
    // between the paired modules, 2550 - 2144 and 3308 - 2956.
    avocetmodel::ExpectMetersAsModel(
        task, "plover_meters.py", script.str(), shown,
        [](int kind) { return kind == 2 ? 42 : kind >= 5 ? 8 : kind >= 3 ? 16 : 0; },
        [](int kind) { return kind == 2 ? 44 : kind >= 5 ? 406 : 352; });
}

// Replies 17 and 18 as the unit sends them: {17, 15, unit type, area id, bank, presets, valid, name}
// and {18, 32, unit type, area id, bank, preset, used, name, comment, algorithm}.
std::vector<uint32_t> BankReply(uint32_t unitType, uint32_t id, uint32_t bank, uint32_t presets)
{
    std::vector<uint32_t> words = {17, 15, unitType, id, bank, presets, 1};
    // Growing to 15 words, the length stated in word 1, fills just the new words 7 to 14. The name
    // therefore takes up its whole field with no zero to end it.
    words.resize(15, 0x4B4E4142);   // "BANK"
    return words;
}

std::vector<uint32_t> HeaderReply(uint32_t unitType, uint32_t id, uint32_t bank, uint32_t preset)
{
    std::vector<uint32_t> words = {18, 32, unitType, id, bank, preset, 1};
    // Words 8 to 31 stay zero, which ends the name after its four letters. The letters are packed
    // lowest byte first: 0x50 is P, 0x72 is r.
    words.resize(32, 0);
    words[7] = 0x6D617250;   // "Pram"
    return words;
}

// The library's view of the directory by the program's preset types: scene factory bank 0 with
// presets 3 and 7, scene user bank 0 (32) empty, processing factory banks 0 and 5.
TEST_F(PloverRules, TheLibraryReadsTheDirectoryByProgramType)
{
    // The replies use the unit's types, 0 for scenes and 2 for processing, while the calls below
    // use the program's, 1 for scenes and 3 or 4 for processing. The second argument is the area:
    // 0 is factory and 1 is user, whose banks the program numbers from 32.
    task.Feed(BankReply(0, 0, 0, 10));
    task.Feed(BankReply(0, 1, 0, 10));
    task.Feed(BankReply(2, 0, 0, 10));
    task.Feed(BankReply(2, 0, 5, 10));
    task.Feed(HeaderReply(0, 0, 0, 3));
    task.Feed(HeaderReply(0, 0, 0, 7));

    // The index is a place in the type's list, not a bank number: index 1 of the processing list
    // is bank 5. Types outside the range, negative ones included, must give no bank.
    const struct { const char* name; int type, index; bool found; int32_t bank; } banks[] = {
        {"scene factory", 1, 0, true, 0},
        {"scene user", 1, 1, true, 32},
        {"past the scene list", 1, 2, false, 0},
        {"engine 1's processing list", 3, 1, true, 5},
        {"engine 2 shares it", 4, 1, true, 5},
        {"metering list empty", 5, 0, false, 0},
        {"the system has no banks", 0, 0, false, 0},
        {"past the types", 7, 0, false, 0},
        {"a negative type", -1, 0, false, 0},
    };
    for (const auto& c : banks) {
        SCOPED_TRACE(c.name);
        AvocetBankInfo bank;
        ASSERT_EQ(task.CopyPresetBankInfo(c.type, c.index, bank), c.found);
        if (c.found)
            EXPECT_EQ(bank.m_bankNumber, c.bank);
    }

    AvocetPresetHeader header;
    // The last number is again a place in a list: place 1 of bank 0 is the second header fed,
    // preset 7. Place 2 is past the end, bank 32 has no headers, and type 2, routing, has no
    // directory.
    ASSERT_TRUE(task.CopyPresetHeader(1, 0, 1, header));
    EXPECT_EQ(header.m_presetNumber, 7);
    EXPECT_EQ(header.m_name, "Pram");
    EXPECT_FALSE(task.CopyPresetHeader(1, 0, 2, header));
    EXPECT_FALSE(task.CopyPresetHeader(1, 32, 0, header));
    EXPECT_FALSE(task.CopyPresetHeader(2, 0, 0, header));

    // Bank 0 holds presets and stays in view when the filter is empty.
    EXPECT_FALSE(task.IsBankFilteredOut(1, 0, {}));
    EXPECT_TRUE(task.IsBankFilteredOut(1, 32, {}));   // no presets
    EXPECT_TRUE(task.IsBankFilteredOut(1, 9, {}));    // no bank

    // A range covers first to first + count - 1: three from 0 reach preset 2 and are free, four
    // reach preset 3 and are not. A count of 0 is free even when it starts on a used preset. 65536
    // + 3 cut to 16 bits is 3, which is taken.
    const struct { const char* name; int bank, first, count; bool free; } ranges[] = {
        {"below the first preset", 0, 0, 3, true},
        {"reaching preset 3", 0, 0, 4, false},
        {"between the two", 0, 4, 3, true},
        {"preset 7 alone", 0, 7, 1, false},
        {"no preset asked", 0, 3, 0, true},
        {"an empty bank", 32, 0, 100, true},
        {"a missing bank", 9, 0, 100, true},
        {"numbers compared as 16 bits", 0, 65536 + 3, 1, false},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(task.IsPresetRangeEmpty(c.bank, 1, c.first, c.count), c.free);
    }

    // Held to the end of the test, around the direct calls of FindBankInfo and GetBankInfo.
    Mutex::Key key(task.GetMutex());
    // Step 0 wants the exact number, while 1 and -1 take the nearest bank above or below, even
    // when the starting number has no bank. The scene list is 0 and 32, so from 5 a step up gives
    // 32 and a step down gives 0.
    const struct { const char* name; int type, number, step; bool found; int32_t bank; } steps[] = {
        {"the bank itself", 1, 0, 0, true, 0},
        {"a number without a bank", 1, 5, 0, false, 0},
        {"the next bank after a gap", 1, 5, 1, true, 32},
        {"the one before a gap", 1, 5, -1, true, 0},
        {"past the last", 1, 32, 1, false, 0},
        {"the processing list", 4, 0, 1, true, 5},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.name);
        AvocetBankInfo bank;
        ASSERT_EQ(task.FindBankInfo(c.type, c.number, c.step, bank), c.found);
        if (c.found)
            EXPECT_EQ(bank.m_bankNumber, c.bank);
    }
    AvocetBankInfo bank;
    // GetBankInfo takes the unit's own type, area and bank, as in the replies: user bank 0 of type
    // 0 comes back with the program's number 32.
    ASSERT_TRUE(task.GetBankInfo(0, 1, 0, bank));
    EXPECT_EQ(bank.m_bankNumber, 32);
    ASSERT_TRUE(task.GetBankInfo(2, 0, 5, bank));
    EXPECT_EQ(bank.m_bankNumber, 5);
    EXPECT_FALSE(task.GetBankInfo(3, 0, 0, bank));
    EXPECT_FALSE(task.GetBankInfo(4, 0, 0, bank));
    // Types 3 and 4 both find nothing; the line for the unexpected type 4 must appear exactly
    // once.
    EXPECT_EQ(log.CountExact("ERROR: PloverSyncTask::GetBankInfo(): un-expected type:4"), 1u) << log.All();
}

}  // namespace

}  // namespace PloverSyncRulesTestLocal
