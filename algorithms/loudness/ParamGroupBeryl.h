#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Beryl automatic level control for 5.1 (frame algorithm 42): 38 rows, ids 0
// to 37. The channel weights come in two sets, 6..11 for the ALC target "5.1 Format" and 32..37
// for "Downmix". Any thread for the range queries; names and texts UI thread only.
class ParamGroupBeryl : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 42;
    static constexpr int32_t LAST_ID = 37;
    enum Id : int32_t {
        INPUT_LEVEL = 0, DELAY = 1, DELAY_UNIT = 2, CENTER_OF_GRAVITY = 5, WEIGHT_LF = 6, WEIGHT_LFE = 11,
        TARGET_LEVEL = 13, MAX_RATE = 16, CORRECTION = 17, FREEZE_LEVEL = 19, PRE_PROCESS = 21, THRESHOLD = 25,
        LIMIT_LINK = 26, FADER = 28, STEREO_OFFSET = 29, ALC_TARGET = 30, STRIDENCY = 31, DOWNMIX_WEIGHT_LF = 32,
        DOWNMIX_WEIGHT_LFE = 37,
    };
    // The Downmix weight of 5.1 weight id is id + DOWNMIX_OFFSET.
    static constexpr int32_t DOWNMIX_OFFSET = DOWNMIX_WEIGHT_LF - WEIGHT_LF;
    static constexpr int32_t WEIGHT_OFF = -121;

    ParamGroupBeryl(uint8_t type, uint8_t group);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // "Stridency Red." stops at "Extra" on frames whose software predates "Total".
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

    static std::span<const ParamRow> Rows();
    static bool IsFormatWeight(int32_t id) { return id >= WEIGHT_LF && id <= WEIGHT_LFE; }
    static bool IsDownmixWeight(int32_t id) { return id >= DOWNMIX_WEIGHT_LF && id <= DOWNMIX_WEIGHT_LFE; }
};
