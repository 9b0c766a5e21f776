#include "ui/Blend.h"

#include "ui/BlendTable.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#define HELM_BLEND_X86 1
#endif

namespace {

// Paletted rows are expanded through a stack buffer of this many pixels at a time.
constexpr int32_t PALETTE_CHUNK = 256;

// Rounded blend of one channel: destination d, source s, effective alpha a (0..255).
inline uint8_t RoundedBlend(int32_t d, int32_t s, int32_t a)
{
    const int32_t p = a * (s - d);
    return static_cast<uint8_t>((p + 256 * d + (p >> 8) + 1) >> 8);
}

// Source colour byte for canvas channel c (0..2), given whether the orders differ.
template <bool SWAP>
inline int32_t Src(const uint8_t* colour, int c)
{
    return colour[SWAP ? 2 - c : c];
}

using RowFn = void (*)(const uint8_t* s, int32_t sStep, uint8_t* d, int32_t dStep, int32_t n, const BlendTable& t);

// Packed 3-byte rows are worked through stack buffers of this many pixels at a time.
constexpr int32_t PACKED_CHUNK = 128;
// Fills of at least this many rectangles blend their narrow ones through a lookup table.
constexpr int32_t LOOKUP_BATCH = 16;

// Copies n 3-byte pixels exchanging the first and third byte; four pixels per three words.
void SwapCopy3(const uint8_t* __restrict s, uint8_t* __restrict d, int32_t n)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4, s += 12, d += 12) {
        uint32_t w0, w1, w2;
        std::memcpy(&w0, s, 4);       // r0 g0 b0 r1
        std::memcpy(&w1, s + 4, 4);   // g1 b1 r2 g2
        std::memcpy(&w2, s + 8, 4);   // b2 r3 g3 b3
        const uint32_t o0 = ((w0 >> 16) & 0xFF) | (w0 & 0xFF00) | ((w0 & 0xFF) << 16) | ((w1 & 0xFF00) << 16);
        const uint32_t o1 = (w1 & 0xFF) | (w0 >> 24 << 8) | ((w2 & 0xFF) << 16) | (w1 & 0xFF000000);
        const uint32_t o2 = ((w1 >> 16) & 0xFF) | (w2 >> 24 << 8) | (w2 & 0xFF0000) | ((w2 & 0xFF00) << 16);
        std::memcpy(d, &o0, 4);
        std::memcpy(d + 4, &o1, 4);
        std::memcpy(d + 8, &o2, 4);
    }
    for (; i < n; ++i, s += 3, d += 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

// Rounded blend byte by byte. With t = a s + (256 - a) d = p + 256 d (p = a (s - d)), the rule
// (p + 256 d + (p >> 8) + 1) >> 8 equals (t + (t >> 8) + 1 - d) >> 8, because p >> 8 =
// (t >> 8) - d; every partial sum stays within 0..65281, so 16-bit lanes hold it and the
// compiler can vectorise the loop.
void RoundedBytes(uint8_t* __restrict d, const uint8_t* __restrict s, const uint8_t* __restrict a, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t dd = d[i], ss = s[i], aa = a[i];
        const uint16_t t = static_cast<uint16_t>(aa * ss + (256 - aa) * dd);
        d[i] = static_cast<uint8_t>(static_cast<uint16_t>(t + (t >> 8) + 1 - dd) >> 8);
    }
}

// d = d + D[s - d] byte by byte, with D[x] = sign(x) x floor(|x| K / 256).
void TowardsBytes(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t k, int32_t n)
{
    const uint16_t kk = static_cast<uint16_t>(k);
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t dd = d[i], ss = s[i];
        const bool up = ss >= dd;
        const uint16_t diff = static_cast<uint16_t>(up ? ss - dd : dd - ss);
        const uint16_t m = static_cast<uint16_t>(static_cast<uint16_t>(diff * kk) >> 8);
        d[i] = static_cast<uint8_t>(up ? dd + m : dd - m);
    }
}

#ifdef HELM_BLEND_X86
// Two 48-byte runs of packed 3-byte pixels at once: the low 128-bit halves hold bytes 0-47 of
// `p`, the high halves bytes 48-95, 16 bytes to each of the three vectors.
__attribute__((target("avx2"))) inline void Load96(const uint8_t* p, __m256i v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + 16 * i)), 1);
}

__attribute__((target("avx2"))) inline void Store96(uint8_t* p, const __m256i v[3])
{
    for (int i = 0; i < 3; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * i), _mm256_castsi256_si128(v[i]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 48 + 16 * i), _mm256_extracti128_si256(v[i], 1));
    }
}

// Exchanges the first and third byte of each of the 16 pixels of a 48-byte run (in each half of
// the vectors Load96 gives): each output vector is a shuffle of its own input and the one or two
// bytes that belong to a pixel crossing into a neighbour.
__attribute__((target("avx2"))) inline void SwapPixels48(__m256i v[3])
{
    constexpr char Z = static_cast<char>(0x80);
    const __m256i own0 = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, Z,
                                          2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, Z);
    const __m256i own1 = _mm256_setr_epi8(0, Z, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, Z, 15,
                                          0, Z, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, Z, 15);
    const __m256i own2 = _mm256_setr_epi8(Z, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13,
                                          Z, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13);
    // Byte 1 of the second vector to byte 15 of the first; byte 15 of the first to byte 1 of the
    // second, byte 0 of the third to its byte 14; byte 14 of the second to byte 0 of the third.
    const __m256i from1to0 = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 1,
                                              Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 1);
    const __m256i from0to1 = _mm256_setr_epi8(Z, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z,
                                              Z, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m256i from2to1 = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, Z,
                                              Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, Z);
    const __m256i from1to2 = _mm256_setr_epi8(14, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z,
                                              14, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m256i o0 = _mm256_or_si256(_mm256_shuffle_epi8(v[0], own0), _mm256_shuffle_epi8(v[1], from1to0));
    const __m256i o1 = _mm256_or_si256(_mm256_shuffle_epi8(v[1], own1),
                                       _mm256_or_si256(_mm256_shuffle_epi8(v[0], from0to1),
                                                       _mm256_shuffle_epi8(v[2], from2to1)));
    const __m256i o2 = _mm256_or_si256(_mm256_shuffle_epi8(v[2], own2), _mm256_shuffle_epi8(v[1], from1to2));
    v[0] = o0;
    v[1] = o1;
    v[2] = o2;
}

