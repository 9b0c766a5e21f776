// The frame task's file-server transfers against pyftpdlib on 127.0.0.1 (the frame's mirrored
// address), run the way upload mode runs them: on the calling thread, without the task mutex.
#include "mainframe/SyncTask.h"

#include "comm/net/FtpCredentials.h"
#include "comm/net/FtpCredentialsFile.h"
#include "comm/net/NetPorts.h"
#include "device/DeviceBaseBall.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/platform/net/FtpTestServer.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskFileServerTestLocal {

namespace {

const char* const USER = "service";
const char* const PASSWORD = "Frame-Pass0";

// Makes the transfer step callable from the tests, which run it directly on their own thread, and
// takes over the constructors of SyncTask.
class Task : public SyncTask {
public:
    using SyncTask::RunFileServerTransfer;
    using SyncTask::SyncTask;
};

// Reads in binary so that no line ends are changed. A file that cannot be opened gives an empty
// string, so a missing file fails a comparison with expected text.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FrameFileServer : public ::testing::Test {
protected:
    // The credentials file is built from the path of m_settings, so that folder has to be declared
    // ahead of m_login; members are constructed in declaration order.
    FrameFileServer() : m_login(m_settings.Path().string())
    {
        m_login.SetUserName(USER);
        m_login.SetPassword(0, PASSWORD);
        FtpCredentials::Install(&m_login);
        AtTheServersAddress(m_task);
    }
    // The frame's mirrored address is the test server's, 127.0.0.1.
    static void AtTheServersAddress(Task& task)
    {
        // The lock covers the four writes and is released on return, before any transfer starts,
        // since the transfers here run without the task mutex.
        Mutex::Key key(task.GetMutex());
        // Parameters 32 to 35 take the address one number at a time: 127 for i = 0, 1 for i = 3
        // and 0 between.
        for (int i = 0; i < 4; ++i)
            task.SetParamValue(6, 127, 32 + i, i == 0 ? 127 : i == 3 ? 1 : 0);
    }
    ~FrameFileServer() override
    {
        // The installed pointer refers to a member, so it is withdrawn here, before the members
        // are destroyed. The port is reset too, so later tests do not inherit this server's.
        FtpCredentials::Install(nullptr);
        NetPorts::Reset();
    }
    // A step of its own, because the test without a server must not run it, and because ASSERT
    // needs a function returning void and cannot stand in a constructor.
    void StartServer()
    {
        m_server = std::make_unique<FtpTestServer>(USER, PASSWORD);
        ASSERT_TRUE(m_server->Running()) << "pyftpdlib did not start";
        NetPorts::SetFileTransfer(uint16_t(m_server->Port()));
    }
    // Runs the started transfer; the transfer result byte it ended with.
    int Run() { return Run(m_task); }
    // Expects a transfer that was started beforehand. It must be over when the call returns and
    // raise the finished count by exactly one, whether it succeeded or not. The tests read 2 as
    // success and 3 as failure. It is static so that tasks other than the fixture's can be run
    // too.
    static int Run(Task& task)
    {
        const uint32_t finished = task.GetFinishedTransferCount();
        task.RunFileServerTransfer();
        EXPECT_FALSE(task.GetTransfer().IsActive());
        EXPECT_EQ(task.GetFinishedTransferCount(), finished + 1);
        return task.GetTransfer().GetResult(0);
    }

    testpaths::TempDir m_settings;
    testpaths::TempDir m_local;
    FtpCredentialsFile m_login;
    SysLogCapture m_log;
    std::unique_ptr<FtpTestServer> m_server;
    // Declared before the task, which receives its address: the ball is constructed first and
    // destroyed last.
    DeviceBaseBall m_ball{2, 0, "Frame"};
    Task m_task{&m_ball};
};

}  // namespace

TEST_F(FrameFileServer, UploadPutsBothFilesAndDownloadFetchesTheLog)
{
    StartServer();
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the transfer reads it.
    std::ofstream(m_local.File("app.bin"), std::ios::binary) << std::string(70000, 'a');
    std::ofstream(m_local.File("boot.ctl"), std::ios::binary) << "control";
    int64_t size = 0;
    std::string message;
    // Starting just sets up the transfer and reports whether it was accepted; the files move in
    // Run.
    ASSERT_TRUE(m_task.GetTransfer().StartFileUpload(9, 5, "127.0.0.1", m_local.Path().string().c_str(), "app.bin",
                                                     "boot.ctl", size, message)) << message;
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(m_task.GetTransfer().GetProgress(), 100);
    EXPECT_EQ(ReadAll(m_server->Root() / "app.bin"), std::string(70000, 'a'));
    EXPECT_EQ(ReadAll(m_server->Root() / "boot.ctl"), "control");

    // Placed directly in the server's folder. The download then reuses the task that did the
    // upload, so a finished transfer must leave it ready for another.
    std::ofstream(m_server->Root() / "result.log") << "all done";
    const std::string local = m_local.File("result.log");
    ASSERT_TRUE(m_task.GetTransfer().StartFileDownload("127.0.0.1", "result.log", local.c_str(), message));
    EXPECT_EQ(Run(), 2);
    EXPECT_FALSE(m_task.IsAccessDenied());
    EXPECT_EQ(ReadAll(local), "all done");
}

