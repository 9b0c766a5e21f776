#include "units/heron/HeronParamGroupGauge.h"

#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace HeronParamGroupGaugeTestLocal {

using G = HeronParamGroupGauge;

// heron_gauge_group.expected is written by tools/heron_engine_param_expect.py: both meter
// engines' rows, ranges, range warnings, dependants, and short and long value texts under every
// loudness unit.
TEST(HeronGaugeExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<G>("heron_gauge_group.expected", "HeronParamGroupGauge",
                                [](int engine) { return std::make_unique<G>(engine); }, {2, 3}, 1500);
}

TEST(HeronGauge, EachEngineAnswersOnlyItsOwnIds)
{
    G third(2), fourth(3);
    const struct { const char* name; G& group; int32_t id; bool has; } cases[] = {
        { "engine 4, LU Reference", fourth, 290, true },
        { "engine 4, engine 3's LU Reference", fourth, 227, false },
        { "engine 3, LU Reference", third, 227, true },
        { "engine 3, Presets", third, 244, true },
        { "engine 3, past the rows", third, 245, false },
        { "engine 3, an engine-4 id", third, 289, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
}

}  // namespace HeronParamGroupGaugeTestLocal
