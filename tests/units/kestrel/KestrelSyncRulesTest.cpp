// The Kestrel link's own rules without a unit: the mirror's reads, stores and marks against the
// simulator's rows of them (tests/sim/unit_mirror.py kestrel), the reset values, read replies and
// their stages, the version check, the GPI lock, block changes, meter messages and the meter store
// against the simulator's model of it (tests/sim/kestrel_meters.py).
#include "units/kestrel/KestrelSyncTask.h"

#include "comm/sync/ParamMirror.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetMeterModel.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/AvocetUnitProbe.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelSyncRulesTestLocal {

namespace {

using Probe = avocetmodel::UnitProbe<KestrelSyncTask>;
using Task = KestrelSyncTask;
using avocetmodel::Reply;

uint32_t ControlAddress(int32_t id) { return 0x1000 + 4 * static_cast<uint32_t>(id); }
uint32_t StatusAddress(int32_t id) { return 0x20000 + 4 * static_cast<uint32_t>(id - 10000); }

class KestrelRules : public ::testing::Test {
protected:
    SysLogCapture log;
    synctest::FakeHost host;
    DeviceBaseBall ball{DEVICE_KESTREL, 0, "Hv_Kestrel Test"};
    Probe task{&ball};
};

// Every id of each (type, group) as the model's rows give it: what a read serves and logs, whether a
// store keeps the value and which bit of which map it marks.
TEST_F(KestrelRules, ReadsStoresAndMarksFollowTheMirrorRows)
{
    const struct { uint8_t type, group; } pairs[] = {
        {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 6}, {5, 9}, {5, 3},
        {6, 6}, {6, 9}, {7, 0}, {8, 0}, {9, 0}, {9, 4}, {10, 0},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p.type) + "/" + std::to_string(p.group));
        const std::vector<std::string> rows =
            avocetmodel::ModelLines("unit_mirror.py", "table kestrel " + std::to_string(p.type) + " " + std::to_string(p.group));
        ASSERT_GT(rows.size(), 90u);
        task.Marks();
        for (const std::string& row : rows) {
            const size_t bar1 = row.find(" | "), bar2 = row.find(" | ", bar1 + 3);
            ASSERT_NE(bar2, std::string::npos) << row;
            const int32_t id = std::stoi(row.substr(0, bar1));
            const std::string get = row.substr(bar1 + 3, bar2 - bar1 - 3);
            const std::string set = row.substr(bar2 + 3);
            if (id == Task::CONTROL_VERSION || id == Task::STATUS_VERSION || id == Task::REMOTE_LOCK)
                continue;   // they change the layouts or lock the unit; their own tests hold them
            const int32_t value = 100000 + id;
            log.Clear();
            task.Set(p.type, p.group, id, value);
            const std::vector<ParamAddress> marks = task.Marks();
            const size_t at = set.find("mark=");
            if (p.type == 5 && p.group == 0 && id == 391) {
                // The meter engine's group word in group 0, which has no changed map: marked in the
                // general group, where the model leaves it unmarked, so that the engine's page
                // follows an empty engine that the unit switches to a meter.
                ASSERT_EQ(marks.size(), 1u) << row;
                EXPECT_EQ(marks[0].group, 9) << row;
                EXPECT_EQ(marks[0].id, 391) << row;
            } else if (at == std::string::npos) {
                EXPECT_TRUE(marks.empty()) << row;
            } else {
                int slot = 0, group = 0, bit = 0;
                ASSERT_EQ(std::sscanf(set.c_str() + at, "mark=%d:%d:%d", &slot, &group, &bit), 3) << row;
                ASSERT_EQ(marks.size(), 1u) << row;
                EXPECT_EQ(Task::GetChangedGroupIndex(marks[0].type, marks[0].group), slot) << row;
                EXPECT_EQ(marks[0].type, p.type) << row;
                EXPECT_EQ(marks[0].group, group) << row;
                EXPECT_EQ(marks[0].id, bit) << row;
            }
            const size_t warning = set.find("WARNING");
            if (warning != std::string::npos)
                EXPECT_EQ(log.CountExact(set.substr(warning)), 1u) << row << "\n" << log.All();
            log.Clear();
            const int32_t got = task.GetParamValueLocked(p.type, p.group, id);
            if (get == "served") {
                if (set.rfind("store", 0) == 0)
                    EXPECT_EQ(got, value) << row;
                EXPECT_EQ(log.Count("WARNING"), 0u) << row;
            } else {
                EXPECT_EQ(got, 0) << row;
                if (get.size() > 2)
                    EXPECT_EQ(log.CountExact(get.substr(2)), 1u) << row << "\n" << log.All();
                else
                    EXPECT_EQ(log.Count("WARNING"), 0u) << row << "\n" << log.All();
            }
        }
    }
}

