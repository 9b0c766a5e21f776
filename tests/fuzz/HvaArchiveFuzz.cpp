// Firmware archives come from files the operator picks: every input must be walked within its
// bytes, give the same answer twice, and leave every text terminated within its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comm/upload/HvaArchive.h"

namespace {

void CheckTerminated(const char* field, size_t size)
{
    if (!std::memchr(field, 0, size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    static HvaWalk counted, first, again;
    const uint32_t status = HvaParseArchive(file, -1, counted);
    if (status == HVA_OK && counted.entries > 0) {
        const int wanted = size ? data[size - 1] % counted.entries : 0;
        if (HvaParseArchive(file, wanted, first) != HVA_OK)
            std::abort();
        if (HvaParseArchive(file, wanted, again) != HVA_OK || std::memcmp(&first.info, &again.info, sizeof first.info) != 0)
            std::abort();
        if (first.binaryOffset + first.binaryLength > size)
            std::abort();
        const HvaFileInfo& i = first.info;
        for (const char* f : { i.name, i.path, i.hwPlatformId, i.swComponentId, i.productId, i.softwareId,
                               i.releaseType, i.swVersion, i.svnInfo, i.releaseTime })
            CheckTerminated(f, 256);
        CheckTerminated(i.size, sizeof i.size);
    }
    if (HvaParseArchive(file, -1, again) != status)
        std::abort();
    return 0;
}
