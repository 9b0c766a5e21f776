#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <string>

// The parameters of a Heron engine that runs the Hematite loudness correction (engine 1 or 2,
// group 1): one table of offsets 34..108 from the engine's block of ids (318 or 456); 78..108 are
// the up-mix stage. A range asked of an offset without a row is 0 with a warning line.
class HeronParamGroupHematite : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 1;
    // Offsets from the engine's id base.
    enum Offset : int32_t {
        BYPASS = 34, FADER = 35, AUDIO_DELAY = 36, DELAY_UNIT = 37, WEIGHT_FIRST = 38, WEIGHT_LFE = 43,
        DOWNMIX_WEIGHT_FIRST = 44, DOWNMIX_WEIGHT_LFE = 49, TARGET = 50, LFE_PROCESS = 51, TARGET_LEVEL = 52,
        MAX_REDUCTION = 53, MAX_BOOST = 54, AVG_RATE = 55, CORRECTION = 56, SLOW_WINDOW = 57, FREEZE_LEVEL = 58,
        FREEZE_HOLD = 59, PRE_PROCESS = 60, STRIDENCY = 61, CENTER_TRIM = 62, LATERAL_TRIM = 63, LFE_TRIM = 64,
        THRESHOLD = 65, LINK = 66, PROFILE = 67, STEREO_OFFSET = 68, FORMAT_CONV = 69, GAIN_CENTER = 70,
        GAIN_SURROUND = 71, LOUDN_CORRECT = 72, LOUDNESS_UNIT = 73, MAX_LOOK_AHEAD = 74, INPUT_SELECT = 75,
        DETECT = 76, DISSOLVE = 77, MUTE_SOLO_ROW = 78, SOLO_FIRST = 79, MUTE_FIRST = 85, LEVEL_FIRST = 91,
        REFERENCE_LEVEL = 97, C_CONTOUR_STYLE = 98, LR_PROCESS = 99, LFE_HI_CUT = 100, LFE_SLOPE = 101,
        SURROUND_DELAY = 102, SR_CONTOUR_STYLE = 103, SR_SPECTRUM = 104, DECORRELATE = 105, DECORRELATE_TONE = 106,
        FOCUS = 107, IN_GAIN = 108,
    };
    static constexpr int32_t FIRST_OFFSET = BYPASS;
    static constexpr int32_t LAST_OFFSET = IN_GAIN;
    static constexpr int32_t WEIGHT_COUNT = 6;

    // Engine 0 (ids from 318) or 1 (ids from 456); another engine is engine 0.
    explicit HeronParamGroupHematite(int engine);

    int32_t Base() const { return GetIdBase(); }

    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
};
