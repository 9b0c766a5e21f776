/*
 * Runs the HvMsg control service against a simulated unit and checks both ends of the link. A test
 * makes the unit act through text commands, whose replies must begin with "OK", and finds what the
 * unit received as hex text in its log. Words coming the other way are read from the service's
 * ring. Time stands still until a test advances the manual clock, so a timer can be checked just
 * before and just at its limit.
 */
#include "comm/net/HvcomHvMsg.h"

#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomHvMsgTestLocal {

using namespace servicetest;

namespace {

// One simulated unit on 127.0.0.2 and its HvMsg control service, connected under a manual clock.
class HvcomHvMsgService : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", "avocet", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000",
                                 "--conn-index", "2"}));
        m_hvmsg = std::make_unique<HvcomHvMsg>(Record(SERVICE_HVMSG, m_sim.Port(1, "hvmsg")), SIM_ADDRESS);
        ASSERT_TRUE(ConnectNow(*m_hvmsg)) << "error " << m_hvmsg->getError();
    }
    void TearDown() override
    {
        // A skipped or failed SetUp still leads here, possibly before the service was created.
        if (m_hvmsg)
            m_hvmsg->servDisconnect();
        m_hvmsg.reset();
        m_sim.Stop();
    }

    // Empties the ring again and again until enough words have come, and returns fewer if the wait
    // runs out. Surplus words are kept too, so comparing the result with an exact list also
    // catches words that should not have arrived.
    std::vector<uint32_t> Words(size_t atLeast)
    {
        std::vector<uint32_t> words;
        Eventually([&] {
            uint32_t w;
            while (m_hvmsg->readWord(w))
                words.push_back(w);
            return words.size() >= atLeast;
        });
        return words;
    }

    // Declared first, so it is destroyed after the service and the simulator.
    WatchedClock m_clock;
    NetSim m_sim;
    std::unique_ptr<HvcomHvMsg> m_hvmsg;
};

}  // namespace

TEST_F(HvcomHvMsgService, SignOnGivesTheConnectionIndex)
{
    EXPECT_EQ(m_hvmsg->getConnectionIndex(), 2);
    // keepalive.info {0, 3, 0x105}: only the low byte counts.
    ASSERT_EQ(m_sim.Command("send-hvmsg 0 3 0x105").substr(0, 2), "OK");
    EXPECT_TRUE(Eventually([&] { return m_hvmsg->getConnectionIndex() == 5; }));
    m_hvmsg->stopTasks();
    // Stopping the tasks forgets the index, although 5 was the last one received.
    EXPECT_EQ(m_hvmsg->getConnectionIndex(), -1);
}

TEST_F(HvcomHvMsgService, MessagesReachTheRingAndKeepalivesDoNot)
{
    // Sent ahead of the real message: if it reached the ring, the words read below would begin
    // with 0, 2.
    ASSERT_EQ(m_sim.Command("send-hvmsg 0 2").substr(0, 2), "OK");
    ASSERT_EQ(m_sim.Command("send-hvmsg 7 1 5").substr(0, 2), "OK");
    EXPECT_EQ(Words(3), (std::vector<uint32_t>{7, 1, 5}));

    // A read request answered by the device: {2, 4, address, count} -> {2, count + 3, address, values}.
    ASSERT_EQ(m_sim.Command("hvset 0x100 11 22").substr(0, 2), "OK");
    const uint32_t read[] = {2, 4, 0x100, 2};
    ASSERT_TRUE(m_hvmsg->sendHvMsg(read, 4));
    // After 0006 comes the body length, 0x0010 = 16 bytes for four words, then the words with
    // their high byte first.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 hvmsg 000600100000000200000004000001000000000" "2"}, 2000), "");
    EXPECT_EQ(Words(5), (std::vector<uint32_t>{2, 5, 0x100, 11, 22}));
}

TEST_F(HvcomHvMsgService, SendsThePeculiarKeepaliveAfterThreeQuietSeconds)
{
    // The body is the words 0 and 0x02000000, whereas the unit's own keepalive above is 0 and 2.
    const std::vector<std::string> keepalive = {"RX 1 hvmsg 000600080000000002000000"};
    ASSERT_TRUE(PassTime(m_clock, m_sim, 2990));
    EXPECT_EQ(m_sim.CountLog(keepalive), 0);
    m_clock.Advance(10);
    EXPECT_NE(m_sim.WaitForLog(keepalive, 2000), "");
}

