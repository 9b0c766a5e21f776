#pragma once
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"

#include <cstdint>

class DeviceBaseBall;
class MeterStrip;
class UiBall;

// The frame pages' status lamps and clip lamps: a lamp strip on one of the frame's indicator meters,
// lit in proportion up to full scale 2000 and never dimmer than 64. UI thread only.
class FrameLamp {
public:
    static constexpr int32_t FULL_SCALE = 2000;
    static constexpr uint8_t DIM_FLOOR = 64;
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr UiColor TYPE_COLOR = 0xFFFFFFFF;   // the lamp type's own colour

    static bool Create(MeterStrip& lamp, DeviceBaseBall* device, uint8_t kind, uint8_t index, UiColor color,
                       int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
};
