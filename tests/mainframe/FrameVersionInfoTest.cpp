/*
 * Checks how a version text becomes version words for one device type, and how those words are
 * shown. Parse walks the lines until one carries the tag of the given type and enough version
 * pairs, and fills an Info with them; a date line is taken up separately. ReadFile adds limits on
 * the file's size and clears old versions before reading. VersionText and LatestInfoText turn the
 * Info into the texts compared here, where a word of 0 stands for an unknown version.
 */
#include "mainframe/FrameVersionInfo.h"

#include "device/DeviceType.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameVersionInfoTestLocal {

namespace {

// Lets the tables hold versions as readable text instead of packed words.
std::string Word(int32_t word)
{
    return FrameVersionInfo::VersionText(word);
}

TEST(FrameVersionInfo, TheEditionsFirstLineWithFourPairsGivesTheVersions)
{
    // The pairs are taken in the order application, frame, DSP, Ethernet and, if there is a fifth,
    // Lattice. A tag has to match whole: "KiteGEN24.10" is the tag KiteGEN2 followed by 4.10, and
    // a plain Kite frame passes over it. Lines may end in \r, \n or both, and the last one needs
    // no ending. The text 4.105 rejects its line and is not shortened to 4.10.
    const struct {
        const char* name;
        int32_t type;
        const char* text;
        bool found;
        const char* app;
        const char* frame;
        const char* dsp;
        const char* ethernet;
        const char* lattice;
    } cases[] = {
        {"four pairs", DEVICE_KITE, "DATE2011.03.15\r\nKite4.10; 3.24; 3.20; 8.06;\r\n", true, "4.10", "3.24", "3.20",
         "8.06", "N/A"},
        {"five pairs take the Lattice card", DEVICE_KITE_GEN2, "KiteGEN24.10; 3.24; 3.20; 8.06; 1.02;\n", true, "4.10",
         "3.24", "3.20", "8.06", "1.02"},
        {"three pairs are skipped for a later line", DEVICE_KITE,
         "Kite 4.10; 3.24; 3.20;\nKite 4.11; 3.25; 3.21; 8.07;\n", true, "4.11", "3.25", "3.21", "8.07", "N/A"},
        {"a Kite frame skips the KiteGEN2 line", DEVICE_KITE,
         "KiteGEN2 9.99; 9.99; 9.99; 9.99;\rKite 4.10; 3.24; 3.20; 8.06;\r", true, "4.10", "3.24", "3.20", "8.06",
         "N/A"},
        {"a KiteGEN2 frame does not read the Kite line", DEVICE_KITE_GEN2, "Kite 4.10; 3.24; 3.20; 8.06;\n", false,
         "N/A", "N/A", "N/A", "N/A", "N/A"},
        {"Condor editions", DEVICE_CONDORX, "CONDORGEN2 1.00; 1.00; 1.00; 1.00;\nCONDOR 8.40; 5.51; 5.51; 8.10;\n",
         true, "8.40", "5.51", "5.51", "8.10", "N/A"},
        {"Ivory GEN2", DEVICE_CONDOR_ALT_GEN2, "IVORYCND 1.00; 1.00; 1.00; 1.00;\nIVORYCNDGEN2 8.40; 6.01; 6.01; 9.00;",
         true, "8.40", "6.01", "6.01", "9.00", "N/A"},
        {"the first accepted line ends the walk", DEVICE_MERLIN,
         "Merlin 1.01; 1.02; 1.03; 1.04;\nMerlin 2.01; 2.02; 2.03; 2.04;\n", true, "1.01", "1.02", "1.03", "1.04", "N/A"},
        {"a minor number takes two digits", DEVICE_MERLIN, "Merlin 4.105; 3.24; 3.20; 8.06;\n", false, "N/A", "N/A",
         "N/A", "N/A", "N/A"},
        {"no edition line", DEVICE_MERLIN_GEN2, "DATE2011.03.15\nKite 4.10; 3.24; 3.20; 8.06;\n", false, "N/A", "N/A",
         "N/A", "N/A", "N/A"},
        {"a type without a tag", DEVICE_WREN, "Kite 4.10; 3.24; 3.20; 8.06;\n", false, "N/A", "N/A", "N/A", "N/A",
         "N/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameVersionInfo::Info info;
        // When no line is accepted, all five words must be unset, which the table writes as "N/A".
        EXPECT_EQ(FrameVersionInfo::Parse(c.text, c.type, info), c.found);
        EXPECT_EQ(Word(info.application), c.app);
        EXPECT_EQ(Word(info.frame), c.frame);
        EXPECT_EQ(Word(info.dsp), c.dsp);
        EXPECT_EQ(Word(info.ethernet), c.ethernet);
        EXPECT_EQ(Word(info.lattice), c.lattice);
    }
}

TEST(FrameVersionInfo, TheDateLineGivesTheLatestInfoText)
{
    const struct {
        const char* name;
        const char* text;
        const char* latest;
    } cases[] = {
        {"a date", "DATE2011.03.15\n", "Latest info: 2011.03.15"},
        {"a short date is padded", "DATE2011.3.5\n", "Latest info: 2011.03.05"},
        {"two numbers are no date", "DATE2011.03\n", ""},
        {"no date line", "Kite 4.10; 3.24; 3.20; 8.06;\n", ""},
        {"the date must follow the key", "XDATE2011.03.15\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameVersionInfo::Info info;
        // The result is ignored because the date does not depend on an edition line: the texts
        // with only a date still have to fill it in.
        FrameVersionInfo::Parse(c.text, DEVICE_KITE, info);
        EXPECT_EQ(FrameVersionInfo::LatestInfoText(info), c.latest);
    }
}

// A word holds the major number above the low eight bits and the minor number in them: (3 << 8) |
// 5 is 773 and reads "3.05". Only a word of 0 is "N/A"; major 0 with minor 5 is a version.
TEST(FrameVersionInfo, VersionWordsReadAsMajorAndTwoDigitMinor)
{
    EXPECT_EQ(Word((3 << 8) | 5), "3.05");
    EXPECT_EQ(Word((8 << 8) | 6), "8.06");
    EXPECT_EQ(Word(0), "N/A");
    EXPECT_EQ(Word(5), "0.05");
}

TEST(FrameVersionInfo, OnlyFilesOfAUsableSizeAreRead)
{
    testpaths::TempDir dir;
    const struct {
        const char* name;
        std::string text;
        bool found;
    } cases[] = {
        {"a whole file", "Kite 4.10; 3.24; 3.20; 8.06;\n", true},
        {"ten bytes or fewer are not used", "Kite1.01;", false},
        {"too large", "Kite 4.10; 3.24; 3.20; 8.06;\n" + std::string(FrameVersionInfo::MAX_FILE, '\n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("VersionInfo.txt");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before ReadFile opens it. Opening also truncates, which replaces the previous case's
        // text under the same name.
        std::ofstream(path, std::ios::binary) << c.text;
        FrameVersionInfo::Info info;
        // A leftover version, 1.01, that a refused file must not leave standing.
        info.frame = 0x0101;
        EXPECT_EQ(FrameVersionInfo::ReadFile(path, DEVICE_KITE, info), c.found);
        EXPECT_EQ(info.frame != 0, c.found) << "the versions are cleared first";
    }
    FrameVersionInfo::Info info;
    EXPECT_FALSE(FrameVersionInfo::ReadFile(dir.File("missing.txt"), DEVICE_KITE, info));
}

}  // namespace

}  // namespace FrameVersionInfoTestLocal
