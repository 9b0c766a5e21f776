#pragma once
#include "device/avocet/AvocetUnitRoutingPage.h"

// The "Routing" page of a Plover unit. UI thread only.
class PloverRoutingPage : public AvocetUnitRoutingPage {
public:
    PloverRoutingPage();
};