// TowardsBytes on 32 bytes: the step floor(|s - d| K / 256) as the high half of |s - d| x 256 K.
__attribute__((target("avx2"))) inline __m256i Towards32(__m256i d, __m256i s, __m256i k256)
{
    const __m256i high = _mm256_max_epu8(s, d);
    const __m256i diff = _mm256_sub_epi8(high, _mm256_min_epu8(s, d));
    const __m256i up = _mm256_cmpeq_epi8(high, s);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i step = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(diff, zero), k256),
                                             _mm256_mulhi_epu16(_mm256_unpackhi_epi8(diff, zero), k256));
    return _mm256_sub_epi8(_mm256_add_epi8(d, _mm256_and_si256(step, up)), _mm256_andnot_si256(up, step));
}

// OpaqueBlend33 32 pixels at a time; answers how many pixels it blended. K must be below 256.
template <bool SWAP>
__attribute__((target("avx2"))) int32_t OpaqueBlend33Avx2(const uint8_t* s, uint8_t* d, int32_t n, int32_t k)
{
    const __m256i k256 = _mm256_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(k << 8)));
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const uint8_t* sp = s + static_cast<intptr_t>(i) * 3;
        uint8_t* dp = d + static_cast<intptr_t>(i) * 3;
        __m256i sv[3], dv[3];
        Load96(sp, sv);
        Load96(dp, dv);
        if constexpr (SWAP)
            SwapPixels48(sv);
        for (int v = 0; v < 3; ++v)
            dv[v] = Towards32(dv[v], sv[v], k256);
        Store96(dp, dv);
    }
    return i;
}

// SwapCopy3 32 pixels at a time; answers how many pixels it copied.
__attribute__((target("avx2"))) int32_t SwapCopy3Avx2(const uint8_t* s, uint8_t* d, int32_t n)
{
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i v[3];
        Load96(s + static_cast<intptr_t>(i) * 3, v);
        SwapPixels48(v);
        Store96(d + static_cast<intptr_t>(i) * 3, v);
    }
    return i;
}
#endif

// The opaque copy between the two byte orders: the vector path takes what it can.
void SwapCopyRow(const uint8_t* s, uint8_t* d, int32_t n)
{
    int32_t done = 0;
#ifdef HELM_BLEND_X86
    if (UiBlendSimdBest() == BlendSimd::AVX2)
        done = SwapCopy3Avx2(s, d, n);
#endif
    SwapCopy3(s + static_cast<intptr_t>(done) * 3, d + static_cast<intptr_t>(done) * 3, n - done);
}

// Opaque 3-byte source below opacity 255 onto a packed 3-byte canvas. The vector path takes what
// it can; the rest goes byte by byte.
template <bool SWAP>
void OpaqueBlend33(const uint8_t* s, uint8_t* d, int32_t n, int32_t k, BlendSimd simd)
{
    int32_t done = 0;
#ifdef HELM_BLEND_X86
    if (simd == BlendSimd::AVX2 && k < 256)
        done = OpaqueBlend33Avx2<SWAP>(s, d, n, k);
#else
    (void)simd;
#endif
    s += static_cast<intptr_t>(done) * 3;
    d += static_cast<intptr_t>(done) * 3;
    n -= done;
    if constexpr (!SWAP) {
        TowardsBytes(d, s, k, n * 3);
        return;
    }
    uint8_t swapped[PACKED_CHUNK * 3];
    for (int32_t x = 0; x < n; x += PACKED_CHUNK) {
        const int32_t m = std::min(PACKED_CHUNK, n - x);
        SwapCopy3(s + static_cast<intptr_t>(x) * 3, swapped, m);
        TowardsBytes(d + static_cast<intptr_t>(x) * 3, swapped, k, m * 3);
    }
}

