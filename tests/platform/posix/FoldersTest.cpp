/*
 * Checks how folders are derived from configuration text and environment variables, and how the
 * files of a folder are listed. ParseDocumentsDir takes the text and the home folder as arguments
 * and so needs no file, while ControllerRoot and GetSpecialFolderPath depend on the process
 * environment. The tests that change a variable therefore save it first and put it back at the
 * end, so that later tests in the same process see the old value.
 */
#include "platform/posix/Folders.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// This file's own names, apart from those of the files compiled with it.
namespace FoldersTestLocal {

namespace fs = std::filesystem;

TEST(Folders, DocumentsFolderFromTheUserDirsFile)
{
    // The path column is checked for refused lines too: on false the output string is still empty.
    const struct { const char* name; const char* contents; bool found; const char* path; } cases[] = {
        { "home relative", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", true, "/home/op/Docs" },
        { "absolute", "XDG_DOCUMENTS_DIR=\"/data/papers/\"\n", true, "/data/papers" },
        { "comments and others", "# written by xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n"
                                 "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\r\n", true, "/home/op/Dokumente" },
        { "the last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", true, "/home/op/B" },
        { "escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", true, "/home/op/My \"Docs\"" },
        { "home itself means off", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", false, "" },
        { "relative path", "XDG_DOCUMENTS_DIR=\"Docs\"\n", false, "" },
        { "not quoted", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", false, "" },
        { "unclosed quote", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", false, "" },
        { "$HOMEX is not home", "XDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"\n", false, "" },
        { "another key", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, "" },
        { "empty", "", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        EXPECT_EQ(Folders::ParseDocumentsDir(c.contents, "/home/op", path), c.found);
        EXPECT_EQ(path, c.path);
    }
    std::string path;
    // With no home folder, $HOME has nothing to stand for, so a line that is otherwise good is
    // refused.
    EXPECT_FALSE(Folders::ParseDocumentsDir("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "", path));
}

TEST(Folders, ControllerRootFromTheEnvironment)
{
    const char* saved = std::getenv("HELM_ROOT");
    // Copied at once, because setenv and unsetenv may invalidate the pointer from getenv.
    // Afterwards saved only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    // Only an absolute path is taken, without its trailing slashes; unset, relative and empty
    // values give the default.
    const struct { const char* value; const char* root; } cases[] = {
        { nullptr, "/opt/helm" }, { "/srv/helm", "/srv/helm" }, { "/srv/helm//", "/srv/helm" },
        { "relative", "/opt/helm" }, { "", "/opt/helm" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            setenv("HELM_ROOT", c.value, 1);
        else
            unsetenv("HELM_ROOT");
        EXPECT_EQ(Folders::ControllerRoot(), c.root);
    }
    if (saved)
        setenv("HELM_ROOT", keep.c_str(), 1);
    else
        unsetenv("HELM_ROOT");
}

TEST(Folders, ListingMatchesInAnyCaseAndOnlyFiles)
{
    testpaths::TempDir dir;
    for (const char* name : { "b.evl", "A.EVL", "c.Evl", "d.evlx", "e.txt" })
        std::ofstream(dir.Path() / name) << "x";
    fs::create_directories(dir.Path() / "f.evl");
    std::vector<std::string> names = { "kept" };
    ASSERT_TRUE(Folders::ListFiles(dir.Path().string(), "*.evl", names));
    // New names are appended in sorted order behind what the list already held. The pattern must
    // cover the whole name, so d.evlx is out, and f.evl is out as a folder.
    EXPECT_EQ(names, (std::vector<std::string>{ "kept", "A.EVL", "b.evl", "c.Evl" }));
    names.clear();
    ASSERT_TRUE(Folders::ListFiles(dir.Path().string() + "/", "?.txt", names));
    EXPECT_EQ(names, (std::vector<std::string>{ "e.txt" }));
    EXPECT_FALSE(Folders::ListFiles(dir.File("missing"), "*", names));
}

TEST(Folders, DataHomeIsMadePrivately)
{
    testpaths::TempDir dir;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    // Neither a nor b exists yet, so the whole chain of folders has to be made.
    setenv("XDG_DATA_HOME", dir.File("a/b/data").c_str(), 1);
    std::string path;
    ASSERT_TRUE(Folders::GetSpecialFolderPath(Folders::APP_DATA, path));
    EXPECT_EQ(path, dir.File("a/b/data"));
    EXPECT_TRUE(fs::is_directory(path));
    // Compared for equality: the owner has all rights, and group and others have none.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace FoldersTestLocal
