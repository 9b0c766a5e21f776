#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include "tests/support/SysLogCapture.h"
#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelParamGroupEngGeneralTestLocal {

namespace {

// The Kestrel's engines (input, output and the two loudness meters) keep their general words in
// the units' shared engine-general group, each at its module's first id.
TEST(KestrelEngGeneralExpected, MatchesItsDescription)
{
    const int32_t bases[] = {498, 653, 366, 432};
    for (int engine = 0; engine < 4; ++engine) {
        SCOPED_TRACE(engine);
        const auto make = [&](const std::string&) -> std::unique_ptr<ParamGroupBase> {
            return std::make_unique<AvocetParamGroupEngGeneral>(engine, bases[engine]);
        };
        const std::string name = "engine\t" + std::to_string(engine) + "\t" + std::to_string(bases[engine]);
        EXPECT_GT(kestrelgroups::CheckGroupLines(name, make, ""), 100u);
        AvocetParamGroupEngGeneral group(engine, bases[engine]);
        EXPECT_EQ(group.GetPresetType(), engine + 3);
        EXPECT_EQ(group.GetGroup(), 9);
    }
}

TEST(KestrelEngGeneral, TheOutputEnginesFaderWordsAndAnIdPastItsBlock)
{
    AvocetParamGroupEngGeneral group(1, 653);
    SysLogCapture log;
    ASSERT_NE(group.GetParam(653 + 26), nullptr);
    EXPECT_EQ(group.GetParamMin(nullptr, 653 + 26), -1);
    EXPECT_EQ(group.GetParamMax(nullptr, 653 + 26), 16383);
    EXPECT_EQ(group.GetParam(700), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

}  // namespace KestrelParamGroupEngGeneralTestLocal
