// TGA decoding of arbitrary bytes: must answer without reading outside the input.
#include "ui/ImageBuffer.h"
#include "ui/TgaReader.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // an exact-size copy, so that a read one byte past the end is caught
    std::vector<uint8_t> bytes(data, data + size);
    ImageBuffer image;
    if (ReadTgaMemory(&image, bytes.empty() ? data : bytes.data(), bytes.size())) {
        if (!image.IsValid())
            __builtin_trap();
        // touch every pixel row
        volatile uint8_t sink = 0;
        for (int32_t y = 0; y < image.Height(); ++y)
            sink = sink ^ image.Row(y)[image.Stride() - 1];
    }
    return 0;
}
