#include "platform/net/CredentialFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

// This file's own names, apart from those of the files compiled with it.
namespace CredentialFileTestLocal {

namespace {

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

}  // namespace

TEST(CredentialFile, WritesOnlyTheOwnerMayRead)
{
    testpaths::TempDir dir;
    const std::string path = dir.File("login.ini");
    // Files left with wider modes, the file itself and a temporary one, end up 0600 all the same.
    const struct { const char* name; const char* existing; } cases[] = {
        { "new file", nullptr },
        { "old file readable by all", "login.ini" },
        { "stale temporary file readable by all", "login.ini.tmp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.existing) {
            std::ofstream(dir.File(c.existing)) << "old";
            chmod(dir.File(c.existing).c_str(), 0644);
        }
        const mode_t old = umask(0);   // the widest umask must not widen the file
        const bool ok = CredentialFile::Write(path, "a=b\r\n");
        umask(old);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        std::string back;
        ASSERT_TRUE(CredentialFile::Read(path, back));
        EXPECT_EQ(back, "a=b\r\n");
    }
}

TEST(CredentialFile, ReadIsBoundedAndWriteFailsCleanly)
{
    testpaths::TempDir dir;
    std::string text;
    EXPECT_FALSE(CredentialFile::Read(dir.File("missing.ini"), text));
    std::ofstream(dir.File("big.ini")) << std::string(CredentialFile::MAX_SIZE + 1, 'x');
    EXPECT_FALSE(CredentialFile::Read(dir.File("big.ini"), text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(CredentialFile::Write(dir.File("no/such/folder/login.ini"), "a=b"));
}

}  // namespace CredentialFileTestLocal
