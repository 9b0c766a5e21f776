#include "comm/net/HvcomMidi.h"
#include "platform/posix/BeatRunner.h"

#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomMidiTestLocal {

using namespace servicetest;

namespace {

// One simulated frame on 127.0.0.2 and its MIDI service, connected under a manual clock; each
// test runs with the service's own threads and again with the shared runner draining and sending
// on a 50 ms beat (as while its frame link runs).
class HvcomMidiService : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000"}));
        m_midi = std::make_unique<HvcomMidi>(Record(SERVICE_MIDI, m_sim.Port(1, "midi")), SIM_ADDRESS);
        ASSERT_TRUE(ConnectNow(*m_midi)) << "error " << m_midi->getError();
        m_midi->setDrainBeat(GetParam());
    }
    void TearDown() override
    {
        if (m_midi)
            m_midi->servDisconnect();
        m_midi.reset();
        m_sim.Stop();
    }

    std::vector<uint8_t> ReadAll(bool aux)
    {
        std::vector<uint8_t> bytes;
        uint8_t b = 0;
        while (aux ? m_midi->readAuxByte(b) : m_midi->readByte(b))
            bytes.push_back(b);
        return bytes;
    }

    // The main ring's bytes once there are `count` of them (fewer after the wait runs out).
    std::vector<uint8_t> ReadAtLeast(size_t count)
    {
        std::vector<uint8_t> got;
        Eventually([&] {
            const auto more = ReadAll(false);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= count;
        });
        return got;
    }

    WatchedClock m_clock;
    NetSim m_sim;
    std::unique_ptr<HvcomMidi> m_midi;
};

}  // namespace

TEST_P(HvcomMidiService, SignsOnAndCarriesBytesBothWays)
{
    EXPECT_TRUE(m_midi->isConnected());
    EXPECT_EQ(m_midi->getError(), 0);

    const uint8_t request[] = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x10, 0xF7};
    ASSERT_TRUE(m_midi->sendMidi(request, sizeof request));
    EXPECT_NE(m_sim.WaitForLog({"RX 1 midi 00020008f0003c2100461" "0f7"}, 2000), "");

    EXPECT_EQ(m_sim.Command("send-midi f0003c210046220102f7").substr(0, 2), "OK");
    EXPECT_EQ(m_sim.Command("send-aux 0a0b0c").substr(0, 2), "OK");
    std::vector<uint8_t> main, aux;
    ASSERT_TRUE(Eventually([&] {
        const auto m = ReadAll(false);
        const auto a = ReadAll(true);
        main.insert(main.end(), m.begin(), m.end());
        aux.insert(aux.end(), a.begin(), a.end());
        return main.size() >= 10 && aux.size() >= 3;
    }));
    // The device's 0xFE keepalives never reach the ring.
    EXPECT_EQ(main, (std::vector<uint8_t>{0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x22, 0x01, 0x02, 0xF7}));
    EXPECT_EQ(aux, (std::vector<uint8_t>{0x0A, 0x0B, 0x0C}));
}

TEST_P(HvcomMidiService, SendsItsKeepaliveAfterThreeQuietSeconds)
{
    const std::vector<std::string> keepalive = {"RX 1 midi 00020001fe"};
    ASSERT_TRUE(PassTime(m_clock, m_sim, 2990));
    EXPECT_EQ(m_sim.CountLog(keepalive), 0);
    m_clock.Advance(10);
    EXPECT_NE(m_sim.WaitForLog(keepalive, 2000), "");
    // Sending restarts the idle time.
    const uint8_t b[] = {0xF0, 0xF7};
    m_midi->sendMidi(b, 2);
    ASSERT_NE(m_sim.WaitForLog({"RX 1 midi 00020002f0f7"}, 2000), "");
    ASSERT_TRUE(PassTime(m_clock, m_sim, 2000));
    EXPECT_EQ(m_sim.CountLog(keepalive), 1);
}

