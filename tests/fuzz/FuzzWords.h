#pragma once
#include "platform/posix/SysLog.h"

#include <cstddef>
#include <cstdint>
#include <map>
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

// An algorithm group's values from the input: every 3 bytes are a parameter id (0..255) and a
// signed 16-bit value (big-endian); an id not given reads 0.
class GroupValues {
public:
    GroupValues(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i + 3 <= size; i += 3)
            m_values[data[i]] = static_cast<int16_t>((data[i + 1] << 8) | data[i + 2]);
    }
    int32_t operator()(int32_t id) const
    {
        const auto it = m_values.find(id);
        return it == m_values.end() ? 0 : it->second;
    }

private:
    std::map<int32_t, int32_t> m_values;
};

}  // namespace fuzzwords
