// The frame's preset directory and bank transfers against the simulated frame (tests/sim/frame.py)
// on the manual clock: each library holds banks 0, 1, 32 and 33 of ten presets, or the simulator's own
// three banks of 128.
#include "mainframe/SyncTask.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"
#include "mainframe/FrameBankFile.h"
#include "mainframe/FrameMirror.h"
#include "platform/posix/TickClock.h"
#include "tests/mainframe/FrameLinkFixture.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <atomic>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskPresetTestLocal {

using namespace servicetest;
using namespace framelink;
using framelink::Bytes;

namespace {

constexpr int BANK_SIZE = 10;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One line from Python: "<messages> <all one sysex 0x20 each> <sha256>" of a file, read by mido.
std::string SyxSummary(const std::string& path)
{
    const std::string command =
        "/usr/bin/python3 -c \"import sys, hashlib, mido\n"
        "msgs = mido.read_syx_file(sys.argv[1])\n"
        "ok = all(m.type == 'sysex' and m.data[0:3] == (0, 0x3C, 0x21) and m.data[5] == 0x20 for m in msgs)\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "ok = ok and b''.join(bytes(m.bin()) for m in msgs) == raw\n"
        "print(len(msgs), ok, hashlib.sha256(raw).hexdigest())\" '" + path + "' 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p))
            out += line;
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The service paces a long message's chunks on the program's tick: while an upload sends blocks,
// this moves the test's manual clock 10 ms per real millisecond.
class ClockDrive {
public:
    explicit ClockDrive(ManualClock& clock) : m_clock(clock)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                m_clock.Advance(10);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ClockDrive()
    {
        m_stop.store(true);
        m_thread.join();
    }

private:
    ManualClock& m_clock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class FramePresets : public FrameSimLink {
protected:
    std::vector<std::string> Options() const override
    {
        auto options = FrameSimLink::Options();
        options.insert(options.end(), {"--banks", "0,1,32,33", "--bank-size", std::to_string(BANK_SIZE)});
        return options;
    }
    void Sync()
    {
        ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
        ASSERT_TRUE(Eventually([&] {
            Pass();
            return m_task->IsSynchronized();
        }, 15000));
        m_task->SetBankFolder(m_dir.Path().string() + "/");
    }
    bool PassUntil(const std::function<bool()>& done, int ms = 5000)
    {
        return Eventually([&] {
            Pass();
            return done();
        }, ms);
    }
    bool Ok(const std::string& command) { return m_sim.Command(command).rfind("OK", 0) == 0; }
    int Events(const std::string& text)
    {
        m_sim.Settle();
        return m_sim.CountLog({"EV", "midi", text});
    }
    std::vector<int> HeaderNumbers(int type, int bank)
    {
        std::vector<int> numbers;
        PresetHeader header;
        for (int i = 0; m_task->GetPresetHeader(type, bank, i, header); ++i)
            numbers.push_back(header.GetNumber());
        return numbers;
    }
    // Runs a started transfer to its end; false when it never ended.
    bool Finish() { return PassUntil([&] { return !m_task->GetTransfer().IsActive(); }); }

    testpaths::TempDir m_dir;
};

std::vector<int> Numbers(int bank, std::initializer_list<int> positions)
{
    std::vector<int> out;
    for (int p : positions)
        out.push_back(bank * 128 + p);
    return out;
}

}  // namespace

TEST_F(FramePresets, DirectoryAfterFullSynchronisationEqualsTheFramesBanks)
{
    // Scene bank 0 keeps presets 1, 2 and 5: the frame's range ends for the rest move the scan on.
    for (int n : {3, 4, 6, 7, 8, 9, 10})
        ASSERT_TRUE(Ok("preset-clear 0 " + std::to_string(n)));
    Sync();
    EXPECT_EQ(HeaderNumbers(0, 0), Numbers(0, {1, 2, 5}));

    const struct { int type; const char* bankName; const char* presetName; } libraries[] = {
        {0, "Scene bank", "Scene"}, {5, "Routing bank", "Routing"}, {1, "Engine bank", "Engine preset"}};
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.bankName);
        std::vector<int> banks;
        BankInfo info;
        for (int i = 0; m_task->CopyBankInfo(library.type, i, info); ++i) {
            banks.push_back(info.GetNumber());
            EXPECT_EQ(info.GetName(), std::string(library.bankName) + " " + std::to_string(info.GetNumber()));
            EXPECT_EQ(info.GetPresetCount(), BANK_SIZE);
        }
        EXPECT_EQ(banks, (std::vector<int>{0, 1, 32, 33}));
        for (int bank : {1, 33}) {
            ASSERT_EQ(HeaderNumbers(library.type, bank), Numbers(bank, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            for (int i = 0; i < BANK_SIZE; ++i) {
                PresetHeader header;
                ASSERT_TRUE(m_task->GetPresetHeader(library.type, bank, i, header));
                const int n = header.GetNumber();
                EXPECT_EQ(header.GetName(), std::string(library.presetName) + " " + std::to_string(n));
                EXPECT_EQ(header.GetUsed(), 1);
                EXPECT_EQ(header.GetInfo(), bank < 32 ? "Info " + std::to_string(n) : "");
                EXPECT_EQ(header.GetCategory(), library.type == 1 ? 1 + (n - 1) % 49 : 0);
            }
        }
    }
    // The other engine types read the one engine library.
    EXPECT_EQ(HeaderNumbers(3, 32), Numbers(32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(m_task->CopyBankInfo(6, 0, *std::make_unique<BankInfo>()));

    // Banks 0, 1, 2 (none: on to 32), 32, 33, 34 (none: on to 64), 64 (none: the next stage).
    for (const char* scan : {"I 0:0", "I 0:1", "I 0:2", "I 0:32", "I 0:33", "I 0:34", "I 0:64"}) {
        SCOPED_TRACE(scan);
        EXPECT_EQ(Events(scan), 1);
    }
    EXPECT_EQ(Events("I 0:3"), 3) << "32, 33 and 34 only";
    EXPECT_EQ(Events("F 0:1+10 len=32"), 1);
    EXPECT_EQ(Events("F 1:4225+10 len=58"), 1);
    EXPECT_EQ(Events("C 0:129+10"), 1);
    EXPECT_EQ(Events("C 0:4097+10"), 0) << "info texts of factory banks only";
}

TEST_F(FramePresets, AcknowledgementsKeepTheDirectoryCurrent)
{
    ASSERT_TRUE(Ok("preset-clear 0 3"));
    ASSERT_TRUE(Ok("preset-clear 0 7"));
    Sync();
    ASSERT_EQ(HeaderNumbers(0, 0), Numbers(0, {1, 2, 4, 5, 6, 8, 9, 10}));
    const uint32_t headerChanges = m_task->GetPresetHeaderChangeCount();

    // Store: the frame's acknowledgement makes the task fetch the new header.
    ASSERT_TRUE(m_task->PresetCommand(0, 3, 1, 0));
    EXPECT_TRUE(PassUntil([&] { return HeaderNumbers(0, 0).size() == 9; }));
    PresetHeader header;
    ASSERT_TRUE(m_task->GetPresetHeader(0, 0, 2, header));
    EXPECT_EQ(header.GetNumber(), 3);
    EXPECT_EQ(header.GetName(), "Sim scene");

    // Delete: the header goes.
    ASSERT_TRUE(m_task->PresetCommand(0, 2, 2, 0));
    EXPECT_TRUE(PassUntil([&] { return HeaderNumbers(0, 0) == Numbers(0, {1, 3, 4, 5, 6, 8, 9, 10}); }));
    EXPECT_GE(m_task->GetPresetHeaderChangeCount(), headerChanges + 2);

    // Recalls are counted with their result; a successful one fetches the recalled data.
    const int fetches = Events("E 0:0+1");
    const uint32_t recalls = m_task->GetRecallAckCount();
    ASSERT_TRUE(m_task->PresetCommand(0, 5, 0, 0));
    EXPECT_TRUE(PassUntil([&] { return m_task->GetRecallAckCount() == recalls + 1; }));
    EXPECT_EQ(m_task->GetLastRecallResult(), 0);
    EXPECT_TRUE(Eventually([&] { return Events("E 0:0+1") == fetches + 1; }, 3000));
    ASSERT_TRUE(m_task->PresetCommand(0, 7, 0, 0));   // empty: the frame refuses
    EXPECT_TRUE(PassUntil([&] { return m_task->GetRecallAckCount() == recalls + 2; }));
    EXPECT_EQ(m_task->GetLastRecallResult(), 2);   // "could not load"

    // Deleting preset 0 only fetches the current data again.
    ASSERT_TRUE(m_task->PresetCommand(0, 0, 2, 0));
    EXPECT_TRUE(PassUntil([&] { return Events("E 0:0+1") == fetches + 2; }));
    EXPECT_EQ(HeaderNumbers(0, 0), Numbers(0, {1, 3, 4, 5, 6, 8, 9, 10}));
}

// A factory scene recalled on the frame brings a whole scene into the mirror: its name, each
// engine's algorithm and name, the routing's name and its routes.
TEST_F(FramePresets, RecallingAFactorySceneBringsItsEnginesRoutesAndNames)
{
    Sync();
    const auto text = [&](uint8_t type, uint8_t group) {
        std::string out;
        for (int32_t id = 0; id < 32; ++id) {
            const int32_t c = m_task->GetParamValueLocked(type, group, id);
            if (c == 0)
                break;
            out.push_back(static_cast<char>(c));
        }
        return out;
    };
    const uint32_t scenes = m_task->GetSceneRecallCount();
    ASSERT_TRUE(m_task->PresetCommand(0, 4, 0, 0));
    ASSERT_TRUE(PassUntil([&] { return m_task->GetSceneRecallCount() == scenes + 1; }));
    EXPECT_EQ(m_task->GetLastRecallResult(), 0);
    EXPECT_EQ(text(0, 0), "Scene 4");
    EXPECT_EQ(text(5, 0), "Routing 4");
    for (uint8_t engine = 1; engine <= 4; ++engine) {
        SCOPED_TRACE(engine);
        const int32_t algorithm = m_task->GetParamValueLocked(engine, 0, FrameMirror::ID_ALGORITHM);
        EXPECT_GE(algorithm, 1) << "the engine runs an algorithm";
        EXPECT_LE(algorithm, 49);
        EXPECT_EQ(text(engine, 0), "Scene 4 E" + std::to_string(engine));
        for (int32_t c = 0; c < 8; ++c) {
            // 1..23 a physical input, 24..55 an engine's channel, 56..71 a physical output; 0 off.
            const int32_t source = m_task->GetParamValueLocked(5, 1, 8 * (engine - 1) + c);
            const int32_t destination = m_task->GetParamValueLocked(5, 1, 32 + 8 * (engine - 1) + c);
            EXPECT_TRUE(source >= 1 && source < 56) << "input " << c << " from " << source;
            EXPECT_TRUE(destination >= 24 && destination <= 71) << "output " << c << " to " << destination;
        }
    }
}

TEST_F(FramePresets, BankDownloadedAndUploadedBackIsByteIdentical)
{
    Sync();
    ASSERT_TRUE(m_task->DownloadBank(0, 1, "bank1.syx"));
    ASSERT_TRUE(Finish());
    EXPECT_EQ(m_task->GetTransfer().GetProgress(), 100);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("bank1.syx.tmp")));
    const std::string first = SyxSummary(m_dir.File("bank1.syx"));
    ASSERT_EQ(first.rfind("10 True ", 0), 0u) << first;

    // The frame loses preset 3 of the bank; the upload stores every block again.
    ASSERT_TRUE(Ok("preset-clear 0 131"));
    {
        ClockDrive drive(m_clock);
        ASSERT_TRUE(m_task->UploadBank(0, "bank1.syx", 1));
        ASSERT_TRUE(Finish());
    }
    EXPECT_EQ(m_task->GetTransfer().GetProgress(), 100);
    for (int n = 129; n < 129 + BANK_SIZE; ++n)
        EXPECT_EQ(Events("store 0:" + std::to_string(n)), 1) << n;
    ASSERT_TRUE(m_task->DownloadBank(0, 1, "again.syx"));
    ASSERT_TRUE(Finish());
    EXPECT_EQ(SyxSummary(m_dir.File("again.syx")), first);
}

// A file without the block of preset 3: presets 1 and 2 are stored, 3 is deleted on the frame,
// 4 to 10 are stored from the file's next blocks.
TEST_F(FramePresets, UploadOfAFileWithoutABlockDeletesThatPreset)
{
    Sync();
    ASSERT_TRUE(m_task->DownloadBank(0, 1, "bank1.syx"));
    ASSERT_TRUE(Finish());
    const Bytes whole = ReadBytes(m_dir.File("bank1.syx"));
    Bytes gap;
    FrameBankFile::Block block;
    for (int64_t at = 0; FrameBankFile::FindBlock(whole, at, SysEx::MODEL_MAINFRAME, 0, block) == FrameBankFile::BLOCK;
         at = block.start + block.length)
        if (block.number != 131)
            gap.insert(gap.end(), whole.begin() + block.start, whole.begin() + block.start + block.length);
    WriteBytes(m_dir.File("gap.syx"), gap);

    {
        ClockDrive drive(m_clock);
        ASSERT_TRUE(m_task->UploadBank(0, "gap.syx", 1));
        ASSERT_TRUE(Finish());
    }
    EXPECT_EQ(m_task->GetTransfer().GetProgress(), 100);
    EXPECT_EQ(Events("L 0:131 cmd=2 value=1"), 1);
    EXPECT_EQ(Events("store 0:131"), 0);
    EXPECT_EQ(Events("store 0:138"), 1);
    EXPECT_EQ(HeaderNumbers(0, 1), Numbers(1, {1, 2, 4, 5, 6, 7, 8, 9, 10}));

    ASSERT_TRUE(m_task->DownloadBank(0, 1, "after.syx"));
    ASSERT_TRUE(Finish());
    EXPECT_EQ(ReadBytes(m_dir.File("after.syx")), gap);
}

TEST_F(FramePresets, StalledDownloadEndsInAReportedFailureAndKeepsTheOldFile)
{
    Sync();
    WriteBytes(m_dir.File("bank1.syx"), {'o', 'l', 'd'});
    ASSERT_TRUE(Ok("stall-transfer on after=3"));
    ASSERT_TRUE(m_task->DownloadBank(0, 1, "bank1.syx"));
    ASSERT_TRUE(PassUntil([&] { return m_task->GetTransfer().GetProgress() == 30; }));
    const uint32_t stalled = TickClock::NowMs();
    ASSERT_TRUE(PassUntil([&] { return !m_task->GetTransfer().IsActive(); }, 30000));
    EXPECT_GE(TickClock::NowMs() - stalled, SyncTask::TRANSFER_STALL_MS - SyncTask::PASS_MS);
    EXPECT_EQ(m_task->GetTransfer().GetProgress(), -1);
    EXPECT_EQ(m_task->GetTransfer().GetUploadErrorText(), "Data transmission timed out");
    EXPECT_EQ(ReadBytes(m_dir.File("bank1.syx")), (Bytes{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("bank1.syx.tmp")));
}

TEST_F(FramePresets, BankFileNamesNeverLeaveTheBankFolder)
{
    Sync();
    for (const char* name : {"", ".", "..", "../bank.syx", "sub/bank.syx", "/tmp/bank.syx", "a\\b.syx"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_task->DownloadBank(0, 1, name));
        EXPECT_FALSE(m_task->UploadBank(0, name, 1));
        EXPECT_FALSE(m_task->GetTransfer().IsActive());
    }
    // A file that is not there is refused at the start.
    EXPECT_FALSE(m_task->UploadBank(0, "missing.syx", 1));
    EXPECT_EQ(m_task->GetTransfer().GetUploadErrorText(), "Could not open file");
}

// Three banks of 128 presets in each library: the header scan asks in pieces whose answers fit the
// MIDI receive ring, so no answer is lost, every bank is read whole and the link reaches 'J'.
TEST_F(FrameSimLink, FullLibrariesAreScannedWithoutOverflowingTheReceiveRing)
{
    SysLogCapture log;
    ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
    // Paced as the thread paces its passes, so that the frame's answers pile up between two reads.
    ASSERT_TRUE(Eventually([&] {
        Pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(SyncTask::PASS_MS));
        return m_task->IsSynchronized();
    }, 30000)) << "stage " << m_task->GetStage();
    EXPECT_EQ(log.Count("receive full"), 0u) << log.All();

    for (int type : {0, 5, 1}) {
        SCOPED_TRACE(type);
        BankInfo info;
        int banks = 0;
        for (int i = 0; m_task->CopyBankInfo(type, i, info); ++i, ++banks) {
            PresetHeader header;
            EXPECT_EQ(info.GetPresetCount(), 128);
            EXPECT_TRUE(m_task->GetPresetHeader(type, info.GetNumber(), 127, header)) << "bank " << info.GetNumber();
            EXPECT_FALSE(m_task->GetPresetHeader(type, info.GetNumber(), 128, header));
        }
        EXPECT_EQ(banks, 3);
    }
    m_sim.Settle();
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "F 1:1+32 len=58"}), 1);
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "F 1:97+32 len=58"}), 1);
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "F 1:1+128"}), 0);
    EXPECT_TRUE(Eventually([&] {
        Pass();
        m_sim.Settle();
        return m_sim.CountLog({"EV", "midi", "J "}) >= 1;
    }, 5000));
}

}  // namespace SyncTaskPresetTestLocal
