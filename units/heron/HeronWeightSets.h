#pragma once
#include <cstdint>

// The two channel-weighting sets of a Heron processing algorithm: the 5.1 set and, `count` offsets
// on, the down-mix set, each ending with the LFE weight. Target picks the set the engine uses.
struct HeronWeightSets {
    int32_t first51;
    int32_t firstDownmix;
    int32_t count;

    // A weight of the set Target (0: 5.1, 1: down-mix) does not use moves to the same channel of
    // the other set; true when it moved.
    bool Move(int32_t& offset, int32_t target) const;
};
