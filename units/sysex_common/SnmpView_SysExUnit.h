#pragma once
#include "device/snmp/SnmpView_DevBase.h"

#include <cstdint>

class DeviceBaseBall;
class SnmpAgent;
class SysExUnitTask;

// The status reporter of the System-Exclusive units: link from the unit's task, presence from the
// clock status (0: absent), clip from the two overload indicators and silence from how long ago
// either last lit. UI thread only.
class SnmpView_SysExUnit : public SnmpView_DevBase {
public:
    static constexpr uint32_t SILENCE_MS = 15000;
    static constexpr const char* WARNING_NAMES = "Presence+ Dig! Clip! Silence+ Phase-";

    // `model` as "Halvern : Wren".
    SnmpView_SysExUnit(DeviceBaseBall* ball, const char* model);
    SnmpView_SysExUnit(DeviceBaseBall* ball, const char* model, SnmpAgent& agent);

    int32_t GetLinkStatus() override;
    void Refresh(int32_t status) override;

private:
    SysExUnitTask* Task() const;
};
