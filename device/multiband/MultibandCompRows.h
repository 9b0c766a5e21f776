#pragma once
#include "device/eq/EqFilterNames.h"
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The rows the multiband dynamics groups share. The compressor: five bands ("Lo" .. "Hi") of each
// channel, five rows a band (threshold, gain, ratio, attack, release; the ratio row bears the band
// word alone), and the "All" set of each channel with the same five rows; only what differs between
// the groups is a field of the block. The three-band EQ (64 to 96) and the loudness controller and
// limiter rows (97 to 111) of the groups that have them.
struct MultibandCompBlock {
    int32_t firstA;                 // channel A's Lo threshold; band b's row k is firstA + 5b + k
    int32_t firstB;
    int32_t allA;                   // channel A's "All" threshold; its rows follow it
    int32_t allB;
    int32_t gainMaximum;
    ParamFormatId gainFormat;       // FORMAT_VALUE where the group's code writes the text
    std::span<const char* const> attacks;
    std::span<const char* const> releases;
    uint8_t suffixA;                // the suffix classes of the channels' rows other than the ratios
    uint8_t suffixB;
};

class MultibandCompRows {
public:
    static constexpr size_t BAND_ROWS = 50;
    static constexpr size_t ALL_ROWS = 10;
    static constexpr size_t EQ_ROWS = 25;
    static constexpr size_t LOUDNESS_ROWS = 15;

    // Each channel's thresholds of the five bands, then gains, ratios, attacks and releases.
    static constexpr std::array<ParamRow, BAND_ROWS> Bands(const MultibandCompBlock& b)
    {
        std::array<ParamRow, BAND_ROWS> rows{};
        size_t n = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < 5; ++k)
                for (int band = 0; band < 5; ++band)
                    rows[n++] = Make(b, (channel == 0 ? b.firstA : b.firstB) + 5 * band + k, k, NAMES[band][k],
                                     channel);
        return rows;
    }

    static constexpr std::array<ParamRow, ALL_ROWS> All(const MultibandCompBlock& b)
    {
        std::array<ParamRow, ALL_ROWS> rows{};
        size_t n = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < 5; ++k)
                rows[n++] = Make(b, (channel == 0 ? b.allA : b.allB) + k, k, NAMES[5][k], channel);
        return rows;
    }

    // The EQ bypass (64), then slots 0, 2 and 3 ("Lo", "Mid", "Hi") of channel A from 65 and of
    // channel B from 81, four ids a slot: filter, frequency, gain, notch depth.
    static constexpr std::array<ParamRow, EQ_ROWS> Eq(uint8_t suffixA, uint8_t suffixB)
    {
        constexpr const char* kWords[3][3] = {{"Lo Filter", "Lo Freq", "Lo Gain"},
                                              {"Mid Filter", "Mid Freq", "Mid Gain"},
                                              {"Hi Filter", "Hi Freq", "Hi Gain"}};
        constexpr int32_t kSlots[3] = {0, 2, 3};
        std::array<ParamRow, EQ_ROWS> rows{};
        size_t n = 0;
        rows[n++] = Row(64, "Bypass EQ", 0, 1).Names(BYPASS);
        for (int channel = 0; channel < 2; ++channel) {
            const uint8_t suffix = channel == 0 ? suffixA : suffixB;
            for (int b = 0; b < 3; ++b) {
                const int32_t base = 65 + 16 * channel + 4 * kSlots[b];
                const bool mid = b == 1;
                rows[n++] = Row(base, kWords[b][0], 0, mid ? 33 : 39)
                                .Names(mid ? kEqMidFilterNames : std::span<const char* const>(kEqCombinedFilterNames))
                                .Suffix(suffix);
                rows[n++] = Row(base + 1, kWords[b][1], 0, b == 0 ? 240 : 252, FORMAT_FREQ).Suffix(suffix);
                rows[n++] = Row(base + 2, kWords[b][2], 0, 240, FORMAT_TENTH_DB_MINUS_12).Suffix(suffix);
                rows[n++] = Row(base + 3, kWords[b][2], 0, 100, FORMAT_GAIN_DB_MINUS_100).Suffix(suffix);
            }
        }
        return rows;
    }

    // The loudness controller (97 to 107), the limiter thresholds (108, 109) and soft clips (110, 111).
    static constexpr std::array<ParamRow, LOUDNESS_ROWS> LoudnessAndLimiter(uint8_t trimA, uint8_t trimB)
    {
        return {
            Row(97, "Max. Reduction", -100, 0, FORMAT_FIFTH_DB).Unit("dB"),
            Row(98, "Max. Gain", 0, 100, FORMAT_FIFTH_DB).Unit("dB"),
            Row(99, "Freeze Level", -80, -20, FORMAT_HALF_DB).Unit("dB"),
            Row(100, "Target Level", -20, 20, FORMAT_HALF_DB).Unit("dB"),
            Row(101, "Ratio", 0, 6).Names(LOUDNESS_RATIOS).Continuous(),
            Row(102, "Freeze Hold", 0, 50),
            Row(103, "Auto Release", 0, 1),
            Row(104, "Avg. Rate", 2, 36),
            Row(105, "Level Trim", -180, 180, FORMAT_TENTH_DB).Suffix(trimA),
            Row(106, "Level Trim", -180, 180, FORMAT_TENTH_DB).Suffix(trimB),
            Row(107, "Detect. Style", 0, 3),
            Row(108, "Threshold", 0, 120).Short("Lim. Thresh."),
            Row(109, "Threshold", 0, 120).Short("Lim. Thresh."),
            Row(110, "Soft Clip", 0, 4).Names(SOFT_CLIPS).Continuous(),
            Row(111, "Soft Clip", 0, 4).Names(SOFT_CLIPS).Continuous(),
        };
    }

    // Whether `id` is one of the block's ratio rows, and of which channel (0 or 1).
    static constexpr bool IsRatio(const MultibandCompBlock& b, int32_t id)
    {
        return ChannelOfRatio(b, id) >= 0;
    }
    static constexpr int32_t ChannelOfRatio(const MultibandCompBlock& b, int32_t id)
    {
        for (int channel = 0; channel < 2; ++channel) {
            const int32_t first = channel == 0 ? b.firstA : b.firstB;
            const int32_t all = channel == 0 ? b.allA : b.allB;
            if ((id >= first && id < first + 25 && (id - first) % 5 == 2) || id == all + 2)
                return channel;
        }
        return -1;
    }

