// A full Plover meter burst (meter modules 1 to 7 as the unit sends them, each block's valid flag
// its last word) filed by the link's meter handler, beside a plain copy of the same words: the
// messages filed per second and the handler's cost over the least a meter burst costs.
#include "bench/RatioReporter.h"
#include "bench/UnitMeterBurst.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/plover/PloverSyncTask.h"

#include <cstdio>

namespace {

constexpr unitmeterburst::Module kModules[] = {
    {2023, 51}, {2074, 26}, {2100, 44}, {2144, 45}, {2550, 45}, {2956, 52}, {3308, 52},
};

void PlainCopy(benchmark::State& state)
{
    unitmeterburst::PlainCopy(state, kModules, 1777);
}
BENCHMARK(PlainCopy);

void FileBurst(benchmark::State& state)
{
    DeviceBaseBall ball(DEVICE_PLOVER, 0, "Hv_Plover Bench");
    PloverSyncTask task(&ball);
    unitmeterburst::FileBurst(state, task, kModules);
}
BENCHMARK(FileBurst);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a Plover meter burst filed by the link to a plain copy of its words:\n");
    reporter.PrintRatio("FileBurst", "PlainCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
