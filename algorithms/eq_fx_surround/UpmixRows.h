#pragma once
#include "device/eq/EqFilterNames.h"
#include "device/params/ParamRow.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

// The rows the up-mixers Dolomite and Emerald share: Dolomite's ids 0..30 stand at the same ids in
// both, everything from Dolomite's 31 on stands `shift` higher in Emerald (UpmixIds::EMERALD_SHIFT).
struct UpmixIds {
    // Dolomite's ids; Emerald adds its shift to those from CENTER_EQ_BYPASS on.
    enum Id : int32_t {
        INPUT_TRIM_L = 0, INPUT_TRIM_R = 1, OUTPUT_LEVEL_FIRST = 2, FADER = 8, LR_PROCESSING = 9, LFE_CUT_FREQ = 10,
        LFE_CUT_SLOPE = 11, CENTER_STYLE = 12, CENTER_REF = 13, SURROUND_STYLE = 14, SURROUND_REF = 15,
        DECORRELATE = 16, FOCUS = 17, DECORR_TONE = 18, DELAY_FIRST = 19, FINE_DELAY_FIRST = 25,
        CENTER_EQ_BYPASS = 31, SURROUND_EQ_BYPASS = 32, CENTER_EQ = 33, SURROUND_EQ = 61, OUTPUT_STATE_FIRST = 89,
        CENTER_FILTER_FIRST = 95, SURROUND_FILTER_FIRST = 99, ID_COUNT = 103,
    };
    static constexpr int32_t EMERALD_SHIFT = 6;
    static constexpr int32_t EQ_BLOCK_SIZE = 28;
    // Positions within an EQ block of each band's type, gain (the notch depth follows it),
    // frequency and first width parameter (parametric width, notch width, slope, cut follow).
    static constexpr int32_t BAND_COUNT = 4;
    static constexpr int32_t BAND_TYPE[BAND_COUNT] = {0, 8, 14, 20};
    static constexpr int32_t BAND_GAIN[BAND_COUNT] = {1, 9, 15, 21};
    static constexpr int32_t BAND_FREQ[BAND_COUNT] = {3, 11, 17, 23};
    static constexpr int32_t BAND_WIDTH[BAND_COUNT] = {4, 12, 18, 24};
};

// Ids 11 (entry value) and 16 (entry value - 1) read their texts from this one list.
constexpr const char* const kUpmixSlopeAndDecorrelationNames[] = {
    "Off", "2nd", "4th", "Rotate", "Dry", "Close", "Dorsal", "Lateral", "Diffuse", "Wet"};
constexpr int32_t kUpmixDecorrelationEntryOffset = -1;

// Entry `index` of `names`; an index outside them reads as the value itself.
inline std::string UpmixListText(std::span<const char* const> names, int64_t index, int32_t value)
{
    if (index < 0 || index >= static_cast<int64_t>(names.size()))
        return std::to_string(value);
    return names[static_cast<size_t>(index)];
}

// Emerald's decorrelation list: the shared list's words for 4..10.
constexpr int32_t kUpmixDecorrelationMin = 4;
constexpr std::span<const char* const> kUpmixDecorrelationNames{kUpmixSlopeAndDecorrelationNames + 3, 7};

constexpr const char* const kUpmixOutputNames[] = {"L Front", "R Front", "Center", "LFE", "L Surround", "R Surround"};
constexpr const char* const kUpmixDelayShortNames[] = {"L Delay", "R Delay", "C Delay", "LFE Delay", "SL Delay",
                                                       "SR Delay"};
constexpr const char* const kUpmixSlopeRowNames[] = {"3 dB/oct", "6 dB/oct", "9 dB/oct"};
constexpr const char* const kUpmixSlopeNames[] = {"Off", "2nd", "4th"};

constexpr ParamRow UpmixLfeSlopeRow()
{
    return Row(UpmixIds::LFE_CUT_SLOPE, "LFE Hi Cut Slope", 0, 2).Short("LFE Cut Slope");
}

