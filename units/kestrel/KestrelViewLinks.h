#pragma once
#include "device/params/ParamLink.h"

#include <cstdint>
#include <memory>
#include <vector>

class DeviceBaseBall;
class Param;
class UiBall;

// The parameter links of one view of the Kestrel main page: each bound to a parameter by its
// address, with the view as owner, so that a change reaches the view as NOTIFY_PARAM_CHANGED; the
// view asks which address a changed Param has. UI thread only.
class KestrelViewLinks {
public:
    struct Address {
        uint8_t type = 0;
        uint8_t group = 0;
        int32_t id = -1;   // -1: not one of these links
    };

    explicit KestrelViewLinks(UiBall* owner) : m_owner(owner) {}
    ~KestrelViewLinks();
    KestrelViewLinks(const KestrelViewLinks&) = delete;
    KestrelViewLinks& operator=(const KestrelViewLinks&) = delete;

    // A link to the device's parameter; false when the device has no such parameter (no link).
    bool Add(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id);
    Address Find(const Param* param) const;
    // The value of (type, id) in the view's device ball, the system group for the system type and
    // group 0 for the others; 0 without a device.
    static int32_t Value(UiBall* view, uint8_t type, int32_t id);
    void Clear();

private:
    struct Entry {
        Address address;
        std::unique_ptr<ParamLink> link;
    };
    UiBall* m_owner;
    std::vector<Entry> m_entries;
};
