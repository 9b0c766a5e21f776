#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Fluorite watermark embedder (frame algorithm 39). Ids 5 and 6 have ranges
// but no parameter. Any thread for the range queries.
class ParamGroupFluorite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 39;
    enum Id : int32_t { IN_GAIN = 0, FRAMES_PS = 1, STATE = 2, FLAG = 3, EMBED = 4 };
    static constexpr int32_t EMBED_ON = 1;

    ParamGroupFluorite(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
