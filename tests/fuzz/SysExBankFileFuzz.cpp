// A System-Exclusive unit's bank file of arbitrary bytes: the reader walks it message by message as
// a file-to-bank copy would, for a Wren system and engine transfer.
#include "units/sysex_common/SysExBankFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    const struct { uint8_t kind; int image; } kinds[] = {{0, 176}, {1, 512}, {1, 8}};
    for (const auto& k : kinds) {
        int64_t position = 0;
        SysExBankFile::Message found;
        while (SysExBankFile::FindMessage(file, position, 0x4F, k.kind, k.image, found) == SysExBankFile::MESSAGE) {
            if (found.start != position || found.length != SysExBankFile::MessageLength(k.image)
                || found.start + found.length > int64_t(size) || data[found.start] != 0xF0
                || data[found.start + found.length - 1] != 0xF7 || data[found.start + 7] != k.kind)
                std::abort();
            position = found.start + found.length;
        }
    }
    return 0;
}
