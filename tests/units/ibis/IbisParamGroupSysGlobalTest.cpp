#include "units/ibis/IbisParamGroupSysGlobal.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/units/ibis/IbisGroupExpectations.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace IbisParamGroupSysGlobalTestLocal {

namespace {

// ibis_groups.expected is written by tools/ibis_param_expect.py: every row, range, range warning,
// dependant, the plain texts and the cases of the rules.
TEST(IbisSysGlobalExpected, MatchesItsDescription)
{
    IbisParamGroupSysGlobal group;
    EXPECT_GT(ibisgroups::CheckGroupLines(group, "system", "IbisParamGroupSysGlobal::GetIOParam"), 600u);
}

TEST(IbisSysGlobal, AnIdWithoutARowIsLoggedAndAnswersNone)
{
    IbisParamGroupSysGlobal group;
    SysLogCapture log;
    EXPECT_EQ(group.GetParam(12345), nullptr);
    EXPECT_EQ(log.CountExact("Ibis ParamGroupSysGlobal::GetParam(): Warning: Returning NULL. paramID: 12345"), 1u);
    log.Clear();
    EXPECT_NE(group.GetParam(10107), nullptr);
    EXPECT_EQ(group.GetParam(85)->GetDef()->id, 85);
    EXPECT_TRUE(log.Lines().empty());
}

// The unit's password is a secret: no text shows it, and no line the group writes carries it,
// whatever the group is asked about it.
TEST(IbisSysGlobal, ThePasswordIsNeverShownNorLogged)
{
    IbisParamGroupSysGlobal group;
    expectedgroups::ValueDevice device(19);
    const int32_t secret = 7350291;
    device.values[{0, 1, IbisParamGroupSysGlobal::PASSWORD}] = secret;
    SysLogCapture log;
    Param* password = group.GetParam(IbisParamGroupSysGlobal::PASSWORD);
    ASSERT_NE(password, nullptr);
    EXPECT_STREQ(group.GetParamName(&device, password), "Password");
    for (int32_t value : {secret, 0, 1, 2147483647}) {
        SCOPED_TRACE(value);
        const std::string text = group.GetValueText(&device, password, value);
        EXPECT_EQ(text, IbisParamGroupSysGlobal::PASSWORD_MASK);
        EXPECT_EQ(group.GetValueTextAlt(&device, password, value), IbisParamGroupSysGlobal::PASSWORD_MASK);
        EXPECT_EQ(text.find(std::to_string(value)), std::string::npos);
    }
    EXPECT_EQ(group.GetParamMin(&device, IbisParamGroupSysGlobal::PASSWORD), 0);
    EXPECT_EQ(group.GetParamMax(&device, IbisParamGroupSysGlobal::PASSWORD), 2147483647);
    EXPECT_EQ(log.All().find(std::to_string(secret)), std::string::npos);
}

}  // namespace

}  // namespace IbisParamGroupSysGlobalTestLocal
