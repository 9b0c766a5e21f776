// Mirror updates from the frame's 0x20 data blocks: a scene block (2430 bytes) and a system block
// (996 bytes) dispatched into the frame task, which unpacks them, stores them and flags their
// changed records whole, against the unpacking alone of the same messages in the same run.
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

Bytes BlockMessage(uint8_t type, size_t size)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    Bytes out(SysEx::BankDataLength(size));
    out.resize(SysEx::BankData(out, {0, SysEx::MODEL_MAINFRAME}, type, 0, data));
    return out;
}

// Ids flagged by one block of the type: 256 per record it flags.
int64_t UpdatesOf(uint8_t type)
{
    return 256 * (type == FrameMirror::TYPE_SCENE ? 11 : 7);
}

void BM_BlockIntoMirror(benchmark::State& state)
{
    const uint8_t type = static_cast<uint8_t>(state.range(0));
    const Bytes message = BlockMessage(type, FrameMirror::BlockSize(type));
    DeviceBaseBall ball(2, 0, "Frame");
    SyncTask task(&ball);
    std::vector<ParamAddress> changes;
    for (auto _ : state) {
        {
            Mutex::Key key(task.GetMutex());
            task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
        }
        task.TakeParamChanges(changes);
        benchmark::DoNotOptimize(changes.data());
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * UpdatesOf(type)), benchmark::Counter::kIsRate);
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
    benchmark::Shutdown();
    return 0;
}
