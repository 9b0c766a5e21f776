#pragma once
#include <array>
#include <cstdint>
#include <functional>

class MeterSection;

// The values behind the ten band-gain strips of the multiband editors (bands Lo..Hi of channel A,
// then of channel B), from the editor's group read by id. The editor hands them to its meter
// section. Any thread; no state, except where noted.
class MultibandGainStrip {
public:
    using ParamReader = std::function<int32_t(int32_t id)>;
    static constexpr int32_t STRIP_COUNT = 10;

    // Where a group keeps what the strips read. A band's gain in dB is (value - gainZero) / 10;
    // the ratios follow the DXP half of the table while the dxp parameter is dxpFrom or more.
    struct Layout {
        int32_t bandsA;      // channel A's Lo threshold, gain, ratio; five ids a band, B 25 above
        int32_t trims[2];
        int32_t dxp;
        int32_t dxpFrom;
        int32_t gainZero;
    };
    static constexpr Layout IOLITE_LAYOUT{14, {105, 106}, 122, 1, 0};

    // Each strip's offset value in eighths of a dB: the channel's level trim plus the band's
    // static gain (IoliteFiveBandGain). Modes 0, 4 and 5 copy channel A to channel B.
    static std::array<int16_t, STRIP_COUNT> OffsetValues(const ParamReader& read,
                                                         const Layout& layout = IOLITE_LAYOUT);
    // Whether each strip's bar is on: off for a band whose crossover is "Off".
    static std::array<bool, STRIP_COUNT> BarsOn(const ParamReader& read);
    // The editor's band-gain section shows the offsets and bars of the group read by id. UI thread.
    static void ShowOffsets(MeterSection& section, const ParamReader& read, const Layout& layout = IOLITE_LAYOUT);
    static void ShowBars(MeterSection& section, const ParamReader& read);
    // The title by the channel mode; null leaves the title as it is. `monoLetters`: modes 3 to 5
    // letter the channels "L" and "R".
    static const char* Title(int32_t channelMode, bool monoLetters = false);
};
