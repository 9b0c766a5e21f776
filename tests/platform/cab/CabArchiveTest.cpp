/*
 * Checks the cabinet reader from three sides: the rule for stored names by itself, a full
 * extraction compared with what the cabextract tool produces, and cabinets that have to be
 * refused. Cabinets are built from in-memory files; the bad ones are made by patching a name in a
 * finished cabinet or by cutting its bytes. GOOD feeds both the comparison and the cut versions,
 * so changing it affects both tests.
 */
#include "platform/cab/CabArchive.h"

#include "tests/support/CabinetMaker.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace CabArchiveTestLocal {

namespace fs = std::filesystem;

namespace {

// Relative path -> content of every file below `root`.
std::map<std::string, std::string> Tree(const fs::path& root)
{
    // Keys are relative to the root, so trees unpacked into different folders compare equal.
    // Folders themselves are not recorded.
    std::map<std::string, std::string> tree;
    // With an error code, a root that can't be opened gives an empty map instead of an exception,
    // so a caller has to check the size too.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file())
            tree[fs::relative(entry.path(), root).string()] = cabinets::Read(entry.path().string());
    return tree;
}

// The order and sizes are relied on: the listing test expects entry 0 to be 70000 + 3 = 70003
// bytes and entry 2 to be the image.
const cabinets::Files GOOD = {
    { "helm", std::string(70000, 'p') + "end" },   // spans more than one compressed block
    { "helm.version", "8.4.00\n" },
    { "res/images/a.tga", "image" },
    { "empty", "" },
};

}  // namespace

