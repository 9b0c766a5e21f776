#pragma once
#include "device/params/ParamFamilyTableGroup.h"
#include "device/params/ParamRow.h"

#include <cstdint>
#include <span>

// The parameters of the Talc quad reverb (frame algorithm 36, the Finch unit's id 3): four mono
// reverbs of REVERB_ROWS rows each, reverb r (1..4) at ids REVERB_ROWS * (r - 1) + offset, and the
// link mode at LINK_MODE. On the Finch unit (reverbs 1 and 2 only) Master Decay is "Decay", Reverb
// Level "Wet Level", those levels begin at -100 and every level reads as its gain steps. Range
// queries: any thread.
class ParamGroupTalc : public ParamFamilyTableGroup {
public:
    static constexpr int32_t ALGORITHM = 36;
    static constexpr int32_t REVERBS = 4;
    static constexpr int32_t REVERB_ROWS = 20;
    static constexpr int32_t LINK_MODE = REVERBS * REVERB_ROWS;
    // Offsets within a reverb's block.
    enum Offset : int32_t {
        REVERB_TYPE = 0, BUILD = 1, MASTER_DECAY = 2, PRE_DELAY = 3, REV_DIFFUSE = 4, LO_CUT = 5, LO_DAMP = 6,
        HI_CUT = 7, HI_SOFTEN = 8, LO_DECAY = 9, LOMID_DECAY = 10, HIMID_DECAY = 11, HI_DECAY = 12, LO_XOVER = 13,
        MID_XOVER = 14, HI_XOVER = 15, IN_LEVEL = 16, OUT_LEVEL = 17, REVERB_LEVEL = 18, DRY_LEVEL = 19,
    };
    // The link modes: who follows whom.
    enum LinkMode : int32_t { LINK_NONE = 0, LINK_1_2 = 1, LINK_1_2_3_4 = 2, LINK_ALL = 3 };

    ParamGroupTalc(uint8_t type, uint8_t group);

    // The id of `offset` in reverb r (1..4).
    static constexpr int32_t Id(int32_t r, int32_t offset) { return REVERB_ROWS * (r - 1) + offset; }

    static std::span<const ParamRow> Rows();
};
