/*
 * Destroys and selects a processor's services where their full types are included.
 */
#include "device/DeviceServices.h"

#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"

// Defaulted here, not in the header, because unique_ptr can delete only complete types.
DeviceServices::DeviceServices() = default;

DeviceServices::~DeviceServices() = default;

void DeviceServices::Reset()
{
    midi.reset();
    meter.reset();
    disk.reset();
    upload.reset();
    hvmsg.reset();
    hvUpload.reset();
    hvMeter.reset();
}

const HvcomService* DeviceServices::Control() const
{
    // The result is borrowed: Reset leaves it dangling.
    if (midi)
        return midi.get();
    return hvmsg.get();
}
