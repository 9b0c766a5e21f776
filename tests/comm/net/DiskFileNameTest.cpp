/*
 * Checks the conversion between dotted file names and the raw form of eight name and three
 * extension characters padded with spaces, and the filtering of raw names before they are used as
 * local ones.
 */
#include "comm/net/DiskFileName.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace DiskFileNameTestLocal {

TEST(DiskFileName, ConvertsBetweenDottedAnd83)
{
    // Each part is cut on its own: LONGERNAME.TEXT keeps LONGERNA and TEX. The last column shows
    // that the cut characters do not come back.
    const struct { const char* name; const char* text; const char* raw; const char* back; } cases[] = {
        { "name and extension", "SETUP.CAB",     "SETUP   CAB", "SETUP.CAB" },
        { "no extension",       "README",        "README     ", "README" },
        { "long parts cut",     "LONGERNAME.TEXT", "LONGERNATEX", "LONGERNA.TEX" },
        { "empty",              "",              "           ", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiskFileName n;
        n.SetText(c.text);
        EXPECT_STREQ(n.Raw(), c.raw);
        EXPECT_EQ(n.GetText(), c.back);
    }
}

TEST(DiskFileName, DeviceNamesCannotLeaveTheFolder)
{
    // Dots and slashes are dropped within each part, which keeps its place: "../ETC/P" plus "ASS"
    // becomes ETCP.ASS. A name with nothing left is reported as unusable.
    const struct { const char* name; const char* raw; bool usable; const char* text; } cases[] = {
        { "plain",                 "PRESET  BNK", true,  "PRESET.BNK" },
        { "parent folder",         "..         ", false, "" },
        { "slashes",               "../ETC/PASS", true,  "ETCP.ASS" },
        { "backslash",             "..\\X    EXE", true,  "X.EXE" },
        { "dot dot as extension",  "        ..",  false, "" },
        { "only slashes",          "////////   ", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiskFileName n;
        n.SetRaw(c.raw, static_cast<int>(std::strlen(c.raw)));
        EXPECT_EQ(n.MakeSafe(), c.usable);
        if (c.usable) {
            EXPECT_EQ(n.GetText(), c.text);
        }
        // These two hold for unusable names as well, where the text column is not compared.
        EXPECT_EQ(n.GetText().find('/'), std::string::npos);
        EXPECT_NE(n.GetText(), "..");
    }
}

}  // namespace DiskFileNameTestLocal
