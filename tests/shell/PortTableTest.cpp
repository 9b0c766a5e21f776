/*
 * Checks how tasks share ports through one table. A port object exists while its user count is
 * above zero, and only the port's current owner may write to it or read from it. The usual path is
 * acquire, claim, write or read, unclaim, release; count and claim are kept apart, so a claim can
 * outlast the object. A claim also ends with the thread that last made or renewed it, which the
 * race and task tests depend on. Serial ports are pseudo-terminals whose far end the test holds,
 * and HID ports come from a fake backend.
 */
#include "shell/PortTable.h"

#include "comm/port/ComBasePort.h"
#include "comm/port/ComPortClaimScope.h"
#include "comm/port/HidPortList.h"
#include "comm/port/PortPathSource.h"
#include "platform/hid/FakeHidBackend.h"
#include "platform/posix/ITask.h"
#include "tests/comm/PtyPair.h"
#include "tests/comm/SimProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace PortTableTestLocal {

namespace {

// Table indexes count from 0 while COM numbers count from 1, so COM2 is index 1 and its path is
// set under COM2 + 1. The 24 COM ports take indexes 0 to 23, and the HID entries follow from 24.
constexpr int16_t COM2 = 1;
constexpr int16_t COM3 = 2;
constexpr int16_t HID0 = 24;
constexpr uint16_t VENDOR = 0x5E91;

// Two pseudo-terminals stand in for COM2 and COM3, one fake HID unit for HID device 0; every
// other COM number points nowhere.
class PortTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_com2.IsValid() && m_com3.IsValid());
        // Every number is first pointed at a missing file, so that no real port of the machine is
        // touched; the two pseudo-terminals then replace their entries.
        for (int n = 1; n <= 24; ++n)
            m_paths.SetComPortPath(n, m_dir.File("none" + std::to_string(n)));
        m_paths.SetComPortPath(COM2 + 1, m_com2.SlavePath());
        m_paths.SetComPortPath(COM3 + 1, m_com3.SlavePath());
        m_unit = m_hid.AddUnit("/dev/hidraw3", VENDOR, {65, 65, 0});
        m_table = std::make_unique<PortTable>(m_paths, &m_hid);
        // Comes last, because the scan can find only the paths and the HID unit that are already
        // set up.
        m_table->RescanPorts();
    }

    testpaths::TempDir m_dir;
    PtyPair m_com2;
    PtyPair m_com3;
    PortPathSource m_paths;
    FakeHidBackend m_hid;
    std::shared_ptr<FakeHidBackend::Unit> m_unit;
    // Declared after the paths and the HID backend it was given, so it is destroyed before them.
    std::unique_ptr<PortTable> m_table;
    // Claimers are told apart by address alone, so the values of these ints do not matter.
    int m_taskA = 0;   // two claimers
    int m_taskB = 0;
};

// A task that claims a port, says hello on it and ends, with or without giving up its claim.
class ClaimingTask : public ITask {
public:
    ClaimingTask(ComPortHost& host, int16_t index, bool scoped) : m_host(host), m_index(index), m_scoped(scoped) {}
    int Act() override
    {
        // Made before the claim, so it ends after the write, when Act returns. Without m_scoped it
        // gets no host, and ending the claim is left to the end of the thread.
        ComPortClaimScope scope(m_scoped ? &m_host : nullptr, this);
        m_claimed = m_host.ClaimComPort(this, m_index, 57600);
        if (m_claimed)
            m_host.WritePort(this, m_index, reinterpret_cast<const uint8_t*>("hi"), 2);
        return 0;
    }
    // Set on the task's thread and read by the test's thread.
    std::atomic<bool> m_claimed{false};

private:
    ComPortHost& m_host;
    int16_t m_index;
    bool m_scoped;
};

}  // namespace

