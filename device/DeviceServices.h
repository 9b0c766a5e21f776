#pragma once
#include <memory>

class HvcomDisk;
class HvcomHvMsg;
class HvcomHvMsgMeter;
class HvcomHvMsgSWUpload;
class HvcomMeter;
class HvcomMidi;
class HvcomSWUpload;
class HvcomService;

// The network services of one processor, each owned and null when the processor does not offer it:
// the mainframe's MIDI kinds or the newer units' HvMsg kinds. Discovery keeps those it found; a
// device ball keeps copies of them. The owner says which thread or lock guards them.
struct DeviceServices {
    DeviceServices();
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Deletes every service.
    void Reset();
    // The service the device is controlled through: MIDI, else HvMsg; null when it has neither.
    const HvcomService* Control() const;

    std::unique_ptr<HvcomMidi> midi;
    std::unique_ptr<HvcomMeter> meter;
    std::unique_ptr<HvcomDisk> disk;
    std::unique_ptr<HvcomSWUpload> upload;
    std::unique_ptr<HvcomHvMsg> hvmsg;
    std::unique_ptr<HvcomHvMsgSWUpload> hvUpload;
    std::unique_ptr<HvcomHvMsgMeter> hvMeter;
};
