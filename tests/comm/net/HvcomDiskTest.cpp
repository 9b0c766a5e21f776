/*
 * Runs the disk client against a simulated frame over a local network address. SetUp starts the
 * simulator, connects the client to its disk port and stores known files through the simulator's
 * own commands, so listing and reading are tested apart from writing. Tests then switch on faults
 * the same way and check which disk status the client reports. The second number in the calls
 * picks the disk, 0 or 50.
 */
#include "comm/net/HvcomDisk.h"

#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomDiskTestLocal {

using namespace servicetest;

namespace {

// Two lowercase digits per byte, high half first: 0x9C becomes "9c".
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Steps of 7 that wrap at 256: Pattern(3, 2) is 2, 9, 16.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A simulated frame with two files on disk 0 and one on disk 50. Real clock: the disk service
// blocks its caller and waits between connect polls.
class HvcomDiskService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so m_disk is not used while it is
        // still null.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", "frame", "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000"}));
        // Made only now, because the port is known once the simulator runs.
        m_disk = std::make_unique<HvcomDisk>(Record(SERVICE_DISK, m_sim.Port(1, "disk")), SIM_ADDRESS);
        ASSERT_EQ(m_sim.Command("disk-put 0 SETUP.CAB " + Hex(m_setup)).substr(0, 2), "OK");
        ASSERT_EQ(m_sim.Command("disk-put 0 README " + Hex(Pattern(10, 1))).substr(0, 2), "OK");
        ASSERT_EQ(m_sim.Command("disk-put 50 FLOPPY.DAT " + Hex(Pattern(3, 2))).substr(0, 2), "OK");
    }

    const std::vector<uint8_t> m_setup = Pattern(700, 5);   // three blocks: 256, 256, 188
    testpaths::TempDir m_temp;
    NetSim m_sim;
    // Declared after the simulator, so the client is destroyed before the simulator it talks to.
    std::unique_ptr<HvcomDisk> m_disk;
};

// Progress callback: user must point to an int, and returning true lets the transfer go on.
bool CountCalls(uint32_t, uint32_t, void* user)
{
    ++*static_cast<int*>(user);
    return true;
}

// Returning false from the first call ends the transfer.
bool CancelAtOnce(uint32_t, uint32_t, void*)
{
    return false;
}

}  // namespace

TEST_F(HvcomDiskService, ListsEachDisk)
{
    std::vector<DiskFileName> list;
    ASSERT_TRUE(m_disk->getDirectory(list, 0));
    ASSERT_EQ(list.size(), 2u);
    // README comes first although SetUp stored SETUP.CAB first.
    EXPECT_EQ(list[0].GetText(), "README");
    EXPECT_EQ(list[1].GetText(), "SETUP.CAB");
    EXPECT_FALSE(m_disk->isConnected());   // every operation disconnects at its end

    ASSERT_TRUE(m_disk->getDirectory(list, 50));
    // The same vector is passed again; its two old entries must be replaced, not added to.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetText(), "FLOPPY.DAT");

    ASSERT_EQ(m_sim.Command("disk-clear").substr(0, 2), "OK");
    // An empty disk counts as a failure with its own status, not as success with an empty list.
    EXPECT_FALSE(m_disk->getDirectory(list, 0));
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_NO_FILES);
}

TEST_F(HvcomDiskService, GetsAFileBlockByBlock)
{
    const std::string local = m_temp.File("setup.cab");
    int calls = 0;
    ASSERT_TRUE(m_disk->getFile(local.c_str(), "SETUP.CAB", CountCalls, &calls, 0)) << m_disk->getDiskStatus();
    EXPECT_EQ(ReadFile(local), m_setup);
    // One call per block: 700 bytes are 256 + 256 + 188.
    EXPECT_EQ(calls, 3);

    EXPECT_FALSE(m_disk->getFile(local.c_str(), "MISSING.TXT", nullptr, nullptr, 0));
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_ERROR);

    EXPECT_FALSE(m_disk->getFile(local.c_str(), "SETUP.CAB", CancelAtOnce, nullptr, 0));
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_CANCELLED);
}