#ifdef HELM_BLEND_X86
// Eight pixels at a time in 16-bit lanes, one pixel per four lanes (alpha or spare, then the three
// colours), the two 128-bit halves working on pixels 0-3 and 4-7; the spare lane's result is
// dropped. Reads and writes only the eight pixels; answers how many pixels it blended.
template <bool SWAP>
__attribute__((target("avx2"))) int32_t AlphaBlend43Avx2(const uint8_t* s, uint8_t* d, int32_t n, int32_t k)
{
    constexpr char Z = static_cast<char>(0x80);   // a zero byte out of the shuffle
    // Canvas bytes to lanes: the low half holds canvas bytes 0-15, the high half bytes 8-23.
    const __m256i canvasFirst = _mm256_setr_epi8(Z, Z, 0, Z, 1, Z, 2, Z, Z, Z, 3, Z, 4, Z, 5, Z,
                                                 Z, Z, 4, Z, 5, Z, 6, Z, Z, Z, 7, Z, 8, Z, 9, Z);
    const __m256i canvasSecond = _mm256_setr_epi8(Z, Z, 6, Z, 7, Z, 8, Z, Z, Z, 9, Z, 10, Z, 11, Z,
                                                  Z, Z, 10, Z, 11, Z, 12, Z, Z, Z, 13, Z, 14, Z, 15, Z);
    const __m256i sourceFirst = SWAP ? _mm256_setr_epi8(0, Z, 3, Z, 2, Z, 1, Z, 4, Z, 7, Z, 6, Z, 5, Z,
                                                        0, Z, 3, Z, 2, Z, 1, Z, 4, Z, 7, Z, 6, Z, 5, Z)
                                     : _mm256_setr_epi8(0, Z, 1, Z, 2, Z, 3, Z, 4, Z, 5, Z, 6, Z, 7, Z,
                                                        0, Z, 1, Z, 2, Z, 3, Z, 4, Z, 5, Z, 6, Z, 7, Z);
    const __m256i sourceSecond = _mm256_add_epi8(sourceFirst, _mm256_set1_epi8(8));   // Z stays negative
    const __m256i alphaFirst = _mm256_setr_epi8(0, Z, 0, Z, 0, Z, 0, Z, 4, Z, 4, Z, 4, Z, 4, Z,
                                                0, Z, 0, Z, 0, Z, 0, Z, 4, Z, 4, Z, 4, Z, 4, Z);
    const __m256i alphaSecond = _mm256_add_epi8(alphaFirst, _mm256_set1_epi8(8));
    const __m256i pack = _mm256_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, Z, Z, Z, Z,
                                          1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, Z, Z, Z, Z);
    const __m256i kk = _mm256_set1_epi16(static_cast<int16_t>(k));
    const __m256i c256 = _mm256_set1_epi16(256);
    const __m256i one = _mm256_set1_epi16(1);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint8_t* sp = s + static_cast<intptr_t>(i) * 4;
        uint8_t* dp = d + static_cast<intptr_t>(i) * 3;
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp));
        const __m256i raw = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dp))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp + 8)), 1);
        __m256i result[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i sv = _mm256_shuffle_epi8(src, half ? sourceSecond : sourceFirst);
            const __m256i dv = _mm256_shuffle_epi8(raw, half ? canvasSecond : canvasFirst);
            __m256i a = _mm256_shuffle_epi8(src, half ? alphaSecond : alphaFirst);
            a = _mm256_srli_epi16(_mm256_mullo_epi16(a, kk), 8);
            const __m256i t =
                _mm256_add_epi16(_mm256_mullo_epi16(a, sv), _mm256_mullo_epi16(_mm256_sub_epi16(c256, a), dv));
            const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_sub_epi16(one, dv));
            result[half] = _mm256_srli_epi16(sum, 8);
        }
        // Each half packs to pixels [spare, c0, c1, c2] and then to its 12 canvas bytes.
        const __m256i out = _mm256_shuffle_epi8(_mm256_packus_epi16(result[0], result[1]), pack);
        const __m128i low = _mm256_castsi256_si128(out);
        const __m128i high = _mm256_extracti128_si256(out, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), low);   // its last 4 bytes are written again below
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dp + 12), high);
        const uint32_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(high, 8)));
        std::memcpy(dp + 20, &tail, 4);
    }
    return i;
}

// Four pixels (12 canvas bytes) at a time in 16-bit lanes, one pixel per four lanes (alpha or
// spare, then the three colours); the spare lane's result is dropped. Reads 16 canvas bytes for
// 12: a group is taken only while a pixel and more follow it. Answers the pixels blended.
template <bool SWAP>
int32_t AlphaBlend43Sse2(const uint8_t* s, uint8_t* d, int32_t n, int32_t k, int32_t i)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i kk = _mm_set1_epi16(static_cast<int16_t>(k));
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i keepLow = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i keepHigh = _mm_set_epi32(0xFFFF, static_cast<int>(0xFF000000u), 0xFFFF, static_cast<int>(0xFF000000u));
    for (; i + 6 <= n; i += 4) {
        const uint8_t* sp = s + static_cast<intptr_t>(i) * 4;
        uint8_t* dp = d + static_cast<intptr_t>(i) * 3;
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
        // 12 packed canvas bytes -> four 4-byte pixels [spare, c0, c1, c2].
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
        const __m128i p01 = _mm_unpacklo_epi32(raw, _mm_srli_si128(raw, 3));
        const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(raw, 6), _mm_srli_si128(raw, 9));
        const __m128i dst = _mm_slli_epi32(_mm_unpacklo_epi64(p01, p23), 8);
        __m128i result[2];
        for (int half = 0; half < 2; ++half) {
            __m128i sv = half ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
            if (SWAP) {
                sv = _mm_shufflelo_epi16(sv, _MM_SHUFFLE(1, 2, 3, 0));
                sv = _mm_shufflehi_epi16(sv, _MM_SHUFFLE(1, 2, 3, 0));
            }
            const __m128i dv = half ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
            __m128i a = _mm_shufflelo_epi16(sv, _MM_SHUFFLE(0, 0, 0, 0));
            a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(0, 0, 0, 0));
            a = _mm_srli_epi16(_mm_mullo_epi16(a, kk), 8);
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, sv), _mm_mullo_epi16(_mm_sub_epi16(c256, a), dv));
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_sub_epi16(one, dv));
            result[half] = _mm_srli_epi16(sum, 8);
        }
        // Back to 12 packed bytes: [c0 c1 c2 0] per pixel, pairs joined inside each 64-bit half.
        const __m128i v = _mm_srli_epi32(_mm_packus_epi16(result[0], result[1]), 8);
        const __m128i joined = _mm_or_si128(_mm_and_si128(v, keepLow), _mm_and_si128(_mm_srli_epi64(v, 8), keepHigh));
        const uint64_t first = static_cast<uint64_t>(_mm_cvtsi128_si64(joined));
        const uint64_t second = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(joined, 8)));
        const uint64_t outLo = first | (second << 48);
        const uint32_t outHi = static_cast<uint32_t>(second >> 16);
        std::memcpy(dp, &outLo, 8);
        std::memcpy(dp + 8, &outHi, 4);
    }
    return i;
}