private:
    static constexpr const char* const BYPASS[] = {"Enabled", "Bypassed"};
    static constexpr const char* const LOUDNESS_RATIOS[] = {"1:1.25", "1:1.40", "1:1.60", "1:1.80", "1:2.0", "1:4.0",
                                                            "1:6.0"};
    static constexpr const char* const SOFT_CLIPS[] = {"-3 dB", "0 dB", "+3 dB", "+6 dB", "Off"};
    static constexpr const char* NAMES[6][5] = {
        {"Lo Thresh.", "Lo Gain", "Lo", "Lo Attack", "Lo Release"},
        {"LoMid Thresh.", "LoMid Gain", "LoMid", "LoMid Attack", "LoMid Release"},
        {"Mid Thresh.", "Mid Gain", "Mid", "Mid Attack", "Mid Release"},
        {"HiMid Thresh.", "HiMid Gain", "HiMid", "HiMid Attack", "HiMid Release"},
        {"Hi Thresh.", "Hi Gain", "Hi", "Hi Attack", "Hi Release"},
        {"All Thresh.", "All Gain", "All", "All Attack", "All Release"},
    };

    static constexpr ParamRow Make(const MultibandCompBlock& b, int32_t id, int k, const char* name, int channel)
    {
        const uint8_t suffix = channel == 0 ? b.suffixA : b.suffixB;
        switch (k) {
        case 0: return Row(id, name, 0, 90, FORMAT_HALF_DB_MINUS_25).Suffix(suffix);
        case 1: return Row(id, name, 0, b.gainMaximum, b.gainFormat).Suffix(suffix);
        case 2: return Row(id, name, 0, 22);
        case 3:
            return Row(id, name, 0, static_cast<int32_t>(b.attacks.size()) - 1).Names(b.attacks).Continuous().Suffix(suffix);
        default:
            return Row(id, name, 0, static_cast<int32_t>(b.releases.size()) - 1).Names(b.releases).Continuous().Suffix(suffix);
        }
    }
};
