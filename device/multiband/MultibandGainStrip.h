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

    // Each strip's offset value in eighths of a dB: the channel's level trim plus the band's
    // static gain (IoliteFiveBandGain). Modes 0, 4 and 5 copy channel A to channel B.
    static std::array<int16_t, STRIP_COUNT> OffsetValues(const ParamReader& read);
    // Whether each strip's bar is on: off for a band whose crossover is "Off".
    static std::array<bool, STRIP_COUNT> BarsOn(const ParamReader& read);
    // The editor's band-gain section shows the offsets and bars of the group read by id. UI thread.
    static void ShowOffsets(MeterSection& section, const ParamReader& read);
    static void ShowBars(MeterSection& section, const ParamReader& read);
    // The title by the channel mode; null leaves the title as it is.
    static const char* Title(int32_t channelMode);
};
