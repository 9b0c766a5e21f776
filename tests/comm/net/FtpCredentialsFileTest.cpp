/*
 * Checks the file that keeps the file-transfer login: a user name, a password for device type 2
 * and one shared by the other types. Values are set through one object and read through a fresh
 * one on the same folder, which shows that they went through the file and not just through memory.
 * Refused values and failed writes must leave the earlier values in force.
 */
#include "comm/net/FtpCredentialsFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

// This file's own names, apart from those of the files compiled with it.
namespace FtpCredentialsFileTestLocal {

TEST(FtpCredentialsFile, StartsEmptyAndWritesOnlyWhenSet)
{
    testpaths::TempDir dir;
    {
        // The folder is given with a trailing slash here and without one below; both must lead to
        // the same file.
        FtpCredentialsFile login(dir.Path().string() + "/");
        EXPECT_EQ(login.Path(), dir.File(FtpCredentialsFile::FILE_NAME));
        EXPECT_EQ(login.GetUserName(), "");
        EXPECT_EQ(login.GetPassword(2), "");
        EXPECT_EQ(login.GetPassword(0), "");
        EXPECT_FALSE(login.HasPassword(2));
        // Reading alone creates no file; the first successful set does.
        EXPECT_FALSE(std::filesystem::exists(login.Path()));

        ASSERT_TRUE(login.SetUserName("service"));
        ASSERT_TRUE(login.SetPassword(2, "pw-two"));
        ASSERT_TRUE(login.SetPassword(1, "pw-other"));
        struct stat st {};
        ASSERT_EQ(stat(login.Path().c_str(), &st), 0);
        // The file holds passwords, so only its owner may read or write it.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A new reader finds what was set; every type other than 2 shares the second password.
    FtpCredentialsFile login(dir.Path().string());
    EXPECT_EQ(login.GetUserName(), "service");
    EXPECT_EQ(login.GetPassword(2), "pw-two");
    for (int type : { 0, 1, 3, -1 }) {
        SCOPED_TRACE(type);
        EXPECT_EQ(login.GetPassword(type), "pw-other");
    }
    EXPECT_TRUE(login.HasPassword(2));
}

TEST(FtpCredentialsFile, RefusesValuesThatCannotBeSentOrStored)
{
    testpaths::TempDir dir;
    FtpCredentialsFile login(dir.Path().string());
    ASSERT_TRUE(login.SetPassword(2, "good"));
    // The file has one setting per line, so a line break inside a value would start a new one: the
    // first case would read back as a FtpUser line. The zero byte case gives its length of 3
    // because the string would otherwise end after "a".
    const struct { const char* name; std::string value; } cases[] = {
        { "line feed",        "a\nFtpUser=root" },
        { "carriage return",  "a\rb" },
        { "zero byte",        std::string("a\0b", 3) },
        { "too long",         std::string(FtpCredentials::MAX_LENGTH + 1, 'x') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(login.SetPassword(2, c.value));
        EXPECT_FALSE(login.SetUserName(c.value));
        EXPECT_EQ(login.GetPassword(2), "good");
        EXPECT_EQ(login.GetUserName(), "");
    }
    // '=' and spaces are ordinary characters of a password.
    ASSERT_TRUE(login.SetPassword(0, " a=b; c "));
    // A fresh reader proves that the outer spaces survive the file as well.
    EXPECT_EQ(FtpCredentialsFile(dir.Path().string()).GetPassword(0), " a=b; c ");
    // A folder that cannot be written keeps the values as they were.
    FtpCredentialsFile nowhere(dir.File("missing-folder"));
    EXPECT_FALSE(nowhere.SetPassword(2, "x"));
    EXPECT_FALSE(nowhere.HasPassword(2));
}

TEST(FtpCredentialsFile, ReadsFilesWrittenOnWindowsAndSkipsJunk)
{
    testpaths::TempDir dir;
    // The temporary stream is closed at the end of the statement, before the reader opens the
    // file. The text mixes both kinds of line end, and its last line has none.
    std::ofstream(dir.File(FtpCredentialsFile::FILE_NAME), std::ios::binary)
        << "[FtpLogin]\r\n; comment\r\nFtpUser=svc\r\nnonsense\r\nFtpPasswordOsType2=p2\nFtpPassword=p1";
    FtpCredentialsFile login(dir.Path().string());
    EXPECT_EQ(login.GetUserName(), "svc");
    EXPECT_EQ(login.GetPassword(2), "p2");
    EXPECT_EQ(login.GetPassword(0), "p1");
}

}  // namespace FtpCredentialsFileTestLocal
