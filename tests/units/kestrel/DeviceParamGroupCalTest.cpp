#include "units/kestrel/DeviceParamGroupCal.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceParamGroupCalTestLocal {

namespace {

TEST(KestrelCalExpected, MatchesItsDescription)
{
    const auto make = [](const std::string&) -> std::unique_ptr<ParamGroupBase> {
        return std::make_unique<DeviceParamGroupCal>();
    };
    EXPECT_GT(kestrelgroups::CheckGroupLines("cal", make, "", kestrelgroups::IO_FILE), 50u);
    DeviceParamGroupCal group;
    EXPECT_EQ(group.GetPresetType(), 7);
}

}  // namespace

}  // namespace DeviceParamGroupCalTestLocal