TEST_F(HvcomDiskService, AMissingBlockIsASequenceError)
{
    ASSERT_EQ(m_sim.Command("disk-seqerr").substr(0, 2), "OK");
    const std::string local = m_temp.File("setup.cab");
    EXPECT_FALSE(m_disk->getFile(local.c_str(), "SETUP.CAB", nullptr, nullptr, 0));
    // A gap in the blocks has its own status, apart from the general DISK_ERROR.
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_SEQUENCE);
}

TEST_F(HvcomDiskService, PutsFilesOnEitherDisk)
{
    // 1100 bytes are four full blocks and 76 more, answered in groups of 2, 2 and 1; 2500 are nine
    // full blocks and 196 more, in groups of 8 and 2. Both end in a group that is not full. The
    // last case writes the same name on disk 0 as the first, so leftovers of the longer file would
    // show.
    const struct { const char* name; int base; size_t size; } cases[] = {
        { "five blocks on disk 0 (two per answer)",  0,  1100 },
        { "ten blocks on disk 50 (eight per answer)", 50, 2500 },
        { "one short block",                          0,  5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = Pattern(c.size, 9);
        const std::string local = m_temp.File("up.bin");
        {
            // The inner block closes the stream, so the data is on disk before putFile reads it.
            std::ofstream out(local, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        }
        ASSERT_TRUE(m_disk->putFile(local.c_str(), "UP.BIN", nullptr, nullptr, c.base)) << m_disk->getDiskStatus();
        const std::string back = m_temp.File("back.bin");
        ASSERT_TRUE(m_disk->getFile(back.c_str(), "UP.BIN", nullptr, nullptr, c.base));
        EXPECT_EQ(ReadFile(back), data);
    }
}

TEST_F(HvcomDiskService, RefusalsBecomeDiskStatus)
{
    const std::string local = m_temp.File("up.bin");
    std::ofstream(local) << "data";
    const struct { const char* name; const char* on; const char* off; int status; } cases[] = {
        { "write protected", "disk-protect on", "disk-protect off", HvcomDisk::DISK_PROTECTED },
        { "disk full",       "disk-full on",    "disk-full off",    HvcomDisk::DISK_FULL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_sim.Command(c.on).substr(0, 2), "OK");
        EXPECT_FALSE(m_disk->putFile(local.c_str(), "UP.BIN", nullptr, nullptr, 0));
        EXPECT_EQ(m_disk->getDiskStatus(), c.status);
        // Switched off again so that the next case meets only its own refusal.
        ASSERT_EQ(m_sim.Command(c.off).substr(0, 2), "OK");
    }
    EXPECT_FALSE(m_disk->putFile(m_temp.File("absent").c_str(), "UP.BIN", nullptr, nullptr, 0));
    // With both refusals off, the status can only come from the missing local file.
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_READ_LOCAL);
}

TEST_F(HvcomDiskService, DeletesAndFormats)
{
    ASSERT_TRUE(m_disk->deleteFile("README", 0));
    // Deleting the same name again must fail, which shows that the first delete took effect.
    EXPECT_FALSE(m_disk->deleteFile("README", 0));
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_ERROR);

    int calls = 0;
    ASSERT_TRUE(m_disk->formatDisk(4, CountCalls, &calls, 50));
    EXPECT_EQ(calls, 4);   // three replies 13, then the final call at 14
    // "1440" and a zero after the command 156 = 0x009C.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 disk 0001000e009c3134343000"}, 2000), "");
    ASSERT_TRUE(m_disk->formatDisk(1, nullptr, nullptr, 0));
    // Here the command is 0x006A = 106, which is 50 less than for disk 50, followed by "HD" (0x48
    // 0x44) and a zero.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 disk 0001000e006a484400"}, 2000), "");
    std::vector<DiskFileName> list;
    // README was deleted above, but SETUP.CAB was still there, so an empty disk is the work of the
    // format.
    EXPECT_FALSE(m_disk->getDirectory(list, 0));
    EXPECT_EQ(m_disk->getDiskStatus(), HvcomDisk::DISK_NO_FILES);
}

}  // namespace HvcomDiskTestLocal
