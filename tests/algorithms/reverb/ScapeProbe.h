#pragma once
// Finds the room-position reverb editors' own widgets (room plans, speaker layouts) in their pages.
#include "ui/UiBall.h"

namespace scapeprobe {

// The first ball of type T under `ball`, at any depth; null when there is none.
template <class T>
T* Find(UiBall* ball)
{
    for (size_t i = 0; ball && i < ball->GetChildCount(); ++i) {
        if (auto* found = dynamic_cast<T*>(ball->GetChild(i)))
            return found;
        if (T* inner = Find<T>(ball->GetChild(i)))
            return inner;
    }
    return nullptr;
}

}  // namespace scapeprobe
