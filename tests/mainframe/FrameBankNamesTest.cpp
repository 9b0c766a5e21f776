// Bank file and floppy names: suffixes, the typed-name rules and paths that stay in the folder.
#include "mainframe/FrameBankNames.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameBankNamesTestLocal {

namespace {

// Types 1 and 4 share one suffix and one extension, while 0, 5 and 6 have their own. Types outside
// the range, here 7 and -1, give empty strings, not a default suffix.
TEST(FrameBankNamesTest, SuffixesAndExtensions)
{
    struct Case {
        int type;
        const char *condor, *kite, *floppy;
    };
    const Case cases[] = {
        {0, "_CNDS.syx", "_KiteS.syx", "CNS"}, {1, "_CNDE.syx", "_KiteE.syx", "CNP"}, {4, "_CNDE.syx", "_KiteE.syx", "CNP"},
        {5, "_CNDR.syx", "_KiteR.syx", "CNR"}, {6, "_CNDY.syx", "_KiteY.syx", "CNY"}, {7, "", "", ""},
        {-1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(FrameBankNames::Suffix(c.type, false), c.condor);
        EXPECT_EQ(FrameBankNames::Suffix(c.type, true), c.kite);
        EXPECT_EQ(FrameBankNames::FloppyExtension(c.type), c.floppy);
    }
}

TEST(FrameBankNamesTest, TypedFileNames)
{
    struct Case {
        const char* typed;
        bool valid;
    };
    // The length limit lies between the last two rows: 24 letters pass and 25 do not. A dot is
    // refused anywhere in the name, since the extension is added later, and bytes above 0x7F are
    // refused too.
    const Case cases[] = {
        {"Live Set-2_b", true},
        {"", false},
        {"a/b", false},
        {"..", false},
        {"back\\slash", false},
        {"dot.name", false},
        {"tab\tname", false},
        {"\xc3\xa9t\xc3\xa9", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FrameBankNames::IsValidFileName(c.typed), c.valid);
    }
}

TEST(FrameBankNamesTest, FloppyNames)
{
    struct Case {
        const char* typed;
        bool valid;
        const char* upper;
    };
    // Floppy names follow tighter rules than bank files: at most 8 characters, and neither a space
    // nor '-'. An accepted name comes back in upper case.
    const Case cases[] = {
        {"bank_1", true, "BANK_1"}, {"ABCDEFGH", true, "ABCDEFGH"}, {"ABCDEFGHI", false, ""},
        {"", false, ""},            {"my bank", false, ""},         {"a-b", false, ""},
        {"a.b", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string out = "unchanged";
        EXPECT_EQ(FrameBankNames::MakeFloppyName(c.typed, out), c.valid);
        // The output is written on success alone, so a refused name must leave the earlier text in
        // place.
        EXPECT_EQ(out, c.valid ? c.upper : "unchanged");
    }
    // The name is padded with spaces to 8 characters before the dot and the three-letter
    // extension, which makes 8 + 1 + 3 = 12 in all.
    EXPECT_EQ(FrameBankNames::FloppyWireName("BANK_1", 1), "BANK_1  .CNP");
    // Unlike MakeFloppyName, which refuses a name that is too long, this function shortens it.
    EXPECT_EQ(FrameBankNames::FloppyWireName("ABCDEFGHIJ", 0), "ABCDEFGH.CNS") << "cut to 8";
    // Even a one-letter name fills the whole fixed length.
    EXPECT_EQ(FrameBankNames::FloppyWireName("X", 0).size(), FrameBankNames::FLOPPY_WIRE);
}

TEST(FrameBankNamesTest, TypedPathStaysInTheFolder)
{
    std::string path = "unchanged";
    // The caller gives the bare name; the suffix for the type and the Kite flag is added here, so
    // type 1 without Kite yields "_CNDE.syx".
    ASSERT_TRUE(FrameBankNames::TypedFilePath("/data/banks/", "Live Set", 1, false, path));
    EXPECT_EQ(path, "/data/banks/Live Set_CNDE.syx");
    ASSERT_TRUE(FrameBankNames::TypedFilePath("/data/banks/", "Live", 5, true, path));
    EXPECT_EQ(path, "/data/banks/Live_KiteR.syx");
    // Reset once for both refusals below, so the last check covers the two together.
    path = "unchanged";
    EXPECT_FALSE(FrameBankNames::TypedFilePath("/data/banks/", "../etc", 1, false, path));
    // The name is valid here, so the refusal has to come from the type.
    EXPECT_FALSE(FrameBankNames::TypedFilePath("/data/banks/", "x", 9, false, path)) << "no suffix for the type";
    EXPECT_EQ(path, "unchanged");
}

}  // namespace

}  // namespace FrameBankNamesTestLocal
