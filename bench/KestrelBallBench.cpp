// One root tick with a Kestrel open and 200 parameters of every group changing: the unit's task
// files 200 values (system status words, the router's channels, both meters' general blocks, the
// scene's, the input's, output's, calibration's and dose's first words) as its link would, then the
// tick distributes the changes to the widgets, stamps and editors and ticks the widget tree.
// Reported against filing the same values and taking their marks alone. Prints the ratio at the end.
#include "bench/UnitBallTick.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

// (preset type, group, first id, count) of the 200 ids, the meters' group words excepted.
struct Run {
    uint8_t type, group;
    int32_t first, count;
};
constexpr Run RUNS[] = {
    {0, 1, 10025, 20}, {2, 0, 331, 25}, {5, 9, 366, 34}, {6, 9, 432, 34}, {1, 0, 58, 27},
    {3, 0, 498, 32},   {4, 0, 653, 10}, {7, 0, 1631, 10}, {8, 0, 1687, 10},
};
constexpr int32_t GROUP_WORDS[] = {KestrelSyncTask::GAUGE_1_GROUP_ID, KestrelSyncTask::GAUGE_2_GROUP_ID};

consteval int CountIds()
{
    int n = 0;
    for (const Run& r : RUNS)
        n += r.count;
    return n - static_cast<int>(std::size(GROUP_WORDS));
}
static_assert(CountIds() == 200);

struct Kestrel {
    using Ball = KestrelBall;
    static constexpr const char* NAME = "0001_Kestrel_1";
    static KestrelSyncTask* Task(KestrelBall& ball) { return ball.GetKestrelTask(); }
    // The 200 values of pass `pass`: each moves on every pass.
    static void File(KestrelSyncTask& task, int pass)
    {
        Mutex::Key key(task.GetMutex());
        for (const Run& r : RUNS)
            for (int32_t k = 0; k < r.count; ++k) {
                const int32_t id = r.first + k;
                if (id != GROUP_WORDS[0] && id != GROUP_WORDS[1])
                    task.SetParamValue(r.type, r.group, id, (pass + k) % 200);
            }
    }
};

void MarksOnly(benchmark::State& state) { unitballtick::MarksOnly<Kestrel>(state); }
BENCHMARK(MarksOnly);
void RootTickWithKestrel(benchmark::State& state) { unitballtick::RootTick<Kestrel>(state); }
BENCHMARK(RootTickWithKestrel);

}  // namespace

int main(int argc, char** argv)
{
    return unitballtick::Run(argc, argv,
                             "Time ratio of one root tick with a Kestrel open and 200 parameters changing to taking the "
                             "marks alone",
                             "RootTickWithKestrel");
}
