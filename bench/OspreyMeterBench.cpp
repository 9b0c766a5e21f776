// A full Osprey meter burst (meter modules 1, 3, 6 and 7 as the unit sends them, each module's valid
// word its last item) filed by the link's meter handler, beside a plain copy of the same words: the
// messages filed per second and the handler's cost over the least a meter burst costs.
#include "bench/RatioReporter.h"
#include "bench/UnitMeterBurst.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/osprey/OspreySyncTask.h"

#include <cstdio>

namespace {

constexpr unitmeterburst::Module kModules[] = {{2023, 41}, {2090, 44}, {2946, 41}, {2987, 41}};

void PlainCopy(benchmark::State& state)
{
    unitmeterburst::PlainCopy(state, kModules, 1145);
}
BENCHMARK(PlainCopy);

void FileBurst(benchmark::State& state)
{
    DeviceBaseBall ball(DEVICE_OSPREY, 0, "Hv_Osprey Bench");
    OspreySyncTask task(&ball);
    unitmeterburst::FileBurst(state, task, kModules);
}
BENCHMARK(FileBurst);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of an Osprey meter burst filed by the link to a plain copy of its words:\n");
    reporter.PrintRatio("FileBurst", "PlainCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
