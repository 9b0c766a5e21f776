/*
 * Checks the archive parser and the file reader built around it, on archives put together in
 * memory and on archives from a Python generator. A record is a tag, a length, the data and a
 * checksum, and containers hold further records as their data, so the helpers build an archive
 * from the inside out. Parsing with index -1 counts the entries; an index from 0 up also returns
 * that entry's texts and the position of its binary. The reader functions share one open archive
 * between calls, so they need HvaOpenArchive first and HvaCloseArchive at the end.
 */
#include "comm/upload/HvaArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

// This file's own names, apart from those of the files compiled with it.
namespace HvaArchiveTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

// Numbers in a record are stored with the highest byte first, whatever the byte order of the
// machine: 0x102 becomes 00 00 01 02.
void PutBe32(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// XOR of the data bytes and of the low byte of the length. The data 00 00 01 02 gives 1 ^ 2 = 3,
// then 3 ^ 4 = 7. The result stays within 0 to 255 although it is stored as a 32-bit word, and
// empty data gives 0.
uint32_t Sum(const Bytes& data)
{
    uint8_t sum = 0;
    for (uint8_t b : data)
        sum ^= b;
    return uint8_t(sum ^ (data.size() & 0xFF));
}

// A record with any header: the length word and the checksum word can be given wrong on purpose.
Bytes RawRecord(uint32_t tag, uint32_t length, const Bytes& data, uint32_t checksum)
{
    Bytes out;
    PutBe32(out, tag);
    PutBe32(out, length);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, checksum);
    return out;
}

// A well-formed record: 12 bytes more than its data, with the length and checksum worked out from
// it. For a container the checksum covers the complete child records, so the children have to be
// finished first.
Bytes Record(uint32_t tag, const Bytes& data) { return RawRecord(tag, uint32_t(data.size()), data, Sum(data)); }

// The record with its length word grown by `extra`, its own checksum left as it was.
Bytes Lengthen(const Bytes& record, uint32_t extra)
{
    Bytes out = record;
    // The length word is bytes 4 to 7, behind the tag. The record must therefore be at least 8
    // bytes long.
    const uint32_t length = ((uint32_t(out[4]) << 24) | (uint32_t(out[5]) << 16) | (uint32_t(out[6]) << 8) | out[7]) + extra;
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(length >> (24 - 8 * i));
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Word(uint32_t v)
{
    Bytes out;
    PutBe32(out, v);
    return out;
}

// A text record padded with zeros to a multiple of 4, or filling its length exactly.
Bytes Text(uint32_t tag, const std::string& text)
{
    Bytes data(text.begin(), text.end());
    // "app.bin" has 7 characters and gets one zero; a text of 252 gets none, so its record carries
    // no terminator at all. An empty text stays a record of length 0.
    while (data.size() % 4)
        data.push_back(0);
    return Record(tag, data);
}

// No data, so the length and the checksum are both 0 and the record takes 12 bytes. It closes the
// archive as well as each firmware and file-info block.
const Bytes END = Record(HVA_TAG_END, {});
const Bytes VERSION = Record(HVA_TAG_VERSION, Word(HVA_VERSION));

Bytes Binary(size_t n)
{
    Bytes data(n);
    // Starts 01 08 0F 16. Neighbouring bytes differ, so an offset that is wrong by a little shows
    // up in the comparison.
    for (size_t i = 0; i < n; ++i)
        data[i] = uint8_t(i * 7 + 1);
    return Record(HVA_TAG_BINARY, data);
}

// An entry holds a file-info block, then the binary, then End. Only the name (tag 5), the version
// (tag 13) and the size (tag 7) are given; the other texts are left for the parser to fill in. The
// size text says 4096 although the binary has 16 bytes, because the parser reports the two without
// comparing them.
Bytes Firmware(const std::string& name, const std::string& version)
{
    const Bytes info = Record(HVA_TAG_FILE_INFO, Cat({ Text(5, name), Text(13, version), Text(7, "4096"), END }));
    return Record(HVA_TAG_FIRMWARE, Cat({ info, Binary(16), END }));
}

Bytes Archive(std::initializer_list<Bytes> children) { return Record(HVA_TAG_ARCHIVE, Cat(children)); }

// wanted is the index of the entry to read, counted from 0, or -1 to walk the whole archive and
// only count.
uint32_t Parse(const Bytes& file, int wanted, HvaWalk& walk) { return HvaParseArchive(file, wanted, walk); }

}  // namespace

