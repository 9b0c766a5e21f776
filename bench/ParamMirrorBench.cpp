// The device ball's change distribution: DistributeChangedParams over the task's parameter mirror,
// which visits only what changed, against a full scan of a mirror of the same size in the same run
// (every group's changed map copied under the mutex and walked whole, as a family that kept its own
// mirror did). Each pass stores the changes through the task's SetParamValue, then distributes
// them to one widget per parameter. Arguments: parameters in the mirror, changes per pass. Prints
// the ratios at the end.
#include "comm/sync/ParamDirtyMap.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include "bench/RatioReporter.h"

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
        for (int32_t id = 0; id < IDS_PER_GROUP; ++id) {
            m_params.push_back(std::make_unique<Param>(this, Rows() + id));
            m_byId.push_back(m_params.back().get());
        }
        // Its Params by id, as the families' table groups keep them.
        SetParamTable(m_byId.data(), 0, IDS_PER_GROUP);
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
    std::vector<Param*> m_byId;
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

// A family task over the parameter mirror: its own SetParamValue stores into the mirror, as the
// families' tasks do (and as the scan's task below stores into its own maps).
class MirrorTask : public SyncBaseTask {
public:
    using SyncBaseTask::SyncBaseTask;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override
    {
        if (GetMirror().Set(type, group, id, value))
            RequestParamRefresh();
    }
};

void Distribute(benchmark::State& state)
{
    const int params = static_cast<int>(state.range(0));
    const int groups = params / IDS_PER_GROUP;
    const std::vector<ParamAddress> changes = Spread(params, static_cast<int>(state.range(1)));
    Ball ball(groups);
    auto owned = std::make_unique<MirrorTask>(&ball);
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

// A family task that keeps its values and one changed map per group itself, and its ball, which
// copies and clears every map under the mutex and walks them whole: what a family wrote by hand.
class ScanTask : public SyncBaseTask {
public:
    ScanTask(SyncOwner* owner, int groups) : SyncBaseTask(owner)
    {
        for (int g = 0; g < groups; ++g) {
            m_values.emplace_back(IDS_PER_GROUP);
            m_changed.emplace_back(IDS_PER_GROUP);
        }
    }
    int32_t GetParamValue(uint8_t, uint8_t group, int32_t id) override
    {
        return Holds(group, id) ? m_values[group][static_cast<size_t>(id)].load(std::memory_order_relaxed) : 0;
    }
    void SetParamValue(uint8_t, uint8_t group, int32_t id, int32_t value) override
    {
        if (!Holds(group, id))
            return;
        m_values[group][static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
        m_changed[group].Mark(id);
        RequestParamRefresh();
    }
    void TakeAll(std::vector<ParamDirtyMap>& copies)
    {
        Mutex::Key key(GetMutex());
        copies.resize(m_changed.size());
        for (size_t g = 0; g < m_changed.size(); ++g)
            m_changed[g].TakeInto(copies[g]);
    }

private:
    bool Holds(uint8_t group, int32_t id) const { return group < m_values.size() && id >= 0 && id < IDS_PER_GROUP; }

    std::vector<std::vector<std::atomic<int32_t>>> m_values;
    std::vector<ParamDirtyMap> m_changed;
};

class ScanBall : public Ball {
public:
    using Ball::Ball;
    void DistributeChangedParams() override
    {
        auto* task = static_cast<ScanTask*>(GetSyncTask());
        task->TakeAll(m_copies);
        for (size_t g = 0; g < m_copies.size(); ++g) {
            ParamGroupBase* group = GetParamGroup(TYPE, static_cast<uint8_t>(g));
            m_copies[g].ForEach([group](int32_t id) {
                if (Param* param = group->GetParam(id))
                    param->NotifyLinks();
            });
        }
    }

private:
    std::vector<ParamDirtyMap> m_copies;
};

void FullScan(benchmark::State& state)
{
    const int params = static_cast<int>(state.range(0));
    const int groups = params / IDS_PER_GROUP;
    const std::vector<ParamAddress> changes = Spread(params, static_cast<int>(state.range(1)));
    ScanBall ball(groups);
    auto owned = std::make_unique<ScanTask>(&ball, groups);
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

// Parameters in the mirror and changes per pass: 0.1 %, 5 %, 50 % and 100 % of the values changed,
// and a few changes in a large mirror. Each size's two measurements run one after the other, five
// times each, and the ratios take their medians: on a machine that others share, a load that comes
// and goes then meets both alike.
void Register()
{
    const int64_t sizes[][2] = {{20000, 20}, {2000, 100}, {2000, 1000}, {2000, 2000}, {20000, 1000}};
    for (const auto& size : sizes) {
        benchmark::RegisterBenchmark("Distribute", Distribute)->Args({size[0], size[1]})->MinTime(0.1)->Repetitions(5);
        benchmark::RegisterBenchmark("FullScan", FullScan)->Args({size[0], size[1]})->MinTime(0.1)->Repetitions(5);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register();
    RatioReporter reporter(RatioReporter::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const std::string& a, const std::string& b) { reporter.PrintRatio(a, b, 22, 22, 3); };
    std::printf("\nCPU time ratios to the full scan (lower is faster; 1.0 or less wanted):\n");
    const struct {
        const char* share;
        const char* size;
    } sizes[] = {{"0.1 %", "20000/20"}, {"5 %", "2000/100"}, {"50 %", "2000/1000"}, {"100 %", "2000/2000"},
                 {"5 % of 20000", "20000/1000"}};
    for (const auto& s : sizes) {
        std::printf("  %-13s", s.share);
        ratio(std::string("Distribute/") + s.size, std::string("FullScan/") + s.size);
    }
    benchmark::Shutdown();
    return 0;
}