// A local file that cannot be written is a failure with its own flag; other failures carry none.
TEST_F(FrameFileServer, FailedTransfersEndAsFailedWithTheirMessages)
{
    StartServer();
    std::ofstream(m_server->Root() / "result.log") << "x";
    // The order matters, as both rows share one task: the first sets the access-denied flag, and
    // the second shows that a new transfer clears it.
    const struct { const char* name; std::string remote, local; bool denied; } cases[] = {
        {"local folder missing", "result.log", m_local.File("no/such/result.log"), true},
        {"remote file missing", "missing.log", m_local.File("missing.log"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        // Both downloads are accepted at the start; the bad path shows up when the transfer runs.
        ASSERT_TRUE(m_task.GetTransfer().StartFileDownload("127.0.0.1", c.remote.c_str(), c.local.c_str(), message));
        EXPECT_EQ(Run(), 3);
        EXPECT_EQ(m_task.IsAccessDenied(), c.denied);
        EXPECT_EQ(m_task.GetTransfer().GetProgress(), -1);
        // The text is the same for both failures, so the access-denied flag is what tells a local
        // problem from a remote one.
        EXPECT_EQ(m_task.GetTransfer().GetUploadErrorText(), "Could not transfer file");
    }
}

TEST_F(FrameFileServer, NoServerIsCouldNotConnect)
{
    // StartServer is left out on purpose, so the port must be set by hand. The failure then gets
    // the connection text and not the general transfer one.
    NetPorts::SetFileTransfer(1);   // nothing listens there
    std::string message;
    ASSERT_TRUE(m_task.GetTransfer().StartFileDownload("127.0.0.1", "result.log", m_local.File("r.log").c_str(), message));
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(m_task.GetTransfer().GetUploadErrorText(), "Could not connect to frame");
}

// The first-generation controller runs no file-server transfer: a frame task made while the host
// runs as that controller ends both directions at once as failed, and the server never sees a
// connection; made on the desktop, the same transfers run.
TEST_F(FrameFileServer, FirstGenerationControllerEndsEveryTransferAsFailed)
{
    StartServer();
    std::ofstream(m_local.File("app.bin"), std::ios::binary) << std::string(70000, 'a');
    std::ofstream(m_local.File("boot.ctl"), std::ios::binary) << "control";
    std::ofstream(m_server->Root() / "result.log") << "log";
    const std::string local = m_local.File("result.log");
    // The controller rows come first because they check that neither target file exists; after a
    // desktop row the files would be there.
    const struct { const char* name; int32_t hardwareMode; bool upload; int result; } cases[] = {
        {"upload on the first-generation controller", SyncTask::FIRST_GENERATION_CONTROLLER, true, 3},
        {"download on the first-generation controller", SyncTask::FIRST_GENERATION_CONTROLLER, false, 3},
        {"download on the desktop", 0, false, 2},
        {"upload on the desktop", 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host has to be in place before the task is made, since the task's behaviour depends
        // on the mode the host has at that moment. A new task is therefore made for each row.
        devtest::FakeDeviceHost host;
        host.hardwareMode = c.hardwareMode;
        Task task(&m_ball);
        // The fixture gave the server's address to its own task only, so each new one needs it as
        // well.
        AtTheServersAddress(task);
        std::string message;
        int64_t size = 0;
        // Starting succeeds on the controller too; the refusal comes when the transfer is run,
        // with its own error text.
        ASSERT_TRUE(c.upload ? task.GetTransfer().StartFileUpload(9, 5, "127.0.0.1", m_local.Path().string().c_str(),
                                                                  "app.bin", "boot.ctl", size, message)
                             : task.GetTransfer().StartFileDownload("127.0.0.1", "result.log", local.c_str(), message))
            << message;
        EXPECT_EQ(Run(task), c.result);
        if (c.result == 3) {
            EXPECT_EQ(task.GetTransfer().GetProgress(), -1);
            EXPECT_EQ(task.GetTransfer().GetUploadErrorText(), "File transfers are not available on this controller");
            EXPECT_FALSE(std::filesystem::exists(m_server->Root() / "app.bin"));
            EXPECT_FALSE(std::filesystem::exists(local));
        }
    }
    // With both files present at the end, the earlier absence is down to the controller mode and
    // not to a broken setup.
    EXPECT_TRUE(std::filesystem::exists(m_server->Root() / "app.bin")) << "the desktop's upload";
    EXPECT_EQ(ReadAll(local), "log") << "the desktop's download";
}

}  // namespace SyncTaskFileServerTestLocal
