#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "units/ibis/DeviceRoutingSubPage.h"

#include <array>
#include <cstdint>

// The Ibis's "Routing" page: one MADI routing sub page per engine under the tabs "E1".."E3".
// UI thread only.
class IbisRoutingPage : public AvocetTabbedPage {
public:
    static constexpr int32_t ENGINES = DeviceRoutingSubPage::ENGINES;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);
    DeviceRoutingSubPage& Engine(int32_t e) { return m_engines[static_cast<size_t>(e % ENGINES)]; }

private:
    std::array<DeviceRoutingSubPage, ENGINES> m_engines;
};
