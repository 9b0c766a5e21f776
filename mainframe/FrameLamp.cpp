/*
 * Turns a meter strip into a lamp by creating it and then setting its brightness range and, unless
 * the type's own is wanted, its colour. The result is that of the strip's creation alone.
 */
#include "mainframe/FrameLamp.h"

#include "device/meters/MeterStrip.h"
#include "ui/ThemeWords.h"

bool FrameLamp::Create(MeterStrip& lamp, DeviceBaseBall* device, uint8_t kind, uint8_t index, UiColor color,
                       int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = lamp.Create(device, MeterStrip::TYPE_LAMP, kind, index, nullptr, x, y, width, height, parent);
    lamp.SetBrightness(FULL_SCALE, DIM_FLOOR);
    if (color != TYPE_COLOR)
        lamp.SetLamp(color, COLOR_NONE);
    return ok;
}
