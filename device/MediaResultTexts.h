#pragma once
#include <string>

// The texts of a unit's media command results and of the disk service's results, as the device
// dialogs show them after "failed.". Shared by the frame and the System-Exclusive units.
class MediaResultTexts {
public:
    // A code without a text of its own reads as the unspecified error.
    static std::string Media(int code);
    // A code without a text of its own is an unknown failure, never the text of another code.
    static std::string Disk(int code);
};
