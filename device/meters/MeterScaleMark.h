#pragma once
#include "ui/UiRect.h"

#include <cstdint>
#include <cstring>

// One thing a meter section draws around its strips: a tick (a rectangle filled in the scale colour
// at an opacity) or a text (drawn in the scale colour with alignment flags, cut at its rectangle).
// Rectangles are in the section's coordinates, right and bottom excluded.
struct MeterScaleMark {
    enum Kind : uint8_t { TICK, TEXT };

    Kind kind = TICK;
    UiRect rect;
    int32_t opacity = 0;    // ticks
    uint32_t flags = 0;     // texts: DT_ alignment flags
    const char* text = nullptr;   // texts: a literal, the section's own string or `number`
    char number[12] = {};         // texts formatted from a value ("%d")

    static MeterScaleMark Tick(const UiRect& r, int32_t opacity)
    {
        MeterScaleMark m;
        m.rect = r;
        m.opacity = opacity;
        return m;
    }
    static MeterScaleMark Text(const UiRect& r, uint32_t flags, const char* text)
    {
        MeterScaleMark m;
        m.kind = TEXT;
        m.rect = r;
        m.flags = flags;
        m.text = text;
        return m;
    }
    const char* Chars() const { return text ? text : number; }
};
