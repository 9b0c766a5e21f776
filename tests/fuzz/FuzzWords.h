#pragma once
#include "platform/posix/SysLog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzwords {

// Swallows the system log, so a run prints only what the fuzzer says.
class QuietLog : public SysLogSink {
public:
    void WriteLine(const char*) override {}
};

// The input from byte `first` on as big-endian 32-bit words, as the network carries them; a
// trailing part of a word is dropped.
inline std::vector<uint32_t> BigEndianWords(const uint8_t* data, size_t size, size_t first)
{
    std::vector<uint32_t> words;
    for (size_t i = first; i + 4 <= size; i += 4)
        words.push_back(uint32_t{data[i]} << 24 | uint32_t{data[i + 1]} << 16 | uint32_t{data[i + 2]} << 8 | data[i + 3]);
    return words;
}

}  // namespace fuzzwords
