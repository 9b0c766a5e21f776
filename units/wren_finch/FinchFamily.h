#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>

// The Finch family: its record (the system and engine-general groups) and the ids its ball,
// pages and monitor name. Constant data.
class FinchFamily {
public:
    static constexpr uint8_t SYSTEM = 0;
    static constexpr uint8_t ENGINE = 1;
    static constexpr uint8_t GENERAL_GROUP = 0;
    static constexpr uint8_t IO_GROUP = 2;
    static constexpr uint8_t UTIL_GROUP = 3;
    static constexpr uint8_t GLOBAL_GROUP = 127;

    enum IoId : int32_t {
        IO_INPUT_SOURCE = 0, IO_DIGITAL_SOURCE = 1, IO_INPUT_CHANNELS = 2, IO_CLOCK_MODE = 3, IO_CLOCK_SELECT = 4,
        IO_DITHER = 5, IO_STATUS_BITS = 6, IO_OPTICAL_IN = 7, IO_OPTICAL_OUT = 8, IO_BYPASS_MODE = 9,
        IO_KILL_DRY = 10, IO_WET_INPUT_TRIM = 11, IO_OUTPUT_TRIM = 12, IO_ANALOG_MAX = 13, IO_IN_OFFSET = 14,
        IO_OUT_OFFSET = 15, IO_INPUT_TRIM = 16,
    };
    enum GlobalId : int32_t { GLOBAL_BYPASS = 32, GLOBAL_VERSION = 64, GLOBAL_CLOCK_STATUS = 66 };
    static constexpr int32_t ENGINE_ALGORITHM = 32;

    static const FamilyRecord& Record();
};