TEST_F(PortTableTest, UserCountsKeepThePortObject)
{
    PortTable& t = *m_table;
    EXPECT_FALSE(t.HasPortObject(COM2));
    // The count must stop at 0. If it fell to -1, the next acquire would bring it to 0 and leave a
    // user without a port object.
    t.ReleaseComPort(COM2);
    EXPECT_EQ(t.GetUserCount(COM2), 0) << "releasing an unused port does nothing";

    t.AcquireComPort(COM2);
    t.AcquireComPort(COM2);
    EXPECT_EQ(t.GetUserCount(COM2), 2);
    EXPECT_TRUE(t.HasPortObject(COM2));
    EXPECT_FALSE(t.IsPortOpen(COM2)) << "created closed";
    // Acquiring only creates the object; it is the claim that opens the line.
    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600));
    EXPECT_TRUE(t.IsPortOpen(COM2));

    // The count goes from 2 to 1, so the object and its open line stay for the remaining user.
    t.ReleaseComPort(COM2);
    EXPECT_TRUE(t.IsPortOpen(COM2));
    t.ReleaseComPort(COM2);
    EXPECT_EQ(t.GetUserCount(COM2), 0);
    EXPECT_FALSE(t.HasPortObject(COM2)) << "the last user deletes it";
    t.ReleaseComPort(COM2);
    EXPECT_EQ(t.GetUserCount(COM2), 0);

    t.AcquireComPort(COM2);
    EXPECT_FALSE(t.IsPortOpen(COM2)) << "a later acquire creates a closed one";
    // The owner is recorded apart from the port object, so deleting and recreating the object
    // leaves m_taskA as owner.
    EXPECT_EQ(t.GetOwner(COM2), &m_taskA) << "releasing does not end the claim";

    // One index just below the table and two above its end: acquire must ignore them and a claim
    // must be refused.
    for (int16_t bad : {int16_t(-1), int16_t(32), int16_t(1000)}) {
        t.AcquireComPort(bad);
        EXPECT_EQ(t.GetUserCount(bad), 0);
        EXPECT_FALSE(t.ClaimComPort(&m_taskA, bad, 57600));
    }
}

TEST_F(PortTableTest, OneOwnerPerPort)
{
    PortTable& t = *m_table;
    t.AcquireComPort(COM2);
    // Only COM2 was acquired. The refused claim must not leave an owner behind on COM3 either.
    EXPECT_FALSE(t.ClaimComPort(&m_taskA, COM3, 57600)) << "no port object to open";
    EXPECT_EQ(t.GetOwner(COM3), nullptr);

    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600));
    EXPECT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600)) << "re-claiming an open port costs nothing";
    EXPECT_FALSE(t.ClaimComPort(&m_taskB, COM2, 57600));

    const uint8_t hello[] = {0xF0, 0x7E, 0xF7};
    EXPECT_FALSE(t.WritePort(&m_taskB, COM2, hello, 3)) << "only the owner writes";
    ASSERT_TRUE(t.WritePort(&m_taskA, COM2, hello, 3));
    EXPECT_EQ(m_com2.Receive(3), std::vector<uint8_t>(hello, hello + 3));

    t.UnclaimComPort(&m_taskB, COM2);
    EXPECT_EQ(t.GetOwner(COM2), &m_taskA) << "only the owner unclaims";
    t.UnclaimComPort(&m_taskA, COM2);
    EXPECT_EQ(t.GetOwner(COM2), nullptr);
    EXPECT_TRUE(t.ClaimComPort(&m_taskB, COM2, 57600));
    EXPECT_TRUE(t.IsPortOpen(COM2)) << "an unclaimed port stays open for the next owner";

    // A new rate reopens the line at that rate.
    ASSERT_TRUE(t.ClaimComPort(&m_taskB, COM2, 9600));
    // The rate is read from the terminal itself, so this shows that the line really changed and
    // not just the table's record.
    EXPECT_NE(m_com2.Stty().find("speed 9600 baud"), std::string::npos);
}

