#pragma once
#include "device/avocet/AvocetUnitMonitor.h"

// The Heron's strip on the device-select page. UI thread only.
class HeronMonitor : public AvocetUnitMonitor {
public:
    static constexpr int32_t ROW_TOP = 2;
    HeronMonitor() : AvocetUnitMonitor(ROW_TOP) {}
};
