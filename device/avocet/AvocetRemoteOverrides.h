#pragma once
#include <cstdint>

class DeviceBaseBall;

// What the unit's processing-control state forces on one processing engine: the GPI state
// ("Current Processing", 2043) and, on a unit with the SDI board (2012 = 0), the SDI control
// data (2090). The processing editors hide the fields these force.
struct AvocetRemoteOverrides {
    static constexpr int32_t BOARD = 2012;            // 0: the SDI board
    static constexpr int32_t SDI_PROCESSING = 2090;
    static constexpr int32_t CURRENT_PROCESSING = 2043;

    bool formatOff = false;
    bool loudnessOff = false;
    bool upmixForced = false;
    bool normalisationForced = false;
    bool profileForced = false;

    // The flags of `engine` (0 or 1) for the three system values; 2090 counts only when board is 0.
    static AvocetRemoteOverrides Of(int32_t board, int32_t sdi, int32_t gpi, int32_t engine);
    // The same, read through the device's system group.
    static AvocetRemoteOverrides Read(DeviceBaseBall* device, int32_t engine);
    // Whether a value of a group of three (first E1, then E2, then both) from `first` names `engine`.
    static bool Names(int32_t value, int32_t first, int32_t engine);
    // Whether Normalized Level may be edited: the GPI state's forced input content, else Input Content.
    static bool NormalizedLevelEnabled(int32_t gpi, int32_t engine, int32_t inputContent);
    // The texts of the indicators that stand for a forced Input Content and a forced profile.
    static const char* ForcedInputContentText(int32_t gpi, int32_t engine);
    static const char* ForcedProfileText(int32_t gpi);
};
