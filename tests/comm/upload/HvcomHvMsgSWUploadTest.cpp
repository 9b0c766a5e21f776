/*
 * Drives the HvMsg upload client against a simulated unit and checks what it returns, the text it
 * reports and the requests that reach the other side. A test sets up the simulator's next answers
 * with text commands, calls the client, then compares its results with the simulator's log. The
 * client's timing follows a tick that the clock pump drives, so a test can speed it up to reach a
 * time-out, or freeze it to check poll intervals and deadlines exactly. The last test uses no
 * network and decodes a hand-made reply array.
 */
#include "comm/upload/HvcomHvMsgSWUpload.h"

#include "comm/upload/UploadInfo.h"
#include "tests/comm/ClockPump.h"
#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomHvMsgSWUploadTestLocal {

using namespace servicetest;

namespace {

// A simulated newer unit on 127.0.0.2 and its HvMsg upload service; the program's tick runs five
// times faster than real time, much faster in the time-out tests.
class HvcomHvMsgSWUploadService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip ends SetUp before the client exists. TearDown still runs after it, which is why
        // it checks the pointer.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", "avocet", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000",
                                 "--keepalive-ms", "0", "--reboot-ms", "300"}));
        // The record holds the simulator's port, so the client can be built only after the
        // simulator has started.
        m_upload = std::make_unique<Peeking<HvcomHvMsgSWUpload>>(Record(SERVICE_HVMSG_SWUPLOAD, m_sim.Port(1, "hvupload")),
                                                        SIM_ADDRESS);
    }
    void TearDown() override
    {
        if (m_upload)
            m_upload->servDisconnect();
        m_upload.reset();
        m_sim.Stop();
    }

    // A rule is a command number and the behaviour of its reply, with "once" limiting it to the
    // next one. "4 status=2 once" makes one store request answer with status 2, and later ones are
    // answered normally. A failed assertion here leaves only this helper, not the calling test.
    void Rule(const std::string& rule)
    {
        ASSERT_EQ(m_sim.Command("reply hvupload " + rule).substr(0, 2), "OK") << rule;
    }
    void Connect()
    {
        std::string text;
        ASSERT_TRUE(m_upload->sendUploadStart(text)) << text;
    }

    // Members are destroyed in reverse order, so the pump goes last and keeps the tick in place
    // while the client and the simulator are torn down.
    ClockPump m_pump{5};
    NetSim m_sim;
    std::unique_ptr<Peeking<HvcomHvMsgSWUpload>> m_upload;
};

}  // namespace

TEST_F(HvcomHvMsgSWUploadService, AnUpdateRunsFromStartToReboot)
{
    std::string text;
    // Only a start opens the connection. A store before it fails with a text.
    EXPECT_FALSE(m_upload->sendUploadStore("image.bin", 10, text));
    EXPECT_EQ(text, "Connection Error");
    Connect();

    UploadInfo info;
    ASSERT_TRUE(m_upload->sendUploadGetInfo(info, text)) << text;
    EXPECT_EQ(info.number[0], 1u);
    EXPECT_EQ(info.number[3], 4567u);
    EXPECT_STREQ(info.text[0], "COMP_A");
    EXPECT_STREQ(info.text[3], "PLAT_B");
    EXPECT_STREQ(info.product, "SIM_PRODUCT");

    ASSERT_TRUE(m_upload->sendUploadStore("firmware_v2.bin", 123456, text)) << text;
    // The simulator's log shows that the name and the size arrived as given, which the reply alone
    // would not.
    EXPECT_FALSE(m_sim.WaitForLog({"store firmware_v2.bin size=123456"}, 2000).empty());

    ASSERT_TRUE(m_upload->sendUploadReboot(text)) << text;
    EXPECT_FALSE(m_upload->isConnected());
}

