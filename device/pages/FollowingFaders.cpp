/*
 * Gathers the faders whose address `follows` accepts and passes them to the device in a single
 * call, or makes no call when there are none.
 */
#include "device/pages/FollowingFaders.h"

#include "comm/sync/FaderFrame.h"
#include "device/DeviceBaseBall.h"

void UpdateFollowingFaders(DeviceBaseBall& device, const std::function<ParamAddress(int)>& unchecked,
                           const std::function<bool(const ParamAddress&)>& follows)
{
    uint32_t mask = 0;
    for (int n = 0; n < FADER_COUNT; ++n) {
        FaderAssignment assigned;
        const ParamAddress address = device.GetFaderOverride(n, assigned) ? assigned.address : unchecked(n);
        // Bit n stands for fader n: faders 0 and 2 give the mask 5.
        if (follows(address))
            mask |= 1u << n;
    }
    if (mask != 0)
        device.UpdateFaders(mask);
}
