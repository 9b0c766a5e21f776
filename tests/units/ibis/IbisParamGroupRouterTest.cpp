#include "units/ibis/IbisParamGroupRouter.h"

#include "tests/support/SysLogCapture.h"
#include "tests/units/ibis/IbisGroupExpectations.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace IbisParamGroupRouterTestLocal {

namespace {

TEST(IbisRouterExpected, MatchesItsDescription)
{
    IbisParamGroupRouter group;
    EXPECT_GT(ibisgroups::CheckGroupLines(group, "router", "IbisParamGroupRouter::GetParam"), 250u);
    EXPECT_EQ(group.GetRows().size(), IbisParamGroupRouter::ROWS);
}

TEST(IbisRouter, AnIdWithoutARowIsLoggedAndAnswersNone)
{
    IbisParamGroupRouter group;
    SysLogCapture log;
    EXPECT_EQ(group.GetParam(261), nullptr);
    EXPECT_EQ(log.CountExact("Ibis ParamGroupRouter::GetParam(): Warning: Returning NULL. paramID: 261"), 1u);
}

}  // namespace

}  // namespace IbisParamGroupRouterTestLocal
