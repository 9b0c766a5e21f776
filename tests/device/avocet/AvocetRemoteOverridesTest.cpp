/*
 * Checks which five override flags follow from board, SDI value, GPI state and engine. One test
 * compares every line of a generated table, the other feeds values outside the lists and expects
 * no flag at all.
 */
#include "device/avocet/AvocetRemoteOverrides.h"

#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace AvocetRemoteOverridesTestLocal {

// remote_overrides.expected is written by tools/remote_override_expect.py: every GPI state,
// SDI control value, board and engine with the five flags.
TEST(AvocetRemoteOverrides, EveryStateMatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/avocet/remote_overrides.expected");
    ASSERT_TRUE(file.good());
    size_t lines = 0;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        // Each line has four inputs, in the order board, SDI, GPI and engine, and then the five
        // flags written as 0 or 1.
        ASSERT_EQ(c.size(), 9u);
        const AvocetRemoteOverrides o = AvocetRemoteOverrides::Of(std::stoi(c[0]), std::stoi(c[1]), std::stoi(c[2]),
                                                                  std::stoi(c[3]));
        EXPECT_EQ(o.formatOff, c[4] == "1");
        EXPECT_EQ(o.loudnessOff, c[5] == "1");
        EXPECT_EQ(o.upmixForced, c[6] == "1");
        EXPECT_EQ(o.normalisationForced, c[7] == "1");
        EXPECT_EQ(o.profileForced, c[8] == "1");
        ++lines;
    }
    // 2 boards, 13 SDI values, 26 GPI states and 2 engines make 1352 lines. Without this count an
    // empty or shortened file would pass.
    EXPECT_EQ(lines, 2u * 13u * 26u * 2u);
}

TEST(AvocetRemoteOverrides, ValuesOutsideTheListsForceNothing)
{
    // The last valid GPI is 25 and the last valid SDI is 12. The smallest int32 is written as
    // -0x7FFFFFFF - 1 because 0x80000000 does not fit a signed int.
    const struct { const char* name; int32_t board, sdi, gpi; } cases[] = {
        { "GPI below the list", 0, 0, -1 },
        { "GPI past the list", 0, 0, 26 },
        { "GPI far past the list", 0, 0, 0x7FFFFFFF },
        { "GPI far below the list", 0, 0, -0x7FFFFFFF - 1 },
        { "SDI past the list", 0, 13, 0 },
        { "SDI far below the list", 0, -0x7FFFFFFF - 1, 0 },
        { "SDI on an AES board", 1, 8, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int engine : {0, 1}) {
            const AvocetRemoteOverrides o = AvocetRemoteOverrides::Of(c.board, c.sdi, c.gpi, engine);
            EXPECT_FALSE(o.formatOff || o.loudnessOff || o.upmixForced || o.normalisationForced || o.profileForced);
        }
    }
}

}  // namespace AvocetRemoteOverridesTestLocal
