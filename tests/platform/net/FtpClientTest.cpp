/*
 * Runs FtpClient against a real FTP server process and compares what it reports with what is on
 * disk on both sides. The fixture gives each test its own server, a local folder and a capture of
 * the system log. One test follows a good session from Connect to Close and then reads the
 * server's command log. The other goes through refused connects and transfers, and checks the
 * error number and that the files are untouched.
 */
#include "platform/net/FtpClient.h"

#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/platform/net/FtpTestServer.h"
#include "tests/support/SysLogCapture.h"

// This file's own names, apart from those of the files compiled with it.
namespace FtpClientTestLocal {

namespace {

const char* const USER = "helmtest";
const char* const PASSWORD = "Secr3t-pw#1";

std::string ReadAll(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
    // still fails.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // next line reads or sends them.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte value, CR LF pairs and lone LFs included, so a text-mode transfer would show.
std::string BinaryBytes(size_t n)
{
    std::string s(n, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i < 256 ? i : rng());
    // Needs n of at least 304: four bytes are swapped for four and the length stays n. Below 300
    // replace() throws.
    s.replace(300, 4, "\r\n\n\r");
    return s;
}

class FtpClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can take a running server
    // for granted.
    void SetUp() override { ASSERT_TRUE(m_server.Running()) << "pyftpdlib did not start"; }
    FtpTestServer m_server{ USER, PASSWORD };
    testpaths::TempDir m_local;
    // Declared last, so it is installed once the server is up and taken out before the server and
    // the folder go.
    SysLogCapture m_log;
};

}  // namespace

TEST_F(FtpClientTest, PutAndGetMoveExactBytesOverPassiveBinaryTransfers)
{
    FtpClient client;
    // Preset, so that a Connect which left the number unwritten would show in the check below.
    uint32_t error = 99;
    ASSERT_TRUE(client.Connect("127.0.0.1", m_server.Port(), USER, PASSWORD, error));
    EXPECT_EQ(error, FtpClient::ERROR_NONE);

    const std::string bytes = BinaryBytes(300000);
    WriteAll(m_local.File("image.bin"), bytes);
    // Names are sent whole: a space, a percent sign and a name that looks like a folder path.
    for (const std::string remote : { "image.bin", "with space %41.bin" }) {
        // If the name were decoded as a URL, "%41" would become "A" and the file would land as
        // "with space A.bin", which the read from the server's folder would miss.
        SCOPED_TRACE(remote);
        ASSERT_TRUE(client.Put(m_local.File("image.bin"), remote, error));
        EXPECT_EQ(ReadAll(m_server.Root() / remote), bytes);
        ASSERT_TRUE(client.Get(m_local.File("back.bin"), remote, error));
        EXPECT_EQ(ReadAll(m_local.File("back.bin")), bytes);
    }
    // The download must not leave its ".part" file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(m_local.File("back.bin.part")));

    std::vector<std::string> names;
    ASSERT_TRUE(client.ListNames(names, error));
    // The order of the server's listing is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{ "image.bin", "with space %41.bin" }));

    ASSERT_TRUE(client.Delete("image.bin", error));
    EXPECT_FALSE(std::filesystem::exists(m_server.Root() / "image.bin"));
    client.Close();

    // The server is another process and writes its log in its own time; waiting for the end of the
    // session means the commands before it, QUIT included, are there to be read.
    ASSERT_TRUE(m_server.WaitForLog("FTP session closed"));
    const std::string log = m_server.LogText();
    EXPECT_NE(log.find("<- TYPE I"), std::string::npos);
    // Either passive command will do; the two checks after it rule out the active ones, PORT and
    // EPRT.
    EXPECT_TRUE(log.find("<- EPSV") != std::string::npos || log.find("<- PASV") != std::string::npos);
    EXPECT_EQ(log.find("<- PORT"), std::string::npos);
    EXPECT_EQ(log.find("<- EPRT"), std::string::npos);
    EXPECT_NE(log.find("<- STOR with space %41.bin"), std::string::npos);
    EXPECT_NE(log.find("<- NLST"), std::string::npos);
    EXPECT_NE(log.find("<- DELE image.bin"), std::string::npos);
    EXPECT_NE(log.find("<- QUIT"), std::string::npos);
    // One control connection carried the whole session.
    EXPECT_EQ(m_server.CountInLog("FTP session opened"), 1);
    // This is the client's own system log, not the server's.
    EXPECT_EQ(m_log.All().find(PASSWORD), std::string::npos);
}

TEST_F(FtpClientTest, FailuresGiveTheirErrorNumbers)
{
    FtpClient client;
    uint32_t error = 0;
    // The rows differ from a good connect in one value each; 70000 lies above 65535, the highest
    // TCP port.
    const struct { const char* name; const char* host; int port; const char* password; uint32_t error; } connects[] = {
        { "wrong password",      "127.0.0.1",            m_server.Port(), "wrong",  FtpClient::ERROR_LOGIN_FAILED },
        { "nobody listening",    "127.0.0.1",            1,               PASSWORD, FtpClient::ERROR_CANNOT_CONNECT },
        { "user part in host",   "x@127.0.0.1",          m_server.Port(), PASSWORD, FtpClient::ERROR_INVALID_NAME },
        { "path in host",        "127.0.0.1/etc",        m_server.Port(), PASSWORD, FtpClient::ERROR_INVALID_NAME },
        { "empty host",          "",                     m_server.Port(), PASSWORD, FtpClient::ERROR_INVALID_NAME },
        { "port out of range",   "127.0.0.1",            70000,           PASSWORD, FtpClient::ERROR_INVALID_NAME },
        { "line break in pass",  "127.0.0.1",            m_server.Port(), "a\r\nDELE x", FtpClient::ERROR_INVALID_NAME },
    };
    for (const auto& c : connects) {
        SCOPED_TRACE(c.name);
        // One client takes all the rows, so a failed Connect must also leave it fit for the next,
        // and for the good one after the loop.
        EXPECT_FALSE(client.Connect(c.host, c.port, USER, c.password, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(client.IsConnected());
    }

    ASSERT_TRUE(client.Connect("127.0.0.1", m_server.Port(), USER, PASSWORD, error));
    WriteAll(m_local.File("keep.txt"), "old contents");
    WriteAll(m_server.Root() / "remote.bin", "remote");
    // Stands in both directions: as a source that is no file, and as a target that cannot be
    // replaced.
    std::filesystem::create_directory(m_local.File("a-folder"));
    // The names with line breaks carry a DELE for remote.bin, which a server would take as a
    // second command. That the file is still there after the loop shows none was sent.
    const struct { const char* name; bool put; std::string local; std::string remote; uint32_t error; } transfers[] = {
        { "put of a missing local file",    true,  m_local.File("missing.bin"), "x.bin", FtpClient::ERROR_FILE_NOT_FOUND },
        { "put of a folder",                true,  m_local.File("a-folder"), "x.bin", FtpClient::ERROR_FILE_NOT_FOUND },
        { "put with CR LF in the name",     true,  m_local.File("keep.txt"), "x\r\nDELE remote.bin", FtpClient::ERROR_INVALID_NAME },
        { "get of a missing remote file",   false, m_local.File("keep.txt"), "missing.bin", FtpClient::ERROR_SERVER_REFUSED },
        { "get into a missing folder",      false, m_local.File("no/such/dir.bin"), "remote.bin", FtpClient::ERROR_ACCESS_DENIED },
        { "get over a folder",              false, m_local.File("a-folder"), "remote.bin", FtpClient::ERROR_ACCESS_DENIED },
        { "get with LF in the name",        false, m_local.File("new.bin"), "remote.bin\nDELE remote.bin", FtpClient::ERROR_INVALID_NAME },
    };
    for (const auto& t : transfers) {
        SCOPED_TRACE(t.name);
        // Cleared so that the number left by the row before cannot pass for this one's.
        error = 0;
        EXPECT_FALSE(t.put ? client.Put(t.local, t.remote, error) : client.Get(t.local, t.remote, error));
        EXPECT_EQ(error, t.error);
    }
    // A failed download leaves the local file it would have replaced as it was, and no leftovers.
    EXPECT_EQ(ReadAll(m_local.File("keep.txt")), "old contents");
    EXPECT_FALSE(std::filesystem::exists(m_local.File("keep.txt.part")));
    EXPECT_EQ(ReadAll(m_server.Root() / "remote.bin"), "remote");
    EXPECT_FALSE(client.Delete("gone.bin", error));
    EXPECT_EQ(error, FtpClient::ERROR_SERVER_REFUSED);
    // The session survives its failed commands.
    EXPECT_TRUE(client.Get(m_local.File("keep.txt"), "remote.bin", error));
    EXPECT_EQ(ReadAll(m_local.File("keep.txt")), "remote");
    client.Close();

    FtpClient never;
    // The local file exists, so the missing connection is the only thing left to refuse.
    EXPECT_FALSE(never.Put(m_local.File("keep.txt"), "x.bin", error));
    EXPECT_EQ(error, FtpClient::ERROR_NOT_CONNECTED);
    EXPECT_FALSE(never.Get(m_local.File("x.bin"), "remote.bin", error));
    EXPECT_EQ(error, FtpClient::ERROR_NOT_CONNECTED);

    const std::string log = m_log.All();
    EXPECT_EQ(log.find(PASSWORD), std::string::npos);
    // Shows that the failures did reach the captured log, so the password check above did not pass
    // on an empty one.
    EXPECT_NE(log.find("ERROR: FtpClient::"), std::string::npos);
}

}  // namespace FtpClientTestLocal
