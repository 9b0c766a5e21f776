#pragma once
#include "algorithms/eq_fx_surround/UpmixRows.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Emerald up-converter (frame algorithm 41): Dolomite's ids 0..30, an
// automation block and two additive-conversion levels at 31..36, and Dolomite's ids from 31 on
// moved up by UpmixIds::EMERALD_SHIFT.
class ParamGroupEmerald : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 41;
    static constexpr int32_t PARAM_COUNT = UpmixIds::ID_COUNT + UpmixIds::EMERALD_SHIFT;
    enum Id : int32_t { DETECT = 31, PROCESSING = 32, DISSOLVE = 33, RECALL = 34, ADD_CENTER = 35, ADD_SURROUND = 36 };

    ParamGroupEmerald(uint8_t type, uint8_t group);

    // The decorrelation reads its names from its minimum on; the rest as the rows say.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
