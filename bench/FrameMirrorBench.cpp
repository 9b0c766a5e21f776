// Mirror updates from the frame's 0x20 data blocks: a scene block (2430 bytes) and a system block
// (996 bytes) dispatched into the frame task, which unpacks them, stores them and flags the ids
// whose value changed, against the unpacking alone of the same messages in the same run. Two
// blocks taking turns change every byte each pass; the same block sent again changes nothing.
// Counters: blocks and parameter updates (flagged ids) per second. Prints the ratios at the end.
#include "comm/sysex/SysEx.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/FrameMirror.h"
#include "mainframe/SyncTask.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BlockMessage(uint8_t type, size_t size, uint8_t seed = 3)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + seed);
    Bytes out(SysEx::BankDataLength(size));
    out.resize(SysEx::BankData(out, {0, SysEx::MODEL_MAINFRAME}, type, 0, data));
    return out;
}

// Passes alternate between the messages; one message is a block sent again unchanged.
void Dispatch(benchmark::State& state, const std::vector<Bytes>& messages)
{
    DeviceBaseBall ball(2, 0, "Frame");
    SyncTask task(&ball);
    std::vector<ParamAddress> changes;
    int64_t updates = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Bytes& message = messages[next];
        next = (next + 1) % messages.size();
        {
            Mutex::Key key(task.GetMutex());
            task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
        }
        task.TakeParamChanges(changes);
        updates += static_cast<int64_t>(changes.size());
        benchmark::DoNotOptimize(changes.data());
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}

void BM_BlockIntoMirror(benchmark::State& state)
{
    const uint8_t type = static_cast<uint8_t>(state.range(0));
    const size_t size = FrameMirror::BlockSize(type);
    Dispatch(state, {BlockMessage(type, size, 3), BlockMessage(type, size, 4)});
}

void BM_BlockResent(benchmark::State& state)
{
    const uint8_t type = static_cast<uint8_t>(state.range(0));
    Dispatch(state, {BlockMessage(type, FrameMirror::BlockSize(type))});
}

void BM_UnpackOnly(benchmark::State& state)
{
    const uint8_t type = static_cast<uint8_t>(state.range(0));
    const size_t size = FrameMirror::BlockSize(type);
    const Bytes message = BlockMessage(type, size);
    Bytes block(size);
    for (auto _ : state) {
        SysEx::UnpackBinary(block, std::span<const uint8_t>(message.data() + 10, message.size() - 11));
        benchmark::DoNotOptimize(block.data());
    }
}

BENCHMARK(BM_BlockIntoMirror)->Arg(FrameMirror::TYPE_SCENE)->Arg(FrameMirror::TYPE_SYSTEM);
BENCHMARK(BM_BlockResent)->Arg(FrameMirror::TYPE_SCENE)->Arg(FrameMirror::TYPE_SYSTEM);
BENCHMARK(BM_UnpackOnly)->Arg(FrameMirror::TYPE_SCENE)->Arg(FrameMirror::TYPE_SYSTEM);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(RatioReporter::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ratios (mirror update over unpacking alone):\n");
    reporter.PrintRatio("BM_BlockIntoMirror/0", "BM_UnpackOnly/0", 22, 18, 2);
    reporter.PrintRatio("BM_BlockIntoMirror/6", "BM_UnpackOnly/6", 22, 18, 2);
    reporter.PrintRatio("BM_BlockResent/0", "BM_UnpackOnly/0", 22, 18, 2);
    reporter.PrintRatio("BM_BlockResent/6", "BM_UnpackOnly/6", 22, 18, 2);
    benchmark::Shutdown();
    return 0;
}