TEST_F(KestrelRules, TheResetLeavesTheModelsStartValues)
{
    std::map<int32_t, int32_t> expected;
    for (const std::string& line : avocetmodel::ModelLines("unit_mirror.py", "reset kestrel")) {
        int32_t id = 0, value = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &id, &value), 2) << line;
        expected[id] = value;
    }
    ASSERT_GT(expected.size(), 900u);
    // Control ids through their preset type, status ids through the system group or the meter store.
    for (int32_t id = 0; id <= 1977; ++id) {
        const int type = Task::GetPresetTypeOfParam(id);
        const uint8_t t = static_cast<uint8_t>(type < 0 || (id >= 58 && id <= 94) ? (id <= 94 ? 1 : 0) : type);
        const uint8_t group = t == 0 ? (id >= 95 && id <= 131 ? 0 : 1) : t == 5 || t == 6 ? 9 : 0;
        const auto it = expected.find(id);
        EXPECT_EQ(task.GetParamValueLocked(t, group, id), it == expected.end() ? 0 : it->second) << id;
    }
    const struct { int module; int32_t first; int words; } meters[] = {
        {0, 10023, 60}, {1, 10083, 36}, {2, 10119, 166}, {5, 10285, 406}, {6, 10691, 406}, {3, 11097, 20}, {4, 11117, 19}, {8, 11251, 13},
    };
    for (const auto& m : meters)
        for (int i = 0; i < m.words; ++i) {
            const auto it = expected.find(m.first + i);
            EXPECT_EQ(task.GetMeterValue(m.module, i), it == expected.end() ? 0 : it->second) << m.first + i;
        }
    // Peaks of the levels start as their values.
    EXPECT_EQ(task.GetMeterValue(2, 166 + 1), -1000);
    EXPECT_EQ(task.GetMeterValue(5, 406 + 8), -1000);
}

TEST_F(KestrelRules, TheVersionWordsDecideTheConflictAsTheModelDoes)
{
    const int32_t controls[] = {0, 50, 53, 54, 55};
    const int32_t statuses[] = {0, 17, 21, 22, 23, 24, 25};
    for (int32_t c : controls) {
        for (int32_t s : statuses) {
            SCOPED_TRACE(std::to_string(c) + "/" + std::to_string(s));
            Probe fresh(&ball);
            fresh.At(Task::REQ_VERSION);
            fresh.Feed(Reply(2, ControlAddress(0), {c, 0, 0, 0}));
            fresh.Feed(Reply(2, StatusAddress(10012), {1}));
            log.Clear();
            fresh.Feed(Reply(2, StatusAddress(10000), {s}));
            const std::vector<std::string> model =
                avocetmodel::ModelLines("kestrel_map.py", "versions " + std::to_string(c) + " " + std::to_string(s));
            ASSERT_EQ(model.size(), 1u);
            if (model[0] == "called-before") {
                EXPECT_EQ(log.CountExact("WARNING: KestrelSyncTask::CheckVersionConflict() Called before version(s) have been received"),
                          1u);
                EXPECT_FALSE(fresh.IsVersionConflict());
                EXPECT_FALSE(fresh.HasNewSoftware());
            } else {
                EXPECT_EQ(model[0], std::string("conflict=") + (fresh.IsVersionConflict() ? "1" : "0") + " new="
                                        + (fresh.HasNewSoftware() ? "1" : "0"));
            }
            EXPECT_EQ(fresh.GetIOBoardKind(), 1);
            // A conflict ends the reading at the version check; otherwise it went on.
            EXPECT_EQ(fresh.GetStage(), fresh.IsVersionConflict() ? Task::REQ_DONE : Task::REQ_SYSTEM_CONTROL);
        }
    }
}

