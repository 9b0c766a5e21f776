/*
 * Turns one band's settings into biquad coefficients. The setters store values and raise a dirty
 * flag; GetCoefficients then runs Design, which picks a formula by type and caches its result.
 * DesignCascade is a second route that reads the order as a cascade kind and can deliver two
 * sections. Both routes share the flag and the cached coefficients, so whichever runs first after
 * a change clears the flag for the other. The sample rate has to be set before a design, since the
 * formulas divide by it.
 */
#include "device/eq/EqFilterSection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI_SQUARED = 9.869604401089358;
constexpr double TWO_PI = 6.283185307179586;
// The angular factor's 2 pi and the bilinear prewarp's pi are the short values the curves were
// always drawn with; the difference stays far below what a curve can show.
constexpr double TWO_PI_SHORT = 6.2831853071796;
constexpr double PI_SHORT = 3.14159265;
constexpr double LN2 = 0.6931471805599453;
constexpr double SQRT2 = 1.4142135623730951;
// A bell at or above fs / 2 is designed at 0.998 pi; (w0^2 - pi^2)^2 there.
constexpr double NYQUIST_W0 = 3.1353094682826135;
constexpr double NYQUIST_U = 0.0015554299241764633;
constexpr double BELL_OCTAVE_LIMIT = 2.827433388230814;   // 0.9 pi
// Dampings of the two sections of a fourth-order Butterworth response.
constexpr double DAMPING_4_FIRST = 0.7653668647301795;
constexpr double DAMPING_4_SECOND = 1.847759065022573;

constexpr EqBiquad UNITY{};

// The double zero sits at z = -1. At z = 1 the numerator sums to 4 b0, hence the division by 4.
EqBiquad LowPassFromPoles(double a1, double a2)
{
    const double b0 = (1.0 + a1 + a2) / 4.0;   // unity at 0 Hz
    return {b0, 2.0 * b0, b0, a1, a2};
}

// The mirror case: the zeros sit at z = 1, and at z = -1 the numerator sums to 4 b0.
EqBiquad HighPassFromPoles(double a1, double a2)
{
    const double b0 = (1.0 - a1 + a2) / 4.0;   // unity at fs / 2
    return {b0, -2.0 * b0, b0, a1, a2};
}

}  // namespace

