#include "device/eq/EqFilterSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

// This file's own names, apart from those of the files compiled with it.
namespace EqFilterSectionTestLocal {

namespace {

constexpr double FS = 48000.0;
constexpr double PI = 3.141592653589793;

// The magnitude in dB of a biquad at f Hz (sample rate fs).
double GainDb(const EqBiquad& c, double f, double fs = FS)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * PI * f / fs);
    return 20.0 * std::log10(std::abs(c.At(z1, z1 * z1)));
}

bool IsUnity(const EqBiquad& c)
{
    return c.b0 == 1.0 && c.b1 == 0.0 && c.b2 == 0.0 && c.a1 == 0.0 && c.a2 == 0.0;
}

EqBiquad Design(int32_t type, double f, double width, int32_t slope, double gain, double fs = FS)
{
    EqFilterSection s;
    s.SetSampleRate(fs);
    s.SetType(type);
    s.SetFrequency(f);
    s.SetWidth(width);
    s.SetSlope(slope);
    s.SetGainDb(gain);
    return s.GetCoefficients();
}

void ExpectSame(const EqBiquad& a, const EqBiquad& b)
{
    EXPECT_DOUBLE_EQ(a.b0, b.b0);
    EXPECT_DOUBLE_EQ(a.b1, b.b1);
    EXPECT_DOUBLE_EQ(a.b2, b.b2);
    EXPECT_DOUBLE_EQ(a.a1, b.a1);
    EXPECT_DOUBLE_EQ(a.a2, b.a2);
}

}  // namespace

TEST(EqFilterSection, NewSectionIsDirtyUnityTypeAndOrderOne)
{
    EqFilterSection s;
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetOrder(), 1);
    EXPECT_EQ(s.SampleRate(), 0.0);
    EXPECT_EQ(s.Frequency(), 0.0);
    EXPECT_EQ(s.Width(), 0.0);
    EXPECT_EQ(s.Slope(), 0);
    EXPECT_EQ(s.GainDb(), 0.0);
}

