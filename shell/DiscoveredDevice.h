#pragma once
#include "comm/HvcomDisk.h"
#include "comm/HvcomHvMsg.h"
#include "comm/HvcomHvMsgMeter.h"
#include "comm/HvcomHvMsgSWUpload.h"
#include "comm/HvcomMeter.h"
#include "comm/HvcomMidi.h"
#include "comm/HvcomSWUpload.h"

#include <cstdint>
#include <memory>
#include <string>

// One processor found by discovery: its services taken over from the service browser (not
// connected; device balls bind copies of them) or the port on which it answered the identity
// request. Owned by the root's discovered-device list. UI thread.
struct DiscoveredDevice {
    int32_t type = 0;       // DeviceType from the name
    uint32_t id = 0;        // from the discovery replies or the identity reply
    std::string name;
    std::string label;      // the description; "<No Name>" when it is empty or blank
    std::unique_ptr<HvcomMidi> midi;
    std::unique_ptr<HvcomMeter> meter;
    std::unique_ptr<HvcomDisk> disk;
    std::unique_ptr<HvcomSWUpload> upload;
    std::unique_ptr<HvcomHvMsg> hvmsg;
    std::unique_ptr<HvcomHvMsgSWUpload> hvUpload;
    std::unique_ptr<HvcomHvMsgMeter> hvMeter;
    int16_t port = -1;      // port index 0..31 of a unit on a serial or HID port; -1 on the network

    // The label for a description text.
    static std::string LabelFor(const char* description);
};