// Ids 0..10 and 12..30, the same in both groups; `slope` and `decorrelate` are the rows that differ.
constexpr std::array<ParamRow, 31> UpmixGeneralRows(ParamRow slope, ParamRow decorrelate)
{
    std::array<ParamRow, 31> rows{};
    size_t n = 0;
    rows[n++] = Row(0, "Left Input Trim", 0, 120, FORMAT_TENTH_DB_MINUS_12).Unit("dB");
    rows[n++] = Row(1, "Right Input Trim", 0, 120, FORMAT_TENTH_DB_MINUS_12).Unit("dB");
    for (int32_t i = 0; i < 6; ++i)
        rows[n++] = Row(UpmixIds::OUTPUT_LEVEL_FIRST + i, kUpmixOutputNames[i], 0, 840, FORMAT_OUTPUT_LEVEL).Unit("dB");
    rows[n++] = Row(UpmixIds::FADER, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL).Unit("dB");
    rows[n++] = Row(UpmixIds::LR_PROCESSING, "L/R Processing", 0, 100).Unit("%");
    rows[n++] = Row(UpmixIds::LFE_CUT_FREQ, "LFE Hi Cut Freq.", 0, 128, FORMAT_FREQ_LOW).Short("LFE Cut Freq.");
    rows[n++] = slope;
    rows[n++] = Row(UpmixIds::CENTER_STYLE, "Contour Style", 1, 4, FORMAT_ZERO_OFF).Short("Ctr.Cont.Style");
    rows[n++] = Row(UpmixIds::CENTER_REF, "Ref.level", 0, 50, FORMAT_HALF_DB_MINUS_25).Short("Ctr.Ref. Level").Unit("dB");
    rows[n++] = Row(UpmixIds::SURROUND_STYLE, "Contour Style", 1, 4, FORMAT_ZERO_OFF).Short("Sur.Cont.Style");
    rows[n++] = Row(UpmixIds::SURROUND_REF, "Ref.Level", 0, 50, FORMAT_HALF_DB_MINUS_25).Short("Sur.Ref.Level").Unit("dB");
    rows[n++] = decorrelate;
    rows[n++] = Row(UpmixIds::FOCUS, "Focus", 0, 100, FORMAT_MINUS_50);
    rows[n++] = Row(UpmixIds::DECORR_TONE, "Decorr.Tone", -40, 40);
    for (int32_t i = 0; i < 6; ++i)
        rows[n++] = Row(UpmixIds::DELAY_FIRST + i, kUpmixOutputNames[i], 0, 1000, FORMAT_TENTH_MS)
                        .Short(kUpmixDelayShortNames[i]).Unit("ms");
    for (int32_t i = 0; i < 6; ++i)
        rows[n++] = Row(UpmixIds::FINE_DELAY_FIRST + i, kUpmixOutputNames[i], 0, 100)
                        .Short(kUpmixDelayShortNames[i]).Unit("smpls.");
    return rows;
}

// Ids 31..102 of Dolomite at `shift` higher: the two EQ bypasses, the centre and surround contour
// EQ blocks (one layout, equal ranges), the output states and the combined filter choices.
template <int32_t Shift>
constexpr std::array<ParamRow, 72> UpmixEqRows()
{
    std::array<ParamRow, 72> rows{};
    size_t n = 0;
    rows[n++] = Row(UpmixIds::CENTER_EQ_BYPASS + Shift, nullptr, 0, 1);
    rows[n++] = Row(UpmixIds::SURROUND_EQ_BYPASS + Shift, nullptr, 0, 1);
    constexpr const char* kGain[] = {"Lo Gain", "Mid1 Gain", "Mid2 Gain", "Hi Gain"};
    constexpr const char* kFreq[] = {"Lo Freq", "Mid1 Freq", "Mid2 Freq", "Hi Freq"};
    constexpr const char* kWidth[] = {"Lo Width", "Mid1 Width", "Mid2 Width", "Hi Width"};
    constexpr const char* kSlope[] = {"Lo Slope", "", "", "Hi Slope"};
    constexpr const char* kCut[] = {"Lo Cut", "", "", "Hi Cut"};
    for (int32_t block : {UpmixIds::CENTER_EQ, UpmixIds::SURROUND_EQ}) {
        for (int32_t b = 0; b < UpmixIds::BAND_COUNT; ++b) {
            const bool outer = b == 0 || b == 3;
            const int32_t id = block + Shift + UpmixIds::BAND_TYPE[b];
            rows[n++] = Row(id, nullptr, 0, outer ? 3 : 1);
            rows[n++] = Row(id + 1, nullptr, 0, 240, FORMAT_TENTH_DB_MINUS_12).Short(kGain[b]);
            rows[n++] = Row(id + 2, nullptr, 0, 100, FORMAT_GAIN_DB_MINUS_100).Short(kGain[b]);
            rows[n++] = Row(id + 3, nullptr, 0, b == 0 ? 240 : 252, FORMAT_FREQ).Short(kFreq[b]);
            rows[n++] = Row(id + 4, nullptr, 0, 16).Short(kWidth[b]);
            rows[n++] = Row(id + 5, nullptr, 0, 16).Short(kWidth[b]);
            if (outer) {
                rows[n++] = Row(id + 6, nullptr, 0, 3).Short(kSlope[b]);
                rows[n++] = Row(id + 7, nullptr, 0, 1).Short(kCut[b]);
            }
        }
    }
    for (int32_t i = 0; i < 6; ++i)
        rows[n++] = Row(UpmixIds::OUTPUT_STATE_FIRST + Shift + i, kUpmixOutputNames[i], 0, 3);
    for (int32_t first : {UpmixIds::CENTER_FILTER_FIRST, UpmixIds::SURROUND_FILTER_FIRST}) {
        rows[n++] = Row(first + Shift, "Lo Filter", 0, 39).Names(kEqCombinedFilterNames).Continuous();
        rows[n++] = Row(first + Shift + 1, "Mid1 Filter", 0, 33).Names(kEqMidFilterNames).Continuous();
        rows[n++] = Row(first + Shift + 2, "Mid2 Filter", 0, 33).Names(kEqMidFilterNames).Continuous();
        rows[n++] = Row(first + Shift + 3, "Hi Filter", 0, 39).Names(kEqCombinedFilterNames).Continuous();
    }
    return rows;
}

// The blocks in order, as one table.
template <size_t... N>
constexpr std::array<ParamRow, (N + ...)> JoinUpmixRows(const std::array<ParamRow, N>&... blocks)
{
    std::array<ParamRow, (N + ...)> rows{};
    size_t next = 0;
    ((std::copy(blocks.begin(), blocks.end(), rows.begin() + static_cast<std::ptrdiff_t>(next)), next += N), ...);
    return rows;
}
