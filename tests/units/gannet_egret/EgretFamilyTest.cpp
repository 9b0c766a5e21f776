// The Egret's groups against tests/units/gannet_egret/egret_param_groups.expected, which
// tools/egret_param_expect.py writes from the groups' description.
#include "units/gannet_egret/EgretFamily.h"

#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"
#include "units/gannet_egret/EgretParamGroupSysUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace EgretFamilyTestLocal {

namespace {

std::unique_ptr<ParamTableGroup> MakeGroup(int type, int group)
{
    // This group has a class of its own and is built directly; every other pair of type and group
    // comes from the family record.
    if (type == EgretFamily::SYSTEM && group == EgretFamily::UTIL_GROUP)
        return std::make_unique<EgretParamGroupSysUtil>();
    return paramexpect::MakeFamilyGroup(EgretFamily::Record(), type, group);
}

TEST(EgretFamily, GroupsMatchTheirDescription)
{
    const std::string path = testpaths::SourceDir().string() + "/tests/units/gannet_egret/egret_param_groups.expected";
    const paramexpect::Counts counts = paramexpect::CheckFileWithValues(path, MakeGroup);
    // The counts guard the comparison itself: an expected file that is empty or cut short would
    // have little to disagree with, so exactly four groups and more than 300 lines must have been
    // read.
    EXPECT_EQ(counts.groups, 4);
    EXPECT_GT(counts.lines, 300u);
}

}  // namespace

}  // namespace EgretFamilyTestLocal
