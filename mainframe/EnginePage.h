#pragma once
#include "device/meters/MeterStrip.h"
#include "device/pages/EngineEditPage.h"
#include "device/pages/EngineLogPage.h"
#include "device/widgets/ParamButton.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

class CondorBall;

// One engine's page of a frame: the status lamp on its tab, the left column with the "Edit" tab,
// the "Bypass" button bound to the scene's bypass of the engine and the "Fader" / "Asgn" button; the
// edit page is the parent of the engine's editor, which the device ball owns and swaps. The
// loudness-log sub-page exists only where the frame offers one. UI thread only.
class EnginePage : public FlipPageBall {
public:
    static constexpr int32_t ID_FADER = 100;
    static constexpr int32_t ID_EDIT = 1000;
    static constexpr int32_t ID_LOG = 1001;
    static constexpr int32_t ID_BYPASS = 1002;
    static constexpr int32_t LEFT_COLUMN_WIDTH = 60;
    static constexpr UiColor BYPASS_COLOR = THEME_AMBER;

    EnginePage() = default;
    ~EnginePage() override;

    // Adds the page under the device ball with the tab "E<engine + 1>" at (x, y).
    bool Create(int32_t engine, int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect,
                CondorBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    int32_t GetEngine() const { return m_engine; }
    EngineEditPage& GetEditPage() { return m_editPage; }
    // Null: this engine page has no loudness-log page.
    EngineLogPage* GetLogPage() const { return m_logPage; }
    ParamButton& GetBypassButton() { return m_bypass; }
    ButtonBall& GetFaderButton() { return m_fader; }
    MeterStrip& GetStatusLamp() { return m_statusLamp; }

private:
    CondorBall* Device() const { return m_device; }

    int16_t m_engine = 0;
    CondorBall* m_device = nullptr;
    MeterStrip m_statusLamp;
    PanelBall m_leftColumn;
    EngineEditPage m_editPage;
    EngineLogPage* m_logPage = nullptr;   // owned; none is made until the frame's log page exists
    ParamButton m_bypass;
    ButtonBall m_fader;
};
