#pragma once
#include "device/family/FamilyRecord.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>

// The Egret family: its record (the system and engine-general groups) and the ids its ball, pages
// and monitor name. The unit's input, clock and output settings are its engine algorithm's
// parameters. Constant data.
class EgretFamily {
public:
    static constexpr uint8_t SYSTEM = 0;
    static constexpr uint8_t ENGINE = 1;
    static constexpr uint8_t GENERAL_GROUP = 0;
    static constexpr uint8_t UTIL_GROUP = 2;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr uint8_t LOUDNESS_GROUP = 2;   // the engine's loudness-meter algorithm

    enum UtilId : int32_t { UTIL_INPUT_TRIM_L = 2, UTIL_INPUT_TRIM_R = 3 };
    enum GlobalId : int32_t { GLOBAL_BYPASS = 32, GLOBAL_VERSION = 64, GLOBAL_CLOCK_STATUS = 66 };
    static constexpr int32_t ENGINE_ALGORITHM = 32;
    static constexpr int32_t LOUDNESS_ALGORITHM = 2;

    // The record's groups; the utility group (0, 2) is EgretParamGroupSysUtil, made from these.
    static const FamilyRecord& Record();
    static std::span<const ParamRow> UtilRows();
    static std::span<const ParamIdRange> UtilIds();
};
