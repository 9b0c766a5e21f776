/*
 * Checks the parameter group of the first two engines against a written description, then checks
 * that each engine's group finds only ids of its own. A group is built for one engine index, 0 or
 * 1, and its ids are a base plus an offset: 318 for the first engine and 456 for the second.
 */
#include "units/heron/HeronParamGroupHematite.h"

#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace HeronParamGroupHematiteTestLocal {

using H = HeronParamGroupHematite;

// hematite_group.expected is written by tools/heron_engine_param_expect.py: both engines' rows,
// ranges, range warnings, dependants and value texts under every delay unit and loudness unit.
TEST(HeronHematiteExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<H>("hematite_group.expected", "HeronParamGroupHematite",
                                [](int engine) { return std::make_unique<H>(engine); }, {0, 1}, 5000);
}

TEST(HeronHematite, EachEngineAnswersOnlyItsOwnIds)
{
    // Index 0 is called engine 1 in the case names, and index 1 engine 2.
    H first(0), second(1);
    const struct { const char* name; H& group; int32_t id; bool has; } cases[] = {
        { "engine 2, Target Level", second, 456 + H::TARGET_LEVEL, true },
        { "engine 2, an engine-1 id", second, 370, false },
        { "engine 1, first offset", first, 318 + H::BYPASS, true },
        { "engine 1, last offset", first, 318 + H::IN_GAIN, true },
        { "engine 1, past the offsets", first, 318 + 109, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
    // The plain number pins the layout: 508 is base 456 plus 52.
    EXPECT_EQ(second.GetParam(508)->GetDef()->name, std::string("Target Level"));
}

}  // namespace HeronParamGroupHematiteTestLocal
