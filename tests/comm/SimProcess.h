#pragma once
// Starts a simulator from tests/sim/ with Debian's python3 and waits for its "PTY /dev/pts/N" line;
// the destructor ends it with SIGTERM and reaps it.
#include "tests/support/TestPaths.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class SimProcess {
public:
    SimProcess(const std::string& script, const std::vector<std::string>& args, int readyMs = 30000)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> argv = {"/usr/bin/python3", "-B",
                                         (testpaths::SourceDir() / "tests/sim" / script).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = out[0];
        if (m_pid > 0)
            m_firstLine = ReadLine(readyMs);
    }
    ~SimProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool IsReady() const { return m_firstLine.rfind("PTY ", 0) == 0; }
    std::string PtyPath() const { return IsReady() ? m_firstLine.substr(4) : std::string(); }

    // One command to a simulator's control socket; its reply line.
    static std::string Control(const std::string& socketPath, const std::string& line)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return "ERR socket";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        std::string reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string out = line + "\n";
            if (::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size())) {
                char c;
                while (::read(fd, &c, 1) == 1 && c != '\n')
                    reply += c;
            }
        }
        ::close(fd);
        return reply;
    }

private:
    std::string ReadLine(int ms)
    {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char c;
            if (::read(m_out, &c, 1) != 1)
                break;
            if (c == '\n')
                return line;
            line += c;
        }
        return line;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_firstLine;
};