TEST_F(HvcomHvMsgSWUploadService, ResultsAndShortAndUnsupportedReplies)
{
    Connect();
    HvcomHvMsgSWUpload& u = *m_upload;
    using Op = std::function<bool(std::string&)>;
    // The lambdas give commands with different parameters one signature, so a single table can
    // drive them.
    const Op store = [&](std::string& t) { return u.sendUploadStore("f.bin", 1, t); };
    const Op info = [&](std::string& t) { UploadInfo i; return u.sendUploadGetInfo(i, t); };
    const Op start = [&](std::string& t) { return u.sendUploadStart(t); };
    const Op gauge = [&](std::string& t) { return u.sendUploadStartGaugeLog(1, 0, t); };
    // Statuses 2, 3 and 4 of a store have texts of their own, and others fall back to the number,
    // so 9 gives "Error code: 9". A short reply and the alternative reply fail with different
    // texts. The store and info rows share one connection, so a refused command must leave it
    // usable.
    const struct { const char* name; const char* rule; Op op; bool ok; const char* text; } cases[] = {
        {"store file size", "4 status=2", store, false, "Error with file size"},
        {"store type", "4 status=3", store, false, "Firmware type not allowed"},
        {"store version", "4 status=4", store, false, "Firmware version not supported"},
        {"store other", "4 status=9", store, false, "Error code: 9"},
        {"store reply {4, 2, 0}", "4 short", store, false, "Wrong Message received"},
        {"store unsupported", "4 alt", store, false, "Unsupported command"},
        {"info short", "7 short", info, false, "Wrong Message received"},
        {"info result", "7 status=1", info, false, "Error code: 1"},
        {"start result", "3 status=6", start, false, "Error code: 6"},
        {"gauge log unsupported", "23 alt", gauge, false, "Unsupported command"},
        {"gauge log short", "23 short", gauge, false, "Wrong Message received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rule(std::string(c.rule) + " once");
        std::string text;
        EXPECT_EQ(c.op(text), c.ok);
        EXPECT_EQ(text, c.text);
    }

    std::string text;
    const std::string longName(64, 'n');
    // Store requests: 19 words {4, 17, 16 name words, size}.
    const std::string request = "RX 1 hvupload 0007004c0000000400000011";
    // The store rows above are already in the log, so only the difference counts. The pattern fits
    // a store request with any name: frame id 7, then length 0x4c = 76 bytes, which is 19 words of
    // 4.
    const int before = m_sim.CountLog({request});
    EXPECT_FALSE(m_upload->sendUploadStore(longName.c_str(), 1, text));
    EXPECT_EQ(text, "Specified file name too long");
    // The 16 name words hold 64 bytes, so 63 characters and the terminator are the longest name
    // that fits.
    EXPECT_TRUE(m_upload->sendUploadStore(longName.substr(0, 63).c_str(), 1, text)) << text;
    // The simulator logs each request before it answers it: with the reply in, the count is final.
    EXPECT_EQ(m_sim.CountLog({request}), before + 1);   // the long name sent nothing
}

TEST_F(HvcomHvMsgSWUploadService, GaugeLogChecksAndStatus)
{
    std::string text;
    // There is no Connect here: starting the gauge log opens the connection itself.
    ASSERT_TRUE(m_upload->sendUploadStartGaugeLog(2, 0, text)) << text;
    bool present = false;
    ASSERT_EQ(m_sim.Command("hv-log-status 0").substr(0, 2), "OK");
    // Engines count from 0 in the call but from 1 in the texts, so engine 2 is reported as M3.
    EXPECT_FALSE(m_upload->sendUploadGaugeLogFileCheck(2, present, text));
    EXPECT_EQ(text, "No Zoisite log file present for M3");
    ASSERT_EQ(m_sim.Command("hv-log-status 3").substr(0, 2), "OK");
    EXPECT_TRUE(m_upload->sendUploadGaugeLogFileCheck(2, present, text));
    EXPECT_TRUE(present);

    // With the tick frozen only Advance moves time, so the deadline can be compared exactly and no
    // poll becomes due by itself.
    m_pump.SetStep(0);
    // Device status 3 becomes state 2 at 100 percent, and 1 and 6 become state 1 at 50. The other
    // statuses fail and leave state and percent at the -1 they start with.
    const struct { const char* name; int status; bool ok; int state, percent; const char* text; } cases[] = {
        {"log ready", 3, true, 2, 100, ""},
        {"in progress 1", 1, true, 1, 50, ""},
        {"in progress 6", 6, true, 1, 50, ""},
        {"no log", 0, false, -1, -1, "No Zoisite log file present for M3"},
        {"error 5", 5, false, -1, -1, "Error retrieving log file status for M3"},
        {"error 7", 7, false, -1, -1, "Error retrieving log file status for M3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_sim.Command("hv-log-status " + std::to_string(c.status)).substr(0, 2), "OK");
        // Polls less than a second apart are not sent, so each row has to move the tick on first.
        m_pump.Advance(1000);
        int state = -1, fileType = -1, type = -1, percent = -1;
        uint32_t deadline = m_pump.Now();
        bool reconnect = false;
        std::string t;
        EXPECT_EQ(m_upload->sendUploadStatusRequest(2, state, fileType, type, percent, t, deadline, reconnect), c.ok);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(t, c.text);
        EXPECT_EQ(deadline, m_pump.Now() + 10000);   // a whole reply moves the deadline
        EXPECT_FALSE(reconnect);
    }
    // Within a second of the last poll: nothing is sent.
    int state = 0, fileType = 0, type = 0, percent = 0;
    // The tick has not moved since the last row of the table. A poll that is held back says
    // nothing about the connection, so it must not ask for a reconnect.
    uint32_t deadline = 0;
    bool reconnect = false;
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(2, state, fileType, type, percent, text, deadline, reconnect));
    EXPECT_FALSE(reconnect);

    Rule("26 status=1 once");
    text.clear();
    // A cleanup that the device refuses still returns true, and only the text tells of the error.
    EXPECT_TRUE(m_upload->sendUploadGaugeLogFileCleanup(2, 0, text));
    EXPECT_EQ(text, "Error code: 1");
}

TEST_F(HvcomHvMsgSWUploadService, TimeOutsAndUnexpectedReplies)
{
    Connect();
    // At 400 times real time the client's time-out passes after a short real wait.
    m_pump.SetStep(400);
    std::string text;
    Rule("4 none once");
    EXPECT_FALSE(m_upload->sendUploadStore("f.bin", 1, text));
    EXPECT_EQ(text, "Communication timeout");

    // Another reply before the time-out makes it an unexpected one.
    ASSERT_EQ(m_sim.Command("send-raw hvupload 000700080000001800000005").substr(0, 2), "OK");
    // The message has 12 bytes, a 4-byte header and the two words {24, 5}. It must be in
    // completely before the info request goes out, or the request could end as a plain time-out.
    ASSERT_TRUE(WaitFor([&] { return m_upload->UnreadBytes() >= 12; }, 2000));
    Rule("7 none once");
    UploadInfo info;
    EXPECT_FALSE(m_upload->sendUploadGetInfo(info, text));
    EXPECT_EQ(text, "Unexpected reply");

    // A late reply is skipped by the next command, which gets its own.
    m_pump.SetStep(5);
    // The simulator holds the reply back for 400 ms, in which the client's tick at step 400 covers
    // 160 s, so the start times out first.
    Rule("3 delay=400 once");
    m_pump.SetStep(400);
    EXPECT_FALSE(m_upload->sendUploadStart(text));
    EXPECT_EQ(text, "Communication timeout");
    m_pump.SetStep(5);
    // The late reply {3, 3, 0} is in before the next command goes out.
    EXPECT_NE(m_sim.WaitForLog({"TX 1 hvupload 0007000c000000030000000300000000"}, 2000), "");
    // The log shows only that the reply was sent. Its 16 bytes, a 4-byte header and three words,
    // must also have arrived for the next start to have something to skip.
    EXPECT_TRUE(WaitFor([&] { return m_upload->UnreadBytes() >= 16; }, 2000));
    // A start is accepted on an open connection too.
    EXPECT_TRUE(m_upload->sendUploadStart(text)) << text;

    EXPECT_TRUE(m_upload->sendUploadAbort(text));
    EXPECT_FALSE(m_upload->isConnected());
    EXPECT_FALSE(m_upload->sendUploadAbort(text));
    EXPECT_EQ(text, "Connection Error");
}

TEST_F(HvcomHvMsgSWUploadService, RebootAndReconnect)
{
    Connect();
    std::string text;
    ASSERT_TRUE(m_sim.Command("reboot 400").substr(0, 2) == "OK");
    ASSERT_TRUE(Eventually([&] { return m_sim.CountLog({"EV 1 dev reboot"}) >= 1; }));
    m_pump.SetStep(0);
    uint32_t deadline = m_pump.Now() + 10000;
    bool reconnect = false;
    int state = 0, fileType = 0, type = 0, percent = 0;
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(0, state, fileType, type, percent, text, deadline, reconnect));
    EXPECT_FALSE(reconnect);
    // This brings the tick exactly to the deadline, which already counts as expired.
    m_pump.Advance(10000);
    EXPECT_FALSE(m_upload->sendUploadStatusRequest(0, state, fileType, type, percent, text, deadline, reconnect));
    EXPECT_TRUE(reconnect);
    EXPECT_FALSE(m_upload->isConnected());

    // The first "dev up" dates from the simulator's start, so the second one marks the end of the
    // reboot.
    ASSERT_TRUE(Eventually([&] { return m_sim.CountLog({"EV 1 dev up"}) >= 2; }, 3000));
    const uint32_t before = m_pump.Now();
    m_upload->sendUploadReconnect(deadline);
    EXPECT_EQ(deadline, before + 10000);
    // The tick has to run again, since the commands that follow rely on it for their time-outs.
    m_pump.SetStep(5);
    ASSERT_TRUE(Eventually([&] {
        m_pump.Advance(1000);
        return m_upload->sendUploadCheckConnect(deadline);
    }, 3000));
    UploadInfo info;
    EXPECT_TRUE(m_upload->sendUploadGetInfo(info, text)) << text;
}

