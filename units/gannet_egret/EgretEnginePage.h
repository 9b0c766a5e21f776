#pragma once
#include "device/widgets/ParamButton.h"
#include "units/sysex_common/SysExTwinEnginePage.h"

#include <cstdint>

class SysExUnitBall;

// The Egret's Engine page: the twins' page with the unit's Bypass further down, the loudness
// meter's "Pause" button below it, and the engine page counted as the task's meter user 1 while it
// is shown, so that the unit sends the loudness words. UI thread only.
class EgretEnginePage : public SysExTwinEnginePage {
public:
    static constexpr int32_t ID_BYPASS = 1002;
    static constexpr int32_t ID_PAUSE = 1003;

    EgretEnginePage() = default;
    ~EgretEnginePage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect, SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    ParamButton& GetPauseButton() { return m_pause; }
    bool IsMeterUser() const { return m_meterUser; }

private:
    void CountMeterUser(bool on);

    SysExUnitBall* m_device = nullptr;   // the owner
    ParamButton m_pause;
    bool m_meterUser = false;
};
