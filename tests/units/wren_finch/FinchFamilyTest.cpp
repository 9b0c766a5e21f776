// The Finch's groups against tests/units/wren_finch/finch_param_groups.expected, which
// tools/finch_param_expect.py writes from the groups' description.
#include "units/wren_finch/FinchFamily.h"

#include "tests/device/params/ParamExpectFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace FinchFamilyTestLocal {

namespace {

// Binds the Finch's record, leaving the two-argument form that CheckFileWithValues takes as its
// maker of groups.
std::unique_ptr<ParamTableGroup> MakeGroup(int type, int group)
{
    return paramexpect::MakeFamilyGroup(FinchFamily::Record(), type, group);
}

TEST(FinchFamily, GroupsMatchTheirDescription)
{
    // Built from the source directory, so the test does not depend on the working directory.
    const std::string path = testpaths::SourceDir().string() + "/tests/units/wren_finch/finch_param_groups.expected";
    const paramexpect::Counts counts = paramexpect::CheckFileWithValues(path, MakeGroup);
    // The counts guard against a shortened file, which could otherwise pass with little compared.
    EXPECT_EQ(counts.groups, 5);
    EXPECT_GT(counts.lines, 600u);
}

}  // namespace

}  // namespace FinchFamilyTestLocal
