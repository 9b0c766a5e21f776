/*
 * Drives AvocetBankSequence against a scripted link and checks what it sends, in which order it
 * ends and what it reports. Start asks the link for upload mode; each Poll then moves the
 * operation on, through bank commands and, for the two copies, a file transfer. The link records
 * the calls and answers from fields that a test must set before Start. Time is an argument to
 * Start and Poll, so timeouts of many seconds run without waiting.
 */
#include "device/avocet/AvocetBankSequence.h"

#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetBankSequenceTestLocal {

namespace {

// A unit as the sequence sees it: replies to the bank commands it was given a result for, and a
// transfer that reports `transferStatus` from its `transferAfter`-th status read on.
class ScriptedLink : public AvocetBankSequence::Link {
public:
    void RequestUploadMode() override { ++requests; }
    int UploadModeReady() override { return ready; }
    void LeaveUploadMode() override { ++leaves; }
    // A command without a scripted result leaves the reply count alone, and the sequence then sees
    // no answer. The count has to mark a new reply, because the result is 0 both before the first
    // reply and after a success.
    void SendBankCommand(int bank, int type, int command) override
    {
        sent.push_back(command);
        lastBank = bank;
        lastType = type;
        auto it = results.find(command);
        if (it != results.end()) {
            ++replyCount;
            result = it->second;
        }
    }
    int32_t GetBankReplyCount() override { return replyCount; }
    int32_t GetBankReplyResult() override { return result; }
    bool StartTransfer(bool download, std::string& message) override
    {
        transfers.push_back(download);
        // Reads are counted for each transfer, so transferAfter applies to the latest one started.
        statusReads = 0;
        if (!transferStarts)
            message = "No address";
        return transferStarts;
    }
    // Status 1 stands for a transfer still under way: with transferAfter 3 the reads give 1, 1 and
    // then the scripted status.
    uint8_t GetTransferStatus() override { return ++statusReads >= transferAfter ? transferStatus : 1; }

    int ready = 1;
    std::map<int, int32_t> results;
    bool transferStarts = true;
    uint8_t transferStatus = 2;
    int transferAfter = 1;

    int requests = 0, leaves = 0, lastBank = -1, lastType = -1, statusReads = 0;
    int32_t replyCount = 0, result = 0;
    std::vector<int> sent;
    std::vector<bool> transfers;
};

// Polls every 100 ms from `start` until the sequence ends or `limit` ms passed; the time it ended.
uint32_t RunToEnd(AvocetBankSequence& sequence, uint32_t start, uint32_t limit = 60000)
{
    // The unsigned difference keeps the limit right when the tick wraps. Poll returns true on the
    // ending call and false again afterwards, so the loop has to return at once.
    for (uint32_t now = start; now - start <= limit; now += AvocetBankSequence::POLL_MS)
        if (sequence.Poll(now))
            return now;
    // 0 stands for "did not end", which is clear as long as no run ends at tick 0.
    return 0;
}

}  // namespace

