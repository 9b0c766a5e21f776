#include "units/kestrel/DeviceParamGroupDose.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceParamGroupDoseTestLocal {

namespace {

TEST(KestrelDoseExpected, MatchesItsDescription)
{
    const auto make = [](const std::string&) -> std::unique_ptr<ParamGroupBase> {
        return std::make_unique<DeviceParamGroupDose>();
    };
    EXPECT_GT(kestrelgroups::CheckGroupLines("dose", make, "", kestrelgroups::IO_FILE), 10u);
    DeviceParamGroupDose group;
    EXPECT_EQ(group.GetPresetType(), 8);
}

}  // namespace

}  // namespace DeviceParamGroupDoseTestLocal
