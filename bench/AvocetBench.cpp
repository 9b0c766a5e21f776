// The Avocet task's meter path and its idle cost.
// - Meter messages {8, 11, address, 8 values} cut from the meter read buffer and handed to a
//   family handler that stores the values, against a plain loop that reads the same words once.
// - Idle CPU of 8 linked simulated units (tests/sim/avocet_unit.py: control link with keepalives,
//   meter stream every 100 ms), each with its own task, over 10 s: percent of one core, against
//   8 threads that only wait as a running link does between passes (30 ms), once kept to the
//   link processor as the tasks are and once free to spread over the processors.
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomService.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetSyncTask.h"
#include "platform/posix/ITask.h"
#include "platform/posix/SysLog.h"
#include "tests/support/NetSim.h"

#include "bench/IdleWaiter.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int METERS = 8;
constexpr uint32_t MESSAGE_WORDS = 3 + METERS;
constexpr int MESSAGES_PER_BATCH = 400;   // 4400 words: one buffer's worth

class QuietLog : public SysLogSink {
public:
    void WriteLine(const char*) override {}
};

// A family as small as the benchmark needs: meters by index, the link drained on every pass.
class MeterTask : public AvocetSyncTask {
public:
    using AvocetSyncTask::AvocetSyncTask;
    ~MeterTask() override { Stop(); }

    void Feed(std::span<const uint32_t> words)
    {
        Mutex::Key key(GetMutex());
        AppendHvMsgMeterWords(words);
        ParseHvMsgMeterData();
    }
    void Process() override
    {
        if (TakeResync()) {
            if (MeterService())
                MeterService()->logOn(1, ControlService() ? ControlService()->getConnectionIndex() : -1);
            StartMeterDeadline();
        }
        DrainHvMsgData();
        DrainHvMsgMeterData();
    }
    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override
    {
        for (size_t i = 3; i < message.size() && i - 3 < METERS; ++i)
            m_meters[i - 3] = static_cast<int32_t>(message[i]);
        ++messages;
    }
    int32_t Meter(int i) const { return m_meters[i]; }
    std::atomic<uint64_t> messages{0};

private:
    int32_t m_meters[METERS] = {};
};

std::vector<uint32_t> MeterBatch()
{
    std::vector<uint32_t> words;
    for (int m = 0; m < MESSAGES_PER_BATCH; ++m) {
        words.insert(words.end(), {8, MESSAGE_WORDS, 0x2190});
        for (int v = 0; v < METERS; ++v)
            words.push_back(static_cast<uint32_t>(m * 8 + v));
    }
    return words;
}

