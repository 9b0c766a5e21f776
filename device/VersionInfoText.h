#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The maker's version-info file "VersionInfo.txt" as text: read whole within its bounds and
// walked line by line. The frame and the unit families read their own lines from it.
class VersionInfoText {
public:
    static constexpr const char* FILE_NAME = "VersionInfo.txt";
    static constexpr size_t MAX_FILE = 64 * 1024;   // the real file is a few hundred bytes
    static constexpr size_t MIN_FILE = 11;          // shorter files are not used

    // The file whole; false when it cannot be read or holds fewer than MIN_FILE or more than
    // MAX_FILE bytes (the latter with a system-log line).
    static bool Read(const std::string& path, std::string& text);
    // Calls `line` for every line (ended by CR or LF, runs of them skipped) until it returns false.
    static void ForEachLine(std::string_view text, const std::function<bool(std::string_view)>& line);
};
