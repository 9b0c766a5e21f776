// A frame's recall events: texts and stepping against the directory of a simulated frame
// (tests/sim/frame.py, banks 0, 1 and 32 of ten presets in each library), execution as the frame
// sees it, and the chase order over an event list.
#include "mainframe/FrameRecallEvents.h"

#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "mainframe/FrameLibrarySelection.h"
#include "tests/mainframe/FrameLinkFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameRecallEventsTestLocal {

using namespace servicetest;
using namespace framelink;

namespace {

// Builds one event from the fields a case varies; the defaults give a recall event for slot 0 at
// time 0. Numbers count from 1 through banks of 128 places, so number n sits in bank (n - 1) / 128
// at place (n - 1) % 128: 4100 is bank 32, place 3. Number 0 is the blank event.
RecallEvent Recall(uint8_t kind, uint16_t number, char marker = RecallEvent::MARKER_RECALL, uint8_t slot = 0,
                  int32_t time = 0)
{
    RecallEvent e;
    e.m_kind = kind;
    e.m_number = number;
    e.m_marker = marker;
    e.m_slot = slot;
    e.m_time = Timecode(time);
    return e;
}

// Runs its tests against a simulated frame whose directory has been read in full. The texts and
// steps expected below depend on the banks chosen in Options, so a change there changes the
// tables.
class FrameRecall : public FrameSimLink {
protected:
    std::vector<std::string> Options() const override
    {
        // The base options are kept and the bank layout is appended to them.
        auto options = FrameSimLink::Options();
        options.insert(options.end(), {"--banks", "0,1,32", "--bank-size", "10"});
        return options;
    }
    void SetUp() override
    {
        FrameSimLink::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked here before the link is used.
        if (IsSkipped())
            return;
        // The link has to run before the directory can be read, and the directory has to be
        // complete before a text or step is asked for. A failed assertion here keeps the test body
        // from running.
        ASSERT_EQ(RunUntilRunning().back(), SyncTask::COM_RUNNING);
        ASSERT_TRUE(Eventually([&] {
            Pass();
            return m_task->IsSynchronized();
        }, 15000));
    }
    // Asks for one column's text: 0 is the whole event, 1 the kind, 2 the bank, 3 the place and
    // preset name, 4 to 6 the parameter columns.
    std::string Text(const RecallEvent& e, int column)
    {
        return FrameRecallEvents::FieldText(m_task.get(), "Kite", e, column);
    }
};

}  // namespace

