#pragma once
// A real FTP server on loopback for the file-transfer tests: Debian's pyftpdlib, started on a free
// port with one login and a folder of its own, its command log kept in a file.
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
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestPaths.h"

extern char** environ;

class FtpTestServer {
public:
    FtpTestServer(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password))
    {
        std::filesystem::create_directories(Root());
        for (int attempt = 0; attempt < 5 && !m_running; ++attempt)
            m_running = Start();
    }
    ~FtpTestServer() { Stop(); }

    bool Running() const { return m_running; }
    int Port() const { return m_port; }
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    std::string LogText() const
    {
        std::ifstream in(m_dir.File("server.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits (briefly, in real time: the server is another process) until the log holds `text`.
    bool WaitForLog(const std::string& text, int ms = 3000) const
    {
        for (int waited = 0;; waited += 20) {
            if (LogText().find(text) != std::string::npos)
                return true;
            if (waited >= ms)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Lines of the log that hold `text`.
    int CountInLog(const std::string& text) const
    {
        const std::string log = LogText();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        m_running = false;
    }

private:
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = -1;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    bool Start()
    {
        m_port = FreePort();
        if (m_port <= 0)
            return false;
        const std::string port = std::to_string(m_port), root = Root().string(), log = m_dir.File("server.log");
        std::vector<std::string> args = { "/usr/bin/python3", "-m", "pyftpdlib", "-D", "-i", "127.0.0.1", "-p", port,
                                          "-w", "-d", root, "-u", m_user, "-P", m_password };
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            m_pid = -1;
            return false;
        }
        for (int waited = 0; waited < 5000; waited += 20) {
            if (WaitForLog(">>> starting FTP server", 0))   // logged once it listens
                return true;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {   // port taken meanwhile: try another
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop();
        return false;
    }

    testpaths::TempDir m_dir;
    std::string m_user;
    std::string m_password;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_running = false;
};
