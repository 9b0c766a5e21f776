/*
 * Exercises the version text reader with small made-up texts and compares the date and packed
 * versions it hands back. Most rows go straight to Parse as strings; others are written to a
 * temporary VersionInfo.txt and read through ReadFile, which adds the outcomes of missing, short
 * and oversized files. Parse gets the whole text plus a family key, takes a DATE line standing
 * before the key line, then the first key line whose numbers it can read. The same rules are run
 * for several family keys, so a change to the reader shows up under each key that relies on it.
 */
#include "device/avocet/AvocetVersionInfo.h"

#include "device/VersionInfoText.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetVersionInfoTestLocal {

// One text read for one key: whether a line was found, the date and the three versions.
struct Parsed {
    // Goes into SCOPED_TRACE, so a failure inside the shared loop names its row.
    const char* name;
    std::string text;
    bool found;
    // The date as the reader writes it back, with month and day padded to two digits, or empty
    // when no complete date stands before the key line.
    const char* latest;
    // Packed versions in the order they stand on the line. A row that finds no line expects 0 in
    // all three.
    uint32_t application, unit, dsp;
};

// Runs Parse on each row and checks the return value and all four outputs, also for rows where
// nothing is found: a failed read must still leave defined values behind.
void ExpectParsed(const char* key, std::initializer_list<Parsed> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Info for each row, so a value left by the previous row cannot make this one pass.
        AvocetVersionInfo::Info info;
        EXPECT_EQ(AvocetVersionInfo::Parse(c.text, key, info), c.found);
        EXPECT_EQ(info.latest, c.latest);
        EXPECT_EQ(info.application, c.application);
        EXPECT_EQ(info.unit, c.unit);
        EXPECT_EQ(info.dsp, c.dsp);
    }
}

// The short form has eight numbers: 1.02 gives major 1, minor 2 and a patch of 0, then three
// numbers each for the unit and the DSP. The unit's 1.70.00 is written as the literal 83456, which
// is 1 * 65536 + 70 * 256 + 0, so the packing itself is pinned and not just compared with Pack's
// own result.
TEST(AvocetVersionInfo, ReadsTheFamilyLine)
{
    ExpectParsed("Heron", {
        {"eight numbers: the nine-number form fails first", "Heron 1.02; 1.70.00; 1.20.05;", true, "",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"nine numbers", "Heron 2.1.3; 1.70.01; 1.20.05;\n", true, "", AvocetVersionInfo::Pack(2, 1, 3),
         AvocetVersionInfo::Pack(1, 70, 1), AvocetVersionInfo::Pack(1, 20, 5)},
        {"date and runs of line ends", "DATE 2026.02.07\r\n\r\n\nHeron 1.02; 1.70.00; 1.20.05;\r\n", true,
         "2026.02.07", AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"date written again with its zeros", "DATE2026.2.7\nHeron 1.02; 1.70.00; 1.20.05;", true, "2026.02.07",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"another family's line is skipped", "Plover 1.02; 1.80.00; 1.20.05;\nHeron 1.02; 1.70.00; 1.20.05;", true, "",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"an unreadable line of the family is skipped", "Heron soon\nHeron 1.02; 1.70.00; 1.20.05;", true, "",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"the first readable line wins", "Heron 1.02; 1.70.00; 1.20.05;\nHeron 1.03; 1.71.00; 1.21.05;", true, "",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"date after the family line is not read", "Heron 1.02; 1.70.00; 1.20.05;\nDATE 2026.02.07", true, "",
         AvocetVersionInfo::Pack(1, 2, 0), 83456, AvocetVersionInfo::Pack(1, 20, 5)},
        {"short line", "Heron 1.02; 1.70.00;", false, "", 0, 0, 0},
        {"incomplete date", "DATE 2026.02\nHeron", false, "", 0, 0, 0},
    });
    // Only 99 characters after the key are read.
    AvocetVersionInfo::Info info;
    // 23 characters; the padding below is worked out from this length to place the last digit on
    // either side of the limit.
    const std::string numbers = "1.02; 1.70.00; 1.20.05;";
    // 76 spaces and 23 characters make exactly 99, so the whole line is still read.
    EXPECT_TRUE(AvocetVersionInfo::Parse("Heron" + std::string(99 - numbers.size(), ' ') + numbers, "Heron", info));
    EXPECT_EQ(info.dsp, AvocetVersionInfo::Pack(1, 20, 5));
    // 78 spaces and 23 characters make 101, so the closing "5;" is cut off. What remains ends in
    // "1.20.0", which still holds eight numbers: the line is accepted, with a DSP patch of 0 in
    // place of 5.
    EXPECT_TRUE(AvocetVersionInfo::Parse("Heron" + std::string(101 - numbers.size(), ' ') + numbers, "Heron", info));
    EXPECT_EQ(info.dsp, AvocetVersionInfo::Pack(1, 20, 0));
}

