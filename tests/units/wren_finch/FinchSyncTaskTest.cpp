// The Finch task step by step on the manual clock: its images with the algorithm's group, its
// stages and headers, the preset and media results it takes, its meters, and the binary files it
// moves in kind-127 blocks.
#include "platform/posix/TickClock.h"
#include "tests/support/TestPaths.h"
#include "tests/units/sysex_common/SysExUnitKit.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace FinchSyncTaskTestLocal {

namespace {

using namespace sysexkit;

// The model byte of the unit's messages, seen as the sixth byte, 51, in the requests expected
// below.
constexpr uint8_t FINCH = 0x51;
// The preset kind under which 512-byte blocks of a binary file travel; it appears as 7F in the
// messages.
constexpr uint8_t RAW = 127;

// Each byte tells its place: offset n holds n + 1, wrapping after 255, so a word read as 0x9192
// starts at offset 144 or 400.
Bytes Counting(size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// A header of `length` text bytes with the name, comment, category byte and search word in place.
Bytes SearchHeader(int number, int length, const std::string& comment, uint8_t category, uint32_t word)
{
    Bytes d = {1};
    Put14(d, number);
    Put14(d, 0);
    Put14(d, length);
    Bytes text(static_cast<size_t>(length), 0);
    text[0] = 'N';
    // The comment starts at byte 32 and is cut at the header's end, which leaves 64 bytes of it in
    // a 96-byte header.
    for (size_t i = 0; i < comment.size() && 32 + i < text.size(); ++i)
        text[32 + i] = static_cast<uint8_t>(comment[i]);
    // The word's last byte is at 129, so a header needs at least 130 bytes to hold it. A shorter
    // one goes out without category and word. The word is stored highest byte first.
    if (length > 129) {
        text[113] = category;
        for (int i = 0; i < 4; ++i)
            text[126 + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (24 - 8 * i));
    }
    // The text can hold bytes above 127, so it is packed before it goes into the message.
    const Bytes p = Packed(text);
    d.insert(d.end(), p.begin(), p.end());
    return Frame(0x21, d, FINCH);
}

// Runs the task without starting its thread: messages go in through Feed, time moves with the
// manual clock, and what the task sends is collected in `sent`. Nothing happens between two calls,
// so each step can be checked exactly.
class FinchSyncTaskTest : public ::testing::Test {
protected:
    FinchSyncTaskTest() : task(&ball) {}

    void Feed(const Bytes& m) { task.Feed(ForModel(m, FINCH)); }
    // One pass of the task at the clock's present time. Moving the clock has no effect on the task
    // until the next Step.
    void Step()
    {
        Mutex::Key key(task.GetMutex());
        task.SetNow(clock.Milliseconds());
        task.SyncStep();
    }
    int Stage()
    {
        Mutex::Key key(task.GetMutex());
        return task.GetRequestStage();
    }
    int32_t Value(uint8_t type, uint8_t group, int32_t id) { return task.GetParamValueLocked(type, group, id); }
    // Edit presets of zeros, one factory and one user engine bank of `count` presets, headers answered.
    void Synchronise(int count = 2)
    {
        task.RequestResync();
        Step();
        Feed(PresetData(0, 0, Bytes(496, 0)));
        Feed(PresetData(1, 0, Bytes(512, 0)));
        for (const Bytes& m : {NoBank(0, 0), NoBank(0, 32), NoBank(0, 64), BankAnswer(1, 0, "Factory", count),
                               NoBank(1, 1), NoBank(1, 32), NoBank(1, 64)})
            Feed(m);
        for (int n = 1; n <= count; ++n)
            Feed(Header(1, n, "P", "", 144));
        task.sent.clear();
    }
    // Kinds of the requests for (0, 127, 66) and meters among what was sent since the last call.
    std::string Polls()
    {
        std::string s;
        for (const Bytes& m : task.sent) {
            // Byte 6 is the command, byte 8 the group and byte 10 the low part of the id; 0x42 is
            // 66. The size is tested first, as `sent` also holds shorter messages.
            if (m.size() > 10 && m[6] == 'G' && m[8] == 127 && m[10] == 0x42)
                s += s.empty() ? "66" : " 66";
            if (m.size() > 6 && m[6] == 'J')
                s += s.empty() ? "J" : " J";
        }
        // Emptied here so that the next call reports only newer polls.
        task.sent.clear();
        return s;
    }

    ScopedManualClock clock;
    testpaths::TempDir dir;
    // Declared before the task, which keeps a pointer to it: members are destroyed in reverse, so
    // the ball outlives the task.
    UnitBall ball;
    Recording<FinchSyncTask> task;
};

// The engine image has one area, from byte 144, whose group number is the running algorithm. A
// change of algorithm must move the same bytes to another group and leave the old group without
// values.
TEST_F(FinchSyncTaskTest, TheEngineGroupFollowsTheAlgorithm)
{
    Bytes engine = Counting(512);
    // Bytes 112 and 113 hold the algorithm, which is id 32 of group 0; here it is 6.
    engine[112] = 0;
    engine[113] = 6;
    Feed(PresetData(0, 0, Counting(496)));
    Feed(PresetData(1, 0, engine));
    // The values give the offsets away. Group 6 starts at byte 144, and its id 183 lies at 144 + 2
    // * 183 = 510, where Counting wraps from 0xFF to 0x00. Id 34 reads 0x7374 from byte 114, right
    // behind the algorithm, since id 33 has no place in the image. Ids or groups without a place
    // read 0.
    const struct { const char* name; uint8_t type, group; int32_t id, value; } cases[] = {
        {"algorithm", 1, 0, 32, 6},
        {"its group's first word, signed", 1, 6, 0, static_cast<int16_t>(0x9192)},
        {"its group's last word", 1, 6, 183, static_cast<int16_t>(0xFF00)},
        {"another algorithm's group", 1, 5, 0, 0},
        {"a fader assignment", 1, 0, 34, 0x7374},
        {"a search byte", 1, 0, 40, 127},
        {"no id 33", 1, 0, 33, 0},
        {"system group 2 ends at 16", 0, 2, 16, 0x9192},
        {"and not further", 0, 2, 17, 0},
        {"system group 3", 0, 3, 12, 0xC9CA},
        {"the program map's last word", 0, 4, 127, 0xEFF0},
        {"a character", 0, 1, 63, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Value(c.type, c.group, c.id), c.value);
    }
    // The algorithm's area keeps index 8 whichever group it stands for, and -1 means the group is
    // not in the images at present.
    const struct { uint8_t type, group; int map; } maps[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 4, 4}, {0, 127, 5}, {1, 0, 6}, {1, 1, 7}, {1, 6, 8}, {1, 5, -1}, {0, 5, -1},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(std::to_string(m.type) + "," + std::to_string(m.group));
        EXPECT_EQ(task.GetPresetImageIndex(m.type, m.group), m.map);
    }

    // The same image with algorithm 5: index 8 now answers to group 5, and group 6 is gone.
    engine[113] = 5;
    Feed(PresetData(1, 0, engine));
    EXPECT_EQ(task.GetPresetImageIndex(1, 5), 8);
    EXPECT_EQ(task.GetPresetImageIndex(1, 6), -1);
    EXPECT_EQ(Value(1, 5, 0), static_cast<int16_t>(0x9192));
    EXPECT_EQ(Value(1, 6, 0), 0);
    {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(1, 6, 0, 9);   // not the running algorithm: not stored
        task.SetParamValue(1, 5, 1, -300);
    }
    EXPECT_EQ(Value(1, 5, 1), -300);
    // Id 1 of group 5 lies at byte 146. The test's buffer keeps Counting's 0x93 there, as -300
    // went into the task's own copy.
    EXPECT_EQ(engine[146], 0x93);
}

// Algorithms 0 and 1 name no group of their own: the engine's general and character groups stay theirs.
TEST_F(FinchSyncTaskTest, AnAlgorithmBelowTwoLeavesTheNamedGroupsAlone)
{
    // If the area from byte 144 were taken for group 0 or 1 here, their ids would read from there:
    // id 0 of group 0 would be 0x9192 and not 1.
    for (const int algorithm : {0, 1}) {
        SCOPED_TRACE(algorithm);
        Bytes engine = Counting(512);
        engine[112] = 0;
        engine[113] = static_cast<uint8_t>(algorithm);
        Feed(PresetData(1, 0, engine));
        const struct { uint8_t group; int32_t id, value; } cases[] = {
            {0, 32, algorithm}, {0, 0, 1}, {0, 34, 0x7374}, {1, 0, 33},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.id));
            // Starts at -1 and is read with PeekParamValue, whose result tells a missing value
            // from a real 0; algorithm 0 is expected to read as 0.
            int32_t value = -1;
            ASSERT_TRUE(task.PeekParamValue(1, c.group, c.id, value));
            EXPECT_EQ(value, c.value);
        }
    }
}