TEST(HvaArchive, ReadsEveryEntryOfAValidArchive)
{
    const Bytes file = Archive({ VERSION, Firmware("app.bin", "1.2.3"), Firmware("boot.ldr", "7"), END });
    // The same walk serves all three calls, so each parse has to replace what the one before it
    // left there.
    HvaWalk walk;
    ASSERT_EQ(Parse(file, -1, walk), HVA_OK);
    EXPECT_EQ(walk.entries, 2);

    ASSERT_EQ(Parse(file, 0, walk), HVA_OK);
    EXPECT_STREQ(walk.info.name, "app.bin");
    EXPECT_STREQ(walk.info.swVersion, "1.2.3");
    EXPECT_STREQ(walk.info.size, "4096");
    // A text that has no record in the entry reads as "Unused", not as an empty string.
    EXPECT_STREQ(walk.info.path, "Unused");
    EXPECT_STREQ(walk.info.releaseTime, "Unused");
    EXPECT_EQ(walk.binaryLength, 16u);
    // Asserted before the two reads below, which would otherwise index past the file if the offset
    // were wrong.
    ASSERT_LE(walk.binaryOffset + walk.binaryLength, file.size());
    // The binary's first byte is 0 * 7 + 1 = 1 and its last is 15 * 7 + 1 = 106, so both ends of
    // the range are checked.
    EXPECT_EQ(file[walk.binaryOffset], 1);
    EXPECT_EQ(file[walk.binaryOffset + 15], uint8_t(15 * 7 + 1));

    ASSERT_EQ(Parse(file, 1, walk), HVA_OK);
    EXPECT_STREQ(walk.info.name, "boot.ldr");
    EXPECT_STREQ(walk.info.swVersion, "7");
    // Every field is zero-padded behind its text.
    EXPECT_EQ(std::string(walk.info.name, sizeof walk.info.name), std::string("boot.ldr") + std::string(248, '\0'));
}

