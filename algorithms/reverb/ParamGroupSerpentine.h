#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Serpentine ambience reverb (the Finch unit's id 9; no frame algorithm):
// mono in, stereo out. Id 8 has a range but no row. Range and list queries: any thread.
class ParamGroupSerpentine : public ParamTableGroup {
public:
    enum Id : int32_t {
        SIZE_MULTIPLIER = 0, SHADE = 1, DRY_LEVEL = 2, WET_LEVEL = 3, DIFFUSION = 4, LOCATION = 5, MATERIAL = 6,
        POSITION = 7,
    };

    ParamGroupSerpentine(uint8_t type, uint8_t group);

    // Shade as a signed percentage of its 30 steps ("0" at 0), Position as "Center", "L 0.51", "R 1.00".
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
};
