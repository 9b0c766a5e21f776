#pragma once
#include "device/widgets/ParamButton.h"
#include "units/gannet_egret/AlgoEgretLogPage.h"
#include "units/sysex_common/SysExTwinEnginePage.h"

#include <cstdint>
#include <memory>

class SysExUnitBall;

// The Egret's Engine page: the twins' page with, on a PC, the loudness-log page beside the edit
// page ("Log", id 1001), the unit's Bypass further down, the loudness meter's "Pause" button below
// it, and the engine page counted as the task's meter user 1 while it is shown, so that the unit
// sends the loudness words. UI thread only.
class EgretEnginePage : public SysExTwinEnginePage {
public:
    static constexpr int32_t ID_BYPASS = 1002;
    static constexpr int32_t ID_PAUSE = 1003;
    static constexpr int32_t ID_LOG = 1001;

    EgretEnginePage() = default;
    ~EgretEnginePage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect, SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    ParamButton& GetPauseButton() { return m_pause; }
    bool IsMeterUser() const { return m_meterUser; }
    // The loudness-log page; null on a controller (hardware mode not 0).
    AlgoEgretLogPage* GetLogPage() { return m_log.get(); }

private:
    void CountMeterUser(bool on);

    SysExUnitBall* m_device = nullptr;   // the owner
    ParamButton m_pause;
    std::unique_ptr<AlgoEgretLogPage> m_log;
    bool m_meterUser = false;
};