TEST(HvaArchive, AnEntryThatIsNotThereIsAnError)
{
    const Bytes one = Archive({ VERSION, Firmware("a", "1"), END });
    const Bytes none = Archive({ VERSION, END });
    // When an index is past the end, the walk has gone through the archive and entries holds the
    // real count. A negative index other than -1 is refused with a count of 0 even though the
    // archive has an entry.
    const struct { const char* name; const Bytes* file; int wanted; uint32_t status; int entries; } cases[] = {
        { "the only entry",         &one,  0,  HVA_OK,           1 },
        { "one past the last",      &one,  1,  HVA_ERR_NO_ENTRY, 1 },
        { "far past the last",      &one,  50, HVA_ERR_NO_ENTRY, 1 },
        { "a negative index",       &one,  -2, HVA_ERR_NO_ENTRY, 0 },
        { "no entries, counted",    &none, -1, HVA_OK,           0 },
        { "no entries, entry 0",    &none, 0,  HVA_ERR_NO_ENTRY, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HvaWalk walk;
        EXPECT_EQ(Parse(*c.file, c.wanted, walk), c.status);
        EXPECT_EQ(walk.entries, c.entries);
    }
}

TEST(HvaArchive, RejectsMalformedArchives)
{
    const Bytes fw = Firmware("a", "1");
    const Bytes info = Record(HVA_TAG_FILE_INFO, Cat({ Text(5, "a"), END }));
    // The length word says 6 while 8 bytes follow. The enclosing records are built around the
    // bytes really present, so their own lengths stay correct and only this one is at fault.
    Bytes sixBytes = RawRecord(HVA_TAG_FI_NAME, 6, Bytes(8, 'x'), 0);
    // A firmware record whose length runs past the end of the archive holding it, while the file
    // itself goes on (the bytes behind the archive would otherwise be read as its data).
    const Bytes fwHeaderTooLong = Lengthen(fw, 16);   // past the archive's End
    const Bytes bigInfo = Lengthen(info, 16);         // past the firmware's End

    // Record computes fresh checksums for the containers, so a fault inside does not also show as
    // a wrong checksum further out. The checksum word 0x100 has the right low byte for an empty
    // record, 0, and is still refused: the whole word counts. A known tag in the wrong place is an
    // invalid descriptor, while tag 17 is an unknown one.
    const struct { const char* name; Bytes file; uint32_t status; } cases[] = {
        { "version 0x101",
          Archive({ Record(HVA_TAG_VERSION, Word(0x101)), fw, END }), HVA_ERR_VERSION },
        { "a later version record other than 0x102",
          Archive({ VERSION, fw, Record(HVA_TAG_VERSION, Word(0x103)), END }), HVA_ERR_VERSION },
        { "first child is a firmware entry",
          Archive({ fw, VERSION, END }), HVA_ERR_NOT_ARCHIVE },
        { "root is not an archive",
          Cat({ fw }), HVA_ERR_NOT_ARCHIVE },
        { "entry with only a binary and End",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ Binary(8), END })), END }), HVA_ERR_UNSPECIFIED },
        { "entry with only file information and End",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ info, END })), END }), HVA_ERR_UNSPECIFIED },
        { "entry with two file-info blocks and no binary",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ info, info, END })), END }), HVA_ERR_UNSPECIFIED },
        { "a record of length 6",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ Record(HVA_TAG_FILE_INFO, Cat({ sixBytes, END })),
                                                            Binary(4), END })), END }), HVA_ERR_SIZE },
        { "FI - Size of length 20",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ Record(HVA_TAG_FILE_INFO, Cat({ Text(7, std::string(20, '9')), END })),
                                                            Binary(4), END })), END }), HVA_ERR_SIZE },
        { "version record of length 8",
          Archive({ Record(HVA_TAG_VERSION, Cat({ Word(HVA_VERSION), Word(0) })), END }), HVA_ERR_SIZE },
        { "End with data",
          Archive({ VERSION, Record(HVA_TAG_END, Word(0)) }), HVA_ERR_SIZE },
        { "checksum word 0x100",
          Archive({ VERSION, RawRecord(HVA_TAG_END, 0, {}, 0x100), END }), HVA_ERR_CHECKSUM },
        { "checksum of the root wrong",
          RawRecord(HVA_TAG_ARCHIVE, uint32_t(Cat({ VERSION, END }).size()), Cat({ VERSION, END }), 0x55), HVA_ERR_CHECKSUM },
        { "binary directly in the archive",
          Archive({ VERSION, Binary(8), END }), HVA_ERR_INVALID_DESCRIPTOR },
        { "file info directly in the archive",
          Archive({ VERSION, info, END }), HVA_ERR_INVALID_DESCRIPTOR },
        { "firmware inside a firmware entry",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ fw, END })), END }), HVA_ERR_INVALID_DESCRIPTOR },
        { "binary inside file info",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ Record(HVA_TAG_FILE_INFO, Cat({ Binary(4), END })),
                                                            Binary(4), END })), END }), HVA_ERR_INVALID_DESCRIPTOR },
        { "tag 17",
          Archive({ VERSION, Record(17, {}), END }), HVA_ERR_UNKNOWN_ID },
        { "archive without End",
          Archive({ VERSION, fw }), HVA_ERR_SIZE },
        { "entry without End",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ info, Binary(4) })), END }), HVA_ERR_SIZE },
        { "child longer than its container",
          Cat({ Archive({ VERSION, fwHeaderTooLong, END }), Bytes(64, 0) }), HVA_ERR_SIZE },
        { "file-info block longer than its entry",
          Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ Binary(4), bigInfo, END })), END }), HVA_ERR_SIZE },
        { "empty file", Bytes{}, HVA_ERR_SIZE },
        { "header only", Bytes{ 0, 0, 0, 0, 0, 0, 0, 0 }, HVA_ERR_SIZE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HvaWalk walk;
        EXPECT_EQ(Parse(c.file, -1, walk), c.status);
        // Asking for entry 0 must give the same status, even where the fault lies behind the only
        // entry or the archive has no entry at all. A broken structure thus takes precedence over
        // HVA_ERR_NO_ENTRY.
        EXPECT_EQ(Parse(c.file, 0, walk), c.status);
    }
}

TEST(HvaArchive, EveryTruncationIsASizeError)
{
    const Bytes file = Archive({ VERSION, Firmware("app.bin", "1.2.3"), END });
    // Runs from the empty file to one byte short. A cut always leaves the outer length larger than
    // what is there, and that has to be reported as a size error before any checksum or tag is
    // judged.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(file.begin(), file.begin() + n);
        HvaWalk walk;
        EXPECT_EQ(Parse(cut, -1, walk), HVA_ERR_SIZE);
    }
}

