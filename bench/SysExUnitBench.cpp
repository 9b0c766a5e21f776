// The System-Exclusive unit task's meter path and its idle cost.
// - Meter messages 0x2A (type 0, 21 triples) parsed from the byte stream into the meter store,
//   against a plain loop that reads the same triples once.
// - Idle CPU of 4 simulated Wrens (tests/sim/sysex_unit.py on pseudo-terminals), each linked by
//   its own task, over 10 s: percent of one core, against 4 threads that only wait as a linked
//   task does between passes (30 ms).
#include "comm/port/PortPathSource.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "tests/comm/SimProcess.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "units/wren_finch/WrenSyncTask.h"

#include "bench/BenchDeviceHost.h"
#include "bench/IdleWaiter.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int TRIPLES = 21;
// One benchmark iteration handles this many messages, so reported times are per batch while items
// per second count single messages.
constexpr int MESSAGES_PER_BATCH = 200;

// Drops each log line, so the cost of writing the log stays out of the measured times.
class QuietLog : public SysLogSink {
public:
    void WriteLine(const char*) override {}
};

// The task with its meter handler reachable from the benchmark.
class MeterWren : public WrenSyncTask {
public:
    using WrenSyncTask::WrenSyncTask;
    // Takes the task's mutex once for the whole stream, so a batch of 200 messages pays for one
    // lock, and holds it until the parse returns.
    void Feed(const std::vector<uint8_t>& stream)
    {
        Mutex::Key key(GetMutex());
        ParseMidi(stream.data(), static_cast<int>(stream.size()));
    }
};

std::vector<uint8_t> MeterStream()
{
    std::vector<uint8_t> bytes;
    for (int m = 0; m < MESSAGES_PER_BATCH; ++m) {
        // These eight bytes precede the triples; BM_MeterBytesRead skips them with its own literal
        // 8, so the two must change together.
        bytes.insert(bytes.end(), {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x4F, 0x2A, 0x00});
        for (int item = 0; item < TRIPLES; ++item) {
            // Values run from -1000 to 999 and vary with both message and item. Each is split into
            // 13 bits of two's complement, the upper 6 and then the lower 7, which keeps both
            // bytes below 0x80 as System-Exclusive data must be. For message 0, item 0, -1000
            // becomes 0x38 and 0x18: 56 * 128 + 24 = 7192, which is 8192 - 1000.
            const int value = (m * 37 + item * 11) % 2000 - 1000;
            bytes.push_back(static_cast<uint8_t>(item));
            bytes.push_back(static_cast<uint8_t>((value >> 7) & 0x3F));
            bytes.push_back(static_cast<uint8_t>(value & 0x7F));
        }
        bytes.push_back(0xF7);
    }
    return bytes;
}

