#pragma once
#include "units/sysex_common/SysExTwinMonitor.h"

#include <cstdint>

class SysExUnitBall;

// The Egret's monitor strip: the twins' strip on the unit's levels (meter kind 0) without the
// overload lamp, with the clock box of its loudness algorithm's input and clock settings and, while
// automatic log retrieval is on, the "Log" box whose lamp blinks during the engine's retrieval and
// then shows its end. Counted as the task's meter user 0 while it is shown. UI thread only.
class EgretMonitor : public SysExTwinMonitor {
public:
    explicit EgretMonitor(SysExUnitBall* device);
    ~EgretMonitor() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool IsMeterUser() const { return m_meterUser; }
    // The log lamp as last painted whole: false when dim or not drawn.
    bool IsLogLampLit() const { return m_lampLit; }
    UiColor GetLogLampColor() const { return m_lampColor; }
    uint32_t GetBlinkCount() const { return m_blinks; }

    static const ClockBox& Box();

private:
    void CountMeterUser(bool on);

    void DrawLogBox(int32_t x, int32_t y, ImageView& canvas);

    SysExUnitBall* m_device;   // the owner
    bool m_meterUser = false;
    uint32_t m_blinks = 0;     // draws of the lamp while the retrieval runs
    bool m_lampLit = false;
    UiColor m_lampColor = 0;
};
