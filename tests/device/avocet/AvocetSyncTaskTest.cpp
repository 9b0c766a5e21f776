// The Avocet base without a network: words put straight into its read buffers, cut and dispatched
// on the test's thread with the task mutex held, and the locked operations of the UI side.
#include "device/avocet/AvocetSyncTask.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "tests/device/avocet/TestAvocetTask.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetSyncTaskTestLocal {

namespace {

using devtest::TestAvocetTask;
using Words = std::vector<uint32_t>;

// The test family with its read buffers open to the test; never started.
class Cutter : public TestAvocetTask {
public:
    using TestAvocetTask::TestAvocetTask;

    // Appends and parses under one hold of the mutex, as both steps work on the same read buffer.
    // Returns how many words the buffer accepted; an empty list just runs another parse over what
    // is left.
    uint32_t Feed(const Words& words)
    {
        Mutex::Key key(GetMutex());
        const uint32_t taken = AppendHvMsgWords(words);
        ParseHvMsgData();
        return taken;
    }
    // Leaves the words unparsed, so a test can fill the buffer to its end before the first cut.
    uint32_t AppendOnly(const Words& words)
    {
        Mutex::Key key(GetMutex());
        return AppendHvMsgWords(words);
    }
    // Meter words have their own append and parse pair, apart from the command messages that Feed
    // handles.
    void FeedMeter(const Words& words)
    {
        Mutex::Key key(GetMutex());
        AppendHvMsgMeterWords(words);
        ParseHvMsgMeterData();
    }

    // These overrides record what they receive instead of interpreting it, so a test can compare
    // complete messages, id and length words included.
    void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> m) override { Keep(m); }
    void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> m) override { Keep(m); }
    void ParseHvMsgCmdProgramReport(std::span<const uint32_t> m) override { Keep(m); }
    void ParseHvMsgCmdShortTermOver(std::span<const uint32_t> m) override { Keep(m); }

    std::vector<Words> handled;   // whole messages the family's handlers got, in order

private:
    // The span is only a view of words owned elsewhere, so they are copied to stay valid after the
    // handler returns.
    void Keep(std::span<const uint32_t> m) { handled.emplace_back(m.begin(), m.end()); }
};

// Member order matters: the log capture exists before the ball and task are built, and the task,
// which is given a pointer to the ball, is destroyed before it.
class AvocetCutting : public ::testing::Test {
protected:
    AvocetCutting() : ball(DEVICE_HERON, 0, "Hv_Heron Test"), task(&ball)
    {
        // The mirror needs this group before the string test can store parameter values in it.
        task.GetMirror().AddGroup(TestAvocetTask::TYPE, TestAvocetTask::GROUP, TestAvocetTask::A_PARAMS);
    }

    SysLogCapture log;
    DeviceBaseBall ball;
    Cutter task;
};

}  // namespace

