// Idle cost of the whole program: the real helm (and, for Avocet units, helm_bench_avocet, the
// program with the Avocet test family in the Heron family's place) under Xvfb, linked to 0, 1, 4
// and 8 simulated frames or units on a network namespace of its own (bench/idle_program.sh), with
// the meters streaming at the simulators' rates and nothing else to do; and the real helm with the
// demo's units ("units": one Heron, then three Herons, two Plovers, an Ibis, a Kestrel and an
// Osprey, each on a simulator of its own, the inputs' levels moving, the Select page shown). Reports the program's CPU
// time in percent of one core and how often its threads were put on a processor per second, each
// beside a bare thread that only sleeps 50 ms at a time, measured in this process meanwhile, and as
// a ratio to it. Needs root (for the namespace), Xvfb and Debian's python3.
// One sample varies a lot on a shared machine, so each program runs for several samples one after
// another and the table gives their medians (the reference's over the same windows), with the
// program's lowest and highest sample beside them.
//   IdleProgramBench [SECONDS [SAMPLES]]   default 3 samples of 8 s per measurement
// HELM_IDLE_PROGRAM and HELM_IDLE_AVOCET_PROGRAM name other programs to measure (an older build);
// HELM_IDLE_CASES picks cases by kind and count ("units8,frame8"; default all).
#include "bench/Median.h"

#include <algorithm>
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
#include <vector>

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

struct Window {
    double percent = 0;
    double wakesPerSecond = 0;
    double refPercent = 0;
    double refWakesPerSecond = 0;
};


// One run of the script: a window per sample line, the reference measured from the line before
// (the first from the start); none when a slot did not link.
std::vector<Window> Measure(const std::string& program, const char* kind, int count, int seconds, int samples,
                            const BareWaiter& waiter)
{
    std::vector<Window> windows;
    const std::string command = "bash '" HELM_SOURCE_DIR "/bench/idle_program.sh' '" + program + "' " + kind + " " +
                                std::to_string(count) + " " + std::to_string(seconds) + " 4 " + std::to_string(samples);
    Sample before = waiter.Now();
    auto t0 = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return windows;
    bool linkedAll = true;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        double cpuNs = 0, wakes = 0, wall = 0;
        int linked = 0;
        if (std::sscanf(line, "IDLE cpu_ns=%lf wakes=%lf seconds=%lf linked=%d", &cpuNs, &wakes, &wall, &linked) != 4 ||
            wall <= 0)
            continue;
        const Sample after = waiter.Now();
        const auto t1 = std::chrono::steady_clock::now();
        const double refWall = std::chrono::duration<double>(t1 - t0).count();
        Window w;
        w.percent = 100.0 * cpuNs / (wall * 1e9);
        w.wakesPerSecond = wakes / wall;
        w.refPercent = 100.0 * (after.cpuNs - before.cpuNs) / (refWall * 1e9);
        w.refWakesPerSecond = (after.wakes - before.wakes) / refWall;
        windows.push_back(w);
        linkedAll = linkedAll && linked == 1;
        before = after;
        t0 = t1;
    }
    pclose(pipe);
    if (!linkedAll)
        windows.clear();
    return windows;
}

std::string ProgramFrom(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    // The other programs' options, which ./helm.sh bench hands to every one, are not ours: only
    // plain numbers count, the first the seconds, the second the samples.
    int numbers[2] = {8, 3};
    int given = 0;
    for (int i = 1; i < argc && given < 2; ++i)
        if (std::strspn(argv[i], "0123456789") == std::strlen(argv[i]) && std::atoi(argv[i]) > 0)
            numbers[given++] = std::atoi(argv[i]);
    const int seconds = numbers[0];
    const int samples = numbers[1];
    if (geteuid() != 0 || system("command -v Xvfb >/dev/null 2>&1") != 0) {
        std::printf("IdleProgramBench: skipped (needs root for a network namespace, and Xvfb)\n");
        return 0;
    }
    const std::string helm = ProgramFrom("HELM_IDLE_PROGRAM", HELM_BINARY_DIR "/helm");
    const std::string avocet = ProgramFrom("HELM_IDLE_AVOCET_PROGRAM", HELM_BINARY_DIR "/bench/helm_bench_avocet");
    const struct {
        const char* kind;
        int count;
    } cases[] = {{"frame", 0}, {"frame", 1}, {"frame", 4}, {"frame", 8}, {"avocet", 1}, {"avocet", 4}, {"avocet", 8},
                   {"units", 1},  {"units", 8}};
    std::printf("Idle program, medians of %d samples of %d s each; reference: one thread sleeping 50 ms at a time\n",
                samples, seconds);
    std::printf("%-8s %7s %10s %15s %9s %10s %9s %10s %10s\n", "devices", "kind", "cpu %core", "cpu min-max", "wakes/s",
                "ref %core", "ref w/s", "cpu ratio", "wake ratio");
    BareWaiter waiter;
    const char* picked = std::getenv("HELM_IDLE_CASES");
    for (const auto& c : cases) {
        const std::string name = std::string(c.kind) + std::to_string(c.count);
        if (picked && *picked && ("," + std::string(picked) + ",").find("," + name + ",") == std::string::npos)
            continue;
        const std::vector<Window> windows =
            Measure(c.count > 0 && std::string(c.kind) == "avocet" ? avocet : helm, c.kind, c.count, seconds, samples, waiter);
        if (windows.empty()) {
            std::printf("%-8d %7s   not linked or did not run\n", c.count, c.kind);
            continue;
        }
        std::vector<double> percent, wakes, refPercent, refWakes, cpuRatio, wakeRatio;
        for (const Window& w : windows) {
            percent.push_back(w.percent);
            wakes.push_back(w.wakesPerSecond);
            refPercent.push_back(w.refPercent);
            refWakes.push_back(w.refWakesPerSecond);
            cpuRatio.push_back(w.refPercent > 0 ? w.percent / w.refPercent : 0.0);
            wakeRatio.push_back(w.refWakesPerSecond > 0 ? w.wakesPerSecond / w.refWakesPerSecond : 0.0);
        }
        const auto [low, high] = std::minmax_element(percent.begin(), percent.end());
        char range[32];
        std::snprintf(range, sizeof range, "%.3f-%.3f", *low, *high);
        std::printf("%-8d %7s %10.3f %15s %9.1f %10.4f %9.1f %10.1f %10.2f\n", c.count, c.kind, Median(percent), range,
                    Median(wakes), Median(refPercent), Median(refWakes), Median(cpuRatio), Median(wakeRatio));
    }
    return 0;
}
