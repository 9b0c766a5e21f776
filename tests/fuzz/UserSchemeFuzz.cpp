// A user colour scheme as read from the settings: either six colours come back and print again as
// the settings text, or nothing is changed.
#include "ui/ColorSchemes.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SchemeBase marker = {1, 2, 3, 4, 5, 6};
    SchemeBase colors = marker;
    if (!ColorSchemes::ParseUserScheme(text, colors)) {
        if (colors != marker)
            __builtin_trap();
        return 0;
    }
    SchemeBase again{};
    for (UiColor c : colors)
        if (c > 0xFFFFFF)
            __builtin_trap();
    if (!ColorSchemes::ParseUserScheme(ColorSchemes::FormatUserScheme(colors), again) || again != colors)
        __builtin_trap();
    return 0;
}
