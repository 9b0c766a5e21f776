#pragma once
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The shape the Sodalite and Sunstone early-reflection generators share: 24 taps of six parameters
// each after the generator's own global rows, and the row builders of the taps.
struct EarlyReflection {
    static constexpr int TAPS = 24;
    static constexpr int TAP_PARAMS = 6;
    static constexpr int TAP_ROWS = TAPS * TAP_PARAMS;
    // A tap's parameters, in the order of its six ids.
    enum TapParam : int32_t { DELAY = 0, LEVEL = 1, PAN = 2, SHADE = 3, FEEDBACK = 4, PHASE = 5 };
    // The globals both generators have at the same ids.
    enum Global : int32_t {
        DELAY_MULTIPLIER = 0, SHADE_OFFSET = 1, FB_OFFSET = 2, DRY_LEVEL = 3, WET_LEVEL = 4, IN_LEVEL = 5,
        OUTPUT_FORMAT = 6, DIFFUSION = 7,
    };
    // The shade EQ, in id order from its first id: Lo Freq .. Hi Gain, then Apply.
    enum ShadeEq : int32_t {
        LO_FREQ = 0, LO_SHELVE = 1, LO_GAIN = 2, MID_FREQ = 3, MID_Q = 4, MID_GAIN = 5, HI_FREQ = 6, HI_SHELVE = 7,
        HI_GAIN = 8, APPLY = 9, SHADE_EQ_IDS = 10,
    };
    static constexpr int32_t DELAY_MAX = 4095;
    static constexpr int32_t LEVEL_OFF = -61;   // a tap at this level is off
    static constexpr int32_t SHADE_MAX = 30;
    static constexpr int32_t FEEDBACK_MAX = 30;
    static constexpr int32_t MULTIPLIER_UNITY = 100;

    // The id of tap `tap` (0..23)'s parameter `p` for taps from `firstTap`.
    static constexpr int32_t TapId(int32_t firstTap, int32_t tap, int32_t p) { return firstTap + TAP_PARAMS * tap + p; }
};

constexpr const char* const kEarlyDiffusionNames[] = {"Off", "Normal", "Metal", "Smooth"};
constexpr const char* const kEarlyShelveNames[] = {"3 dB", "6 dB", "9 dB"};
constexpr const char* const kEarlyMidQNames[] = {"0.1 oct", "0.12 oct", "0.16 oct", "0.2 oct", "0.25 oct",
                                                 "0.32 oct", "0.4 oct", "0.5 oct", "0.63 oct", "0.8 oct",
                                                 "1.0 oct", "1.25 oct", "1.6 oct", "2.0 oct", "2.5 oct",
                                                 "3.2 oct"};
constexpr const char* const kEarlyPhaseNames[] = {"0\u00B0", "180\u00B0"};

// "Delay 1" .. "Phase 24", by tap and parameter.
struct EarlyTapNames {
    char text[EarlyReflection::TAP_ROWS][12]{};
};

constexpr EarlyTapNames MakeEarlyTapNames()
{
    constexpr const char* words[EarlyReflection::TAP_PARAMS] = {"Delay", "Level", "Pan", "Shade", "Feedback", "Phase"};
    EarlyTapNames names;
    for (int tap = 0; tap < EarlyReflection::TAPS; ++tap) {
        for (int p = 0; p < EarlyReflection::TAP_PARAMS; ++p) {
            char* out = names.text[tap * EarlyReflection::TAP_PARAMS + p];
            int n = 0;
            for (const char* w = words[p]; *w; ++w)
                out[n++] = *w;
            out[n++] = ' ';
            const int number = tap + 1;
            if (number >= 10)
                out[n++] = static_cast<char>('0' + number / 10);
            out[n++] = static_cast<char>('0' + number % 10);
        }
    }
    return names;
}
inline constexpr EarlyTapNames kEarlyTapNames = MakeEarlyTapNames();