TEST_F(PortTableTest, ReadPortTakesWhatIsThere)
{
    PortTable& t = *m_table;
    t.AcquireComPort(COM3);
    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM3, 57600));

    uint8_t buffer[100];
    // The length goes in as the room in the buffer and comes back as the number of bytes read, so
    // it is set again before each call. An empty line gives false and 0.
    int length = 100;
    EXPECT_FALSE(t.ReadPort(&m_taskA, COM3, buffer, length));
    EXPECT_EQ(length, 0);

    ASSERT_TRUE(m_com3.Send({1, 2, 3}));
    ASSERT_TRUE(m_com3.Settle());
    length = 100;
    // A refused read must also consume nothing: the owner's read below still finds all three
    // bytes.
    EXPECT_FALSE(t.ReadPort(&m_taskB, COM3, buffer, length)) << "not the owner";
    EXPECT_EQ(length, 0);
    length = 100;
    ASSERT_TRUE(t.ReadPort(&m_taskA, COM3, buffer, length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{1, 2, 3}));

    ASSERT_TRUE(m_com3.Send({4, 5, 6, 7, 8}));
    ASSERT_TRUE(m_com3.Settle());
    // Room for 2 of the 5 bytes: 4 and 5 are taken, while 6, 7 and 8 wait for the next read, which
    // therefore returns 3 bytes starting with 6.
    length = 2;
    ASSERT_TRUE(t.ReadPort(&m_taskA, COM3, buffer, length));
    EXPECT_EQ(length, 2);
    length = 100;
    ASSERT_TRUE(t.ReadPort(&m_taskA, COM3, buffer, length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(buffer[0], 6);
}

TEST_F(PortTableTest, HidPortsAreClaimedByEntry)
{
    PortTable& t = *m_table;
    ASSERT_NE(t.GetHidPortList(), nullptr);
    EXPECT_EQ(t.GetHidPortList()->GetCount(), 1);
    t.AcquireComPort(HID0);
    // Acquired too, so that the refused claim on this entry is due to the missing device and not
    // to a missing port object.
    t.AcquireComPort(HID0 + 1);
    ASSERT_TRUE(t.ClaimComPort(&m_taskA, HID0, 0));
    EXPECT_TRUE(t.IsPortOpen(HID0));
    EXPECT_TRUE(t.ClaimComPort(&m_taskA, HID0, 57600)) << "HID ports have no rate";
    EXPECT_FALSE(t.ClaimComPort(&m_taskB, HID0, 0));
    EXPECT_FALSE(t.ClaimComPort(&m_taskB, HID0 + 1, 0)) << "no device at entry 1";

    const uint8_t bytes[] = {0xF0, 0x01, 0xF7};
    ASSERT_TRUE(t.WritePort(&m_taskA, HID0, bytes, 3));
    // Written()[0] exists only once a report has arrived, so the wait comes first.
    ASSERT_TRUE(m_unit->WaitWritten(1, 2000));
    EXPECT_EQ(m_unit->Written()[0][2], 3);

    // The only user leaves while m_taskA still holds its claim; the device is closed all the same.
    t.ReleaseComPort(HID0);
    EXPECT_EQ(m_unit->OpenHandles(), 0) << "deleting the object closes the device";
}

TEST_F(PortTableTest, NoHidListMeansNoHidClaim)
{
    // A second table on the same paths. It needs its own scan, since the one in SetUp filled only
    // m_table.
    PortTable table(m_paths, nullptr);   // the first-edition controller
    EXPECT_EQ(table.GetHidPortList(), nullptr);
    table.RescanPorts();
    table.AcquireComPort(HID0);
    EXPECT_FALSE(table.ClaimComPort(&m_taskA, HID0, 0));
    EXPECT_FALSE(table.ClaimPortForDiscovery(&m_taskA, HID0, 0));
    table.AcquireComPort(COM2);
    EXPECT_TRUE(table.ClaimComPort(&m_taskA, COM2, 57600)) << "serial ports are unaffected";
}

TEST_F(PortTableTest, DiscoveryTakesEveryPortOver)
{
    PortTable& t = *m_table;
    int discovery = 0;
    t.AcquireComPort(COM2);
    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM2, 9600));

    // An ordinary claim would be refused here, because m_taskA still owns the port. The discovery
    // claim replaces the owner without asking and changes the rate from 9600 to 57600.
    ASSERT_TRUE(t.ClaimPortForDiscovery(&discovery, COM2, 57600));
    EXPECT_EQ(t.GetOwner(COM2), &discovery);
    EXPECT_NE(m_com2.Stty().find("speed 57600 baud"), std::string::npos) << "reopened at the probe's rate";
    EXPECT_FALSE(t.SendIdentityRequest(&m_taskA, COM2));
    ASSERT_TRUE(t.SendIdentityRequest(&discovery, COM2));
    const auto request = m_com2.Receive(76);
    ASSERT_EQ(request.size(), 76u);
    EXPECT_EQ(request[6], 0x18);

    // A complete reply is 142 bytes, from 0xF0 at index 0 to 0xF7 at index 141. The 9 at index 10
    // is the id expected back, and the name starts at index 11 with zeros after it.
    std::vector<uint8_t> reply(142, 0);
    const uint8_t head[] = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x4F, 0x19, 0x00, 0x00, 0x00, 0x09};
    std::memcpy(reply.data(), head, sizeof head);
    std::memcpy(&reply[11], "12_WREN", 7);
    reply[141] = 0xF7;
    ASSERT_TRUE(m_com2.Send(reply));
    ASSERT_TRUE(m_com2.Settle());
    // The refused call must leave the reply in place, since the owner collects it next.
    EXPECT_FALSE(t.ReceiveIdentityReply(&m_taskA, COM2, nullptr)) << "not the owner";
    uint8_t buffer[142];
    ASSERT_TRUE(t.ReceiveIdentityReply(&discovery, COM2, buffer));
    EXPECT_EQ(ComBasePort::GetReplyDeviceId(buffer), 9u);

    // Unclaiming after the pass ends the task's claim too; the task claims afresh.
    t.UnclaimComPort(&discovery, COM2);
    EXPECT_EQ(t.GetOwner(COM2), nullptr);
    EXPECT_TRUE(t.ClaimComPort(&m_taskA, COM2, 9600));
}

