#pragma once
#include "comm/sync/PresetHeader.h"

#include <cstdint>
#include <string>
#include <vector>

class SyncBaseTask;

// The Finch library's preset search over the task's directory: the category filter word, a text
// looked for in the name and then the comment (case folded), and whether user banks take part.
// UI thread (the task's queries lock).
class FinchPresetSearch {
public:
    // Kept by the device ball so that they outlive the pages.
    struct Settings {
        std::string text;
        uint32_t filter = 0;   // bit 31 unused
        bool showUser = false;
        void Reset() { *this = Settings{}; }
    };
    struct Result {
        std::vector<PresetHeader> rows;
        int selection = -1;   // the remembered preset's row, else 0 (none without rows)
    };

    // Every passing preset of `type` in directory order; `remembered` (0: none) is kept selected.
    static Result Run(SyncBaseTask& task, int type, const Settings& settings, int remembered);
    // Lower case in the C locale, character by character.
    static std::string Fold(const std::string& text);
    // A text holding a character other than a space.
    static bool IsActive(const std::string& text);
    // "Found 1 preset" or "Found %d presets".
    static std::string CountText(size_t rows);
};
