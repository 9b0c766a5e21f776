#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The newer unit families' line of the version-info file: the date of the information and the
// latest application, unit and DSP software, packed as major × 65536 + minor × 256 + patch
// (0 = none). Pure apart from the file read.
class AvocetVersionInfo {
public:
    static constexpr size_t MAX_REST = 99;   // of a line after its key

    struct Info {
        std::string latest;   // "%04d.%02d.%02d" of the DATE line; empty without one
        uint32_t application = 0, unit = 0, dsp = 0;
    };

    // Walks the lines: "DATE" dates the info, the first line after `key` that reads in either of
    // the two forms gives the versions and ends the walk. False when no such line was found.
    static bool Parse(std::string_view text, std::string_view key, Info& info);
    // `info` cleared, then the file read whole (VersionInfoText::Read) and parsed.
    static bool ReadFile(const std::string& path, std::string_view key, Info& info);
    static uint32_t Pack(int major, int minor, int patch);
};