TEST_F(PortTableTest, ReceiveIdentityReplyWithoutBuffer)
{
    PortTable& t = *m_table;
    t.AcquireComPort(COM3);
    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM3, 57600));
    std::vector<uint8_t> reply(142, 0);
    const uint8_t head[] = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x51, 0x19};
    std::memcpy(reply.data(), head, sizeof head);
    reply[141] = 0xF7;
    ASSERT_TRUE(m_com3.Send(reply));
    ASSERT_TRUE(m_com3.Settle());
    // The buffer may be null when the caller only wants to know that a reply came. This reply has
    // 0x51 at index 5 where the discovery test has 0x4F, and both are accepted.
    EXPECT_TRUE(t.ReceiveIdentityReply(&m_taskA, COM3, nullptr));
}

TEST_F(PortTableTest, RaceForOwnership)
{
    PortTable& t = *m_table;
    t.AcquireComPort(COM2);
    t.AcquireComPort(HID0);
    for (int round = 0; round < 50; ++round) {
        for (int16_t index : {COM2, HID0}) {
            SCOPED_TRACE(index);
            std::atomic<int> ready{0};
            std::atomic<int> finished{0};
            std::atomic<bool> won[2] = {false, false};
            std::atomic<bool> ownerSeen[2] = {false, false};
            int claimers[2];
            auto race = [&](int i) {
                // Each thread spins until the other is ready, so that the two claims fall as close
                // together as possible.
                ready.fetch_add(1);
                while (ready.load() < 2) {
                }
                won[i].store(t.ClaimComPort(&claimers[i], index, 57600));
                const uint8_t b = static_cast<uint8_t>(i);
                t.WritePort(&claimers[i], index, &b, 1);   // the loser's write goes nowhere
                // A claim ends with its thread. Without this second wait a quick winner could be
                // gone before the other thread tries, and then both would win; the winner could
                // also vanish before the loser looks at the owner.
                finished.fetch_add(1);
                while (finished.load() < 2) {   // both look while both threads still run
                }
                ownerSeen[i].store(t.GetOwner(index) == &claimers[i]);
            };
            std::thread a(race, 0);
            std::thread b(race, 1);
            a.join();
            b.join();
            EXPECT_NE(won[0].load(), won[1].load()) << "exactly one owns the port";
            EXPECT_EQ(ownerSeen[0].load(), won[0].load());
            EXPECT_EQ(ownerSeen[1].load(), won[1].load());
            EXPECT_EQ(t.GetOwner(index), nullptr) << "the winner's thread has ended";
        }
    }
    // Only the winners' bytes reached the line.
    const auto bytes = m_com2.Receive(50, 500);
    // COM2 has one winner in each of the 50 rounds and each winner writes one byte. The HID rounds
    // write to the fake unit instead.
    EXPECT_EQ(bytes.size(), 50u);
}