BlendSimd DetectBlendSimd()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? BlendSimd::AVX2 : BlendSimd::SSE2;
}
#else
BlendSimd DetectBlendSimd()
{
    return BlendSimd::SCALAR;
}
#endif

// Source with alpha (4 bytes) onto a packed 3-byte canvas: rounded blend with a = T[A], where
// T[A] = (A x K) >> 8. The vector paths take what they can; the scalar loop finishes the row.
template <bool SWAP>
void AlphaBlend43(const uint8_t* s, uint8_t* d, int32_t n, const uint8_t* T, int32_t k, BlendSimd simd)
{
    int32_t i = 0;
#ifdef HELM_BLEND_X86
    if (simd == BlendSimd::AVX2)
        i = AlphaBlend43Avx2<SWAP>(s, d, n, k);
    if (simd != BlendSimd::SCALAR)
        i = AlphaBlend43Sse2<SWAP>(s, d, n, k, i);
#else
    (void)k;
    (void)simd;
#endif
    for (; i < n; ++i) {
        const uint8_t* p = s + static_cast<intptr_t>(i) * 4;
        uint8_t* q = d + static_cast<intptr_t>(i) * 3;
        const int32_t a = T[p[0]];
        for (int c = 0; c < 3; ++c)
            q[c] = RoundedBlend(q[c], p[1 + (SWAP ? 2 - c : c)], a);
    }
}

// Opaque source, opacity 255: copy (alpha 255 on canvases with alpha).
template <bool DST_ALPHA, bool SWAP>
void CopyRow(const uint8_t* s, int32_t sStep, uint8_t* d, int32_t dStep, int32_t n, const BlendTable&)
{
    if (!DST_ALPHA && sStep == 3 && dStep == 3) {
        if (SWAP)
            SwapCopyRow(s, d, n);
        else
            std::memcpy(d, s, static_cast<size_t>(n) * 3);
        return;
    }
    for (int32_t i = 0; i < n; ++i, s += sStep, d += dStep) {
        uint8_t* dc = d;
        if constexpr (DST_ALPHA)
            *dc++ = 255;
        dc[0] = static_cast<uint8_t>(Src<SWAP>(s, 0));
        dc[1] = static_cast<uint8_t>(Src<SWAP>(s, 1));
        dc[2] = static_cast<uint8_t>(Src<SWAP>(s, 2));
    }
}

// Opaque source below opacity 255 onto a canvas without alpha: d' = d + D[s - d].
template <bool SWAP>
void OpaqueBlendRow(const uint8_t* s, int32_t sStep, uint8_t* d, int32_t dStep, int32_t n, const BlendTable& t)
{
    if (sStep == 3 && dStep == 3) {
        OpaqueBlend33<SWAP>(s, d, n, t.K(), UiBlendSimdBest());
        return;
    }
    const int16_t* D = t.DTable();
    for (int32_t i = 0; i < n; ++i, s += sStep, d += dStep) {
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>(d[c] + D[Src<SWAP>(s, c) - d[c]]);
    }
}

// Source with alpha onto a canvas without alpha: rounded blend with a = T[A].
template <bool SWAP>
void AlphaBlendRow(const uint8_t* s, int32_t sStep, uint8_t* d, int32_t dStep, int32_t n, const BlendTable& t)
{
    const uint8_t* T = t.TTable();
    if (sStep == 4 && dStep == 3) {
        AlphaBlend43<SWAP>(s, d, n, T, t.K(), UiBlendSimdBest());
        return;
    }
    for (int32_t i = 0; i < n; ++i, s += sStep, d += dStep) {
        const int32_t a = T[s[0]];
        if (a == 0)
            continue;
        const uint8_t* sc = s + 1;
        for (int c = 0; c < 3; ++c)
            d[c] = RoundedBlend(d[c], Src<SWAP>(sc, c), a);
    }
}

// Over-composition onto a canvas with alpha (non-premultiplied colours).
template <bool SRC_ALPHA, bool SWAP>
void OverRow(const uint8_t* s, int32_t sStep, uint8_t* d, int32_t dStep, int32_t n, const BlendTable& t)
{
    const uint8_t* T = t.TTable();
    for (int32_t i = 0; i < n; ++i, s += sStep, d += dStep) {
        const int32_t da = d[0];
        int32_t sa, product;
        const uint8_t* sc;
        if constexpr (SRC_ALPHA) {
            sa = T[s[0]];
            product = (da * sa + ((da * sa) >> 8) + 1) >> 8;
            sc = s + 1;
        } else {
            sa = t.Opacity();
            product = T[da];
            sc = s;
        }
        // For opaque sources T[da] can fall two short of da x o / 255, which would make 256.
        const int32_t na = std::min(255, sa + da - product);
        d[0] = static_cast<uint8_t>(na);
        if (na == 0)
            continue;
        const int32_t w = (sa << 16) / na;
        for (int c = 0; c < 3; ++c) {
            const int32_t dc = d[1 + c];
            d[1 + c] = static_cast<uint8_t>(dc + (((Src<SWAP>(sc, c) - dc) * w) >> 16));
        }
    }
}

