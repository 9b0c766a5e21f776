/*
 * Checks a table of 50 algorithms, numbered 0 to 49, and the preset groups built for an engine
 * with the same numbering. GetAlgoName answers null for a number outside the table, while Row
 * falls back to row 0. Both the sweep over COUNT rows and the group test go by the algorithm
 * number, so slot n of an engine's groups belongs to row n.
 */
#include "mainframe/FrameAlgoTable.h"

#include "device/params/ParamGroupBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameAlgoTableTestLocal {

namespace {

TEST(FrameAlgoTable, NamesByNumberAndFrame)
{
    // Number 7 is tried around the range that takes the alternative name: device types 5 and 8
    // give "Larimar Multi", 4 and 12 give "Larimar". Number 8 keeps its one name even on type 6.
    const struct { const char* name; int32_t number, deviceType; const char* expected; } cases[] = {
        { "none", 0, 11, "<None>" },
        { "first", 1, 2, "Halite" },
        { "alternative on a Kite frame", 7, 5, "Larimar Multi" },
        { "alternative on the last Merlin type", 7, 8, "Larimar Multi" },
        { "plain before the Kite types", 7, 4, "Larimar" },
        { "plain on an Ebony frame", 7, 12, "Larimar" },
        { "no alternative on a Kite frame", 8, 6, "Citrine" },
        { "empty editor by design", 45, 2, "Gannet" },
        { "last", 49, 2, "Chert" },
        { "past the table", 50, 2, nullptr },
        { "negative taken unsigned", -1, 2, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* name = FrameAlgoTable::GetAlgoName(c.number, c.deviceType);
        if (!c.expected)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, c.expected);
    }
}

TEST(FrameAlgoTable, RowsOutsideTheTableAreNone)
{
    for (const int32_t number : { -7, 0, 50, 1000 }) {
        SCOPED_TRACE(number);
        // Addresses are compared, so the fallback must be row 0 itself, not a row with equal
        // contents.
        EXPECT_EQ(&FrameAlgoTable::Row(number), &FrameAlgoTable::Row(0));
    }
    EXPECT_FALSE(FrameAlgoTable::Row(0).bypassShown);
}

TEST(FrameAlgoTable, EveryAlgorithmHasItsOwnNameAndOnlyThreeLackAnEditor)
{
    std::set<std::string> names;
    std::set<int32_t> withoutEditor, withoutGroup, bypassHidden;
    for (int32_t n = 0; n < FrameAlgoTable::COUNT; ++n) {
        const FrameAlgoRow& row = FrameAlgoTable::Row(n);
        // A null name has to stop the test here, since building the std::string below from it
        // would be undefined behaviour.
        ASSERT_NE(row.name, nullptr) << n;
        names.insert(row.name);
        if (!row.hasEditor)
            withoutEditor.insert(n);
        if (!row.hasGroup)
            withoutGroup.insert(n);
        if (!row.bypassShown)
            bypassHidden.insert(n);
    }
    // The set drops duplicates, so 50 entries need 50 different names.
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(withoutEditor, (std::set<int32_t>{ 0, 11, 45 }));
    EXPECT_EQ(withoutGroup, (std::set<int32_t>{ 0, 11, 45 }));
    // Bypass is independent of the editor: 11 has no editor but shows bypass, while 43 has one and
    // hides it.
    EXPECT_EQ(bypassHidden, (std::set<int32_t>{ 0, 43, 44, 45, 46, 48, 49 }));
}

TEST(FrameAlgoTable, AnEnginesGroupsStartWithItsGeneralGroup)
{
    // Engine 0 expects preset type 1 and engine 3 type 4; engine 9 expects 4 as well, not 10.
    const struct { int32_t engine; uint8_t type; } cases[] = { { 0, 1 }, { 3, 4 }, { 9, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        const FrameAlgoTable::EngineGroups groups = FrameAlgoTable::MakeEngineGroups(c.engine);
        ASSERT_TRUE(groups[0]);
        EXPECT_EQ(groups[0]->GetPresetType(), c.type);
        EXPECT_EQ(groups[0]->GetGroup(), 0);
        EXPECT_FALSE(groups[11]);
        EXPECT_FALSE(groups[45]);
        for (int32_t n = 1; n < FrameAlgoTable::COUNT; ++n) {
            // Empty slots are skipped, so this loop fixes what a filled slot holds, not which
            // slots are filled.
            if (groups[static_cast<size_t>(n)]) {
                EXPECT_EQ(groups[static_cast<size_t>(n)]->GetPresetType(), c.type);
                EXPECT_EQ(groups[static_cast<size_t>(n)]->GetGroup(), n);
            }
        }
    }
}

}  // namespace

}  // namespace FrameAlgoTableTestLocal
