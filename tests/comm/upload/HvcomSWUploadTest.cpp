/*
 * Checks the software-upload client of a frame against a simulated device: the normal sequence,
 * refused commands, time-outs, lost connections and the layout of its requests. Each test sets up
 * answers in the simulator, calls the client and compares the return value, the output parameters
 * and the logged bytes. Commands here are 16-bit numbers in requests of fixed length, and the
 * outputs matter as much as the result, because a false return can mean a poll held back, an abort
 * or a lost connection. The tick is sped up, frozen or moved by hand to suit each case.
 */
#include "comm/upload/HvcomSWUpload.h"

#include "tests/comm/ClockPump.h"
#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomSWUploadTestLocal {

using namespace servicetest;

namespace {

// A simulated frame on 127.0.0.2 and its software-upload service. The program's tick runs five
// times faster than real time, and much faster in the time-out tests.
class HvcomSWUploadService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After a skip the test body does not run but TearDown does, with no client to disconnect.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000",
                                 "--keepalive-ms", "0", "--reboot-ms", "300"}));
        m_upload = std::make_unique<Peeking<HvcomSWUpload>>(Record(SERVICE_SWUPLOAD, m_sim.Port(1, "upload")), SIM_ADDRESS);
    }
    void TearDown() override
    {
        if (m_upload)
            m_upload->servDisconnect();
        // The client goes before the simulator stops, so it is never left with a peer that has
        // vanished.
        m_upload.reset();
        m_sim.Stop();
    }

    // The number that starts a rule is the command it applies to, in decimal, while the log shows
    // it in hex: 205 is 00cd there. A failed assertion returns from this helper only.
    void Rule(const std::string& rule) { ASSERT_EQ(m_sim.Command("reply upload " + rule).substr(0, 2), "OK") << rule; }
    void Connect() { ASSERT_TRUE(m_upload->sendUploadStart()); }
    // Requests of one command the simulator received: frame id 5, length 512, the command.
    int Requests(int command)
    {
        // The text takes 12 digits and a terminator. Command 202, for example, gives
        // "0005020000ca".
        char hex[16];
        std::snprintf(hex, sizeof hex, "00050200%04x", command);
        return m_sim.CountLog({"RX 1 upload " + std::string(hex)});
    }

    ClockPump m_pump{5};
    NetSim m_sim;
    std::unique_ptr<Peeking<HvcomSWUpload>> m_upload;
};

}  // namespace

TEST_F(HvcomSWUploadService, AnUpdateRunsFromStartToReset)
{
    EXPECT_FALSE(m_upload->sendUploadReset());   // needs a connection
    Connect();
    EXPECT_FALSE(m_upload->sendUploadStart());   // refused while connected
    std::string text;
    EXPECT_TRUE(m_upload->sendUploadCheck(text));
    EXPECT_TRUE(m_upload->sendUploadCreateCtrlFile(3, "control.txt"));
    EXPECT_TRUE(m_upload->sendUploadImageFileLength(3, 0x012345));
    // The length has three bytes in the request, so 0xffffff is the largest value that can be
    // sent.
    EXPECT_FALSE(m_upload->sendUploadImageFileLength(3, 0x1000000));   // above 24 bits: not sent
    // Payload bytes 2..6 of the length request: kind, 0, then the length most significant first.
    EXPECT_FALSE(m_sim.WaitForLog({"RX 1 upload 0005020000ce0300012345"}, 2000).empty());
    // After command 00cd come the kind 3, a 1 and the name "control.txt" with its terminating
    // zero. This request went out before the length request found above, so the search has to
    // cover earlier log lines too.
    EXPECT_FALSE(m_sim.WaitForLog({"RX 1 upload 0005020000cd0301636f6e74726f6c2e74787400"}, 2000).empty());

    int state = 0, fileType = 0, type = 0, percent = 0;
    uint32_t deadline = m_pump.Now();
    bool reconnect = false, aborted = false;
    // Each poll needs a second of tick to be sent at all. Only the values of the last one are
    // checked, when the simulated update has finished.
    for (int poll = 0; poll < 4; ++poll) {
        m_pump.Advance(1000);
        ASSERT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    }
    EXPECT_EQ(state, 2);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(fileType, 1);
    EXPECT_FALSE(reconnect);
    EXPECT_FALSE(aborted);
    // The deadline started at the current tick, so being ahead of it now shows that the polls
    // moved it. TimeStamp does the comparison instead of a plain one on the raw numbers.
    EXPECT_TRUE(TimeStamp(deadline).IsAfter(TimeStamp(m_pump.Now())));

    EXPECT_TRUE(m_upload->sendUploadProgram(text));
    EXPECT_TRUE(m_upload->sendUploadReset());
    EXPECT_FALSE(m_upload->isConnected());
}

