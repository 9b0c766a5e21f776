/*
 * Finds and verifies preset messages in a bank file held in memory. FindMessage lets FrameBankFile
 * cut out the next block, then accepts it only if IsPresetMessage confirms its length, header,
 * data bytes and checksum. The output is written only on success.
 */
#include "units/sysex_common/SysExBankFile.h"

#include "mainframe/FrameBankFile.h"

namespace {

constexpr int PAYLOAD_OFFSET = 10;

}  // namespace

bool SysExBankFile::IsPresetMessage(std::span<const uint8_t> message, uint8_t model, uint8_t kind, int imageSize)
{
    // The exact length test comes first because the fixed indexes below depend on it: ten header
    // bytes, two per image byte, the sum and F7.
    if (imageSize <= 0 || imageSize > MESSAGE_MAX || message.size() != static_cast<size_t>(MessageLength(imageSize)))
        return false;
    const uint8_t* m = message.data();
    const size_t last = message.size() - 1;
    if (m[0] != 0xF0 || m[1] != 0x00 || m[2] != 0x3C || m[3] != 0x21 || m[5] != model || m[6] != COMMAND_PRESET
        || m[7] != kind || m[last] != 0xF7)
        return false;
    for (size_t i = 1; i < last; ++i)
        if (m[i] & 0x80)
            return false;
    uint8_t sum = 0;
    for (int i = 0; i < imageSize; ++i) {
        const uint8_t high = m[PAYLOAD_OFFSET + 2 * i];
        const uint8_t low = m[PAYLOAD_OFFSET + 2 * i + 1];
        if (high > 0x0F || low > 0x0F)
            return false;
        sum = static_cast<uint8_t>(sum + high * 16 + low);
    }
    // The checksum brings the low seven bits of the total to zero. Image bytes 0x12 and 0x34 add
    // up to 0x46, so the message must carry 0x3A.
    return m[PAYLOAD_OFFSET + 2 * imageSize] == ((0u - sum) & 0x7F);
}

SysExBankFile::Next SysExBankFile::FindMessage(std::span<const uint8_t> file, int64_t position, uint8_t model,
                                               uint8_t kind, int imageSize, Message& out)
{
    FrameBankFile::Block block;
    switch (FrameBankFile::FindBlock(file, position, model, kind, block)) {
    case FrameBankFile::END:
        return INCOMPLETE;
    case FrameBankFile::INVALID:
        return INVALID;
    case FrameBankFile::BLOCK:
        break;
    }
    if (block.length > MESSAGE_MAX
        || !IsPresetMessage(file.subspan(static_cast<size_t>(block.start), static_cast<size_t>(block.length)), model,
                            kind, imageSize))
        return INVALID;
    out.start = block.start;
    out.length = block.length;
    return MESSAGE;
}
