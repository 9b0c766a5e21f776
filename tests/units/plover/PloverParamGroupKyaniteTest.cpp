#include "units/plover/PloverParamGroupKyanite.h"

#include "device/params/Param.h"
#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace PloverParamGroupKyaniteTestLocal {

using K = PloverParamGroupKyanite;

// kyanite_group.expected is written by tools/kyanite_param_expect.py: both engines' rows in the
// unit's order, ranges, range warnings, dependants and value texts under every delay unit,
// look-ahead and loudness unit (Total Delay, Loudness Target, Normalized Level).
TEST(PloverKyaniteExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<K>("kyanite_group.expected", "PloverParamGroupKyanite",
                                [](int engine) { return std::make_unique<K>(engine); }, {0, 1}, 2000,
                                "tests/units/plover");
}

TEST(PloverKyanite, EachEngineAnswersOnlyItsOwnIds)
{
    K first(0), second(1);
    const struct { const char* name; K& group; int32_t id; bool has; } cases[] = {
        { "engine 2, Bypass", second, 490, true },
        { "engine 2, the engine-1 Bypass", second, 352, false },
        { "engine 2, Reset", second, 516, true },
        { "engine 1, Reset", first, 378, true },
        { "engine 1, Total Delay", first, 318 + K::TOTAL_DELAY, true },
        { "engine 1, past the offsets", first, 318 + 72, false },
        { "engine 1, an engine-general id", first, 318 + 33, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
    EXPECT_EQ(second.GetPresetType(), 4);
    EXPECT_EQ(second.GetGroup(), 7);
}

}  // namespace PloverParamGroupKyaniteTestLocal
