// Throughput of the lock-free rings between a service's tasks and a synchronisation task.
#include "comm/net/HvMidiMessage.h"
#include "comm/net/Ring.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

// One thread filling and emptying a byte ring, as the receive task and the reader take turns.
static void BM_RingBytesOneThread(benchmark::State& state)
{
    Ring<uint8_t> ring(16384);
    uint8_t out = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            ring.Push(static_cast<uint8_t>(i));
        for (int i = 0; i < 1000; ++i)
            ring.Pop(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RingBytesOneThread);

// A producer and a consumer thread: words of the HvMsg receive ring.
static void BM_RingWordsTwoThreads(benchmark::State& state)
{
    constexpr uint32_t COUNT = 1 << 20;
    for (auto _ : state) {
        Ring<uint32_t> ring(16384);
        std::thread producer([&] {
            for (uint32_t i = 0; i < COUNT;)
                if (ring.Push(i))
                    ++i;
        });
        uint32_t got = 0;
        uint32_t v = 0;
        while (got < COUNT)
            if (ring.Pop(v))
                ++got;
        producer.join();
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_RingWordsTwoThreads)->Unit(benchmark::kMillisecond);

// Whole queued MIDI messages (516 bytes each) through the send queue, two threads.
static void BM_RingMidiMessagesTwoThreads(benchmark::State& state)
{
    constexpr uint32_t COUNT = 100000;
    uint8_t data[512] = {};
    for (auto _ : state) {
        Ring<HvMidiMessage> queue(64);
        std::thread producer([&] {
            for (uint32_t i = 0; i < COUNT;) {
                HvMidiMessage* slot = queue.BeginPush();
                if (!slot)
                    continue;
                slot->Set(data, 512, 2);
                queue.CommitPush();
                ++i;
            }
        });
        uint32_t got = 0;
        uint8_t frame[516];
        while (got < COUNT) {
            const HvMidiMessage* m = queue.Front();
            if (!m)
                continue;
            benchmark::DoNotOptimize(m->Serialize(frame));
            queue.PopFront();
            ++got;
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
    state.SetBytesProcessed(state.iterations() * COUNT * 516);
}
BENCHMARK(BM_RingMidiMessagesTwoThreads)->Unit(benchmark::kMillisecond);
