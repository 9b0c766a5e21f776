#include "device/DeviceServices.h"

#include "comm/HvcomDisk.h"
#include "comm/HvcomHvMsg.h"
#include "comm/HvcomHvMsgMeter.h"
#include "comm/HvcomHvMsgSWUpload.h"
#include "comm/HvcomMeter.h"
#include "comm/HvcomMidi.h"
#include "comm/HvcomSWUpload.h"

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
    if (midi)
        return midi.get();
    return hvmsg.get();
}
