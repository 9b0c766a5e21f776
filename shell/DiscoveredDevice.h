#pragma once
#include "device/DeviceServices.h"

#include <cstdint>
#include <string>

// One processor found by discovery: its services taken over from the service browser (not
// connected; device balls bind copies of them) or the port on which it answered the identity
// request. Owned by the root's discovered-device list. UI thread.
struct DiscoveredDevice : DeviceServices {
    int32_t type = 0;       // DeviceType from the name
    uint32_t id = 0;        // from the discovery replies or the identity reply
    std::string name;
    std::string label;      // the description; "<No Name>" when it is empty or blank
    int16_t port = -1;      // port index 0..31 of a unit on a serial or HID port; -1 on the network

    // The label for a description text.
    static std::string LabelFor(const char* description);
    // The name as the slots keep it: each control character of the announced name becomes '?', so
    // that it fits one line of the settings file and is found again by the same text.
    static std::string NameFor(const char* announced);
};
