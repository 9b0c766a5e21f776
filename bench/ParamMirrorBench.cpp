// The device ball's change distribution: DistributeChangedParams over the task's parameter mirror,
// which visits only what changed, against a full scan of a mirror of the same size in the same run
// (every group's changed map copied under the mutex and walked whole, as a family that kept its own
// mirror did). Each pass stores the changes in the task, as a family's task stores a message's
// values, then distributes them to one widget per parameter. Arguments: parameters in the mirror,
// changes per pass.
//
// The two are measured in pairs over the same widgets: each iteration times one pass of each, the
// one that goes first taking turns, and the ratio is the median of the pairs' ratios. Measured
// apart, a tenth of a second each, the ratio wandered by a tenth from run to run on a shared
// machine while each one's repetitions agreed within 2 %: the machine under them changed between
// one measurement and the next, not within a pass. Both passes go through the same calls: where
// the compiler inlined one way's pass into the loop and called the other's, a pass measured up to
// 15 % faster than the same pass at the other call. A pairing of the distribution with itself
// shows what is left of the bench's own bias. Prints the ratios at the end.
#include "comm/sync/ParamDirtyMap.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include "bench/Median.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// The groups of one mirror size with their Params and widgets, built once and shared by both
// measurements: both then notify the same widgets at the same addresses, and a run's heap layout,
// which decides how often the notification misses the cache, meets both alike.
class Widgets {
public:
    static Widgets& Of(int groups)
    {
        static std::map<int, std::unique_ptr<Widgets>> built;
        std::unique_ptr<Widgets>& w = built[groups];
        if (!w)
            w = std::make_unique<Widgets>(groups);
        return *w;
    }
    explicit Widgets(int groups)
    {
        for (int g = 0; g < groups; ++g)
            m_groups.push_back(std::make_unique<Group>(static_cast<uint8_t>(g)));
    }
    ParamGroupBase* Find(uint8_t type, uint8_t group) const
    {
        return type == TYPE && group < m_groups.size() ? m_groups[group].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<Group>> m_groups;
};

class Ball : public DeviceBaseBall {
public:
    explicit Ball(int groups) : DeviceBaseBall(0, 0, "bench"), m_widgets(Widgets::Of(groups)) {}
    ~Ball() override { Shutdown(); }
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override { return m_widgets.Find(type, group); }

private:
    Widgets& m_widgets;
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

// A family task with its store of one message's values: the changes, stored under the mutex.
class StoringTask : public SyncBaseTask {
public:
    using SyncBaseTask::SyncBaseTask;
    virtual void Store(const std::vector<ParamAddress>& changes, int32_t value) = 0;
};

// A family task over the parameter mirror, storing as the families' tasks do.
class MirrorTask : public StoringTask {
public:
    using StoringTask::StoringTask;
    void Store(const std::vector<ParamAddress>& changes, int32_t value) override
    {
        Mutex::Key key(GetMutex());
        ParamMirror& mirror = GetMirror();
        bool stored = false;
        for (const ParamAddress& a : changes)
            stored |= mirror.Set(a.type, a.group, a.id, value);
        if (stored)
            RequestParamRefresh();
    }
};

// A family task that keeps its values and one changed map per group itself, and its ball, which
// copies and clears every map under the mutex and walks them whole: what a family wrote by hand.
class ScanTask : public StoringTask {
public:
    ScanTask(SyncOwner* owner, int groups) : StoringTask(owner)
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
        if (StoreOne(group, id, value))
            RequestParamRefresh();
    }
    void Store(const std::vector<ParamAddress>& changes, int32_t value) override
    {
        Mutex::Key key(GetMutex());
        bool stored = false;
        for (const ParamAddress& a : changes)
            stored |= StoreOne(a.group, a.id, value);
        if (stored)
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
    bool StoreOne(uint8_t group, int32_t id, int32_t value)
    {
        if (!Holds(group, id))
            return false;
        m_values[group][static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
        m_changed[group].Mark(id);
        return true;
    }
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

// One pass: the changes stored, then distributed; its wall time in seconds. Neither inlined nor
// specialised, so that both ways reach their task and ball through the same calls.
#if defined(__clang__)
[[gnu::noinline]]
#else
[[gnu::noipa]]
#endif
double TimedPass(DeviceBaseBall& ball, StoringTask& task, const std::vector<ParamAddress>& changes, int32_t value)
{
    const auto start = std::chrono::steady_clock::now();
    task.Store(changes, value);
    ball.DistributeChangedParams();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct PairResult {
    std::vector<double> ratios;   // each pair's distribution over its scan
    std::vector<double> distribute;
    std::vector<double> scan;
};

std::map<std::string, PairResult>& Results()
{
    static std::map<std::string, PairResult> results;
    return results;
}


// A ball over the mirror with its task.
struct MirrorSide {
    explicit MirrorSide(int groups) : ball(groups)
    {
        auto owned = std::make_unique<MirrorTask>(&ball);
        for (int g = 0; g < groups; ++g)
            owned->GetMirror().AddGroup(TYPE, static_cast<uint8_t>(g), IDS_PER_GROUP);
        task = owned.get();
        ball.StartSyncTask(std::move(owned));
    }
    Ball ball;
    StoringTask* task = nullptr;
};

// The scanning ball with its task.
struct ScanSide {
    explicit ScanSide(int groups) : ball(groups)
    {
        auto owned = std::make_unique<ScanTask>(&ball, groups);
        task = owned.get();
        ball.StartSyncTask(std::move(owned));
    }
    ScanBall ball;
    StoringTask* task = nullptr;
};

// Times the distribution against `other` pass by pass (see the top of the file).
void Pair(benchmark::State& state, DeviceBaseBall& ball, StoringTask& task, DeviceBaseBall& otherBall,
          StoringTask& otherTask, PairResult& result)
{
    const int params = static_cast<int>(state.range(0));
    const std::vector<ParamAddress> changes = Spread(params, static_cast<int>(state.range(1)));
    int32_t value = 0;
    bool distributeFirst = true;
    for (auto _ : state) {
        ++value;
        double d = 0;
        double f = 0;
        if (distributeFirst) {
            d = TimedPass(ball, task, changes, value);
            f = TimedPass(otherBall, otherTask, changes, value);
        } else {
            f = TimedPass(otherBall, otherTask, changes, value);
            d = TimedPass(ball, task, changes, value);
        }
        distributeFirst = !distributeFirst;
        if (f > 0)
            result.ratios.push_back(d / f);
        result.distribute.push_back(d);
        result.scan.push_back(f);
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(changes.size()));
}

std::string SizeName(const benchmark::State& state)
{
    return std::to_string(state.range(0)) + "/" + std::to_string(state.range(1));
}

void DistributeAndScan(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0)) / IDS_PER_GROUP;
    MirrorSide mirror(groups);
    ScanSide scan(groups);
    Pair(state, mirror.ball, *mirror.task, scan.ball, *scan.task, Results()[SizeName(state)]);
}

// The distribution against a second one like it: 1.0 but for the bench's own bias.
void DistributeAndItself(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0)) / IDS_PER_GROUP;
    MirrorSide mirror(groups);
    MirrorSide second(groups);
    Pair(state, mirror.ball, *mirror.task, second.ball, *second.task, Results()["itself " + SizeName(state)]);
}

// Parameters in the mirror and changes per pass: 0.1 %, 5 %, 50 % and 100 % of the values changed,
// and a few changes in a large mirror.
void Register()
{
    const int64_t sizes[][2] = {{20000, 20}, {2000, 100}, {2000, 1000}, {2000, 2000}, {20000, 1000}};
    for (const auto& size : sizes)
        benchmark::RegisterBenchmark("DistributeAndScan", DistributeAndScan)->Args({size[0], size[1]})->MinTime(0.5);
    benchmark::RegisterBenchmark("DistributeAndItself", DistributeAndItself)->Args({2000, 1000})->MinTime(0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nDistribution over the full scan, pass by pass (median of the pairs' ratios; lower is faster,\n"
                "1.0 or less wanted), with each one's median pass:\n");
    const struct {
        const char* share;
        const char* size;
    } sizes[] = {{"0.1 %", "20000/20"}, {"5 %", "2000/100"}, {"50 %", "2000/1000"}, {"100 %", "2000/2000"},
                 {"5 % of 20000", "20000/1000"}};
    for (const auto& s : sizes) {
        const auto r = Results().find(s.size);
        if (r != Results().end() && !r->second.ratios.empty())
            std::printf("  %-13s %-11s = %.3f   (%zu pairs; distribute %.2f us, scan %.2f us)\n", s.share, s.size,
                        Median(r->second.ratios), r->second.ratios.size(), Median(r->second.distribute) * 1e6,
                        Median(r->second.scan) * 1e6);
    }
    const auto self = Results().find("itself 2000/1000");
    if (self != Results().end() && !self->second.ratios.empty())
        std::printf("Distribution over itself at 50 %% (the bench's own bias; 1.0 wanted): %.3f (%zu pairs)\n",
                    Median(self->second.ratios), self->second.ratios.size());
    benchmark::Shutdown();
    return 0;
}