TEST(CabArchive, SafeRelativeNameTakesOnlyPathsInsideTheFolder)
{
    // Names are judged part by part between separators of either kind: "a..b" is one ordinary part
    // and passes, while a part that is exactly ".." or "." is refused wherever it stands. Accepted
    // backslashes come out as forward slashes.
    const struct { const char* name; const char* stored; bool ok; const char* relative; } cases[] = {
        { "plain",               "helm",            true,  "helm" },
        { "sub-folder",          "res\\a.tga",      true,  "res/a.tga" },
        { "forward slash",       "res/a.tga",       true,  "res/a.tga" },
        { "dots inside a name",  "a..b",            true,  "a..b" },
        { "empty",               "",                false, "" },
        { "parent",              "..\\x",           false, "" },
        { "parent in the middle","a\\..\\..\\x",    false, "" },
        { "dot part",            ".\\x",            false, "" },
        { "absolute backslash",  "\\etc\\passwd",   false, "" },
        { "absolute slash",      "/etc/passwd",     false, "" },
        { "drive letter",        "C:\\x",           false, "" },
        { "empty part",          "a\\\\b",          false, "" },
        { "trailing separator",  "a\\",             false, "" },
        { "control character",   "a\nb",            false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset value shows that a refused name leaves the output as it was.
        std::string relative = "untouched";
        EXPECT_EQ(CabArchive::SafeRelativeName(c.stored, relative), c.ok);
        EXPECT_EQ(relative, c.ok ? c.relative : "untouched");
    }
    // One character over the limit and otherwise harmless, so only the length can cause the
    // refusal.
    const std::string tooLong(CabArchive::MAX_NAME + 1, 'a');
    std::string relative;
    EXPECT_FALSE(CabArchive::SafeRelativeName(tooLong.c_str(), relative));
}

TEST(CabArchive, ExtractsTheSameTreeAsCabextract)
{
    testpaths::TempDir dir;
    const std::string cab = dir.File("good.cab");
    ASSERT_TRUE(cabinets::Make(dir.Path() / "src", cab, GOOD));

    std::vector<CabArchive::Entry> entries;
    ASSERT_TRUE(CabArchive::List(cab, entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].name, "res/images/a.tga");
    EXPECT_EQ(entries[0].length, 70003u);

    fs::create_directories(dir.Path() / "ours");
    fs::create_directories(dir.Path() / "theirs");
    ASSERT_TRUE(CabArchive::ExtractAll(cab, (dir.Path() / "ours").string()));
    TestProcess cabextract;
    ASSERT_TRUE(cabextract.StartLogged({ "/usr/bin/cabextract", "-q", "-d", (dir.Path() / "theirs").string(), cab },
                                       dir.File("cabextract.log")));
    // The tool's folder is read only after the process has ended, or a half-written tree might be
    // compared.
    WaitFor([&] { return cabextract.HasEnded(); }, 20000);
    const auto theirs = Tree(dir.Path() / "theirs");
    // Without this count, two empty trees would compare equal if both sides had unpacked nothing.
    ASSERT_EQ(theirs.size(), 4u);
    EXPECT_EQ(Tree(dir.Path() / "ours"), theirs);
}

TEST(CabArchive, RefusesUnsafeAndBrokenCabinetsWithoutWritingOutside)
{
    testpaths::TempDir dir;
    // Each patched name is as long as the stored one, so replacing it byte for byte moves nothing
    // else in the cabinet.
    const struct { const char* name; const char* stored; const char* patched; } names[] = {
        { "parent",             "zz\\x",   "..\\x" },
        { "absolute backslash", "zabs",    "\\abs" },
        { "absolute slash",     "zab2",    "/ab2" },
        { "hidden parent",      "a\\zz\\x", "a\\..\\x" },
    };
    SysLogCapture log;
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        const fs::path work = dir.Path() / c.name;
        // Two levels deep on purpose: "..\x" from here would land in work/out/x, still inside the
        // temporary folder, where the check below looks for it.
        const fs::path out = work / "out" / "update";
        fs::create_directories(out);
        const std::string cab = (work / "bad.cab").string();
        // The cabinet stores backslashes, but the source file on disk needs forward slashes: zz\x
        // is made from zz/x.
        std::string source = c.stored;
        for (char& ch : source)
            if (ch == '\\')
                ch = '/';
        // The harmless file comes first. An empty output folder afterwards therefore shows that
        // the names were checked before anything was written.
        ASSERT_TRUE(cabinets::Make(work / "src", cab, { { "helm", "program" }, { source, "escaped" } }));
        ASSERT_TRUE(cabinets::PatchName(cab, c.stored, c.patched));

        std::vector<CabArchive::Entry> entries;
        EXPECT_FALSE(CabArchive::List(cab, entries));
        EXPECT_FALSE(CabArchive::ExtractAll(cab, out.string()));
        EXPECT_TRUE(fs::is_empty(out)) << "nothing is unpacked from a refused cabinet";
        EXPECT_FALSE(fs::exists(work / "out" / "x"));
        EXPECT_FALSE(fs::exists("/abs"));
        EXPECT_FALSE(fs::exists("/ab2"));
    }

    const std::string good = dir.File("good.cab");
    ASSERT_TRUE(cabinets::Make(dir.Path() / "src", good, GOOD));
    const std::string whole = cabinets::Read(good);
    // Covers a cabinet cut in half, its first 40 bytes, no bytes at all, and the right signature
    // followed by plain text. Only the refusal is checked here, not what a cut cabinet may leave
    // in its folder.
    const struct { const char* name; std::string bytes; } broken[] = {
        { "truncated",      whole.substr(0, whole.size() / 2) },
        { "header only",    whole.substr(0, 40) },
        { "empty",          "" },
        { "not a cabinet",  "MSCF but not really" },
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        const std::string cab = dir.File(std::string(c.name) + ".cab");
        cabinets::Write(cab, c.bytes);
        const fs::path out = dir.Path() / (std::string(c.name) + ".out");
        fs::create_directories(out);
        EXPECT_FALSE(CabArchive::ExtractAll(cab, out.string()));
    }
    EXPECT_FALSE(CabArchive::ExtractAll(dir.File("missing.cab"), dir.Path().string()));
}

}  // namespace CabArchiveTestLocal
