// One root tick with a Plover open and 200 parameters changing: the unit's task files 200 values
// (the four engines' general words and the system status words) as its link would, then the tick
// distributes the changes to the widgets, stamps and editors and ticks the widget tree. Reported
// against filing the same values and taking their marks alone. Prints the ratio at the end.
#include "bench/UnitBallTick.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t ENGINE_BASES[4] = {318, 456, 192, 255};
constexpr int32_t ENGINE_WORDS = 34;
constexpr int32_t STATUS_FIRST = 2000, STATUS_WORDS = 200 - 4 * ENGINE_WORDS;

struct Plover {
    using Ball = PloverBall;
    static constexpr const char* NAME = "0001_Plover_1";
    static PloverSyncTask* Task(PloverBall& ball) { return ball.GetPloverTask(); }
    // The 200 values of pass `pass`: each moves on every pass, the algorithm selectors excepted.
    static void File(PloverSyncTask& task, int pass)
    {
        Mutex::Key key(task.GetMutex());
        for (int e = 0; e < 4; ++e)
            for (int32_t k = 0; k < ENGINE_WORDS; ++k)
                if (k != 25)
                    task.SetParamValue(static_cast<uint8_t>(3 + e), 9, ENGINE_BASES[e] + k, (pass + k) % 200);
        for (int32_t k = 0; k < STATUS_WORDS + 4; ++k)
            task.SetParamValue(0, 1, STATUS_FIRST + 24 + k, (pass + k) % 3);
    }
};

void MarksOnly(benchmark::State& state) { unitballtick::MarksOnly<Plover>(state); }
BENCHMARK(MarksOnly);
void RootTickWithPlover(benchmark::State& state) { unitballtick::RootTick<Plover>(state); }
BENCHMARK(RootTickWithPlover);

}  // namespace

int main(int argc, char** argv)
{
    return unitballtick::Run(argc, argv,
                             "Time ratio of one root tick with a Plover open and 200 parameters changing to taking the "
                             "marks alone",
                             "RootTickWithPlover");
}
