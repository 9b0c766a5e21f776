/*
 * Builds and decodes the System Exclusive frames in buffers the caller owns. A builder passes its
 * total length to Begin, which checks the room and writes the seven header bytes and the closing
 * F7; the builder then fills the bytes between them. The encoders reduce values to seven bits or
 * fewer, so that no data byte reads as a status byte. In the other direction CommandOf identifies
 * a frame, and GetParamValue and UnpackBinary read its data. Nothing is kept between calls.
 */
#include "comm/sysex/SysEx.h"

// Bits above 13 are dropped, so 16384 goes out as 0, 0. A negative value leaves as 14-bit two's
// complement: -1 becomes 7F 7F, which GetSigned14 reads back as 16383 - 16384 = -1.
void SysEx::Put14(uint8_t* out, int32_t value)
{
    out[0] = static_cast<uint8_t>((value >> 7) & 0x7F);
    out[1] = static_cast<uint8_t>(value & 0x7F);
}

// Only the low eight bits survive: 200 gives 1, 72, but 300 gives 0, 44, the same as 44. Ids and
// counts sent this way must stay within 0 to 255.
void SysEx::PutSplit8(uint8_t* out, int32_t value)
{
    out[0] = static_cast<uint8_t>((value >> 7) & 1);
    out[1] = static_cast<uint8_t>(value & 0x7F);
}

void SysEx::PutTextChar(uint8_t* out, char c)
{
    // Characters 128..255 are negative as signed characters: 0x7F then the low seven bits.
    const int32_t value = static_cast<signed char>(c);
    Put14(out, value);
}

int32_t SysEx::Get14(uint8_t high, uint8_t low)
{
    return ((high & 0x7F) << 7) | (low & 0x7F);
}

int32_t SysEx::GetSigned14(uint8_t high, uint8_t low)
{
    const int32_t raw = Get14(high, low);
    return (raw & 0x2000) ? raw - 0x4000 : raw;
}

size_t SysEx::PackBinary(std::span<uint8_t> out, std::span<const uint8_t> data)
{
    const size_t length = PackedLength(data.size());
    if (out.size() < length)
        return 0;
    // The sum runs over the original bytes, not the nibbles, and wraps at 256: 12 FF packs to 01
    // 02 0F 0F, the sum is 11, its negative EF, and the checksum 6F.
    uint8_t sum = 0;
    size_t o = 0;
    for (uint8_t b : data) {
        out[o++] = static_cast<uint8_t>(b >> 4);
        out[o++] = static_cast<uint8_t>(b & 0x0F);
        sum = static_cast<uint8_t>(sum + b);
    }
    out[o] = static_cast<uint8_t>((0u - sum) & 0x7F);
    return length;
}

SysEx::UnpackResult SysEx::UnpackBinary(std::span<uint8_t> dst, std::span<const uint8_t> src)
{
    // The exact length keeps both loops inside src and guarantees a last byte, since even zero
    // expected bytes come with a checksum.
    if (src.size() != PackedLength(dst.size()))
        return UnpackResult::SIZE_ERROR;
    // Summed in a pass of its own, so that dst still has its old contents when the checksum
    // disagrees.
    uint8_t sum = 0;
    for (size_t i = 0; i < dst.size(); ++i)
        sum = static_cast<uint8_t>(sum + src[2 * i] * 16 + src[2 * i + 1]);
    if (src.back() != ((0u - sum) & 0x7F))
        return UnpackResult::SUM_ERROR;
    for (size_t i = 0; i < dst.size(); ++i)
        dst[i] = static_cast<uint8_t>(src[2 * i] * 16 + src[2 * i + 1]);
    return UnpackResult::OK;
}

int32_t SysEx::GetParamValue(std::span<const uint8_t> message, int index)
{
    if (index < 0)
        return 0;
    const size_t high = 11 + 2 * static_cast<size_t>(index);
    if (high + 1 >= message.size())
        return 0;
    return GetSigned14(message[high], message[high + 1]);
}