TEST(HvaArchive, TextsAreTerminatedWithinTheirFields)
{
    // The size field has 16 bytes, so 16 digits are cut to 15 and a terminator. The longer fields
    // have 256, and 252 characters fit whole. The text with a zero inside needs its explicit
    // length of 5, since the constructor would otherwise stop at the zero. An empty record gives
    // an empty text, unlike a missing one, which gives "Unused".
    const struct { const char* name; uint32_t tag; std::string text; std::string expect; } cases[] = {
        { "size filling its 16 bytes",   7, std::string(16, '1'), std::string(15, '1') },
        { "name filling 252 bytes",      5, std::string(252, 'n'), std::string(252, 'n') },
        { "zero inside the text",        5, std::string("ab\0cd", 5), "ab" },
        { "empty record",                5, "", "" },
        { "release time of 4 bytes",     15, "2024", "2024" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes info = Record(HVA_TAG_FILE_INFO, Cat({ Text(c.tag, c.text), END }));
        const Bytes file = Archive({ VERSION, Record(HVA_TAG_FIRMWARE, Cat({ info, Binary(4), END })), END });
        HvaWalk walk;
        ASSERT_EQ(Parse(file, 0, walk), HVA_OK);
        // Picks the field that belongs to the tag: 7 is the size, 15 the release time, and
        // otherwise the name.
        const char* field = c.tag == 7 ? walk.info.size : c.tag == 15 ? walk.info.releaseTime : walk.info.name;
        const size_t fieldSize = c.tag == 7 ? sizeof walk.info.size : 256;
        // Looks for the terminator inside the field first. Without one, building the string below
        // would read on into whatever follows.
        ASSERT_NE(std::memchr(field, 0, fieldSize), nullptr);
        EXPECT_EQ(std::string(field), c.expect);
    }
}

TEST(HvaArchive, WalksLeaveTheBytesAsTheyWere)
{
    const Bytes file = Archive({ VERSION, Firmware("app.bin", "1.2.3"), Firmware("boot.ldr", "7"), END });
    const Bytes before = file;
    // Repeated passes would go wrong if a walk altered the bytes it reads, for instance by ending
    // a text in place; the comparison after the loop checks the bytes themselves.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        HvaWalk walk;
        ASSERT_EQ(Parse(file, -1, walk), HVA_OK);
        EXPECT_EQ(walk.entries, 2);
        ASSERT_EQ(Parse(file, 1, walk), HVA_OK);
        EXPECT_STREQ(walk.info.name, "boot.ldr");
    }
    EXPECT_EQ(file, before);
}

TEST(HvaArchive, ReaderOpensCountsAndReadsAFile)
{
    testpaths::TempDir dir;
    const std::string path = dir.File("update.hva");
    const Bytes file = Archive({ VERSION, Firmware("app.bin", "1.2.3"), Firmware("boot.ldr", "7"), END });
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the reader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    HvaFileInfo info;
    std::memset(&info, 0x5A, sizeof info);
    int count = -1;
    // Closing with nothing open is accepted, and it gives this test a known start whatever ran
    // before it.
    ASSERT_EQ(HvaCloseArchive(), HVA_OK);
    EXPECT_EQ(HvaGetFileInfoCount(count), HVA_ERR_OPEN);
    // A failed open leaves no archive to work with; the calls below rely on the open that follows.
    EXPECT_EQ(HvaOpenArchive(dir.File("missing.hva").c_str()), HVA_ERR_OPEN);

    ASSERT_EQ(HvaOpenArchive(path.c_str()), HVA_OK);
    // Asked twice in any order: the answers do not change.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(HvaGetFileInfoCount(count), HVA_OK);
        EXPECT_EQ(count, 2);
        // Entry 1 is read before entry 0, so the reader must start each search from the beginning
        // and not go on from where the last one stopped.
        ASSERT_EQ(HvaGetFileInfo(1, info), HVA_OK);
        EXPECT_STREQ(info.name, "boot.ldr");
        ASSERT_EQ(HvaGetFileInfo(0, info), HVA_OK);
        EXPECT_STREQ(info.name, "app.bin");
    }
    // info still holds entry 0 from the last pass of the loop, which is what the next check relies
    // on.
    EXPECT_EQ(HvaGetFileInfo(2, info), HVA_ERR_NO_ENTRY);
    EXPECT_STREQ(info.name, "app.bin");   // untouched on failure

    // Opening again replaces the file; an empty file is no archive.
    std::ofstream(dir.File("empty.hva"), std::ios::binary).flush();
    // Opening succeeds for any file that can be read; the contents are judged only when something
    // is asked of them, so the size error comes from the count.
    EXPECT_EQ(HvaOpenArchive(dir.File("empty.hva").c_str()), HVA_OK);
    EXPECT_EQ(HvaGetFileInfoCount(count), HVA_ERR_SIZE);
    EXPECT_EQ(HvaCloseArchive(), HVA_OK);
    // After closing, the answer is that nothing is open, not the size error of the empty file.
    EXPECT_EQ(HvaGetFileInfo(0, info), HVA_ERR_OPEN);
}

