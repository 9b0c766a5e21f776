#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>

// The parameters of a Plover processing engine that runs the Kyanite loudness normaliser (engine 1
// or 2, group 7): one table of offsets 34..71 from the engine's block of ids (318 or 456), the same
// ids Cobalt gives other meanings. A range asked of an offset without a row is 0 with a warning line.
class PloverParamGroupKyanite : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 7;
    // Offsets from the engine's id base.
    enum Offset : int32_t {
        BYPASS = 34, FADER = 35, AUDIO_DELAY = 36, DELAY_UNIT = 37, GAIN_TRIM = 38, THRESHOLD = 39, LINK = 40,
        PROFILE = 41, LOUDN_CORRECT = 42, LOUDNESS_UNIT = 43, IN_GAIN_L = 44, IN_GAIN_R = 45, PHASE_L = 46,
        PHASE_R = 47, AUTO = 48, DISSOLVE = 49, LOUDNESS_TARGET = 50, LRA_TARGET_MAX = 51, PROGRAM_GENRE = 52,
        PROCESSING_RATE = 53, LOUDNESS_LIMIT = 54, MAX_REDUCTION = 55, MAX_BOOST = 56, DELAY = 57,
        STEREO_OFFSET = 58, PLOT_SOURCE = 59, RESET = 60, LOOK_AHEAD = 61, HISTORY_LENGTH = 62, PROFILE_AB = 63,
        PROGRAM_GENRE_B = 64, HISTORY_LENGTH_B = 65, INPUT_CONTENT = 66, INPUT_CONTENT_B = 67, SCALE = 68,
        RESOLUTION = 69, NORMALIZED_LEVEL = 70, TOTAL_DELAY = 71,
    };
    static constexpr int32_t FIRST_OFFSET = BYPASS;
    static constexpr int32_t LAST_OFFSET = TOTAL_DELAY;

    // Engine 0 (ids from 318) or 1 (ids from 456); another engine is engine 0.
    explicit PloverParamGroupKyanite(int engine);

    int32_t Base() const { return GetIdBase(); }

    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
};
