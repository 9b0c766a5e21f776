#pragma once
// A text as a unit's reply carries it: `words` 32-bit words, four characters each, low byte first,
// zero-filled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace avocettest {

inline void PutText(std::vector<uint32_t>& out, const std::string& text, size_t words)
{
    for (size_t w = 0; w < words; ++w) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4 && 4 * w + b < text.size(); ++b)
            word |= static_cast<uint32_t>(static_cast<uint8_t>(text[4 * w + b])) << (8 * b);
        out.push_back(word);
    }
}

}  // namespace avocettest