TEST_F(FrameRecall, FieldTextsFromTheDirectory)
{
    // The two digits before a name are the place within the bank, not the number: 138 is bank 1,
    // place 9, hence "09 - Routing 138". Ten presets fill places 0 to 9, so number 11 (place 10)
    // reads as empty. Number 641 falls in bank 5, which the simulated frame lacks.
    const struct { const char* name; RecallEvent event; int column; const char* text; } cases[] = {
        {"scene 1",                 Recall(0, 1), 0, "Recall Scene:  00 - Scene 1"},
        {"first of the second bank", Recall(0, 129), 0, "Recall Scene:  00 - Scene 129"},
        {"engine library, E2",      Recall(2, 4097 + 3), 0, "Recall E2:  03 - Engine preset 4100"},
        {"routing",                 Recall(5, 2), 0, "Recall Routing:  01 - Routing 2"},
        {"no such preset",          Recall(0, 11), 0, "Recall Scene:  10 - <Empty>"},
        {"blank",                   Recall(0, 0), 0, "<Blank recall event>"},
        {"kind past system",        Recall(7, 1), 0, "<Invalid recall event>"},
        {"parameter data",          Recall(0, 1, RecallEvent::MARKER_PARAM), 0, "<Kite param data>"},
        {"other marker",            Recall(0, 1, 'x'), 0, "<Invalid Kite event>"},
        {"kind text",               Recall(6, 1), 1, "System"},
        {"kind text, invalid",      Recall(9, 1), 1, "<Invalid>"},
        {"bank name",               Recall(0, 130), 2, "Scene bank 1"},
        {"bank of a blank event",   Recall(0, 0), 2, "<Empty bank>"},
        {"bank missing",            Recall(0, 5 * 128 + 1), 2, "<Empty bank>"},
        {"number",                  Recall(5, 129 + 9), 3, "09 - Routing 138"},
        {"number, empty place",     Recall(5, 129 + 20), 3, "20 - <Empty>"},
        {"number, blank",           Recall(5, 0), 3, "<Blank recall event>"},
        {"parameter group",         Recall(0, 1), 4, "<Condor param group>"},
        {"parameter number",        Recall(0, 1), 5, "<Condor param no>"},
        {"parameter value",         Recall(0, 1), 6, "<Condor param value>"},
        {"no such column",          Recall(0, 1), 7, "<Unrecognized event>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.event, c.column), c.text);
    }
}

// Banks 0, 1 and 32 of ten presets; a step moves to the next bank that exists.
TEST_F(FrameRecall, StepsThroughBanksAndPresetsOfTheEventsLibrary)
{
    // A bank step keeps the place: 133 is bank 1, place 4, and goes on to bank 32, place 4, which
    // is 32 * 128 + 5 = 4101. A number step moves one place and crosses into the neighbouring
    // existing bank: back from 4097, the first of bank 32, it lands on 256, the last of bank 1.
    // Where there is nowhere to go, the number stays.
    const struct { const char* name; int kind, number, step, bank, preset; } cases[] = {
        // name                         kind number step  bank-step  number-step
        {"first preset forwards",       0,   1,     1,    129,       2},
        {"first preset backwards",      0,   1,     -1,   1,         1},
        {"blank event forwards",        0,   0,     1,    0,         1},
        {"last preset to an empty place", 0, 10,    1,    138,       11},
        {"end of bank 0 into bank 1",   0,   128,   1,    256,       129},
        {"bank 1 onwards to bank 32",   5,   133,   1,    4101,      134},
        {"nothing before bank 0",       1,   5,     -1,   5,         4},
        {"bank 32 back to bank 1",      3,   4097,  -1,   129,       256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameRecallEvents::StepBank(m_task.get(), c.kind, c.number, c.step), c.bank);
        EXPECT_EQ(FrameRecallEvents::StepNumber(m_task.get(), c.kind, c.number, c.step), c.preset);
    }
}

// The result is held within 0 (scene) and 5 (routing): 4 + 5 stops at 5 and 3 - 9 stops at 0.
// System, kind 6, lies outside that range but can be stepped back from.
TEST(FrameRecallKinds, StepWithinSceneToRouting)
{
    const struct { int kind, step, result; } cases[] = {{5, 1, 5}, {0, -1, 0}, {2, 2, 4}, {4, 5, 5}, {6, -1, 5}, {3, -9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.step));
        EXPECT_EQ(FrameRecallEvents::StepKind(c.kind, c.step), c.result);
    }
    // Without a task there is no directory to step through, and the number comes back as it was.
    EXPECT_EQ(FrameRecallEvents::StepNumber(nullptr, 0, 1, -1), 1);
    EXPECT_EQ(FrameRecallEvents::StepBank(nullptr, 0, 7, 1), 7);
}

// The return value tells whether a recall was sent, and the simulator's log then confirms what
// arrived. The refused cases use numbers of their own, 6, 7 and 0, so that a stray recall can be
// told from the expected ones.
TEST_F(FrameRecall, ExecuteSendsTheRecallOfThisSlotsDeviceEventsOnly)
{
    const struct { const char* name; RecallEvent event; bool sent; } cases[] = {
        {"scene 5",            Recall(0, 5), true},
        {"E3, bank 32",        Recall(3, 4098), true},
        {"another slot",       Recall(0, 6, RecallEvent::MARKER_RECALL, 1), false},
        {"parameter data",     Recall(0, 7, RecallEvent::MARKER_PARAM), false},
        {"blank",              Recall(0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the slot being played; the event marked for slot 1 is therefore
        // refused.
        EXPECT_EQ(FrameRecallEvents::Execute(m_task.get(), 0, c.event), c.sent);
    }
    // Sending is not the same as arriving, so the log is polled until both recalls are in it, each
    // exactly once. Number 4098 goes out whole, not split into bank and place.
    EXPECT_TRUE(Eventually([&] {
        m_sim.Settle();
        return m_sim.CountLog({"EV", "midi", "L 0:5 cmd=0 value=1"}) == 1 && m_sim.CountLog({"EV", "midi", "L 3:4098 cmd=0 value=1"}) == 1;
    }, 3000));
    // Absence is checked after the expected recalls have arrived; earlier, an empty log would pass
    // for the wrong reason. The space after the number keeps the text from being part of a longer
    // one such as 0:60.
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "L 0:6 "}), 0);
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "L 0:7 "}), 0);
    EXPECT_EQ(m_sim.CountLog({"EV", "midi", "L 0:0 "}), 0);
}