template <bool SWAP>
RowFn SelectRowFn(bool srcAlpha, bool dstAlpha, int32_t opacity)
{
    if (!srcAlpha) {
        if (opacity >= 255)
            return dstAlpha ? CopyRow<true, SWAP> : CopyRow<false, SWAP>;
        return dstAlpha ? OverRow<false, SWAP> : OpaqueBlendRow<SWAP>;
    }
    return dstAlpha ? OverRow<true, SWAP> : AlphaBlendRow<SWAP>;
}

// Expands n paletted pixels into true-colour pixels in the normal order (alpha first when present).
void ExpandPalette(const uint8_t* s, int32_t sStep, bool alpha, const uint8_t* palette, uint8_t* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i, s += sStep) {
        if (alpha)
            *out++ = s[0];
        const uint8_t index = s[alpha ? 1 : 0];
        *out++ = palette[index];
        *out++ = palette[256 + index];
        *out++ = palette[512 + index];
    }
}

// Converts a colour word to the three bytes of a canvas's order.
void ColourBytes(UiColor color, bool swap, uint8_t out[3])
{
    out[0] = swap ? UiColorBlue(color) : UiColorRed(color);
    out[1] = UiColorGreen(color);
    out[2] = swap ? UiColorRed(color) : UiColorBlue(color);
}

// The canvas rectangle of a ball-coordinate rectangle, clipped to the canvas.
bool ToCanvas(int32_t x0, int32_t y0, const ImageView& canvas, const UiRect* rect, UiRect& out)
{
    if (canvas.IsEmpty())
        return false;
    const UiRect area(0, 0, canvas.Width(), canvas.Height());
    if (!rect) {
        out = area;
        return true;
    }
    UiRect r = *rect;
    r.Offset(-x0, -y0);
    return out.Intersect(r, area);
}

// One colour blended at one effective alpha onto packed 3-byte rows (the rounded blend). The
// source and alpha bytes are laid out only as wide as the widest rectangle so far, so a batch of
// small squares costs no more than its pixels.
class PackedFill {
public:
    // `lookup`: narrow rectangles go through a 768-entry table, worth building for a batch of them.
    PackedFill(const uint8_t bytes[3], int32_t alpha, bool lookup)
        : m_bytes{ bytes[0], bytes[1], bytes[2] }, m_alpha(static_cast<uint8_t>(alpha)), m_lookup(lookup)
    {
    }

    void Rect(uint8_t* origin, int32_t rowStep, int32_t w, int32_t h)
    {
        if (m_lookup && w <= SMALL_WIDTH) {
            SmallRect(origin, rowStep, w, h);
            return;
        }
        const int32_t need = std::min(PACKED_CHUNK, w) * 3;
        for (; m_filled < need; ++m_filled) {
            m_colours[m_filled] = m_bytes[m_filled % 3];
            m_alphas[m_filled] = m_alpha;
        }
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* d = origin + static_cast<intptr_t>(y) * rowStep;
            for (int32_t x = 0; x < w; x += PACKED_CHUNK)
                RoundedBytes(d + static_cast<intptr_t>(x) * 3, m_colours, m_alphas, std::min(PACKED_CHUNK, w - x) * 3);
        }
    }

private:
    // Narrow rectangles (the blocks of lines) look each channel up in a table of the same blend.
    static constexpr int32_t SMALL_WIDTH = 8;
    void SmallRect(uint8_t* origin, int32_t rowStep, int32_t w, int32_t h)
    {
        if (!m_tableBuilt) {
            for (int c = 0; c < 3; ++c)
                for (int32_t d = 0; d < 256; ++d)
                    m_table[c][d] = RoundedBlend(d, m_bytes[c], m_alpha);
            m_tableBuilt = true;
        }
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* d = origin + static_cast<intptr_t>(y) * rowStep;
            for (int32_t x = 0; x < w; ++x, d += 3) {
                d[0] = m_table[0][d[0]];
                d[1] = m_table[1][d[1]];
                d[2] = m_table[2][d[2]];
            }
        }
    }

    uint8_t m_bytes[3];
    uint8_t m_alpha;
    bool m_lookup;
    bool m_tableBuilt = false;
    uint8_t m_table[3][256];
    int32_t m_filled = 0;
    uint8_t m_colours[PACKED_CHUNK * 3];
    uint8_t m_alphas[PACKED_CHUNK * 3];
};

}  // namespace

