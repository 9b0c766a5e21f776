#pragma once
#include "device/avocet/AvocetSystemFramePage.h"
#include "units/osprey/OspreyRoutingPage.h"

#include <cstdint>
#include <memory>

// The "Frame" page of an Osprey unit: the routing page (made at the first show) and the "System"
// container with the status, I/O, remote and "Setup" pages, on the Osprey's words: its I/O words lie
// 20 below the four-engine units' (38..57), its I/O status 10 below (2064..2089), its error and
// warning lamps are meter modules 10 and 9. A status, I/O or setup tab's warning or error colour
// travels up to the "System" tab and stops there. When the unit's board or software changes its
// channel count, the routing and I/O pages are made again. UI thread only.
class OspreySystemPage : public AvocetSystemFramePage {
public:
    static constexpr avocet_places::IoNumbering IO = {-20, -10};
    static constexpr TabLampWords LAMPS = {10, 11, 9, 10};
    // The four-engine ids in the Osprey's numbering.
    static constexpr int32_t P_BYPASS_OPTION_EXISTS = IO.Of(avocet_places::P_WORD58);   // 38
    static constexpr int32_t P_BYPASS = IO.Of(avocet_places::P_BYPASS);                 // 39
    static constexpr int32_t P_BYPASS_OPTION = IO.Of(avocet_places::P_BYPASS_OPTION);   // 40
    static constexpr int32_t P_CLOCK_MASTER = IO.Of(avocet_places::P_CLOCK_MASTER);     // 41
    static constexpr int32_t P_LOCK = IO.Of(avocet_places::P_LOCK);                     // 2068

    // What the Osprey's system pages do their own way.
    static const AvocetSystemContainer::Rules kRules;

    OspreySystemPage();
    ~OspreySystemPage() override;

    // Null until the page was first shown; always the Osprey's page (MakeRouting's).
    OspreyRoutingPage* GetRoutingPage() const
    {
        return static_cast<OspreyRoutingPage*>(AvocetUnitFramePage::GetRoutingPage());
    }

protected:
    std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() override;
    // Moves with the unit's board and whether its software is newer: both decide the channel count.
    uint32_t ConfigurationWord() override;
};
