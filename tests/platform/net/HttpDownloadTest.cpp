#include "platform/net/HttpDownload.h"

#include "tests/platform/net/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Python's HTTP server on loopback, serving a folder of its own.
class HttpTestServer {
public:
    HttpTestServer()
    {
        std::filesystem::create_directories(Root());
        for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt)
            Start();
    }
    ~HttpTestServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    bool Running() const { return m_pid > 0; }
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    std::string Url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name; }

private:
    static bool Connects(int port)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }
    void Start()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
        close(s);
        const std::string port = std::to_string(m_port), root = Root().string(), log = m_dir.File("server.log");
        std::vector<std::string> args = { "/usr/bin/python3", "-m", "http.server", port, "--bind", "127.0.0.1",
                                          "--directory", root };
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return;
        for (int waited = 0; waited < 5000; waited += 20) {
            if (Connects(m_port)) {
                m_pid = pid;
                return;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)   // the port was taken meanwhile
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    testpaths::TempDir m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace

TEST(HttpDownload, FetchesWholeFilesAndKeepsTheOldOneOnFailure)
{
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    std::ofstream(server.Root() / "VersionInfo.txt") << "Heron 2.4.1\r\nCondor 8.4.00\r\n";
    std::ofstream(server.Root() / "big.bin") << std::string(HttpDownload::MAX_SIZE + 1, 'x');
    testpaths::TempDir dir;
    const std::string target = dir.File("VersionInfo.txt");

    ASSERT_TRUE(HttpDownload::ToFile(server.Url("VersionInfo.txt"), target));
    EXPECT_EQ(ReadFile(target), "Heron 2.4.1\r\nCondor 8.4.00\r\n");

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
