// The up-mixers Dolomite and Emerald: their groups against upmix_param_groups.expected, which
// tools/upmix_param_expect.py writes from the groups' description (line format in the script),
// and the twin rules: Emerald's rows are Dolomite's, those from id 31 on six ids higher.
#include "algorithms/eq_fx_surround/ParamGroupDolomite.h"
#include "algorithms/eq_fx_surround/ParamGroupEmerald.h"
#include "device/params/Param.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UpmixParamGroupsTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr int32_t SHIFT = UpmixIds::EMERALD_SHIFT;

bool SameText(const char* a, const char* b)
{
    return (a ? std::string(a) : std::string("<null>")) == (b ? std::string(b) : std::string("<null>"));
}

TEST(UpmixParamGroups, MatchTheirDescription)
{
    const auto lines = frameexpect::Read("tests/algorithms/eq_fx_surround/upmix_param_groups.expected");
    ASSERT_GT(lines.size(), 2000u);
    EXPECT_EQ(frameexpect::CheckGroups(lines),
              (std::vector<int32_t>{ParamGroupDolomite::ALGORITHM, ParamGroupEmerald::ALGORITHM}));
}

// Every Dolomite row, at its own id below 31 and six higher from there, is Emerald's, but for the
// two rows whose texts Emerald keeps in the row (the LFE slope names, the discrete decorrelation).
TEST(UpmixParamGroups, EmeraldRowsAreDolomitesShifted)
{
    ParamGroupDolomite dolomite(TYPE, ParamGroupDolomite::ALGORITHM);
    ParamGroupEmerald emerald(TYPE, ParamGroupEmerald::ALGORITHM);
    for (const ParamRow& d : ParamGroupDolomite::Rows()) {
        const int32_t id = d.def.id;
        const int32_t eid = id >= UpmixIds::CENTER_EQ_BYPASS ? id + SHIFT : id;
        SCOPED_TRACE(testing::Message() << "Dolomite id " << id);
        const ParamRow* e = emerald.GetRow(eid);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(SameText(d.def.name, e->def.name));
        EXPECT_TRUE(SameText(d.def.shortName, e->def.shortName));
        EXPECT_TRUE(SameText(d.def.unit, e->def.unit));
        EXPECT_EQ(d.format, e->format);
        EXPECT_EQ(dolomite.GetParamMin(nullptr, id), emerald.GetParamMin(nullptr, eid));
        EXPECT_EQ(dolomite.GetParamMax(nullptr, id), emerald.GetParamMax(nullptr, eid));
        if (id == UpmixIds::LFE_CUT_SLOPE || id == UpmixIds::DECORRELATE)
            continue;
        EXPECT_EQ(d.def.discrete, e->def.discrete);
        EXPECT_EQ(d.def.valueNames, e->def.valueNames);
        for (int32_t v = d.minimum; v <= d.maximum; ++v)
            EXPECT_EQ(dolomite.GetValueText(nullptr, dolomite.GetParam(id), v),
                      emerald.GetValueText(nullptr, emerald.GetParam(eid), v)) << "value " << v;
    }
}

// The centre and surround contour EQ blocks have one range each position, in both groups.
TEST(UpmixParamGroups, BothEqBlocksHaveEqualRanges)
{
    ParamGroupDolomite dolomite(TYPE, ParamGroupDolomite::ALGORITHM);
    ParamGroupEmerald emerald(TYPE, ParamGroupEmerald::ALGORITHM);
    struct Case {
        const char* name;
        ParamGroupBase* group;
        int32_t centre;
    };
    for (const Case& c : {Case{"Dolomite", &dolomite, UpmixIds::CENTER_EQ},
                          Case{"Emerald", &emerald, UpmixIds::CENTER_EQ + SHIFT}}) {
        SCOPED_TRACE(c.name);
        for (int32_t k = 0; k < UpmixIds::EQ_BLOCK_SIZE; ++k) {
            SCOPED_TRACE(k);
            const int32_t surround = c.centre + UpmixIds::EQ_BLOCK_SIZE + k;
            EXPECT_EQ(c.group->GetParamMin(nullptr, c.centre + k), c.group->GetParamMin(nullptr, surround));
            EXPECT_EQ(c.group->GetParamMax(nullptr, c.centre + k), c.group->GetParamMax(nullptr, surround));
        }
    }
}

}  // namespace

}  // namespace UpmixParamGroupsTestLocal
