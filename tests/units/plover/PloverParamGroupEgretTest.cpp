#include "units/plover/PloverParamGroupEgret.h"

#include "tests/units/heron/HeronExpectedGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace PloverParamGroupEgretTestLocal {

using G = PloverParamGroupEgret;

// plover_gauge_group.expected is written by tools/plover_gauge_param_expect.py: both meter
// engines' rows, ranges, range warnings (also below the fourth engine's base), dependants, and short
// and long value texts under every loudness unit.
TEST(PloverGaugeExpected, MatchesItsDescription)
{
    heronexpected::CheckFile<G>("plover_gauge_group.expected", "PloverParamGroupGauge",
                                [](int engine) { return std::make_unique<G>(engine); }, {2, 3}, 2000,
                                "tests/units/plover");
}

}  // namespace PloverParamGroupEgretTestLocal
