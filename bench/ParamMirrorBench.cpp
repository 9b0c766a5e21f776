// The device ball's change distribution: DistributeChangedParams over the task's parameter mirror,
// which visits only what changed, against a full scan of a mirror of the same size in the same run
// (every group's changed map copied and walked under the mutex, as a hand-written family mirror
// does). Each pass stores the changes on the task's side, then distributes them to one widget per
// parameter. Arguments: parameters in the mirror, changes per pass. Prints the ratios at the end.
#include "comm/sync/ParamDirtyMap.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t TYPE = 3;
constexpr int32_t IDS_PER_GROUP = 250;

// A widget bound to one parameter that only counts what reaches it.
class Sink : public UiBall {
public:
    explicit Sink(Param* param)
    {
        m_link.SetOwner(this);
        m_link.SetNotify(false);
        m_link.Bind(param);
    }
    bool Notify(UiNotify, UiBall*, intptr_t) override
    {
        ++notified;
        return true;
    }
    void Invalidate(const UiRect*, bool, bool) override {}

    int64_t notified = 0;

private:
    ParamLink m_link;
};

const ParamDef* Rows()
{
    static const std::vector<ParamDef> rows = [] {
        std::vector<ParamDef> r;
        for (int32_t id = 0; id < IDS_PER_GROUP; ++id)
            r.push_back(ParamDef{id, "P", nullptr, nullptr, nullptr, nullptr, 0});
        return r;
    }();
    return rows.data();
}

class Group : public ParamGroupBase {
public:
    explicit Group(uint8_t group) : ParamGroupBase(TYPE, group)
    {
        for (int32_t id = 0; id < IDS_PER_GROUP; ++id)
            m_params.push_back(std::make_unique<Param>(this, Rows() + id));
        for (auto& p : m_params)
            m_sinks.push_back(std::make_unique<Sink>(p.get()));
    }
    Param* GetParam(int32_t id) override
    {
        return id >= 0 && id < IDS_PER_GROUP ? m_params[static_cast<size_t>(id)].get() : nullptr;
    }
    int32_t GetParamMin(DeviceBaseBall*, int32_t) override { return 0; }
    int32_t GetParamMax(DeviceBaseBall*, int32_t) override { return 1000; }

private:
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<std::unique_ptr<Sink>> m_sinks;   // unbind before the Params go
};

class Ball : public DeviceBaseBall {
public:
    explicit Ball(int groups) : DeviceBaseBall(0, 0, "bench")
    {
        for (int g = 0; g < groups; ++g)
            m_groups.push_back(std::make_unique<Group>(static_cast<uint8_t>(g)));
    }
    ~Ball() override { Shutdown(); }
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        return type == TYPE && group < m_groups.size() ? m_groups[group].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<Group>> m_groups;
};

// The parameters a pass changes, spread evenly over the mirror.
std::vector<ParamAddress> Spread(int params, int changes)
{
    std::vector<ParamAddress> out;
    for (int k = 0; k < changes; ++k) {
        const int index = static_cast<int>(static_cast<int64_t>(k) * params / changes) + (7 % (params / changes));
        out.push_back(ParamAddress{TYPE, static_cast<uint8_t>(index / IDS_PER_GROUP), index % IDS_PER_GROUP});
    }
    return out;
}

void Distribute(benchmark::State& state)
{
    const int params = static_cast<int>(state.range(0));
    const int groups = params / IDS_PER_GROUP;
    const std::vector<ParamAddress> changes = Spread(params, static_cast<int>(state.range(1)));
    Ball ball(groups);
    auto owned = std::make_unique<SyncBaseTask>(&ball);
    for (int g = 0; g < groups; ++g)
        owned->GetMirror().AddGroup(TYPE, static_cast<uint8_t>(g), IDS_PER_GROUP);
    SyncBaseTask* task = owned.get();
    ball.StartSyncTask(std::move(owned));
    int32_t value = 0;
    for (auto _ : state) {
        {
            Mutex::Key key(task->GetMutex());
            ++value;
            for (const ParamAddress& a : changes)
                task->SetParamValue(a.type, a.group, a.id, value);
        }
        ball.DistributeChangedParams();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(changes.size()));
}

// The same values and widgets, with one changed map per group that the distribution copies and
// clears under the mutex and walks whole.
void FullScan(benchmark::State& state)
{
    const int params = static_cast<int>(state.range(0));
    const int groups = params / IDS_PER_GROUP;
    const std::vector<ParamAddress> changes = Spread(params, static_cast<int>(state.range(1)));
    Ball ball(groups);
    Mutex mutex;
    std::vector<std::vector<std::atomic<int32_t>>> values;
    std::vector<ParamDirtyMap> changed;
    for (int g = 0; g < groups; ++g) {
        values.emplace_back(IDS_PER_GROUP);
        changed.emplace_back(IDS_PER_GROUP);
    }
    std::vector<ParamDirtyMap> copies(static_cast<size_t>(groups));
    int32_t value = 0;
    for (auto _ : state) {
        {
            Mutex::Key key(mutex);
            ++value;
            for (const ParamAddress& a : changes) {
                values[a.group][static_cast<size_t>(a.id)].store(value, std::memory_order_relaxed);
                changed[a.group].Mark(a.id);
            }
        }
        {
            Mutex::Key key(mutex);
            for (int g = 0; g < groups; ++g)
                changed[static_cast<size_t>(g)].TakeInto(copies[static_cast<size_t>(g)]);
        }
        for (int g = 0; g < groups; ++g) {
            ParamGroupBase* group = ball.GetParamGroup(TYPE, static_cast<uint8_t>(g));
            copies[static_cast<size_t>(g)].ForEach([group](int32_t id) {
                if (Param* param = group->GetParam(id))
                    param->NotifyLinks();
            });
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(changes.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({2000, 10})->Args({2000, 100})->Args({2000, 1000})->Args({20000, 10});
}
BENCHMARK(Distribute)->Apply(Sizes);
BENCHMARK(FullScan)->Apply(Sizes);

// Keeps each benchmark's time per iteration for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    auto ratio = [&](const std::string& a, const std::string& b) {
        if (t.count(a) && t.count(b) && t.at(b) > 0)
            std::printf("  %-22s / %-22s = %.3f\n", a.c_str(), b.c_str(), t.at(a) / t.at(b));
    };
    std::printf("\nTime ratios (lower is faster):\n");
    for (const char* size : {"2000/10", "2000/100", "2000/1000", "20000/10"})
        ratio(std::string("Distribute/") + size, std::string("FullScan/") + size);
    std::printf("Distribution against its own 10 changes in 2000 parameters:\n");
    for (const char* size : {"2000/100", "2000/1000", "20000/10"})
        ratio(std::string("Distribute/") + size, "Distribute/2000/10");
    benchmark::Shutdown();
    return 0;
}