bool EqFilterSection::SetSampleRate(double fs)
{
    // Written as a negation so that NaN is rejected along with zero and negative rates.
    if (!(fs > 0.0))
        return false;
    m_sampleRate = fs;
    // Only DesignBellOctave uses this cached factor; the other designs divide by the sample rate
    // themselves.
    m_angularFactor = TWO_PI_SHORT / fs;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetType(int32_t type)
{
    if (type > TYPE_LAST)
        return false;
    m_type = type;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetOrder(int32_t order)
{
    if (order < 1 || order > 8)
        return false;
    m_order = order;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetFrequency(double f)
{
    if (f < 0.0)
        return false;
    m_frequency = f;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetWidth(double width)
{
    if (width < 0.0)
        return false;
    m_width = width;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetSlope(int32_t code)
{
    // Only this bit is tested. DesignShelf treats codes other than 1 to 3 as its 3 dB per octave
    // case.
    if (code & SLOPE_INVALID_BIT)
        return false;
    m_slope = code;
    m_dirty = 1;
    return true;
}

bool EqFilterSection::SetGainDb(double gain)
{
    m_gain = gain;
    m_dirty = 1;
    return true;
}

EqBiquad EqFilterSection::GetCoefficients()
{
    if (m_dirty) {
        Design();
        // Cleared whatever Design returned: an unknown type has already stored unity, so a retry
        // would change nothing.
        m_dirty = 0;
    }
    return m_coefficients;
}

void EqFilterSection::GetCoefficients(double& b0, double& b1, double& b2, double& a1, double& a2)
{
    const EqBiquad c = GetCoefficients();
    b0 = c.b0;
    b1 = c.b1;
    b2 = c.b2;
    a1 = c.a1;
    a2 = c.a2;
}

bool EqFilterSection::Design()
{
    const double fs = m_sampleRate;
    const double f = m_frequency;
    switch (m_type) {
    case TYPE_UNITY:
        m_coefficients = UNITY;
        return true;
    case TYPE_BELL_NYQUIST:
        // At 0 dB G and GB2 are both 1, which makes F zero in DesignBellNyquist and its divisions
        // NaN. Unity is the exact answer there.
        m_coefficients = m_gain == 0.0 ? UNITY : DesignBellNyquist();
        return true;
    case TYPE_BELL_OCTAVE:
        m_coefficients = m_gain == 0.0 ? UNITY : DesignBellOctave();
        return true;
    case TYPE_LOW_SHELF:
    case TYPE_HIGH_SHELF:
        m_coefficients = m_gain == 0.0 ? UNITY : DesignShelf(m_type == TYPE_LOW_SHELF);
        return true;
    case TYPE_LOW_PASS:
        // The width serves as the damping of 1 / (1 + width s + s^2). Above 0.45 fs, 21600 Hz at
        // 48 kHz, the band is drawn flat.
        m_coefficients = f > 0.45 * fs ? UNITY : BilinearBiquad(1.0, 0.0, 0.0, 1.0, m_width, 1.0, fs, f);
        return true;
    case TYPE_HIGH_PASS: {
        // At fs / 2 the prewarp tangent has its pole, and beyond it the sign flips and the poles
        // would leave the unit circle. Such frequencies are therefore held just below, at about
        // 23317 Hz for 48 kHz.
        const double f0 = static_cast<float>(f < fs / 2.0 ? f : 0.48576597057680293 * fs);
        m_coefficients = BilinearBiquad(0.0, 0.0, 1.0, 1.0, m_width, 1.0, fs, f0);
        return true;
    }
    // Only a negative type gets here, because SetType refuses those above TYPE_LAST.
    default:
        m_coefficients = UNITY;
        return false;
    }
}

// Orfanidis' digital parametric equaliser with reference gain 1 and bandwidth gain sqrt(G).
EqBiquad EqFilterSection::DesignBellNyquist() const
{
    const double g = m_gain;
    double G = std::pow(10.0, g / 20.0);
    double GB2 = G;   // the bandwidth gain squared
    double W = m_width;
    double w0 = TWO_PI * m_frequency / m_sampleRate;
    // The octave width becomes a linear one, w0 (2^(W/2) - 2^(-W/2)). One octave gives 0.707 w0.
    const double dw = 2.0 * w0 * std::sinh(LN2 * W / 2.0);

    double F = std::fabs(G * G - GB2);
    double G00 = std::fabs(G * G - 1.0);
    double F00 = std::fabs(GB2 - 1.0);
    const double u = (w0 * w0 - PI_SQUARED) * (w0 * w0 - PI_SQUARED);
    const double spread = PI_SQUARED * dw * dw / F;
    // G1 is the gain the curve is made to have at fs / 2, so that a bell near the top is not
    // squeezed to 0 dB there.
    double G1 = std::sqrt((u + G * G * F00 * spread) / (u + F00 * spread));

    // A centre at or past fs / 2 cannot be realised. The visible skirt is redrawn as a bell just
    // below fs / 2 whose peak is the old G1, with the width scaled by the ratio of the dB gains: a
    // 12 dB bell reaching 6 dB at fs / 2 gets half its width. The gain differences and G1 must
    // then be recomputed from the new peak.
    if (m_frequency / m_sampleRate >= 0.5) {
        W = W * 20.0 * std::log10(G1) / g;
        G = G1;
        GB2 = G1;
        F = std::fabs(G * G - GB2);
        G00 = std::fabs(G * G - 1.0);
        F00 = std::fabs(GB2 - 1.0);
        const double s = PI_SQUARED * dw * dw / F;
        G1 = std::sqrt((NYQUIST_U + G * G * F00 * s) / (NYQUIST_U + F00 * s));
        w0 = NYQUIST_W0;
    }

    const double G11 = std::fabs(G * G - G1 * G1);
    const double F11 = std::fabs(GB2 - G1 * G1);
    const double G01 = std::fabs(G * G - G1);
    const double F01 = std::fabs(GB2 - G1);
    const double t0 = std::tan(w0 / 2.0);
    const double W2 = t0 * t0 * std::sqrt(G11 / G00);

    // The lower edge lies W / 2 octaves below the centre; the upper edge follows from the product
    // of the half-angle tangents, not from a second octave step.
    const double w1 = w0 * std::pow(2.0, -W / 2.0);
    const double w2 = 2.0 * std::atan(t0 * t0 * std::sqrt(G11 * F00 / (G00 * F11)) / std::tan(w1 / 2.0));
    const double DW = (1.0 + std::sqrt(F00 / F11) * W2) * std::tan((w2 - w1) / 2.0);

    const double C = F11 * DW * DW - 2.0 * W2 * (F01 - std::sqrt(F00 * F11));
    const double D = 2.0 * W2 * (G01 - std::sqrt(G00 * G11));
    const double A = std::sqrt((C + D) / F);
    const double B = std::sqrt((G * G * C + GB2 * D) / F);

    // N scales the leading denominator coefficient to 1. At 0 Hz both sums are 4 N W2, so the gain
    // is 1; at fs / 2 they are 4 N G1 and 4 N, so it is G1.
    const double N = 1.0 / (1.0 + W2 + A);
    return {N * (G1 + W2 + B), -2.0 * N * (G1 - W2), N * (G1 + W2 - B), -2.0 * N * (1.0 - W2), N * (1.0 + W2 - A)};
}

EqBiquad EqFilterSection::DesignBellOctave() const
{
    // Below -140 dB the bell becomes a true notch with zero gain at its centre.
    const double G = m_gain < -140.0 ? 0.0 : std::pow(10.0, m_gain / 20.0);
    const double w0 = m_frequency * m_angularFactor;
    if (w0 > BELL_OCTAVE_LIMIT)
        return UNITY;
    // The floor takes over below about -6 dB and keeps the division by A finite when G is 0.
    const double A = std::max(std::sqrt(G), 0.707);
    const double sw = std::sin(w0);
    double X = w0 / sw;
    // X stretches the width to offset the bilinear warping. For boosts above about 6 dB it is
    // capped so that alpha stays at or below 2.99 / (G - 1.99), which keeps b0 below 3.99. At 12
    // dB, G is 3.98 and alpha is at most about 1.5.
    if (A * A > 1.99)
        X = std::min(X, (2.0 / (LN2 * m_width)) * std::asinh(2.99 * A / (sw * (A * A - 1.99))));
    const double alpha = sw * std::sinh(LN2 * m_width / 2.0 * X) / A;
    const double N = 1.0 / (1.0 + alpha);
    const double b1 = -2.0 * N * std::cos(w0);
    return {N * (1.0 + alpha * G), b1, N * (1.0 - alpha * G), b1, N * (1.0 - alpha)};
}

EqBiquad EqFilterSection::DesignShelf(bool low) const
{
    double slope = 3.0, q = 1.33;
    switch (m_slope) {
    case 1:
        slope = 6.0, q = 1.0;
        break;
    case 2:
        slope = 9.0, q = 0.707;
        break;
    case 3:
        slope = 12.0, q = 0.5;
        break;
    default:
        break;
    }
    const double g = m_gain;
    double d = m_frequency / m_sampleRate;
    // The shelf needs |g| / slope octaves, half on each side of its frequency. 12 dB at 6 dB per
    // octave spans two octaves, so the ratio is 2.
    const double ratio = std::pow(2.0, std::fabs(g) / (2.0 * slope));
    double lower = d / ratio;
    // Kept under 0.5 so that the logarithm of 0.5 / lower below stays positive.
    if (lower >= 0.5)
        lower = 0.499;
    const double upper = d * ratio;
    double used = g;
    double R = 1.0;
    if (upper > 0.5) {
        // The shelf's upper edge would pass fs / 2: it is moved down and its gain reduced; the low
        // shelf keeps the rest as a flat factor.
        d = std::sqrt(0.5 * lower);
        // Example: 12 dB at slope 6 and d = 0.4 has its lower edge at 0.2 and its upper at 0.8.
        // The centre moves to sqrt(0.1) = 0.316 and 7.93 dB remain; a low shelf carries the other
        // 4.07 dB in R.
        used = slope * std::log2(0.5 / lower);
        if (g <= 0.0)
            used = -used;
        if (low)
            R = std::pow(10.0, (g - used) / 20.0);
    }
    const double V = std::pow(10.0, used / 20.0);
    const double V4 = std::pow(V, 0.25);
    const double sqrtV = std::sqrt(V);
    const double T = std::tan(PI * d);
    if (low) {
        const double K = V4 / T;
        const double K2 = K * K;
        const double alpha = K * q * (1.0 / V4 + V4);
        const double N = 1.0 / (K2 + 1.0 + alpha);
        // The gain is R V, the full g, at 0 Hz and R at fs / 2.
        return {N * R * (K2 + alpha * sqrtV + V), -2.0 * N * R * (K2 - V), N * R * (K2 + V - alpha * sqrtV),
                -2.0 * N * (K2 - 1.0), N * (K2 + 1.0 - alpha)};
    }
    const double K = 1.0 / (T * V4);
    const double K2 = K * K;
    const double alpha = K * q * (V4 + 1.0 / V4);
    const double N = 1.0 / (K2 + 1.0 + alpha);
    // The gain is 1 at 0 Hz and V at fs / 2.
    return {N * (K2 * V + 1.0 + alpha * sqrtV), -2.0 * N * (K2 * V - 1.0), N * (K2 * V + 1.0 - alpha * sqrtV),
            -2.0 * N * (K2 - 1.0), N * (K2 + 1.0 - alpha)};
}

EqBiquad EqFilterSection::BilinearBiquad(double a, double b, double c, double d, double e, double f, double fs,
                                         double f0)
{
    // Substitutes s = K (1 - z^-1) / (1 + z^-1), which puts s = j exactly at f0. At f0 = fs / 4, K
    // is 1.
    const double K = 1.0 / std::tan(PI_SHORT * f0 / fs);
    const double K2 = K * K;
    const double den = d + e * K + f * K2;
    return {(a + b * K + c * K2) / den, 2.0 * (a - c * K2) / den, (a - b * K + c * K2) / den,
            2.0 * (d - f * K2) / den, (d - e * K + f * K2) / den};
}

bool EqFilterSection::DesignCascade(int32_t second, EqBiquad& first, EqBiquad& secondSection)
{
    if (!m_dirty)
        return false;
    Cascade(m_order, m_frequency / (m_sampleRate / 2.0), std::pow(10.0, m_gain / 20.0), m_width,
            second == 0 ? CASCADE_SECOND : second, first, secondSection);
    // Only the first section is cached, so a following GetCoefficients returns it without
    // designing by type.
    m_coefficients = first;
    m_dirty = 0;
    return true;
}

void EqFilterSection::Cascade(int32_t kind, double normalised, double gain, double width, int32_t second,
                              EqBiquad& first, EqBiquad& secondSection)
{
    // Kinds that fill one section or none leave unity in the rest, so a caller can multiply both
    // responses regardless.
    first = UNITY;
    secondSection = UNITY;
    const double w0 = PI * normalised;
    // For a cut the gain also moves the pole, which makes a cut the mirror image of the equal
    // boost. At gain 1, h is 0 and numerator and denominator coincide.
    const double m = std::min(gain, 1.0);
    const double h = (gain - 1.0) / 2.0;
    switch (kind) {
    case KIND_PEAKING: {
        // Allpass-based (Regalia-Mitra); widths that ask for more than half the band are eased towards it.
        double B = normalised / width;
        // The width acts as a Q here. B = 1 eases to about 0.543, and the limit of 1 keeps the
        // tangent below from passing its pole.
        if (B > 0.5)
            B = (std::tanh(LN2 * (B - 0.5) * 0.25) + 1.0) / 2.0;
        const double L = std::tan(PI * B / 2.0);
        const double a = (m - L) / (m + L);
        const double d = -std::cos(w0) * (1.0 + a);
        first = {1.0 + h * (1.0 - a), d, a + h * (a - 1.0), d, a};
        break;
    }
    case KIND_LOW_SHELF_1: {
        const double t = std::tan(w0 / 2.0);
        const double a = (t - m) / (t + m);
        first = {1.0 + h * (1.0 + a), a + h * (1.0 + a), 0.0, a, 0.0};
        break;
    }
    case KIND_HIGH_SHELF_1: {
        const double t = std::tan(w0 / 2.0);
        const double a = (m * t - 1.0) / (m * t + 1.0);
        first = {1.0 + h * (1.0 - a), a + h * (a - 1.0), 0.0, a, 0.0};
        break;
    }
    case KIND_LOW_PASS_2:
    case KIND_HIGH_PASS_2: {
        const double s = std::sin(w0);
        // Both kinds share these Butterworth poles; only the zeros differ.
        const double a1 = -4.0 * std::cos(w0) / (2.0 + SQRT2 * s);
        const double a2 = (2.0 - SQRT2 * s) / (2.0 + SQRT2 * s);
        first = kind == KIND_LOW_PASS_2 ? LowPassFromPoles(a1, a2) : HighPassFromPoles(a1, a2);
        break;
    }
    case KIND_LOW_PASS_4:
    case KIND_HIGH_PASS_4: {
        const bool lowPass = kind == KIND_LOW_PASS_4;
        // Builds one second-order section with damping z. Two sections with the two dampings
        // multiply to the fourth-order response.
        auto section = [&](double z) {
            if (lowPass) {
                const double K = 1.0 / std::tan(w0 / 2.0);
                const double N = 1.0 / (K * K + z * K + 1.0);
                return LowPassFromPoles(N * (2.0 - 2.0 * K * K), N * (K * K - z * K + 1.0));
            }
            const double T = std::tan(w0 / 2.0);
            const double N = 1.0 / (T * T + z * T + 1.0);
            return HighPassFromPoles(N * (2.0 * T * T - 2.0), N * (T * T - z * T + 1.0));
        };
        first = section(DAMPING_4_FIRST);
        if (second == CASCADE_SECOND)
            secondSection = section(DAMPING_4_SECOND);
        break;
    }
    default:   // kind 1 (off) and anything unknown
        break;
    }
}
