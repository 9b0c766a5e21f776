// The Egret task step by step on the manual clock: the loudness-log download into its text log
// (against tests/sim/loudness_log_text.py), the sizes and faults it refuses, its meter words and
// selection, the card's store answers and the engine headers without a search word.
#include "platform/posix/TickClock.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "units/gannet_egret/EgretSyncTask.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace EgretSyncTaskTestLocal {

namespace {

using namespace sysexkit;

constexpr uint8_t EGRET = 0x5B;
// The type number under which the log travels: block 0 is its header, and the values follow from
// block 1.
constexpr uint8_t LOG = 126;
constexpr int64_t END = 1700000000;   // the wall clock when the header comes
constexpr uint32_t SERIAL = 0x5B0007;

// A missing file gives empty bytes, just as an empty file does; where the difference matters, the
// tests ask Exists.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Writes little-endian and doesn't check bounds, so `b` must already reach to at + 4. The cast to
// unsigned comes before the shift: -231 is 0xFFFFFF19 and is stored as 19 FF FF FF.
void PutInt(Bytes& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Writes no closing zero; the text ends only because the block was zeroed before. The caller keeps
// the text inside `b`.
void PutText(Bytes& b, size_t at, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        b[at + i] = static_cast<uint8_t>(text[i]);
}

// The unit's log header: its fields as the frame's header has them behind the block count.
struct LogHeader {
    // The defaults fit together: 700 bytes are 350 two-byte values, and two blocks hold 1024
    // bytes. A case that changes one of the two numbers has to mind the other.
    int32_t blocks = 2;
    int32_t length = 700;
    int32_t firmware = 0x0133;
    bool clock = false;
    std::string maxMode = "S3s";
    // The header takes a whole 512-byte block on the wire, though only its first 120 bytes go to
    // the converter. Loudness values are in tenths: the -187 at offset 12 appears in the text as
    // -18.7.
    Bytes Block() const
    {
        Bytes b(512, 0);
        PutInt(b, 0, blocks);
        PutInt(b, 4, length);
        PutInt(b, 8, -231);
        PutInt(b, 12, -187);
        PutInt(b, 16, 64);
        PutInt(b, 20, -12);
        PutInt(b, 24, clock ? 1 : 0);
        PutInt(b, 28, firmware);
        PutText(b, 32, "Evening News");
        PutInt(b, 76, 1);
        PutText(b, 80, "U2:07");
        PutText(b, 112, maxMode);
        return b;
    }
};

// `count` values in tenths of LUFS around -23 LUFS (-25.5 first, -23.5 among them), little-endian.
Bytes Values(int count)
{
    Bytes b;
    for (int i = 0; i < count; ++i) {
        // The first value is -235 + 0 - 20 = -255, stored as 01 FF. Plain -235 first comes at i =
        // 41, where 287 % 41 is 0 and 41 is no multiple of 3. The values stay between -255 and
        // -195, so each prints with five characters.
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(-235 + (i * 7) % 41 - 20 * (i % 3 == 0)));
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}

class EgretSyncTaskTest : public ::testing::Test {
protected:
    EgretSyncTaskTest() : task(&ball)
    {
        // Two clocks are at work: the calendar, fixed here, gives the stamps in the text, while
        // the manual clock drives the timeouts. Advancing one leaves the other where it is.
        task.SetCalendar([] { return END; });
        ball.SetPortConnection(-1, "Sim1_Egret_1", SERIAL);
    }
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // The value is copied before setenv, which may make the pointer from getenv invalid.
        // m_hadTz keeps an unset TZ apart from an empty one, so that TearDown restores the right
        // one of the two.
        m_tz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        // The zone belongs to the whole process. It has to be UTC here because the converter is
        // called with --tz UTC and the two texts are compared byte for byte.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void Feed(const Bytes& m) { task.Feed(ForModel(m, EGRET)); }
    void Step()
    {
        // The key is held over both calls, so the time that is set belongs to the pass that uses
        // it. Time stands still between steps unless a test advances the clock.
        Mutex::Key key(task.GetMutex());
        task.SetNow(clock.Milliseconds());
        task.SyncStep();
    }
    // Edit presets of zeros on the loudness algorithm, one factory engine bank of one preset.
    void Synchronise()
    {
        // Starts the synchronisation and plays the unit's answers in order: edit presets, banks,
        // then the one preset's header. The tables call it again for each case, so that a case
        // does not build on the state the last one left.
        task.RequestResync();
        Step();
        Feed(PresetData(0, 0, Bytes(496, 0)));
        Bytes engine(512, 0);
        engine[113] = 2;
        Feed(PresetData(1, 0, engine));
        for (const Bytes& m : {NoBank(0, 0), NoBank(0, 32), NoBank(0, 64), BankAnswer(1, 0, "Factory", 1),
                               NoBank(1, 1), NoBank(1, 32), NoBank(1, 64)})
            Feed(m);
        Feed(Header(1, 1, "P", "", 144));
        Step();
        // What the synchronisation sent is dropped, so that a test finds only the messages it
        // caused itself.
        task.sent.clear();
    }
    // The page's start of a download into `path`, taken by the next pass.
    void StartLog(const std::string& path)
    {
        task.GetTransfer().StartReceiveToFile(LOG, 0, 1, path.c_str(), false);
        Step();
    }
    // The header block, then `data` in 512-byte blocks numbered from 1, the last padded.
    void SendLog(const LogHeader& h, const Bytes& data)
    {
        Feed(PresetData(LOG, 0, h.Block()));
        // Blocks are fed one after another without looking at what the task asks for. Empty data
        // feeds the header alone.
        for (size_t at = 0, n = 1; at < data.size(); at += 512, ++n) {
            Bytes block(data.begin() + static_cast<std::ptrdiff_t>(at),
                        data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + 512)));
            block.resize(512, 0);
            Feed(PresetData(LOG, static_cast<int>(n), block));
        }
    }
    // What the independent converter writes for the header and data bytes.
    Bytes Oracle(const LogHeader& h, const Bytes& data)
    {
        const std::string bin = dir.File("oracle.bin"), out = dir.File("oracle.txt");
        Bytes all = h.Block();
        // The converter gets the header cut to 120 bytes, followed by the values without padding.
        // The nine letters of "Shortterm" start at 112 and run one past this cut, so its file
        // holds only "Shortter".
        all.resize(120);
        all.insert(all.end(), data.begin(), data.end());
        // The stream is a temporary and closes at the end of this statement; the bytes are
        // therefore in the file before the converter opens it.
        std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(all.data()),
                                                    static_cast<std::streamsize>(all.size()));
        const std::string script = (testpaths::SourceDir() / "tests/sim/loudness_log_text.py").string();
        const std::string command = "/usr/bin/python3 -B '" + script + "' egret '" + bin + "' '" + out + "' --serial "
                                    + std::to_string(SERIAL) + " --end " + std::to_string(END) + " --tz UTC";
        // EXPECT and not ASSERT, since the function returns a value. After a failure the caller
        // goes on to compare with whatever file there is, perhaps an empty one.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadFile(out);
    }

    // The order of the members matters: the manual clock and the ball exist before the task, which
    // is constructed with the ball's address, and they are destroyed after it.
    ScopedManualClock clock;
    testpaths::TempDir dir;
    UnitBall ball;
    Recording<EgretSyncTask> task;