// Archives written by the independent generator in tests/sim, which also tells the status a
// reader must give for each broken kind.
namespace {

// One generated archive together with the status line the generator printed for it.
struct Generated {
    Bytes bytes;
    std::string expect;   // "0x1", "0x8000000N" or "error"
};

// Runs the generator through the shell and returns all it printed. Error output is merged in, so a
// failing assertion can show it. args goes to the shell as it is, so callers put quotes around
// paths. exitCode is the wait status from pclose: 0 means a normal exit with code 0, and other
// values need not equal the script's own code. It is -1 when the process could not be started.
std::string RunGenerator(const std::string& args, int& exitCode)
{
    const std::string command = "/usr/bin/python3 '" + (testpaths::SourceDir() / "tests/sim/hva_make.py").string() +
                                "' " + args + " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return out;
    }
    char buffer[512];
    // Reads to the end of the output before pclose. A line longer than the buffer arrives in
    // pieces and is joined again here.
    while (fgets(buffer, sizeof buffer, p))
        out += buffer;
    exitCode = pclose(p);
    return out;
}

// Each call writes to the same file name in dir, so the bytes are read back at once and the next
// call may replace the file.
Generated Generate(const testpaths::TempDir& dir, const std::string& args)
{
    const std::string path = dir.File("generated.hva");
    int rc = 0;
    std::string out = RunGenerator("'" + path + "' --expect " + args, rc);
    // ASSERT macros can only be used in functions that return void, so a failure is recorded here
    // and the function still returns what it has.
    EXPECT_EQ(rc, 0) << out;
    // The line ending has to go, because the status is compared as a whole string, such as "0x1".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    std::ifstream in(path, std::ios::binary);
    return { Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out };
}

std::string Hex(uint32_t status)
{
    char text[16];
    // Upper-case digits without leading zeros, the form in which the generator's statuses are
    // compared.
    snprintf(text, sizeof text, "0x%X", status);
    return text;
}

}  // namespace

TEST(HvaArchiveGenerated, EveryKindGivesTheStatusTheGeneratorExpects)
{
    int rc = 0;
    // The kinds come from the generator itself, so a kind added there is tested without a change
    // here.
    const std::string list = RunGenerator("--list", rc);
    ASSERT_EQ(rc, 0) << list;
    std::istringstream lines(list);
    std::string line;
    int kinds = 0;
    testpaths::TempDir dir;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        // Only the first word of a line is the kind; the rest is ignored and blank lines are
        // skipped.
        words >> kind;
        if (kind.empty())
            continue;
        ++kinds;
        for (int entries : { 1, 2 }) {
            SCOPED_TRACE(kind + ", entries " + std::to_string(entries));
            // With two entries the fault may lie in or behind either of them, so counting and
            // reading entry 0 are judged separately.
            const Generated g = Generate(dir, "--entries " + std::to_string(entries) + " --break " + kind);
            HvaWalk walk;
            const uint32_t counted = HvaParseArchive(g.bytes, -1, walk);
            const uint32_t first = HvaParseArchive(g.bytes, 0, walk);
            if (kind == "missing-end" && entries == 2) {
                // The walk for entry 0 ends at entry 1, before the missing End; counting finds it.
                EXPECT_NE(counted, HVA_OK);
                EXPECT_EQ(first, HVA_OK);
            } else if (g.expect == "error") {
                // For "error" the generator does not commit to one status, so any failure will do.
                EXPECT_NE(counted, HVA_OK);
                EXPECT_NE(first, HVA_OK);
            } else {
                EXPECT_EQ(Hex(counted), g.expect);
                // A failing status must come out of both walks; for a valid archive the count
                // alone is compared.
                if (g.expect != "0x1") {
                    EXPECT_EQ(Hex(first), g.expect);
                }
            }
        }
    }
    // Without this, an empty list would skip the loop and pass.
    EXPECT_GE(kinds, 10);
}

