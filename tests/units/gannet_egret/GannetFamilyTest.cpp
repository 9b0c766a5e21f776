// The Gannet's groups against tests/units/gannet_egret/gannet_param_groups.expected, which
// tools/wren_param_expect.py --family Gannet writes from the groups' description.
#include "units/gannet_egret/GannetFamily.h"

#include "tests/device/DeviceTestKit.h"
#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"
#include "units/wren_finch/WrenFamily.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace GannetFamilyTestLocal {

namespace {

using paramexpect::MakeFamilyGroup;

TEST(GannetFamily, GroupsMatchTheirDescription)
{
    devtest::TestDevice device;
    const paramexpect::Counts counts = paramexpect::CheckFile(
        testpaths::SourceDir().string() + "/tests/units/gannet_egret/gannet_param_groups.expected",
        [](int type, int group) { return MakeFamilyGroup(GannetFamily::Record(), type, group); },
        [](const std::string&) {}, &device);
    EXPECT_EQ(counts.groups, 4);
    EXPECT_GT(counts.lines, 450u);
}

// The wizard and lock ids the Wren has rows for have none on the Gannet.
TEST(GannetFamily, NoWizardAndNoLock)
{
    const struct { uint8_t group; int32_t id; bool onWren; } cases[] = {
        {GannetFamily::IO_GROUP, GannetFamily::IO_WIZARD_MODE, true},
        {GannetFamily::IO_GROUP, GannetFamily::IO_UNLOCK_CODE, true},
        {GannetFamily::GLOBAL_GROUP, GannetFamily::GLOBAL_WIZARD, true},
        {GannetFamily::GLOBAL_GROUP, GannetFamily::GLOBAL_LOCK, true},
    };
    devtest::TestDevice device;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto gannet = MakeFamilyGroup(GannetFamily::Record(), 0, c.group);
        auto wren = MakeFamilyGroup(WrenFamily::Record(), 0, c.group);
        ASSERT_TRUE(gannet && wren);
        EXPECT_EQ(gannet->GetParam(c.id), nullptr);
        EXPECT_EQ(gannet->GetParamMax(&device, c.id), 0);
        EXPECT_EQ(wren->GetParam(c.id) != nullptr, c.onWren);
    }
    auto wrenIo = MakeFamilyGroup(WrenFamily::Record(), 0, GannetFamily::IO_GROUP);
    EXPECT_STREQ(wrenIo->GetParamName(&device, wrenIo->GetParam(GannetFamily::IO_WIZARD_MODE)), "Wizard Mode");
}

}  // namespace

}  // namespace GannetFamilyTestLocal
