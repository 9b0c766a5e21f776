#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Calcite stereo reverb (the Finch unit's id 6; no frame algorithm): the
// current Reverb Type chooses the Decay, Pre Delay and Mod Type ranges and which controls it has.
// A Reverb Type outside the fourteen has no record: the static ranges hold and every control is
// there. Any thread for the range queries.
class ParamGroupCalcite : public ParamTableGroup {
public:
    static constexpr int32_t TYPE_COUNT = 14;
    enum Id : int32_t {
        DECAY = 0, PRE_DELAY = 1, DIFFUSE = 2, LO_COLOR = 3, HI_COLOR = 4, HI_FACTOR = 5, TWEAK = 6, MOD_TYPE = 7,
        MOD_SPEED = 8, MOD_DEPTH = 9, EARLY_LEVEL = 10, REVERB_LEVEL = 11, DRY_LEVEL = 12, REVERB_TYPE = 13,
    };

    // One Reverb Type's ranges and controls (0 = not available), as the unit's 14-byte record.
    struct TypeRecord {
        int16_t decayMin, decayMax;
        int16_t preDelayMin, preDelayMax;
        int8_t modTypeMin, modTypeMax;
        uint8_t earlyLevel, modSpeed, modDepth;
        uint8_t zero;
    };

    ParamGroupCalcite(uint8_t type, uint8_t group);

    // The record of `reverbType`; null outside 0..13.
    static const TypeRecord* TypeOf(int32_t reverbType);
    // Whether parameter `id` is there under the record: Early Level, Mod Speed and Mod Depth by their
    // bytes, Mod Type unless its range is one value; every other id is.
    static bool Available(const TypeRecord& record, int32_t id);

    static std::span<const ParamRow> Rows();
};
