// Report descriptors as a device (or the kernel on its behalf) may present them.
#include "platform/hid/HidReportDescriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HidCaps caps;
    bool numbered = false;
    HidReportDescriptor::ParseCaps(data, size, caps, numbered);
    return 0;
}
