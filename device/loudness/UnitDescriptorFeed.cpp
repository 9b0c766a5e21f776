/*
 * Moves meter words from a device module into a descriptor field, doing work only when a watched
 * stamp or the meter choice has changed. Feed sets the display state first, then the value
 * relative to the field's target, then lets the field update itself. A caller whose target or
 * settings changed calls Invalidate, since no stamp moves in that case.
 */
#include "device/loudness/UnitDescriptorFeed.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/DescrViewField.h"

#include <algorithm>
#include <cstdint>

namespace GaugeBase {

int UnitDescriptorFeed::MeterOfSelection(int32_t selection)
{
    switch (selection) {
    case 0:
        return METER_RANGE;
    case 1:
        return METER_PROGRAM;
    case 2:
        return METER_SLIDING;
    case 3:
        return METER_MAX;
    case 5:
        return METER_TRUE_PEAK;
    default:
        return -1;
    }
}

int32_t UnitDescriptorFeed::Shown(int meter, int32_t value, int32_t target)
{
    const bool loudness = meter == METER_PROGRAM || meter == METER_MAX || meter == METER_SLIDING;
    // A word at or below VALUE_NONE passes unshifted, so subtracting the target cannot turn "no
    // value" into a reading. Program loudness -200 with target -230 shows 30.
    return loudness && value > DescrViewField::VALUE_NONE ? value - target : value;
}

void UnitDescriptorFeed::Invalidate()
{
    // Stepping the stored stamps back makes them differ from the device's; a stamp of 0 wraps to
    // the largest unsigned value, which is well defined.
    for (uint32_t& stamp : m_stamps)
        --stamp;
}

bool UnitDescriptorFeed::Feed(DescrViewField& field, DeviceBaseBall* device, int module, int meter, bool ownStates)
{
    // "Off" leaves the stored meter and stamps untouched, so returning to the same meter is not a
    // move by itself and needs Invalidate.
    if (!device || meter < 0)
        return false;
    const int watched[WATCHED] = {meter, METER_STATE, METER_SLIDING_STATE};
    bool moved = meter != m_meter;
    m_meter = meter;
    for (int i = 0; i < WATCHED; ++i) {
        const uint32_t stamp = device->GetMeterStamp(module, watched[i]);
        moved = moved || stamp != m_stamps[i];
        // All three stamps are stored even after a move was found, or the next Feed would report
        // the same change again.
        m_stamps[i] = stamp;
    }
    if (!moved)
        return false;
    const int32_t state = device->GetMeterValue(module, METER_STATE);
    if ((meter == METER_PROGRAM || meter == METER_RANGE) && !ownStates)
        field.SetState(state == MEASURING ? DescrViewField::STATE_VALUE : DescrViewField::STATE_DASHES);
    else if ((meter == METER_PROGRAM || meter == METER_RANGE) && state >= DescrViewField::STATE_DASHES
             && state <= DescrViewField::STATE_BLANK)
        field.SetState(static_cast<uint8_t>(state));
    if (meter == METER_SLIDING)
        field.SetSteady(device->GetMeterValue(module, METER_SLIDING_STATE) != 0);
    // A word outside 16 bits is clamped, never wrapped into another reading.
    const int32_t raw = std::clamp<int32_t>(device->GetMeterValue(module, meter), INT16_MIN, INT16_MAX);
    // The second clamp covers the subtraction: 32767 with target -230 would be 32997.
    field.SetValue(static_cast<int16_t>(std::clamp<int32_t>(Shown(meter, raw, field.GetTarget()), INT16_MIN, INT16_MAX)));
    field.UpdateState();
    return true;
}

}  // namespace GaugeBase
