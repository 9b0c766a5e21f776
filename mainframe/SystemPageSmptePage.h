#pragma once
#include "device/widgets/ClockDisplay.h"
#include "mainframe/SystemPage.h"

#include <cstdint>

// The "SMPTE" page of the "Main" tab: the time-code reader's settings and the frame's time code
// running in a large display fed by the frame's synchronisation task. UI thread only.
class SystemPage::MainPage::SmptePage : public FlipPageBall {
public:
    SmptePage();
    ~SmptePage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    ClockDisplay& Display() { return m_display; }

private:
    ClockDisplay m_display;
};
