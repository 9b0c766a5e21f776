#pragma once
#include <string>

// One file found by the host ball's listings: its name and a second text (the name without the
// extension searched for, or the name again).
struct FileListEntry {
    std::string name;
    std::string text;
};