// Sends one long message from a pass of the shared runner, as a link's pass does, and leaves.
class RunnerSender : public BeatRunner::Client {
public:
    RunnerSender(HvcomMidi& midi, const std::vector<uint8_t>& bytes) : m_midi(midi), m_bytes(bytes) {}
    bool RunBeat() override
    {
        result = m_midi.sendMidi(m_bytes.data(), static_cast<int>(m_bytes.size()));
        done = true;
        return false;
    }
    std::atomic<bool> result{false};
    std::atomic<bool> done{false};

private:
    HvcomMidi& m_midi;
    const std::vector<uint8_t>& m_bytes;
};

TEST_P(HvcomMidiService, SplitsLongMessagesIntoPiecesSpacedOnTheClock)
{
    // From a thread of its own, and from a pass on the shared runner, which also does the sending
    // while the service has a beat: each piece must still leave before the pause that follows it.
    constexpr pid_t RUNNER_OWNER = 0x3FFFFFF0;   // no thread: the runner's reads count under it
    for (const bool onRunner : {false, true}) {
        SCOPED_TRACE(onRunner ? "a pass on the runner" : "a thread");
        const uint8_t base = onRunner ? 0x10 : 0x00;
        std::vector<uint8_t> bytes(1200);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(((i & 0x7F) + base) & 0x7F);
        bool result = false;
        std::atomic<pid_t> senderTid{0};
        std::thread sender;
        RunnerSender runnerSender(*m_midi, bytes);
        if (onRunner) {
            senderTid = RUNNER_OWNER;
            ASSERT_TRUE(BeatRunner::Shared().Add(runnerSender, 20, RUNNER_OWNER));
        } else {
            sender = std::thread([&] {
                senderTid = gettid();
                result = m_midi->sendMidi(bytes.data(), static_cast<int>(bytes.size()));
            });
        }
        char piece[64];
        std::snprintf(piece, sizeof piece, "RX 1 midi 00020200%02x%02x%02x", base, base + 1, base + 2);
        const std::vector<std::string> first = {piece};
        const std::vector<std::string> second = first;   // offset 512 = 0x200: the same three bytes again
        std::snprintf(piece, sizeof piece, "RX 1 midi 000200b0%02x%02x%02x", base, base + 1, base + 2);
        const std::vector<std::string> third = {piece};   // 176 bytes from offset 1024
        EXPECT_NE(m_sim.WaitForLog(first, 2000), "");
        // The sender reads the clock again only inside its pause before the next piece.
        const auto senderPauses = [&] {
            const long seen = senderTid != 0 ? m_clock.ReadsBy(senderTid) : 0;
            return WaitFor([&] { return senderTid != 0 && m_clock.ReadsBy(senderTid) > seen; });
        };
        // While the pass pauses, the runner makes no other client's beat: only the wire can settle.
        const auto settle = [&] { return onRunner ? m_sim.Settle() : PassTime(m_clock, m_sim, 0); };
        EXPECT_TRUE(senderPauses());
        EXPECT_TRUE(settle());
        EXPECT_EQ(m_sim.CountLog(second), 1) << "the second piece went before its 160 ms";
        m_clock.Advance(160);
        EXPECT_TRUE(Eventually([&] { return m_sim.CountLog(second) == 2; }));
        EXPECT_TRUE(settle());
        EXPECT_EQ(m_sim.CountLog(third), 0);
        m_clock.Advance(160);
        EXPECT_NE(m_sim.WaitForLog(third, 2000), "");
        if (onRunner) {
            EXPECT_TRUE(Eventually([&] { return runnerSender.done.load(); }));
            BeatRunner::Shared().Remove(runnerSender);
            result = runnerSender.result.load();
        } else {
            sender.join();
        }
        EXPECT_TRUE(result);
        EXPECT_EQ(m_midi->getSendOverflow(), 0u);
    }
}

