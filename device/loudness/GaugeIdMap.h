#pragma once
#include <array>
#include <cstdint>

namespace GaugeBase {

// Which parameter plays which role in a loudness-meter editor, by role: words 0 to 34 are ids in
// the editor's own group (-1: the meter kind has no such parameter), words 35 and 36 the preset
// type and group of the role-0 parameter (-1: the editor's own). One constant per meter kind; the
// editor copies it and hands it to its pages and panels.
enum GaugeRole : int {
    ROLE_UNIT = 0,                 // "Loudness Unit" ("Scale" on some meters)
    ROLE_REFERENCE = 1,            // "LU Reference" ("Target")
    ROLE_LOW_LEVEL = 2,            // "Low Level Below"
    ROLE_PEAK_INDICATOR = 3,
    ROLE_ALERT_INDICATOR = 4,
    ROLE_TIME_REFERENCE = 5,
    ROLE_RADAR_SPEED = 6,
    ROLE_RADAR_RESOLUTION = 7,
    ROLE_MEASURE = 8,
    ROLE_PAUSE = 12,
    ROLE_RESET = 13,
    ROLE_DESCRIPTOR_1 = 14,
    ROLE_DESCRIPTOR_2 = 15,
    ROLE_LOUDNESS_STD = 16,
    ROLE_SLIDING = 17,             // "Sliding Loudness" integration time
    ROLE_MAX = 18,                 // "Loudness Max" integration time
    ROLE_TRUE_PEAK = 19,
    ROLE_ENABLE = 20,
    ROLE_SET_GAIN = 21,
    ROLE_MOMENTARY_RANGE = 22,
    ROLE_PROG_ID = 23,
    ROLE_M_THRESHOLD = 24,
    ROLE_TP_METERS = 25,
    ROLE_PRESET_VIEW = 26,
    ROLE_AUDIO_FORMAT = 27,        // the meter's own input format (Mono, Stereo, 5.1, 7.1)
    ROLE_SCALE_KIND = 28,          // calibrated or digital full scale
    ROLE_CAL_REF_LEVEL = 29,
    ROLE_DIG_REF_LEVEL = 30,
    ROLE_BACK_GAIN = 31,           // "Back L/R" gain weighting
    ROLE_SIDE_GAIN = 33,           // "Side L/R" gain weighting
    ROLE_EXTRA = 34,
    ROLE_UNIT_TYPE = 35,
    ROLE_UNIT_GROUP = 36,
};

struct GaugeIdMap {
    static constexpr int WORDS = 37;
    std::array<int16_t, WORDS> words;

    // The word of a role; -1 for a role outside the map.
    constexpr int16_t operator[](int role) const { return role >= 0 && role < WORDS ? words[role] : -1; }
    constexpr bool Has(int role) const { return (*this)[role] >= 0; }
    // Where the role-0 parameter lives, -1 words replaced by the editor's own type and group.
    constexpr void ResolveUnitAddress(uint8_t ownType, uint8_t ownGroup, uint8_t& type, uint8_t& group) const
    {
        type = words[ROLE_UNIT_TYPE] < 0 ? ownType : static_cast<uint8_t>(words[ROLE_UNIT_TYPE]);
        group = words[ROLE_UNIT_GROUP] < 0 ? ownGroup : static_cast<uint8_t>(words[ROLE_UNIT_GROUP]);
    }
};

// Words 0..13 are the ids 0..13 except where a meter kind lacks the parameter.
inline constexpr GaugeIdMap GARNET_ID_MAP = {{
    -1, 1, 2, 3, -1, 5, 6, 7, -1, -1, -1, -1, 12, 13, -1, 15, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, 22, 23, -1, 24, 25, 26, -1, -1, -1, 27, -1, -1,
}};
inline constexpr GaugeIdMap ZIRCON_ID_MAP = {{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
}};
inline constexpr GaugeIdMap ZOISITE_ID_MAP = {{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -1,
    -1, -1, 19, 20, 21, 22, 23, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
}};
inline constexpr GaugeIdMap EGRET_ENGINE_ID_MAP = {{
    12, 13, 14, 15, 16, -1, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
}};

}  // namespace GaugeBase
