// The Peridot group against tests/algorithms/dynamics/peridot_param_group.expected, which
// tools/peridot_param_expect.py writes from the group's description (line format in the script);
// the rows it shares with Iolite are compared with the Iolite group's.
#include "algorithms/dynamics/ParamGroupPeridot.h"

#include "algorithms/dynamics/ParamGroupIolite.h"
#include "device/params/ParamTableCheck.h"
#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ParamGroupPeridotTestLocal {

namespace {

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = ParamGroupPeridot::ALGORITHM;

// Row `id` of Peridot is row `ioliteId` of Iolite in all it is made of, and reads the same texts.
void ExpectSameRow(ParamGroupPeridot& peridot, ParamGroupIolite& iolite, int32_t id, int32_t ioliteId)
{
    const ParamRow* p = peridot.GetRow(id);
    const ParamRow* i = iolite.GetRow(ioliteId);
    // A failed ASSERT leaves this helper only, before the null row is read; the calling test goes
    // on with its next line.
    ASSERT_NE(p, nullptr);
    ASSERT_NE(i, nullptr);
    EXPECT_STREQ(p->def.name, i->def.name);
    EXPECT_EQ(p->def.shortName == nullptr, i->def.shortName == nullptr);
    // Presence is compared above, so the texts are compared only where both rows have one.
    if (p->def.shortName && i->def.shortName)
        EXPECT_STREQ(p->def.shortName, i->def.shortName);
    // Only the presence of a unit is compared here, not its text.
    EXPECT_EQ(p->def.unit == nullptr, i->def.unit == nullptr);
    EXPECT_EQ(p->def.discrete, i->def.discrete);
    EXPECT_EQ(p->def.valueNames, i->def.valueNames);
    EXPECT_EQ(p->nameCount, i->nameCount);
    EXPECT_EQ(p->minimum, i->minimum);
    EXPECT_EQ(p->maximum, i->maximum);
    EXPECT_EQ(p->format, i->format);
    EXPECT_EQ(p->suffix, i->suffix);
    // Both ends and the middle of the range are read; the division drops the fraction, so 0..15
    // would be read at 0, 7 and 15. The device is null, so the texts of a shared row have to come
    // out without one.
    for (int32_t v : {p->minimum, (p->minimum + p->maximum) / 2, p->maximum})
        EXPECT_EQ(peridot.GetValueText(nullptr, peridot.GetParam(id), v),
                  iolite.GetValueText(nullptr, iolite.GetParam(ioliteId), v)) << v;
}

TEST(ParamGroupPeridotTest, MatchesItsDescription)
{
    ParamGroupPeridot group{TYPE, GROUP};
    ParamGroupIolite iolite{TYPE, ParamGroupIolite::ALGORITHM};
    contextexpect::GroupDevice device{TYPE, GROUP};
    size_t shared = 0;
    // The callback takes the two line kinds that need the Iolite group and returns true for them;
    // for every other line it returns false.
    const contextexpect::Seen seen = contextexpect::Check(
        group, device, "tests/algorithms/dynamics/peridot_param_group.expected",
        [&](const std::vector<std::string>& c) {
            // An S line pairs a Peridot id with an Iolite id, which may differ.
            if (c[0] == "S" && c.size() == 3) {
                ++shared;
                ExpectSameRow(group, iolite, std::stoi(c[1]), std::stoi(c[2]));
                return true;
            }
            // An E line has a single id, used in both groups: the two lists of dependants must be
            // equal.
            if (c[0] == "E" && c.size() == 2) {
                EXPECT_EQ(contextexpect::Dependants(group, std::stoi(c[1])),
                          contextexpect::Dependants(iolite, std::stoi(c[1])));
                return true;
            }
            return false;
        });
    // Rows described in full are counted in seen.rows and those taken from Iolite in shared, so a
    // row left out of the expectations lowers the sum below 124.
    EXPECT_EQ(seen.rows + shared, 124u);
    EXPECT_EQ(ParamGroupPeridot::Rows().size(), 124u);
    EXPECT_EQ(FindParamTableFault(ParamGroupPeridot::Rows()), ParamTableFault::NONE);
    EXPECT_EQ(seen.kinds, (std::set<std::string>{"S", "P", "N", "R", "T", "M", "D", "E"}));
}

}  // namespace

}  // namespace ParamGroupPeridotTestLocal
