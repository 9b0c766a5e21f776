/*
 * Turns a packed layout word and a widget's parameters into a rectangle inside its parent.
 * ComputeLayoutRect unpacks the word and runs ComputeAxis once for each axis; the two axes never
 * influence each other, and no state is kept between calls.
 */
#include "ui/UiLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Span {
    int32_t start;
    int32_t size;
};

// One axis: origin code, size code and anchor code, with the widget's parameters.
// Products are formed in 64 bits before the division, which truncates toward zero.
Span ComputeAxis(uint32_t origin, uint32_t sizeCode, uint32_t anchor, int32_t pos, int32_t size,
                 int32_t preferred, int32_t parent)
{
    int64_t X;
    switch (origin) {
    case 1: X = static_cast<int64_t>(parent) - pos; break;
    case 2: X = parent / 2 + static_cast<int64_t>(pos); break;
    case 3: X = static_cast<int64_t>(pos) * parent / 10000; break;
    default: X = pos; break;
    }
    // E is the far edge. It starts equal to X, so with a plain size the later min(E, X) is simply
    // X.
    int64_t W = 0, E = X;
    bool edgeMode = false;
    switch (sizeCode) {
    case 1: W = static_cast<int64_t>(size) * parent / 10000; break;
    case 2: W = preferred; break;
    case 3: E = size; edgeMode = true; break;
    case 4: E = static_cast<int64_t>(parent) - size; edgeMode = true; break;
    case 5: E = parent / 2 + static_cast<int64_t>(size); edgeMode = true; break;
    default: W = size; break;
    }
    if (edgeMode)
        W = std::llabs(E - X);
    int64_t left;
    switch (anchor) {
    case 1: left = std::min(E, X) - W; break;
    case 2:
        // The distance to the edge is only half of a centred span. With X = 100 and E = 190, W
        // goes from 90 to 180 and left becomes 10, giving 10..190.
        if (edgeMode)
            W *= 2;
        left = X - W / 2;
        break;
    default: left = std::min(E, X); break;
    }
    return Span{static_cast<int32_t>(left), static_cast<int32_t>(W)};
}

}  // namespace

UiRect ComputeLayoutRect(const UiLayoutParams& p, int32_t parentWidth, int32_t parentHeight)
{
    const uint32_t word = p.layout;
    const Span h = ComputeAxis(word & 0xF, (word >> 8) & 0xF, (word >> 16) & 0xF, p.x, p.w, p.preferredWidth, parentWidth);
    const Span v = ComputeAxis((word >> 4) & 0xF, (word >> 12) & 0xF, (word >> 20) & 0xF, p.y, p.h, p.preferredHeight, parentHeight);
    return UiRect(h.start, v.start, h.start + h.size, v.start + v.size);
}