void UiBlendBlock(const BlendSource& source, ImageView& canvas, int32_t width, int32_t height, int32_t opacity)
{
    if (!source.pixels || canvas.IsEmpty() || opacity <= 0)
        return;
    width = std::min(width, canvas.Width());
    height = std::min(height, canvas.Height());
    if (width <= 0 || height <= 0)
        return;
    // Opaque blits are the most frequent (meters on every tick): they share one identity table.
    static const BlendTable full(255);
    const std::optional<BlendTable> partial =
        opacity < 255 ? std::optional<BlendTable>(std::in_place, opacity) : std::nullopt;
    const BlendTable& table = partial ? *partial : full;
    const bool dstAlpha = canvas.HasAlpha();
    const int32_t dStep = canvas.PixelStep();
    if (source.palette) {
        const bool swap = canvas.IsSwapped();
        const RowFn fn = swap ? SelectRowFn<true>(source.alpha, dstAlpha, opacity)
                              : SelectRowFn<false>(source.alpha, dstAlpha, opacity);
        const int32_t step = source.alpha ? 4 : 3;
        uint8_t buffer[PALETTE_CHUNK * 4];
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* s = source.pixels + static_cast<intptr_t>(y) * source.rowStep;
            uint8_t* d = canvas.Row(y);
            for (int32_t x = 0; x < width; x += PALETTE_CHUNK) {
                const int32_t n = std::min(PALETTE_CHUNK, width - x);
                ExpandPalette(s + static_cast<intptr_t>(x) * source.pixelStep, source.pixelStep, source.alpha,
                              source.palette, buffer, n);
                fn(buffer, step, d + static_cast<intptr_t>(x) * dStep, dStep, n, table);
            }
        }
        return;
    }
    const bool swap = source.swapped != canvas.IsSwapped();
    if (!swap && !source.alpha && !dstAlpha && opacity >= 255 && source.pixelStep == 3 && dStep == 3) {
        // A plain copy (a meter bar's parts on every tick): without a call per row.
        UiCopyRows(canvas.Row(0), canvas.RowStep(), source.pixels, source.rowStep, static_cast<size_t>(width) * 3,
                   height);
        return;
    }
    const RowFn fn = swap ? SelectRowFn<true>(source.alpha, dstAlpha, opacity)
                          : SelectRowFn<false>(source.alpha, dstAlpha, opacity);
    for (int32_t y = 0; y < height; ++y)
        fn(source.pixels + static_cast<intptr_t>(y) * source.rowStep, source.pixelStep, canvas.Row(y), dStep, width,
           table);
}

void UiBlendPremultipliedBlock(const BlendSource& source, ImageView& canvas, int32_t width, int32_t height)
{
    if (!source.pixels || !source.alpha || source.palette || canvas.IsEmpty())
        return;
    width = std::min(width, canvas.Width());
    height = std::min(height, canvas.Height());
    const bool swap = source.swapped != canvas.IsSwapped();
    const bool dstAlpha = canvas.HasAlpha();
    const int32_t dStep = canvas.PixelStep();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = source.pixels + static_cast<intptr_t>(y) * source.rowStep;
        uint8_t* d = canvas.Row(y);
        for (int32_t x = 0; x < width; ++x, s += source.pixelStep, d += dStep) {
            const int32_t A = s[0];
            if (A == 0)
                continue;
            const int32_t keep = 255 - A;
            uint8_t* dc = d;
            if (dstAlpha) {
                const int32_t da = d[0] * keep / 255 + A;
                d[0] = static_cast<uint8_t>(da);
                ++dc;
            }
            for (int c = 0; c < 3; ++c) {
                const int32_t sc = s[1 + (swap ? 2 - c : c)];
                dc[c] = static_cast<uint8_t>(std::min(255, dc[c] * keep / 255 + sc));
            }
        }
    }
}

void UiFillRect(int32_t x0, int32_t y0, ImageView& canvas, const UiRect* rect, UiColor color, int32_t opacity)
{
    UiRect r;
    if (opacity <= 0 || !ToCanvas(x0, y0, canvas, rect, r))
        return;
    uint8_t bytes[3];
    ColourBytes(color, canvas.IsSwapped(), bytes);
    const bool dstAlpha = canvas.HasAlpha();
    const int32_t step = canvas.PixelStep();
    uint8_t* origin = canvas.PixelAt(r.left, r.top);
    const int32_t w = r.Width(), h = r.Height();
    if (opacity >= 255) {
        if (dstAlpha && step == 4)
            UiFillRowsRgba(origin, canvas.RowStep(), w, h, 255, bytes[0], bytes[1], bytes[2]);
        else if (!dstAlpha && step == 3)
            UiFillRunRgb(origin, canvas.RowStep(), w, h, bytes[0], bytes[1], bytes[2]);
        else {
            for (int32_t y = 0; y < h; ++y) {
                uint8_t* d = origin + static_cast<intptr_t>(y) * canvas.RowStep();
                for (int32_t x = 0; x < w; ++x, d += step) {
                    uint8_t* dc = d;
                    if (dstAlpha)
                        *dc++ = 255;
                    dc[0] = bytes[0];
                    dc[1] = bytes[1];
                    dc[2] = bytes[2];
                }
            }
        }
        return;
    }
    // Below 255 the colour acts as a source pixel of alpha 255: effective alpha T[255].
    const int32_t a = BlendTable::TOf(opacity, 255);
    if (!dstAlpha && step == 3) {
        PackedFill fill(bytes, a, false);
        fill.Rect(origin, canvas.RowStep(), w, h);
        return;
    }
    if (!dstAlpha) {
        uint8_t lut[3][256];
        for (int c = 0; c < 3; ++c)
            for (int32_t d = 0; d < 256; ++d)
                lut[c][d] = RoundedBlend(d, bytes[c], a);
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* d = origin + static_cast<intptr_t>(y) * canvas.RowStep();
            for (int32_t x = 0; x < w; ++x, d += step) {
                d[0] = lut[0][d[0]];
                d[1] = lut[1][d[1]];
                d[2] = lut[2][d[2]];
            }
        }
        return;
    }
    const BlendTable table(opacity);
    const uint8_t pixel[4] = { 255, bytes[0], bytes[1], bytes[2] };
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = origin + static_cast<intptr_t>(y) * canvas.RowStep();
        for (int32_t x = 0; x < w; ++x, d += step)
            OverRow<true, false>(pixel, 0, d, step, 1, table);
    }
}