// ReadFile must clear what the caller's Info held before it reports failure, so a caller never
// shows versions from an earlier read.
TEST(AvocetVersionInfo, ShortOrMissingFilesGiveNothing)
{
    testpaths::TempDir dir;
    const struct {
        const char* name;
        const char* text;
        bool found;
    } cases[] = {
        {"ten bytes", "Heron 1.02", false},
        {"whole", "DATE 2026.02.07\nHeron 1.02; 1.70.00; 1.20.05;\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows use the same path; opening the stream again truncates what the row before
        // wrote.
        const std::string path = dir.File("VersionInfo.txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadFile opens it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << c.text;
        AvocetVersionInfo::Info info;
        // A value no row expects: 7 must turn into 0 on failure or 83456 on success, so an
        // untouched field is noticed.
        info.unit = 7;
        EXPECT_EQ(AvocetVersionInfo::ReadFile(path, "Heron", info), c.found);
        EXPECT_EQ(info.unit, c.found ? 83456u : 0u);
    }
    AvocetVersionInfo::Info info;
    // The same check for the text field, on the path where there is no file at all.
    info.latest = "old";
    EXPECT_FALSE(AvocetVersionInfo::ReadFile(dir.File("none.txt"), "Heron", info));
    EXPECT_EQ(info.latest, "");
}

// The Plover's line among the other families', each form of its program version, and its bounds.
TEST(AvocetVersionInfo, ThePloverKey)
{
    // 21 characters. In the 120-character row 93 spaces follow the six-letter key, so the 99
    // characters read end just after "1.03; ". Only two numbers are left, too few for either form,
    // and the line is refused, unlike the Heron line above that lost only its last digit.
    const std::string numbers = "1.03; 1.2.04; 1.2.05;";
    const struct {
        const char* name;
        std::string text;
        bool found;
        const char* latest;
        uint32_t application, unit;
    } cases[] = {
        {"beside an Ibis line", "DATE 2026.05.04\nIbis 2.0.1; 3.0.00; 3.0.00;\nPlover 1.0.2; 1.2.04; 1.2.05;\n", true,
         "2026.05.04", AvocetVersionInfo::Pack(1, 0, 2), AvocetVersionInfo::Pack(1, 2, 4)},
        {"two-part program version", "Plover " + numbers, true, "", AvocetVersionInfo::Pack(1, 3, 0),
         AvocetVersionInfo::Pack(1, 2, 4)},
        {"DATE after the product line", "Plover " + numbers + "\r\nDATE 2026.05.04\r\n", true, "",
         AvocetVersionInfo::Pack(1, 3, 0), AvocetVersionInfo::Pack(1, 2, 4)},
        {"a 120-character line read on its first 99", "Plover" + std::string(120 - 6 - numbers.size(), ' ') + numbers,
         false, "", 0, 0},
        {"the key is case-sensitive", "plover " + numbers, false, "", 0, 0},
    };
    // These rows carry no DSP version, so they are checked here and not through ExpectParsed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetVersionInfo::Info info;
        EXPECT_EQ(AvocetVersionInfo::Parse(c.text, "Plover", info), c.found);
        EXPECT_EQ(info.latest, c.latest);
        EXPECT_EQ(info.application, c.application);
        EXPECT_EQ(info.unit, c.unit);
    }
    testpaths::TempDir dir;
    const std::string path = dir.File("VersionInfo.txt");
    std::ofstream(path, std::ios::binary) << "Plover 1.0";   // 10 bytes
    AvocetVersionInfo::Info info;
    EXPECT_FALSE(AvocetVersionInfo::ReadFile(path, "Plover", info));
}

// The Kestrel's line: its date, both forms, the key as a prefix, the first line only, and the
// file's bounds.
TEST(AvocetVersionInfo, TheKestrelKey)
{
    // The date and the key line are independent results: with only a DATE line Parse returns false
    // yet still fills in the date, while "2011.3" lacks its day and leaves it empty. The key needs
    // no space after it, but its case must match.
    ExpectParsed("Kestrel", {
        {"nine fields, the date written again", "DATE 2011.3.7\r\nKestrel 2.1.3; 1.02.05; 1.00.03;\r\n", true,
         "2011.03.07", AvocetVersionInfo::Pack(2, 1, 3), AvocetVersionInfo::Pack(1, 2, 5),
         AvocetVersionInfo::Pack(1, 0, 3)},
        {"eight fields", "Kestrel 2.1; 1.02.05; 1.00.03;", true, "", AvocetVersionInfo::Pack(2, 1, 0),
         AvocetVersionInfo::Pack(1, 2, 5), AvocetVersionInfo::Pack(1, 0, 3)},
        {"the key as a prefix", "Kestrel2.1; 1.02.05; 1.00.03;", true, "", AvocetVersionInfo::Pack(2, 1, 0),
         AvocetVersionInfo::Pack(1, 2, 5), AvocetVersionInfo::Pack(1, 0, 3)},
        {"a later Kestrel line is never read", "Kestrel 2.1; 1.02.05; 1.00.03;\nKestrel 3.0; 2.00.00; 2.00.00;", true,
         "", AvocetVersionInfo::Pack(2, 1, 0), AvocetVersionInfo::Pack(1, 2, 5), AvocetVersionInfo::Pack(1, 0, 3)},
        {"beside the Ibis", "Ibis 2.0.1; 3.0.00; 3.0.00;\nKestrel 2.1; 1.02.05; 1.00.03;", true, "",
         AvocetVersionInfo::Pack(2, 1, 0), AvocetVersionInfo::Pack(1, 2, 5), AvocetVersionInfo::Pack(1, 0, 3)},
        {"a date that does not scan", "DATE 2011.3\nKestrel soon", false, "", 0, 0, 0},
        {"only the date", "DATE 2011.03.07", false, "2011.03.07", 0, 0, 0},
        {"lower-case key", "kestrel 2.1; 1.02.05; 1.00.03;", false, "", 0, 0, 0},
    });
    // A line that reads well by itself, so the file rows below differ only in what surrounds it.
    const std::string line = "Kestrel 2.1; 1.02.05; 1.00.03;\n";
    // In the last row MAX_FILE spaces follow the good line, which makes the file longer than
    // MAX_FILE by the length of that line. ReadFile must refuse it as a whole and not read the
    // versions at its start.
    const struct {
        const char* name;
        std::string text;
        bool found;
    } files[] = {
        {"empty", "", false},
        {"ten bytes", "Kestrel 2.", false},
        {"whole", "DATE 2011.3.7\n" + line, true},
        {"larger than the reader takes", line + std::string(VersionInfoText::MAX_FILE, ' '), false},
    };
    testpaths::TempDir dir;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.File("VersionInfo.txt");
        std::ofstream(path, std::ios::binary) << f.text;
        AvocetVersionInfo::Info info;
        EXPECT_EQ(AvocetVersionInfo::ReadFile(path, "Kestrel", info), f.found);
        // 1.02.05 packs like 1.2.5, as leading zeros do not count; a refused file leaves 0.
        EXPECT_EQ(info.unit, f.found ? AvocetVersionInfo::Pack(1, 2, 5) : 0u);
    }
}

