// A software image's first bytes as the Egret's card page reads them: the header checks and the
// block count, which must stay within the file and the card whatever the bytes say.
#include "units/gannet_egret/EgretSyncTask.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EgretSyncTask::WizHeader header;
    int32_t count = -1;
    const int64_t fileSize = static_cast<int64_t>(size);
    const char* failure = EgretSyncTask::CheckWizImage(data, size, fileSize, header, count);
    if (size < static_cast<size_t>(EgretSyncTask::WizHeader::SIZE) && !failure)
        __builtin_trap();
    if (!failure && (header.code != EgretSyncTask::WizHeader::CODE || count < 1 || count > 2048
                     || int64_t{header.length} > fileSize || int64_t{count} * 512 < int64_t{header.length}))
        __builtin_trap();
    if (count < 0)
        __builtin_trap();
    return 0;
}