// Packed 3-byte canvases take the colour's bytes (and below 255 one set of source and alpha bytes)
// once for every rectangle, with the same fill or rounded blend as UiFillRect; canvases with alpha
// get UiFillRect per rectangle.
void UiFillRects(int32_t x0, int32_t y0, ImageView& canvas, const UiRect* rects, int32_t count, UiColor color,
                 int32_t opacity)
{
    if (!rects || count <= 0 || opacity <= 0 || canvas.IsEmpty())
        return;
    if (canvas.HasAlpha() || canvas.PixelStep() != 3) {
        for (int32_t i = 0; i < count; ++i)
            UiFillRect(x0, y0, canvas, &rects[i], color, opacity);
        return;
    }
    uint8_t bytes[3];
    ColourBytes(color, canvas.IsSwapped(), bytes);
    if (opacity >= 255) {
        for (int32_t i = 0; i < count; ++i) {
            UiRect r;
            if (ToCanvas(x0, y0, canvas, &rects[i], r))
                UiFillRunRgb(canvas.PixelAt(r.left, r.top), canvas.RowStep(), r.Width(), r.Height(), bytes[0],
                             bytes[1], bytes[2]);
        }
        return;
    }
    PackedFill fill(bytes, BlendTable::TOf(opacity, 255), count >= LOOKUP_BATCH);
    for (int32_t i = 0; i < count; ++i) {
        UiRect r;
        if (ToCanvas(x0, y0, canvas, &rects[i], r))
            fill.Rect(canvas.PixelAt(r.left, r.top), canvas.RowStep(), r.Width(), r.Height());
    }
}

void UiBlitImage(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                 int32_t opacity)
{
    UiBlitImageRect(image, x0, y0, canvas, x, y, nullptr, opacity);
}

void UiDrawImage(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t opacity)
{
    UiBlitImageRect(image, x0, y0, canvas, 0, 0, nullptr, opacity);
}

void UiBlitImageRect(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                     const UiRect* source, int32_t opacity)
{
    if (!image.IsValid() || canvas.IsEmpty() || opacity <= 0)
        return;
    const UiRect src = source ? *source : UiRect(0, 0, image.Width(), image.Height());
    if (src.IsEmpty())
        return;
    // The image part in canvas coordinates, clipped; the source offset is how far the clip cut in.
    const UiRect placed(x - x0, y - y0, x - x0 + src.Width(), y - y0 + src.Height());
    UiRect clip;
    if (!clip.Intersect(placed, UiRect(0, 0, canvas.Width(), canvas.Height())))
        return;
    ImageView block = canvas.SubView(clip);
    image.Blit(clip.left - placed.left, clip.top - placed.top, &src, block, opacity);
}

void UiDrawImageTiled(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t opacity)
{
    image.BlitTiled(x0, y0, nullptr, canvas, opacity);
}

void UiBlitTiled(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas)
{
    image.BlitPremultipliedTiled(x0, y0, canvas);
}

namespace {

// The part of `area` (ball coordinates) inside the canvas, as a sub-canvas, plus the offset of the
// sub-canvas's top-left from the area's top-left.
bool ClipArea(int32_t x0, int32_t y0, ImageView& canvas, const UiRect& area, ImageView& sub, int32_t& ox,
              int32_t& oy)
{
    UiRect clip;
    if (canvas.IsEmpty() || !clip.Intersect(area, UiRect(x0, y0, x0 + canvas.Width(), y0 + canvas.Height())))
        return false;
    ox = clip.left - area.left;
    oy = clip.top - area.top;
    clip.Offset(-x0, -y0);
    sub = canvas.SubView(clip);
    return !sub.IsEmpty();
}

}  // namespace

void UiBlitTiledX(const UiBall& ball, const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas,
                  int32_t x, int32_t y, int32_t opacity)
{
    ImageView sub;
    int32_t ox = 0, oy = 0;
    if (image.IsValid() &&
        ClipArea(x0, y0, canvas, UiRect(x, y, ball.Width(), y + image.Height()), sub, ox, oy))
        image.BlitTiledX(ox, oy, nullptr, sub, opacity);
}

void UiBlitTiledY(const UiBall& ball, const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas,
                  int32_t x, int32_t y, int32_t opacity)
{
    ImageView sub;
    int32_t ox = 0, oy = 0;
    if (image.IsValid() &&
        ClipArea(x0, y0, canvas, UiRect(x, y, x + image.Width(), ball.Height()), sub, ox, oy))
        image.BlitTiledY(ox, oy, nullptr, sub, opacity);
}

void UiBlendPixel(UiColor color, ImageView& canvas, int32_t x, int32_t y, int32_t opacity)
{
    uint8_t* p = canvas.PixelAt(x, y);
    if (!p || opacity <= 0)
        return;
    opacity = std::min(opacity, 255);
    uint8_t bytes[3];
    ColourBytes(color, canvas.IsSwapped(), bytes);
    if (canvas.HasAlpha())
        ++p;
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>((p[c] * (255 - opacity) + bytes[c] * opacity) / 255);
}

void UiBlendPixelAt(UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                    int32_t opacity)
{
    UiBlendPixel(color, canvas, x - x0, y - y0, opacity);
}

void UiBlendPixelRgb(ImageView& canvas, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                     int32_t weight)
{
    uint8_t* p = canvas.PixelAt(x, y);
    if (!p)
        return;
    if (canvas.HasAlpha())
        ++p;
    const int32_t values[3] = { canvas.IsSwapped() ? blue : red, green, canvas.IsSwapped() ? red : blue };
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::clamp((values[c] + p[c] * weight) / 255, 0, 255));
}