// Group 127 takes ids up to 66: the 1 sent for id 67 is not kept and reads as 0. Negative values
// must come back with their sign.
TEST_F(FinchSyncTaskTest, UnitValuesEndAtSixtySix)
{
    const struct { int32_t id, value, readBack; } cases[] = {
        {0, -5, -5}, {32, -300, -300}, {66, 0, 0}, {67, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Feed(ParamValue(0, 127, c.id, c.value));
        EXPECT_EQ(Value(0, 127, c.id), c.readBack);
    }
}

TEST_F(FinchSyncTaskTest, StagesAskThirtyThreeValuesThreeBankRangesAndLongEngineHeaders)
{
    task.RequestResync();
    Step();
    ASSERT_FALSE(task.sent.empty());
    // After the command byte 47 come type 0, group 7F, the first id 0 and the count 0x21 = 33.
    EXPECT_EQ(Hex(task.sent[0]), "F0 00 3C 21 00 51 47 00 7F 00 00 00 21 F7");
    Feed(PresetData(0, 0, Bytes(496, 0)));
    Feed(PresetData(1, 0, Bytes(512, 0)));
    task.sent.clear();
    for (const Bytes& m : {BankAnswer(0, 0, "S", 1), NoBank(0, 1), NoBank(0, 32), BankAnswer(0, 64, "Card", 1),
                           NoBank(0, 65)})
        Feed(m);
    std::vector<int> asked;
    for (const Bytes& m : task.sent)
        if (m[6] == 'I')
            asked.push_back(m[8]);
    // Byte 8 of an 'I' request is the bank. Bank 0 was asked before `sent` was emptied. It exists,
    // so 1 follows; 1 is missing, so the next range starts at 32, then 64. Bank 64 exists, so 65
    // follows, and the final 0 is the engine's first bank.
    EXPECT_EQ(asked, (std::vector<int>{1, 32, 64, 65, 0}));
    EXPECT_EQ(Stage(), 3);
    for (const Bytes& m : {BankAnswer(1, 0, "E", 1), NoBank(1, 1), NoBank(1, 32), NoBank(1, 64)})
        Feed(m);
    // Stage 4 asked system bank 0's header with 96 bytes; its answer moves on to the engine's, 144.
    task.sent.clear();
    Feed(Header(0, 1, "Sys"));
    // The first preset of card bank 64 is 64 * 128 + 1 = 8193. Both system headers must be in
    // before the engine's are asked.
    Feed(Header(0, 64 * 128 + 1, "Card"));
    ASSERT_FALSE(task.sent.empty());
    // Numbers travel as two 7-bit bytes: the closing 01 10 is 128 + 16 = 144, the length of an
    // engine header.
    EXPECT_EQ(Hex(task.sent.back()), "F0 00 3C 21 00 51 46 01 00 01 00 01 00 00 01 10 F7");
}

// The cases run on one preset in this order: the short header must leave the comment of the long
// one before it in place, but set category and word to 0.
TEST_F(FinchSyncTaskTest, EngineHeadersTakeTheSearchFieldsOnlyWhenLong)
{
    Synchronise();
    const struct { const char* name; int length; const char* comment; uint8_t category; uint32_t word;
                   const char* info; uint8_t categoryAfter; uint32_t wordAfter; } cases[] = {
        {"long", 144, "Warm hall", 7, 0x01020304, "Warm hall", 7, 0x01020304},
        {"short keeps the comment", 96, "Other", 9, 0x05060708, "Warm hall", 0, 0},
        {"long again", 144, "Plate", 0x7F, 0x80FF0001, "Plate", 0x7F, 0x80FF0001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(SearchHeader(1, c.length, c.comment, c.category, c.word));
        // Taken after the Feed and held to the end of the pass, as `headers` and `h` point into
        // the task's directory.
        Mutex::Key key(task.GetMutex());
        ASSERT_EQ(task.GetDirectory(1).size(), 1u);
        const std::vector<PresetHeader>& headers = task.GetDirectory(1)[0].GetHeaders();
        ASSERT_EQ(headers.size(), 2u);
        const PresetHeader* h = &headers[0];
        EXPECT_EQ(h->GetName(), "N");
        EXPECT_EQ(h->GetInfo(), c.info);
        EXPECT_EQ(h->GetCategory(), c.categoryAfter);
        EXPECT_EQ(h->GetCategoryWord(), c.wordAfter);
    }
}

// A successful store is followed by a request for the stored preset's header in its kind's length,
// 144 (01 10) for engine and 96 (00 60) for system presets. A recall asks for the edit preset,
// number 0, instead. Preset 4100 is 32 * 128 + 4 and goes out as 20 04.
TEST_F(FinchSyncTaskTest, PresetResultsAskTheHeaderTheirKindHas)
{
    Synchronise();
    const struct { const char* name; Bytes result; const char* sent; } cases[] = {
        {"engine store", PresetResult(1, 130, 1, 1, 0), "F0 00 3C 21 00 51 46 01 01 02 00 01 00 00 01 10 F7"},
        {"system store", PresetResult(0, 4100, 1, 1, 0), "F0 00 3C 21 00 51 46 00 20 04 00 01 00 00 00 60 F7"},
        {"card block store", PresetResult(RAW, 3, 1, 1, 0), ""},
        {"store refused", PresetResult(1, 130, 1, 0, 5), ""},
        {"recall", PresetResult(1, 130, 0, 1, 0), "F0 00 3C 21 00 51 45 01 00 00 00 01 F7"},
        {"command 3 is not the Finch's", PresetResult(1, 130, 3, 1, 0), ""},
        {"nor 4", PresetResult(1, 130, 4, 1, 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(c.result);
        std::string sent;
        for (const Bytes& m : task.sent)
            sent += Hex(m);
        // Emptied for each case, so that an empty string means this result caused no request.
        task.sent.clear();
        EXPECT_EQ(sent, c.sent);
    }
}

// Command and result decide together: 9 restarts the stages after command 5 but not after command
// 3.
TEST_F(FinchSyncTaskTest, CardEventsRestartTheStages)
{
    const struct { uint8_t command, result; bool resync; } cases[] = {
        {5, 9, true}, {5, 10, true}, {5, 8, false}, {5, 1, false}, {6, 0, true}, {3, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.result));
        // An earlier case may have restarted the stages, so each one begins synchronised;
        // otherwise IsSynchronized would prove nothing.
        Synchronise();
        ASSERT_TRUE(task.IsSynchronized());
        Feed(MediaResult(1, c.command, 1, c.result, 100));
        EXPECT_EQ(!task.IsSynchronized(), c.resync);
    }
}

// Meters 0 to 3 are read as kind 1 and meters 4 to 7 as kind 2, counted from 0 again, so meter 7
// is index 3 of kind 2. Meter 8 has no place and index 4 stays 0. The 1500 comes back unchanged.
TEST_F(FinchSyncTaskTest, MetersTakeFourValuesAndNoClamp)
{
    Synchronise();
    Feed(Meters(0, {{0, 1500}, {3, 40}, {4, 5}, {7, 9}, {8, 11}}));
    const struct { int kind, index; int32_t value; } cases[] = {
        {1, 0, 1500}, {1, 3, 40}, {2, 0, 5}, {2, 3, 9}, {2, 4, 0}, {4, 0, 2000}, {7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
        EXPECT_EQ(task.GetMeterValue(c.kind, c.index), c.value);
    }
    // Clock status 4 is no warning on this unit.
    Feed(ParamValue(0, 127, 66, 4));
    EXPECT_EQ(task.GetMeterValue(7, 0), 0);
}

// 1300 bytes make two full blocks and one of 276 bytes filled up with 236 zeros. The transfer is
// started for 2048 blocks and learns the real number only at the file's end.
TEST_F(FinchSyncTaskTest, AFileGoesInPaddedBlocksAndTheCountShrinksAtItsEnd)
{
    Synchronise();
    const Bytes file = Counting(1300);
    const std::string path = dir.File("DumpFile.bin");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 1300);
    task.GetTransfer().StartSendFromFile(RAW, path.c_str(), 1, 2048, true);
    Step();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        int number = 0;
        Bytes block;
        // Other messages may stand before the block; SentRawBlock gives an empty result for those.
        for (const Bytes& m : task.sent)
            if (!(block = SentRawBlock(m, number)).empty())
                break;
        task.sent.clear();
        ASSERT_EQ(number, n);
        ASSERT_EQ(block.size(), 512u);
        const size_t from = static_cast<size_t>(n - 1) * 512;
        const size_t taken = std::min<size_t>(512, file.size() - from);
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + static_cast<long>(taken), file.begin() + static_cast<long>(from)));
        EXPECT_TRUE(std::all_of(block.begin() + static_cast<long>(taken), block.end(), [](uint8_t b) { return b == 0; }));
        // The count drops from 2048 to 3 once the third block, which reaches the end of the file,
        // has been sent.
        EXPECT_EQ(task.GetTransfer().GetCount(), n < 3 ? 2048 : 3);
        // The unit's answer to a block releases the next one; without it the loop would find
        // nothing to check.
        Feed(PresetResult(RAW, n, 1, 1, 0));
    }
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetProgress(), 100);
    EXPECT_TRUE(task.sent.empty()) << task.TakeSent();   // no header asked, nothing more sent
}

