#pragma once
#include <cstdint>
#include <span>
#include <string>

// A frame bank file: a chain of System Exclusive preset messages (command 0x20), one per stored
// preset, as the frame sent them. Pure functions over the file's bytes; no I/O.
class FrameBankFile {
public:
    static constexpr int MESSAGE_MAX = 10000;
    static constexpr int MESSAGE_MIN = 12;   // header, type, number, the packed sum and F7
    static constexpr uint8_t COMMAND_PRESET = 0x20;

    enum Next { BLOCK, END, INVALID };
    struct Block {
        int64_t start = 0;   // offset of its F0
        int length = 0;      // through its F7
        uint8_t type = 0;
        int number = 0;
    };

    // The message from `position` through the next F7. END when no F7 follows; INVALID when it is
    // longer than MESSAGE_MAX, is not a preset message of this frame `model`, carries a data byte
    // with the top bit set, or is of another type than `type` (engine types 1 to 4 stand for each
    // other).
    static Next FindBlock(std::span<const uint8_t> file, int64_t position, uint8_t model, uint8_t type, Block& out);

    // `folder` + the file name, or false when the name could leave the folder (empty, ".", "..",
    // a separator or a control character) or is longer than FILE_NAME_LIMIT.
    static constexpr size_t FILE_NAME_LIMIT = 255;
    static bool MakePath(const std::string& folder, const std::string& name, std::string& path);
};
