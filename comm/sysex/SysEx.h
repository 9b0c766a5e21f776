#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// The System Exclusive frame shared by the mainframe and the older unit families:
//   F0 00 3C 21 unit model command data... F7   (every data byte 0..127)
// Pure encoders and decoders over caller buffers: no I/O, no logging, no state. A builder writes
// the whole message into `out` and returns its length, or 0 when `out` is too small (nothing written).
class SysEx {
public:
    static constexpr uint8_t START = 0xF0;
    static constexpr uint8_t END = 0xF7;
    static constexpr uint8_t MAKER_0 = 0x00;
    static constexpr uint8_t MAKER_1 = 0x3C;
    static constexpr uint8_t MAKER_2 = 0x21;
    static constexpr size_t HEADER_LENGTH = 7;   // F0, maker id, unit, model, command

    // Model bytes of the families.
    static constexpr uint8_t MODEL_MAINFRAME = 0x46;
    static constexpr uint8_t MODEL_KITE_MERLIN = 0x4D;
    static constexpr uint8_t MODEL_WREN = 0x4F;
    static constexpr uint8_t MODEL_FINCH = 0x51;
    static constexpr uint8_t MODEL_GANNET = 0x5A;
    static constexpr uint8_t MODEL_EGRET = 0x5B;
    static constexpr uint8_t MODEL_AVOCET = 0x5C;

    // Command bytes the program sends.
    static constexpr uint8_t CMD_BANK_DATA = 0x20;
    static constexpr uint8_t CMD_PARAM = 0x22;
    static constexpr uint8_t CMD_CMD_C = 'C';
    static constexpr uint8_t CMD_PRESET_DATA_REQUEST = 'E';
    static constexpr uint8_t CMD_PRESET_HEADER_REQUEST = 'F';
    static constexpr uint8_t CMD_PARAM_REQUEST = 'G';
    static constexpr uint8_t CMD_BANK_INFO_REQUEST = 'I';
    static constexpr uint8_t CMD_METER_REQUEST = 'J';
    static constexpr uint8_t CMD_PRESET_COMMAND = 'L';
    static constexpr uint8_t CMD_MEDIA_COMMAND = 'M';
    static constexpr uint8_t CMD_CMD_O = 'O';
    static constexpr uint8_t CMD_CMD_S = 'S';
    static constexpr uint8_t CMD_CMD_T = 'T';

    // Presets are 1-based, 128 to a bank.
    static constexpr int PRESETS_PER_BANK = 128;

    // Unit and model bytes of one task's frames.
    struct Address {
        uint8_t unit = 0;
        uint8_t model = 0;
    };

    // Data encodings.
    static void Put14(uint8_t* out, int32_t value);       // (v >> 7) & 0x7F, v & 0x7F
    static void PutSplit8(uint8_t* out, int32_t value);   // (v >> 7) & 1, v & 0x7F
    static void PutTextChar(uint8_t* out, char c);        // of the signed character
    static int32_t Get14(uint8_t high, uint8_t low);      // unsigned 0..16383
    static int32_t GetSigned14(uint8_t high, uint8_t low); // sign-extended from bit 13

    // Packed binary: each byte as high nibble, low nibble; then (-(sum of bytes)) & 0x7F.
    static constexpr size_t PackedLength(size_t count) { return 2 * count + 1; }
    static size_t PackBinary(std::span<uint8_t> out, std::span<const uint8_t> data);
    enum class UnpackResult { OK, SIZE_ERROR, SUM_ERROR };
    // `dst.size()` is the byte count expected; `dst` is written only on OK.
    static UnpackResult UnpackBinary(std::span<uint8_t> dst, std::span<const uint8_t> src);

    // The i-th signed 14-bit value of a parameter dump (bytes 11 + 2i, 12 + 2i); 0 past the message.
    static int32_t GetParamValue(std::span<const uint8_t> message, int index);

    // The command byte of a message for a task of this model byte, or -1 when the message is not
    // one of ours (universal or non-commercial id, short, other maker, other model).
    static int CommandOf(std::span<const uint8_t> message, uint8_t model);

    // Builders (see the frame above); ids, counts and presets as the messages define them.
    static size_t BankInfoRequest(std::span<uint8_t> out, Address a, int type, int bank);
    static size_t PresetDataRequest(std::span<uint8_t> out, Address a, int type, int first, int count);
    static size_t PresetHeaderRequest(std::span<uint8_t> out, Address a, int type, int first, int count,
                                      int32_t valueA, int32_t valueB);
    static size_t CmdC(std::span<uint8_t> out, Address a, int type, int first, int count);
    static size_t CmdO(std::span<uint8_t> out, Address a, int value);
    static size_t ParamRequest(std::span<uint8_t> out, Address a, int type, int group, int32_t firstId, int count);
    static size_t MeterRequest(std::span<uint8_t> out, Address a, uint32_t mask);
    static constexpr size_t BankDataLength(size_t length) { return 2 * length + 12; }
    static size_t BankData(std::span<uint8_t> out, Address a, int type, int preset, std::span<const uint8_t> data);
    static size_t ParamMessage(std::span<uint8_t> out, Address a, int type, int group, int32_t id, int32_t value);
    // k = min(lastId - firstId + 1, length of text + 1) characters, the terminating zero included
    // when the range is longer than the text; as many as fit in `out`.
    static size_t ParamTextMessage(std::span<uint8_t> out, Address a, int type, int group, int32_t firstId,
                                   int32_t lastId, const char* text);
    static size_t PresetCommand(std::span<uint8_t> out, Address a, int type, int preset, int command, int value);
    // With a name (not null, length above 0) the name travels as packed binary.
    static size_t MediaCommand(std::span<uint8_t> out, Address a, int valueA, int type, int command, int value,
                               const uint8_t* name, size_t length);
    static size_t CmdS(std::span<uint8_t> out, Address a, int valueA, int32_t value);
    static size_t CmdT(std::span<uint8_t> out, Address a, int valueA, int32_t value);

private:
    // Writes the header of a message of `length` bytes and its closing F7; false when it does not fit.
    static bool Begin(std::span<uint8_t> out, size_t length, Address a, uint8_t command);
};
