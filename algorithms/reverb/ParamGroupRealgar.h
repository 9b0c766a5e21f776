#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamFamilyTableGroup.h"

#include <cstdint>
#include <span>

// The parameters of the Realgar non-linear reverb (frame algorithm 31, the Finch unit's id 8):
// Attack, Hold and Release together stay within ENVELOPE_TOTAL ms, so each one's maximum follows
// the other two. On the Finch unit the levels read as its gain steps and Dry and Wet Level begin
// at -100. Range queries: any thread.
class ParamGroupRealgar : public ParamFamilyTableGroup {
public:
    static constexpr int32_t ALGORITHM = 31;
    static constexpr int32_t ENVELOPE_TOTAL = 500;
    enum Id : int32_t {
        IN_LEVEL = 0, OUT_LEVEL = 1, DRY_LEVEL = 2, WET_LEVEL = 3, PRE_DELAY = 4, ATTACK = 5, HOLD = 6, RELEASE = 7,
        LO_CUT = 8, HI_CUT = 9, STYLE = 10, DIFFUSE = 11, TYPE = 12, RATIO = 13, WIDTH = 14,
    };

    ParamGroupRealgar(uint8_t type, uint8_t group);

    static std::span<const ParamRow> Rows();

protected:
    // An envelope part reaches at most what the other two leave of the total.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
};
