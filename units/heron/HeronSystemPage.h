#pragma once
#include "device/avocet/AvocetSystemFramePage.h"
#include "units/heron/HeronRoutingPage.h"

#include <cstdint>
#include <memory>

class HeronBall;

// The "Frame" page of a Heron unit: the routing page (made at the first show) and the "System"
// page with the status and I/O pages. A tab's warning or error colour travels up to the "System"
// tab. The routing and I/O pages are made again when the unit's channel count or board changes
// (the link's configuration count moves). UI thread only.
class HeronSystemPage : public AvocetSystemFramePage {
public:
    static constexpr uint8_t SYSTEM_TYPE = 0;
    static constexpr uint8_t SYSTEM_GROUP = 1;
    static constexpr int32_t P_BYPASS = 59;
    static constexpr int32_t P_BYPASS_OPTION = 60;
    static constexpr int32_t P_CLOCK_MASTER = 61;
    static constexpr int32_t P_BOARD = 2012;
    static constexpr int32_t P_FEATURES = 2023;   // the frame identification exists above 3
    static constexpr int32_t P_WORD58 = 58;

    // What the Heron's system pages do their own way.
    static const AvocetSystemContainer::Rules kRules;

    HeronSystemPage();
    ~HeronSystemPage() override;

    // Finds the unit, then makes the frame.
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    // Null until the page was first shown; always the Heron's page (MakeRouting's).
    HeronRoutingPage* GetRoutingPage() const
    {
        return static_cast<HeronRoutingPage*>(AvocetUnitFramePage::GetRoutingPage());
    }

protected:
    std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() override;
    // The link's configuration count: the board or the software changed.
    uint32_t ConfigurationWord() override;

private:
    HeronBall* m_device = nullptr;   // not owned
};
