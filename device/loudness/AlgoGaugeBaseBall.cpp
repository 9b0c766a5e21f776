/*
 * Gives gauges access to their parameters by role and handles the release of a reset. m_IdMap
 * turns a role into a parameter id, and the device then supplies or takes the value. A reset ends
 * either by its deadline, through CheckTimedResetRelease, or when the device reports a new reset
 * stamp, through ReleaseOnResetEvent.
 */
#include "device/loudness/AlgoGaugeBaseBall.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/TickClock.h"
#include "ui/UiNotify.h"

namespace GaugeBase {

AlgoGaugeBaseBall::AlgoGaugeBaseBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : AlgoBall(engineIndex, presetType, paramGroup)
{
    // A negative id marks a role without a parameter; the role methods then answer null or the
    // fallback, or write nothing.
    m_IdMap.words.fill(-1);
}

bool AlgoGaugeBaseBall::Attach(UiBall* parent)
{
    return AlgoBall::Attach(parent);
}

bool AlgoGaugeBaseBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_DEVICE_DATA)
        ReleaseOnResetEvent();
    return AlgoBall::Notify(code, sender, argument);
}

void AlgoGaugeBaseBall::SetReset(bool) {}

bool AlgoGaugeBaseBall::CheckResetRelease()
{
    return false;
}

Param* AlgoGaugeBaseBall::RoleParam(int role)
{
    const int16_t id = m_IdMap[role];
    DeviceBaseBall* device = GetDevice();
    if (id < 0 || !device)
        return nullptr;
    uint8_t type = m_PresetType, group = m_ParamGroup;
    // The unit parameter may sit under another type and group than the gauge's own, so its address
    // is resolved separately.
    if (role == ROLE_UNIT)
        UnitAddress(type, group);
    ParamGroupBase* params = device->GetParamGroup(type, group);
    return params ? params->GetParam(id) : nullptr;
}

Param* AlgoGaugeBaseBall::OwnParam(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

int32_t AlgoGaugeBaseBall::OwnValue(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return ParamGroupBase::ShownValue(device, m_PresetType, m_ParamGroup, id);
}

int32_t AlgoGaugeBaseBall::RoleValue(int role, int32_t fallback)
{
    const int16_t id = m_IdMap[role];
    DeviceBaseBall* device = GetDevice();
    if (id < 0 || !device)
        return fallback;
    uint8_t type = m_PresetType, group = m_ParamGroup;
    if (role == ROLE_UNIT)
        UnitAddress(type, group);
    return ParamGroupBase::ShownValue(device, type, group, id);
}

void AlgoGaugeBaseBall::WriteRole(int role, int32_t value)
{
    const int16_t id = m_IdMap[role];
    DeviceBaseBall* device = GetDevice();
    if (id < 0 || !device)
        return;
    uint8_t type = m_PresetType, group = m_ParamGroup;
    if (role == ROLE_UNIT)
        UnitAddress(type, group);
    device->ChangeParamValue(type, group, id, value);
}

void AlgoGaugeBaseBall::UnitAddress(uint8_t& type, uint8_t& group) const
{
    m_IdMap.ResolveUnitAddress(m_PresetType, m_ParamGroup, type, group);
}

void AlgoGaugeBaseBall::SetTimedReset(bool on)
{
    WriteRole(ROLE_RESET, on ? 1 : 0);
    m_ResetHeld = on;
    // Only switching on sets a deadline; switching off writes 0 at once and ends the hold.
    if (on)
        m_ResetRelease.Set(TickClock::NowMs() + RESET_HOLD_MS);
}

bool AlgoGaugeBaseBall::CheckTimedResetRelease()
{
    if (!m_ResetHeld)
        return false;
    // Needs repeated calls: the 0 is written by the first call at or after the deadline. True
    // means still held.
    if (TimeStamp(TickClock::NowMs()).IsLaterOrEqual(m_ResetRelease)) {
        m_ResetHeld = false;
        WriteRole(ROLE_RESET, 0);
        return false;
    }
    return true;
}

bool AlgoGaugeBaseBall::ReleaseOnResetEvent()
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return false;
    // Stamps are compared for inequality only, on their low 16 bits, so a wrap from 65535 to 0
    // counts as new.
    const auto stamp = static_cast<uint16_t>(device->GetMeterStamp(m_DynMeterModule, WORD_RESET));
    if (stamp == m_ResetStamp)
        return false;
    m_ResetStamp = stamp;
    // Clearing the hold keeps CheckTimedResetRelease from writing the 0 a second time.
    m_ResetHeld = false;
    WriteRole(ROLE_RESET, 0);
    return true;
}

}  // namespace GaugeBase
