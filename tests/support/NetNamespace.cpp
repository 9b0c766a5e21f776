/*
 * Starts the running test binary again under `unshare`, filtered to one test, and tells parent
 * from child by an environment variable. RunInside blocks until the child ends and hands back its
 * exit status; in the child the same test finds Inside() true and calls SetUpLinks before its own
 * steps.
 */
#include "tests/support/NetNamespace.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace netns {

namespace {
constexpr const char* ENV_NAME = "HELM_TEST_IN_NETNS";
}

bool Inside()
{
    return std::getenv(ENV_NAME) != nullptr;
}

int RunInside(const std::string& testName, std::string& why)
{
    if (access("/usr/bin/unshare", X_OK) != 0) {
        why = "unshare is not installed";
        return -1;
    }
    // Can this process make one at all?
    if (std::system("/usr/bin/unshare -n -p -f --mount-proc /bin/true >/dev/null 2>&1") != 0) {
        // The trial uses the same namespace options as the real start, so a refusal becomes -1, a
        // skip, and not a failed test.
        why = "unshare -n is not permitted here (tests need root)";
        return -1;
    }
    char exe[4096];
    // readlink writes no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        why = "cannot find the test program";
        return -1;
    }
    exe[n] = '\0';
    // A PID namespace as well: its first process (the shell) stays in the outer network namespace,
    // so programs inside can tell that theirs is a different one, and nothing started inside
    // outlives the test.
    const std::string command = std::string("/usr/bin/unshare -n '") + exe + "' '--gtest_filter=" + testName + "'; exit $?";
    // `-f` forks because only children of unshare enter the new PID namespace. The `exit $?` at
    // the end of the command keeps the shell alive as its first process and passes the test's
    // status on.
    std::vector<std::string> args = {"/usr/bin/unshare", "-p", "-f", "--mount-proc", "/bin/sh", "-c", command};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // Without this marker the child would find Inside() false and start itself again without end.
    env.emplace_back(std::string(ENV_NAME) + "=1");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        why = "cannot start unshare";
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 1;
    // A child killed by a signal gives 1, a failure, so it can't be mistaken for the -1 that means
    // skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool SetUpLinks()
{
    return std::system("ip link set lo up && "
                       "ip link add v0 type veth peer name v1 && "
                       "ip addr add 10.77.0.1/24 brd 10.77.0.255 dev v0 && "
                       "ip addr add 10.77.0.2/24 brd 10.77.0.255 dev v1 && "
                       "ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1 && "
                       "ip addr add 10.77.0.4/24 brd 10.77.0.255 dev v1 && "
                       "ip addr add 10.77.0.5/24 brd 10.77.0.255 dev v1 && "
                       "ip link set v0 up && ip link set v1 up && "
                       "ip route add default dev v0") == 0;
}

}  // namespace netns
