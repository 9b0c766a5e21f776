/*
 * Holds PloverParamGroupCobalt to its written description for engine indexes 0 and 1, then checks
 * by hand that each engine's group answers for its own ids and returns null for the ids of the
 * other.
 */
#include "units/plover/PloverParamGroupCobalt.h"

#include "device/params/Param.h"
#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace PloverParamGroupCobaltTestLocal {

using C = PloverParamGroupCobalt;

// cobalt_group.expected is written by tools/cobalt_param_expect.py: both engines' rows, ranges,
// range warnings, dependants and value texts under every delay unit and loudness unit.
TEST(PloverCobaltExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<C>("cobalt_group.expected", "PloverParamGroupCobalt",
                                [](int engine) { return std::make_unique<C>(engine); }, {0, 1}, 2000,
                                "tests/units/plover");
}

// Engine 2's ids lie 138 above engine 1's (Bypass is 352 and 490), so engine 2 starts at 318 + 138
// = 456 and 455 is the last id below it.
TEST(PloverCobalt, EachEngineAnswersOnlyItsOwnIds)
{
    C first(0), second(1);
    const struct { const char* name; C& group; int32_t id; bool has; } cases[] = {
        { "engine 2, Bypass", second, 490, true },
        { "engine 2, the engine-1 Bypass", second, 352, false },
        { "engine 2, below its base", second, 455, false },
        { "engine 1, last offset", first, 318 + C::DISSOLVE, true },
        { "engine 1, past the offsets", first, 318 + 61, false },
        { "engine 1, an engine-general id", first, 318 + 33, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.GetParam(c.id) != nullptr, c.has);
    }
    // Going through std::string compares characters, not addresses.
    EXPECT_EQ(second.GetParam(490)->GetDef()->name, std::string("Bypass"));
    EXPECT_EQ(second.GetPresetType(), 4);
}

}  // namespace PloverParamGroupCobaltTestLocal