// The card takes 2048 blocks: a dump counts the file's blocks, and a file beyond the card, whose
// count would wrap, is refused before anything is read or sent.
TEST_F(FinchSyncTaskTest, ACardDumpCountsTheFilesBlocksUpToTheCard)
{
    // A count of 0 marks a refused file. The number of blocks is rounded up, so 1300 bytes give 3,
    // and 2048 * 512 + 1 bytes would need block 2049.
    const struct { const char* name; size_t size; int count; const char* text; } cases[] = {
        {"1300 bytes", 1300, 3, ""},
        {"exactly the card", 2048 * 512, 2048, ""},
        {"one byte beyond the card", 2048 * 512 + 1, 0, "Invalid file size"},
        {"an empty file", 0, 0, "Invalid file size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Synchronise();
        const std::string path = dir.File("DumpFile.bin");
        // The path is shared by the cases, so the file is cut to zero before each one is written.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(c.size, 'x');
        task.StartCardDump(path.c_str());
        EXPECT_EQ(task.GetTransfer().IsSending(), c.count > 0);
        if (c.count > 0) {
            EXPECT_EQ(task.GetTransfer().GetCount(), c.count);
            EXPECT_EQ(task.GetTransfer().GetFirst(), 1);
            // Ends the running dump so that the next case does not meet an active transfer.
            task.GetTransfer().AbortTransfer("done");
        } else {
            EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), c.text);
        }
    }
    task.StartCardDump(dir.File("missing.bin").c_str());
    EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "Could not open file");
}

