#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Ruby 5.1 equaliser (frame algorithm 9): the link, six channels' modes and
// levels, four four-band EQ blocks of 32 ids (Front, Center, LFE, Surr.) and the combined filter of
// every band. Any thread for the range queries.
class ParamGroupRuby : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 9;
    static constexpr int32_t PARAM_COUNT = 163;
    static constexpr int32_t LINK = 0;
    static constexpr int32_t LINKED = 1;
    static constexpr int32_t BLOCK_FIRST = 19;
    static constexpr int32_t BLOCK_SIZE = 32;
    static constexpr int32_t COMBINED_FIRST = 147;
    static constexpr int32_t GROUP_COUNT = 4;   // 0 Front, 1 Center, 2 LFE, 3 Surr.
    static constexpr int32_t BAND_COUNT = 4;    // 0 Lo, 1 Mid1, 2 Mid2, 3 Hi
    enum Group : int32_t { FRONT = 0, CENTER = 1, LFE = 2, SURROUND = 3 };
    // A band's filter values ("Param.", "Notch", "Shelve", "Cut").
    enum Filter : int32_t { FILTER_PARAM = 0, FILTER_NOTCH = 1, FILTER_SHELVE = 2, FILTER_CUT = 3 };
    // The ids of band b's roles in block 0 (the Front block): band on, filter, gain, notch depth,
    // frequency, and the first of its widths (filter value t uses first width + t).
    static constexpr int32_t BAND_ON[BAND_COUNT] = {19, 28, 35, 42};
    static constexpr int32_t FILTER[BAND_COUNT] = {20, 29, 36, 43};
    static constexpr int32_t GAIN[BAND_COUNT] = {21, 30, 37, 44};
    static constexpr int32_t DEPTH[BAND_COUNT] = {22, 31, 38, 45};
    static constexpr int32_t FREQ[BAND_COUNT] = {23, 32, 39, 46};
    static constexpr int32_t FIRST_WIDTH[BAND_COUNT] = {24, 33, 40, 47};
    // The width parameters after a band's first: three for Lo and Hi (notch, slope, cut type), one for a mid band.
    static constexpr int32_t WIDTHS_AFTER_FIRST[BAND_COUNT] = {3, 1, 1, 3};

    // Id `id` of block 0 moved to block g.
    static constexpr int32_t InGroup(int32_t id, int32_t g) { return id + BLOCK_SIZE * g; }
    static constexpr int32_t Combined(int32_t g, int32_t b) { return COMBINED_FIRST + 4 * g + b; }

    ParamGroupRuby(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();
};
