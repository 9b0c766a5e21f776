#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Zoisite loudness meter (frame algorithm 46), one group per engine. Any
// thread for the range queries.
class ParamGroupZoisite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 46;
    enum Id : int32_t {
        LOUDNESS_UNIT = 0, LU_REFERENCE = 1, LOW_LEVEL_BELOW = 2, PEAK_INDICATOR = 3, ALERT_INDICATOR = 4,
        RADAR_SPEED = 6, RADAR_RESOLUTION = 7, PAUSE = 12, RESET = 13, DESCRIPTOR_1 = 14, DESCRIPTOR_2 = 15,
        LOUDNESS_STD = 16, SLIDING_LOUDNESS = 17, LOUDNESS_MAX = 18, MOMENTARY_RANGE = 19, PROG_ID = 20,
        M_THRESHOLD = 21, TP_METERS = 22, PRESET_VIEW = 23,
    };
    enum Unit : int32_t { UNIT_LUFS = 0, UNIT_LU = 1, UNIT_LKFS = 2 };
    static constexpr int32_t ID_COUNT = 25;
    // Frame software (high byte x 100 + low byte) from which "Loudness Std" names BS.1770-3.
    static constexpr int32_t NEW_STD_VERSION_KITE = 311;   // Kite and Merlin frames
    static constexpr int32_t NEW_STD_VERSION = 511;        // every other frame

    ParamGroupZoisite(uint8_t type, uint8_t group);

    // "LU Reference" and "M Threshold" in the unit of "Loudness Unit"; "Loudness Std" by the
    // frame's software; the level rows in LU and dBFS.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // The long forms of "Alert Indicator" and "Loudness Std".
    std::string GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value) override;

    // True when the frame's software names "Loudness Std" 0 "BS.1770-3" (null device: false).
    static bool HasNewStdNames(DeviceBaseBall* device);

    static std::span<const ParamRow> Rows();
};
