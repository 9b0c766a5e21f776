#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>

// The parameters of a Heron engine that runs the Hessonite algorithm (engine 1 or 2, group 3):
// one table of offsets 34..118 from the engine's block of ids (318 or 456). Ranges and texts are
// the rows'; a range asked of an offset without a row is 0 with a warning line.
class HeronParamGroupHessonite : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 3;
    // Offsets from the engine's id base.
    enum Offset : int32_t {
        BYPASS = 34, IN_GAIN = 35, FADER = 36, AUDIO_DELAY = 37, DELAY_UNIT = 38, LOUDN_CORRECT = 39,
        LOUDNESS_UNIT = 40, FORMAT_CONV = 41, INPUT_SELECT = 42, CENTER_TRIM = 43, LATERAL_TRIM = 44,
        LFE_TRIM = 45, THRESHOLD = 46, LINK = 47, PROFILE = 48, GAIN_CENTER = 49, GAIN_SURROUND = 50,
        DETECT = 51, DISSOLVE = 52, MUTE_SOLO_ROW = 53, SOLO_FIRST = 54, MUTE_FIRST = 60, LEVEL_FIRST = 66,
        REFERENCE_LEVEL = 72, C_CONTOUR_STYLE = 73, LR_PROCESS = 74, LFE_HI_CUT = 75, LFE_SLOPE = 76,
        SURROUND_DELAY = 77, SR_CONTOUR_STYLE = 78, SR_SPECTRUM = 79, DECORRELATE = 80, DECORRELATE_TONE = 81,
        FOCUS = 82, WEIGHT_FIRST = 83, WEIGHT_LFE = 88, DOWNMIX_WEIGHT_FIRST = 89, DOWNMIX_WEIGHT_LFE = 94,
        TARGET = 95, LFE_PROCESS = 96, LOUDNESS_TARGET = 97, LRA_TARGET_MAX = 98, PROGRAM_GENRE = 99,
        PROCESSING_RATE = 100, LOUDNESS_LIMIT = 101, MAX_REDUCTION = 102, MAX_BOOST = 103, DELAY = 104,
        STEREO_OFFSET = 105, PLOT_SOURCE = 106, RESET = 107, LOOK_AHEAD = 108, HISTORY_LENGTH = 109,
        PROFILE_AB = 110, PROGRAM_GENRE_B = 111, HISTORY_LENGTH_B = 112, INPUT_CONTENT = 113,
        INPUT_CONTENT_B = 114, SCALE = 115, RESOLUTION = 116, NORMALIZED_LEVEL = 117, TOTAL_DELAY = 118,
    };
    static constexpr int32_t FIRST_OFFSET = BYPASS;
    static constexpr int32_t LAST_OFFSET = TOTAL_DELAY;
    static constexpr int32_t WEIGHT_COUNT = 6;

    // Engine 0 (ids from 318) or 1 (ids from 456); another engine is engine 0.
    explicit HeronParamGroupHessonite(int engine);

    static int32_t BaseOf(int engine);
    int32_t Base() const { return GetIdBase(); }

    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
};
