// Blits and blends of one 720 x 730 frame onto the 24-bit (blue first) root surface, against a
// plain memcpy of the same frame and pixman's OVER onto a 24-bit image. Prints the ratios at the end.
#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#if __has_include(<pixman.h>)
#include <pixman.h>
// Compiles the two pixman benchmarks only where the header is found; the frame benchmarks and the
// memcpy build without it.
#define HELM_HAVE_PIXMAN 1
#endif

namespace {

constexpr int W = 720, H = 730;

// One set of buffers shared by the memcpy and the frame benchmarks, filled once so that no setup
// falls inside a timed loop.
struct Frame {
    ImageBuffer rgb, rgba;
    ImageView surface;
    std::vector<uint8_t> copySource, copyTarget;

    Frame()
    {
        // A fixed seed gives the same pixels on every run, so timings of different runs compare
        // the same work.
        std::mt19937 rng(1);
        rgb.Create(ImageBuffer::FORMAT_TRUE_COLOR, false, W, H);
        rgba.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, W, H);
        for (int y = 0; y < H; ++y) {
            for (int i = 0; i < W * 3; ++i)
                rgb.Row(y)[i] = static_cast<uint8_t>(rng());
            // The alpha byte is random too, so the blend meets the whole range of coverage and not
            // just clear or solid pixels.
            for (int i = 0; i < W * 4; ++i)
                rgba.Row(y)[i] = static_cast<uint8_t>(rng());
        }
        surface.Create(false, W, H, true);
        // 720 * 730 * 3 = 1,576,800 bytes, the frame's pixels without row padding; filling both
        // vectors here also touches their memory before timing.
        copySource.assign(static_cast<size_t>(W) * H * 3, 7);
        copyTarget.assign(static_cast<size_t>(W) * H * 3, 0);
    }
};

Frame& TheFrame()
{
    // Built at the first call, which each benchmark makes before its loop; later calls, also
    // repeated runs of one benchmark, get the same frame.
    static Frame frame;
    return frame;
}

void Memcpy(benchmark::State& state)
{
    Frame& f = TheFrame();
    for (auto _ : state) {
        std::memcpy(f.copyTarget.data(), f.copySource.data(), f.copySource.size());
        // Makes the compiler treat the written memory as observed, so it can't drop the copy as
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

void OpaqueBlit(benchmark::State& state)
{
    Frame& f = TheFrame();
    for (auto _ : state) {
        f.rgb.Blit(0, 0, nullptr, f.surface, 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OpaqueBlit);

void OpaqueBlend128(benchmark::State& state)
{
    Frame& f = TheFrame();
    for (auto _ : state) {
        // The surface is not cleared between iterations: each pass blends over what the previous
        // one left.
        f.rgb.Blit(0, 0, nullptr, f.surface, 128);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OpaqueBlend128);

void AlphaBlend128(benchmark::State& state)
{
    Frame& f = TheFrame();
    for (auto _ : state) {
        f.rgba.Blit(0, 0, nullptr, f.surface, 128);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AlphaBlend128);

void FillBlend128(benchmark::State& state)
{
    Frame& f = TheFrame();
    for (auto _ : state) {
        UiFillRect(0, 0, f.surface, nullptr, UiRgb(10, 200, 30), 128);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillBlend128);

#ifdef HELM_HAVE_PIXMAN
struct PixmanFrame {
    // The pixman images point into these two vectors without copying them, so the vectors must not
    // be resized while the images exist.
    std::vector<uint32_t> src;
    std::vector<uint8_t> dst;
    pixman_image_t* source = nullptr;
    pixman_image_t* target = nullptr;
    pixman_image_t* mask = nullptr;

    // pixman wants row strides in multiples of 4 bytes, hence the rounding; at this width 720 * 3
    // = 2160 already is one.
    PixmanFrame() : src(static_cast<size_t>(W) * H), dst(static_cast<size_t>((W * 3 + 3) & ~3) * H, 0)
    {
        std::mt19937 rng(1);
        for (uint32_t& p : src) {
            const uint32_t a = rng() & 0xFF;   // premultiplied: no colour above its alpha
            // With a = 128, a raw 255 becomes 128 and a raw 100 becomes 50, so no channel passes
            // its alpha, as OVER expects.
            const uint32_t r = (rng() & 0xFF) * a / 255, g = (rng() & 0xFF) * a / 255, b = (rng() & 0xFF) * a / 255;
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, src.data(), W * 4);
        target = pixman_image_create_bits(PIXMAN_r8g8b8, W, H, reinterpret_cast<uint32_t*>(dst.data()),
                                          (W * 3 + 3) & ~3);
        // pixman colours have 16 bits per channel: 0x8080 is 128 * 257, the 8-bit 128 widened, to
        // match the blits' opacity of 128.
        const pixman_color_t half = { 0, 0, 0, 0x8080 };
        mask = pixman_image_create_solid_fill(&half);
    }
    ~PixmanFrame()
    {
        // Runs before the vectors are destroyed, so the images go before the pixels they point to.
        pixman_image_unref(source);
        pixman_image_unref(target);
        pixman_image_unref(mask);
    }
};

PixmanFrame& ThePixmanFrame()
{
    static PixmanFrame frame;
    return frame;
}

void PixmanOver(benchmark::State& state)
{
    PixmanFrame& f = ThePixmanFrame();
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, f.source, nullptr, f.target, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PixmanOver);

void PixmanOverMask128(benchmark::State& state)
{
    PixmanFrame& f = ThePixmanFrame();
    for (auto _ : state) {
        // The solid mask scales source colour and alpha by about a half before OVER, the
        // counterpart of a blend at 128.
        pixman_image_composite32(PIXMAN_OP_OVER, f.source, f.mask, f.target, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PixmanOverMask128);
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) { reporter.PrintRatio(a, b, 16, 18, 2); };
    std::printf("\nTime ratios (lower is faster), %d x %d frame:\n", W, H);
    // These strings must equal the registered function names; each of the four is set against
    // three references, twelve ratios in all.
    for (const char* name : { "OpaqueBlit", "OpaqueBlend128", "AlphaBlend128", "FillBlend128" }) {
        ratio(name, "Memcpy");
        ratio(name, "PixmanOver");
        ratio(name, "PixmanOverMask128");
    }
    benchmark::Shutdown();
    return 0;
}
