// The Setup pages' address, mask and computer-name checks over arbitrary typed text.
#include "shell/SetupText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The explicit size keeps zero bytes inside the text, so the checks meet them as well.
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t octets[4] = {};
    // Octets count only after a successful parse.
    if (SetupText::ParseAddress(text, octets))
        for (const int32_t octet : octets)
            if (octet < 0 || octet > 255)
                __builtin_trap();
    // The answers are dropped; these calls only have to return.
    SetupText::IsRemoteAddress(SetupText::RemoveBlanks(text));
    SetupText::IsHostAddress(text);
    SetupText::IsSubnetMask(text);
    SetupText::IsComputerName(SetupText::TrimRight(text));
    return 0;
}
