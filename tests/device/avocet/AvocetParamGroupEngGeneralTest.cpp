/*
 * Builds the general parameter group for each of four engine indices and checks that each holds
 * its own ids, preset type and value ranges, and none of the ids just outside its block.
 */
#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetParamGroupEngGeneralTestLocal {

namespace {

TEST(AvocetParamGroupEngGeneral, EachEngineItsBlock)
{
    devtest::TestDevice device;
    const struct { int engine; uint8_t type; int32_t algorithm; } cases[] = {
        { 0, 3, 343 }, { 1, 4, 481 }, { 2, 5, 217 }, { 3, 6, 280 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        AvocetParamGroupEngGeneral g(c.engine);
        EXPECT_EQ(g.GetPresetType(), c.type);
        EXPECT_EQ(g.GetGroup(), 9);
        ASSERT_NE(g.GetParam(c.algorithm), nullptr);
        EXPECT_EQ(g.GetParam(c.algorithm)->GetId(), c.algorithm);
        // For engine 0 this asks for 343 - 25 + 34 = 352, an id the group must not hold.
        EXPECT_EQ(g.GetParam(c.algorithm - 25 + 34), nullptr);
        EXPECT_EQ(g.GetParamMin(&device, c.algorithm + 1), -1);
        EXPECT_EQ(g.GetParamMax(&device, c.algorithm + 1), 16383);
        EXPECT_EQ(g.GetParamMax(&device, c.algorithm), 255);
        EXPECT_EQ(g.GetParamMin(&device, c.algorithm - 20), 0);
    }
    AvocetParamGroupEngGeneral engine3(2);
    // The constructor counts engines from 0, so index 2 is the third engine. 318 is 343 - 25,
    // counted from engine 0's algorithm id.
    EXPECT_NE(engine3.GetParam(217), nullptr);
    EXPECT_EQ(engine3.GetParam(318), nullptr);
}

}  // namespace

}  // namespace AvocetParamGroupEngGeneralTestLocal