TEST_F(FinchSyncTaskTest, AGrabWritesTheDecodedBlocks)
{
    Synchronise();
    const std::string path = dir.File("DumpFile.bin");
    task.GetTransfer().StartReceiveToFile(RAW, 1, 2, path.c_str(), true);
    Step();
    bool asked = false;
    // The request is looked for among what was sent, as other requests may go out in the same
    // step. It asks kind 7F for 2 blocks from number 1.
    for (const Bytes& m : task.sent)
        asked = asked || Hex(m) == "F0 00 3C 21 00 51 45 7F 00 01 00 02 F7";
    EXPECT_TRUE(asked);
    const Bytes one = Counting(512);
    const Bytes two(512, 0xA5);
    // Had this block been taken as the first, the file would start with 0xA5 bytes and the
    // comparison below would fail.
    Feed(PresetData(RAW, 2, two));   // out of turn: not taken
    Feed(PresetData(RAW, 1, one));
    Feed(PresetData(RAW, 2, two));
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(task.GetTransfer().GetProgress(), 100);
    Bytes expected = one;
    expected.insert(expected.end(), two.begin(), two.end());
    EXPECT_EQ(ReadFile(path), expected);
}

// Both cases take one good block first, so a file has been begun when the failure comes. Neither
// the target nor its ".tmp" may remain.
TEST_F(FinchSyncTaskTest, AFailedGrabLeavesNoFile)
{
    const struct { const char* name; bool spoilt; const char* text; } cases[] = {
        {"a spoilt block", true, "Invalid data received"},
        {"a card shorter than asked", false, "Data transmission timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Synchronise();
        const std::string path = dir.File("Grab.bin");
        task.GetTransfer().StartReceiveToFile(RAW, 1, 2048, path.c_str(), true);
        Step();
        Feed(PresetData(RAW, 1, Counting(512)));
        if (c.spoilt) {
            Bytes bad = PresetData(RAW, 2, Counting(512));
            // Flips one bit in the byte before the closing F7, which leaves the message's framing
            // intact.
            bad[bad.size() - 2] ^= 1;
            Feed(bad);
        } else {
            // The limit must be passed, not just reached: at 10000 ms the grab still waits, and 1
            // ms more ends it.
            clock.Advance(10000);
            Step();
            EXPECT_TRUE(task.GetTransfer().IsActive());
            clock.Advance(1);
            Step();
        }
        EXPECT_FALSE(task.GetTransfer().IsActive());
        EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
        EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), c.text);
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(Exists(path + ".tmp"));
    }
}

