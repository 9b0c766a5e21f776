#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Zircon loudness meter (frame algorithm 43). Any thread for the range queries.
class ParamGroupZircon : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 43;
    enum Id : int32_t {
        SCALE = 0, LU_REFERENCE = 1, LOW_LEVEL_BELOW = 2, PEAK_INDICATOR = 3, OBS_INDICATOR = 4, RADAR_SPEED = 6,
        RADAR_RESOLUTION = 7, LOUDNESS_MEASURE = 8, PAUSE = 12, RESET = 13,
    };
    enum Scale : int32_t { SCALE_LU = 0, SCALE_LFS = 1 };
    static constexpr int32_t LAST_ID = 13;

    ParamGroupZircon(uint8_t type, uint8_t group);

    // "LU Reference" as "%d LFS" and "Low Level Below" as "%d LU" of value - 30; "Peak Indicator"
    // as "0 dBFS" or "%+.1f dBFS" of value x 0.5 - 12.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // The long names of "Scale" and "OBS Indicator".
    std::string GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
