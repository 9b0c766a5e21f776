#pragma once
#include "device/avocet/AvocetUnitRoutingPage.h"

// The "Routing" page of a Heron unit. UI thread only.
class HeronRoutingPage : public AvocetUnitRoutingPage {
public:
    HeronRoutingPage();
};
