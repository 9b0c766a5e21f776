#pragma once
#include "platform/hid/HidDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The system's HID interfaces: hidapi in the program (HidApiBackend), a fake in tests.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    // False when the HID library cannot be used: nothing is listed and nothing opens.
    virtual bool IsAvailable() const = 0;
    // Paths of the present interfaces of a vendor, in the system's order.
    virtual std::vector<std::string> Enumerate(uint16_t vendorId) = 0;
    // Opens an interface for reading and writing; null when it cannot be opened.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};
