#pragma once
#include "device/VersionInfoText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The version-info file "VersionInfo.txt" the maker publishes: the date of the information and, per
// frame edition, the latest application, frame, DSP, Ethernet and Lattice-card software. Version
// words are (major << 8) | minor, 0 = none published. Pure functions apart from the file read.
class FrameVersionInfo {
public:
    static constexpr const char* FILE_NAME = VersionInfoText::FILE_NAME;
    static constexpr size_t MAX_FILE = VersionInfoText::MAX_FILE;

    struct Info {
        bool dated = false;
        int32_t year = 0, month = 0, day = 0;
        uint16_t application = 0, frame = 0, dsp = 0, ethernet = 0, lattice = 0;
    };

    // The edition's tag at the start of its line; null for types without one.
    static const char* ProductTag(int32_t deviceType);
    // Walks the text's lines: a "DATE" line dates the info, the edition's first line with at least
    // four version pairs gives the versions. False when no such line was found.
    static bool Parse(std::string_view text, int32_t deviceType, Info& info);
    // The file read whole (VersionInfoText::Read) and parsed; `info` is cleared first.
    static bool ReadFile(const std::string& path, int32_t deviceType, Info& info);
    // "Latest info: 2011.03.15", or empty without a date.
    static std::string LatestInfoText(const Info& info);
    // "%d.%02d", or "N/A" when both parts are 0 or less.
    static std::string VersionText(int32_t word);
};