TEST_F(KestrelRules, ControlRepliesFileByModuleAndEndTheirStages)
{
    const struct { const char* name; int32_t stage; int32_t first; int count; int32_t next; } cases[] = {
        { "system control ends with module 14", Task::REQ_SYSTEM_CONTROL, 1749, 229, Task::REQ_SYSTEM },
        { "module 13 does not end it", Task::REQ_SYSTEM_CONTROL, 1732, 17, Task::REQ_SYSTEM_CONTROL },
        { "the system block", Task::REQ_SYSTEM, 95, 37, Task::REQ_SCENE_EDIT },
        { "part of the scene ends its stage", Task::REQ_SCENE_EDIT, 60, 3, Task::REQ_IN_M1 },
        { "IN_M1 to its end", Task::REQ_IN_M1, 140, 29, Task::REQ_ROUTER_CONTROL },
        { "the router short of its end", Task::REQ_ROUTER_CONTROL, 220, 100, Task::REQ_ROUTER_CONTROL },
        { "the outputs' first reply", Task::REQ_OUT_CONTROL, 653, 396, Task::REQ_OUT_CONTROL },
        { "the outputs' last reply ends at their end", Task::REQ_OUT_CONTROL, 1235, 396, Task::REQ_CAL_CONTROL },
        { "the dose to its end", Task::REQ_DOSE_CONTROL, 1687, 45, Task::REQ_SYSTEM_STATUS },
        { "another module's reply", Task::REQ_DOSE_CONTROL, 1631, 56, Task::REQ_DOSE_CONTROL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.At(c.stage);
        std::vector<int32_t> values(static_cast<size_t>(c.count), 3);
        task.Feed(Reply(2, ControlAddress(c.first), values));
        EXPECT_EQ(task.GetStage(), c.next);
    }
    EXPECT_EQ(task.GetParamValueLocked(0, 0, 100), 3);
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 61), 3);
    EXPECT_EQ(task.GetParamValueLocked(4, 0, 1630), 3);
    // The loudness meters' control replies file under the group their word 25 names: the word
    // itself under the group it named before (0: no map, so the word is marked in the general
    // group, where the ball finds the engine's new algorithm), the next reply under group 6.
    task.At(Task::REQ_DONE);
    task.Marks();
    task.Feed(Reply(2, ControlAddress(391), {6}));
    task.Feed(Reply(2, ControlAddress(400), {9}));
    std::vector<ParamAddress> marks = task.Marks();
    ASSERT_EQ(marks.size(), 2u);
    std::sort(marks.begin(), marks.end(), [](const ParamAddress& a, const ParamAddress& b) { return a.id < b.id; });
    EXPECT_EQ(marks[0].group, 9);
    EXPECT_EQ(marks[0].id, 391);
    EXPECT_EQ(marks[1].group, 6);
    EXPECT_EQ(marks[1].id, 400);
    EXPECT_EQ(task.GetParamValueLocked(5, 6, 391), 6);
    // Status replies: plain modules stored, the loudness modules as counted blocks, others refused.
    log.Clear();
    task.Feed(Reply(2, StatusAddress(11264), {1, 2}));
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 11265), 2);
    const uint32_t before = task.GetMeterChangeCount(5, 46);
    task.Feed(Reply(2, StatusAddress(10331), {-20, -30}));
    EXPECT_EQ(task.GetMeterValue(5, 46), -20);
    EXPECT_EQ(task.GetMeterChangeCount(5, 46), before + 1);
    task.Feed(Reply(2, StatusAddress(10119), {1}));
    EXPECT_EQ(log.CountExact("ERROR: KestrelSyncTask::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:10119 paramLast:10119"),
              1u) << log.All();
}

TEST_F(KestrelRules, TheGpiLockHoldsEveryPresetTypeFrom0To9)
{
    task.At(Task::REQ_DONE);
    task.Set(0, 1, Task::REMOTE_LOCK, 1);
    const struct { uint8_t type, group; int32_t id; bool locked; } cases[] = {
        {0, 1, 30, true}, {1, 0, 60, true}, {3, 0, 600, true}, {4, 0, 700, true}, {9, 0, 140, true}, {7, 0, 1640, true},
        {10, 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type));
        const int32_t before = task.GetParamValueLocked(c.type, c.group, c.id);
        task.ChangeParamValueLocked(c.type, c.group, c.id, before + 5);
        EXPECT_EQ(task.GetParamValueLocked(c.type, c.group, c.id), before);
    }
    task.Set(0, 1, Task::REMOTE_LOCK, 0);
    task.ChangeParamValueLocked(3, 0, 600, 8);
    EXPECT_EQ(task.GetParamValueLocked(3, 0, 600), 8);
}

