/*
 * Gives names to the shared system parameters and describes their ranges and texts at compile
 * time. A parameter is addressed by type, group and id; the enums supply the ids, and the rows
 * join an id to its label, limits and value names. The name lists are indexed by parameter value,
 * so a list and the upper limit of its row must change together. The pages and the monitor use the
 * same constants to find parameters in the device's groups.
 */
#pragma once
#include "device/params/ParamRow.h"

#include <cstdint>

// The system parameters the Wren and the Gannet share: their ids and the rows both give them.
// The Gannet lacks the wizard and the front-panel lock rows. Constant data.
struct SysExTwinParams {
    static constexpr uint8_t SYSTEM = 0;
    static constexpr uint8_t ENGINE = 1;
    static constexpr uint8_t GENERAL_GROUP = 0;
    // The same number as ALGO_GROUP; only the type tells the two groups apart, so pass SYSTEM with
    // this one and ENGINE with the other.
    static constexpr uint8_t IO_GROUP = 2;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr uint8_t ALGO_GROUP = 2;

    // System I/O group (0, 2).
    enum IoId : int32_t {
        // The monitor reads the three clock ids as IO_ANALOG_CLOCK + 0, 1 and 2, so they must stay
        // consecutive and in this order.
        IO_ANALOG_CLOCK = 0, IO_DIGITAL_CLOCK = 1, IO_SRC_CLOCK = 2,
        IO_INPUT_TRIM_L = 3, IO_INPUT_TRIM_R = 4, IO_OUTPUT_TRIM_L = 5, IO_OUTPUT_TRIM_R = 6,
        IO_STATUS_BITS = 7, IO_DITHER = 8, IO_DITHER_METHOD = 9, IO_BYPASS_MODE = 10,
        // The ids from IO_WIZARD_MODE to IO_UNLOCK_CODE have no row in this struct.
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

    static constexpr const char* CLOCK_SOURCES[] = {"Int. 44.1k", "Int. 48k", "W. Clock", "Digital In"};
    // The first three entries match CLOCK_SOURCES, so a value means the same in both lists; there
    // is no digital input to choose here.
    static constexpr const char* SRC_CLOCK_SOURCES[] = {"Int. 44.1k", "Int. 48k", "W. Clock"};
    static constexpr const char* STATUS_BITS[] = {"AES/EBU", "S/PDIF"};
    // Values 1 to 7 go down from 24 to 12 bits in steps of two, but value 8 is 8 bits, so the
    // depth cannot be computed from the value.
    static constexpr const char* DITHER[] = {"Off",    "24 Bit", "22 Bit", "20 Bit", "18 Bit",
                                             "16 Bit", "14 Bit", "12 Bit", "8 Bit"};
    static constexpr const char* BYPASS_MODES[] = {"Normal", "Relay", "Codec", "Codec Delay"};
    // Value n stands for -20 + 2n dB up to n = 10, which is 0 dB; 11 is "Off" and not a further
    // step.
    static constexpr const char* THRESHOLDS[] = {"-20 dB", "-18 dB", "-16 dB", "-14 dB", "-12 dB", "-10 dB",
                                                 "-8 dB",  "-6 dB",  "-4 dB",  "-2 dB",  "0 dB",   "Off"};
    static constexpr const char* GPI_ASSIGN[] = {"Disabled", "Fader", "Bypass", "Delay", "2 Presets", "4 Presets", "8 Presets"};
    static constexpr const char* OFF_ON[] = {"Off", "On"};
    static constexpr const char* CLOCK_STATUS[] = {"No Lock", "32.0 kHz", "44.1 kHz", "48.0 kHz", "Internal"};

    // The preset name: one character per id, id 0 carries the row.
    static constexpr ParamRow NAME = Row(0, "Name", 0, 255);

