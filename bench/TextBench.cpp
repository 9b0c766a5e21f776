// Text drawing in glyphs per second: the toolkit's renderer with its glyph cache (rasterise into
// the 1-bit scratch, coverage, blend) against plain FreeType rendering of the same glyphs, loaded
// and rendered again for every glyph, in the same run. Compare items_per_second of each pair.
#include "hosts/headless/UiHostHeadless.h"
#include "platform/text/TextRasterizer.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

const char TEXT[] = "The quick brown fox jumps over the lazy dog 0123456789";
constexpr int GLYPHS = sizeof(TEXT) - 1;

void CachedText(benchmark::State& state, bool smoothed)
{
    UiHostHeadless host(16, 16);
    Font font("Helvetica", 12, 0, 0.0, smoothed);
    ImageView canvas;
    canvas.Create(false, 420, 20, true);
    std::memset(canvas.Pixels(), 40, static_cast<size_t>(canvas.RowStep()) * canvas.Height());
    const UiRect rect(0, 0, 420, 20);
    for (auto _ : state) {
        UiDrawText(0, 0, canvas, TEXT, rect, 0, UiRgb(255, 255, 255), &font, 255);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
    font.Release();
}

void PlainFreeType(benchmark::State& state, bool smoothed)
{
    // The same face file and raster size as the toolkit's font.
    UiHostHeadless host(16, 16);
    Font font("Helvetica", 12, 0, 0.0, smoothed);
    const std::string file = static_cast<TextRasterizer::FontFace*>(font.Handle())->File();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        state.SkipWithError("no FreeType face");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(12 * font.Scale()));
    for (auto _ : state) {
        for (int i = 0; i < GLYPHS; ++i) {
            FT_Load_Char(face, static_cast<unsigned char>(TEXT[i]), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    font.Release();
}

void BM_TextCachedSmoothed(benchmark::State& state) { CachedText(state, true); }
void BM_FreeTypeRenderSmoothedSize(benchmark::State& state) { PlainFreeType(state, true); }
void BM_TextCachedPlain(benchmark::State& state) { CachedText(state, false); }
void BM_FreeTypeRenderPlainSize(benchmark::State& state) { PlainFreeType(state, false); }

}  // namespace

BENCHMARK(BM_TextCachedSmoothed);
BENCHMARK(BM_FreeTypeRenderSmoothedSize);
BENCHMARK(BM_TextCachedPlain);
BENCHMARK(BM_FreeTypeRenderPlainSize);