// The chase to a time code: the latest event of each kind up to it, a scene first and the modules
// it already set left out, then routing, then E1 to E4; system recalls never.
TEST(FrameRecallChase, LatestOfEachKindInTheirOrder)
{
    // In the rows below the tens digit of a number repeats the kind (41 is an E4 recall, 51 a
    // routing), so the expected lists can be read as an order of kinds.
    struct Row { int32_t time; uint8_t kind; uint16_t number; uint8_t slot; };
    // In the second case the scene at time 5 makes the E4, E1, routing and E3 recalls before it
    // needless, while E2 at 7 comes after it and runs: 1, then 21. In the third, 22 replaces the
    // earlier 21. In the fourth, the event at time 5 counts because the limit is inclusive, and
    // the scene at 9 is still ahead.
    const struct { const char* name; std::vector<Row> events; int32_t to; std::vector<uint16_t> executed; } cases[] = {
        {"E2 before the scene is dropped",
         {{1, 4, 41, 0}, {2, 1, 11, 0}, {3, 3, 31, 0}, {4, 2, 21, 0}, {5, 5, 51, 0}, {6, 0, 1, 0}, {7, 0, 2, 1}}, 8, {1}},
        {"E2 after the scene runs after it",
         {{1, 4, 41, 0}, {2, 1, 11, 0}, {3, 5, 51, 0}, {4, 3, 31, 0}, {5, 0, 1, 0}, {6, 6, 61, 0}, {7, 2, 21, 0}}, 8,
         {1, 21}},
        {"no scene: routing, then E1 to E4",
         {{1, 4, 41, 0}, {2, 2, 21, 0}, {3, 5, 51, 0}, {4, 1, 11, 0}, {5, 6, 61, 0}, {6, 2, 22, 0}}, 8, {51, 11, 22, 41}},
        {"only up to the time code",
         {{1, 1, 11, 0}, {5, 1, 12, 0}, {9, 0, 1, 0}}, 5, {12}},
        {"other slots and markers ignored", {{1, 1, 11, 2}, {2, 0, 1, 3}}, 8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventList list;
        {
            // The inner block destroys the write key before the read key is requested, so the two
            // are not held together.
            std::unique_ptr<EventWKey> key(list.GetEventWKey());
            for (const Row& r : c.events)
                key->InsertSorted(Recall(r.kind, r.number, RecallEvent::MARKER_RECALL, r.slot, r.time));
        }
        std::unique_ptr<EventRKey> key(list.GetEventRKey());
        std::vector<uint16_t> executed;
        // The chase is for slot 0, and the list comes back already in the order of execution,
        // which is why it is compared element by element.
        for (const RecallEvent& e : FrameRecallEvents::ChaseOrder(*key, 0, Timecode(c.to)))
            executed.push_back(e.m_number);
        EXPECT_EQ(executed, c.executed);
    }
}

// Follows one selection object through changes of kind. Scenes, engines and routing each remember
// a bank, and each bank remembers a preset, so returning to a kind restores both.
TEST(FrameLibrarySelectionTest, BankPerKindGroupAndPresetPerBank)
{
    FrameLibrarySelection s;
    EXPECT_EQ(s.GetBank(), 0);
    EXPECT_EQ(s.GetPreset(), 0);
    s.SetBank(32);
    s.SetPreset(4100);
    s.SetKind(3);          // engines share one bank and one preset table
    s.SetBank(1);
    s.SetPreset(130);
    s.SetKind(1);
    EXPECT_EQ(s.GetBank(), 1);
    EXPECT_EQ(s.GetPreset(), 130);
    s.SetKind(5);          // routing: its own
    EXPECT_EQ(s.GetBank(), 0);
    EXPECT_EQ(s.GetPreset(), 0);
    s.SetKind(0);
    EXPECT_EQ(s.GetBank(), 32);
    EXPECT_EQ(s.GetPreset(), 4100);
    // Scene bank 1 has had no preset chosen yet. The 130 set above belongs to bank 1 of the
    // engines and must not show here.
    s.SetBank(1);
    EXPECT_EQ(s.GetPreset(), 0) << "per bank";
    s.SetBank(128);        // past the table: kept as it was
    s.SetBank(-1);
    EXPECT_EQ(s.GetBank(), 1);
    s.SetKind(6);          // system: nothing
    EXPECT_EQ(s.GetBank(), 0);
    EXPECT_EQ(s.GetPreset(), 0);
    // With system selected the setters have to be ignored as well: back on scenes, the bank is
    // still 1 and not 3.
    s.SetBank(3);
    s.SetPreset(9);
    s.SetKind(0);
    EXPECT_EQ(s.GetBank(), 1);
}

}  // namespace FrameRecallEventsTestLocal
