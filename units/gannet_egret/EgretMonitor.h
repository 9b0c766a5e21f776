#pragma once
#include "units/sysex_common/SysExTwinMonitor.h"

class SysExUnitBall;

// The Egret's monitor strip: the twins' strip on the unit's levels (meter kind 0) with the clock
// box of its loudness algorithm's input and clock settings, counted as the task's meter user 0
// while it is shown. UI thread only.
class EgretMonitor : public SysExTwinMonitor {
public:
    explicit EgretMonitor(SysExUnitBall* device);
    ~EgretMonitor() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool IsMeterUser() const { return m_meterUser; }

    static const ClockBox& Box();

private:
    void CountMeterUser(bool on);

    SysExUnitBall* m_device;   // the owner
    bool m_meterUser = false;
};
