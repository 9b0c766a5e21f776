/*
 * Keeps the label layouts in one constant table and chooses in two steps: LabelLayoutOf turns a
 * set format into an index, and GetLabelLayout turns the index into a row.
 */
#include "units/kestrel/main_page/ChannelLabelLayouts.h"

#include "units/kestrel/KestrelChannels.h"

#include <algorithm>

namespace kestrel {
namespace {

constexpr LabelHeading NONE{nullptr, 0, 0, 0};
// The row order is what LabelLayoutOf returns. Each channel is 8 wide: in the seven-channel row
// "Bk" follows five channels, so its underline starts at 5 * 8 = 40 and, spanning two, is 2 * 8 -
// 2 = 14 wide.
constexpr LabelLayout kLabelLayouts[LABEL_LAYOUTS] = {
    {2, {{{"Fr", 2, 0, 14}, NONE, NONE}}, {"L", "R", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {3, {{{"Frnt", 0, 0, 22}, NONE, NONE}}, {"L", "R", "S", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {4, {{{"Fr", 2, 0, 14}, {"Sb", 16, 16, 14}, NONE}}, {"L", "R", "L", "R", nullptr, nullptr, nullptr, nullptr}},
    {6, {{{"Front", 0, 0, 30}, {"Bk", 32, 32, 14}, NONE}}, {"L", "R", "C", "S", "L", "R", nullptr, nullptr}},
    {7, {{{"Frnt", 0, 0, 22}, {"Sb", 24, 24, 14}, {"Bk", 40, 40, 14}}}, {"L", "R", "C", "L", "R", "L", "R", nullptr}},
    {8, {{{"Front", 0, 0, 30}, {"Si", 34, 32, 14}, {"Bk", 48, 48, 14}}}, {"L", "R", "C", "1", "L", "R", "L", "R"}},
};

}  // namespace

const LabelLayout& GetLabelLayout(int32_t layout)
{
    // An index outside the table gives the nearest end row, so the reference is always valid.
    return kLabelLayouts[std::clamp(layout, 0, LABEL_LAYOUTS - 1)];
}

int32_t LabelLayoutOf(int32_t format, bool headphones)
{
    if (headphones)
        return 0;
    switch (format) {
    case SET_2_1: return 1;
    case SET_2_2: return 2;
    case SET_5_1: return 3;
    case SET_5_2: return 4;
    case SET_7_1: return 5;
    // Formats above SET_7_1 share the eight-channel row; other unlisted ones count as stereo.
    default: return format > SET_7_1 ? 5 : 0;
    }
}

}  // namespace kestrel
