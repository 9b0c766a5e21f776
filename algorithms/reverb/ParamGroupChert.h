#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Chert eight-channel reverb (frame algorithm 49): levels, pre-delays, four
// decay characteristics with their X/Y positions in the square of the eight channels, the channel
// configuration with its Assignment, the decay colour with three crossovers, and per-channel trims.
// Any thread for the range queries.
class ParamGroupChert : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 49;
    enum Id : int32_t {
        IN_LEVEL = 0, DRY_LEVEL = 1, OUT_LEVEL_1 = 2, OUT_LEVEL_2 = 3, MUTE_1 = 4, MUTE_2 = 5,
        PRE_DELAY_1 = 6, PRE_DELAY_2 = 7, ZERO_1 = 8, ZERO_2 = 9, POWER_CORRECT = 10,
        DECAY = 11, DECAY_X = 12, DECAY_Y = 13, LO_DECAY = 14, LO_DECAY_X = 15, LO_DECAY_Y = 16,
        HI_DECAY = 17, HI_DECAY_X = 18, HI_DECAY_Y = 19, HI_CUT = 20, HI_CUT_X = 21, HI_CUT_Y = 22,
        DECAY_RES = 23, DECAY_FOCUS = 24, LO_DECAY_RES = 25, LO_DECAY_FOCUS = 26, HI_DECAY_RES = 27,
        HI_DECAY_FOCUS = 28, HI_CUT_RES = 29, HI_CUT_FOCUS = 30,
        CHANNELS = 31, ASSIGNMENT = 32,   // 32 + CHANNELS is the Assignment of that configuration
        ASSIGNMENT_RESERVED = 35, ASSIGNMENT_RESERVED_LAST = 47,
        DIFFUSE = 48, LO_DAMP = 49, LO_FREQ = 50, HI_SOFTEN = 51, LO_MULT = 52, HI_MULT = 55,
        LO_XOVER = 56, MID_XOVER = 57, HI_XOVER = 58, DELAY_CH1 = 59, GAIN_CH1 = 67, GROUP_CH1 = 75,
    };
    static constexpr int32_t PARAM_COUNT = 83;
    static constexpr int32_t CHANNEL_CONFIGS = 3;   // "5-16", "22.2", "16-32"
    // Focus values that pin a position to an axis.
    static constexpr int32_t FOCUS_LR_ONLY = 3, FOCUS_FB_ONLY = 4;
    // Value lists another family's table of this reverb shares.
    static constexpr const char* const POWER_CORRECT_NAMES[] = {"Off", "50%", "100%"};
    static constexpr const char* const RESOLUTION_NAMES[] = {"-75%", "-50%", "-25%", "0%", "25%", "50%", "100%"};
    static constexpr const char* const FOCUS_NAMES[] = {"Narrow", "Default", "Wide", "LR Only", "FB Only"};
    static constexpr const char* const CHANNEL_NAMES[] = {"5-16", "22.2", "16-32"};

    // Where an editor finds these parameters in a family that numbers the same rows otherwise:
    // the id of row k is base + ids[k] (a negative entry: the family has no such row); without ids
    // the rows keep their own ids.
    struct IdMap {
        int32_t base = 0;
        std::span<const int32_t> ids;
        int32_t operator()(int32_t id) const
        {
            if (ids.empty())
                return base + id;
            return id >= 0 && static_cast<size_t>(id) < ids.size() && ids[static_cast<size_t>(id)] >= 0
                       ? base + ids[static_cast<size_t>(id)]
                       : -1;
        }
    };

    ParamGroupChert(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();

    // The crossover end of `id` (mapped by `ids`) that follows a neighbour's current value in
    // (type, group); false for an id without one (or no device).
    static bool CrossoverMin(DeviceBaseBall* device, uint8_t type, uint8_t group, const IdMap& ids, int32_t id,
                             int32_t& minimum);
    static bool CrossoverMax(DeviceBaseBall* device, uint8_t type, uint8_t group, const IdMap& ids, int32_t id,
                             int32_t& maximum);

protected:
    // The crossovers keep Lo <= Mid <= Hi through each other's current values.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
};