private:
    std::string m_tz;
    bool m_hadTz = false;
};

TEST_F(EgretSyncTaskTest, ALogBecomesItsTextLog)
{
    // `values` must be half of `length`. In the last case 1026 = 2 * 512 + 2, so the third block
    // contributes a single value, the 513th.
    const struct { const char* name; LogHeader header; int values; } cases[] = {
        {"two blocks of 700 bytes", {}, 350},
        {"a clock interruption and a long label", {.clock = true, .maxMode = "Shortterm"}, 350},
        {"firmware 50: the short header", {.blocks = 1, .length = 20, .firmware = 50}, 10},
        {"the length ends in the last block's first byte pair", {.blocks = 3, .length = 1026}, 513},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Synchronise();
        const std::string path = dir.File(std::string("Egret ") + c.name + ".txt");
        StartLog(path);
        EXPECT_EQ(task.TakeSent(), "E");
        const Bytes data = Values(c.values);
        Bytes padded = data;
        // The rest of the last block is filled with 0x55, not zeros: with 700 bytes in two blocks,
        // 324 bytes of filling follow. If the task read past the length, extra rows would appear
        // that the converter's text does not have.
        padded.resize(static_cast<size_t>(c.header.blocks) * 512, 0x55);
        SendLog(c.header, padded);
        EXPECT_FALSE(task.GetTransfer().IsActive());
        ASSERT_EQ(task.GetTransfer().GetProgress(), 100) << task.GetTransfer().GetUploadErrorText();
        const Bytes text = ReadFile(path);
        EXPECT_EQ(std::string(text.begin(), text.end()), [&] {
            const Bytes o = Oracle(c.header, data);
            return std::string(o.begin(), o.end());
        }());
        const std::string s(text.begin(), text.end());
        size_t lines = 0;
        // The table starts after the first blank line behind its heading; the 4 skips the two line
        // ends. From there each row has one line end, so counting them counts the values.
        const size_t table = s.find("\r\n\r\n", s.find("Shortterm Loudness")) + 4;
        for (size_t at = table; (at = s.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(lines, static_cast<size_t>(c.values));
        EXPECT_FALSE(Exists(path + ".tmp"));
    }
}

TEST_F(EgretSyncTaskTest, TheFirstValueIsStampedItsLengthBeforeTheHeader)
{
    Synchronise();
    const std::string path = dir.File("log.txt");
    StartLog(path);
    SendLog({}, Values(350));
    const Bytes text = ReadFile(path);
    const std::string s(text.begin(), text.end());
    // 1700000000 is 2023-11-14 22:13:20 UTC; 350 s before it.
    EXPECT_NE(s.find("# Start time:\t2023-11-14\t22:07:30\r\n# End time:  \t2023-11-14\t22:13:20\r\n"), std::string::npos);
    EXPECT_NE(s.find("\r\n\r\n2023-11-14\t22:07:30\t-25.5\r\n"), std::string::npos);
    EXPECT_NE(s.find("# Loudness Max S3s:    \t-18.7\t LUFS"), std::string::npos) << "four blanks after a 3-letter label";
    // The value -235 from Values(), which first comes at index 41, checks a row within the table
    // as well as its first one.
    EXPECT_NE(s.find("\t-23.5\r\n"), std::string::npos);
}

TEST_F(EgretSyncTaskTest, AHeaderWithoutBlocksEndsTheDownloadWithoutText)
{
    Synchronise();
    const std::string path = dir.File("empty.txt");
    StartLog(path);
    SendLog({.blocks = 0, .length = 0}, {});
    EXPECT_FALSE(task.GetTransfer().IsActive());
    // An empty log is a success: the progress is 100, not the -1 of a failure, though no file is
    // made.
    EXPECT_EQ(task.GetTransfer().GetProgress(), 100);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST_F(EgretSyncTaskTest, ABadHeaderOrBlockEndsTheDownloadWithItsText)
{
    const struct { const char* name; LogHeader header; bool spoilBlock; const char* text; } cases[] = {
        {"block count 0xFFFF", {.blocks = 0x1FFFF, .length = 0}, false, "Invalid data size received"},
        {"a length the blocks cannot hold", {.blocks = 1, .length = 513}, false, "Invalid data size received"},
        {"a negative length", {.blocks = 1, .length = -2}, false, "Invalid data size received"},
        {"a spoilt block", {}, true, "Invalid data received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Synchronise();
        const std::string path = dir.File("bad.txt");
        StartLog(path);
        Feed(PresetData(LOG, 0, c.header.Block()));
        if (c.spoilBlock) {
            Bytes bad = PresetData(LOG, 1, Bytes(512, 1));
            // One flipped bit in the byte before the frame's last; its length and its end stay as
            // they were. The header before it was good, so it is the block that ends the download.
            bad[bad.size() - 2] ^= 1;
            Feed(bad);
        }
        EXPECT_FALSE(task.GetTransfer().IsActive());
        EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
        EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(Exists(path + ".tmp"));
    }
}

TEST_F(EgretSyncTaskTest, ASilentUnitEndsTheDownloadAfterTenSeconds)
{
    Synchronise();
    const std::string path = dir.File("slow.txt");
    StartLog(path);
    Feed(PresetData(LOG, 0, LogHeader{}.Block()));
    // One of the two announced blocks arrives, so the transfer is under way and waiting when the
    // unit falls silent.
    Feed(PresetData(LOG, 1, Bytes(512, 0)));
    // The limit itself still counts as in time: after exactly 10000 ms the transfer is active, and
    // one millisecond more ends it. The part already received leaves no file.
    clock.Advance(10000);
    Step();
    EXPECT_TRUE(task.GetTransfer().IsActive());
    clock.Advance(1);
    Step();
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Data transmission timed out");
    EXPECT_FALSE(Exists(path));
}

// A header is the log download's alone: in a bank download it would count as a preset and close it.
TEST_F(EgretSyncTaskTest, AHeaderDuringABankDownloadChangesNothing)
{
    Synchronise();
    const std::string path = dir.File("bank.syx");
    task.GetTransfer().StartReceiveToFile(1, 1, 2, path.c_str(), true);
    Step();
    // The header announces no blocks, which would end a log download at once; here the transfer
    // must stay active.
    Feed(PresetData(LOG, 0, LogHeader{.blocks = 0, .length = 0}.Block()));
    EXPECT_TRUE(task.GetTransfer().IsActive());
    Feed(PresetData(1, 1, Bytes(512, 0)));
    Feed(PresetData(1, 2, Bytes(512, 0)));
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetProgress(), 100);
    // The file holds the two messages as they came, frame included, so its size is that of two
    // whole messages and not 2 * 512.
    EXPECT_EQ(ReadFile(path).size(), 2 * PresetData(1, 1, Bytes(512, 0)).size());
}

TEST_F(EgretSyncTaskTest, AFullDiskFailsTheDownload)
{
    Synchronise();
    const std::string path = dir.File("full.txt");
    StartLog(path);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error that the task can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised again without privileges. A row takes 27
    // bytes, so 350 rows need 9450 and cannot fit into 1000.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SendLog({}, Values(350));
    // The limit holds for the whole process, so it is put back before the checks.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Could not write to file");
    EXPECT_FALSE(Exists(path));
}

TEST_F(EgretSyncTaskTest, TheEnginePageAsksForTheLoudnessWordsAtOnce)
{
    Synchronise();
    // Collects byte 9 of each 'J' message sent since the last call and then empties the list, so
    // every check sees only the steps between.
    auto selections = [&] {
        std::string s;
        for (const Bytes& m : task.sent)
            if (m.size() > 9 && m[6] == 'J')
                s += std::to_string(m[9]) + " ";
        task.sent.clear();
        return s;
    };
    clock.Advance(801);
    Step();
    EXPECT_NE(selections().find('1'), std::string::npos);
    task.AddMeterUser(0, true);
    clock.Advance(10);
    Step();
    EXPECT_EQ(selections(), "") << "the monitor changes nothing";
    task.AddMeterUser(1, true);
    clock.Advance(10);
    Step();
    EXPECT_EQ(selections(), "2 ");
    task.AddMeterUser(1, false);
    // The count must stop at none: 1, 0, 0, and the next user makes it 1 again. If it fell to -1,
    // that user would only bring it back to 0 and the selection would stay at 1.
    task.AddMeterUser(1, false);   // not below none
    clock.Advance(10);
    Step();
    EXPECT_EQ(selections(), "1 ");
    task.AddMeterUser(1, true);
    clock.Advance(10);
    Step();
    EXPECT_EQ(selections(), "2 ");
}

TEST_F(EgretSyncTaskTest, MeterWordsShareFortyPositions)
{
    Synchronise();
    // Read before anything is fed, so the test need not assume what the level starts with.
    const int32_t untouched = task.GetMeterValue(0, 3);
    // A type 2 item from 4 on lands at position item - 4: item 20 at 16, item 43 at 39. Kind 1
    // reads a position directly, kind 2 starts two further on, so its index 14 is position 16 too.
    // Item 2 is a level and is read with kind 0.
    Feed(Meters(2, {{20, 2000}, {7, 55}, {43, -40}, {2, 18}}));
    Feed(Meters(0, {{0, 12, true}, {1, 100}, {4, 3}, {7, 99}}));
    Feed(Meters(1, {{3, 20}}));
    const struct { int kind, index; int32_t value; } cases[] = {
        {2, 14, 2000}, {1, 16, 2000}, {2, 1, 55}, {1, 3, 55}, {2, 37, -40}, {1, 39, -40},
        {0, 2, 18}, {0, 0, 12}, {3, 0, 2000}, {1, 0, 3}, {4, 0, 2000},
        {0, 1, 24},            // levels end at 24
        {2, 3, 0},             // type 0 item 7: not a loudness word
        {0, 3, untouched},     // type 1 does not count
        {1, 40, 0}, {2, 38, 0}, {7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        EXPECT_EQ(task.GetMeterValue(c.kind, c.index), c.value);
    }
}

TEST_F(EgretSyncTaskTest, TheCardsStoreAnswersEndADumpWithTheirText)
{
    const struct { uint8_t result; const char* text; } cases[] = {
        {2, "Card not ready"}, {6, "Card not present"}, {9, "Card battery bad"}, {50, "Card write protected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Synchronise();
        const std::string path = dir.File("DumpFile.bin");
        // 1300 bytes need three blocks, so more remains to be sent when the first block's answer
        // comes, and an empty list afterwards shows that the dump stopped.
        std::ofstream(path, std::ios::binary) << std::string(1300, 'x');
        task.GetTransfer().StartSendFromFile(127, path.c_str(), 1, 2048, true);
        Step();
        task.sent.clear();
        Feed(PresetResult(127, 1, 1, 1, c.result));
        EXPECT_FALSE(task.GetTransfer().IsActive());
        EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
        EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_TRUE(task.sent.empty()) << task.TakeSent();
    }
    // Any other result is no fault: the next block goes.
    Synchronise();
    // The file is still there from the loop above, which wrote it under the same name.
    const std::string path = dir.File("DumpFile.bin");
    task.GetTransfer().StartSendFromFile(127, path.c_str(), 1, 2048, true);
    Step();
    task.sent.clear();
    Feed(PresetResult(127, 1, 1, 1, 3));
    EXPECT_TRUE(task.GetTransfer().IsActive());
    ASSERT_EQ(task.sent.size(), 1u);
    EXPECT_EQ(task.sent[0][6], 0x20);
    // The block number is split into two seven-bit halves, the high one first; block 2 is 0 and 2.
    EXPECT_EQ(task.sent[0][8] << 7 | task.sent[0][9], 2);
}

TEST_F(EgretSyncTaskTest, ValuesAndHeadersAreTheEgrets)
{
    Synchronise();
    Bytes system(496, 0);
    // Parameter values are big-endian, unlike the log's numbers: 01 02 reads as 0x0102. The
    // neighbour must stay 0.
    system[186] = 0x01;
    system[187] = 0x02;
    Feed(PresetData(0, 0, system));
    EXPECT_EQ(task.GetParamValueLocked(0, 2, 5), 0x0102);
    EXPECT_EQ(task.GetParamValueLocked(0, 2, 6), 0);
    EXPECT_EQ(task.GetPresetImageIndex(0, 127), 3);
    EXPECT_EQ(task.GetPresetImageIndex(1, 2), 6);
    EXPECT_EQ(task.GetPresetImageIndex(0, 3), -1);

    // A long engine header gives its comment and category, never a search word.
    Bytes d = {1};
    Put14(d, 1);
    Put14(d, 0);
    Put14(d, 144);
    Bytes text(144, 0);
    text[0] = 'N';
    text[32] = 'C';
    text[113] = 2;
    // These two bytes are not zero on purpose: a search word taken from the header would show,
    // while the checks below want 0.
    text[126] = 0x81;
    text[129] = 0x05;
    // The text has to be packed before it is framed, since a SysEx data byte must stay below 0x80
    // and 0x81 does not.
    const Bytes p = Packed(text);
    d.insert(d.end(), p.begin(), p.end());
    Feed(Frame(0x21, d, EGRET));
    Mutex::Key key(task.GetMutex());
    ASSERT_EQ(task.GetDirectory(1).size(), 1u);
    const PresetHeader& h = task.GetDirectory(1)[0].GetHeaders()[0];
    EXPECT_EQ(h.GetName(), "N");
    EXPECT_EQ(h.GetInfo(), "C");
    EXPECT_EQ(h.GetCategory(), 2);
    EXPECT_EQ(h.GetCategoryWord(), 0u);
}

// A software image: the header (version at 24 and 25, length and code big-endian at 26 and 30),
// then counting bytes, the file cut or padded to `size`.
Bytes Wiz(uint8_t major, uint8_t minor, uint32_t length, uint32_t code, size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint8_t head[10] = {major,
                              minor,
                              static_cast<uint8_t>(length >> 24),
                              static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length),
                              static_cast<uint8_t>(code >> 24),
                              static_cast<uint8_t>(code >> 16),
                              static_cast<uint8_t>(code >> 8),
                              static_cast<uint8_t>(code)};
    // The second condition keeps the header inside a short file; with size 0 nothing is written. A
    // length of 1000 is stored as 00 00 03 E8 from byte 26.
    for (size_t i = 0; i < 10 && 24 + i < size; ++i)
        b[24 + i] = head[i];
    return b;
}

// The image goes from its first byte in as many blocks as its application length fills, each after
// the unit stored the one before; what the header or the file's size rules out sends nothing.
TEST_F(EgretSyncTaskTest, ASoftwareImageGoesInTheBlocksItsLengthCounts)
{
    constexpr uint32_t CODE = 0x23456789;
    // The block count is the length divided by 512, rounded up: 1000 gives 2, and 1048577 gives
    // 2049, one more than the card's 2048. The log line tells how far a start came: an empty file,
    // a cut header or a wrong code ends it before the line, a wrong length after it.
    const struct {
        const char* name;
        uint8_t minor;
        uint32_t length;
        uint32_t code;
        size_t size;
        int blocks;        // sent and stored; 0: refused
        const char* text;  // the transfer's text when refused
        const char* log;   // the header's log line, when it has one
    } cases[] = {
        {"length 1000 in 1044 bytes", 5, 1000, CODE, 1044, 2, "",
         "StreamWizFile: applVersion:1.5 applLength:1000 presetCount:2 applCode:23456789"},
        {"length 2048 in 2092 bytes: the last 44 stay", 0, 2048, CODE, 2092, 4, "",
         "StreamWizFile: applVersion:1.0 applLength:2048 presetCount:4 applCode:23456789"},
        {"a code one below", 5, 1000, 0x23456788, 1044, 0, "Illegal software image", nullptr},
        {"a file shorter than its length", 5, 2048, CODE, 1500, 0, "Invalid file size",
         "StreamWizFile: applVersion:1.5 applLength:2048 presetCount:4 applCode:23456789"},
        {"no application", 5, 0, CODE, 44, 0, "Invalid file size",
         "StreamWizFile: applVersion:1.5 applLength:0 presetCount:0 applCode:23456789"},
        {"longer than the card", 5, 2048 * 512 + 1, CODE, 2048 * 512 + 45, 0, "Invalid file size",
         "StreamWizFile: applVersion:1.5 applLength:1048577 presetCount:2049 applCode:23456789"},
        {"a header cut short", 5, 1000, CODE, 43, 0, "Could not read from file", nullptr},
        {"an empty file", 5, 1000, CODE, 0, 0, "Invalid file size", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Synchronise();
        // A new capture for each case, so that the counts below cover this case's lines alone.
        SysLogCapture log;
        const Bytes file = Wiz(1, c.minor, c.length, c.code, c.size);
        const std::string path = dir.File("Egret.wiz");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        task.StreamWizFile(127, path.c_str(), 1, 0, true);
        Step();
        int stored = 0;
        // The bound of ten ends the loop if the transfer should never finish; the longest case
        // needs four blocks.
        while (task.GetTransfer().IsActive() && stored < 10) {
            int number = 0;
            Bytes block;
            // Other messages may be among those sent; SentRawBlock gives empty bytes for them, and
            // the first real block is taken.
            for (const Bytes& m : task.sent)
                if (!(block = SentRawBlock(m, number)).empty())
                    break;
            task.sent.clear();
            ASSERT_EQ(number, stored + 1);
            const size_t from = static_cast<size_t>(stored) * 512;
            const size_t taken = std::min<size_t>(512, file.size() - from);
            EXPECT_TRUE(std::equal(block.begin(), block.begin() + static_cast<long>(taken),
                                   file.begin() + static_cast<long>(from)));
            // Result 0 reports the block as stored; the next turn of the loop then expects the
            // block after it.
            Feed(PresetResult(127, number, 1, 1, 0));
            ++stored;
        }
        EXPECT_FALSE(task.GetTransfer().IsActive());
        EXPECT_EQ(stored, c.blocks);
        EXPECT_EQ(task.GetTransfer().GetProgress(), c.blocks > 0 ? 100 : -1);
        if (c.blocks == 0)
            EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_EQ(log.Count("StreamWizFile:"), c.log ? 1u : 0u);
        if (c.log)
            EXPECT_EQ(log.Count(c.log), 1u) << log.All();
    }
    // A missing file, and a start while a transfer runs, which is left alone.
    task.StreamWizFile(127, dir.File("none.wiz").c_str(), 1, 0, true);
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Could not open file");
    const std::string path = dir.File("Egret.wiz");
    const Bytes file = Wiz(1, 5, 1000, CODE, 1044);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    Synchronise();
    task.StreamWizFile(127, path.c_str(), 1, 0, true);
    // The second start names a missing file, so had it been taken up, the transfer would have
    // failed. The count of 2 is still that of the first image.
    task.StreamWizFile(127, dir.File("none.wiz").c_str(), 1, 0, true);
    EXPECT_TRUE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetCount(), 2);
}

// The card's answer ends an image's dump as it ends any dump.
TEST_F(EgretSyncTaskTest, CardNotPresentEndsAnImage)
{
    Synchronise();
    const std::string path = dir.File("Egret.wiz");
    // A length of 4000 makes eight blocks, so the refusal of the second comes well before the end.
    const Bytes file = Wiz(1, 5, 4000, 0x23456789, 4044);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    task.StreamWizFile(127, path.c_str(), 1, 0, true);
    Step();
    Feed(PresetResult(127, 1, 1, 1, 0));
    // Cleared between the two answers, because the first one lets block 2 go; only what follows
    // the refusal is to be checked.
    task.sent.clear();
    Feed(PresetResult(127, 2, 1, 1, 6));
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Card not present");
    EXPECT_TRUE(task.sent.empty()) << task.TakeSent();
}

}  // namespace

}  // namespace EgretSyncTaskTestLocal
