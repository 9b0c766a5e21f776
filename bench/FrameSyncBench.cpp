// A full synchronisation of a frame against the simulated frame (tests/sim/frame.py): the link
// from its first pass to the end of the start-up sequence, with three banks of 128 presets in each
// preset library (bank information, 384 headers and the factory banks' info texts per library),
// against the same frame with empty libraries in the same run. The task's passes run back to back
// on a manual clock moved 50 ms per pass; the time is real time, the simulator's included.
// Prints the ratio at the end.
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/net/HvcomService.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/TickClock.h"
#include "tests/support/NetSim.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

DiscoveryReply Record(uint32_t type, uint16_t port)
{
    DiscoveryReply r;
    r.serviceType = type;
    r.port = port;
    std::strncpy(r.name, "Sim1_Condor_1", sizeof r.name - 1);
    return r;
}

// state.range(0): 1 three banks of 128 presets per library; 0 no banks ("," is an empty list).
void BM_FullSync(benchmark::State& state)
{
    const bool banks = state.range(0) == 1;
    const std::string address = banks ? "127.0.0.6" : "127.0.0.7";
    const std::string script = (std::filesystem::path(NetSim::Script()).parent_path() / "frame.py").string();
    setenv("HELM_NET_SIM", script.c_str(), 1);
    NetSim sim;
    const bool started = sim.Start({"--bind", address, "--disc-port", "0", "--meter-ms", "0", "--banks",
                                    banks ? "0,1,32" : ",", "--bank-size", "128"});
    unsetenv("HELM_NET_SIM");
    if (!started) {
        state.SkipWithError("the simulated frame did not start");
        return;
    }
    const uint32_t host = banks ? 0x7F000006 : 0x7F000007;
    DeviceBaseBall ball(2, 0, "Sim1_Condor_1");
    {
        HvcomMidi midi(Record(SERVICE_MIDI, sim.Port(1, "midi")), host);
        HvcomMeter meter(Record(SERVICE_METER, sim.Port(1, "meter")), host);
        ball.SetMidiServices(&midi, &meter, nullptr, nullptr);
    }
    ScopedManualClock clock;
    int64_t headers = 0;
    for (auto _ : state) {
        SyncTask task(&ball);
        task.BeginLink();
        int passes = 0;
        while (!task.IsSynchronized() && passes < 200000) {
            task.RunPass();
            clock.Advance(SyncTask::PASS_MS);
            ++passes;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!task.IsSynchronized()) {
            state.SkipWithError("the frame never synchronised");
            break;
        }
        headers = task.GetPresetHeaderChangeCount();
    }
    state.counters["headers"] = static_cast<double>(headers);
    ball.DestroyServices();
}

BENCHMARK(BM_FullSync)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(RatioReporter::Clock::REAL);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ratio (three banks of 128 presets per library over empty libraries):\n");
    reporter.PrintRatio("BM_FullSync/1/iterations:3/real_time", "BM_FullSync/0/iterations:3/real_time", 38, 38, 2);
    benchmark::Shutdown();
    return 0;
}
