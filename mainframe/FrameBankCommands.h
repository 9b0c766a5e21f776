#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The media commands of the library's bank page: what goes to SyncBaseTask::MediaCommand for a
// bank copy, a floppy transfer, a rename or a clear, and the wait text shown meanwhile. Pure.
class FrameBankCommands {
public:
    static constexpr int MEDIUM_FLOPPY = 0;
    static constexpr int MEDIUM_BANKS = 1;
    static constexpr int COPY = 6, TO_FLOPPY = 7, FROM_FLOPPY = 8, RENAME = 9, CLEAR = 10;
    static constexpr size_t BANK_NAME_MAX = 32;

    struct Request {
        int medium = MEDIUM_BANKS;
        int command = 0;
        std::vector<uint8_t> data;
        const char* waitText = "";
    };

    static Request Copy(uint8_t source, uint8_t destination);
    // `name` is a checked floppy name (FrameBankNames::MakeFloppyName); `type` picks the extension.
    static Request ToFloppy(uint8_t source, const std::string& name, int type);
    static Request FromFloppy(uint8_t destination, const std::string& name, int type);
    // The name's bytes without a terminating zero, cut to BANK_NAME_MAX.
    static Request Rename(uint8_t destination, const std::string& name);
    static Request Clear(uint8_t destination);
};