TEST_F(PortTableTest, TaskThatEndsReleasesItsClaim)
{
    for (bool scoped : {true, false}) {
        SCOPED_TRACE(scoped ? "gives its claims up" : "just ends");
        PortTable& t = *m_table;
        t.AcquireComPort(COM2);
        t.AcquireComPort(COM3);
        // Claimed on the test's own thread, which goes on running, so this claim must survive the
        // end of the other tasks.
        ASSERT_TRUE(t.ClaimComPort(&m_taskB, COM3, 57600));

        ClaimingTask first(t, COM2, scoped);
        ASSERT_TRUE(first.Start());
        first.Stop();   // joins: the task has ended
        EXPECT_TRUE(first.m_claimed.load());
        EXPECT_EQ(m_com2.Receive(2), (std::vector<uint8_t>{'h', 'i'}));
        EXPECT_EQ(t.GetOwner(COM2), nullptr) << "no claim outlives its task";
        EXPECT_EQ(t.GetOwner(COM3), &m_taskB) << "other claims stay";

        // Another object and so another claimer: it would be refused if the first task's claim
        // were still recorded.
        ClaimingTask second(t, COM2, scoped);
        ASSERT_TRUE(second.Start());
        second.Stop();
        EXPECT_TRUE(second.m_claimed.load()) << "the port is free at once, not after the next discovery";
        EXPECT_EQ(m_com2.Receive(2), (std::vector<uint8_t>{'h', 'i'}));
        // Given back so that the next pass starts with COM3 unowned.
        t.UnclaimComPort(&m_taskB, COM3);
    }
}

TEST_F(PortTableTest, ClaimFollowsTheThreadThatRenewsIt)
{
    PortTable& t = *m_table;
    t.AcquireComPort(COM2);
    // The thread is joined at once while m_taskA itself lives on, so the claim's end can come only
    // from the end of the thread.
    std::thread([&] { EXPECT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600)); }).join();
    EXPECT_EQ(t.GetOwner(COM2), nullptr) << "claimed on a thread that ended";

    ASSERT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600));
    std::thread([&] { EXPECT_FALSE(t.ClaimComPort(&m_taskB, COM2, 57600)); }).join();
    EXPECT_EQ(t.GetOwner(COM2), &m_taskA) << "another's failed claim changes nothing";

    // The owner stays the same, but the renewal ties the claim to the new thread. It ends with
    // that thread although the test's thread, which claimed earlier, is still running.
    std::thread([&] { EXPECT_TRUE(t.ClaimComPort(&m_taskA, COM2, 57600)); }).join();
    EXPECT_EQ(t.GetOwner(COM2), nullptr) << "renewed last on a thread that ended";
}

TEST(PortTableSim, DiscoveryProbeFindsTheSimulatedUnit)
{
    testpaths::TempDir dir;
    SimProcess unit("sysex_unit.py", {"--pty-link", dir.File("com4"), "--name", "0007_WREN", "--id", "77",
                                      "--noise", "25", "--truncated-first"});
    // The unit must be ready before the scan below, which looks for its link at the path of COM4.
    ASSERT_TRUE(unit.IsReady());
    PortPathSource paths;
    for (int n = 1; n <= 24; ++n)
        paths.SetComPortPath(n, dir.File("none" + std::to_string(n)));
    paths.SetComPortPath(4, dir.File("com4"));
    PortTable table(paths, nullptr);
    table.RescanPorts();
    // COM4 is index 3, so only bit 3 is set and the mask is 8; the other 23 paths lead nowhere.
    ASSERT_EQ(table.GetSerialPortList().GetPresenceMask(), 1u << 3);

    // The discovery pass: count as a user, claim, ask, collect, then give the port back.
    int discovery = 0;
    const int16_t index = 3;
    table.AcquireComPort(index);
    ASSERT_TRUE(table.ClaimPortForDiscovery(&discovery, index, 57600));
    ASSERT_TRUE(table.SendIdentityRequest(&discovery, index));
    uint8_t reply[142];
    // One request is sent and the reply is then polled for: the call returns false until a
    // complete reply has been collected, so a failed attempt is simply repeated.
    ASSERT_TRUE(WaitFor([&] { return table.ReceiveIdentityReply(&discovery, index, reply); }, 15000, 10));
    EXPECT_EQ(ComBasePort::GetReplyDeviceId(reply), 77u);
    char name[65];
    ComBasePort::GetReplyName(reply, name, sizeof name);
    EXPECT_STREQ(name, "0007_WREN");
    // Both steps are needed, because releasing does not end a claim. The release takes the count
    // from 1 to 0, which deletes the port object.
    table.UnclaimComPort(&discovery, index);
    table.ReleaseComPort(index);
    EXPECT_FALSE(table.HasPortObject(index));
}

}  // namespace PortTableTestLocal
