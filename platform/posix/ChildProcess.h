#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A program started directly (posix_spawn, no shell): the path must be absolute and the arguments
// are handed over one by one, so no text can change what runs. Descriptors of this process other
// than 0, 1 and 2 are not inherited. One owner thread.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();   // a running process is left running and reaped when it ends (Detach)
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `path` with argv[0] = path and then `arguments`; false (logged) when it cannot start.
    // A process still held is let go first (Detach), not stopped.
    bool Start(const std::string& path, const std::vector<std::string>& arguments);
    bool HasProcess() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // True while the process has not ended; an ended one is reaped and its exit code kept.
    bool IsRunning();
    // Ends the process at once (SIGKILL); false when there is none.
    bool Terminate();
    // Waits for the end, lets go of the process and answers its exit code: -1 when there was no
    // process or it died by a signal.
    int Wait();
    int ExitCode() const { return m_exitCode; }
    // Lets go of the process without stopping it: a detached thread waits for its end, so that it
    // never stays behind as a zombie. Nothing when there is none; an ended one is reaped at once.
    void Detach();

    // Starts and waits; the exit code, or -1 when it could not run.
    static int Run(const std::string& path, const std::vector<std::string>& arguments);

private:
    pid_t m_pid = -1;
    int m_exitCode = -1;
};
