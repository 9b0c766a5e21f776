/*
 * Runs FtpSession against a real FTP server on the local machine and judges it from both ends: the
 * server's folder and log show what arrived, the captured system log shows what was reported. The
 * fixture installs its own login, and each test starts a server that accepts one of the two
 * passwords. A test has to call StartServer before the fixture's Connect, which points the session
 * at that server's port. The name rules for old files are checked first, without a server.
 */
#include "comm/net/FtpSession.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/NetPorts.h"
#include "tests/platform/net/FtpTestServer.h"
#include "tests/support/SysLogCapture.h"

// This file's own names, apart from those of the files compiled with it.
namespace FtpSessionTestLocal {

namespace {

const char* const USER = "service";
const char* const PASSWORD_TYPE_2 = "Type2-Pass!";
const char* const PASSWORD_OTHER = "Other-Pass?";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> FilesIn(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// The session logs in with the program's installed login; these tests install one of their own.
class FtpSessionTest : public ::testing::Test {
protected:
    FtpSessionTest() : m_login(m_settings.Path().string())
    {
        m_login.SetUserName(USER);
        m_login.SetPassword(2, PASSWORD_TYPE_2);
        m_login.SetPassword(0, PASSWORD_OTHER);
        // The installed login is a pointer to this fixture's member, so it has to be taken out
        // again before the member goes.
        FtpCredentials::Install(&m_login);
    }
    ~FtpSessionTest() override
    {
        // The destructor body runs before the members are destroyed, so nothing can reach m_login
        // through the installed pointer after its end. The port set by Connect is undone too, so
        // that it does not leak into other tests.
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
    }

    // A server whose one login takes the password of the given type.
    void StartServer(int osType)
    {
        // Whether a session gets in depends on the type it passes to Connect: the server knows one
        // password, and the type decides which one the session sends. A second call replaces the
        // earlier server.
        m_server = std::make_unique<FtpTestServer>(USER, osType == 2 ? PASSWORD_TYPE_2 : PASSWORD_OTHER);
        ASSERT_TRUE(m_server->Running()) << "pyftpdlib did not start";
    }
    bool Connect(FtpSession& session, int osType)
    {
        // Set on every call, because a test that starts several servers gets a port from each of
        // them.
        NetPorts::SetFileTransfer(uint16_t(m_server->Port()));
        return session.Connect("127.0.0.1", osType);
    }

    // Has to stay declared before m_login, whose initialiser asks for this folder's path.
    testpaths::TempDir m_settings;
    testpaths::TempDir m_local;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    std::unique_ptr<FtpTestServer> m_server;
};

}  // namespace

TEST(FtpSessionNames, OldFilesAreToldByTheirLastFourCharacters)
{
    // The match ignores case and needs the dot. Type 2 takes .hva and .ldr and ignores the control
    // flag; the other types take .bin, .cnd, .eth and .arm, and .ctl only with the flag. ".bin" is
    // just long enough to match, while "bin" and "va" are shorter than four characters, and
    // "x.hva.txt" ends in .txt.
    const struct { const char* name; int osType; bool control; bool old; } cases[] = {
        { "OLD.HVA",   2, false, true },
        { "new.ldr",   2, false, true },
        { "boot.ctl",  2, true,  false },
        { "image.BIN", 2, false, false },
        { "image.BIN", 0, false, true },
        { "a.Cnd",     1, false, true },
        { "a.eth",     3, false, true },
        { "a.arm",     0, false, true },
        { "boot.ctl",  0, false, false },
        { "boot.CTL",  0, true,  true },
        { "OLD.HVA",   0, true,  false },
        { "x.hva.txt", 2, false, false },
        { ".bin",      0, false, true },
        { "bin",       0, false, false },
        { "va",        2, false, false },
        { "",          2, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.osType));
        EXPECT_EQ(FtpSession::IsOldFile(c.name, c.osType, c.control), c.old);
    }
}

TEST_F(FtpSessionTest, DeleteOldFilesRemovesTheSetOfTheDeviceType)
{
    const std::set<std::string> all = { "OLD.HVA", "new.ldr", "boot.ctl", "image.BIN", "app.cnd", "net.eth",
                                        "core.arm", "ab", "x.hva.txt", "keep.txt" };
    const struct { const char* name; int osType; bool control; std::set<std::string> gone; } cases[] = {
        { "type 2",                      2, false, { "OLD.HVA", "new.ldr" } },
        { "type 2, control files too",   2, true,  { "OLD.HVA", "new.ldr" } },
        { "other type",                  0, false, { "image.BIN", "app.cnd", "net.eth", "core.arm" } },
        { "other type, control files",   1, true,  { "image.BIN", "app.cnd", "net.eth", "core.arm", "boot.ctl" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that the log count below covers this case alone.
        StartServer(c.osType);
        for (const auto& name : all)
            std::ofstream(m_server->Root() / name) << name;
        FtpSession session;
        ASSERT_TRUE(Connect(session, c.osType));
        EXPECT_TRUE(session.DeleteOldFiles(c.control));
        // The expected rest is worked out from the full set, so a file deleted by mistake fails
        // the test just like one left behind.
        std::set<std::string> left = all;
        for (const auto& name : c.gone)
            left.erase(name);
        EXPECT_EQ(FilesIn(m_server->Root()), left);
        // Nothing more to delete: the second call deletes nothing and succeeds.
        EXPECT_TRUE(session.DeleteOldFiles(c.control));
        session.Close();
        // The server writes its log on its own time; once the closing line is there, the delete
        // commands before it are there too.
        EXPECT_TRUE(m_server->WaitForLog("FTP session closed"));
        // Counts both calls together, so a match also shows that the second call sent no delete.
        EXPECT_EQ(m_server->CountInLog("<- DELE"), int(c.gone.size()));
    }
}

TEST_F(FtpSessionTest, AFailedDeleteIsReportedAndTheOthersStillGo)
{
    StartServer(2);
    std::filesystem::create_directory(m_server->Root() / "folder.hva");   // DELE refuses folders
    // These two names sort on either side of folder.hva, so in a sorted listing one of them comes
    // after the failure.
    std::ofstream(m_server->Root() / "a.hva") << "a";
    std::ofstream(m_server->Root() / "z.ldr") << "z";
    FtpSession session;
    ASSERT_TRUE(Connect(session, 2));
    EXPECT_FALSE(session.DeleteOldFiles(false));
    EXPECT_EQ(FilesIn(m_server->Root()), std::set<std::string>{ "folder.hva" });
    EXPECT_NE(m_log.All().find("ERROR: FtpSession::DeleteOldFiles(): Could not delete folder.hva"), std::string::npos);

    // An empty folder: nothing to do.
    std::filesystem::remove(m_server->Root() / "folder.hva");
    EXPECT_TRUE(session.DeleteOldFiles(true));
}

TEST_F(FtpSessionTest, PutAndGetAreByteIdenticalAndQuitCloses)
{
    StartServer(2);
    std::string bytes(70000, '\0');
    // 131 is odd, so each run of 256 steps goes through every byte value, and i >> 8 makes
    // neighbouring runs differ: byte 0 is 0 and byte 256 is 1. A lost or repeated run is therefore
    // noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 8));
    // Line ends in several forms, which a text-mode transfer could alter.
    bytes.replace(10, 3, "\r\n\n");
    std::ofstream(m_local.File("fw.hva"), std::ios::binary) << bytes;

    FtpSession session;
    ASSERT_TRUE(Connect(session, 2));
    EXPECT_EQ(session.GetOsType(), 2);
    uint32_t error = 99;
    ASSERT_TRUE(session.PutFile(m_local.File("fw.hva").c_str(), "fw.hva", error));
    EXPECT_EQ(ReadAll(m_server->Root() / "fw.hva"), bytes);
    ASSERT_TRUE(session.GetFile(m_local.File("back.hva").c_str(), "fw.hva", error));
    EXPECT_EQ(ReadAll(m_local.File("back.hva")), bytes);

    // A local file that cannot be written gives the error the callers look for.
    EXPECT_FALSE(session.GetFile(m_local.File("no-folder/back.hva").c_str(), "fw.hva", error));
    EXPECT_EQ(error, 5u);

    session.Close();
    EXPECT_FALSE(session.IsConnected());
    // The log is read only after the closing line, so that QUIT is sure to be in it.
    ASSERT_TRUE(m_server->WaitForLog("FTP session closed"));
    const std::string log = m_server->LogText();
    EXPECT_NE(log.find("<- TYPE I"), std::string::npos);
    // Either passive command will do; which one is used is left to the client.
    EXPECT_TRUE(log.find("<- EPSV") != std::string::npos || log.find("<- PASV") != std::string::npos);
    EXPECT_NE(log.find("<- QUIT"), std::string::npos);
    // Closed sessions send nothing and say so.
    EXPECT_FALSE(session.PutFile(m_local.File("fw.hva").c_str(), "again.hva", error));
    EXPECT_EQ(error, uint32_t(FtpClient::ERROR_NOT_CONNECTED));
    EXPECT_FALSE(std::filesystem::exists(m_server->Root() / "again.hva"));
}

TEST_F(FtpSessionTest, TheDeviceTypePicksThePasswordAndAWrongOneFailsCleanly)
{
    StartServer(2);   // accepts only the type-2 password
    const struct { const char* name; int osType; bool connects; } cases[] = {
        { "type 2 password",     2, true  },
        { "the other password",  0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FtpSession session;
        EXPECT_EQ(Connect(session, c.osType), c.connects);
        EXPECT_EQ(session.IsConnected(), c.connects);
        uint32_t error = 0;
        // The local file exists in both cases, so a failed put comes from the missing connection
        // and not from a missing file.
        std::ofstream(m_local.File("x.bin")) << "x";
        EXPECT_EQ(session.PutFile(m_local.File("x.bin").c_str(), "x.bin", error), c.connects);
    }
    // The log covers both cases, the accepted password and the refused one, and neither password
    // may appear in it.
    const std::string log = m_log.All();
    EXPECT_NE(log.find("ERROR: FtpSession::Connect(): Unable to connect to 127.0.0.1"), std::string::npos);
    EXPECT_EQ(log.find(PASSWORD_TYPE_2), std::string::npos);
    EXPECT_EQ(log.find(PASSWORD_OTHER), std::string::npos);
}

TEST_F(FtpSessionTest, WithoutAConnectionOrALoginNothingHappens)
{
    FtpSession never;
    uint32_t error = 0;
    EXPECT_FALSE(never.PutFile(m_local.File("a").c_str(), "a", error));
    EXPECT_EQ(error, uint32_t(FtpClient::ERROR_NOT_CONNECTED));
    EXPECT_FALSE(never.GetFile(m_local.File("a").c_str(), "a", error));
    EXPECT_EQ(error, uint32_t(FtpClient::ERROR_NOT_CONNECTED));
    // Unlike the transfers, deleting without a connection counts as success.
    EXPECT_TRUE(never.DeleteOldFiles(true));
    never.Quit();
    never.Close();
    EXPECT_FALSE(never.IsConnected());

    // No user name set: no attempt is made.
    StartServer(2);
    testpaths::TempDir empty;
    FtpCredentialsFile unset(empty.Path().string());
    // Replaces the fixture's login with an empty one. It points at a local object, so it is taken
    // out again below before that object goes.
    FtpCredentials::Install(&unset);
    FtpSession session;
    EXPECT_FALSE(Connect(session, 2));
    EXPECT_NE(m_log.All().find("ERROR: FtpSession::Connect(): No file-transfer user name set"), std::string::npos);
    // The server itself confirms that the missing name was noticed before any connection was
    // opened.
    EXPECT_EQ(m_server->CountInLog("FTP session opened"), 0);
    FtpCredentials::Install(nullptr);
    // With no login installed at all, Connect has to fail as well. The port is still the one set
    // by the helper call above.
    EXPECT_FALSE(session.Connect("127.0.0.1", 2));
}

}  // namespace FtpSessionTestLocal
