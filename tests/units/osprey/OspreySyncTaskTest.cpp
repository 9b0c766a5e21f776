// The Osprey link against the simulated unit (tests/sim/avocet_unit.py --family osprey) on
// 127.0.0.2, on the manual clock: the start-up reading word for word as the simulator's model
// (tests/sim/osprey_map.py) lists it in both numberings, the version conflict, a withheld module,
// the skipped directories, a bank refresh, bad replies and the preset and bank commands.
#include "units/osprey/OspreySyncTask.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetPresetHeader.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace OspreySyncTaskTestLocal {

namespace {

using Task = OspreySyncTask;

// Fixes the script name, so a test passes just the query, such as "versions 3 2", and gets the
// model's answer back as lines.
std::vector<std::string> ModelLines(const std::string& arguments)
{
    return avocetmodel::ModelLines("osprey_map.py", arguments);
}

// The number of frames the task has sent when the version check ends the reading. The version
// conflict test counts against it twice, before and after trying further commands, so a longer
// version stage must change it here.
constexpr size_t VERSION_READS = 4;

// The fixture behind the tests below: a task, a simulated unit and a log for one Osprey. A test
// starts the unit with its own faults or versions, passes time until the reading is done, then
// compares the frames received, the log and the values held.
class OspreyLink : public AvocetUnitLink<OspreySyncTask> {
protected:
    OspreyLink() : AvocetUnitLink(DEVICE_OSPREY, "osprey", "Hv_Osprey Test") {}

    // Every program preset type finds its unit list with a factory and a user bank, each with headers.
    void ExpectDirectories()
    {
        AvocetPresetDirectory directory;
        task->CopyDirectory(directory);
        // Indexed by the program's preset type, giving the unit's list or -1 for none. Types 3 and
        // 4, the two engines, share list 2, so a header found for type 3 is found for type 4 as
        // well. Types 0 and 5 have no list and end their round at the continue.
        const int lists[] = {-1, 0, 1, 2, 2, -1};
        for (int type = 0; type < 6; ++type) {
            SCOPED_TRACE(type);
            EXPECT_EQ(task->DirectoryTypeOf(type), lists[type]);
            if (lists[type] < 0)
                continue;
            for (int bankNumber : {0, AvocetBankInfo::USER_BANK_BASE}) {
                AvocetPresetHeader header;
                EXPECT_TRUE(directory.CopyHeader(lists[type], bankNumber, 0, header)) << "bank " << bankNumber;
            }
        }
    }
    // The frames the task sent, none of them a bank-information or preset-header request.
    bool AsksNoDirectory()
    {
        // A frame is a string of hex digits, so characters 8 to 15 are its second 32-bit word, the
        // message kind. In "0006001000000002..." that word is 00000002, a read. substr throws on a
        // frame shorter than 8 digits.
        for (const std::string& frame : Received())
            if (frame.substr(8, 8) == "00000011" || frame.substr(8, 8) == "00000012")
                return false;
        return true;
    }
};

TEST_F(OspreyLink, TheReadingGoesOutWordForWordAsTheModelSaysAndEndsWithBothDirectories)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    EXPECT_FALSE(task->HasOlderTables());
    // The whole conversation is compared, order included: a request added, dropped or moved in the
    // task has to be matched in the model, or this fails.
    const std::vector<std::string> expected = avocetmodel::ModelFrames(ModelLines("requests 1 1 0:1:1 1:1:1 2:1:1"));
    // Makes sure the model really produced a long list, so a script that failed or stopped early
    // shows up here and not as a confusing mismatch.
    ASSERT_GT(expected.size(), 30u);
    EXPECT_EQ(Received(), expected);
    const std::string all = log.All();
    size_t at = 0;
    // Each search starts where the previous stage was found, so the stages must be logged in the
    // order of their enumerators. A stage logged several times, once per step, does no harm.
    for (int32_t stage = Task::REQ_VERSION; stage <= Task::REQ_STARTMETER; ++stage) {
        at = all.find(std::string("OspreySyncTask::RequestStage: ") + Task::StageName(stage), at);
        ASSERT_NE(at, std::string::npos) << stage << "\n" << all;
    }
    EXPECT_NE(all.find("OspreySyncTask::RequestStage: REQ_DONE", at), std::string::npos) << all;
    EXPECT_EQ(log.Count("ERROR"), 0u) << all;
    ExpectDirectories();
    // Both engines run Spinel; engine 2's fader stands at 700; the software word is read.
    EXPECT_EQ(Value(3, 9, 323), 1);
    EXPECT_EQ(Value(4, 9, 412), 1);
    // The fader is the word 35 places after 387, which is id 422.
    EXPECT_EQ(Value(4, 1, 387 + 35), 700);
    EXPECT_EQ(Value(4, 9, 413), -1);
    // 0x010200 lies well above 255, so this unit's directory stages are not skipped; the software
    // word test below has the limits.
    EXPECT_EQ(Value(0, 1, Task::SOFTWARE), 0x010200);
    EXPECT_EQ(Value(0, 1, 2025), 3);
    // The meters arrive once the reading is done.
    ASSERT_TRUE(PassUntil([&] { return task->GetMeterChangeCount(2, 1) > 0 && task->GetMeterChangeCount(4, 1) > 0; }, 5000, 20));
    EXPECT_GT(task->GetMeterValue(2, 44 + 1), -1000);
}

