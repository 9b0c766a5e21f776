#pragma once
#include <complex>
#include <cstdint>

// The five coefficients of one digital second-order section,
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct EqBiquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    // H at z = e^(jw), given z^-1 and z^-2. The division is written out: the library's complex
    // division guards against overflows no biquad on the unit circle can reach, at many times the cost.
    std::complex<double> At(std::complex<double> z1, std::complex<double> z2) const
    {
        const std::complex<double> n = b0 + b1 * z1 + b2 * z2;
        const std::complex<double> d = 1.0 + a1 * z1 + a2 * z2;
        const double scale = 1.0 / (d.real() * d.real() + d.imag() * d.imag());
        return {(n.real() * d.real() + n.imag() * d.imag()) * scale,
                (n.imag() * d.real() - n.real() * d.imag()) * scale};
    }
};

// One filter band designed as a biquad from its type, frequency, width, slope and gain, or, for
// the fine curve, by the cascade designer from its order (the cascade kind). Setters check their
// value and mark the section for design; a rejected value changes nothing. UI thread only.
class EqFilterSection {
public:
    enum Type : int32_t {
        TYPE_UNITY = 0,
        TYPE_BELL_NYQUIST = 1,   // bell with a prescribed gain at fs / 2
        TYPE_BELL_OCTAVE = 2,    // bell with an octave bandwidth
        TYPE_LOW_SHELF = 3,
        TYPE_HIGH_SHELF = 4,
        TYPE_LOW_PASS = 5,
        TYPE_HIGH_PASS = 6,
        TYPE_LAST = TYPE_HIGH_PASS,
    };
    enum Kind : int32_t {
        KIND_OFF = 1,
        KIND_PEAKING = 2,
        KIND_LOW_SHELF_1 = 3,
        KIND_HIGH_SHELF_1 = 4,
        KIND_LOW_PASS_2 = 5,
        KIND_HIGH_PASS_2 = 6,
        KIND_LOW_PASS_4 = 7,    // fourth order only where the second section is asked for
        KIND_HIGH_PASS_4 = 8,
    };
    static constexpr int32_t SLOPE_INVALID_BIT = 0x8000;
    // "second" of DesignCascade: this value (or 0) adds the second section of kinds 7 and 8.
    static constexpr int32_t CASCADE_SECOND = 5;

    bool SetSampleRate(double fs);
    bool SetType(int32_t type);
    bool SetOrder(int32_t order);
    bool SetFrequency(double f);
    bool SetWidth(double width);
    bool SetSlope(int32_t code);
    bool SetGainDb(double gain);

    // Designs by type into the coefficients; false (and unity) for an unknown type.
    bool Design();
    // Designs first when the section is dirty.
    EqBiquad GetCoefficients();
    void GetCoefficients(double& b0, double& b1, double& b2, double& a1, double& a2);
    // Runs the cascade designer when the section is dirty; false (outputs untouched) when it is not.
    bool DesignCascade(int32_t second, EqBiquad& first, EqBiquad& secondSection);

    // The bilinear transform of (a + b s + c s^2) / (d + e s + f s^2) at f0, prewarped with the
    // short value of pi the curves have always used.
    static EqBiquad BilinearBiquad(double a, double b, double c, double d, double e, double f, double fs,
                                   double f0);
    // The cascade designer: kind, frequency normalised to fs / 2, linear gain, width, and "second"
    // (5 gives kinds 7 and 8 their second section).
    static void Cascade(int32_t kind, double normalised, double gain, double width, int32_t second, EqBiquad& first,
                        EqBiquad& secondSection);

    bool IsDirty() const { return m_dirty != 0; }
    double SampleRate() const { return m_sampleRate; }
    int32_t GetType() const { return m_type; }
    int32_t GetOrder() const { return m_order; }
    double Frequency() const { return m_frequency; }
    double Width() const { return m_width; }
    int32_t Slope() const { return m_slope; }
    double GainDb() const { return m_gain; }

private:
    EqBiquad DesignBellNyquist() const;
    EqBiquad DesignBellOctave() const;
    EqBiquad DesignShelf(bool low) const;

    int32_t m_dirty = 1;
    double m_sampleRate = 0.0;
    double m_angularFactor = 0.0;   // 2 pi / sample rate
    int32_t m_type = TYPE_UNITY;
    int32_t m_order = 1;
    double m_frequency = 0.0;
    double m_width = 0.0;
    int32_t m_slope = 0;
    double m_gain = 0.0;
    EqBiquad m_coefficients{0.0, 0.0, 0.0, 0.0, 0.0};
};
