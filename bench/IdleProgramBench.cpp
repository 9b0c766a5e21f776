// Idle cost of the whole program: the real helm (and, for Avocet units, helm_bench_avocet, the
// program with the Avocet test family in the Heron family's place) under Xvfb, linked to 0, 1, 4
// and 8 simulated frames or units on a network namespace of its own (bench/idle_program.sh), with
// the meters streaming at the simulators' rates and nothing else to do. Reports the program's CPU
// time in percent of one core and how often its threads were put on a processor per second, each
// beside a bare thread that only sleeps 50 ms at a time, measured in this process meanwhile, and as
// a ratio to it. Needs root (for the namespace), Xvfb and Debian's python3.
//   IdleProgramBench [SECONDS]          default 10 s per measurement
// HELM_IDLE_PROGRAM and HELM_IDLE_AVOCET_PROGRAM name other programs to measure (an older build).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

struct Sample {
    double cpuNs = 0;
    double wakes = 0;
};

// Run time and times put on a processor of one thread of this process.
Sample ThreadSample(long tid)
{
    Sample s;
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        unsigned long long run = 0, waited = 0, slices = 0;
        if (std::fscanf(f, "%llu %llu %llu", &run, &waited, &slices) == 3) {
            s.cpuNs = static_cast<double>(run);
            s.wakes = static_cast<double>(slices);
        }
        std::fclose(f);
    }
    return s;
}

// The reference: a thread that does nothing but wait 50 ms at a time, as the UI's wake-up timer does.
class BareWaiter {
public:
    BareWaiter() : m_thread([this] { Run(); })
    {
        while (m_tid.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareWaiter()
    {
        m_stop.store(true);
        m_thread.join();
    }
    Sample Now() const { return ThreadSample(m_tid.load()); }

private:
    void Run()
    {
        m_tid.store(static_cast<long>(syscall(SYS_gettid)));
        const timespec period{0, 50 * 1000 * 1000};
        while (!m_stop.load())
            nanosleep(&period, nullptr);
    }
    std::atomic<long> m_tid{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Result {
    bool ok = false;
    double percent = 0;
    double wakesPerSecond = 0;
};

Result Measure(const std::string& program, const char* kind, int count, int seconds)
{
    Result r;
    const std::string command = "bash '" HELM_SOURCE_DIR "/bench/idle_program.sh' '" + program + "' " + kind + " " +
                                std::to_string(count) + " " + std::to_string(seconds);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        double cpuNs = 0, wakes = 0, wall = 0;
        int linked = 0;
        if (std::sscanf(line, "IDLE cpu_ns=%lf wakes=%lf seconds=%lf linked=%d", &cpuNs, &wakes, &wall, &linked) == 4 &&
            wall > 0) {
            r.ok = linked == 1;
            r.percent = 100.0 * cpuNs / (wall * 1e9);
            r.wakesPerSecond = wakes / wall;
        }
    }
    pclose(pipe);
    return r;
}

std::string ProgramFrom(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 10;   // the other programs' options, which ./helm.sh bench hands to every one, are not ours
    for (int i = 1; i < argc; ++i)
        if (std::strspn(argv[i], "0123456789") == std::strlen(argv[i]) && std::atoi(argv[i]) > 0)
            seconds = std::atoi(argv[i]);
    if (geteuid() != 0 || system("command -v Xvfb >/dev/null 2>&1") != 0) {
        std::printf("IdleProgramBench: skipped (needs root for a network namespace, and Xvfb)\n");
        return 0;
    }
    const std::string helm = ProgramFrom("HELM_IDLE_PROGRAM", HELM_BINARY_DIR "/helm");
    const std::string avocet = ProgramFrom("HELM_IDLE_AVOCET_PROGRAM", HELM_BINARY_DIR "/bench/helm_bench_avocet");
    const struct {
        const char* kind;
        int count;
    } cases[] = {{"frame", 0}, {"frame", 1}, {"frame", 4}, {"frame", 8}, {"avocet", 1}, {"avocet", 4}, {"avocet", 8}};
    std::printf("Idle program, %d s each; reference: one thread sleeping 50 ms at a time\n", seconds);
    std::printf("%-8s %7s %12s %9s %12s %9s %10s %10s\n", "devices", "kind", "cpu %core", "wakes/s", "ref %core",
                "ref w/s", "cpu ratio", "wake ratio");
    BareWaiter waiter;
    for (const auto& c : cases) {
        const Sample before = waiter.Now();
        const auto t0 = std::chrono::steady_clock::now();
        const Result r = Measure(c.count > 0 && std::string(c.kind) == "avocet" ? avocet : helm, c.kind, c.count, seconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const Sample after = waiter.Now();
        const double refPercent = 100.0 * (after.cpuNs - before.cpuNs) / (wall * 1e9);
        const double refWakes = (after.wakes - before.wakes) / wall;
        if (!r.ok) {
            std::printf("%-8d %7s   not linked or did not run\n", c.count, c.kind);
            continue;
        }
        std::printf("%-8d %7s %12.3f %9.1f %12.4f %9.1f %10.1f %10.2f\n", c.count, c.kind, r.percent, r.wakesPerSecond,
                    refPercent, refWakes, refPercent > 0 ? r.percent / refPercent : 0.0,
                    refWakes > 0 ? r.wakesPerSecond / refWakes : 0.0);
    }
    return 0;
}
