#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Egret unit's loudness engine (preset type 1, group 2). Any thread for the
// range queries.
class ParamGroupEgret : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 1;
    static constexpr uint8_t GROUP = 2;
    enum Id : int32_t {
        GAIN = 0, INPUT_SOURCE = 1, CLOCK_SELECT = 2, DITHER = 3, ADAT_SELECT = 4, OPTICAL_OUT = 5,
        INPUT_FOR_0DBFS = 6, OUTPUT_FOR_0DBFS = 7, ANALOG_FADER = 8, THRESH_TRUE_PEAK = 9, PROFILE = 10, LINK = 11,
        LOUDNESS_UNIT = 12, TARGET = 13, LOW_LEVEL_BELOW = 14, PEAK_INDICATOR = 15, ALERT_INDICATOR = 16,
        RADAR_SPEED = 18, RADAR_RESOLUTION = 19, PAUSE = 24, RESET = 25, DESCRIPTOR_1 = 26, DESCRIPTOR_2 = 27,
        LOUDNESS_STD = 28, SLIDING_LOUDNESS = 29, LOUDNESS_MAX = 30, TRUE_PEAK_METER = 31, ENABLE = 32,
        SET_GAIN = 33, MOMENTARY_RANGE = 34,
    };
    static constexpr int32_t ID_COUNT = 35;
    // The unit's global group, where its firmware word (64) and locked clock (66) live.
    static constexpr uint8_t GLOBAL_TYPE = 0;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr int32_t VERSION_ID = 64;
    static constexpr int32_t LOCKED_CLOCK_ID = 66;
    // Unit software (high byte x 100 + low byte) from which "Loudness Std" names BS.1770-3.
    static constexpr int32_t NEW_STD_VERSION = 111;

    ParamGroupEgret(uint8_t type = TYPE, uint8_t group = GROUP);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // "Alert Indicator" and "Loudness Std" in their long forms.
    std::string GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
