#pragma once
#include <algorithm>
#include <cstdint>

// A rectangle in pixels; right and bottom are exclusive.
struct UiRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    constexpr UiRect() = default;
    constexpr UiRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool operator==(const UiRect&) const = default;

    // Stores the intersection even when it is empty; true only when it is not.
    bool Intersect(const UiRect& a, const UiRect& b)
    {
        left = std::max(a.left, b.left);
        top = std::max(a.top, b.top);
        right = std::min(a.right, b.right);
        bottom = std::min(a.bottom, b.bottom);
        return left < right && top < bottom;
    }
    bool Intersect(const UiRect& other) { return Intersect(*this, other); }

    // Stores the bounding rectangle; true unless it has zero width or height.
    bool Union(const UiRect& a, const UiRect& b)
    {
        left = std::min(a.left, b.left);
        top = std::min(a.top, b.top);
        right = std::max(a.right, b.right);
        bottom = std::max(a.bottom, b.bottom);
        return right != left && bottom != top;
    }
    bool Union(const UiRect& other) { return Union(*this, other); }

    void Offset(int32_t dx, int32_t dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void Scale(int32_t factor)
    {
        left *= factor;
        top *= factor;
        right *= factor;
        bottom *= factor;
    }
    void Copy(const UiRect& other) { *this = other; }
};
