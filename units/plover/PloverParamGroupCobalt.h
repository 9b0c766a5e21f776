#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>

// The parameters of a Plover processing engine that runs the Cobalt level control (engine 1 or 2,
// group 4): one table of offsets 34..60 from the engine's block of ids (318 or 456), which the
// engine's other algorithms reuse. A range asked of an offset without a row is 0 with a warning line.
class PloverParamGroupCobalt : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 4;
    // Offsets from the engine's id base.
    enum Offset : int32_t {
        BYPASS = 34, FADER = 35, AUDIO_DELAY = 36, DELAY_UNIT = 37, TARGET_LEVEL = 38, MAX_REDUCTION = 39,
        MAX_BOOST = 40, AVG_RATE = 41, CORRECTION = 42, SLOW_WINDOW = 43, FREEZE_LEVEL = 44, FREEZE_HOLD = 45,
        PRE_PROCESS = 46, STRIDENCY = 47, GAIN_TRIM = 48, THRESHOLD = 49, LINK = 50, PROFILE = 51,
        LOUDN_CORRECT = 52, LOUDNESS_UNIT = 53, MAX_LOOK_AHEAD = 54, IN_GAIN_L = 55, IN_GAIN_R = 56,
        PHASE_L = 57, PHASE_R = 58, AUTO = 59, DISSOLVE = 60,
    };
    static constexpr int32_t FIRST_OFFSET = BYPASS;
    static constexpr int32_t LAST_OFFSET = DISSOLVE;

    // Engine 0 (ids from 318) or 1 (ids from 456); another engine is engine 0.
    explicit PloverParamGroupCobalt(int engine);

    int32_t Base() const { return GetIdBase(); }

    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
};
