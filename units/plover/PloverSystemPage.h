#pragma once
#include "device/avocet/AvocetSystemFramePage.h"
#include "units/plover/PloverRoutingPage.h"

#include <cstdint>
#include <memory>

// The "Frame" page of a Plover unit: the routing page (made at the first show) and the "System"
// container with the status, I/O, remote and "Setup" pages. A status, I/O or setup tab's warning or
// error colour travels up to the "System" tab and stops there. The routing and I/O pages are made
// again for a new channel count or board. UI thread only.
class PloverSystemPage : public AvocetSystemFramePage {
public:
    // What the Plover's system pages do their own way.
    static const AvocetSystemContainer::Rules kRules;

    PloverSystemPage();
    ~PloverSystemPage() override;

    // Null until the page was first shown; always the Plover's page (MakeRouting's).
    PloverRoutingPage* GetRoutingPage() const
    {
        return static_cast<PloverRoutingPage*>(AvocetUnitFramePage::GetRoutingPage());
    }

protected:
    std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() override;
};