void BM_MeterMessagesDecoded(benchmark::State& state)
{
    static QuietLog quiet;
    SysLog::Install(&quiet);
    DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Bench");
    MeterTask task(&ball);
    const std::vector<uint32_t> words = MeterBatch();
    for (auto _ : state) {
        task.Feed(words);
        benchmark::DoNotOptimize(task.Meter(0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES_PER_BATCH);
    SysLog::Install(nullptr);
}

// The reference: the same words read once, each message's values summed.
void BM_MeterWordsRead(benchmark::State& state)
{
    const std::vector<uint32_t> words = MeterBatch();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t at = 0; at + 1 < words.size(); at += words[at + 1])
            for (uint32_t i = 3; i < words[at + 1]; ++i)
                sum += words[at + i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MESSAGES_PER_BATCH);
}

DiscoveryReply Record(uint32_t type, uint16_t port)
{
    DiscoveryReply r;
    r.serviceType = type;
    r.port = port;
    return r;
}

double s_unitsPercent = 0;     // the idle figures, for the ratio printed at the end
double s_waitersPercent = 0;
double s_spreadWaitersPercent = 0;

void BM_IdleLinkedUnits(benchmark::State& state)
{
    constexpr int UNITS = 8;
    constexpr int SECONDS = 10;
    static QuietLog quiet;
    SysLog::Install(&quiet);
    NetSim sim;
    sim.UseScript("avocet_unit.py");
    if (!sim.Start({"--bind", "127.0.0.2", "--count", std::to_string(UNITS), "--disc-port", "0", "--meter-port", "0",
                    "--meter-flags", "0"}) ||
        sim.Port(UNITS, "hvmsg") == 0) {
        state.SkipWithError("the simulated units did not start");
        return;
    }
    std::vector<std::unique_ptr<DeviceBaseBall>> balls;
    std::vector<std::unique_ptr<MeterTask>> tasks;
    for (int d = 1; d <= UNITS; ++d) {
        const uint32_t address = 0x7F000001 + static_cast<uint32_t>(d);
        balls.push_back(std::make_unique<DeviceBaseBall>(DEVICE_HERON, d - 1, "Hv_Heron Bench"));
        HvcomHvMsg control(Record(SERVICE_HVMSG, sim.Port(d, "hvmsg")), address);
        HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, sim.Port(d, "hvmeter")), address);
        balls.back()->SetHvMsgServices(&control, &meter, nullptr);
        tasks.push_back(std::make_unique<MeterTask>(balls.back().get()));
        tasks.back()->Start();
    }
    const auto linked = [&] {
        for (const auto& t : tasks)
            if (t->GetComState() != AvocetSyncTask::COMSTATE_RUNNING || t->messages == 0)
                return false;
        return true;
    };
    for (int i = 0; i < 200 && !linked(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!linked()) {
        state.SkipWithError("the units did not link");
        return;
    }
    double percent = 0;
    uint64_t meterMessages = 0;
    for (auto _ : state) {
        uint64_t before = 0;
        for (const auto& t : tasks)
            before += t->messages;
        percent = IdleWaiter::IdlePercent(SECONDS);
        for (const auto& t : tasks)
            meterMessages += t->messages;
        meterMessages -= before;
    }
    int running = 0;
    for (const auto& t : tasks)
        running += t->GetComState() == AvocetSyncTask::COMSTATE_RUNNING ? 1 : 0;
    tasks.clear();
    balls.clear();
    state.counters["cpu_percent_of_one_core"] = percent;
    s_unitsPercent = percent;
    state.counters["units_running"] = running;
    state.counters["meter_messages"] = static_cast<double>(meterMessages);
    SysLog::Install(nullptr);
}

// The reference of the idle figure: 8 threads that do nothing but the running link's 30 ms wait,
// kept to the link processor (argument 1) or left to the system's choice (argument 0).
void BM_IdleWaitersOnly(benchmark::State& state)
{
    const bool linked = state.range(0) != 0;
    std::vector<std::unique_ptr<IdleWaiter>> waiters;
    for (int i = 0; i < 8; ++i) {
        waiters.push_back(std::make_unique<IdleWaiter>(AvocetSyncTask::RUNNING_WAIT_MS));
        if (linked)
            waiters.back()->KeepOnLinkProcessor();
        waiters.back()->Start();
    }
    double percent = 0;
    for (auto _ : state) {
        percent = IdleWaiter::IdlePercent(10);
    }
    waiters.clear();
    state.counters["cpu_percent_of_one_core"] = percent;
    (linked ? s_waitersPercent : s_spreadWaitersPercent) = percent;
}

}  // namespace

BENCHMARK(BM_MeterMessagesDecoded);
BENCHMARK(BM_MeterWordsRead);
BENCHMARK(BM_IdleLinkedUnits)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleWaitersOnly)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ratios (time per batch of %d meter messages):\n", MESSAGES_PER_BATCH);
    reporter.PrintRatio("BM_MeterMessagesDecoded", "BM_MeterWordsRead", 24, 18, 2);
    if (s_waitersPercent > 0)
        std::printf("Idle CPU: 8 linked units %.2f %% of a core, 8 bare 30 ms waiters %.2f %%: ratio %.2f"
                    " (the waiters spread over the processors: %.2f %%)\n",
                    s_unitsPercent, s_waitersPercent, s_unitsPercent / s_waitersPercent, s_spreadWaitersPercent);
    benchmark::Shutdown();
    return 0;
}