TEST_F(HvcomSWUploadService, StatusBytesDecideEachCommand)
{
    Connect();
    using Op = std::function<bool(std::string&)>;
    HvcomSWUpload& u = *m_upload;
    const Op check = [&](std::string& t) { return u.sendUploadCheck(t); };
    const Op program = [&](std::string& t) { return u.sendUploadProgram(t); };
    // These two commands report no text, so their rows expect the empty one set up in the loop.
    const Op ctrl = [&](std::string&) { return u.sendUploadCreateCtrlFile(1, "x"); };
    const Op length = [&](std::string&) { return u.sendUploadImageFileLength(1, 10); };
    // A reply without a status byte counts as success for the check and the length but as a
    // failure for the program command. The check also passes with status 2, while 4 and 14 fail.
    // Program statuses 15 to 17 have their own texts, and 5 falls back to its number.
    const struct { const char* name; const char* rule; Op op; bool ok; const char* text; } cases[] = {
        {"check status 2 passes", "2 status=2", check, true, ""},
        {"check status 4 fails", "2 status=4", check, false, "Error code: 4"},
        {"check status 14 fails", "2 status=14", check, false, "Error code: 14"},
        {"check without status passes", "2 short", check, true, ""},
        {"program erasing", "3 status=15", program, false, "Error erasing flash"},
        {"program programming", "3 status=16", program, false, "Error programming flash"},
        {"program too big", "3 status=17", program, false, "Image too big for flash"},
        {"program other", "3 status=5", program, false, "Error code: 5"},
        {"program without status is not a success", "3 short", program, false, "Wrong Message received"},
        {"control file refused", "205 status=1", ctrl, false, ""},
        {"length refused", "206 status=3", length, false, ""},
        {"length without status", "206 short", length, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rule(std::string(c.rule) + " once");
        // A fresh string for each row keeps the text of an earlier failure from matching.
        std::string text;
        EXPECT_EQ(c.op(text), c.ok);
        EXPECT_EQ(text, c.text);
    }
    // None of the refusals above closes the connection.
    EXPECT_TRUE(m_upload->isConnected());
}

TEST_F(HvcomSWUploadService, GaugeLogStartAndItsAnswers)
{
    // Only statuses 1 and 2 refuse the start, so 7 succeeds. The text reads "unknown error" even
    // on success, so a caller has to go by the return value. The alternative reply is reported
    // through the unsupported flag as well.
    const struct { const char* name; const char* rule; bool ok; bool unsupported; const char* text; } cases[] = {
        {"acknowledged", nullptr, true, false, "unknown error"},
        {"status 1", "6 status=1", false, false, "Error code: 1"},
        {"status 2", "6 status=2", false, false, "Zoisite algo not loaded on engine"},
        {"other status succeeds", "6 status=7", true, false, "unknown error"},
        {"without status", "6 short", true, false, "unknown error"},
        {"alternative reply", "6 alt", false, true, "Command unsupported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rule)
            Rule(std::string(c.rule) + " once");
        bool unsupported = false;
        std::string text;
        // This call opens its own connection. The word 0x11223344 goes out as 44332211, the
        // opposite order to the image length in the test above.
        EXPECT_EQ(m_upload->sendUploadStartGaugeLog(unsupported, 2, 0x11223344, 0x55667788, text), c.ok);
        EXPECT_EQ(unsupported, c.unsupported);
        EXPECT_EQ(text, c.text);
        bool refused = false;
        std::string again;
        // This holds after the refused rows as well: a start that the device turns down leaves the
        // connection open.
        EXPECT_FALSE(m_upload->sendUploadStartGaugeLog(refused, 2, 0, 0, again));   // already connected
        // Without this the next row would be refused as already connected.
        m_upload->servDisconnect();
    }
    // Engine byte, then both words least significant byte first.
    EXPECT_FALSE(m_sim.WaitForLog({"RX 1 upload 00050200000602443322118877665500"}, 2000).empty());
}

TEST_F(HvcomSWUploadService, AlternativeRepliesOfLogChecksAndReboot)
{
    Connect();
    bool present = false, unsupported = false, deleted = false;
    EXPECT_TRUE(m_upload->sendUploadGaugeLogFileCheck(present, unsupported));
    EXPECT_TRUE(present);
    EXPECT_TRUE(m_upload->sendUploadGaugeLogFileDelete(deleted, unsupported));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(m_upload->sendUploadLogFileCheck(present));
    EXPECT_TRUE(present);

    // Rules for different commands can wait side by side, each used up by its own command.
    Rule("207 alt once");
    Rule("208 alt once");
    m_pump.Advance(1000);
    EXPECT_FALSE(m_upload->sendUploadGaugeLogFileCheck(present, unsupported));
    EXPECT_TRUE(unsupported);
    // Cleared so that the delete has to set the flag itself.
    unsupported = false;
    EXPECT_FALSE(m_upload->sendUploadGaugeLogFileDelete(deleted, unsupported));
    EXPECT_TRUE(unsupported);

    Rule("7 alt once");
    EXPECT_FALSE(m_upload->sendUploadRebootEth(unsupported));
    EXPECT_TRUE(unsupported);
    EXPECT_FALSE(m_upload->isConnected());   // disconnects whatever the answer

    // The reboot command closed the connection even though the device did not support it.
    Connect();
    EXPECT_TRUE(m_upload->sendUploadRebootEth(unsupported));
    // The flag is still true from the refused reboot, so the successful one has to clear it.
    EXPECT_FALSE(unsupported);
    EXPECT_FALSE(m_upload->isConnected());
}

TEST_F(HvcomSWUploadService, StatusPollsAreRateLimitedAndSeeAnAbort)
{
    Connect();
    int state = 0, fileType = 0, type = 0, percent = 0;
    uint32_t deadline = m_pump.Now() + 10000;
    bool reconnect = false, aborted = false;
    // Frozen so that the two polls below fall on the same tick and the second one is too early.
    m_pump.SetStep(0);
    ASSERT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    EXPECT_EQ(Requests(202), 1);   // the second poll sent nothing

    // A percent standing still (and not 0) slows the polls to one in 5 s.
    ASSERT_EQ(m_sim.Command("upload-status 1 1 1 40").substr(0, 2), "OK");
    // The first poll to see 40 percent comes after a second. The next one reads 40 again, and from
    // then on the interval is 5 s.
    m_pump.Advance(1000);
    ASSERT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    EXPECT_EQ(percent, 40);
    m_pump.Advance(1000);
    ASSERT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    m_pump.Advance(1000);
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    // Together with the second before it this makes 5 s since the last poll that was sent, so the
    // one held back in between did not restart the wait.
    m_pump.Advance(4000);
    EXPECT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));

    Rule("202 alt once");
    // The percent still stands at 40, so a shorter step would hold the poll back and the abort
    // would go unseen.
    m_pump.Advance(5000);
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    // An abort is told apart from a lost connection: the poll fails in both cases, but only this
    // flag is set here.
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(reconnect);

    int status = -1;
    m_pump.Advance(5000);
    ASSERT_TRUE(m_upload->sendUploadCheckConnect(status, deadline));
    EXPECT_EQ(status, 1);
}

