// A version-info file of arbitrary bytes, read for every frame edition; the texts it yields stay short.
#include "mainframe/FrameVersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int32_t type = 0; type < 20; ++type) {
        FrameVersionInfo::Info info;
        FrameVersionInfo::Parse(text, type, info);
        if (FrameVersionInfo::LatestInfoText(info).size() > 63 || FrameVersionInfo::VersionText(info.frame).size() > 7)
            std::abort();
    }
    return 0;
}
