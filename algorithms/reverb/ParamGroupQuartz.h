#pragma once
#include "device/params/ParamFamilyTableGroup.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Quartz reverb (frame algorithm 33, the Finch unit's id 7): Enable chooses
// the simple reverb set (7..10, short lists) or the advanced one (11..14, continuous) with
// Modulation and the high cut. On the Finch unit six rows take their own names, Dry and Wet Level
// begin at -100 and the levels read as its gain steps. Range queries: any thread.
class ParamGroupQuartz : public ParamFamilyTableGroup {
public:
    static constexpr int32_t ALGORITHM = 33;
    enum Id : int32_t {
        ENABLE = 0, IN_LEVEL = 1, OUT_LEVEL = 2, FR_DRY_LEVEL = 3, SR_DRY_LEVEL = 4, FR_WET_LEVEL = 5, SR_WET_LEVEL = 6,
        DECAY = 7, X_LO = 8, X_HI = 9, PRE_DELAY = 10, ADV_DECAY = 11, ADV_X_LO = 12, ADV_X_HI = 13, ADV_PRE_DELAY = 14,
        MODULATION = 15, LO_RES = 16, LO_RATE = 17, HI_RES = 30, FREQUENCY = 31, Q_SCALE = 32, INPUT_SWITCH = 33,
        TRIM_SWITCH = 34,
    };
    // The advanced twin of a simple reverb parameter is this much further on.
    static constexpr int32_t ADVANCED_OFFSET = ADV_DECAY - DECAY;

    ParamGroupQuartz(uint8_t type, uint8_t group);

    // The advanced xLo and QScale in tenths, Frequency in half kHz; the rest by the rows.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
