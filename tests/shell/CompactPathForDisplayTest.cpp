/*
 * Checks how a path is shortened to fit a width: folders after the root are replaced by "..."
 * until the text fits, while the root and the last name stay. The first test passes its own
 * measuring function, so exact results can be listed; the second goes through the overload that
 * measures with a real font and checks the shape of the result.
 */
#include "shell/CompactPathForDisplay.h"

#include "hosts/headless/UiHostHeadless.h"
#include "ui/Font.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace CompactPathForDisplayTestLocal {

namespace {

// Every character 10 pixels wide.
int32_t TenEach(const std::string& text)
{
    return static_cast<int32_t>(text.size()) * 10;
}

}  // namespace

TEST(CompactPathForDisplay, KeepsTheRootAndTheLastParts)
{
    // Widths are ten times a length. The 20-character path needs 200, so 190 drops one folder and
    // gives the 19 characters of "/.../op/banks/a.bnk". A path that cannot be made to fit is still
    // returned, however narrow the width.
    const struct { const char* name; const char* path; int32_t width; const char* shown; } cases[] = {
        { "fits", "/home/op/banks/a.bnk", 300, "/home/op/banks/a.bnk" },
        { "fits exactly", "/home/op/banks/a.bnk", 200, "/home/op/banks/a.bnk" },
        { "empty", "", 0, "" },
        { "one folder goes", "/home/op/banks/a.bnk", 190, "/.../op/banks/a.bnk" },
        { "two folders go", "/home/op/banks/a.bnk", 160, "/.../banks/a.bnk" },
        { "down to the name", "/home/op/banks/a.bnk", 50, "/.../a.bnk" },
        { "network path", "//server/share/dir/file.txt", 250, "//server/.../dir/file.txt" },
        { "network path down to the name", "//server/share/dir/file.txt", 10, "//server/.../file.txt" },
        { "relative path", "banks/studio/a.bnk", 160, ".../studio/a.bnk" },
        { "short path, too narrow", "/a/b", 10, "/a/b" },
        { "short path with a folder", "/ab/c", 10, "/ab/c" },
        { "just long enough", "/abc/d", 10, "/.../d" },
        { "no folder at all", "/filename-that-is-long.txt", 10, "/filename-that-is-long.txt" },
        { "a server and nothing else", "//server", 10, "//server" },
        { "server and one name", "//server/name", 10, "//server/name" },
        { "folder keeps its last name", "/home/op/banks/", 10, "/.../banks/" },
        { "folder, one folder goes", "/home/op/banks/", 140, "/.../op/banks/" },
        { "folder with no folder in front", "/banks/", 10, "/banks/" },
        { "root only", "/", 0, "/" },
        { "network folder keeps its last name", "//server/share/dir/", 10, "//server/.../dir/" },
        { "network share folder", "//server/share/", 10, "//server/share/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = CompactPath(c.path, c.width, TenEach);
        EXPECT_EQ(shown, c.shown);
        // Shortening must not lengthen: "/ab/c" has 5 characters and "/.../c" would have 6, so it
        // stays, while "/abc/d" has 6 and is replaced.
        EXPECT_LE(shown.size(), std::string(c.path).size());
    }
}

TEST(CompactPathForDisplay, MeasuresInTheFont)
{
    UiHostHeadless host(100, 100);
    Font font("Helvetica", 12, 0, 0.0, true);
    const std::string path = "/home/operator/Documents/Helm/Gauge/2024/log.txt";
    EXPECT_EQ(CompactPathForDisplay(path, 2000, &font), path);
    // How many folders survive at 120 depends on the font's metrics, so just the root, the last
    // name and the smaller length are checked.
    const std::string shown = CompactPathForDisplay(path, 120, &font);
    EXPECT_EQ(shown.rfind("/.../", 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 8), "/log.txt");
    EXPECT_LT(shown.size(), path.size());
    font.Release();
}

}  // namespace CompactPathForDisplayTestLocal