void BM_MeterMessagesDecoded(benchmark::State& state)
{
    static QuietLog quiet;
    SysLog::Install(&quiet);
    DeviceBaseBall ball(DEVICE_WREN, 0, "0007_Wren");
    // Never started, so the parsing runs on the benchmark's own thread and no link is involved.
    MeterWren task(&ball);
    const std::vector<uint8_t> stream = MeterStream();
    for (auto _ : state) {
        task.Feed(stream);
        benchmark::DoNotOptimize(task.GetMeterChangeCount(1, 0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES_PER_BATCH);
    SysLog::Install(nullptr);
}

// The reference: the same bytes read once, each triple's value summed.
void BM_MeterBytesRead(benchmark::State& state)
{
    const std::vector<uint8_t> stream = MeterStream();
    // 8 + 63 + 1 = 72 bytes per message. The inner loop starts its last triple at offset 68 and
    // stops before the closing 0xF7 at 71.
    const size_t length = 8 + 3 * TRIPLES + 1;
    for (auto _ : state) {
        int32_t sum = 0;
        for (size_t at = 0; at + length <= stream.size(); at += length)
            for (size_t i = at + 8; i + 2 < at + length; i += 3)
                sum += stream[i + 1] * 128 + stream[i + 2];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES_PER_BATCH);
}

// These carry the CPU percentages to main, because RatioReporter keeps only times, and both idle
// runs last about the same time by the clock.
double s_unitsPercent = 0;
double s_waitersPercent = 0;

void BM_IdleLinkedUnits(benchmark::State& state)
{
    constexpr int UNITS = 4;
    static QuietLog quiet;
    SysLog::Install(&quiet);
    testpaths::TempDir dir;
    PortPathSource paths;
    devtest::SerialPortsHost ports(paths);
    BenchDeviceHost host(&ports);
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::vector<std::unique_ptr<DeviceBaseBall>> balls;
    // Declared after the balls and simulators, so an early return destroys the tasks first; each
    // was given a raw pointer to its ball.
    std::vector<std::unique_ptr<WrenSyncTask>> tasks;
    for (int u = 0; u < UNITS; ++u) {
        const std::string link = dir.File("com" + std::to_string(u + 1));
        sims.push_back(std::make_unique<SimProcess>(
            "sysex_unit.py", std::vector<std::string>{"--family", "wren", "--pty-link", link, "--banks", "0:0",
                                                      "--banks", "1:0"}));
        if (!sims.back()->IsReady()) {
            state.SkipWithError("the simulated units did not start");
            return;
        }
        // The path is filed under u + 1 but the connection below takes u: unit 0 uses the link
        // com1, port 1 and connection value 0.
        paths.SetComPortPath(u + 1, link);
        balls.push_back(std::make_unique<DeviceBaseBall>(DEVICE_WREN, u, "0007_Wren"));
        balls.back()->SetPortConnection(static_cast<int16_t>(u), "0007_Wren", 0);
        tasks.push_back(std::make_unique<WrenSyncTask>(balls.back().get()));
        tasks.back()->Start();
    }
    const auto synchronised = [&] {
        for (const auto& t : tasks)
            if (!t->IsSynchronized())
                return false;
        return true;
    };
    // Waits at most 400 * 50 ms = 20 s, ending early once all are synchronised. Done before the
    // timed loop, so the work of linking is not counted as idle cost.
    for (int i = 0; i < 400 && !synchronised(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!synchronised()) {
        state.SkipWithError("the units did not link");
        return;
    }
    double percent = 0;
    for (auto _ : state)
        percent = IdleWaiter::IdlePercent(10);
    // Counted after the measurement and before the tasks go: a figure below 4 means the percentage
    // does not describe four linked units.
    int linked = 0;
    for (const auto& t : tasks)
        linked += t->GetLinkState() == SysExUnitTask::LINK_LINKED ? 1 : 0;
    // The tasks must go before the balls they point to.
    tasks.clear();
    balls.clear();
    state.counters["cpu_percent_of_one_core"] = percent;
    state.counters["units_linked"] = linked;
    s_unitsPercent = percent;
    SysLog::Install(nullptr);
}

// The reference of the idle figure: 4 threads that only wait as a linked task does between
// passes (30 ms), kept to the link processor as the tasks are.
void BM_IdleWaitersOnly(benchmark::State& state)
{
    std::vector<std::unique_ptr<IdleWaiter>> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.push_back(std::make_unique<IdleWaiter>(30));
        waiters.back()->KeepOnLinkProcessor();
        waiters.back()->Start();
    }
    double percent = 0;
    for (auto _ : state)
        percent = IdleWaiter::IdlePercent(10);
    waiters.clear();
    state.counters["cpu_percent_of_one_core"] = percent;
    s_waitersPercent = percent;
}

}  // namespace

BENCHMARK(BM_MeterMessagesDecoded);
BENCHMARK(BM_MeterBytesRead);
// One iteration already spans the 10 s measurement; without the fixed count the library could
// choose to repeat it. Real time is reported because the thread mostly waits.
BENCHMARK(BM_IdleLinkedUnits)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleWaitersOnly)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ratios (time per batch of %d meter messages):\n", MESSAGES_PER_BATCH);
    reporter.PrintRatio("BM_MeterMessagesDecoded", "BM_MeterBytesRead", 24, 18, 2);
    // Stays 0 when the waiters' benchmark was filtered out, which would make the ratio a division
    // by zero.
    if (s_waitersPercent > 0)
        std::printf("Idle CPU: 4 linked Wrens %.2f %% of a core, 4 bare 30 ms waiters %.2f %%: ratio %.2f\n",
                    s_unitsPercent, s_waitersPercent, s_unitsPercent / s_waitersPercent);
    benchmark::Shutdown();
    return 0;
}