// The Osprey's line, each case with CR LF and with LF line ends: the date written again, the two
// forms, a key line that reads neither way skipped for a later one, the lines after the first good
// key line not read.
TEST(AvocetVersionInfo, TheOspreyKey)
{
    // One value serves both the program and the unit, since 1.2.3 and 1.02.03 pack to the same
    // number.
    const uint32_t full = AvocetVersionInfo::Pack(1, 2, 3), dsp = AvocetVersionInfo::Pack(1, 0, 7);
    const struct {
        const char* name;
        // Kept without line ends, which the loop adds; an empty entry means the row has fewer
        // lines.
        std::string lines[3];
        bool found;
        const char* latest;
        uint32_t application, unit, dsp;
    } cases[] = {
        {"date and nine numbers", {"DATE 2011.3.7", "Osprey 1.2.3; 1.02.03; 1.00.07;", ""}, true, "2011.03.07", full,
         full, dsp},
        {"the short form", {"Osprey 1.20; 1.02.03; 1.00.07;", "", ""}, true, "", AvocetVersionInfo::Pack(1, 20, 0),
         full, dsp},
        {"an unreadable key line skipped", {"Osprey 1.2", "Osprey 1.2.3; 1.02.03; 1.00.07;", ""}, true, "", full,
         full, dsp},
        {"a date after the key line ignored", {"Osprey 1.2.3; 1.02.03; 1.00.07;", "DATE 2011.3.7", ""}, true, "",
         full, full, dsp},
        {"beside the other families",
         {"Heron 9.9.9; 9.09.09; 9.09.09;", "Osprey 1.2.3; 1.02.03; 1.00.07;", "Kestrel 8.8.8; 8.08.08; 8.08.08;"},
         true, "", full, full, dsp},
        {"no key line", {"DATE 2011.3.7", "Ospre 1.2.3; 1.02.03; 1.00.07;", ""}, false, "2011.03.07", 0, 0, 0},
    };
    // Each row runs twice with the same expectations, so no result may depend on the carriage
    // return, neither in the date nor in the last number of a line.
    for (const char* end : {"\r\n", "\n"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (end[0] == '\r' ? " (CR LF)" : " (LF)"));
            std::string text;
            // Empty entries are left out, so they add no blank lines to the text.
            for (const std::string& line : c.lines)
                if (!line.empty())
                    text += line + end;
            AvocetVersionInfo::Info info;
            EXPECT_EQ(AvocetVersionInfo::Parse(text, "Osprey", info), c.found);
            EXPECT_EQ(info.latest, c.latest);
            EXPECT_EQ(info.application, c.application);
            EXPECT_EQ(info.unit, c.unit);
            EXPECT_EQ(info.dsp, c.dsp);
        }
    }
}

}  // namespace AvocetVersionInfoTestLocal
