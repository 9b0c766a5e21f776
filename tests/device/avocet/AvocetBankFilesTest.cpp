/*
 * Checks the name rules for bank files: which names a user may type, how a file name is joined to
 * its folder without leading out of it, and how the suffix is dropped for display.
 */
#include "device/avocet/AvocetBankFiles.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetBankFilesTestLocal {

TEST(AvocetBankFiles, TypedNames)
{
    // The length limit is inclusive, so 24 characters pass and 25 fail. Letters means ASCII
    // letters only: the single byte 0xE9 is refused.
    const struct {
        const char* name;
        std::string typed;
        bool ok;
    } cases[] = {
        {"letters and a space", "My Bank", true},
        {"digits, dash, underscore", "bank-2_a", true},
        {"full stop", "bank.v2", false},
        {"slash", "../x", false},
        {"empty", "", false},
        {"24 characters", std::string(24, 'a'), true},
        {"25 characters", std::string(25, 'a'), false},
        {"latin-1 letter", "Caf\xe9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AvocetBankFiles::IsValidTypedName(c.typed), c.ok);
    }
    EXPECT_EQ(AvocetBankFiles::InvalidNameMessage("a.b"),
              "'a.b' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.");
}

TEST(AvocetBankFiles, NamesNeverLeaveTheFolder)
{
    // Looser than the rule for typed names: dots are allowed, and only the whole names "." and
    // ".." are refused, so "a..b" passes. The zero byte case gives its length explicitly, since
    // the literal alone would end after the "a".
    const struct {
        const char* name;
        std::string folder, file;
        bool ok;
        std::string path;
    } cases[] = {
        {"plain", "/data/Heron Presets/", "Mine.hsc", true, "/data/Heron Presets/Mine.hsc"},
        {"folder without slash", "/data/p", "a.b", true, "/data/p/a.b"},
        {"parent", "/data/p/", "..", false, ""},
        {"current", "/data/p/", ".", false, ""},
        {"sub-path", "/data/p/", "../../etc/passwd", false, ""},
        {"absolute", "/data/p/", "/etc/passwd", false, ""},
        {"backslash", "/data/p/", "..\\x", false, ""},
        {"zero byte", "/data/p/", std::string("a\0b", 3), false, ""},
        {"empty name", "/data/p/", "", false, ""},
        {"empty folder", "", "a.b", false, ""},
        {"dots inside a name", "/data/p/", "a..b", true, "/data/p/a..b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no join would produce, to show that a refused name leaves the output as it was.
        std::string out = "untouched";
        EXPECT_EQ(AvocetBankFiles::JoinInFolder(c.folder, c.file, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.path : "untouched");
    }
}

TEST(AvocetBankFiles, ListTextDropsTheSuffix)
{
    // Only the part from the last dot on is dropped, so "a.b.c" keeps "a.b". A dot in first place
    // starts the name and not a suffix; cutting there would leave an empty list entry.
    EXPECT_EQ(AvocetBankFiles::StripSuffix("Live show.hsc"), "Live show");
    EXPECT_EQ(AvocetBankFiles::StripSuffix("a.b.c"), "a.b");
    EXPECT_EQ(AvocetBankFiles::StripSuffix("plain"), "plain");
    EXPECT_EQ(AvocetBankFiles::StripSuffix(".hidden"), ".hidden");
}

}  // namespace AvocetBankFilesTestLocal
