#pragma once
#include <array>
#include <cstdint>

// The channel labels under the main page's meter strips: six layouts of headings and one letter
// per channel, chosen by the set format.
namespace kestrel {

constexpr int32_t LABEL_LAYOUTS = 6;
constexpr int32_t LABEL_HEADINGS = 3;
constexpr int32_t LABEL_LETTERS = 8;
struct LabelHeading {
    const char* text;   // null: no heading at this place
    int32_t x;
    int32_t underlineX;
    int32_t underlineWidth;
};
struct LabelLayout {
    int32_t channels;
    std::array<LabelHeading, LABEL_HEADINGS> headings;
    std::array<const char*, LABEL_LETTERS> letters;
};
const LabelLayout& GetLabelLayout(int32_t layout);
// The label layout of a set format (the headphones count as Stereo).
int32_t LabelLayoutOf(int32_t format, bool headphones);

}  // namespace kestrel
