/*
 * Checks the parameter group of the two loudness meters. One test runs each meter's "gauge" lines
 * from the IO expectation file through CheckGroupLines; the other pins the preset types, group
 * number and first ids, and what a meter answers for an id it has no row for.
 */
#include "units/kestrel/KestrelParamGroupGauge.h"

#include "tests/support/SysLogCapture.h"
#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelParamGroupGaugeTestLocal {

namespace {

TEST(KestrelGaugeExpected, MatchesItsDescription)
{
    for (int32_t engine : {KestrelParamGroupGauge::ENGINE_M1, KestrelParamGroupGauge::ENGINE_M2}) {
        SCOPED_TRACE(engine);
        const auto make = [engine](const std::string&) -> std::unique_ptr<ParamGroupBase> {
            return std::make_unique<KestrelParamGroupGauge>(engine, engine - KestrelParamGroupGauge::ENGINE_M1);
        };
        // CheckGroupLines appends "Min()" or "Max()" to this prefix to build the expected range
        // warnings.
        EXPECT_GT(kestrelgroups::CheckGroupLines("gauge\t" + std::to_string(engine), make,
                                                 "KestrelParamGroupGauge::GetParam", kestrelgroups::IO_FILE),
                  400u);
    }
}

TEST(KestrelGauge, EachMeterHasItsTypeAndIds)
{
    KestrelParamGroupGauge m1(KestrelParamGroupGauge::ENGINE_M1, 0);
    KestrelParamGroupGauge m2(KestrelParamGroupGauge::ENGINE_M2, 1);
    EXPECT_EQ(m1.GetPresetType(), 5);
    EXPECT_EQ(m2.GetPresetType(), 6);
    EXPECT_EQ(m1.GetGroup(), 6);
    EXPECT_EQ(m1.Base(), 366);
    EXPECT_EQ(m2.Base(), 432);
    // The other meter's ids are not this one's.
    EXPECT_EQ(m1.GetParam(466), nullptr);
    // Both lookups use offset 34 from the other meter's base: 466 is 432 + 34 and 400 is 366 + 34.
    EXPECT_EQ(m2.GetParam(400), nullptr);
    SysLogCapture log;
    EXPECT_EQ(m2.GetParamMax(nullptr, 470), 0);
    EXPECT_EQ(log.CountExact("KestrelParamGroupGauge::GetParamMax(): Warning: Returning 0. paramID: 470"), 1u);
}

}  // namespace

}  // namespace KestrelParamGroupGaugeTestLocal