TEST(AvocetBankSequence, Operations)
{
    // Result 0 is success; a row scripts silence with an empty map and a refusal with another
    // number.
    const std::map<int, int32_t> allOk = {{4, 0}, {5, 0}, {6, 0}, {7, 0}};
    const struct {
        const char* name;
        int command;
        std::map<int, int32_t> results;
        bool transferStarts;
        uint8_t transferStatus;
        // The status is read on the 100 ms polls: done on read 100 still counts, read 101 is too
        // late, so the limit is about ten seconds.
        int transferAfter;
        int ready;
        std::vector<int> sent;
        // The transfer's place depends on the direction. Bank to file sends 4 first, so no reply
        // means no transfer; file to bank transfers first, so a transfer that cannot start means
        // no command. A failed or late download is still followed by 6, a refused 5 is not.
        std::vector<bool> transfers;
        // A refresh is expected after bank to file and delete even when they fail, and not after
        // file to bank.
        bool ok, refresh;
        std::string warning;
    } cases[] = {
        {"bank to file", 4, allOk, true, 2, 3, 1, {4, 6}, {true}, true, true, ""},
        {"bank to file, no reply", 4, {}, true, 2, 1, 1, {4}, {}, false, true,
         "The Test unit did not respond\nto the copy bank to file command."},
        {"bank to file, unit error", 4, {{4, 5}}, true, 2, 1, 1, {4}, {}, false, true,
         "The Test unit responded with an error\nto the copy bank to file command\n\nerror code:00000005"},
        {"bank to file, transfer fails, unit still cleans up", 4, allOk, true, 3, 2, 1, {4, 6}, {true}, false, true,
         "Could not transfer file."},
        {"transfer done on the last poll", 4, allOk, true, 2, 100, 1, {4, 6}, {true}, true, true, ""},
        {"transfer one poll late times out", 4, allOk, true, 2, 101, 1, {4, 6}, {true}, false, true,
         "Transferring file timed out."},
        {"file to bank", 5, allOk, true, 2, 1, 1, {5, 6}, {false}, true, false, ""},
        {"file to bank, transfer cannot start", 5, allOk, false, 2, 1, 1, {}, {false}, false, false, ""},
        {"file to bank, unit refuses, no clean-up", 5, {{5, 1}}, true, 2, 1, 1, {5}, {false}, false, false,
         "The Test unit responded with an error\nto the copy bank from file command\n\nerror code:00000001"},
        {"delete bank", 7, allOk, true, 2, 1, 1, {7}, {}, true, true, ""},
        {"no thread for the upload mode", 7, allOk, true, 2, 1, -1, {}, {}, false, true,
         "The Test unit did not respond\nto the upload mode request."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysLogCapture log;
        ScriptedLink link;
        link.results = c.results;
        link.transferStarts = c.transferStarts;
        link.transferStatus = c.transferStatus;
        link.transferAfter = c.transferAfter;
        link.ready = c.ready;
        AvocetBankSequence sequence(link, "Test unit");
        ASSERT_TRUE(sequence.Start(c.command, 32, 1, 1000));
        EXPECT_FALSE(sequence.Start(c.command, 32, 1, 1000)) << "a second operation while one runs";
        ASSERT_NE(RunToEnd(sequence, 1000), 0u);
        EXPECT_EQ(link.sent, c.sent);
        EXPECT_EQ(link.transfers, c.transfers);
        EXPECT_EQ(sequence.Succeeded(), c.ok);
        EXPECT_EQ(sequence.NeedsRefresh(), c.refresh);
        EXPECT_EQ(sequence.GetWarning(), c.warning);
        EXPECT_EQ(link.requests, 1);
        EXPECT_EQ(link.leaves, 1) << "the upload mode is left whatever the result";
        // With no command sent, lastBank and lastType still hold -1.
        if (!c.sent.empty()) {
            EXPECT_EQ(link.lastBank, 32);
            EXPECT_EQ(link.lastType, 1);
        }
        // A transfer that cannot start leaves the warning empty; the link's message goes to the
        // log instead, once.
        if (!c.transferStarts) {
            EXPECT_EQ(log.Count("handleBankFileTransfer failed: initiateBankFileUpload return error No address"), 1u);
        }
    }
}

TEST(AvocetBankSequence, NoReplyWaitsFifteenSecondsOnTheTick)
{
    ScriptedLink link;
    AvocetBankSequence sequence(link, "Unit");
    // The start lies 4096 ms before the wrap, so 14999 ms later the tick reads 10903, a smaller
    // number than the start.
    ASSERT_TRUE(sequence.Start(AvocetBankSequence::DELETE_BANK, 33, 2, 0xFFFFF000u));   // across the wrap
    // The link is ready at once, so the first poll already reaches the bank command; no result is
    // scripted, so it stays unanswered.
    EXPECT_FALSE(sequence.Poll(0xFFFFF000u));
    EXPECT_EQ(sequence.GetState(), AvocetBankSequence::State::BANK_COMMAND);
    EXPECT_FALSE(sequence.Poll(0xFFFFF000u + 14999));
    EXPECT_TRUE(sequence.IsRunning());
    EXPECT_TRUE(sequence.Poll(0xFFFFF000u + 15000));
    EXPECT_EQ(sequence.GetWarning(), "The Unit did not respond\nto the delete bank command.");
    EXPECT_EQ(link.leaves, 1);
    EXPECT_FALSE(sequence.Poll(0xFFFFF000u + 20000)) << "a finished sequence stays finished";
}

TEST(AvocetBankSequence, RefusesUnknownCommands)
{
    ScriptedLink link;
    AvocetBankSequence sequence(link, "Unit");
    // Cleaning up is a step inside the copy operations and cannot be started by itself; a refused
    // command must not request upload mode either.
    EXPECT_FALSE(sequence.Start(AvocetBankSequence::CLEAN_UP, 32, 0, 0));
    EXPECT_FALSE(sequence.Start(3, 32, 0, 0));
    EXPECT_EQ(link.requests, 0);
}

}  // namespace AvocetBankSequenceTestLocal
