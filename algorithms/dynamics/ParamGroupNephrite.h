#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Nephrite 5.1 dynamics processor (frame algorithm 40): 100 rows, ids 0 to
// 101 without 4 and 88. An input normaliser, three side chains with a threshold, gain and steer per
// band (Lo, Mid, Hi) and an All set each, an LFE set, shared attacks and releases, the full-range
// and LFE limiters and the outputs. The crossovers bound each other. Any thread for the range
// queries; names and texts UI thread only.
class ParamGroupNephrite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 40;
    static constexpr int32_t LAST_ID = 101;
    enum Id : int32_t {
        NORM_MAIN = 0, NORM_LFE = 1, REFERENCE = 2, DEFEAT = 3, DELAY = 5, XOVER_LO = 6, XOVER_HI = 7, CREST = 8,
        SIDE_CHAIN_FIRST = 9, SC_THRESH = 27, SC_GAIN = 30, SC_STEER = 33, SC_STRIDE = 9, SC_ATTACK = 54,
        SC_RELEASE = 57, LFE_THRESH = 60, LFE_GAIN = 61, LFE_STEER = 62, LFE_ATTACK = 63, LFE_RELEASE = 64,
        FULL_SOFT_CLIP = 65, FULL_THRESH = 66, FULL_RELEASE = 67, FULL_CEILING = 68,
        LIMIT_LFE_SOFT_CLIP = 69, LIMIT_LFE_THRESH = 70, LIMIT_LFE_RELEASE = 71, LIMIT_LFE_CEILING = 72,
        OUTPUT_FADER = 73, OUTPUT_SWITCH = 74, TRIM = 80, BYPASS_COMP = 86, BYPASS_LIM = 87, COMPARE = 89,
        COMPARE_LEVEL = 90, ALL_THRESH = 91, ALL_GAIN = 92, ALL_STEER = 93, ALL_STRIDE = 3, ALL_ATTACK = 100,
        ALL_RELEASE = 101,
    };

    ParamGroupNephrite(uint8_t type, uint8_t group);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
    // Whether `id` is a threshold, gain or steer of a side chain's band or All set, or of the LFE.
    static bool IsThreshold(int32_t id);
    static bool IsGain(int32_t id);

protected:
    // The two crossovers bound each other.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
};