TEST_F(HvcomSWUploadService, TimeOutsAndLateReplies)
{
    Connect();
    m_pump.SetStep(400);   // 20 s of tick in 50 ms
    std::string text;
    // The simulator swallows one reply, so the check can end only by its time-out.
    Rule("2 none once");
    EXPECT_FALSE(m_upload->sendUploadCheck(text));
    EXPECT_EQ(text, "Communication Error");
    Rule("3 none once");
    EXPECT_FALSE(m_upload->sendUploadProgram(text));
    EXPECT_EQ(text, "Communication Error");
    Rule("205 none once");
    EXPECT_FALSE(m_upload->sendUploadCreateCtrlFile(1, "x"));
    EXPECT_TRUE(m_upload->isConnected());   // a time-out keeps the connection

    // A reply later than the control file's 512 ms: the next command skips it and gets its own.
    m_pump.SetStep(5);
    // The delay of 600 ms is 3000 ms of tick at step 5, well past the 512 ms the command waits.
    Rule("205 delay=600 once");
    EXPECT_FALSE(m_upload->sendUploadCreateCtrlFile(1, "x"));
    // The late reply {305, 0} is in before the next command goes out.
    EXPECT_NE(m_sim.WaitForLog({"TX 1 upload 00050003013100"}, 2000), "");
    // The reply has 7 bytes: a 4-byte header, the number 305, which is the command's 205 plus 100,
    // and a zero status.
    EXPECT_TRUE(WaitFor([&] { return m_upload->UnreadBytes() >= 7; }, 2000));
    EXPECT_TRUE(m_upload->sendUploadImageFileLength(1, 100));

    // A gauge log start is refused while connected, so the connection has to go first.
    m_upload->servDisconnect();
    m_pump.SetStep(400);
    Rule("6 none once");
    // Starts as true to show that the call clears it even when no reply comes.
    bool unsupported = true;
    EXPECT_FALSE(m_upload->sendUploadStartGaugeLog(unsupported, 0, 0, 0, text));
    EXPECT_FALSE(unsupported);
    // A missing reply gives this text here, not the "Communication Error" of the check and program
    // commands.
    EXPECT_EQ(text, "Unexpected response");
}