int SysEx::CommandOf(std::span<const uint8_t> message, uint8_t model)
{
    // Byte 6, the command, is the last one read here. The unit in byte 4 is not compared, so the
    // result does not tell which unit sent the message.
    if (message.size() < HEADER_LENGTH)
        return -1;
    if (message[1] == 0x7D || message[1] == 0x7E || message[1] == 0x7F)
        return -1;
    if (message[2] != MAKER_1 || message[3] != MAKER_2 || message[5] != model)
        return -1;
    return message[6];
}

bool SysEx::Begin(std::span<uint8_t> out, size_t length, Address a, uint8_t command)
{
    // Tested before the first write, so a refused buffer stays untouched. A length below 8 would
    // put the closing F7 on top of the header.
    if (out.size() < length || length < HEADER_LENGTH + 1)
        return false;
    out[0] = START;
    out[1] = MAKER_0;
    out[2] = MAKER_1;
    out[3] = MAKER_2;
    out[4] = a.unit & 0x7F;
    out[5] = a.model & 0x7F;
    // Stored without a mask, unlike unit and model, so a command must be below 0x80, as the CMD
    // constants are.
    out[6] = command;
    out[length - 1] = END;
    return true;
}

namespace {
uint8_t Byte7(int value)
{
    return static_cast<uint8_t>(value & 0x7F);
}
}  // namespace

size_t SysEx::BankInfoRequest(std::span<uint8_t> out, Address a, int type, int bank)
{
    if (!Begin(out, 11, a, CMD_BANK_INFO_REQUEST))
        return 0;
    out[7] = Byte7(type);
    // Banks count from 0 but presets from 1: bank 2 is asked for by its first preset, 2 * 128 + 1
    // = 257.
    Put14(&out[8], bank * PRESETS_PER_BANK + 1);
    return 11;
}

size_t SysEx::PresetDataRequest(std::span<uint8_t> out, Address a, int type, int first, int count)
{
    if (!Begin(out, 13, a, CMD_PRESET_DATA_REQUEST))
        return 0;
    out[7] = Byte7(type);
    Put14(&out[8], first);
    Put14(&out[10], count);
    return 13;
}

size_t SysEx::PresetHeaderRequest(std::span<uint8_t> out, Address a, int type, int first, int count,
                                  int32_t valueA, int32_t valueB)
{
    if (!Begin(out, 17, a, CMD_PRESET_HEADER_REQUEST))
        return 0;
    out[7] = Byte7(type);
    Put14(&out[8], first);
    // The count has eight bits here, while PresetDataRequest sends it with fourteen.
    PutSplit8(&out[10], count);
    Put14(&out[12], valueA);
    Put14(&out[14], valueB);
    return 17;
}

size_t SysEx::CmdC(std::span<uint8_t> out, Address a, int type, int first, int count)
{
    if (!Begin(out, 13, a, CMD_CMD_C))
        return 0;
    out[7] = Byte7(type);
    Put14(&out[8], first);
    PutSplit8(&out[10], count);
    return 13;
}

size_t SysEx::CmdO(std::span<uint8_t> out, Address a, int value)
{
    if (!Begin(out, 11, a, CMD_CMD_O))
        return 0;
    out[7] = Byte7(value);
    out[8] = 0;
    // Begin leaves the data bytes alone, so unused ones need their zero written; otherwise the
    // caller's old buffer contents would go out.
    out[9] = 0;
    return 11;
}

size_t SysEx::ParamRequest(std::span<uint8_t> out, Address a, int type, int group, int32_t firstId, int count)
{
    if (!Begin(out, 14, a, CMD_PARAM_REQUEST))
        return 0;
    out[7] = Byte7(type);
    out[8] = Byte7(group);
    PutSplit8(&out[9], firstId);
    PutSplit8(&out[11], count);
    return 14;
}

size_t SysEx::MeterRequest(std::span<uint8_t> out, Address a, uint32_t mask)
{
    if (!Begin(out, 11, a, CMD_METER_REQUEST))
        return 0;
    // Bits 0 to 20 travel, highest group first: mask 0x4001 gives 1, 0, 1.
    out[7] = static_cast<uint8_t>((mask >> 14) & 0x7F);
    out[8] = static_cast<uint8_t>((mask >> 7) & 0x7F);
    out[9] = static_cast<uint8_t>(mask & 0x7F);
    return 11;
}

