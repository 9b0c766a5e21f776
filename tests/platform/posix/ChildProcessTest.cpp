/*
 * Starts real system programs through ChildProcess and checks what the parent sees of them. Run
 * starts a program and returns its exit code in one call, while the later tests drive one object
 * through Start, Terminate, Wait and Detach and watch its state between the calls. Facts that the
 * return values can't show, such as inherited descriptors and reaped processes, are read from
 * /proc.
 */
#include "platform/posix/ChildProcess.h"

#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace ChildProcessTestLocal {

TEST(ChildProcess, RunsProgramsDirectlyWithTheirExitCodes)
{
    // A normal exit code lies between 0 and 255, so -1 can stand for a program that did not start.
    const struct { const char* name; const char* path; std::vector<std::string> arguments; int code; } cases[] = {
        { "true", "/bin/true", {}, 0 },
        { "false", "/bin/false", {}, 1 },
        { "exit code through an argument", "/bin/sh", { "-c", "exit 7" }, 7 },
        { "relative path refused", "true", {}, -1 },
        { "empty path refused", "", {}, -1 },
        { "missing program", "/nonexistent/program", {}, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChildProcess::Run(c.path, c.arguments), c.code);
    }
}

TEST(ChildProcess, ArgumentsAreNeverReadByAShell)
{
    testpaths::TempDir dir;
    const std::string marker = dir.File("made");
    // Handed to echo as one argument: nothing in it runs.
    EXPECT_EQ(ChildProcess::Run("/bin/echo", { "$(touch " + marker + ")", ";", "touch", marker }), 0);
    // A shell would have made this file through the $(...) part, and again through the touch after
    // the semicolon.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ChildProcess, InheritsNoDescriptorsBeyondTheStandardOnes)
{
    const int fd = open("/dev/null", O_RDONLY);   // without close-on-exec
    ASSERT_GE(fd, 3);
    const std::string check = "test -e /proc/self/fd/" + std::to_string(fd);
    // test exits with 1 when the entry is missing. The next check finds descriptor 2 the same way,
    // which shows that the 1 does not come from an unreadable /proc.
    EXPECT_EQ(ChildProcess::Run("/bin/sh", { "-c", check }), 1);
    EXPECT_EQ(ChildProcess::Run("/bin/sh", { "-c", "test -e /proc/self/fd/2" }), 0);
    close(fd);
}

TEST(ChildProcess, TerminateEndsARunningProgram)
{
    ChildProcess process;
    EXPECT_FALSE(process.IsRunning());
    EXPECT_FALSE(process.Terminate());
    EXPECT_EQ(process.Wait(), -1);
    ASSERT_TRUE(process.Start("/bin/sleep", { "30" }));
    EXPECT_TRUE(process.HasProcess());
    EXPECT_TRUE(process.IsRunning());
    EXPECT_TRUE(process.Terminate());
    EXPECT_EQ(process.Wait(), -1);   // ended by a signal
    EXPECT_FALSE(process.HasProcess());
    EXPECT_FALSE(process.IsRunning());

    ASSERT_TRUE(process.Start("/bin/sh", { "-c", "exit 3" }));
    // No Wait follows: once IsRunning has seen the end, the exit code is stored and the process is
    // let go.
    ASSERT_TRUE(WaitFor([&] { return !process.IsRunning(); }));
    EXPECT_EQ(process.ExitCode(), 3);
    EXPECT_FALSE(process.HasProcess());
}

// A process the object lets go of while it runs is still reaped when it ends: no zombie is left.
TEST(ChildProcess, ALetGoProcessIsReapedWhenItEnds)
{
    const struct { const char* name; void (*letGo)(std::unique_ptr<ChildProcess>&); } cases[] = {
        { "object destroyed", [](std::unique_ptr<ChildProcess>& p) { p.reset(); } },
        { "detached", [](std::unique_ptr<ChildProcess>& p) { p->Detach(); } },
        { "another program started", [](std::unique_ptr<ChildProcess>& p) { ASSERT_TRUE(p->Start("/bin/true", {})); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto process = std::make_unique<ChildProcess>();
        ASSERT_TRUE(process->Start("/bin/sleep", { "0.2" }));
        // Read before letGo, which may destroy the object or give it another process.
        const pid_t pid = process->Pid();
        const std::string entry = "/proc/" + std::to_string(pid);
        c.letGo(process);
        EXPECT_TRUE(std::filesystem::exists(entry));   // still running: not stopped
        // A zombie keeps its /proc entry until it is reaped, so the entry going away proves the
        // reaping.
        EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(entry); }, 5000)) << "pid " << pid << " stays a zombie";
        if (process)
            process->Wait();
    }
}

}  // namespace ChildProcessTestLocal
