// The Finch ball on a simulated Finch: the family table opens it, and the editor follows the
// algorithm the unit's engine runs, with the placeholder and no Bypass for a number outside 2..9.
#include "units/wren_finch/FinchBall.h"

#include "comm/port/PortPathSource.h"
#include "device/AlgoNoneBall.h"
#include "device/DeviceType.h"
#include "shell/FamilyTable.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/SerialPortsHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"
#include "tests/units/wren_finch/FinchBallRoad.h"
#include "tests/units/wren_finch/SimWren.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace FinchBallTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;

using FinchBallTest = finchtest::FinchBallRoad;

TEST_F(FinchBallTest, TheFamilyTableOpensAFinchBall)
{
    const FamilyRecord* record = FamilyTable::Find(DEVICE_FINCH);
    ASSERT_NE(record, nullptr);
    // Compares addresses, not contents: the table must hold the family's own record, the one SetUp
    // hands to the factory.
    EXPECT_EQ(record, &FinchFamily::Record());
    EXPECT_EQ(FamilyTable::FactoryFor(DEVICE_FINCH), &CreateFinchBall);
    EXPECT_EQ(ball->GetTypeName(), "Finch");
    EXPECT_TRUE(ball->IsEventReady());
}

TEST_F(FinchBallTest, TheEditorFollowsTheUnitsAlgorithm)
{
    // The numbers 0 and 10 lie on either side of 2..9, and 0 sits between two valid ones, so the
    // placeholder must both appear and give way again: after 6 comes 0, then 5 has to bring back
    // an editor and Bypass. No number occurs twice, so a case cannot be met by the algorithm left
    // from the one before.
    const struct { int32_t algorithm; const char* name; bool editor; } cases[] = {
        {4, "Halite", true}, {9, "Serpentine", true}, {2, "Kernite", true}, {6, "Calcite", true},
        {0, nullptr, false}, {5, "Howlite", true}, {3, "Talc", true}, {7, "Quartz", true}, {8, "Realgar", true},
        {10, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm);
        ASSERT_EQ(unit->Command("algorithm " + std::to_string(c.algorithm)), "OK");
        // Has to come before GetEditor, because the change of algorithm reaches the ball through
        // the distribution in UntilShown. The editor is fetched anew in each round, since the
        // placeholder and a real editor are different objects.
        ASSERT_TRUE(UntilShown(c.algorithm));
        AlgoBall* editor = ball->GetEditor();
        ASSERT_NE(editor, nullptr);
        // A null cast result means the editor is not the placeholder, so the comparison is true
        // exactly for a real editor and must equal c.editor.
        EXPECT_EQ(dynamic_cast<AlgoNoneBall*>(editor) == nullptr, c.editor);
        EXPECT_EQ(ball->GetEnginePage().GetBypassButton().IsVisible(), c.editor);
        const char* name = ball->GetAlgorithmName(c.algorithm);
        // A number without an algorithm has a null name. Both sides turn null into "-", as a
        // std::string must not be built from a null pointer; for 10 this compares "-" with "-".
        EXPECT_EQ(std::string(name ? name : "-"), std::string(c.name ? c.name : "-"));
        // These hold for real editors only. The algorithm's number doubles as its group number
        // within type 1, so Halite, 4, uses group 4.
        if (c.editor) {
            EXPECT_EQ(editor->m_ParamGroup, c.algorithm);
            EXPECT_EQ(editor->m_LevelMeterModule, 1);
            EXPECT_EQ(editor->m_OutMeterBase, 2);
            EXPECT_NE(ball->GetParamGroup(1, static_cast<uint8_t>(c.algorithm)), nullptr);
        }
    }
}

TEST_F(FinchBallTest, TheParamGroupsAreTheFamilysAndTheAlgorithms)
{
    // Type 1 has group 0 and groups named by algorithm number; 1 and 10 are the nearest numbers
    // outside that range and must give null. Type 0 has gaps as well: 3 is there, 4 is not.
    const struct { uint8_t type, group; bool there; } cases[] = {
        {0, 0, true}, {0, 2, true}, {0, 3, true}, {0, 127, true}, {0, 4, false}, {1, 0, true}, {1, 1, false},
        {1, 4, true}, {1, 3, true}, {1, 9, true}, {1, 10, false},
    };
    for (const auto& c : cases) {
        // std::to_string widens the uint8_t values to int, so the trace reads "0/127" and not as
        // raw characters.
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group));
        EXPECT_EQ(ball->GetParamGroup(c.type, c.group) != nullptr, c.there);
    }
}

}  // namespace

}  // namespace FinchBallTestLocal
