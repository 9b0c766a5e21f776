#pragma once
#include "comm/sync/FaderFrame.h"
#include "comm/sync/ParamAddress.h"

#include <cstdint>
#include <span>

// One fader's parameter in a fader map: a family's default faders or a page of an editor's
// faders. Type and group 255 stand for the owner's own group (an editor's engine group).
struct FaderPlace {
    uint8_t fader = 0;   // 0..5
    ParamAddress address{};
};

// Fader `fader` on parameter `id` of (type, group).
constexpr FaderPlace Fader(uint8_t fader, uint8_t type, uint8_t group, int32_t id)
{
    FaderPlace place;
    place.fader = fader;
    place.address.type = type;
    place.address.group = group;
    place.address.id = id;
    return place;
}

// Fader `fader` on parameter `id` of the owner's own group.
constexpr FaderPlace Fader(uint8_t fader, int32_t id)
{
    FaderPlace place;
    place.fader = fader;
    place.address.id = id;
    return place;
}

enum FaderPlaceFault : uint8_t {
    FADER_FAULT_NONE,
    FADER_FAULT_FADER,        // a fader number past the last fader
    FADER_FAULT_TWICE,        // a fader given twice in one map
    FADER_FAULT_NO_PARAM,     // a fader without parameter id
    FADER_FAULT_HALF_GROUP,   // one of type and group given without the other
};

constexpr FaderPlaceFault FindFaderPlaceFault(std::span<const FaderPlace> places)
{
    for (size_t i = 0; i < places.size(); ++i) {
        const FaderPlace& p = places[i];
        if (p.fader >= FADER_COUNT)
            return FADER_FAULT_FADER;
        for (size_t j = 0; j < i; ++j)
            if (places[j].fader == p.fader)
                return FADER_FAULT_TWICE;
        if (p.address.id < 0)
            return FADER_FAULT_NO_PARAM;
        if ((p.address.type == 255) != (p.address.group == 255))
            return FADER_FAULT_HALF_GROUP;
    }
    return FADER_FAULT_NONE;
}

// static_assert(CheckFaderPlaces(kFaders)) rejects a bad map at build time.
consteval bool CheckFaderPlaces(std::span<const FaderPlace> places)
{
    return FindFaderPlaceFault(places) == FADER_FAULT_NONE;
}
