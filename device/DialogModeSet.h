#pragma once
#include <cstdint>
#include <initializer_list>

// Whether a device ball's dialog mode is one of `modes`; the families' dialog passes ask it.
inline bool IsDialogModeIn(int32_t mode, std::initializer_list<int32_t> modes)
{
    for (int32_t m : modes)
        if (m == mode)
            return true;
    return false;
}
