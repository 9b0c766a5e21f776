/*
 * Checks a bank file one message at a time and builds the path of such a file. A caller walks the
 * chain by passing out.start + out.length as the next position until END comes back.
 */
#include "mainframe/FrameBankFile.h"

#include "comm/sync/SyncTransfer.h"
#include "comm/sysex/SysEx.h"

namespace {

bool IsEngine(uint8_t type)
{
    return type >= 1 && type <= 4;
}

}  // namespace

FrameBankFile::Next FrameBankFile::FindBlock(std::span<const uint8_t> file, int64_t position, uint8_t model,
                                             uint8_t type, Block& out)
{
    const int64_t size = static_cast<int64_t>(file.size());
    if (position < 0 || position >= size)
        return END;
    int64_t end = position;
    while (end < size && file[static_cast<size_t>(end)] != 0xF7)
        ++end;
    // Bytes left over without an F7 count as the end, not as an error.
    if (end >= size)
        return END;
    const int64_t length = end - position + 1;
    // Must come before the header test, which reads up to m[9].
    if (length > MESSAGE_MAX || length < MESSAGE_MIN)
        return INVALID;
    const uint8_t* m = file.data() + position;
    if (m[0] != 0xF0 || m[1] != 0x00 || m[2] != 0x3C || m[3] != 0x21 || m[5] != model || m[6] != COMMAND_PRESET)
        return INVALID;
    // Leaves out the F0 and F7 at the two ends, which have the top bit set by nature.
    for (int64_t i = 1; i < length - 1; ++i)
        if (m[i] & 0x80)
            return INVALID;
    const uint8_t blockType = m[7];
    if (blockType != type && !(IsEngine(blockType) && IsEngine(type)))
        return INVALID;
    out.start = position;
    out.length = static_cast<int>(length);
    out.type = blockType;
    out.number = SysEx::Get14(m[8], m[9]);
    return BLOCK;
}

bool FrameBankFile::MakePath(const std::string& folder, const std::string& name, std::string& path)
{
    if (name.empty() || name.size() > FILE_NAME_LIMIT || name == "." || name == "..")
        return false;
    // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
    // control characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    path = SyncTransfer::JoinPath(folder.c_str(), name.c_str());
    return true;
}