// A message is an id, its total length in words counting these two, then its payload. When the
// front word cannot start a message, one word is dropped and cutting tries again at the next.
TEST_F(AvocetCutting, CutsDispatchesAndDropsWhatCannotStartAMessage)
{
    constexpr uint32_t X = 0xFFFFFFFF;   // never an id nor a length
    // In the refused-lengths row, 1000 is too long and 1 and 0 are shorter than the header itself.
    // Dropping word by word passes 17, 1000, X, 18, 1, X, 31, 0, X, which makes nine, and then
    // finds 30 with length 2.
    const struct {
        const char* name;
        std::vector<Words> batches;
        std::vector<Words> handled;
        size_t discarded;                 // words dropped one by one
        std::vector<std::string> lines;   // each logged once
    } cases[] = {
        {"two messages in one batch", {{17, 3, 9, 18, 2}}, {{17, 3, 9}, {18, 2}}, 0, {}},
        {"a message split across two batches",
         {{30, 4, 1}, {2}},
         {{30, 4, 1, 2}},
         0,
         {"ParseHvMsgData itemsRemaining:3 < items:4 (cmd id:30)"}},
        {"a header split after its id", {{31}, {3, 7}}, {{31, 3, 7}}, 0, {}},
        {"id 40 is dropped word by word",
         {{40, 500, 17, 2}},
         {{17, 2}},
         2,
         {"ERROR: AvocetSyncTask::ParseHvMsgData() discarding data - hvmsg id:40 items:500",
          "ERROR: AvocetSyncTask::ParseHvMsgData() discarding data - hvmsg id:500 items:17"}},
        {"lengths that cannot be right are refused",
         {{17, 1000, X, 18, 1, X, 31, 0, X, 30, 2}},
         {{30, 2}},
         9,
         {"discarding data - hvmsg id:17 items:1000", "discarding data - hvmsg id:18 items:1",
          "discarding data - hvmsg id:31 items:0"}},
        {"an unknown id is skipped whole",
         {{25, 3, 17, 17, 2}},
         {{17, 2}},
         0,
         {"ERROR: AvocetSyncTask::ParseHvMsgCmd(): Unknown hvmsg id:25"}},
        {"replies 20 to 22 are ignored", {{20, 2, 21, 3, 0, 22, 2, 18, 2}}, {{18, 2}}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysLogCapture lines;
        // A new task and a new capture for each row, so leftover words or log lines cannot leak
        // into the next one.
        Cutter fresh(&ball);
        for (const Words& batch : c.batches)
            fresh.Feed(batch);
        EXPECT_EQ(fresh.handled, c.handled);
        for (const std::string& line : c.lines)
            EXPECT_EQ(lines.Count(line), 1u) << line << "\n" << lines.All();
        // Each dropped word logs one line, so the line count equals the number of words lost.
        EXPECT_EQ(lines.Count("discarding data"), c.discarded);
        // Id 25 has a usable length, so its three words go together and the 17 inside its payload
        // is not mistaken for a new message.
        EXPECT_EQ(lines.Count("Unknown hvmsg"), c.name == std::string("an unknown id is skipped whole") ? 1u : 0u);
    }
}

TEST_F(AvocetCutting, MeterBufferTakesOnlyMeterMessagesAndKeepsTheLinkAlive)
{
    // Id 7 is no meter message, so its length of 3 is not used to skip it. Cutting resumes at id
    // 8, whose five words end with the two meter values.
    task.FeedMeter({7, 3, 1, 8, 5, 0x2190, 42, 43});
    EXPECT_EQ(task.meters[0].load(), 42);
    EXPECT_EQ(task.meters[1].load(), 43);
    EXPECT_EQ(log.Count("ERROR: AvocetSyncTask::ParseHvMsgMeterData() discarding data - hvmsg id:7 items:3"), 1u);
    EXPECT_EQ(log.Count("ParseHvMsgMeterData() discarding data"), 3u);   // 7, 3 and 1
    // Every meter message moves the deadline 10 s past the pass.
    EXPECT_EQ(task.GetMeterDeadline(), AvocetSyncTask::METER_DEADLINE_MS);
}

// 1666 messages of three words make 4998, and the header 31, 5 takes the last two places. Its
// three payload words fit only if that header is first moved to the front.
TEST_F(AvocetCutting, AMessageThatWouldStraddleTheEndMovesToTheFront)
{
    Words words;
    for (int i = 0; i < 1666; ++i)
        words.insert(words.end(), {18, 3, static_cast<uint32_t>(i)});
    words.insert(words.end(), {31, 5});   // 5000 words: the last message's header fills the buffer
    ASSERT_EQ(task.AppendOnly(words), 5000u);
    // Cuts the complete messages and leaves the unfinished header waiting at the very end of the
    // buffer.
    task.Feed({});
    ASSERT_EQ(task.handled.size(), 1666u);
    task.handled.clear();
    EXPECT_EQ(task.Feed({1, 2, 3}), 3u);
    EXPECT_EQ(task.handled, (std::vector<Words>{{31, 5, 1, 2, 3}}));
}

// An append takes what fits and reports the count: 5000 of 6000 words, then 0 once the buffer is
// full. The caller has to look at the count to notice words that were not taken.
TEST_F(AvocetCutting, AFullBufferTakesNoMoreUntilItIsParsed)
{
    const Words junk(6000, 40);
    EXPECT_EQ(task.AppendOnly(junk), 5000u);
    EXPECT_EQ(task.AppendOnly({17, 2}), 0u);
    task.Feed({});   // every word of junk is dropped; the buffer starts again at its front
    EXPECT_EQ(task.Feed({17, 2}), 2u);
    EXPECT_EQ(task.handled, (std::vector<Words>{{17, 2}}));
}

TEST_F(AvocetCutting, PresetAndBankRepliesKeepTheirResults)
{
    // Results start at word 7 and keep only their low byte, so 0x1A7 reads as 0xA7. A result the
    // reply did not carry reads as 0.
    task.Feed({19, 8, 1, 2, 3, 4, 5, 0x1A7});
    EXPECT_EQ(task.GetPresetCommandReplyCount(), 1u);
    EXPECT_EQ(task.GetPresetReplyResult(0), 0xA7);
    EXPECT_EQ(task.GetPresetReplyResult(1), 0);
    // Length 11 leaves four result words, at 7 to 10; 0x102 is cut to 2.
    task.Feed({19, 11, 1, 2, 3, 4, 5, 1, 0x102, 3, 4});
    EXPECT_EQ(task.GetPresetCommandReplyCount(), 2u);
    EXPECT_EQ((std::vector<int>{task.GetPresetReplyResult(0), task.GetPresetReplyResult(1), task.GetPresetReplyResult(2),
                                task.GetPresetReplyResult(3)}),
              (std::vector<int>{1, 2, 3, 4}));
    task.Feed({19, 7, 1, 2, 3, 4, 5});   // too short to hold a result: not counted
    EXPECT_EQ(task.GetPresetCommandReplyCount(), 2u);

    // Word 5 of the reply is the command and word 6 the signed result. Commands 1 and 3 mark the
    // bank list as changed, even though the result here is negative.
    const struct { const char* name; uint32_t command; bool listChanged; } banks[] = {
        {"copy to file", 0, false}, {"copy from file", 1, true}, {"clean-up", 2, false}, {"delete", 3, true},
    };
    for (const auto& b : banks) {
        SCOPED_TRACE(b.name);
        // The flag stays set until it is cleared, so without this a row would see the change left
        // by an earlier one.
        task.ClearBankListChanged();
        const int32_t before = task.GetBankCmdReplyCount();
        task.Feed({27, 7, 1, 0, 5, b.command, 0xFFFFFFFE});
        EXPECT_EQ(task.GetBankCmdReplyCount(), before + 1);
        EXPECT_EQ(task.GetBankCmdResult(), -2);
        EXPECT_EQ(task.IsBankListChanged(), b.listChanged);
    }
    EXPECT_EQ(log.Count("ParseHvMsgCmd preset bankcmd result:-2"), 4u);
    const int32_t before = task.GetBankCmdReplyCount();
    task.Feed({27, 6, 1, 0, 5, 1});   // no result word
    EXPECT_EQ(task.GetBankCmdReplyCount(), before);
}

TEST_F(AvocetCutting, ParamStringReadsFourCharactersAParameter)
{
    // The key is released when the lambda returns, so the mutex is not held while GetParamString
    // runs.
    const auto set = [&](int32_t id, uint32_t value) {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(TestAvocetTask::TYPE, TestAvocetTask::GROUP, id, static_cast<int32_t>(value));
    };
    set(2, 0x64636241);   // "Abcd"
    set(3, 0x00006665);   // "ef"
    set(4, 0);
    set(5, 0x68676665);
    // The first and last ids are both included, and the low byte comes first: 0x64636241 gives A,
    // b, c, d. The zero byte in parameter 3 ends the text, so the characters in parameter 5 do not
    // appear.
    EXPECT_EQ(task.GetParamString(0, 0, 2, 5), "Abcdef");
    set(3, 0x68676665);
    set(4, 0x6C6B6A69);
    EXPECT_EQ(task.GetParamString(0, 0, 2, 5), "Abcdefghijklefgh");   // no zero: ends after the last
    // A first id beyond the last gives an empty text.
    EXPECT_EQ(task.GetParamString(0, 0, 5, 2), "");
    // A range far past the group reads at most 64 parameters, zero beyond the group.
    EXPECT_EQ(task.GetParamString(0, 0, 2, 0x7FFFFFFF), "Abcdefghijklefgh");
}

TEST_F(AvocetCutting, TransferStartsRefuseWithTheirTexts)
{
    testpaths::TempDir dir;
    std::string message;
    int64_t size = -1;
    EXPECT_FALSE(task.StartUpload(0, "127.0.0.1", "BANK.DAT", dir.File("missing").c_str(), &size, message));
    EXPECT_EQ(message, "Could not open file");
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Could not open file");
    EXPECT_EQ(task.GetTransfer().GetResult(2), 0);   // nothing waits for the thread
    EXPECT_EQ(task.GetTransferStatus(), AvocetSyncTask::TRANSFER_FAILED);   // never "running"

    std::ofstream(dir.File("empty")).close();
    // The size is still reported on refusal, here as 0.
    EXPECT_FALSE(task.StartUpload(0, "127.0.0.1", "BANK.DAT", dir.File("empty").c_str(), &size, message));
    EXPECT_EQ(message, "Invalid file size");
    EXPECT_EQ(size, 0);

    // The file is empty here too, yet the answer concerns the name, so the name is checked before
    // the size. The size pointer may be null.
    EXPECT_FALSE(task.StartUpload(0, "127.0.0.1", "", dir.File("empty").c_str(), nullptr, message));
    EXPECT_EQ(message, "Missing file name");
    EXPECT_FALSE(task.StartDownload(0, "127.0.0.1", "", dir.File("x").c_str(), message));
    EXPECT_EQ(message, "Missing file name");

    // The temporary stream closes at the end of this statement, so all five bytes are written
    // before the upload measures the file.
    std::ofstream(dir.File("bank")) << "12345";
    // Success clears the message and leaves the request waiting. As no thread runs to take it, the
    // transfer stays in progress for the busy checks below.
    EXPECT_TRUE(task.StartUpload(0, "127.0.0.1", "BANK.DAT", dir.File("bank").c_str(), &size, message));
    EXPECT_EQ(size, 5);
    EXPECT_EQ(message, "");
    EXPECT_EQ(task.GetTransferStatus(), AvocetSyncTask::TRANSFER_RUNNING);
    EXPECT_EQ(task.GetTransfer().GetResult(2), 1);
    // The busy text follows the kind of start that was asked for, not the kind of transfer in
    // progress.
    EXPECT_FALSE(task.StartDownload(0, "127.0.0.1", "BANK.DAT", dir.File("x").c_str(), message));
    EXPECT_EQ(message, "Already downloading a file");
    EXPECT_FALSE(task.StartUpload(0, "127.0.0.1", "BANK.DAT", dir.File("bank").c_str(), nullptr, message));
    EXPECT_EQ(message, "Already uploading a file");
    EXPECT_EQ(task.GetTransferStatus(), AvocetSyncTask::TRANSFER_RUNNING);   // the accepted one is untouched
}

TEST_F(AvocetCutting, UnboundTaskSendsNothingAndHasNoAddress)
{
    // Filled beforehand to show that a failed lookup leaves the caller's buffer alone.
    char text[32] = "unchanged";
    EXPECT_FALSE(task.GetIpAddressText(text, sizeof text));
    EXPECT_STREQ(text, "unchanged");
    task.SendPresetCmdBankCmd(1, 0, 3, 2);   // dropped silently, but logged as sent
    EXPECT_EQ(log.Count("SendPresetCmdBankCmd - type:1 id:0 number:3 cmd:2"), 1u);
    EXPECT_FALSE(task.AcknowledgeUpload());   // not in upload mode
    EXPECT_FALSE(task.SetUploadWaitState());
}

// The first index counts from the start of the message, header included, so text begins at 2.
// Starting at 5 with a field of eight words, the seven-word message leaves just words 5 and 6, and
// the text stops after ABCDEFGH.
TEST(AvocetText, UnitTextsStayWithinTheirFieldAndTheMessage)
{
    const std::vector<uint32_t> message = {17, 7, 0x64636241, 0x68676665, 0x00006A69, 0x44434241, 0x48474645};
    const struct { const char* name; size_t first, words; const char* text; } cases[] = {
        {"ends at its zero", 2, 3, "Abcdefghij"},
        {"ends with its field", 2, 1, "Abcd"},
        {"no zero before the message ends", 5, 8, "ABCDEFGH"},
        {"starts past the message", 9, 2, ""},
        {"empty field", 3, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AvocetSyncTask::CopyText(message, c.first, c.words), c.text);
    }
}

}  // namespace AvocetSyncTaskTestLocal