// Each setter either stores the value and marks the section for design, or changes nothing at all.
TEST(EqFilterSection, SettersAcceptOrRejectWithoutSideEffects)
{
    using Setter = std::function<bool(EqFilterSection&)>;
    using Getter = std::function<double(const EqFilterSection&)>;
    const struct {
        const char* name;
        Setter set;
        Getter get;
        bool accepted;
        double stored;   // what the getter reads afterwards (the previous value when rejected)
    } cases[] = {
        {"sample rate 44100", [](EqFilterSection& s) { return s.SetSampleRate(44100.0); },
         [](const EqFilterSection& s) { return s.SampleRate(); }, true, 44100.0},
        {"sample rate 0", [](EqFilterSection& s) { return s.SetSampleRate(0.0); },
         [](const EqFilterSection& s) { return s.SampleRate(); }, false, 48000.0},
        {"sample rate -1", [](EqFilterSection& s) { return s.SetSampleRate(-1.0); },
         [](const EqFilterSection& s) { return s.SampleRate(); }, false, 48000.0},
        {"sample rate NaN", [](EqFilterSection& s) { return s.SetSampleRate(std::nan("")); },
         [](const EqFilterSection& s) { return s.SampleRate(); }, false, 48000.0},
        {"type 6", [](EqFilterSection& s) { return s.SetType(6); },
         [](const EqFilterSection& s) { return s.GetType(); }, true, 6},
        {"type 7", [](EqFilterSection& s) { return s.SetType(7); },
         [](const EqFilterSection& s) { return s.GetType(); }, false, 2},
        {"order 1", [](EqFilterSection& s) { return s.SetOrder(1); },
         [](const EqFilterSection& s) { return s.GetOrder(); }, true, 1},
        {"order 8", [](EqFilterSection& s) { return s.SetOrder(8); },
         [](const EqFilterSection& s) { return s.GetOrder(); }, true, 8},
        {"order 0", [](EqFilterSection& s) { return s.SetOrder(0); },
         [](const EqFilterSection& s) { return s.GetOrder(); }, false, 5},
        {"order 9", [](EqFilterSection& s) { return s.SetOrder(9); },
         [](const EqFilterSection& s) { return s.GetOrder(); }, false, 5},
        {"frequency 0", [](EqFilterSection& s) { return s.SetFrequency(0.0); },
         [](const EqFilterSection& s) { return s.Frequency(); }, true, 0.0},
        {"frequency -1", [](EqFilterSection& s) { return s.SetFrequency(-1.0); },
         [](const EqFilterSection& s) { return s.Frequency(); }, false, 1000.0},
        {"width 0", [](EqFilterSection& s) { return s.SetWidth(0.0); },
         [](const EqFilterSection& s) { return s.Width(); }, true, 0.0},
        {"width -0.1", [](EqFilterSection& s) { return s.SetWidth(-0.1); },
         [](const EqFilterSection& s) { return s.Width(); }, false, 1.0},
        {"slope 32767", [](EqFilterSection& s) { return s.SetSlope(32767); },
         [](const EqFilterSection& s) { return s.Slope(); }, true, 32767},
        {"slope 65536 (bit 15 clear)", [](EqFilterSection& s) { return s.SetSlope(65536); },
         [](const EqFilterSection& s) { return s.Slope(); }, true, 65536},
        {"slope 32768", [](EqFilterSection& s) { return s.SetSlope(32768); },
         [](const EqFilterSection& s) { return s.Slope(); }, false, 2},
        {"slope -1", [](EqFilterSection& s) { return s.SetSlope(-1); },
         [](const EqFilterSection& s) { return s.Slope(); }, false, 2},
        {"gain -200", [](EqFilterSection& s) { return s.SetGainDb(-200.0); },
         [](const EqFilterSection& s) { return s.GainDb(); }, true, -200.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqFilterSection s;
        s.SetSampleRate(48000.0);
        s.SetType(2);
        s.SetOrder(5);
        s.SetFrequency(1000.0);
        s.SetWidth(1.0);
        s.SetSlope(2);
        s.SetGainDb(3.0);
        s.GetCoefficients();
        ASSERT_FALSE(s.IsDirty());
        EXPECT_EQ(c.set(s), c.accepted);
        EXPECT_EQ(s.IsDirty(), c.accepted);
        EXPECT_EQ(c.get(s), c.stored);
    }
}

TEST(EqFilterSection, DesignsOnlyWhenDirty)
{
    EqFilterSection s;
    s.SetSampleRate(FS);
    s.SetType(EqFilterSection::TYPE_BELL_OCTAVE);
    s.SetFrequency(1000.0);
    s.SetWidth(1.0);
    s.SetGainDb(6.0);
    const EqBiquad first = s.GetCoefficients();
    EXPECT_FALSE(s.IsDirty());
    EXPECT_NEAR(GainDb(first, 1000.0), 6.0, 1e-9);
    s.SetGainDb(-6.0);
    EXPECT_NEAR(GainDb(s.GetCoefficients(), 1000.0), -6.0, 1e-9);

    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    s.GetCoefficients(b0, b1, b2, a1, a2);
    const EqBiquad again = s.GetCoefficients();
    EXPECT_EQ(b0, again.b0);
    EXPECT_EQ(a2, again.a2);
}

// Every way a section ends up as exactly 1: type 0, a bell or shelf without gain, a type-2 bell
// above 0.9 pi, a low-pass above 0.45 fs, and an unknown (negative) type.
TEST(EqFilterSection, UnityCases)
{
    const double justAbove = 2.827433388230814 / (6.2831853071796 / FS) * (1.0 + 1e-9);
    const struct {
        const char* name;
        int32_t type;
        double f, width, gain;
        bool designed;   // Design's answer
    } cases[] = {
        {"type 0 with gain", 0, 1000.0, 1.0, 12.0, true},
        {"type 1, 0 dB", 1, 1000.0, 1.0, 0.0, true},
        {"type 1, 0 dB at fs/2", 1, 30000.0, 1.0, 0.0, true},
        {"type 2, 0 dB", 2, 1000.0, 1.0, 0.0, true},
        {"type 3, 0 dB", 3, 1000.0, 1.0, 0.0, true},
        {"type 4, 0 dB", 4, 1000.0, 1.0, 0.0, true},
        {"type 2 just above 0.9 pi", 2, justAbove, 1.0, 12.0, true},
        {"type 5 above 0.45 fs", 5, 0.45 * FS + 1.0, 1.4142135623730951, 0.0, true},
        {"unknown type -1", -1, 1000.0, 1.0, 12.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqFilterSection s;
        s.SetSampleRate(FS);
        ASSERT_TRUE(s.SetType(c.type));
        s.SetFrequency(c.f);
        s.SetWidth(c.width);
        s.SetGainDb(c.gain);
        EXPECT_EQ(s.Design(), c.designed);
        EXPECT_TRUE(IsUnity(s.GetCoefficients()));
    }
    // Just below the limits the sections are real filters.
    EXPECT_FALSE(IsUnity(Design(2, 2.827433388230814 / (6.2831853071796 / FS) * (1.0 - 1e-6), 1.0, 0, 12.0)));
    EXPECT_FALSE(IsUnity(Design(5, 0.45 * FS, 1.4142135623730951, 0, 0.0)));
}

// Both bells reach their gain exactly at their frequency and fall back towards 0 dB far from it.
TEST(EqFilterSection, BellsReachTheirGainAtTheCentre)
{
    const struct {
        const char* name;
        int32_t type;
        double f, width, gain;
    } cases[] = {
        {"nyquist bell +12 at 1 kHz", 1, 1000.0, 1.0, 12.0},
        {"nyquist bell -9 at 100 Hz, 2 octaves", 1, 100.0, 2.0, -9.0},
        {"nyquist bell +6 at 15 kHz", 1, 15000.0, 0.5, 6.0},
        {"octave bell +12 at 1 kHz", 2, 1000.0, 1.0, 12.0},
        {"octave bell -15 at 250 Hz (A clamped)", 2, 250.0, 1.0, -15.0},
        {"octave bell +18 at 18 kHz (X limited)", 2, 18000.0, 3.0, 18.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqBiquad b = Design(c.type, c.f, c.width, 0, c.gain);
        EXPECT_NEAR(GainDb(b, c.f), c.gain, 1e-6);
        EXPECT_NEAR(GainDb(b, 1.0), 0.0, 0.05);
        // Half way to the lower edge of the band the gain lies between 0 dB and the centre's.
        const double off = GainDb(b, c.f * std::pow(2.0, -c.width / 4.0));
        EXPECT_LT(std::fabs(off), std::fabs(c.gain));
        EXPECT_GT(off * c.gain, 0.0);
    }
}

// A type-1 bell at or above fs/2 is designed at 0.998 pi with a reduced gain: still a boost that
// peaks near fs/2 and no more than the gain asked for.
TEST(EqFilterSection, NyquistBellAtOrAboveHalfTheSampleRate)
{
    for (const double f : {24000.0, 30000.0}) {
        SCOPED_TRACE(f);
        const EqBiquad b = Design(1, f, 1.0, 0, 12.0);
        const double top = GainDb(b, 0.998 * FS / 2.0);
        EXPECT_GT(top, 1.0);
        EXPECT_LE(top, 12.0 + 1e-9);
        EXPECT_NEAR(GainDb(b, 100.0), 0.0, 0.05);
    }
}

// Shelves: the low shelf is V R at 0 Hz and R at fs/2, the high shelf 1 and V. While the upper edge
// stays below fs/2, V is the gain and R is 1; past it (f = 20 kHz, 12 dB at 6 dB per octave: edge
// at 40 kHz) the low shelf keeps the full gain at 0 Hz through R = g - g' and the high shelf reaches
// only g' = 6 log2(0.5 / l) = 6 log2(2.4) = 7.578206 dB at fs/2.
TEST(EqFilterSection, ShelvesAtBothEnds)
{
    const double reduced = 7.5782064350;
    const struct {
        const char* name;
        int32_t type;
        double f;
        int32_t slope;
        double gain, atZero, atNyquist;
    } cases[] = {
        {"low shelf +9 at 200 Hz", 3, 200.0, 1, 9.0, 9.0, 0.0},
        {"low shelf -6 at 1 kHz, 3 dB/oct", 3, 1000.0, 0, -6.0, -6.0, 0.0},
        {"high shelf +9 at 5 kHz", 4, 5000.0, 2, 9.0, 0.0, 9.0},
        {"high shelf -12 at 2 kHz", 4, 2000.0, 3, -12.0, 0.0, -12.0},
        {"low shelf past fs/2", 3, 20000.0, 1, 12.0, 12.0, 12.0 - reduced},
        {"low shelf past fs/2, cut", 3, 20000.0, 1, -12.0, -12.0, -12.0 + reduced},
        {"high shelf past fs/2", 4, 20000.0, 1, 12.0, 0.0, reduced},
        {"high shelf past fs/2, cut", 4, 20000.0, 1, -12.0, 0.0, -reduced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqBiquad b = Design(c.type, c.f, 0.0, c.slope, c.gain);
        EXPECT_NEAR(GainDb(b, 0.0), c.atZero, 1e-6);
        EXPECT_NEAR(GainDb(b, FS / 2.0), c.atNyquist, 1e-6);
    }
}

// Slope codes other than 1, 2 and 3 are 3 dB per octave; a code with bit 15 set is refused and the
// shelf keeps its previous slope.
TEST(EqFilterSection, ShelfSlopeCodes)
{
    const EqBiquad three = Design(3, 1000.0, 0.0, 0, 12.0);
    ExpectSame(Design(3, 1000.0, 0.0, 4, 12.0), three);
    ExpectSame(Design(3, 1000.0, 0.0, 65536, 12.0), three);
    EXPECT_NE(Design(3, 1000.0, 0.0, 1, 12.0).b0, three.b0);

    EqFilterSection s;
    s.SetSampleRate(FS);
    s.SetType(3);
    s.SetFrequency(1000.0);
    s.SetGainDb(12.0);
    ASSERT_TRUE(s.SetSlope(1));
    EXPECT_FALSE(s.SetSlope(32768));
    EXPECT_EQ(s.Slope(), 1);
    ExpectSame(s.GetCoefficients(), Design(3, 1000.0, 0.0, 1, 12.0));

    // Steeper codes fall faster: the gain an octave above a low shelf's frequency.
    double previous = 0.0;
    for (const int32_t code : {0, 1, 2, 3}) {
        SCOPED_TRACE(code);
        const double g = GainDb(Design(3, 500.0, 0.0, code, 12.0), 2000.0);
        if (code > 0) {
            EXPECT_LT(g, previous);
        }
        previous = g;
    }
}

// Low-pass and high-pass: unity in the pass band, -3.01 dB at the frequency with Butterworth damping,
// nothing at the other end. A high-pass asked at or above fs/2 is designed at 0.48576597 fs.
TEST(EqFilterSection, CutFilters)
{
    const double sqrt2 = 1.4142135623730951;
    const EqBiquad lp = Design(5, 1000.0, sqrt2, 0, 0.0);
    EXPECT_NEAR(GainDb(lp, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(GainDb(lp, 1000.0), -3.0103, 1e-4);
    EXPECT_NEAR(lp.b0 - lp.b1 + lp.b2, 0.0, 1e-15);

    const EqBiquad hp = Design(6, 1000.0, sqrt2, 0, 0.0);
    EXPECT_NEAR(GainDb(hp, FS / 2.0), 0.0, 1e-9);
    EXPECT_NEAR(GainDb(hp, 1000.0), -3.0103, 1e-4);
    EXPECT_NEAR(hp.b0 + hp.b1 + hp.b2, 0.0, 1e-15);

    ExpectSame(Design(6, 30000.0, sqrt2, 0, 0.0), Design(6, 23316.76658768654, sqrt2, 0, 0.0));
    ExpectSame(Design(6, 24000.0, sqrt2, 0, 0.0), Design(6, 23316.76658768654, sqrt2, 0, 0.0));
    EXPECT_NEAR(GainDb(Design(6, 24000.0, sqrt2, 0, 0.0), 23316.766), -3.0103, 1e-3);
}

// A hand-worked vector: 1 / (s^2 + sqrt2 s + 1) at fs / 4, where K = 1 / tan(pi / 4) = 1.
TEST(EqFilterSection, BilinearBiquadQuarterRate)
{
    const double sqrt2 = 1.4142135623730951;
    const EqBiquad c = EqFilterSection::BilinearBiquad(1.0, 0.0, 0.0, 1.0, sqrt2, 1.0, 4.0, 1.0);
    const double den = 2.0 + sqrt2;
    EXPECT_NEAR(c.b0, 1.0 / den, 1e-8);
    EXPECT_NEAR(c.b1, 2.0 / den, 1e-8);
    EXPECT_NEAR(c.b2, 1.0 / den, 1e-8);
    EXPECT_NEAR(c.a1, 0.0, 1e-8);
    EXPECT_NEAR(c.a2, (2.0 - sqrt2) / den, 1e-8);
}

// The cascade kinds at their characteristic points: peaking reaches G at its centre, the
// first-order shelves G at one end and 1 at the other, the cuts unity at their pass end and
// -3.01 dB at the frequency (the fourth-order cut both sections together).
TEST(EqFilterSection, CascadeKinds)
{
    const double f = 2000.0, fn = f / (FS / 2.0), g = 9.0, G = std::pow(10.0, g / 20.0);
    const struct {
        const char* name;
        int32_t kind;
        double freq, expect;
    } cases[] = {
        {"peaking at centre", 2, f, g},
        {"peaking at 0 Hz", 2, 0.0, 0.0},
        {"low shelf at 0 Hz", 3, 0.0, g},
        {"low shelf at fs/2", 3, FS / 2.0, 0.0},
        {"high shelf at 0 Hz", 4, 0.0, 0.0},
        {"high shelf at fs/2", 4, FS / 2.0, g},
        {"low-pass at 0 Hz", 5, 0.0, 0.0},
        {"low-pass at f", 5, f, -3.0103},
        {"high-pass at fs/2", 6, FS / 2.0, 0.0},
        {"high-pass at f", 6, f, -3.0103},
        {"fourth-order low-pass at f", 7, f, -3.0103},
        {"fourth-order high-pass at f", 8, f, -3.0103},
        {"off", 1, f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqBiquad first, second;
        EqFilterSection::Cascade(c.kind, fn, G, 0.7, EqFilterSection::CASCADE_SECOND, first, second);
        EXPECT_NEAR(GainDb(first, c.freq) + GainDb(second, c.freq), c.expect, 1e-4);
    }
}

// Only "second" 5 (or 0 through DesignCascade) gives kinds 7 and 8 their second section.
TEST(EqFilterSection, DesignCascadeSecondSection)
{
    const struct {
        const char* name;
        int32_t kind, second;
        bool secondUnity;
    } cases[] = {
        {"kind 7, band 0", 7, 0, false}, {"kind 7, band 1", 7, 1, true}, {"kind 8, second 5", 8, 5, false},
        {"kind 8, band 4", 8, 4, true},  {"kind 5, band 0", 5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EqFilterSection s;
        s.SetSampleRate(FS);
        s.SetOrder(c.kind);
        s.SetFrequency(1000.0);
        EqBiquad first, second;
        ASSERT_TRUE(s.DesignCascade(c.second, first, second));
        EXPECT_EQ(IsUnity(second), c.secondUnity);
        EXPECT_FALSE(s.IsDirty());
        ExpectSame(s.GetCoefficients(), first);
        // Not dirty: nothing is designed and the outputs stay as they were.
        EqBiquad untouched{2.0, 2.0, 2.0, 2.0, 2.0};
        EXPECT_FALSE(s.DesignCascade(c.second, untouched, untouched));
        EXPECT_EQ(untouched.b0, 2.0);
    }
}

}  // namespace EqFilterSectionTestLocal