TEST_F(HvcomSWUploadService, AStatusMissingAfterARebootAsksForAReconnect)
{
    Connect();
    ASSERT_EQ(m_sim.Command("reboot 400").substr(0, 2), "OK");
    ASSERT_FALSE(m_sim.WaitForLog({"EV 1", "reboot"}, 2000).empty());
    int state = 0, fileType = 0, type = 0, percent = 0;
    uint32_t deadline = m_pump.Now() + 10000;
    bool reconnect = false, aborted = false;
    m_pump.SetStep(0);
    // The closed connection shows up as a missing status; before the deadline nothing more.
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    EXPECT_FALSE(reconnect);
    EXPECT_FALSE(m_upload->isConnected());
    // The deadline was set before the tick was frozen, so a full 10 s reaches or passes it.
    m_pump.Advance(10000);
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
    EXPECT_TRUE(reconnect);

    // Once the device is back, a reconnect and a connection check bring the polls back.
    ASSERT_TRUE(Eventually([&] { return m_sim.CountLog({"EV 1 dev up"}) >= 2; }, 3000));
    const uint32_t before = m_pump.Now();
    m_upload->sendUploadReconnect(deadline);
    EXPECT_EQ(deadline, before + 10000);
    // The connection check needs a running tick again.
    m_pump.SetStep(5);
    ASSERT_TRUE(Eventually([&] {
        int status = 0;
        m_pump.Advance(1000);
        // The result is ignored because the loop waits for the connection itself, trying again
        // with a later tick until it is up.
        m_upload->sendUploadCheckConnect(status, deadline);
        return m_upload->isConnected();
    }, 3000));
    // Leaves a second since the last check, so that the poll is not held back by the rate limit.
    m_pump.Advance(1000);
    EXPECT_TRUE(m_upload->sendUploadStatusRequest(state, fileType, type, percent, &reconnect, &deadline, &aborted));
}

}  // namespace HvcomSWUploadTestLocal
