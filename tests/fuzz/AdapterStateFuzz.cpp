// The kernel's operational-state text and interface names, as arbitrary bytes.
#include "platform/posix/AdapterState.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    // The input has no terminating zero, so its size goes along with it. A state accepted from
    // fewer than two bytes breaks the rule and stops the run.
    if (AdapterState::ParseOperState(text, size) && size < 2)
        __builtin_trap();
    const std::string name(text, size);
    if (AdapterState::IsInterfaceName(name) && (name.size() > 15 || name.find('/') != std::string::npos))
        __builtin_trap();
    return 0;
}