void UiSetPixel(ImageView& canvas, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* p = canvas.PixelAt(x, y);
    if (!p)
        return;
    if (canvas.HasAlpha())
        ++p;
    p[0] = canvas.IsSwapped() ? blue : red;
    p[1] = green;
    p[2] = canvas.IsSwapped() ? red : blue;
}

void UiFillRunRgb(uint8_t* pixels, int32_t rowStep, int32_t width, int32_t height, uint8_t b0, uint8_t b1,
                  uint8_t b2)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    const bool grey = b0 == b1 && b1 == b2;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* d = pixels + static_cast<intptr_t>(y) * rowStep;
        if (grey) {
            std::memset(d, b0, static_cast<size_t>(width) * 3);
            continue;
        }
        if (y > 0) {
            std::memcpy(d, pixels, static_cast<size_t>(width) * 3);
            continue;
        }
        for (int32_t x = 0; x < width; ++x, d += 3) {
            d[0] = b0;
            d[1] = b1;
            d[2] = b2;
        }
    }
}

void UiFillRowsRgba(uint8_t* pixels, int32_t rowStep, int32_t width, int32_t height, uint8_t alpha, uint8_t b0,
                    uint8_t b1, uint8_t b2)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* d = pixels + static_cast<intptr_t>(y) * rowStep;
        if (y > 0) {
            std::memcpy(d, pixels, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int32_t x = 0; x < width; ++x, d += 4) {
            d[0] = alpha;
            d[1] = b0;
            d[2] = b1;
            d[3] = b2;
        }
    }
}

void UiCopyPlane(uint8_t* dst, int32_t dstPixelStep, int32_t dstRowStep, const uint8_t* src, int32_t srcPixelStep,
                 int32_t srcRowStep, int32_t width, int32_t height)
{
    if (!dst || !src || width <= 0 || height <= 0)
        return;
    if (dstPixelStep == 1 && srcPixelStep == 1 && dstRowStep == width && srcRowStep == width) {
        std::memcpy(dst, src, static_cast<size_t>(width) * height);
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* d = dst + static_cast<intptr_t>(y) * dstRowStep;
        const uint8_t* s = src + static_cast<intptr_t>(y) * srcRowStep;
        if (dstPixelStep == 1 && srcPixelStep == 1) {
            std::memcpy(d, s, static_cast<size_t>(width));
            continue;
        }
        for (int32_t x = 0; x < width; ++x, d += dstPixelStep, s += srcPixelStep)
            *d = *s;
    }
}

namespace {

// Copies of a size the compiler knows become a few moves: two that overlap cover any length
// between one size and twice it. Called directly (from a lambda), never through a pointer, which
// GCC cannot inline.
template <size_t N>
[[gnu::always_inline]] inline void CopyPair(uint8_t* d, const uint8_t* s, size_t n)
{
    std::memcpy(d, s, N);
    std::memcpy(d + n - N, s + n - N, N);
}

}  // namespace

void UiCopyRows(uint8_t* dst, intptr_t dstRowStep, const uint8_t* src, intptr_t srcRowStep, size_t rowBytes,
                int32_t rows)
{
    if (!dst || !src || rowBytes == 0 || rows <= 0)
        return;
    const auto packed = static_cast<intptr_t>(rowBytes);
    if (dstRowStep == packed && srcRowStep == packed) {
        std::memcpy(dst, src, rowBytes * static_cast<size_t>(rows));
        return;
    }
    const auto each = [&](auto copy) {
        for (int32_t y = 0; y < rows; ++y, dst += dstRowStep, src += srcRowStep)
            copy(dst, src, rowBytes);
    };
    if (rowBytes > 64)
        each([](uint8_t* d, const uint8_t* s, size_t n) { std::memcpy(d, s, n); });
    else if (rowBytes >= 32)
        each([](uint8_t* d, const uint8_t* s, size_t n) { CopyPair<32>(d, s, n); });
    else if (rowBytes >= 16)
        each([](uint8_t* d, const uint8_t* s, size_t n) { CopyPair<16>(d, s, n); });
    else if (rowBytes >= 8)
        each([](uint8_t* d, const uint8_t* s, size_t n) { CopyPair<8>(d, s, n); });
    else
        each([](uint8_t* d, const uint8_t* s, size_t n) {
            for (size_t i = 0; i < n; ++i)
                d[i] = s[i];
        });
}

void UiInvertBytes(uint8_t* bytes, int32_t count)
{
    if (!bytes)
        return;
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

BlendSimd UiBlendSimdBest()
{
    static const BlendSimd best = DetectBlendSimd();
    return best;
}

void UiAlphaBlendRow43(const uint8_t* source, uint8_t* canvas, int32_t count, int32_t opacity, bool swap,
                       BlendSimd simd)
{
    if (!source || !canvas || count <= 0 || opacity <= 0)
        return;
    if (simd > UiBlendSimdBest())
        simd = UiBlendSimdBest();
    const BlendTable table(opacity);
    if (swap)
        AlphaBlend43<true>(source, canvas, count, table.TTable(), table.K(), simd);
    else
        AlphaBlend43<false>(source, canvas, count, table.TTable(), table.K(), simd);
}

void UiOpaqueBlendRow33(const uint8_t* source, uint8_t* canvas, int32_t count, int32_t opacity, bool swap,
                        BlendSimd simd)
{
    if (!source || !canvas || count <= 0 || opacity <= 0 || opacity >= 255)
        return;
    if (simd > UiBlendSimdBest())
        simd = UiBlendSimdBest();
    const BlendTable table(opacity);
    if (swap)
        OpaqueBlend33<true>(source, canvas, count, table.K(), simd);
    else
        OpaqueBlend33<false>(source, canvas, count, table.K(), simd);
}
