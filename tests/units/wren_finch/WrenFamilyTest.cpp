// The Wren's groups against tests/units/wren_finch/wren_param_groups.expected, which
// tools/wren_param_expect.py writes from the groups' description.
#include "units/wren_finch/WrenFamily.h"

#include "device/DeviceType.h"
#include "shell/FamilyTable.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"
#include "units/wren_finch/WrenBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace WrenFamilyTestLocal {

namespace {

std::unique_ptr<ParamTableGroup> MakeGroup(int type, int group)
{
    return paramexpect::MakeFamilyGroup(WrenFamily::Record(), type, group);
}

TEST(WrenFamily, GroupsMatchTheirDescription)
{
    devtest::TestDevice device;
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/units/wren_finch/wren_param_groups.expected", MakeGroup,
        [](const std::string&) {}, &device);
    EXPECT_EQ(counts.groups, 4);
    EXPECT_GT(counts.lines, 500u);
}

TEST(WrenFamily, TheFamilyTableOpensAWrenBall)
{
    const FamilyRecord* record = FamilyTable::Find(DEVICE_WREN);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, &WrenFamily::Record());
    EXPECT_EQ(FamilyTable::FactoryFor(DEVICE_WREN), &CreateWrenBall);
}

}  // namespace

}  // namespace WrenFamilyTestLocal
