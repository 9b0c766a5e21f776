/*
 * Checks the conversion of a binary loudness log into a text log, the file names around it and the
 * short header shown to the user. Binary logs come from a separate Python generator whose options
 * set header fields or damage the file, so reader and writer do not share code. Convert() is
 * tested on bytes in memory and ConvertFile() on real files, including what is left on disk
 * afterwards; the last test runs the command-line tool. Times print in the local zone, so tests
 * that depend on them fix the zone first.
 */
#include "device/loudness/GaugeLogFile.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace GaugeLogFileTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

// The moment the log ends. There is one value per second, so a log of three values starts at
// 08:13:17.
constexpr int64_t DUMP = 1765700000;   // 2025-12-14 08:13:20 UTC

// Sets the process's time zone for one test and puts the old one back.
class ZoneFixture {
public:
    explicit ZoneFixture(const char* zone)
    {
        // The text is copied at once, because setenv() may invalidate the pointer that getenv()
        // returned.
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_had = true;
        setenv("TZ", zone, 1);
        // Makes the C library take over the new zone for its local time functions.
        tzset();
    }
    ~ZoneFixture()
    {
        // A variable that was unset must be unset again: an empty TZ is a setting of its own.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    bool m_had = false;
};

// Writes a binary log with the independent generator; `args` are its options.
std::string MakeLogFile(const testpaths::TempDir& dir, const std::string& name, const std::string& args)
{
    const std::string path = dir.File(name);
    // The paths are quoted but `args` goes to the shell as it stands, so a case must quote its own
    // spaces and line breaks.
    const std::string command = "/usr/bin/python3 '" +
                                (testpaths::SourceDir() / "tests/sim/loudness_log_make.py").string() + "' '" + path +
                                "' " + args;
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. The caller
    // then goes on with a file that may be missing.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so a comparison fails on its content.
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes MakeLog(const std::string& args)
{
    // Lives until the return, by which time the bytes have been read into memory.
    testpaths::TempDir dir;
    return ReadAll(MakeLogFile(dir, "log.BIN", args));
}

// Type 4 prints as "Condor" in the serial line and as "Zoisite" in the titles. A frame brings no
// names of its own, unlike a unit.
GaugeLogFile::Device Frame(int32_t type = 4, uint32_t serial = 1234)
{
    GaugeLogFile::Device device;
    device.type = type;
    device.serial = serial;
    return device;
}

GaugeLogFile::Device Unit(int32_t type = 17)
{
    GaugeLogFile::Device device;
    device.type = type;
    device.serial = 4001;
    device.typeName = "Plover";
    // Tells one meter from the rest. A log of meter 1 is expected to print "Second" as well, so
    // the number passed in is not simply the one stored in the log.
    device.algorithmName = [](int32_t meter) { return meter == 3 ? std::string("Second") : std::string("First"); };
    return device;
}

// Has plain line feeds, as Convert() returns them; tests of written files turn them into CR LF.
// Rows are hundredths without a plus sign (-2305 is "-23.05", 100 is "1.00"), while the statistics
// are tenths.
const char* const FRAME_LOG =
    "# --- Zoisite log file -------------------------\n#\n"
    "# Halvern Zoisite Loudness Meter\n"
    "# Condor serial number 1234 - DSP Firmware 1.05\n"
    "# Engine number 2\n"
    "# Preset U1.7: Broadcast (Edited)\n#\n"
    "# --- Overall Statistics ----------------------\n#\n"
    "# Start time:\t2025-12-14\t08:13:17\n"
    "# End time:  \t2025-12-14\t08:13:20\n#\n"
    "# Program Loudness:    \t -23.0\t LUFS\n"
    "# Loudness Max ST:     \t -18.5\t LUFS\n"
    "# Loudness Range:      \t   7.2\t LUFS\n"
    "# True-Peak Max:       \t  -1.2\t LUFS\n"
    "# --- Loudness log ----------------------------\n#\n"
    "Date      \tTime    \tShortterm Loudness (LUFS)\n\n"
    "2025-12-14\t08:13:17\t-23.05\n"
    "2025-12-14\t08:13:18\t1.00\n"
    "2025-12-14\t08:13:19\t0.00\n";

TEST(GaugeLogFile, ConvertsAFrameLogWordForWord)
{
    ZoneFixture zone("UTC");
    // Engine 1 in the file prints as number 2, since the log counts from 0.
    std::string text, error;
    ASSERT_TRUE(GaugeLogFile::Convert(MakeLog("--values=-2305,100,0 --engine 1 --edited"), Frame(), DUMP, text, error))
        << error;
    EXPECT_EQ(text, FRAME_LOG);
}

TEST(GaugeLogFile, ConvertsAUnitLogWordForWord)
{
    ZoneFixture zone("CET-1");   // an hour east of UTC, without a zone database
    std::string text, error;
    // The firmware has three bytes here: 0x020A03 is 2, 10 and 3, printed as 2.10.03. The two
    // values are the ends of the signed 16-bit range.
    ASSERT_TRUE(GaugeLogFile::Convert(MakeLog("--kind unit --meter 1 --firmware 0x020A03 --max-mode Short "
                                              "--clock-interrupted --values=-32768,32767"),
                                      Unit(), DUMP, text, error))
        << error;
    // Two values put the start two seconds before the dump, an hour later on the clock than in
    // UTC. The warning block appears because of the interrupted clock, and the preset has no
    // "(Edited)".
    EXPECT_EQ(text,
              "# --- Plover log file -------------------------\n#\n"
              "# Halvern Second Loudness Meter\n"
              "# Plover serial number 4001 - Firmware 2.10.03\n"
              "# Meter M2\n"
              "# Preset: Broadcast \n#\n"
              "# --- Warning! --------------------------------\n#\n"
              "# System clock was interrupted during the measurement.\n"
              "# Time stamps in this log may therefore be invalid!\n#\n"
              "# --- Overall Statistics ----------------------\n#\n"
              "# Start time:\t2025-12-14\t09:13:18\n"
              "# End time:  \t2025-12-14\t09:13:20\n#\n"
              "# Program Loudness:    \t -23.0\t LUFS\n"
              "# Loudness Max Short:  \t -18.5\t LUFS\n"
              "# Loudness Range:      \t   7.2\t LUFS\n"
              "# True-Peak Max:       \t  -1.2\t LUFS\n"
              "# --- Loudness log ----------------------------\n#\n"
              "Date      \tTime    \tShortterm Loudness (LUFS)\n\n"
              "2025-12-14\t09:13:18\t-327.68\n"
              "2025-12-14\t09:13:19\t327.67\n");
}

// One header line per case, found in the converted text.
TEST(GaugeLogFile, HeaderLinesFollowTheFields)
{
    ZoneFixture zone("UTC");
    // Longer than any of the fields it goes into: a frame keeps 44 characters of a preset name, a
    // unit keeps 32.
    const std::string longName(60, 'N');
    const struct {
        const char* name;
        bool unit;
        // The family name follows this number: 2 prints as "Condor", 5 as "Kite" and 8 as
        // "Merlin".
        int32_t type;
        // Goes up to 0xFFFFFFFF, which must print as 4294967295 and not as -1.
        uint32_t serial;
        // A frame's firmware has two bytes: 0x1203 is 18 and 3, printed as 18.03. Where the text
        // holds a line break, each CR or LF becomes one space, so CR LF leaves two.
        std::string args;
        // Searched for inside the whole text, so part of a line is enough. A line feed at its end
        // also proves that nothing follows.
        std::string line;
    } cases[] = {
        { "kite family", false, 5, 7, "", "# Kite serial number 7 - DSP Firmware 1.05\n" },
        { "merlin family", false, 8, 7, "", "# Merlin serial number 7 - DSP Firmware 1.05\n" },
        { "serial printed unsigned", false, 2, 0xFFFFFFFFu, "", "# Condor serial number 4294967295 - DSP" },
        { "frame firmware minor two digits", false, 2, 1, "--firmware 0x1203", "DSP Firmware 18.03\n" },
        { "not edited", false, 2, 1, "", "# Preset U1.7: Broadcast \n#\n" },
        { "over-long preset name cut at its field", false, 2, 1, "--preset-name " + longName,
          "# Preset U1.7: " + std::string(44, 'N') + " \n" },
        { "over-long number cut at its field", false, 2, 1, "--preset-number " + std::string(40, '7'),
          "# Preset " + std::string(32, '7') + ": " },
        { "max mode of seven: no padding", false, 2, 1, "--max-mode Integrl", "# Loudness Max Integrl:\t -18.5" },
        { "max mode over its field", false, 2, 1, "--max-mode LongerThanEight", "# Loudness Max LongerTh:\t" },
        { "range without a sign, right-aligned", false, 2, 1, "--range 5", "# Loudness Range:      \t   0.5\t" },
        { "positive true peak keeps its sign", false, 2, 1, "--true-peak 31", "# True-Peak Max:       \t  +3.1\t" },
        { "wide value is not cut", false, 2, 1, "--program -1234567", "\t-123456.7\t LUFS\n" },
        { "latin-1 text as utf-8", false, 2, 1, "--preset-name Caf\xC3\xA9", "Caf\xC3\xA9 \n" },
        { "meter 0 is M1", true, 17, 0, "--meter 0", "# Meter M1\n" },
        { "meter 2 is M1", true, 17, 0, "--meter 2", "# Meter M1\n" },
        { "meter 3 is M2", true, 17, 0, "--meter 3", "# Meter M2\n" },
        { "unit preset name cut at its field", true, 17, 0, "--preset-name " + longName,
          "# Preset: " + std::string(32, 'N') + " \n" },
        { "unit edited", true, 17, 0, "--edited", "# Preset: Broadcast (Edited)\n" },
        { "unit first algorithm", true, 17, 0, "--meter 2", "# Halvern First Loudness Meter\n" },
        // Line breaks inside a header text stay on its comment line.
        { "unit preset name with a line break", true, 17, 0, "--preset-name \"Two\nLines\"",
          "# Preset: Two Lines \n#\n" },
        { "unit preset name with CR LF", true, 17, 0, "--preset-name \"Two\r\nLines\"",
          "# Preset: Two  Lines \n#\n" },
        { "frame preset name and number with line breaks", false, 2, 1,
          "--preset-name \"A\nB\" --preset-number \"U\n1\"", "# Preset U 1: A B \n#\n" },
        { "max mode with a line break", false, 2, 1, "--max-mode \"S\nT\"", "# Loudness Max S T:    \t" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeLogFile::Device device = c.unit ? Unit(c.type) : Frame(c.type, c.serial);
        std::string text, error;
        // A fresh log for every case, so options do not carry over to the next one.
        ASSERT_TRUE(GaugeLogFile::Convert(MakeLog(std::string(c.unit ? "--kind unit " : "") + c.args), device, DUMP,
                                          text, error))
            << error;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

// What a header's bytes may hold that the reader must refuse.
TEST(GaugeLogFile, RefusesWhatIsNotAWholeLog)
{
    ZoneFixture zone("UTC");
    // A frame's header has 132 bytes, a unit's 120, and a value takes two. Cutting at 135
    // therefore leaves one and a half values. The stored length must fit the values exactly: both
    // a larger and a smaller one are refused.
    const struct {
        const char* name;
        bool unit;
        std::string args;
    } cases[] = {
        { "frame header one short", false, "--cut 131" },
        { "unit header one short", true, "--cut 119" },
        { "unit log read as a frame's", false, "--kind unit" },   // 120 bytes for a 132-byte header
        { "empty file", false, "--cut 0" },
        { "length beyond the values", false, "--values 1,2 --length-delta 2" },
        { "length short of the values", false, "--values 1,2 --length-delta -2" },
        { "negative length", false, "--length-delta -4" },
        { "values cut", false, "--values 1,2,3 --cut 135" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeLog(std::string(c.unit ? "--kind unit " : "") + c.args);
        // The old content must survive a refusal, which shows that the output is set on success
        // alone.
        std::string text = "untouched", error;
        EXPECT_FALSE(GaugeLogFile::Convert(bytes, c.unit ? Unit() : Frame(), DUMP, text, error));
        EXPECT_EQ(text, "untouched");
        EXPECT_FALSE(error.empty());
    }
}

TEST(GaugeLogFile, HeaderOnlyLogHasNoRows)
{
    ZoneFixture zone("UTC");
    std::string text, error;
    ASSERT_TRUE(GaugeLogFile::Convert(MakeLog("--length-delta 0"), Frame(), DUMP, text, error));
    // Without values the start falls on the dump time itself.
    EXPECT_NE(text.find("# Start time:\t2025-12-14\t08:13:20\n"), std::string::npos);
    // Nothing may follow the column titles and their blank line.
    EXPECT_TRUE(text.ends_with("Date      \tTime    \tShortterm Loudness (LUFS)\n\n"));
}

TEST(GaugeLogFile, ConvertFileWritesCrLfThroughATemporaryFileAndDeletesTheBinary)
{
    ZoneFixture zone("UTC");
    testpaths::TempDir dir;
    const std::string binary = MakeLogFile(dir, "x.BIN", "--values=-2305,100,0 --engine 1 --edited");
    const std::string textPath = dir.File("x.txt");
    std::string error;
    ASSERT_TRUE(GaugeLogFile::ConvertFile(binary, textPath, Frame(), DUMP, error)) << error;

    // The text expected in the file: each line feed becomes CR LF and everything else stays.
    std::string expected;
    for (const char* p = FRAME_LOG; *p; ++p)
        expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    // Read in binary mode, so the line ends are compared as they lie on disk.
    const Bytes written = ReadAll(textPath);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
    EXPECT_FALSE(std::filesystem::exists(binary));
    // The text is first written under this name, and a successful run must not leave it behind.
    EXPECT_FALSE(std::filesystem::exists(textPath + ".tmp"));
}

// Every failure leaves neither the text log nor the binary, and says why where the caller shows it.
TEST(GaugeLogFile, ConvertFileFailuresLeaveNoFiles)
{
    ZoneFixture zone("UTC");
    const struct {
        const char* name;
        std::string args;        // empty: no binary at all
        bool folderMissing;
        // What the caller shows to the user. A length that disagrees gives an empty text here, yet
        // the log line checked below is still written.
        const char* error;
    } cases[] = {
        { "no binary", "", false, "Error opening the transfered log file" },
        { "short header", "--cut 100", false, "Error reading the transfered data" },
        { "length disagrees", "--values 1,2 --length-delta 2", false, "" },
        { "destination folder missing", "--values 1", true, "Error opening the destination file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testpaths::TempDir dir;
        // Without options the path names a file that was never made, which is the "no binary"
        // case.
        const std::string binary = c.args.empty() ? dir.File("x.BIN") : MakeLogFile(dir, "x.BIN", c.args);
        // The folder "gone" is not created, so the text file has nowhere to go.
        const std::string textPath = c.folderMissing ? dir.File("gone/x.txt") : dir.File("x.txt");
        SysLogCapture log;
        std::string error;
        EXPECT_FALSE(GaugeLogFile::ConvertFile(binary, textPath, Frame(), DUMP, error));
        EXPECT_EQ(error, c.error);
        // Exactly one line per failure, so the same error is not reported at two levels.
        EXPECT_EQ(log.Count("ERROR: GaugeLogFile::ConvertFile(): "), 1u) << log.All();
        EXPECT_FALSE(std::filesystem::exists(binary));
        // Empty means that neither a partial text nor the temporary file has stayed.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "left behind";
    }
}

TEST(GaugeLogFile, TextFileNamesCountUpPerDeviceMeterAndDay)
{
    ZoneFixture zone("UTC");
    // A name holds product, device id, engine or meter counted from 1, day and a four-digit
    // counter. The next name is built on the entry found, so its upper and lower case carry over.
    // The list's order decides, not the highest number: 0003 followed by 0001 gives 0002. After
    // 9999 the counter starts again at 0000.
    const struct {
        const char* name;
        // Decides the product word and the letter: 2 and 4 give "Zoisite" with E, 17 gives "Egret"
        // and 18 "Snipe", both with M.
        int32_t type;
        // An empty id is replaced by the serial; other characters than a file name may hold become
        // underscores.
        std::string id;
        int meter;
        std::vector<std::string> existing;
        const char* expected;
    } cases[] = {
        { "first of the day", 4, "1234", 0, {}, "Zoisite 1234 E1 20251214 0000.txt" },
        { "next of the day", 4, "1234", 0, { "Zoisite 1234 E1 20251214 0000.txt" },
          "Zoisite 1234 E1 20251214 0001.txt" },
        { "stored name in other case", 4, "1234", 0, { "zoisite 1234 e1 20251214 0007.TXT" },
          "zoisite 1234 e1 20251214 0008.TXT" },
        { "carry", 4, "1234", 0, { "Zoisite 1234 E1 20251214 0199.txt" }, "Zoisite 1234 E1 20251214 0200.txt" },
        { "wraps after 9999", 4, "1234", 0, { "Zoisite 1234 E1 20251214 9999.txt" },
          "Zoisite 1234 E1 20251214 0000.txt" },
        { "last matching entry counts", 4, "1234", 0,
          { "Zoisite 1234 E1 20251214 0003.txt", "Zoisite 1234 E1 20251214 0001.txt", "Zoisite 1234 E2 20251214 0009.txt" },
          "Zoisite 1234 E1 20251214 0002.txt" },
        { "other day does not count", 4, "1234", 0, { "Zoisite 1234 E1 20251213 0004.txt" },
          "Zoisite 1234 E1 20251214 0000.txt" },
        { "counter not digits is passed over", 4, "1234", 0, { "Zoisite 1234 E1 20251214 x..z.txt" },
          "Zoisite 1234 E1 20251214 0000.txt" },
        { "engine four", 2, "A", 3, {}, "Zoisite A E4 20251214 0000.txt" },
        { "plover meter", 17, "P", 1, {}, "Egret P M2 20251214 0000.txt" },
        { "kestrel meter", 18, "K", 0, {}, "Snipe K M1 20251214 0000.txt" },
        { "empty id is the serial, unsigned", 4, "", 0, {}, "Zoisite 4294967295 E1 20251214 0000.txt" },
        { "unsafe id", 4, "../etc/x", 0, {}, "Zoisite ___etc_x E1 20251214 0000.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The serial is the same in all cases but shows in the one with the empty id, where it
        // must print unsigned.
        EXPECT_EQ(GaugeLogFile::MakeTextFileName(c.type, c.id, 0xFFFFFFFFu, c.meter, DUMP, c.existing), c.expected);
    }
}

TEST(GaugeLogFile, DeviceIdsBecomeSafeFileNameParts)
{
    // A single dot stays while a run of dots is replaced, one underscore for each. The bound is 64
    // bytes: 63 letters plus a two-byte character make 65, and a cut at 64 would split that
    // character, so it is dropped whole.
    const struct {
        const char* name;
        std::string id;
        // Replacing keeps the length, so the control character case ends in two underscores: one
        // for 0x7F and one for the zero byte, which is added separately because a literal would
        // end there.
        std::string safe;
    } cases[] = {
        { "plain", "Studio 3", "Studio 3" },
        { "slash", "a/b", "a_b" },
        { "backslash", "a\\b", "a_b" },
        { "dot dot", "..", "__" },
        { "three dots", "a...b", "a___b" },
        { "single dot stays", "v1.2", "v1.2" },
        { "control characters", std::string("a\nb\x7F", 4) + std::string(1, '\0'), "a_b__" },
        { "cut to its bound", std::string(70, 'x'), std::string(64, 'x') },
        { "cut before a split character", std::string(63, 'x') + "\xC3\xA9", std::string(63, 'x') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GaugeLogFile::SafeDeviceId(c.id), c.safe);
    }
}

TEST(GaugeLogFile, DeviceAndBinaryFileNames)
{
    // The serial is part of the name and prints unsigned.
    EXPECT_EQ(GaugeLogFile::DeviceLogFileName(4, 0, 0xFFFFFFFEu), "Gauge4294967294.BIN");
    // This type names its file by meter; the serial 5 does not appear.
    EXPECT_EQ(GaugeLogFile::DeviceLogFileName(15, 1, 5), "LOG_METER_1.bin");
    EXPECT_EQ(GaugeLogFile::BinaryFileName("Zoisite 1 E1 20251214 0000.txt"), "Zoisite 1 E1 20251214 0000.BIN");
    // A name shorter than a four-character extension leaves nothing in front of the new one.
    EXPECT_EQ(GaugeLogFile::BinaryFileName("abc"), ".BIN");
}

TEST(GaugeLogFile, TrimLogHeaderShowsTheHeaderReadably)
{
    ZoneFixture zone("UTC");
    std::string converted;
    // Built with CR LF, as the file on disk has it, while the shown text has plain line feeds.
    for (const char* p = FRAME_LOG; *p; ++p)
        converted += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    // The shown header ends before the rows of values. Hash signs go, and a tab becomes four
    // spaces as long as the text stays within 1023 characters: 1019 letters and a tab just fit,
    // while after 1022 letters the tab stays a tab and the second one is cut off.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        { "converted log, CR LF",
          converted,
          "--- Zoisite log file -------------------------\n"
          "Halvern Zoisite Loudness Meter\n"
          "Condor serial number 1234 - DSP Firmware 1.05\n"
          "Engine number 2\n"
          "Preset U1.7: Broadcast (Edited)\n\n"
          "--- Overall Statistics ----------------------\n"
          "Start time:    2025-12-14    08:13:17\n"
          "End time:      2025-12-14    08:13:20\n\n"
          "Program Loudness:         -23.0     LUFS\n"
          "Loudness Max ST:          -18.5     LUFS\n"
          "Loudness Range:             7.2     LUFS\n"
          "True-Peak Max:             -1.2     LUFS" },
        { "no marker: first 1023 characters", std::string(2000, 'a'), std::string(1023, 'a') },
        { "hash before anything else", "#x\n##y", "x\ny" },
        { "tabs stop growing at the bound", std::string(1022, 'a') + "\t\t", std::string(1022, 'a') + "\t" },
        { "one tab fits", std::string(1019, 'a') + "\t", std::string(1019, 'a') + "    " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GaugeLogFile::TrimLogHeader(c.text), c.shown);
    }
}

// The command-line tool names, places and converts as the page does.
TEST(GaugeLogFile, ToolConvertsIntoTheNextName)
{
    testpaths::TempDir dir;
    const std::string binary = MakeLogFile(dir, "in.BIN", "--values=-2305,100,0 --engine 1 --edited");
    // A folder of its own, so the binary beside it does not count among the files written.
    const std::filesystem::path out = dir.Path() / "logs";
    std::filesystem::create_directory(out);
    const std::string tool = (testpaths::BinaryDir() / "loudness_log").string();
    const std::string command = "'" + tool + "' convert '" + binary + "' '" + out.string() +
                                "' --type 4 --serial 1234 --dump 1765700000 --tz UTC --id 'Studio/1' > '" +
                                dir.File("out.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The same command again: it finds 0000 and must go on to 0001. Its output replaces that of
    // the first run, so out.txt holds the second name alone.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Bytes printed = ReadAll(dir.File("out.txt"));
    EXPECT_EQ(std::string(printed.begin(), printed.end()), "Zoisite Studio_1 E1 20251214 0001.txt\n");
    const Bytes first = ReadAll((out / "Zoisite Studio_1 E1 20251214 0000.txt").string());
    // The counter is part of the name and not of the text, so both files are equal.
    EXPECT_EQ(first, ReadAll((out / "Zoisite Studio_1 E1 20251214 0001.txt").string()));
    EXPECT_NE(std::string(first.begin(), first.end()).find("-23.05\r\n"), std::string::npos);
    // Unlike ConvertFile() in the tests above, the tool leaves its input in place, which the
    // second run depends on.
    EXPECT_TRUE(std::filesystem::exists(binary));
    // Two text files and nothing else, so no temporary file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 2);
}

}  // namespace

}  // namespace GaugeLogFileTestLocal
