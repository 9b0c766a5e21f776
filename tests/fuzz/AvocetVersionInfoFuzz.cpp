// A version-info file of arbitrary bytes, read for the unit families' keys; the date stays short.
#include "device/avocet/AvocetVersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"Heron", "Plover", "Ibis", "Kestrel", "Osprey", ""}) {
        AvocetVersionInfo::Info info;
        AvocetVersionInfo::Parse(text, key, info);
        if (info.latest.size() > 39)
            std::abort();
    }
    return 0;
}
