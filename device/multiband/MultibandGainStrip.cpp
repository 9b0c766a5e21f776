/*
 * Turns an editor's multiband parameters, read by id, into an offset and an on/off state for ten
 * meter strips, 0 to 4 for channel A and 5 to 9 for channel B. Two thin calls push the finished
 * arrays into a meter section strip by strip. Nothing is remembered between calls, so the strips
 * follow a parameter change only when the caller pushes them again.
 */
#include "device/multiband/MultibandGainStrip.h"

#include "device/meters/MeterSection.h"
#include "device/multiband/IoliteFiveBandGain.h"
#include "device/multiband/MultibandLabels.h"

namespace {

constexpr int32_t P_CHANNEL_MODE = 2;
constexpr int32_t P_CROSSOVER_LO = 5;
constexpr int32_t CHANNEL_B_SHIFT = 25;
constexpr int32_t LAST_RATIO = IOLITE_FIVE_BAND_GAIN_ROWS - 1;

int32_t BandGain(const MultibandGainStrip::ParamReader& read, int32_t first, bool dxp, int32_t gainZero)
{
    const int32_t t = read(first);
    const int32_t g = read(first + 1) - gainZero;
    const int32_t r = read(first + 2);
    if (r > LAST_RATIO)
        return 0;
    // Negative ratio values are refused inside IoliteFiveBandGain the same way.
    return static_cast<int32_t>(IoliteFiveBandGain(static_cast<float>(g) / 10.0f,
                                                   static_cast<float>(t) * 0.5f - 25.0f, r, dxp ? 1 : 0));
}

}  // namespace

std::array<int16_t, MultibandGainStrip::STRIP_COUNT> MultibandGainStrip::OffsetValues(const ParamReader& read, const Layout& layout)
{
    std::array<int16_t, STRIP_COUNT> out{};
    if (!read)
        return out;
    const int32_t m = MultibandLabels::HeldMode(read(P_CHANNEL_MODE));
    const bool copyA = m == 0 || m == 4 || m == 5;
    // Multiplying before dividing keeps the fraction: a trim of -15 (-1.5 dB) gives -120 / 10 =
    // -12 eighths, and 7 gives 56 / 10 = 5.
    const int32_t tA = 8 * read(layout.trims[0]) / 10;   // 0.1 dB to eighths, toward zero
    const int32_t tB = m != 0 ? 8 * read(layout.trims[1]) / 10 : 0;
    const bool dxp = read(layout.dxp) >= layout.dxpFrom;
    for (int32_t n = 0; n < 5; ++n) {
        const int32_t first = layout.bandsA + 5 * n;
        out[static_cast<size_t>(n)] = static_cast<int16_t>(tA + BandGain(read, first, dxp, layout.gainZero));
        // A copied strip takes A's finished value, trim included, so B's own trim and band
        // parameters have no effect in modes 0, 4 and 5.
        out[static_cast<size_t>(5 + n)] =
            copyA ? out[static_cast<size_t>(n)]
                  : static_cast<int16_t>(tB + BandGain(read, first + CHANNEL_B_SHIFT, dxp, layout.gainZero));
    }
    return out;
}

std::array<bool, MultibandGainStrip::STRIP_COUNT> MultibandGainStrip::BarsOn(const ParamReader& read)
{
    std::array<bool, STRIP_COUNT> out{};
    out.fill(true);
    if (!read)
        return out;
    // The two lower crossovers are off at 0 and the two upper ones at 30; the middle band has no
    // crossover of its own and stays on.
    const bool band[5] = {read(P_CROSSOVER_LO) != 0, read(P_CROSSOVER_LO + 1) != 0, true,
                          read(P_CROSSOVER_LO + 2) != 30, read(P_CROSSOVER_LO + 3) != 30};
    for (int32_t n = 0; n < 5; ++n)
        out[static_cast<size_t>(n)] = out[static_cast<size_t>(5 + n)] = band[n];
    return out;
}

const char* MultibandGainStrip::Title(int32_t channelMode, bool monoLetters)
{
    switch (channelMode) {
    case 0: return "L    5 Band Gain    R";
    case 2: return "M    5 Band Gain    S";
    case 3:
    case 4:
    case 5: return monoLetters ? "L    5 Band Gain    R" : "A    5 Band Gain    B";
    case 1: return "A    5 Band Gain    B";
    default: return nullptr;
    }
}

void MultibandGainStrip::ShowOffsets(MeterSection& section, const ParamReader& read, const Layout& layout)
{
    const auto values = OffsetValues(read, layout);
    for (int32_t n = 0; n < STRIP_COUNT; ++n)
        section.SetMeterOffset(n, values[static_cast<size_t>(n)]);
}

void MultibandGainStrip::ShowBars(MeterSection& section, const ParamReader& read)
{
    const auto on = BarsOn(read);
    for (int32_t n = 0; n < STRIP_COUNT; ++n)
        section.SetMeterBarOn(n, on[static_cast<size_t>(n)]);
}
