#include "units/heron/HeronParamGroupHessonite.h"

#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace HeronParamGroupHessoniteTestLocal {

using H = HeronParamGroupHessonite;

// hessonite_group.expected is written by tools/hessonite_param_expect.py: both engines' rows,
// ranges, range warnings, dependants and value texts in the contexts that tell the delay and
// loudness units apart.
TEST(HeronHessoniteExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<H>("hessonite_group.expected", "HeronParamGroupHessonite",
                                [](int engine) { return std::make_unique<H>(engine); }, {0, 1}, 5000);
}

TEST(HeronHessonite, EachEngineAnswersOnlyItsOwnIds)
{
    H first(0), second(1);
    const struct { const char* name; H& group; int32_t id; bool has; } cases[] = {
        { "engine 1, first offset", first, 318 + H::BYPASS, true },
        { "engine 1, last offset", first, 318 + H::TOTAL_DELAY, true },
        { "engine 1, an engine-2 id", first, 456 + H::BYPASS, false },
        { "engine 1, below the offsets", first, 318 + 33, false },
        { "engine 2, first offset", second, 456 + H::BYPASS, true },
        { "engine 2, an engine-1 id", second, 318 + H::TOTAL_DELAY, false },
        { "engine 2, past the offsets", second, 456 + 119, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
}

}  // namespace HeronParamGroupHessoniteTestLocal