// The 144 tap rows from `firstTap`, pans over -panMax..panMax. The delay, level, pan, shade and
// feedback texts are the group's own rules.
constexpr std::array<ParamRow, EarlyReflection::TAP_ROWS> EarlyTapRows(int32_t firstTap, int32_t panMax)
{
    std::array<ParamRow, EarlyReflection::TAP_ROWS> rows{};
    for (int32_t i = 0; i < EarlyReflection::TAP_ROWS; ++i) {
        const int32_t id = firstTap + i;
        const char* name = kEarlyTapNames.text[i];
        switch (i % EarlyReflection::TAP_PARAMS) {
        case EarlyReflection::DELAY: rows[static_cast<size_t>(i)] = Row(id, name, 0, EarlyReflection::DELAY_MAX); break;
        case EarlyReflection::LEVEL: rows[static_cast<size_t>(i)] = Row(id, name, EarlyReflection::LEVEL_OFF, 0); break;
        case EarlyReflection::PAN: rows[static_cast<size_t>(i)] = Row(id, name, -panMax, panMax); break;
        case EarlyReflection::SHADE: rows[static_cast<size_t>(i)] = Row(id, name, 0, EarlyReflection::SHADE_MAX); break;
        case EarlyReflection::FEEDBACK:
            rows[static_cast<size_t>(i)] = Row(id, name, 0, EarlyReflection::FEEDBACK_MAX);
            break;
        default: rows[static_cast<size_t>(i)] = Row(id, name, 0, 1).Names(kEarlyPhaseNames); break;
        }
    }
    return rows;
}

// The shade EQ's rows from `first` (Lo Freq) to Apply.
constexpr std::array<ParamRow, EarlyReflection::SHADE_EQ_IDS> EarlyShadeEqRows(int32_t first)
{
    using E = EarlyReflection;
    return {{
        Row(first + E::LO_FREQ, "Lo Freq", 0, 112, FORMAT_FREQ),
        Row(first + E::LO_SHELVE, "Lo Shelve", 0, 2).Names(kEarlyShelveNames).Continuous(),
        Row(first + E::LO_GAIN, "Lo Gain", -60, 0, FORMAT_HALF_DB),
        Row(first + E::MID_FREQ, "Mid Freq", 0, 240, FORMAT_FREQ),
        Row(first + E::MID_Q, "Mid Q", 0, 15).Names(kEarlyMidQNames).Continuous(),
        Row(first + E::MID_GAIN, "Mid Gain", -60, 0, FORMAT_HALF_DB),
        Row(first + E::HI_FREQ, "Hi Freq", 128, 240, FORMAT_FREQ),
        Row(first + E::HI_SHELVE, "Hi Shelve", 0, 2).Names(kEarlyShelveNames).Continuous(),
        Row(first + E::HI_GAIN, "Hi Gain", -60, 0, FORMAT_HALF_DB),
        Row(first + E::APPLY, "Apply", 0, 1),
    }};
}

// The globals both generators open with, ids 0 to 5, and Diffusion (7).
constexpr std::array<ParamRow, 6> kEarlyLevelRows = {{
    Row(EarlyReflection::DELAY_MULTIPLIER, "Delay Multiplier", 50, 200, FORMAT_TIMES_HUNDREDTHS),
    Row(EarlyReflection::SHADE_OFFSET, "Shade", -30, 30).Short("Shade Offset"),
    Row(EarlyReflection::FB_OFFSET, "Feedback", -30, 30).Short("FB Offset"),
    Row(EarlyReflection::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(EarlyReflection::WET_LEVEL, "Wet Level", -100, 0, FORMAT_GAIN_DB),
    Row(EarlyReflection::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
}};
constexpr ParamRow kEarlyDiffusionRow = Row(EarlyReflection::DIFFUSION, "Diffusion", 0, 3).Names(kEarlyDiffusionNames);

// A generator's whole table: the shared levels (ids 0 to 5), its own rows from id 6 up to the shade
// EQ, the shade EQ from `shadeEq` and the 24 taps after it.
template <size_t N>
constexpr std::array<ParamRow, N> EarlyRows(std::span<const ParamRow> own, int32_t shadeEq, int32_t panMax)
{
    std::array<ParamRow, N> rows{};
    size_t n = 0;
    for (const ParamRow& row : kEarlyLevelRows)
        rows[n++] = row;
    for (const ParamRow& row : own)
        rows[n++] = row;
    for (const ParamRow& row : EarlyShadeEqRows(shadeEq))
        rows[n++] = row;
    for (const ParamRow& row : EarlyTapRows(shadeEq + EarlyReflection::SHADE_EQ_IDS, panMax))
        rows[n++] = row;
    return rows;
}