TEST_F(KestrelRules, ABlockChangeStoresEachValueAndATextIsCutAt63)
{
    task.At(Task::REQ_DONE);
    task.Marks();
    const int32_t values[] = {1, 2, 3, 4};
    task.ChangeParamBlock(4, 0, 700, 703, values);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(task.GetParamValueLocked(4, 0, 700 + k), values[k]);
    EXPECT_EQ(task.Marks().size(), 4u);
    log.Clear();
    task.ChangeParamBlock(4, 0, 700, 1200, values);
    EXPECT_EQ(log.Count("ERROR: KestrelSyncTask::ChangeParamBlock(): 501 values refused"), 1u) << log.All();
    const std::string seventy(70, 'k');
    task.SetParamString(4, 0, 1000, 1015, seventy.c_str());
    EXPECT_EQ(task.GetParamString(4, 0, 1000, 1015), seventy.substr(0, 63));
    EXPECT_EQ(static_cast<uint32_t>(task.GetParamValueLocked(4, 0, 1015)) >> 24, 0u);
}

TEST_F(KestrelRules, MeterMessagesAreReadWithinTheirModuleAndLength)
{
    task.At(Task::REQ_DONE);
    // An input-meter message whose validity word is 0 changes no meter and keeps the word.
    std::vector<int32_t> in(20, -50);
    in[19] = 0;
    task.Feed(Reply(8, StatusAddress(11097), in), true);
    EXPECT_EQ(task.GetMeterValue(3, 1), -1000);
    EXPECT_EQ(task.GetParamValueLocked(0, 1, 11116), 0);
    EXPECT_EQ(log.CountExact("ParseHvMsgMeterCmd meter rsp - m_HvStatusIn.valid:0 (inmeter:-1000)"), 1u) << log.All();
    in[19] = 1;
    task.Feed(Reply(8, StatusAddress(11097), in), true);
    EXPECT_EQ(task.GetMeterValue(3, 1), -50);
    EXPECT_EQ(task.GetMeterValue(3, 20 + 1), -50);
    // A loudness message too short for its validity word is dropped with the module's line.
    log.Clear();
    task.Feed(Reply(8, StatusAddress(10285), std::vector<int32_t>(30, 5)), true);
    EXPECT_EQ(log.Count("ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_1].valid:"), 1u) << log.All();
    EXPECT_EQ(task.GetMeterValue(5, 1), -1000);
    // One from inside a module, one from a module without meters, one from the control window.
    log.Clear();
    task.Feed(Reply(8, StatusAddress(10120), std::vector<int32_t>(165, 1)), true);
    task.Feed(Reply(8, StatusAddress(10000), std::vector<int32_t>(23, 1)), true);
    task.Feed(Reply(8, ControlAddress(0), {1}), true);
    EXPECT_EQ(log.Count("ERROR: KestrelSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x"), 3u) << log.All();
    // The dose only rises; module 10 raises the error indicator; module 12 reads 0.
    std::vector<int32_t> dose(13, 0);
    dose[3] = 50;
    dose[12] = 1;
    task.Feed(Reply(8, StatusAddress(11251), dose), true);
    dose[3] = 40;
    task.Feed(Reply(8, StatusAddress(11251), dose), true);
    EXPECT_EQ(task.GetMeterValue(8, 3), 50);
    EXPECT_EQ(task.GetMeterChangeCount(8, 3), 1u);
    task.Meter(10, 0, 77);
    task.Meter(10, 0, 20);
    EXPECT_EQ(task.GetMeterValue(14, 0), 77);
    EXPECT_EQ(task.GetMeterChangeCount(14, 0), 1u);
    EXPECT_EQ(task.GetMeterValue(12, 0), 0);
}

