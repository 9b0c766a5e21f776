#pragma once
#include "device/meters/MeterStrip.h"
#include "device/pages/EngineEditPage.h"
#include "device/widgets/ParamButton.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

class SysExUnitBall;

// The Wren's and the Gannet's Engine page: the engine-status lamp in its tab, the left column with the "Edit" tab,
// the unit's Bypass (system (0, 127, 32), amber while on) and the fader-select button, and the edit
// page that holds the engine's editor. UI thread only.
class SysExTwinEnginePage : public FlipPageBall {
public:
    static constexpr int32_t ID_FADER = 100;
    static constexpr int32_t ID_EDIT = 1000;
    static constexpr int32_t ID_BYPASS = 1001;
    static constexpr int32_t LEFT_COLUMN_WIDTH = 60;
    static constexpr UiColor BYPASS_COLOR = THEME_AMBER;

    SysExTwinEnginePage() = default;
    ~SysExTwinEnginePage() override;

    // Adds the page (tab "Engine" at (tabX, tabY) in `style`) under the device ball in `rect`.
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect, SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    EngineEditPage& GetEditPage() { return m_editPage; }
    ParamButton& GetBypassButton() { return m_bypass; }
    ButtonBall& GetFaderButton() { return m_fader; }
    MeterStrip& GetStatusLamp() { return m_statusLamp; }

private:
    SysExUnitBall* m_device = nullptr;   // the owner
    MeterStrip m_statusLamp;
    PanelBall m_leftColumn;
    EngineEditPage m_editPage;
    ParamButton m_bypass;
    ButtonBall m_fader;
};
