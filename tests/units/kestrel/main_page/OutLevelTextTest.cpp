/*
 * Replays the expected-results lines of kind "L" against OutLevelText: eleven numbers of a line
 * fill an OutLevelValues, and the quoted text that follows them is what the function must return.
 */
#include "units/kestrel/main_page/OutLevelText.h"

#include "tests/units/kestrel/main_page/KestrelMainExpected.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace OutLevelTextTestLocal {

namespace {

using namespace kestrel;

TEST(OutLevelText, FollowsTheModelsLevelText)
{
    const int levels = kestrelmainexpected::ForEachCase("L", [](std::istringstream& w) {
        OutLevelValues v;
        w >> v.set >> v.masterStep >> v.referenceSelect >> v.referenceSteps[0] >> v.referenceSteps[1]
            >> v.referenceSteps[2] >> v.dimOn >> v.dimStep >> v.absoluteDisplay >> v.setReady >> v.acousticDb;
        std::string rest;
        std::getline(w, rest);
        // Cutting between the first and the last quote lets the text hold spaces or be empty. With
        // fewer than two quotes both positions are equal, and the check below stops the case.
        const size_t open = rest.find('"'), close = rest.rfind('"');
        ASSERT_NE(open, close);
        EXPECT_EQ(OutLevelText(v), rest.substr(open + 1, close - open - 1));
    });
    // A replay that found few lines or none would otherwise pass without testing much.
    EXPECT_GT(levels, 2000);
}

}  // namespace

}  // namespace OutLevelTextTestLocal