size_t SysEx::BankData(std::span<uint8_t> out, Address a, int type, int preset, std::span<const uint8_t> data)
{
    const size_t length = BankDataLength(data.size());
    if (!Begin(out, length, a, CMD_BANK_DATA))
        return 0;
    out[7] = Byte7(type);
    // Presets stay below 16384; the mask keeps a wrong one from putting a status byte in the frame.
    out[8] = Byte7(preset >> 7);
    out[9] = Byte7(preset);
    // The subspan has exactly the packed length, so PackBinary cannot refuse it.
    PackBinary(out.subspan(10, PackedLength(data.size())), data);
    return length;
}

size_t SysEx::ParamMessage(std::span<uint8_t> out, Address a, int type, int group, int32_t id, int32_t value)
{
    if (!Begin(out, 14, a, CMD_PARAM))
        return 0;
    out[7] = Byte7(type);
    out[8] = Byte7(group);
    PutSplit8(&out[9], id);
    Put14(&out[11], value);
    return 14;
}

size_t SysEx::ParamTextMessage(std::span<uint8_t> out, Address a, int type, int group, int32_t firstId,
                               int32_t lastId, const char* text)
{
    // Also keeps the subtraction for room below from wrapping. Twelve bytes are the frame without
    // characters.
    if (out.size() < 12)
        return 0;
    // 64 bits wide, so that extreme ids cannot overflow the difference.
    int64_t count = static_cast<int64_t>(lastId) - firstId + 1;
    size_t textLength = 0;
    if (text) {
        while (text[textLength])
            ++textLength;
    }
    // Ids 10 to 20 with "AB" allow 11 characters but send 3: A, B and the zero. Ids 10 to 11 with
    // "ABC" send A and B without a zero. A null text counts as empty.
    if (count > static_cast<int64_t>(textLength) + 1)
        count = static_cast<int64_t>(textLength) + 1;
    // A reversed range still yields a valid frame, with no characters in it.
    if (count < 0)
        count = 0;
    const int64_t room = static_cast<int64_t>((out.size() - 12) / 2);
    if (count > room)
        count = room;
    const size_t length = 12 + 2 * static_cast<size_t>(count);
    if (!Begin(out, length, a, CMD_PARAM))
        return 0;
    out[7] = Byte7(type);
    out[8] = Byte7(group);
    PutSplit8(&out[9], firstId);
    for (int64_t i = 0; i < count; ++i) {
        const char c = static_cast<size_t>(i) < textLength ? text[i] : '\0';
        PutTextChar(&out[11 + 2 * i], c);
    }
    return length;
}

size_t SysEx::PresetCommand(std::span<uint8_t> out, Address a, int type, int preset, int command, int value)
{
    if (!Begin(out, 13, a, CMD_PRESET_COMMAND))
        return 0;
    out[7] = Byte7(type);
    Put14(&out[8], preset);
    out[10] = Byte7(command);
    out[11] = Byte7(value);
    return 13;
}

size_t SysEx::MediaCommand(std::span<uint8_t> out, Address a, int valueA, int type, int command, int value,
                           const uint8_t* name, size_t length)
{
    // A null or empty name leaves out the checksum byte as well: 12 bytes in all, against 19 for a
    // three-byte name.
    const bool withName = name && length > 0;
    const size_t total = withName ? 13 + 2 * length : 12;
    if (!Begin(out, total, a, CMD_MEDIA_COMMAND))
        return 0;
    out[7] = Byte7(valueA);
    out[8] = Byte7(type);
    out[9] = Byte7(command);
    out[10] = Byte7(value);
    if (withName)
        PackBinary(out.subspan(11, PackedLength(length)), std::span<const uint8_t>(name, length));
    return total;
}

size_t SysEx::CmdS(std::span<uint8_t> out, Address a, int valueA, int32_t value)
{
    if (!Begin(out, 11, a, CMD_CMD_S))
        return 0;
    out[7] = Byte7(valueA);
    Put14(&out[8], value);
    return 11;
}

// Same layout as CmdS; only the command byte differs.
size_t SysEx::CmdT(std::span<uint8_t> out, Address a, int valueA, int32_t value)
{
    if (!Begin(out, 11, a, CMD_CMD_T))
        return 0;
    out[7] = Byte7(valueA);
    Put14(&out[8], value);
    return 11;
}
