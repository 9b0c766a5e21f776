// The Finch's groups against tests/units/wren_finch/finch_param_groups.expected, which
// tools/finch_param_expect.py writes from the groups' description.
#include "units/wren_finch/FinchFamily.h"

#include "tests/device/DeviceTestKit.h"
#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace FinchFamilyTestLocal {

namespace {

std::unique_ptr<ParamTableGroup> MakeGroup(int type, int group)
{
    return paramexpect::MakeFamilyGroup(FinchFamily::Record(), type, group);
}

TEST(FinchFamily, GroupsMatchTheirDescription)
{
    devtest::TestDevice device;
    // "-" or "type/group/id=value,...": every other value reads 0.
    const auto setContext = [&device](const std::string& context) {
        device.values.clear();
        if (context == "-")
            return;
        std::stringstream in(context);
        for (std::string item; std::getline(in, item, ',');) {
            int type = 0, group = 0, id = 0, value = 0;
            ASSERT_EQ(std::sscanf(item.c_str(), "%d/%d/%d=%d", &type, &group, &id, &value), 4) << item;
            device.values[{static_cast<uint8_t>(type), static_cast<uint8_t>(group), id}] = value;
        }
    };
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/units/wren_finch/finch_param_groups.expected", MakeGroup,
        setContext, &device);
    EXPECT_EQ(counts.groups, 5);
    EXPECT_GT(counts.lines, 600u);
}

}  // namespace

}  // namespace FinchFamilyTestLocal
