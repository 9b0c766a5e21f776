#pragma once
#include "device/pages/PagePlace.h"

#include <cstdint>
#include <span>
#include <vector>

// The layouts of the Heron's, Plover's and Osprey's status and I/O pages, as tables of places over
// the unit's system group, written in the four-engine units' numbering. The pages find their lamps
// by the ids below.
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

// The four-engine units keep their I/O words from 58 (the word that tells the bypass option) to 77
// and their I/O status from 2074 to 2099; a family whose words lie elsewhere says how far.
constexpr int32_t IO_FIRST = 58, IO_LAST = 77;
constexpr int32_t IO_STATUS_FIRST = 2074, IO_STATUS_LAST = 2099;
struct IoNumbering {
    int32_t io = 0;       // added to the I/O words
    int32_t status = 0;   // added to the I/O status words
    // The family's id of a four-engine id; ids outside the two ranges stay.
    constexpr int32_t Of(int32_t id) const
    {
        if (id >= IO_FIRST && id <= IO_LAST)
            return id + io;
        if (id >= IO_STATUS_FIRST && id <= IO_STATUS_LAST)
            return id + status;
        return id;
    }
};
constexpr IoNumbering FOUR_ENGINE_IO = {0, 0};
// The places with their parameters in the family's numbering.
std::vector<PagePlace> Numbered(std::span<const PagePlace> places, const IoNumbering& numbering);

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