    // The upper limit is the last index of the name list: four names give 0 to 3.
    static constexpr ParamRow ANALOG_CLOCK = Row(IO_ANALOG_CLOCK, "Analog", 0, 3).Names(CLOCK_SOURCES);
    static constexpr ParamRow DIGITAL_CLOCK = Row(IO_DIGITAL_CLOCK, "Digital", 0, 3).Names(CLOCK_SOURCES);
    // Ends at 2, one below its neighbours, because its list has only three names.
    static constexpr ParamRow SRC_CLOCK = Row(IO_SRC_CLOCK, "Digital w. SRC", 0, 2).Names(SRC_CLOCK_SOURCES);
    // In twentieths of a dB the limits are -1 and +1 dB, and a value of 5 is 0.25 dB.
    static constexpr ParamRow INPUT_TRIM_L = Row(IO_INPUT_TRIM_L, "Input Trim L", -20, 20, FORMAT_TWENTIETH_DB);
    static constexpr ParamRow INPUT_TRIM_R = Row(IO_INPUT_TRIM_R, "Input Trim R", -20, 20, FORMAT_TWENTIETH_DB);
    static constexpr ParamRow OUTPUT_TRIM_L = Row(IO_OUTPUT_TRIM_L, "Output Trim L", -20, 20, FORMAT_TWENTIETH_DB);
    static constexpr ParamRow OUTPUT_TRIM_R = Row(IO_OUTPUT_TRIM_R, "Output Trim R", -20, 20, FORMAT_TWENTIETH_DB);
    static constexpr ParamRow STATUS_BITS_ROW = Row(IO_STATUS_BITS, "Status Bits", 0, 1).Names(STATUS_BITS);
    static constexpr ParamRow DITHER_ROW = Row(IO_DITHER, "Dither", 0, 8).Names(DITHER);
    static constexpr ParamRow DITHER_METHOD = Row(IO_DITHER_METHOD, "Dither Method", 0, 0).Discrete();
    static constexpr ParamRow BYPASS_MODE = Row(IO_BYPASS_MODE, "Bypass Mode", 0, 3).Names(BYPASS_MODES);
    static constexpr ParamRow ANALOG_THRESHOLD = Row(IO_ANALOG_THRESHOLD, "Analog In Thresh.", 0, 11).Names(THRESHOLDS);
    static constexpr ParamRow DIGITAL_THRESHOLD = Row(IO_DIGITAL_THRESHOLD, "Digital In Thresh.", 0, 11).Names(THRESHOLDS);
    static constexpr ParamRow OUT_THRESHOLD = Row(IO_OUT_THRESHOLD, "Out Thresh.", 0, 11).Names(THRESHOLDS);
    static constexpr ParamRow GPI_ASSIGN_ROW = Row(IO_GPI_ASSIGN, "GPI Assign", 0, 6).Names(GPI_ASSIGN);

    // The Engine page's Bypass button sends these same two values, 0 for off and 1 for on.
    static constexpr ParamRow BYPASS = Row(GLOBAL_BYPASS, "Bypass", 0, 1).Names(OFF_ON);
    // Counted in thousandths, so the limit of 1000 is 1 Vs and 250 is 0.25 Vs; the high threshold
    // and the current voltage share this scale and can be compared directly.
    static constexpr ParamRow GPI_LO = Row(GLOBAL_GPI_LO, "GPI Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs");
    static constexpr ParamRow GPI_HI = Row(GLOBAL_GPI_HI, "GPI Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs");
    // The same five states, in the same order, as the shorter texts in the monitor's clock box.
    static constexpr ParamRow CLOCK_STATUS_ROW = Row(GLOBAL_CLOCK_STATUS, "Clock Status", 0, 4).Names(CLOCK_STATUS);
    static constexpr ParamRow GPI_VOLTAGE =
        Row(GLOBAL_GPI_VOLTAGE, "GPI Current Voltage", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs");

    // Ids without a row: the name characters, and on the engine the six user fader assignments (-1 none).
    static constexpr ParamIdRange NAME_IDS[] = {{1, 31, 0, 255}};
    // The two ranges adjoin, so with id 0 from the NAME row the ids 0 to 39 are covered without a
    // gap; only from 34 on may a value be -1.
    static constexpr ParamIdRange ENGINE_IDS[] = {{1, 33, 0, 255}, {34, 39, -1, 16383}};
};
