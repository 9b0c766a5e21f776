#pragma once
#include "device/avocet/SnmpView_Avocet.h"

#include <cstdint>
#include <memory>

class AvocetDevice;

// The Heron's status reporter: the units' record, with the program reports of the first metering
// engine that runs the loudness meter. UI thread only.
class SnmpView_Heron : public SnmpView_Avocet {
public:
    static constexpr int32_t LOUDNESS_METER = 2;

    explicit SnmpView_Heron(AvocetDevice* ball);
    SnmpView_Heron(AvocetDevice* ball, SnmpAgent& agent);

    // The device ball's maker of its reporter.
    static std::unique_ptr<SnmpView_DevBase> Make(AvocetDevice* ball);
};
