// What a unit or an image file hands the upload code: the information reply read into an
// UploadInfo, and the image checks over the first bytes of an image. The first input byte picks
// the device type, the second the kind and the "DEVELOP" mode.
#include "comm/sync/SyncTransfer.h"
#include "comm/upload/UploadInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int deviceType = data[0] & 15;
    const int kind = (data[1] & 7) - 1;
    const bool develop = data[1] & 0x80;
    data += 2;
    size -= 2;
    // On the heap at their exact sizes, so that reading past them is caught.
    std::vector<uint32_t> words(size / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint32_t(data[4 * i]) << 24 | uint32_t(data[4 * i + 1]) << 16 | uint32_t(data[4 * i + 2]) << 8 |
                   data[4 * i + 3];
    UploadInfo info;
    if (info.FromReply(words.empty() ? nullptr : words.data(), static_cast<int>(words.size()))) {
        for (const auto& text : info.text)
            if (std::strlen(text) >= UploadInfo::TEXT_SIZE)
                std::abort();
        if (std::strlen(info.product) >= UploadInfo::PRODUCT_SIZE)
            std::abort();
    }
    std::vector<uint8_t> image(data, data + size);
    SyncTransfer::CheckImage(deviceType, kind, image.empty() ? nullptr : image.data(), static_cast<int>(image.size()),
                             develop);
    return 0;
}
