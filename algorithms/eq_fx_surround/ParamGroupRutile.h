#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Rutile 5.1 panner (frame algorithm 20): eight mono sources, each a block
// of ten ids (level, five speaker delays, X and Y position, focus, bleed), then Solo and the
// selected source. Any thread for the range queries.
class ParamGroupRutile : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 20;
    static constexpr int32_t SOURCES = 8;
    static constexpr int32_t BLOCK = 10;
    // Offsets within a source's block.
    enum Offset : int32_t {
        IN_LEVEL = 0, DELAY_L = 1, DELAY_R = 2, DELAY_C = 3, DELAY_SL = 4, DELAY_SR = 5, X = 6, Y = 7,
        FOCUS = 8, BLEED = 9,
    };
    static constexpr int32_t SOLO = 80;
    static constexpr int32_t SOURCE_SELECT = 81;
    static constexpr int32_t PARAM_COUNT = 82;

    // The id of `offset` in source s's block.
    static constexpr int32_t Of(int32_t s, int32_t offset) { return BLOCK * s + offset; }

    ParamGroupRutile(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