TEST_P(HvcomMidiService, SilenceIsErrorTwelveAndTheOwnerCanGoOn)
{
    SysLogCapture log;
    ASSERT_EQ(m_sim.Command("keepalives off").substr(0, 2), "OK");
    ASSERT_TRUE(m_clock.WaitForReaders());   // a keepalive sent before is read before the clock moves
    m_clock.Advance(4900);
    ASSERT_TRUE(m_clock.WaitForReaders());
    EXPECT_EQ(m_midi->getError(), 0);
    m_clock.Advance(100);
    EXPECT_TRUE(Eventually([&] { return m_midi->getError() == HvcomService::ERR_TIMEOUT; }));
    EXPECT_NE(log.All().find("ERROR: HvRxMidiTask::Act(): Error keepalive >= RX_KEEPALIVE_TIME\n"), std::string::npos);

    m_midi->clearError();
    EXPECT_EQ(m_sim.Command("send-midi f0010203f7").substr(0, 2), "OK");
    std::vector<uint8_t> got;
    EXPECT_TRUE(Eventually([&] {
        uint8_t b;
        while (m_midi->readByte(b))
            got.push_back(b);
        return got.size() >= 5;
    }));
    EXPECT_EQ(m_midi->getError(), 0);
}

TEST_P(HvcomMidiService, BadFramesAreCountedAndTheLinkRecovers)
{
    const struct { const char* name; const char* command; } cases[] = {
        { "length 513", "badframe len midi" },
        { "message id 9", "badframe id midi" },
    };
    uint32_t illegal = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_sim.Command(c.command).substr(0, 2), "OK");
        ++illegal;
        EXPECT_TRUE(Eventually([&] { return m_midi->getIllegalCount() == illegal; }));
        EXPECT_EQ(m_midi->getError(), 0);   // error 10 is counted and cleared
        EXPECT_EQ(m_sim.Command("send-midi f07ef7").substr(0, 2), "OK");
        std::vector<uint8_t> got;
        EXPECT_TRUE(Eventually([&] {
            uint8_t b;
            while (m_midi->readByte(b))
                got.push_back(b);
            return got.size() >= 3;
        }));
        EXPECT_EQ(got, (std::vector<uint8_t>{0xF0, 0x7E, 0xF7}));
    }
}

TEST_P(HvcomMidiService, FullSendQueueDropsAndCounts)
{
    // Stop the transmit side from draining: fill faster than it can by holding the queue full of
    // messages while the tasks are stopped.
    m_midi->stopTasks();
    const uint8_t b[] = {0xF0, 0xF7};
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(m_midi->sendMidi(b, 2)) << i;
    EXPECT_FALSE(m_midi->sendMidi(b, 2));
    EXPECT_EQ(m_midi->getSendOverflow(), 1u);
}

TEST_P(HvcomMidiService, TheBeatCanBeTakenAndGivenBack)
{
    // Each change of the beat moves receiving and sending between the runner and the threads;
    // nothing is lost or doubled on the way.
    const uint32_t beats[] = {50, 0, 30, 0};
    int round = 0;
    for (const uint32_t beat : beats) {
        SCOPED_TRACE(beat);
        m_midi->setDrainBeat(beat);
        const uint8_t request[] = {0xF0, 0x11, static_cast<uint8_t>(round), 0xF7};
        ASSERT_TRUE(m_midi->sendMidi(request, sizeof request));
        char sent[64];
        std::snprintf(sent, sizeof sent, "RX 1 midi 00020004f011%02xf7", round);
        EXPECT_NE(m_sim.WaitForLog({sent}, 2000), "");
        char reply[64];
        std::snprintf(reply, sizeof reply, "send-midi f022%02xf7", round);
        ASSERT_EQ(m_sim.Command(reply).substr(0, 2), "OK");
        EXPECT_EQ(ReadAtLeast(4), (std::vector<uint8_t>{0xF0, 0x22, static_cast<uint8_t>(round), 0xF7}));
        EXPECT_EQ(m_sim.CountLog({sent}), 1);
        ++round;
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, HvcomMidiService, ::testing::Values(0u, 50u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 0 ? std::string("OwnThreads") : std::string("SharedBeat");
                         });

}  // namespace HvcomMidiTestLocal