TEST(UploadInfo, ReadsWithinTheReply)
{
    std::vector<uint32_t> words(125, 0);
    words[3] = 7;
    // "AB" in the first text field, first character in the least significant byte.
    words[7] = 'A' | ('B' << 8);
    // Product at byte 68 of the text area: word 7 + 17.
    words[24] = 'P' | ('Q' << 8) | ('A' << 16) | ('A' << 24);
    // Words 24 to 32 now hold 36 bytes without a zero, more than the 32 characters expected below,
    // so the field must be cut and terminated by the reader.
    for (int i = 25; i < 33; ++i)
        words[i] = 0x41414141;   // fills the product field without a terminator
    UploadInfo info;
    ASSERT_TRUE(info.FromReply(words.data(), 125));
    EXPECT_EQ(info.number[0], 7u);
    EXPECT_STREQ(info.text[0], "AB");
    EXPECT_EQ(std::string(info.product).size(), 32u);
    EXPECT_EQ(std::string(info.product).substr(0, 2), "PQ");

    // The 99 cannot come from the reply, whose word for this field is 7. It shows that a reply one
    // word too short is refused before anything is written.
    UploadInfo untouched;
    untouched.number[0] = 99;
    EXPECT_FALSE(untouched.FromReply(words.data(), UploadInfo::MIN_REPLY_WORDS - 1));
    EXPECT_EQ(untouched.number[0], 99u);
}

}  // namespace HvcomHvMsgSWUploadTestLocal
