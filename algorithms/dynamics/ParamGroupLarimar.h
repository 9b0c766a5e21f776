#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Larimar 5.1 dynamics processor (frame algorithm 7): 105 rows, ids 0 to 105
// without 6. Three bands plus the LFE per expander and compressor (band order LFE, Lo, Mid, Hi),
// three side chains, the full-range and LFE limiters and the outputs. The crossovers bound each
// other and each band's expander threshold stays at or below its compressor threshold. Any thread
// for the range queries; names and texts UI thread only.
class ParamGroupLarimar : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 7;
    static constexpr int32_t LAST_ID = 105;
    enum Id : int32_t {
        XOVER_LO = 0, XOVER_HI = 1, CREST = 2, DELAY = 3, AUTO_GAIN = 4, REFERENCE = 5, SIDE_CHAIN_FIRST = 12,
        EXP_THRESH = 30, EXP_RANGE = 34, EXP_RATIO = 38, EXP_ATTACK = 42, EXP_RELEASE = 46,
        COMP_THRESH = 50, COMP_GAIN = 54, COMP_RATIO = 58, COMP_ATTACK = 62, COMP_RELEASE = 66,
        FULL_SOFT_CLIP = 70, FULL_THRESH = 71, FULL_RELEASE = 72, FULL_CEILING = 73,
        LFE_SOFT_CLIP = 74, LFE_THRESH = 75, LFE_RELEASE = 76, LFE_CEILING = 77,
        OUTPUT_FADER = 78, OUTPUT_SWITCH = 79, TRIM = 85, BYPASS_EXP = 91, BYPASS_COMP = 92, BYPASS_LIM = 93,
        COMPARE = 94, COMPARE_LEVEL = 95, EXP_ALL = 96, COMP_ALL = 101,
    };
    // From an expander row to the compressor's row of the same band and kind.
    static constexpr int32_t COMP_SHIFT = COMP_THRESH - EXP_THRESH;

    ParamGroupLarimar(uint8_t type, uint8_t group);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();

protected:
    // The crossovers bound each other; a compressor threshold stays within 50 above its expander's
    // and the expander's within 50 below its compressor's.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;

private:
    int32_t Value(DeviceBaseBall* device, int32_t id);
};