// An older unit numbers its words differently. The test proves that the program's own ids go on
// working in both directions: values read land under the usual ids, and writes leave with the
// unit's addresses.
TEST_F(OspreyLink, AVersion1UnitIsReadAndWrittenInNumbering0)
{
    StartUnit({"--control-version", "1", "--status-version", "1"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    EXPECT_TRUE(task->HasOlderTables());
    // The two zeros choose numbering 0 for the model, where the test above passes 1 1.
    EXPECT_EQ(Received(), avocetmodel::ModelFrames(ModelLines("requests 0 0 0:1:1 1:1:1 2:1:1")));
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.All();
    // Status words by the program's ids, read from the unit's.
    EXPECT_EQ(Value(0, 1, Task::SOFTWARE), 0x010200);
    EXPECT_EQ(Value(0, 1, 2025), 3);
    EXPECT_EQ(Value(0, 1, 2067), 3);
    // Status 2070 is word 662 + 6 of numbering 0: 0x2000 + 4 x 70.
    task->ChangeParamValueLocked(0, 1, 2070, 5);
    // The frame's last two words are the address 0x2118, which is 0x2000 + 280, and the value 5.
    // It must arrive exactly once.
    EXPECT_TRUE(WaitFor([&] { return CountReceived("0006001000000001000000040000211800000005") == 1; }, 5000)) << log.All();
    // The simulator logs the write under id 2070 again, so the translation to address 0x2118 is
    // checked from the other end too.
    ASSERT_FALSE(sim.WaitForLog({"heron-write 2070+1"}, 5000).empty());
    EXPECT_EQ(sim.Command("osprey-get 2070"), "OK 5");
    // A text past module 10's end in numbering 0 is held at 597.
    task->SetParamString(0, 1, 590, 605, "Studio A");
    // Ids 590 to 605 would be 16 words; held at 597 they are 597 - 590 + 1 = 8, the count in the
    // log line.
    ASSERT_FALSE(sim.WaitForLog({"heron-write 590+8"}, 5000).empty());
    // The router meters come as 28 items.
    ASSERT_TRUE(PassUntil([&] { return task->GetMeterChangeCount(2, 1) > 0; }, 5000, 20));
    EXPECT_EQ(task->GetMeterValue(2, 43), 1);
}

TEST_F(OspreyLink, Version3StopsAtTheVersionCheckAndNothingLeavesAfter)
{
    StartUnit({"--control-version", "3"});
    ASSERT_TRUE(PassUntilDone()) << log.All();
    // Asks the model first, so the test and the simulator's tables agree that this pair of
    // versions is a conflict.
    ASSERT_EQ(ModelLines("versions 3 2"), std::vector<std::string>{"conflict"});
    EXPECT_TRUE(task->IsVersionConflict());
    EXPECT_EQ(log.CountExact("OspreySyncTask::RequestStage: REQ_VERSION_CHECK - Conflict"), 1u) << log.All();
    EXPECT_EQ(Received().size(), VERSION_READS);
    // Two parameter changes and a preset command are tried after the conflict. Eleven seconds on
    // the manual clock outlast the 10 s retry interval, so a late retry would show up in the frame
    // count as well.
    task->ChangeParamValueLocked(0, 1, 30, 2);
    task->ChangeParamValueLocked(3, 1, 330, 2);
    task->UIPresetCommand(1, 1, 3, 0);
    Pass(11000);
    EXPECT_EQ(Received().size(), VERSION_READS);
    EXPECT_EQ(log.Count("OspreySyncTask::RequestStage: REQ_SYSTEM_CONTROL"), 0u);
    // A reading stopped by a conflict still counts as one that ended.
    EXPECT_EQ(task->GetReadingsEnded(), 1u);
}

TEST_F(OspreyLink, AWithheldSceneIsAskedThreeTimes10sApartThenTheTaskIsBlocked)
{
    StartUnit({"--fault", "control:3 mute always"});
    // The scene module: 37 words from 0x10e8.
    ASSERT_NO_FATAL_FAILURE(ExpectRetriedThenBlocked("000600100000000200000004000010e800000025", Task::REQ_SCENE_EDIT, 1, 0, 60));
    // The log names the stage by its number, 3, and the last retry carries the counter value 2.
    // The step stays 0 because the withheld block is never answered.
    EXPECT_EQ(log.CountExact("OspreySyncTask::RequestStage: 3 - retrying m_RequestRetry:2  m_RequestStep:0"), 1u) << log.All();
    EXPECT_EQ(log.CountExact("OspreySyncTask::RequestStage: REQ_DONE - failed retrying on m_RequestStage:3, m_RequestStep:0"), 1u);
    EXPECT_EQ(task->GetReadingsEnded(), 1u);
}

TEST_F(OspreyLink, ASoftwareWordOf1To255SkipsTheDirectoryStages)
{
    // The values sit on the edges of the skipped range: 1 and 255 are its ends, 256 is the first
    // value past it.
    for (const char* software : {"1", "255", "256"}) {
        SCOPED_TRACE(software);
        StartUnit({"--sw-version", software});
        ASSERT_TRUE(PassUntilDone()) << log.All();
        EXPECT_FALSE(task->IsBlocked());
        const bool skips = std::string(software) != "256";
        EXPECT_EQ(AsksNoDirectory(), skips);
        for (int32_t stage = Task::REQ_SCENE_BANKINFOS; stage <= Task::REQ_PROCESSING_PRESETHEADERS; ++stage)
        {
            // A skipped stage is logged once and asks nothing; a read one once per step.
            const size_t issues = log.Count(std::string("OspreySyncTask::RequestStage: ") + Task::StageName(stage));
            if (skips)
                EXPECT_EQ(issues, 1u) << stage;
            else
                EXPECT_GE(issues, 1u) << stage;
        }
        AvocetPresetDirectory directory;
        task->CopyDirectory(directory);
        AvocetBankInfo bank;
        // With the stages skipped the directory stays empty, so even bank 0 of list 0 can't be
        // copied.
        EXPECT_EQ(directory.CopyBank(0, 0, bank), !skips);
        // Ends this round's unit by hand so that the next round can start another, and empties the
        // log so its counts begin at zero. The framework calls TearDown once more after the last
        // round, so it has to bear a second call.
        TearDown();
        log.Clear();
    }
}

TEST_F(OspreyLink, BankCommand1ReadsTheDirectoriesAgainFromTheSceneBanks)
{
    StartUnit();
    ASSERT_TRUE(PassUntilDone()) << log.All();
    // The unit's command number is the program's plus 19: recall 0 becomes 19 and naming 3 becomes
    // 22. Engine 2's preset 207 leaves as 7 with a last word of 1, while engine 1's 15 stays 15
    // with a last word of 0.
    const UnitCommand cases[] = {
        { "store engine 2's preset 207", false, 4, 1, 207, 1, nullptr, "preset-command 20 2 1 0 7 1" },
        { "recall engine 1's preset 15", false, 3, 0, 15, 0, nullptr, "preset-command 19 2 0 0 15 0" },
        { "delete a routing preset", false, 2, 1, 3, 2, nullptr, "preset-command 21 1 1 0 3" },
        { "name a scene preset", true, 32, 1, 4, 3, "Evening", "preset-command 22 0 1 0 4" },
    };
    ExpectCommandsSeen(cases);
    // Bank number 31 and preset type 5 belong to no list, so both commands end in an error line.
    task->UIBankCommand(31, 1, 0, 5, nullptr);
    EXPECT_EQ(log.CountExact("ERROR: OspreySyncTask::UIBankCommand(): Unexpected bankNo:31"), 1u);
    task->UIPresetCommand(5, 0, 1, 0);
    EXPECT_EQ(log.CountExact("ERROR: OspreySyncTask::UIPresetCommand(): Unexpected presetType:5"), 1u);
    // That nothing was sent can be checked only after the unit has had time to log what might have
    // arrived.
    sim.Settle();
    EXPECT_EQ(sim.CountLog({"bank-command"}), 0);
    // Drops the start-up reading's lines; the stage searches and counts below must see the second
    // reading alone.
    log.Clear();
    task->UIBankCommand(32, 1, 0, 5, nullptr);
    ASSERT_FALSE(sim.WaitForLog({"bank-command type=0 id=1 number=0 cmd=1"}, 5000).empty());
    ASSERT_TRUE(PassUntil([&] { return log.CountExact("OspreySyncTask::RequestStage: REQ_DONE") == 1; })) << log.All();
    const std::string all = log.All();
    const size_t scene = all.find("OspreySyncTask::RequestStage: REQ_SCENE_BANKINFOS");
    const size_t processing = all.find("OspreySyncTask::RequestStage: REQ_PROCESSING_PRESETHEADERS");
    ASSERT_NE(scene, std::string::npos) << all;
    EXPECT_LT(scene, processing);
    // npos is the largest size_t, so a missing processing stage would satisfy the comparison
    // above; this line catches it.
    EXPECT_NE(processing, std::string::npos);
    EXPECT_EQ(log.Count("OspreySyncTask::RequestStage: REQ_SYSTEM"), 0u) << all;
    EXPECT_EQ(log.Count("OspreySyncTask::RequestStage: REQ_VERSION"), 0u) << all;
    ExpectDirectories();
}

TEST_F(OspreyLink, BadRepliesAreLoggedAndTheLinkStays)
{
    // One fault for each kind of reply: a control block with a shifted address, a bank information
    // with the wrong bank, a header with the wrong preset, and a status block cut short.
    StartUnit({"--fault", "control:3 address +4", "--fault", "bank-info:1 bank +1", "--fault", "header:0 preset +40",
               "--fault", "status:2 truncate 5"});
    ASSERT_TRUE(PassUntilDone(120000)) << log.All();
    EXPECT_FALSE(task->IsBlocked()) << log.All();
    EXPECT_EQ(task->GetRetrievalError(), 0);
    // Ids 59 to 95 are 95 - 59 + 1 = 37 words, the length of the scene module withheld in the test
    // above.
    EXPECT_EQ(log.CountExact("ERROR: OspreySyncTask::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() control failed paramFirst:59 paramLast:95"),
              1u)
        << log.All();
    EXPECT_GE(log.Count("ERROR: OspreySyncTask::ParseHvMsgCmdPresetBankInfo(): Unexpected BankInfo: type:1"), 1u) << log.All();
    EXPECT_GE(log.Count("ERROR: OspreySyncTask::ParseHvMsgCmdPresetHeader(): Unexpected BankInfo: type:0"), 1u) << log.All();
    EXPECT_EQ(task->GetComState(), AvocetSyncTask::COMSTATE_RUNNING);
    // The lists must be complete in spite of the refused bank and header replies.
    ExpectDirectories();
    // The unit's own change still arrives.
    EXPECT_EQ(sim.Command("osprey-set 100 33").rfind("OK", 0), 0u);
    ASSERT_TRUE(PassUntil([&] { return Value(2, 0, 100) == 33; }, 5000, 20));
}

}  // namespace

}  // namespace OspreySyncTaskTestLocal