// Id 66 and the meters are polled in turn while the task is idle. The test shows that both stop
// during a grab and come back afterwards.
TEST_F(FinchSyncTaskTest, PollsPauseWhileATransferRuns)
{
    Synchronise();
    Step();
    // The result is dropped; the call empties `sent`, so that the next one reports just the polls
    // after 801 ms.
    Polls();
    clock.Advance(801);
    Step();
    EXPECT_EQ(Polls(), "66 J");
    const std::string path = dir.File("Grab.bin");
    task.GetTransfer().StartReceiveToFile(RAW, 1, 2, path.c_str(), true);
    // 4 * 300 = 1200 ms is longer than the 801 ms after which both polls went out above, so
    // without the pause some would show up here.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(300);
        Step();
    }
    Feed(PresetData(RAW, 1, Counting(512)));
    Feed(PresetData(RAW, 2, Counting(512)));
    EXPECT_FALSE(task.GetTransfer().IsActive());
    EXPECT_EQ(Polls(), "");
    // 400 + 401 = 801 ms again, this time in two steps, so the two polls may fall into different
    // passes and their order is left open.
    clock.Advance(400);
    Step();
    clock.Advance(401);
    Step();
    const std::string back = Polls();
    EXPECT_NE(back.find("66"), std::string::npos) << back;
    EXPECT_NE(back.find('J'), std::string::npos) << back;
}

}  // namespace

}  // namespace FinchSyncTaskTestLocal
