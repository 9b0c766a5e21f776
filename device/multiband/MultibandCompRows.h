#pragma once
#include "device/params/ParamRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The compressor rows the multiband dynamics groups share: five bands ("Lo" .. "Hi") of each
// channel, five rows a band (threshold, gain, ratio, attack, release; the ratio row bears the band
// word alone), and the "All" set of each channel with the same five rows. Only what differs between
// the groups is a field of the block.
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
