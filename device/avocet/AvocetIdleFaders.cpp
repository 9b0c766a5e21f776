#include "device/avocet/AvocetIdleFaders.h"

#include "device/DeviceBaseBall.h"

namespace {

constexpr uint8_t NO_PARAM = 255;

}  // namespace

void AvocetIdleFaders::Hold(DeviceBaseBall& device)
{
    FaderAssignment idle;
    idle.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
    for (int fader = 0; fader < DeviceBaseBall::FADER_COUNT; ++fader)
        device.SetFaderOverride(fader, &idle, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

void AvocetIdleFaders::Release(DeviceBaseBall& device)
{
    for (int fader = 0; fader < DeviceBaseBall::FADER_COUNT; ++fader)
        device.SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}
