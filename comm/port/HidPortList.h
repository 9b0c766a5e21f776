#pragma once
#include <string>

class HidBackend;

// The HID interfaces of the maker's vendor id, at most eight, in the system's order. One instance
// at a time is registered while it lives. UI thread.
class HidPortList {
public:
    static constexpr int MAX_PATHS = 8;
    static constexpr unsigned short VENDOR_ID = 0x5E91;   // the product id is not looked at

    explicit HidPortList(HidBackend& backend);   // registers; the first Scan is the owner's
    ~HidPortList();
    HidPortList(const HidPortList&) = delete;
    HidPortList& operator=(const HidPortList&) = delete;

    void Scan();
    int GetCount() const { return m_count; }
    // The path of entry 0..7; empty for an entry that is not there.
    std::string GetDevicePath(int entry) const;
    bool IsAvailable() const;   // false when the HID library cannot be used
    HidBackend& GetBackend() { return m_backend; }

    static HidPortList* Instance();

private:
    HidBackend& m_backend;
    int m_count = 0;
    std::string m_paths[MAX_PATHS];
};
