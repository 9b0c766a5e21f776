/*
 * Downloads a small file from a local HTTP server, then aims a row of failing addresses at the
 * same target. After each failure the target must still hold the first download, with no ".part"
 * file beside it.
 */
#include "platform/net/HttpDownload.h"

#include "tests/platform/net/HttpTestServer.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// This file's own names, apart from those of the files compiled with it.
namespace HttpDownloadTestLocal {

namespace {

std::string ReadFile(const std::string& path)
{
    // A missing file gives an empty string, so a target that was deleted fails the comparison too.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(HttpDownload, FetchesWholeFilesAndKeepsTheOldOneOnFailure)
{
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    std::ofstream(server.Root() / "VersionInfo.txt") << "Heron 2.4.1\r\nCondor 8.4.00\r\n";
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(server.Root() / "big.bin") << std::string(HttpDownload::MAX_SIZE + 1, 'x');
    testpaths::TempDir dir;
    const std::string target = dir.File("VersionInfo.txt");

    ASSERT_TRUE(HttpDownload::ToFile(server.Url("VersionInfo.txt"), target));
    EXPECT_EQ(ReadFile(target), "Heron 2.4.1\r\nCondor 8.4.00\r\n");

    // Installed after the good download, so the error line looked for at the end comes from the
    // failures.
    SysLogCapture log;
    const struct { const char* name; std::string url; } failures[] = {
        { "not found", server.Url("missing.txt") },
        { "too large", server.Url("big.bin") },
        { "another scheme", "file://" + (server.Root() / "VersionInfo.txt").string() },
        { "ftp", "ftp://127.0.0.1/VersionInfo.txt" },
        { "line break in the address", server.Url("VersionInfo.txt\r\nX: y") },
        { "nobody listens", "http://127.0.0.1:1/VersionInfo.txt" },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(HttpDownload::ToFile(f.url, target));
        EXPECT_EQ(ReadFile(target), "Heron 2.4.1\r\nCondor 8.4.00\r\n");
        EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    }
    EXPECT_NE(log.All().find("ERROR: HttpDownload::ToFile(): "), std::string::npos);
}

}  // namespace HttpDownloadTestLocal
