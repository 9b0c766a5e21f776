#include "units/kestrel/main_page/ChannelLabelLayouts.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace ChannelLabelLayoutsTestLocal {

namespace {

using namespace kestrel;

TEST(ChannelLabelLayouts, LayoutBySetFormat)
{
    const struct { int32_t format; bool phones; int32_t layout; } layouts[] = {
        {0, false, 0}, {1, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 3}, {5, false, 4}, {6, false, 5},
        {8, false, 5}, {-1, false, 0}, {6, true, 0},
    };
    for (const auto& c : layouts)
        EXPECT_EQ(LabelLayoutOf(c.format, c.phones), c.layout) << "format " << c.format << " phones " << c.phones;
}

}  // namespace

}  // namespace ChannelLabelLayoutsTestLocal
