/*
 * Parks the device's faders on an empty assignment, and on release clears just those that still
 * hold it, so an assignment made by another page in between stays.
 */
#include "device/avocet/AvocetIdleFaders.h"

#include "device/DeviceBaseBall.h"

namespace {

constexpr uint8_t NO_PARAM = 255;

// Hold and Release share this value: Release knows a parked fader by comparing its override with
// it.
FaderAssignment Idle()
{
    FaderAssignment idle;
    idle.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
    return idle;
}

}  // namespace

void AvocetIdleFaders::Hold(DeviceBaseBall& device)
{
    for (int fader = 0; fader < DeviceBaseBall::FADER_COUNT; ++fader)
        Hold(device, fader);
}

void AvocetIdleFaders::Hold(DeviceBaseBall& device, int fader)
{
    const FaderAssignment idle = Idle();
    device.SetFaderOverride(fader, &idle, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

void AvocetIdleFaders::Release(DeviceBaseBall& device)
{
    const FaderAssignment idle = Idle();
    for (int fader = 0; fader < DeviceBaseBall::FADER_COUNT; ++fader) {
        FaderAssignment current;
        if (device.GetFaderOverride(fader, current) && current == idle)
            device.SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    }
}
