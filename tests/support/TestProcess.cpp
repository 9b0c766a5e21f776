/*
 * Runs one helper program at a time and owns its pid and, when piped, the read end of its output.
 * Both public starts go through Start, which first stops an earlier child; HasEnded or Stop then
 * reaps the child and sets m_pid to -1. Command uses none of this state: it makes one connection
 * for one line and one reply.
 */
#include "tests/support/TestProcess.h"

#include "tests/support/WaitFor.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool TestProcess::StartPiped(const std::vector<std::string>& args)
{
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its stdout
    // stays open.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    const bool started = Start(args, out[1], "");
    // With this write end left open, reads would never see end of file after the child has ended.
    close(out[1]);
    if (!started) {
        close(out[0]);
        return false;
    }
    // Stored only now, because Start calls Stop, which closes whatever m_out held.
    m_out = out[0];
    return true;
}

bool TestProcess::StartLogged(const std::vector<std::string>& args, const std::string& logPath)
{
    return Start(args, -1, logPath);
}

bool TestProcess::Start(const std::vector<std::string>& args, int outFd, const std::string& logPath)
{
    Stop();
    if (args.empty())
        return false;
    // posix_spawn takes non-const pointers, so argv points into this copy, which must live until
    // the spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    // There is no PATH search, so the first argument has to be a path to the program.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    m_pid = pid;
    return true;
}

bool TestProcess::HasEnded()
{
    if (m_pid <= 0)
        return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    m_pid = -1;
    return true;
}

void TestProcess::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        kill(m_pid, SIGCONT);   // a paused helper ends too
        WaitFor([&] { return HasEnded(); }, 3000);
        // HasEnded sets m_pid to -1 when it reaps the child; a pid still here outlasted the 3 s,
        // and SIGKILL can't be ignored, so the blocking wait follows.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }
    if (m_out >= 0) {
        close(m_out);
        m_out = -1;
    }
}

bool TestProcess::Pause(bool on)
{
    return m_pid > 0 && kill(m_pid, on ? SIGSTOP : SIGCONT) == 0;
}

bool TestProcess::ReadLine(std::string& line, int ms)
{
    line.clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_out >= 0 && std::chrono::steady_clock::now() < end) {
        pollfd p{m_out, POLLIN, 0};
        // Short waits let the loop check the deadline again about every 20 ms.
        if (poll(&p, 1, 20) <= 0)
            continue;
        char c;
        // Reading single bytes leaves the text after a line end in the pipe for the next call. At
        // end of file the answer is false, with any unfinished line left in `line`.
        if (read(m_out, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

std::string TestProcess::Command(const std::string& socketPath, const std::string& line)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "ERR socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "ERR connect";
    }
    const std::string out = line + "\n";
    if (write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
        close(fd);
        return "ERR write";
    }
    std::string reply;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    // The 5 s limit holds for each byte, not for the whole reply; a timeout or a closed connection
    // returns what has arrived, perhaps nothing.
    while (poll(&p, 1, 5000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        reply += c;
    close(fd);
    return reply;
}
