#pragma once
#include <cstdint>

// Report lengths of a HID interface, each counting the report-id byte in front (0 when the
// device numbers no reports), as the link's report layout expects.
struct HidCaps {
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;
};

// One open HID interface. Reports travel with the report id in byte 0 in both directions.
// Read and write may run on one thread while nothing else touches the device.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    virtual HidCaps GetCaps() const = 0;
    // Waits up to `timeoutMs` (0: not at all) for one input report; answers its length (at most
    // `size`), 0 when none came, -1 when the device failed.
    virtual int ReadReport(uint8_t* report, int size, int timeoutMs) = 0;
    // Writes one output report; answers the bytes written or -1.
    virtual int WriteReport(const uint8_t* report, int length) = 0;
    virtual int SendFeatureReport(const uint8_t* report, int length) = 0;
};
