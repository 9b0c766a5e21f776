// A frame bank file of arbitrary bytes: the reader walks it block by block as an upload would,
// for a scene and an engine transfer, and its name rule is applied to the bytes as a file name.
#include "mainframe/FrameBankFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    for (const uint8_t type : {uint8_t{0}, uint8_t{1}}) {
        int64_t position = 0;
        for (;;) {
            FrameBankFile::Block block;
            if (FrameBankFile::FindBlock(file, position, 0x46, type, block) != FrameBankFile::BLOCK)
                break;
            if (block.start != position || block.length < FrameBankFile::MESSAGE_MIN
                || block.length > FrameBankFile::MESSAGE_MAX || block.start + block.length > int64_t(size)
                || data[block.start] != 0xF0 || data[block.start + block.length - 1] != 0xF7)
                std::abort();
            position = block.start + block.length;
        }
    }
    std::string path;
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (FrameBankFile::MakePath("/banks/", name, path)
        && (name.find('/') != std::string::npos || name == ".." || path.rfind("/banks/", 0) != 0))
        std::abort();
    return 0;
}
