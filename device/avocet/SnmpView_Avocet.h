#pragma once
#include "device/snmp/SnmpView_DevBase.h"

#include <cstdint>

class AvocetDevice;
class SnmpAgent;

// The status reporter of the newer units: link from the unit's task, presence, clip, silence and
// clock from the unit's system parameters while no upload runs. UI thread only.
class SnmpView_Avocet : public SnmpView_DevBase {
public:
    explicit SnmpView_Avocet(AvocetDevice* ball);
    SnmpView_Avocet(AvocetDevice* ball, SnmpAgent& agent);

    int32_t GetLinkStatus() override;
    void Refresh(int32_t status) override;

    // The clock state of the record from the unit's clock source `c` and lock state `d`.
    static int32_t ClockState(int32_t source, int32_t lock);

private:
    AvocetDevice* m_unit;
};
