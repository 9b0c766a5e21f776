#pragma once
// A real FTP server on loopback for the file-transfer tests: Debian's pyftpdlib, started on a free
// port with one login and a folder of its own, its command log kept in a file.
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class FtpTestServer {
public:
    FtpTestServer(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password))
    {
        std::filesystem::create_directories(Root());
        m_server.Start(
            [&](const std::string& port) {
                return std::vector<std::string>{ "/usr/bin/python3", "-m", "pyftpdlib", "-D", "-i", "127.0.0.1", "-p",
                                                 port, "-w", "-d", Root().string(), "-u", m_user, "-P", m_password };
            },
            [&] { return WaitForLog(">>> starting FTP server", 0); },   // logged once it listens
            m_dir.File("server.log"));
    }

    bool Running() const { return m_server.Running(); }
    int Port() const { return m_server.Port(); }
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
        return WaitFor([&] { return LogText().find(text) != std::string::npos; }, ms);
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

    void Stop() { m_server.Stop(); }

private:
    testpaths::TempDir m_dir;
    std::string m_user;
    std::string m_password;
    LoopbackServer m_server;
};
