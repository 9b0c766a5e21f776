/*
 * Starts a program with posix_spawn and keeps its process id until the end has been collected with
 * waitpid. A positive m_pid means that the process still has to be reaped; the polling check, the
 * blocking wait and the hand-over to a detached thread each clear it. The exit code is kept apart,
 * so it can still be read once the id is gone.
 */
#include "platform/posix/ChildProcess.h"

#include "platform/posix/SysLog.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

ChildProcess::~ChildProcess()
{
    Detach();
}

void ChildProcess::Detach()
{
    // This check also reaps a process that has ended, so a thread is started only for one that
    // still runs.
    if (!IsRunning())
        return;
    const pid_t pid = m_pid;
    // The thread has its own copy of the id; clearing the member keeps this object from waiting
    // for the same process and frees it for another Start.
    m_pid = -1;
    m_exitCode = -1;
    // The waiting thread owns nothing but the process id; it ends with the process.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments)
{
    Detach();
    m_pid = -1;
    m_exitCode = -1;
    if (path.empty() || path.front() != '/') {
        SysLog::Write("ERROR: ChildProcess::Start(): not an absolute program path: %s", path.c_str());
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The list holds pointers into the caller's strings, which outlive the spawn call, and must
    // end with a null.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with the default signal handling and an empty signal mask.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the two signal sets above would be ignored, and the child would inherit
    // this thread's mask and the signals ignored here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The error comes back as the result, not in errno.
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SysLog::Write("ERROR: ChildProcess::Start(): %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    m_pid = pid;
    return true;
}

bool ChildProcess::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == 0)
        return true;
    // Exit status 3 gives 3, an end by a signal gives -1, and so does a failed waitpid, which lets
    // go of the id as well.
    m_exitCode = (r == m_pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    m_pid = -1;
    return false;
}

bool ChildProcess::Terminate()
{
    // The id is kept, so IsRunning or Wait must still collect the process. Reaping clears m_pid,
    // so the signal can't go to a later process under the same number.
    return m_pid > 0 && kill(m_pid, SIGKILL) == 0;
}

int ChildProcess::Wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    pid_t r;
    do
        r = waitpid(m_pid, &status, 0);
    while (r < 0 && errno == EINTR);
    m_exitCode = (r == m_pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    // A second Wait answers -1 at once, while ExitCode still gives the result of the first.
    m_pid = -1;
    return m_exitCode;
}

int ChildProcess::Run(const std::string& path, const std::vector<std::string>& arguments)
{
    ChildProcess process;
    if (!process.Start(path, arguments))
        return -1;
    return process.Wait();
}
