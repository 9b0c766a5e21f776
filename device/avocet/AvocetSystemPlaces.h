#pragma once
#include "device/pages/PagePlace.h"

#include <cstdint>

// The layouts of the four-engine units' status and I/O pages, as tables of places over the unit's
// system group. The pages find their lamps by the ids below.
namespace avocet_places {

enum : int32_t {
    ID_POWER_LAMPS = 101,
    ID_SYNC_LAMP = 102,
    ID_ALERT_LAMP = 103,
    ID_SIGNAL_LAMP = 104,
    ID_LOCK_LAMP = 105,
    ID_INPUT_LAMP = 106,
    ID_BYPASS_OPTION = 107,
    ID_ADVANCED_FIELD_FIRST = 110,   // the board's advanced fields, in their table's order
};

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_BYPASS = 59;
constexpr int32_t P_BYPASS_OPTION = 60;
constexpr int32_t P_CLOCK_MASTER = 61;
constexpr int32_t P_BOARD = 2012;   // 0 an SDI board, 1 an AES board
constexpr int32_t P_WORD58 = 58;
constexpr int32_t P_POWER_WARNING = 26;
constexpr int32_t P_SOURCE = 2075;
constexpr int32_t P_NOMINAL_RATE = 2076;
constexpr int32_t P_SAMPLE_RATE = 2077;
constexpr int32_t P_LOCK = 2078;
constexpr int32_t P_POWER = 2025;
constexpr int32_t P_SYNC = 2026;
constexpr int32_t P_ALERT = 2027;
constexpr int32_t P_SIGNAL = 2028;
constexpr int32_t P_FRAME_ID = 2053;
constexpr int32_t P_TEMPERATURE = 2052;

// The status page: the "Clock" panel (made at the first show), the "Status" panel, the frame
// identification field (only on units that have it) and the temperature panel.
extern const PagePanel kClockPanel;
extern const PagePanel kStatusPanel;
extern const PagePlace kFrameIdPlace;
extern const PagePanel kTemperaturePanel;

// The "Dither" panel of an AES board with 8 and with 16 channels.
extern const PagePanel kAesDither8;
extern const PagePanel kAesDither16;

}  // namespace avocet_places
