// The update manifest's version text: whatever is taken must be two numbers in range.
#include "shell/ControllerUpdate.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ControllerUpdate::Version version{ -1, -1 };
    if (ControllerUpdate::ParseVersion(text, version) &&
        (version.major < 0 || version.minor < 0 || version.major > 999999 || version.minor > 999999))
        __builtin_trap();
    return 0;
}
