/*
 * Checks the router's parameter group against the "router" lines of the system expectation file,
 * then its answers for an id without a row.
 */
#include "units/kestrel/KestrelParamGroupRouter.h"

#include "tests/support/SysLogCapture.h"
#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelParamGroupRouterTestLocal {

namespace {

TEST(KestrelRouterExpected, MatchesItsDescription)
{
    const auto make = [](const std::string&) -> std::unique_ptr<ParamGroupBase> {
        // The board argument is ignored, so a B line just starts again with a fresh group.
        return std::make_unique<KestrelParamGroupRouter>();
    };
    EXPECT_GT(kestrelgroups::CheckGroupLines("router", make, ""), 150u);
}

TEST(KestrelRouter, AnIdWithoutARowAnswersNoneSilently)
{
    KestrelParamGroupRouter group;
    SysLogCapture log;
    EXPECT_EQ(group.GetParam(356), nullptr);
    EXPECT_EQ(group.GetParamMax(nullptr, 356), 0);
    // Unlike the gauge group's GetParamMax, this one returns 0 for a missing row without a
    // warning.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(group.GetRows().size(), KestrelParamGroupRouter::ROWS);
}

}  // namespace

}  // namespace KestrelParamGroupRouterTestLocal
