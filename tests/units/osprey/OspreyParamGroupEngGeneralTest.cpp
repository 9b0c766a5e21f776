#include "units/osprey/OspreyParamGroupEngGeneral.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyParamGroupEngGeneralTestLocal {

namespace {

// The Osprey's engine blocks start at 298 and 387: the name and comment words, the algorithm at
// offset 25 and the user fader assignments at 26..31, which may be cleared to -1.
TEST(OspreyParamGroupEngGeneral, EachEngineItsBlock)
{
    devtest::TestDevice device;
    const struct { int engine; uint8_t type; int32_t base; } cases[] = { { 0, 3, 298 }, { 1, 4, 387 }, { 5, 3, 298 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        OspreyParamGroupEngGeneral g(c.engine);
        EXPECT_EQ(g.GetPresetType(), c.type);
        EXPECT_EQ(g.GetGroup(), 9);
        for (int32_t offset : {0, 1, 2, 3, 4, 9, 10, 11, 12, 25, 26, 27, 28, 29, 30, 31}) {
            SCOPED_TRACE(offset);
            Param* p = g.GetParam(c.base + offset);
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(g.GetParamName(&device, p), "");
            EXPECT_EQ(g.GetParamMin(&device, c.base + offset), offset >= 26 ? -1 : 0);
            EXPECT_EQ(g.GetParamMax(&device, c.base + offset), offset >= 26 ? 16383 : 255);
        }
        for (int32_t offset : {-1, 5, 8, 13, 24, 32, 33, 34})
            EXPECT_EQ(g.GetParam(c.base + offset), nullptr) << offset;
        EXPECT_EQ(g.GetParamMax(&device, c.base + 20), 255);
        EXPECT_EQ(g.GetParamMin(&device, c.base + 33), 0);
    }
}

}  // namespace

}  // namespace OspreyParamGroupEngGeneralTestLocal
