#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Garnet loudness and annoyance meter (frame algorithm 48), one group per
// engine. Any thread for the range queries.
class ParamGroupGarnet : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 48;
    enum Id : int32_t {
        LU_REFERENCE = 1, LOW_LEVEL_BELOW = 2, PEAK_INDICATOR = 3, TIME_REFERENCE = 5, RADAR_SPEED = 6,
        RADAR_RESOLUTION = 7, PAUSE = 12, RESET = 13, DESCRIPTOR_2 = 15, LOUDNESS_STD = 16, TP_METERS = 22,
        PRESET_VIEW = 23, SCALE = 24, CAL_REF_LEVEL = 25, DIG_REF_LEVEL = 26,
    };
    enum Scale : int32_t { SCALE_CALIBRATED = 0, SCALE_DIGITAL_FS = 1 };
    static constexpr int32_t ID_COUNT = 28;

    ParamGroupGarnet(uint8_t type, uint8_t group);

    // "Low Level Below" in dB below 0, "Peak Indicator" in dBTP, the two reference levels in half
    // decibels.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
