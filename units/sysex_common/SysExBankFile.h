#pragma once
#include <cstdint>
#include <span>

// A System-Exclusive unit's bank file: the unit's numbered preset messages (command 0x20) one
// after another, as it streamed them. Pure functions over the file's bytes; no I/O.
class SysExBankFile {
public:
    static constexpr int MESSAGE_MAX = 5000;
    static constexpr uint8_t COMMAND_PRESET = 0x20;

    enum Next { MESSAGE, INCOMPLETE, INVALID };
    struct Message {
        int64_t start = 0;   // offset of its F0
        int length = 0;      // through its F7
    };

    // F0, maker, unit, model, 0x20, kind, number, the packed image with its sum, F7.
    static constexpr int MessageLength(int imageSize) { return 2 * imageSize + 12; }

    // The message from `position` through the next F7. INCOMPLETE when no F7 follows; INVALID when
    // it is not a preset message of `model` and `kind` whose image of `imageSize` bytes decodes.
    static Next FindMessage(std::span<const uint8_t> file, int64_t position, uint8_t model, uint8_t kind,
                            int imageSize, Message& out);
    // A whole message: exact length for the image, maker, model, command and kind, data bytes below
    // 0x80, nibbles below 0x10 and the checksum.
    static bool IsPresetMessage(std::span<const uint8_t> message, uint8_t model, uint8_t kind, int imageSize);
};