TEST_F(HvcomHvMsgService, SplitsAThousandWordsIntoThreeMessages)
{
    std::vector<uint32_t> words(1000);
    // Every word differs, so the first word of a piece shows where in the message it starts.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(0x100 + i);
    words[0] = 9;
    bool result = false;
    std::atomic<pid_t> senderTid{0};
    // The call stays inside its pauses until the clock moves, so it needs a thread other than the
    // one advancing the clock.
    std::thread sender([&] {
        senderTid = gettid();
        result = m_hvmsg->sendHvMsg(words.data(), static_cast<int>(words.size()));
    });
    // 399 words = 1596 = 0x063C bytes, 202 words = 808 = 0x0328 bytes.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 hvmsg 0006063c00000009"}, 2000), "");
    // The sender reads the clock again only inside its pause before the next piece.
    const auto senderPauses = [&] {
        const long seen = senderTid != 0 ? m_clock.ReadsBy(senderTid) : 0;
        return WaitFor([&] { return senderTid != 0 && m_clock.ReadsBy(senderTid) > seen; });
    };
    EXPECT_TRUE(senderPauses());
    // No time passes here; a piece sent too early gets its chance to show up in the log before the
    // count.
    EXPECT_TRUE(PassTime(m_clock, m_sim, 0));
    EXPECT_EQ(m_sim.CountLog({"RX 1 hvmsg 0006063c0000028f"}), 0);   // word 399 is 0x100 + 399
    m_clock.Advance(160);
    EXPECT_NE(m_sim.WaitForLog({"RX 1 hvmsg 0006063c0000028f"}, 2000), "");
    EXPECT_TRUE(senderPauses());
    m_clock.Advance(160);
    // 1000 words go as 399 + 399 + 202, so the last piece starts at 798: 0x100 + 798 = 0x41E.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 hvmsg 000603280000041e"}, 2000), "");   // word 798
    sender.join();
    EXPECT_TRUE(result);
}

TEST_F(HvcomHvMsgService, SilenceIsErrorTwelve)
{
    // Must exist before the timeout, or the error line would not be captured.
    SysLogCapture log;
    ASSERT_EQ(m_sim.Command("keepalives off").substr(0, 2), "OK");
    ASSERT_TRUE(m_clock.WaitForReaders());   // a keepalive sent before is read before the clock moves
    m_clock.Advance(5000);
    EXPECT_TRUE(Eventually([&] { return m_hvmsg->getError() == HvcomService::ERR_TIMEOUT; }));
    // This line spells the task without its parentheses.
    EXPECT_NE(log.All().find("ERROR: HvRxHvMsgTask::Act: Error keepalive >= RX_KEEPALIVE_TIME\n"), std::string::npos);
}

TEST_F(HvcomHvMsgService, BadFramesAreCountedAndTheLinkRecovers)
{
    ASSERT_EQ(m_sim.Command("badframe len hvmsg").substr(0, 2), "OK");
    EXPECT_TRUE(Eventually([&] { return m_hvmsg->getIllegalCount() == 1; }));
    EXPECT_EQ(m_hvmsg->getError(), 0);
    // A good message straight after the bad frame shows that the receiver found the next frame
    // boundary.
    ASSERT_EQ(m_sim.Command("send-hvmsg 7 1 5").substr(0, 2), "OK");
    EXPECT_EQ(Words(3), (std::vector<uint32_t>{7, 1, 5}));
}

TEST_F(HvcomHvMsgService, ClearSendQueueDropsWhatWasNotSent)
{
    // With the tasks stopped nothing drains the queue, so all ten messages are still waiting when
    // it is cleared.
    m_hvmsg->stopTasks();
    const uint32_t msg[] = {7, 1, 5};
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m_hvmsg->sendHvMsg(msg, 3));
    m_hvmsg->clearSendQueue();
    ASSERT_TRUE(m_hvmsg->startTasks());
    const uint32_t after[] = {8, 1, 6};
    ASSERT_TRUE(m_hvmsg->sendHvMsg(after, 3));
    // This later message is the marker: once it is logged, an older one left in the queue would
    // have gone out before it, which makes the zero count below meaningful.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 hvmsg 0006000c000000080000000100000006"}, 2000), "");
    EXPECT_EQ(m_sim.CountLog({"RX 1 hvmsg 0006000c000000070000000100000005"}), 0);
}

}  // namespace HvcomHvMsgTestLocal
