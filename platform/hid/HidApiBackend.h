#pragma once
#include "platform/hid/HidBackend.h"

// HID interfaces through hidapi on hidraw. Report lengths come from the interface's report
// descriptor; input reports of devices without report ids get a 0 id byte in front.
class HidApiBackend : public HidBackend {
public:
    HidApiBackend();
    ~HidApiBackend() override;

    bool IsAvailable() const override { return m_available; }
    std::vector<std::string> Enumerate(uint16_t vendorId) override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

    // The one instance of the process.
    static HidApiBackend& System();

private:
    bool m_available = false;
};