TEST_F(KestrelRules, MetersFollowThePythonModel)
{
    // (meter module, first status id, read count) of the modules that carry meters.
    const struct { int module; int32_t first; int length; } modules[] = {
        {0, 10023, 60}, {1, 10083, 36}, {2, 10119, 166}, {3, 11097, 20}, {4, 11117, 19}, {5, 10285, 45}, {6, 10691, 45}, {8, 11251, 13},
    };
    avocetmodel::Lcg rng{20261217};
    std::ostringstream script;
    size_t shown = 0;
    script << "reset\n";
    uint32_t now = 1000;
    for (int round = 0; round < 500; ++round) {
        const auto& m = modules[rng.Next(8)];
        const uint32_t what = rng.Next(4);
        if (what < 2) {
            std::vector<int32_t> values(static_cast<size_t>(m.length));
            for (int32_t& v : values)
                v = rng.Next(6) == 0 ? 0 : static_cast<int32_t>(rng.Next(760)) - 720;
            values.back() = rng.Next(5) == 0 ? 0 : 1;
            script << "block " << m.first << " " << now + 200;
            for (int32_t v : values)
                script << " " << v;
            script << "\n";
            task.At(Task::REQ_DONE, now);
            task.Feed(Reply(8, StatusAddress(m.first), values), true);
        } else if (what == 2 && m.module != 0 && m.module != 1) {
            const int index = static_cast<int>(rng.Next(static_cast<uint32_t>(m.length)));
            const int32_t value = static_cast<int32_t>(rng.Next(800)) - 700;
            script << "set " << m.module << " " << index << " " << value << " " << now + 200 << "\n";
            task.At(Task::REQ_DONE, now);
            task.Meter(m.module, index, value);
        } else {
            now += 20 + rng.Next(300);
            script << "step " << now << "\n";
            task.Step(now);
        }
    }
    // The validity word itself is left out: the link stores an invalid message's word.
    for (const auto& m : modules)
        for (int index = 0; index < m.length - 1; ++index) {
            script << "show " << m.module << " " << index << "\n";
            ++shown;
        }
    avocetmodel::ExpectMetersAsModel(
        task, "kestrel_meters.py", script.str(), shown,
        [](int module) { return module == 2 ? 164 : module == 3 || module == 5 || module == 6 ? 8 : -1; },
        [](int module) { return module == 2 ? 166 : module == 3 ? 20 : 406; });
}

TEST_F(KestrelRules, BallisticsOfTheParts)
{
    task.At(Task::REQ_DONE, 1000);
    // A level at -300 whose release time has passed reads -322 after the next pass.
    task.Meter(2, 5, -300);
    task.Step(1200);
    EXPECT_EQ(task.GetMeterValue(2, 5), -322);
    // Its peak holds -300 for 3 s, then falls as a value does.
    EXPECT_EQ(task.GetMeterValue(2, 166 + 5), -300);
    task.Step(4200);
    EXPECT_EQ(task.GetMeterValue(2, 166 + 5), -322);
    // A loudness word that received 7 goes back to -1200 after 3 s without another; word 12 to 0.
    task.At(Task::REQ_DONE, 10000);
    task.Meter(5, 20, 7);
    task.Meter(5, 12, 7);
    task.Step(13100);
    EXPECT_EQ(task.GetMeterValue(5, 20), 7);
    task.Step(13200);
    EXPECT_EQ(task.GetMeterValue(5, 20), -1200);
    EXPECT_EQ(task.GetMeterValue(5, 12), 0);
}

TEST_F(KestrelRules, PresetAndBankCommandsMapTheProgramsTypes)
{
    task.Running();
    log.Clear();
    task.UIPresetCommand(4, 0, 1, 0);
    EXPECT_EQ(log.CountExact("ERROR: KestrelSyncTask::UIPresetCommand(): Unexpected presetType:4"), 1u) << log.All();
    task.UIBankCommand(32, 4, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: KestrelSyncTask::UIBankCommand(): Unexpected presetType:4"), 1u) << log.All();
    task.UIBankCommand(5, 3, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: KestrelSyncTask::UIBankCommand(): Unexpected bankNo:5"), 1u) << log.All();
    const int lists[] = {4, 0, 1, 2, -1, 3, 3, -1};
    for (int type = 0; type < 8; ++type)
        EXPECT_EQ(task.DirectoryTypeOf(type), lists[type]) << type;
}

TEST_F(KestrelRules, TheAddressTextComesFromSystemParameter1733WithoutAService)
{
    task.Set(0, 1, Task::IP_ADDRESS, static_cast<int32_t>(0xC0A80A07u));
    char text[32] = {};
    EXPECT_TRUE(task.GetIpAddressText(text, sizeof text));
    EXPECT_STREQ(text, "192.168.10.7");
    EXPECT_EQ(Task::GetBypassParamId(), 191);
}

}  // namespace

}  // namespace KestrelSyncRulesTestLocal
