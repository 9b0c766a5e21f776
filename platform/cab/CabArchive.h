#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A cabinet file read with libmspack. Every name is vetted before anything is written: a cabinet
// that holds one name which would land outside the target folder is refused whole. Blocks the
// calling thread; any thread.
class CabArchive {
public:
    static constexpr size_t MAX_FILES = 4096;
    static constexpr uint64_t MAX_TOTAL_BYTES = uint64_t(1) << 30;
    static constexpr size_t MAX_NAME = 255;

    struct Entry {
        std::string name;   // relative, with "/" between folders
        uint32_t length = 0;
    };

    // The cabinet's files in stored order; false (with a system-log line) when it cannot be
    // read, holds too much, or holds a name that is not a plain relative path.
    static bool List(const std::string& cabinet, std::vector<Entry>& entries);
    // Writes every file below `folder` (which must exist), creating sub-folders; false when List
    // fails or a file cannot be unpacked (files written so far stay).
    static bool ExtractAll(const std::string& cabinet, const std::string& folder);

    // The stored name turned into a relative path with "/" between its parts; false for an empty
    // name, an absolute one (leading separator or drive letter), a "." or ".." part, an empty part,
    // or a control character.
    static bool SafeRelativeName(const char* stored, std::string& relative);
};
