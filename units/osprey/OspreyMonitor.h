#pragma once
#include "device/avocet/AvocetUnitMonitor.h"

// The Osprey's strip on the device-select page: its two engines' rows, the clock box on its lock
// (2068), clock master (41) and I/O bypass (39) words, the indicators of meter module 5, and the
// power or remote box. UI thread only.
class OspreyMonitor : public AvocetUnitMonitor {
public:
    static constexpr int32_t ROW_TOP = 2;
    static constexpr Words WORDS = {.lock = 2068, .clockMaster = 41, .ioBypass = 39, .indicatorModule = 5, .logBox = false};
    OspreyMonitor() : AvocetUnitMonitor(ROW_TOP, true, WORDS) {}
};
