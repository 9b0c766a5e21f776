/*
 * Turns a loudness meter's elapsed seconds into display text; the device variant reads the lock
 * state and passes it to the other one.
 */
#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeUnits.h"

namespace {

constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
constexpr int32_t LOCK = 10087;   // 2 "Lock", 3 "Freewheel"

}  // namespace

std::string KestrelFormatGaugeTime(int32_t lock, uint32_t seconds)
{
    return GaugeBase::FormatElapsedTime(lock == 2 || lock == 3, seconds);
}

std::string KestrelFormatGaugeTime(DeviceBaseBall* device, uint32_t seconds)
{
    // Without a device the state is 0, which counts as not locked.
    return KestrelFormatGaugeTime(device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, LOCK) : 0, seconds);
}
