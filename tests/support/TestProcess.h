#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A helper program a test runs (a simulator, a server): started directly, its output led to a
// pipe the test reads or to a log file; Stop, and the destructor, end it with SIGTERM (SIGKILL
// after 3 s) and reap it. One owner thread.
class TestProcess {
public:
    TestProcess() = default;
    ~TestProcess() { Stop(); }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // Starts args[0] (an absolute path) with `args`; its standard output goes to a pipe read
    // through ReadLine and Output. False when it cannot start.
    bool StartPiped(const std::vector<std::string>& args);
    // The same with standard output and standard error written to `logPath`.
    bool StartLogged(const std::vector<std::string>& args, const std::string& logPath);
    void Stop();

    // Stops the process where it stands (SIGSTOP) or lets it go on (SIGCONT): a peer that cannot
    // answer anything, whatever it was doing. False without a process.
    bool Pause(bool on);

    bool HasProcess() const { return m_pid > 0; }
    // True when the process has ended (it is reaped); a test's server that could not take its
    // port ends at once.
    bool HasEnded();
    // The pipe's reading end (-1 for none).
    int Output() const { return m_out; }
    // The next line of the pipe into `line`, without its '\n', waiting up to `ms`. False when the
    // time runs out or the pipe ends first; `line` then holds what came.
    bool ReadLine(std::string& line, int ms);

    // One line to a helper's control socket (a Unix stream socket); its reply line, or
    // "ERR ..." when the socket cannot be reached. A reply waits up to 5 s per character.
    static std::string Command(const std::string& socketPath, const std::string& line);

private:
    bool Start(const std::vector<std::string>& args, int outFd, const std::string& logPath);

    pid_t m_pid = -1;
    int m_out = -1;
};
