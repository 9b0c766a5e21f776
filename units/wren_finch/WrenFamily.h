#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>

// The Wren family: its record (the four system and engine-general groups) and the ids its pages,
// monitor and ball name. Constant data.
class WrenFamily {
public:
    static constexpr uint8_t SYSTEM = 0;
    static constexpr uint8_t ENGINE = 1;
    static constexpr uint8_t GENERAL_GROUP = 0;
    static constexpr uint8_t IO_GROUP = 2;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr uint8_t ALGO_GROUP = 2;

    // System I/O group (0, 2).
    enum IoId : int32_t {
        IO_ANALOG_CLOCK = 0, IO_DIGITAL_CLOCK = 1, IO_SRC_CLOCK = 2,
        IO_INPUT_TRIM_L = 3, IO_INPUT_TRIM_R = 4, IO_OUTPUT_TRIM_L = 5, IO_OUTPUT_TRIM_R = 6,
        IO_STATUS_BITS = 7, IO_DITHER = 8, IO_DITHER_METHOD = 9, IO_BYPASS_MODE = 10,
        IO_WIZARD_MODE = 11, IO_LOCK_MODE = 12, IO_LOCK_ACTIVATION = 13, IO_LOCK_CODE = 14,
        IO_UNLOCK_CODE = 15, IO_ANALOG_THRESHOLD = 16, IO_DIGITAL_THRESHOLD = 17, IO_OUT_THRESHOLD = 18,
        IO_GPI_ASSIGN = 19,
    };
    // System global group (0, 127): unit values.
    enum GlobalId : int32_t {
        GLOBAL_NAME_FIRST = 0, GLOBAL_NAME_LAST = 31, GLOBAL_BYPASS = 32, GLOBAL_WIZARD = 33, GLOBAL_LOCK = 34,
        GLOBAL_GPI_LO = 35, GLOBAL_GPI_HI = 36, GLOBAL_VERSION = 64, GLOBAL_CLOCK_STATUS = 66,
        GLOBAL_GPI_VOLTAGE = 67,
    };
    // Engine algorithm group (1, 2): the input and clock settings the monitor reads.
    enum AlgoId : int32_t { ALGO_INPUT_MODE = 224, ALGO_DIGITAL_FORMAT = 225, ALGO_SRC = 226, ALGO_CLOCK = 227 };

    static const FamilyRecord& Record();
};
