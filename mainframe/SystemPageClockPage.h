#pragma once
#include "device/params/ParamLink.h"
#include "mainframe/SystemPage.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

class ButtonBall;
class CondorBall;
class ParamField;
class ParamWarnIndicator;

// The "Clock" page of the "Main" tab ("State" on the second-generation Kite and Merlin): the
// sample-rate mode with the double-rate check, the clock master and rates, the clock status lamp
// and, on the second-generation Kite and Merlin, the power status. The clock and power states
// colour the page's tab. Layout by edition from page tables; UI thread only.
class SystemPage::MainPage::ClockPage : public FlipPageBall {
public:
    enum : int32_t { ID_NORMAL_RATE = 1000, ID_DOUBLE_RATE = 1001 };
    // Widget ids of the places the page reads back.
    enum : int32_t {
        ID_MASTER = 2034, ID_INTERNAL_RATE = 2035, ID_LOCKED_LAMP = 2036, ID_DETECTED_RATE = 2037,
        ID_FALLBACK = 2047, ID_POWER_LAMP = 2048, ID_POWER_DISPLAY = 2049,
    };
    // The derived states; 0 until the page is first shown.
    enum State : int16_t { STATE_NONE = 0, STATE_OK = 1, STATE_WARNING = 2, STATE_ERROR = 3 };
    static constexpr UiColor LAMP_WARNING = THEME_AMBER;
    static constexpr UiColor LAMP_ERROR = THEME_BRIGHT_RED;
    static constexpr int32_t DOUBLE_RATE_BUDGET = 4;   // the DSP's double-rate load for all engines
    static constexpr int32_t PERGOLA_CARD = 6;         // a DSP-slot card that clocks the frame itself

    ClockPage();
    ~ClockPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateRateButtons();
    void UpdateMasterFields();
    void UpdateClockStatus();
    void UpdatePowerStatus();
    void UpdateTabColor();

    State ClockState() const { return m_clockState; }
    State PowerState() const { return m_powerState; }
    // Null where the edition has no such place.
    ButtonBall* NormalRate() { return m_normal; }
    ButtonBall* DoubleRate() { return m_double; }
    StaticBall& Warning() { return m_warning; }
    ParamField* Place(int32_t id);
    ParamWarnIndicator* LockedLamp() { return m_lockedLamp; }
    ParamWarnIndicator* PowerLamp() { return m_powerLamp; }
    bool IsPolling() const { return m_polling; }

private:
    CondorBall* Frame();
    int32_t Value(uint8_t type, uint8_t group, int32_t id);
    int32_t DeviceType();
    bool IsKiteOrMerlinEdition();
    UiColor NormalLampColor() const;

    ParamLink m_modeLink;   // Clock Mode; its owner is the normal-rate button
    StaticBall m_warning;   // takes the double-rate button's place when the scene would not fit
    ButtonBall* m_normal = nullptr;   // the places below are owned by the page's panels
    ButtonBall* m_double = nullptr;
    ParamWarnIndicator* m_lockedLamp = nullptr;
    ParamWarnIndicator* m_powerLamp = nullptr;
    bool m_polling = false;
    State m_clockState = STATE_NONE;
    State m_powerState = STATE_NONE;
};