TEST(HvaArchiveGenerated, ValidArchivesReadBackTheirTexts)
{
    testpaths::TempDir dir;
    // The generator numbers entries from 1 and the reader from 0, so the changed version and the
    // left-out path belong to index 0.
    const Generated two = Generate(dir, "--entries 2 --set 1:SWVersion=2.0.1 --omit 1:Path --binary-size 70");
    ASSERT_EQ(two.expect, "0x1");
    std::ofstream(dir.File("two.hva"), std::ios::binary)
        .write(reinterpret_cast<const char*>(two.bytes.data()), std::streamsize(two.bytes.size()));
    ASSERT_EQ(HvaOpenArchive(dir.File("two.hva").c_str()), HVA_OK);
    int count = 0;
    ASSERT_EQ(HvaGetFileInfoCount(count), HVA_OK);
    EXPECT_EQ(count, 2);
    HvaFileInfo info;
    ASSERT_EQ(HvaGetFileInfo(0, info), HVA_OK);
    // The got pointers point into info, so this table must be checked before the next
    // HvaGetFileInfo overwrites the texts.
    const struct { const char* name; const char* got; const char* want; } first[] = {
        { "Name", info.name, "firmware1.bin" },
        { "Path", info.path, "Unused" },
        { "Size", info.size, "70" },
        { "HwPlatformID", info.hwPlatformId, "HWP-11" },
        { "SwComponentID", info.swComponentId, "COMP-1" },
        { "ProductID", info.productId, "PROD-1" },
        { "SoftwareID", info.softwareId, "SW-101" },
        { "ReleaseType", info.releaseType, "Release" },
        { "SW Version", info.swVersion, "2.0.1" },
        { "SVN Info", info.svnInfo, "r4001" },
        { "ReleaseTime", info.releaseTime, "2026-01-01 12:00:00" },
    };
    for (const auto& f : first) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(f.got, f.want);
    }
    ASSERT_EQ(HvaGetFileInfo(1, info), HVA_OK);
    EXPECT_STREQ(info.name, "firmware2.bin");
    // Entry 1 keeps its own path and version: the options above apply to the first entry only, and
    // nothing of that entry may be left in info.
    EXPECT_STREQ(info.path, "/firmware/2/");
    EXPECT_STREQ(info.swVersion, "1.2.0");
    EXPECT_STREQ(info.svnInfo, "Unused");
    EXPECT_EQ(HvaGetFileInfo(2, info), HVA_ERR_NO_ENTRY);
    HvaCloseArchive();

    // The binary is found where the generator put it, before or after the file information.
    Bytes image(40);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(0xF0 ^ i);
    std::ofstream(dir.File("image.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // Putting the binary first moves its offset and makes the file information arrive after it;
    // the result must be the same either way.
    for (const char* order : { "", " --binary-first" }) {
        SCOPED_TRACE(order);
        const Generated g = Generate(dir, "--binary '" + dir.File("image.bin") + "'" + order);
        HvaWalk walk;
        ASSERT_EQ(HvaParseArchive(g.bytes, 0, walk), HVA_OK);
        // Must hold before the comparison below, which reads image.size() bytes from the offset
        // on.
        ASSERT_EQ(walk.binaryLength, image.size());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), g.bytes.begin() + long(walk.binaryOffset)));
        EXPECT_STREQ(walk.info.size, "40");
    }

    // Every cut of a valid archive is refused.
    for (size_t n = 0; n < two.bytes.size(); n += 3) {
        SCOPED_TRACE(n);
        HvaWalk walk;
        EXPECT_EQ(HvaParseArchive(Bytes(two.bytes.begin(), two.bytes.begin() + long(n)), -1, walk), HVA_ERR_SIZE);
    }
}

TEST(HvaArchiveGenerated, TextsFillingTheirRecordsStayInTheirFields)
{
    testpaths::TempDir dir;
    const Generated g = Generate(dir, "--break unterminated-text");
    // Although it is requested through --break, this kind is a valid archive: a text may fill its
    // record without a terminator.
    ASSERT_EQ(g.expect, "0x1");
    HvaWalk walk;
    ASSERT_EQ(HvaParseArchive(g.bytes, 0, walk), HVA_OK);
    // "FI - Name" fills 252 bytes: all of them fit the 256-byte field.
    EXPECT_EQ(std::strlen(walk.info.name), 252u);
    // "FI - Size" fills 16 bytes, as large as its field: the field keeps 15 and its terminator.
    EXPECT_EQ(std::string(walk.info.size), "640000000000000");
    // The path is intact, so the overlong neighbours have not spilled into it.
    EXPECT_STREQ(walk.info.path, "/firmware/1/");
}

}  // namespace HvaArchiveTestLocal
