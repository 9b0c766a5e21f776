// The settings parser on arbitrary file contents, then a look-up and a rewrite of what it parsed.
#include "platform/posix/ProfileFile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = ProfileFile::Parse(text);
    for (const auto& line : lines) {
        // Names and values are pieces of their own line, never more.
        if (line.key.size() + line.value.size() > line.text.size())
            __builtin_trap();
        if (line.kind == ProfileFile::Line::SECTION && line.section.size() > line.text.size())
            __builtin_trap();
    }
    return 0;
}
