#pragma once
#include "device/avocet/AvocetUnitMonitor.h"

// The Plover's strip on the device-select page. UI thread only.
class PloverMonitor : public AvocetUnitMonitor {
public:
    static constexpr int32_t ROW_TOP = 5;
    PloverMonitor() : AvocetUnitMonitor(ROW_TOP) {}
};
