/*
 * Builds blocks of parameter rows at compile time and turns raw parameter values into readings at
 * run time. Each block builder takes the first id and counts up from it, so the caller chooses
 * where the block sits while its inner order stays fixed. Rows with named values point at the
 * arrays here, whose length has to be the row's maximum plus one. The numeric readings share one
 * printing helper and keep no state.
 */
#pragma once
#include "device/params/ParamRow.h"
#include "device/params/SharedValueNames.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

// The rows and texts the 5.1 dynamics processors Larimar and Nephrite share: the side-chain
// assignment and feed block, the output switches and trims, and the limiter texts.

constexpr const char* const kSurroundCrestNames[] = {"Peak",  "6 dB",  "10 dB", "12 dB", "14 dB",
                                                     "16 dB", "20 dB", "24 dB", "RMS"};
// Value 0 is the active state here, while in the two assignment lists below 0 means bypassed.
constexpr const char* const kSurroundEnableNames[] = {"Enabled", "Bypassed"};
// The steps are even only up to 0 dB: index 6 is 0 dB, index 7 jumps to +3 dB and index 8 is Off.
constexpr const char* const kSurroundSoftClipNames[] = {"-6 dB", "-5 dB", "-4 dB", "-3 dB", "-2 dB",
                                                        "-1 dB", "0 dB",  "+3 dB", "Off"};
constexpr const char* const kSideChainAssignNames[] = {"Bypassed", "SC 1", "SC 2", "SC 3"};
constexpr const char* const kLfeAssignNames[] = {"Bypassed", "LFE SC"};
// After Off, 1 to 6 are the Max feeds and 7 to 12 the Sum feeds of the same six sources, so a
// source's Sum lies 6 above its Max.
constexpr const char* const kSideChainFeedNames[] = {"Off",     "LFr Max", "RFr Max", "Center Max", "LSr Max",
                                                     "RSr Max", "Extern Max", "LFr Sum", "RFr Sum", "Center Sum",
                                                     "LSr Sum", "RSr Sum", "Extern Sum"};

constexpr int32_t SIDE_CHAIN_ROW_COUNT = 18;
constexpr int32_t OUTPUT_ROW_COUNT = 12;

// The six channel assignments from `first` (the LFE's has two values), then per side chain its
// Normal switch and three feeds.
constexpr std::array<ParamRow, SIDE_CHAIN_ROW_COUNT> SideChainRows(int32_t first)
{
    constexpr const char* kChannels[] = {"Left Front", "Right Front", "Center", "LFE", "Left Surround",
                                         "Right Surround"};
    constexpr const char* kNormal[] = {"SC1 Normal", "SC2 Normal", "SC3 Normal"};
    constexpr const char* kAdd[3][3] = {{"SC1 Add 1", "SC1 Add 2", "SC1 Add 3"},
                                        {"SC2 Add 1", "SC2 Add 2", "SC2 Add 3"},
                                        {"SC3 Add 1", "SC3 Add 2", "SC3 Add 3"}};
    std::array<ParamRow, SIDE_CHAIN_ROW_COUNT> rows{};
    size_t n = 0;
    // The LFE at index 3 stops at 1 because its list holds two names; a maximum of 3 would run
    // past it.
    for (int32_t c = 0; c < 6; ++c)
        rows[n++] = c == 3 ? Row(first + c, kChannels[c], 0, 1).Names(kLfeAssignNames)
                           : Row(first + c, kChannels[c], 0, 3).Names(kSideChainAssignNames);
    for (int32_t s = 0; s < 3; ++s) {
        // Four ids per side chain follow the six channels: with s = 2 the switch is first + 14 and
        // its feeds are first + 15 to first + 17, which completes the 18 rows. As n advances in
        // step with the ids, rows[i] has id first + i.
        const int32_t id = first + 6 + 4 * s;
        rows[n++] = Row(id, kNormal[s], 0, 1).Names(kOffOnNames);
        for (int32_t k = 0; k < 3; ++k)
            rows[n++] = Row(id + 1 + k, kAdd[s][k], 0, 12).Names(kSideChainFeedNames);
    }
    return rows;
}

// The six output switches from `first`, then the six output trims.
constexpr std::array<ParamRow, OUTPUT_ROW_COUNT> OutputRows(int32_t first)
{
    constexpr const char* kSwitches[] = {"LFr Output", "RFr Output", "Center Output", "LFE Output", "LSr Output",
                                         "RSr Output"};
    constexpr const char* kTrims[] = {"LFront", "RFront", "Center", "LFE", "LSurround", "RSurround"};
    constexpr const char* kTrimShorts[] = {"LFront Trim", "RFront Trim", "Center Trim", "LFE Trim", "LSurround Trim",
                                           "RSurround Trim"};
    std::array<ParamRow, OUTPUT_ROW_COUNT> rows{};
    for (int32_t c = 0; c < 6; ++c) {
        rows[static_cast<size_t>(c)] = Row(first + c, kSwitches[c], 0, 1).Names(kOffOnNames);
        // Index and id offset stay equal although both halves are filled in one pass: for c = 2
        // the switch lands at 2 and the trim at 8.
        rows[static_cast<size_t>(6 + c)] =
            Row(first + 6 + c, kTrims[c], 0, 120, FORMAT_TENTH_DB_MINUS_12).Short(kTrimShorts[c]);
    }
    return rows;
}

// What a limiter threshold reads above 0 dB (above 72).
enum class LimiterTop { OFF, PLAIN, MARKED };

inline std::string SurroundPrinted(const char* format, double value)
{
    // snprintf cuts the text at 31 characters, and the returned string copies the buffer before it
    // goes out of scope. The format must take exactly one double.
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// Half-dB steps from -12 dB below 12, tenth-dB steps from there.
inline std::string LimiterThresholdText(int32_t v, LimiterTop top)
{
    if (v > 72 && top == LimiterTop::OFF)
        return "Off";
    // The two scales meet without a jump: 11 reads -6.5 dB, 12 reads -6.0 dB and 72 reads 0.0 dB.
    if (v < 12)
        return SurroundPrinted("%.1f dB", v * 0.5 - 12.0);
    // OFF has already returned for values above 72, so 82 reads "1.0 dB" with PLAIN and "1.0 dB!"
    // with MARKED.
    return SurroundPrinted(v > 72 && top == LimiterTop::MARKED ? "%.1f dB!" : "%.1f dB", (v - 12) / 10.0 - 6.0);
}

inline std::string LimiterReleaseText(int32_t v)
{
    // The added one makes 0 read 0.01 s instead of zero; 99 reads 1.00 s.
    return SurroundPrinted("%.2f s", (v + 1) / 100.0);
}

inline std::string LimiterCeilingText(int32_t v)
{
    // 10 is the zero point: 0 reads -0.10 dB.
    return SurroundPrinted("%.2f dB", (v - 10) / 100.0);
}

inline std::string CompareLevelText(int32_t v)
{
    // 200 is the zero point: 0 reads -20.0 dB and 215 reads 1.5 dB.
    return SurroundPrinted("%.1f dB", (v - 200) / 10.0);
}
