// A full Kestrel meter burst (the level, loudness, input, output, dose, I/O and unit-status modules
// as the unit sends them, each message's validity word its last) filed by the link's meter handler,
// beside a plain copy of the same words: the messages filed per second and the handler's cost over
// the least a meter burst costs.
#include "bench/RatioReporter.h"
#include "bench/UnitMeterBurst.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <cstdio>

namespace {

// The Kestrel's status words start at 10000, at address 0x20000; 1381 of them.
constexpr unitmeterburst::StatusWords kStatus = {10000, 0x20000};
constexpr size_t kStatusWords = 1381;
constexpr unitmeterburst::Module kModules[] = {
    {10119, 166}, {10285, 45}, {10691, 45}, {11097, 20}, {11117, 19}, {11251, 13}, {10083, 36}, {10023, 60},
};

void PlainCopy(benchmark::State& state)
{
    unitmeterburst::PlainCopy(state, kModules, kStatusWords, kStatus);
}
BENCHMARK(PlainCopy);

void FileBurst(benchmark::State& state)
{
    DeviceBaseBall ball(DEVICE_KESTREL, 0, "Hv_Kestrel Bench");
    KestrelSyncTask task(&ball);
    unitmeterburst::FileBurst(state, task, kModules, kStatus);
}
BENCHMARK(FileBurst);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a Kestrel meter burst filed by the link to a plain copy of its words:\n");
    reporter.PrintRatio("FileBurst", "PlainCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
