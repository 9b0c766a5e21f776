#pragma once
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <span>

class ParamWarnIndicator;
class SysExUnitBall;

// A sub page of a System-Exclusive unit's System page made of panels of parameter widgets, from a
// table. When the table holds the clock-lock lamp (the unit value 66), the page colours the lamp
// and its tab by the lock: no lock (0) red, else plain. Presses and releases the page does not
// use are consumed. UI thread only.
class SysExPanelPage : public FlipPageBall {
public:
    static constexpr int32_t ID_LOCK_LAMP = 2;

    // The caption of the tab, the group the places bind to unless a place names its own, the panels.
    struct Look {
        const char* caption = nullptr;
        uint8_t type = 0;
        uint8_t group = 0;
        std::span<const PagePanel> panels;
    };

    explicit SysExPanelPage(const Look& look);
    ~SysExPanelPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                    SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The lock lamp and the tab by the unit's lock; then the System tab follows. Nothing without a lamp.
    void UpdateTabColour();
    ParamWarnIndicator* GetLockLamp() const { return m_lockLamp; }

protected:
    // A command button of the page was pressed (the page consumes the press either way).
    virtual void OnCommand(int32_t /*id*/) {}
    SysExUnitBall* Device() const { return m_device; }

private:
    const Look& m_look;
    SysExUnitBall* m_device = nullptr;
    ParamLink m_lockLink;
    ParamWarnIndicator* m_lockLamp = nullptr;   // owned by its panel
};
