// A table group whose names and minima follow the family of the device that asks.
#include "device/params/ParamFamilyTableGroup.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace ParamFamilyTableGroupTestLocal {

namespace {

constexpr ParamRow kRows[] = {
    Row(0, "Fr Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(1, "Master Decay", 10, 290, FORMAT_DECAY_S).Short("Rev.1 Master Decay"),
    Row(2, "Hold", 10, 20),
    Row(3, "Width", 0, 100),
};
static_assert(CheckParamTable(kRows));

constexpr ParamFamilyRule kRules[] = {
    OnFamily(DEVICE_FINCH, 0).Named("Dry Level").Minimum(-100),
    OnFamily(DEVICE_FINCH, 1).Named("Decay", "Rev.1 Decay"),
    OnFamily(DEVICE_FINCH, 2).Minimum(50),   // above the row's maximum
    OnFamily(DEVICE_FINCH, 9).Named("No Row"),
    OnFamily(DEVICE_FINCH, 3).Named("First"),
    OnFamily(DEVICE_FINCH, 3).Named("Second"),
};

TEST(ParamFamilyTableGroup, NamesAndRangesFollowTheAskingFamily)
{
    ParamFamilyTableGroup group(1, 7, kRows, kRules);
    DeviceBaseBall frame(DEVICE_CONDOR, 0, "Hv_Frame");
    DeviceBaseBall finch(DEVICE_FINCH, 0, "0001_Finch");
    const struct {
        const char* name;
        DeviceBaseBall* device;
        int32_t id;
        const char* paramName;
        const char* shortName;
        int32_t minimum, maximum;
    } cases[] = {
        {"a frame keeps the row", &frame, 0, "Fr Dry Level", "Fr Dry Level", -720, 0},
        {"no device keeps the row", nullptr, 0, "Fr Dry Level", "Fr Dry Level", -720, 0},
        {"the Finch name, its short name from it", &finch, 0, "Dry Level", "Dry Level", -100, 0},
        {"the Finch names both", &finch, 1, "Decay", "Rev.1 Decay", 10, 290},
        {"a frame keeps the row's short name", &frame, 1, "Master Decay", "Rev.1 Master Decay", 10, 290},
        {"a minimum above the maximum lifts it", &finch, 2, "Hold", "Hold", 50, 50},
        {"the first rule of an id wins", &finch, 3, "First", "First", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Param* param = group.GetParam(c.id);
        ASSERT_NE(param, nullptr);
        EXPECT_STREQ(group.GetParamName(c.device, param), c.paramName);
        EXPECT_STREQ(group.GetParamShortName(c.device, param), c.shortName);
        EXPECT_EQ(group.GetParamMin(c.device, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(c.device, c.id), c.maximum);
    }
    // A rule for an id without a row changes nothing.
    EXPECT_EQ(group.GetParam(9), nullptr);
    EXPECT_EQ(group.RuleOf(&finch, 9), nullptr);
    EXPECT_EQ(group.GetParamMin(&finch, 9), 0);
    // The level text follows the family too: the Finch steps, the number below them.
    EXPECT_EQ(group.GetValueText(&finch, group.GetParam(0), -100), "Off");
    EXPECT_EQ(group.GetValueText(&finch, group.GetParam(0), -600), "-600");
    EXPECT_EQ(group.GetValueText(&frame, group.GetParam(0), -600), "-60.0 dB");
}

}  // namespace

}  // namespace ParamFamilyTableGroupTestLocal
