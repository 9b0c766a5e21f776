/*
 * Works the automation page through presses, typed keys and ticks, and checks what reaches the
 * event list, the settings, the log task and the stored files. The base fixture builds the pages
 * and shows this one, and two further fixtures add devices that keep loudness logs and the
 * handling of the file page. The sheet edits a working copy of an event, which goes to the list
 * when OK is pressed. Where a test adds events behind the page's back and then selects a row, it
 * ticks in between, so that the list box has taken them up.
 */
#include "shell/HelmAutoPage.h"

#include "shell/HelmAutoLogTask.h"
#include "tests/comm/ClockPump.h"
#include "tests/shell/PagesFixture.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"

// This file's own names, apart from those of the files compiled with it.
namespace HelmAutoPageTestLocal {

namespace {

using namespace pagestest;
using EditPage = HelmAutoPage::SMPTEPage::EditPage;
using EventSheet = EditPage::EventSheet;

Timecode Tc(int h, int m, int s, int f)
{
    return Timecode::Make(h, m, s, f);
}

// Gives the tests short ways to the parts of the page and to presses on them; the tests of the log
// and file pages build on it.
class AutoPageTest : public PagesTest {
protected:
    void SetUp() override
    {
        Build("DEVELOP");
        // The tests begin with this page in front, as a page takes over its state when it is
        // shown.
        pages->ShowPage(pages->AutoPage());
    }
    // This and the two below look the page up on each call and keep no pointer, so they still hold
    // after a test has built the pages anew.
    HelmAutoPage::SMPTEPage& Smpte() { return pages->AutoPage().Smpte(); }
    EditPage& Edit() { return Smpte().Edit(); }
    EventSheet& Sheet() { return Edit().Sheet(); }

    // Selects row `row` and presses a button of the edit page.
    void PressOnRow(int32_t row, int32_t id)
    {
        // The buttons of the edit page act on the selected row, so it is selected first. Setting
        // it directly is not a press in the list, which would end follow mode.
        Edit().List().SetSelection(row);
        Press(Edit().Button(id));
    }
    // One control of the event sheet by its id.
    void Control(int32_t id)
    {
        // For step and adjust the first half of the button is up, for the fields it is down. The
        // ids from ID_DEVICE_DOWN on run in pairs, down before up: offset 0 is the first half of
        // field button 0, offset 1 its second half, offset 2 the first half of button 1. A new id
        // put in between would shift all that follow.
        if (id == EventSheet::ID_STEP_UP || id == EventSheet::ID_STEP_DOWN)
            PressHalf(Sheet().StepButton(), id == EventSheet::ID_STEP_UP);
        else if (id == EventSheet::ID_ADJUST_UP || id == EventSheet::ID_ADJUST_DOWN)
            PressHalf(Sheet().AdjustButton(), id == EventSheet::ID_ADJUST_UP);
        else if (id == EventSheet::ID_REALIGN)
            Press(Sheet().RealignButton());
        else
            PressHalf(Sheet().FieldButton((id - EventSheet::ID_DEVICE_DOWN) / 2),
                      (id - EventSheet::ID_DEVICE_DOWN) % 2 == 0);
    }
    // Opens the sheet on a single event of the list.
    void EditOnly(const RecallEvent& event)
    {
        // The list has to be empty beforehand, since row 0 is taken to be this event; tests that
        // call this in a loop clear the events first. The assertion below leaves just this helper,
        // and the calling test runs on.
        AddEvents({event});
        Tick();
        PressOnRow(0, EditPage::ID_MODIFY);
        ASSERT_TRUE(Sheet().IsVisible());
    }
};

}  // namespace

TEST(EventSheet, AdjustTimeStepsWithinTheFramesOfASecondAndTheDay)
{
    // Steps 0 to 5 are a frame, 1 s, 10 s, 1 min, 10 min and 1 hour. Past the end of the day the
    // result is its last frame, so 23:30:00 05 and an hour gives 23:59:59 29 at 30 frames and
    // would give 24 at 25. Going down, a time no longer than the step becomes zero and loses its
    // frame: 10 s from 0:00:10 05 gives 0:00:00 00, while from 0:00:11 05 it gives 0:00:01 05.
    const struct { const char* name; Timecode from; int step, direction, fps; Timecode to; } cases[] = {
        {"frame up inside a second", Tc(10, 0, 0, 5), 0, 1, 30, Tc(10, 0, 0, 6)},
        {"frame up from the last frame at 30", Tc(10, 0, 0, 29), 0, 1, 30, Tc(10, 0, 1, 0)},
        {"frame up to the last frame at 25", Tc(10, 0, 0, 23), 0, 1, 25, Tc(10, 0, 0, 24)},
        {"frame up from the last frame at 25", Tc(10, 0, 0, 24), 0, 1, 25, Tc(10, 0, 1, 0)},
        {"frame up from the last frame at 24", Tc(10, 0, 0, 23), 0, 1, 24, Tc(10, 0, 1, 0)},
        {"frame down inside a second", Tc(10, 0, 1, 3), 0, -1, 30, Tc(10, 0, 1, 2)},
        {"frame down into the previous second at 30", Tc(10, 0, 1, 0), 0, -1, 30, Tc(10, 0, 0, 29)},
        {"frame down into the previous second at 25", Tc(10, 0, 1, 0), 0, -1, 25, Tc(10, 0, 0, 24)},
        {"frame down at midnight stays", Tc(0, 0, 0, 0), 0, -1, 30, Tc(0, 0, 0, 0)},
        {"frame up at the end of the day stays", Tc(23, 59, 59, 29), 0, 1, 30, Tc(23, 59, 59, 29)},
        {"frame up at the end of the day at 25", Tc(23, 59, 59, 24), 0, 1, 25, Tc(23, 59, 59, 24)},
        {"one second up keeps the frame", Tc(10, 0, 0, 7), 1, 1, 30, Tc(10, 0, 1, 7)},
        {"one hour up stops at the end of the day", Tc(23, 30, 0, 5), 5, 1, 30, Tc(23, 59, 59, 29)},
        {"ten seconds up past the end of the day", Tc(23, 59, 55, 3), 2, 1, 25, Tc(23, 59, 59, 24)},
        {"ten minutes down from five minutes", Tc(0, 5, 0, 0), 4, -1, 30, Tc(0, 0, 0, 0)},
        {"ten seconds down from exactly ten", Tc(0, 0, 10, 5), 2, -1, 30, Tc(0, 0, 0, 0)},
        {"ten seconds down from eleven keeps the frame", Tc(0, 0, 11, 5), 2, -1, 30, Tc(0, 0, 1, 5)},
        {"one minute down", Tc(1, 0, 0, 12), 3, -1, 30, Tc(0, 59, 0, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as formatted text, so that a failure shows the two times in a form that can be
        // read.
        EXPECT_EQ(EventSheet::AdjustTime(c.from, c.step, c.direction, c.fps).Format(), c.to.Format());
    }
}

TEST_F(AutoPageTest, SheetStepsAndAdjustsThroughItsButtons)
{
    // At 25 frames a second, frame 24 is the last, so the first step up has to carry into the next
    // second. A sheet that took 30 would show "10:00:00 25".
    pageHost->fps = 25;
    EditOnly(Recall(10, 0, 0, 24, 0, 1, 1));
    EXPECT_EQ(Sheet().Field(0).Text(), "10:00:00 24");
    EXPECT_EQ(Sheet().StepButton().Text(0), "frame");

    Control(EventSheet::ID_ADJUST_UP);   // the frame after the last of a second carries
    EXPECT_EQ(Sheet().Field(0).Text(), "10:00:01 00");
    Control(EventSheet::ID_ADJUST_DOWN);
    EXPECT_EQ(Sheet().Field(0).Text(), "10:00:00 24");

    // The two escaped bytes are the plus-minus sign in UTF-8, and the space after them also ends
    // the hex escape, which would otherwise take the digit 1 into itself. The last row is there
    // twice because a sixth step up has to stay at one hour.
    const struct { const char* label; const char* adjust1; const char* adjust2; } steps[] = {
        {"1 sec.", "\xC2\xB1 1", "sec."}, {"10 sec.", "\xC2\xB1 10", "sec."}, {"1 min.", "\xC2\xB1 1", "min."},
        {"10 min.", "\xC2\xB1 10", "min."}, {"1 hour", "\xC2\xB1 1", "hour"}, {"1 hour", "\xC2\xB1 1", "hour"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        Control(EventSheet::ID_STEP_UP);
        EXPECT_EQ(Sheet().StepButton().Text(0), s.label);
        EXPECT_EQ(Sheet().AdjustButton().Text(0), s.adjust1);
        EXPECT_EQ(Sheet().AdjustButton().Text(1), s.adjust2);
    }
    EXPECT_EQ(Sheet().StepIndex(), 5);
    // With the hour step in force the frame stays: 10:00:00 24 becomes 11:00:00 24.
    Control(EventSheet::ID_ADJUST_UP);
    EXPECT_EQ(Sheet().Field(0).Text(), "11:00:00 24");
    // Five presses would reach the frame step from index 5; the sixth shows that it stops there
    // and does not wrap.
    for (int n = 0; n < 6; ++n)
        Control(EventSheet::ID_STEP_DOWN);
    EXPECT_EQ(Sheet().StepIndex(), 0);
    EXPECT_EQ(Sheet().StepButton().Text(0), "frame");
}

TEST_F(AutoPageTest, RecallFieldsAreLimitedOnAnEmptySlot)
{
    // Slots count from 0 here and from 1 in the case names. A bank is 128 presets: 100 up gives
    // 228, 100 down would be -28 and stops at 1, and 16300 up would be 16428 and stops at 16383.
    // The slot stops at 0 and 7 and the kind at 0 and 127. With no device in the slot, these
    // limits are the sheet's own.
    const struct { const char* name; int slot, kind, number; int32_t id; int presses; int slotAfter, kindAfter, numberAfter; } cases[] = {
        {"bank down from 100 stops at 1", 2, 1, 100, EventSheet::ID_BANK_DOWN, 1, 2, 1, 1},
        {"bank up by 128", 2, 1, 100, EventSheet::ID_BANK_UP, 1, 2, 1, 228},
        {"bank up stops at 16383", 2, 1, 16300, EventSheet::ID_BANK_UP, 1, 2, 1, 16383},
        {"preset down stops at 1", 2, 1, 1, EventSheet::ID_PRESET_DOWN, 1, 2, 1, 1},
        {"preset up", 2, 1, 129, EventSheet::ID_PRESET_UP, 2, 2, 1, 131},
        {"kind down stops at 0", 2, 0, 5, EventSheet::ID_KIND_DOWN, 1, 2, 0, 5},
        {"kind up stops at 127", 2, 127, 5, EventSheet::ID_KIND_UP, 1, 2, 127, 5},
        {"device down stops at slot 1", 0, 1, 5, EventSheet::ID_DEVICE_DOWN, 1, 0, 1, 5},
        {"device up stops at slot 8", 7, 1, 5, EventSheet::ID_DEVICE_UP, 1, 7, 1, 5},
        {"device up to an empty slot keeps the preset", 3, 1, 5, EventSheet::ID_DEVICE_UP, 1, 4, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Events are cleared through a key that the test owns; the block ends its life before
            // the sheet and the list are used again.
            std::unique_ptr<EventWKey> key(root->GetEventWKey());
            key->ClearEvents();
        }
        // Closed first, so that the check in EditOnly sees a sheet opened for this case and not
        // the one left from the case before.
        Sheet().Close();
        EditOnly(Recall(1, 0, 0, 0, c.slot, c.kind, c.number));
        for (int n = 0; n < c.presses; ++n)
            Control(c.id);
        // Read from the sheet's working copy; OK is not pressed, so the list still holds the event
        // as it was added.
        EXPECT_EQ(Sheet().WorkingEvent().m_slot, c.slotAfter);
        EXPECT_EQ(Sheet().WorkingEvent().m_kind, c.kindAfter);
        EXPECT_EQ(Sheet().WorkingEvent().m_number, c.numberAfter);
    }
}

TEST_F(AutoPageTest, SheetShowsTheSlotsDeviceOrWhyItCannot)
{
    // Devices in slots 1 and 2, which the sheet shows as 2 and 3; slot 0 stays empty. The Wren
    // gets a default event with numbers that the sheet would not come up with by itself.
    SlotDevice& wren = AddDevice(1, DEVICE_WREN, "0007_Wren");
    AddDevice(2, DEVICE_HERON, "0008_Heron_Hall");
    wren.defaultKind = 9;
    wren.defaultNumber = 300;
    EditOnly(Recall(1, 0, 0, 0, 0, 2, 130));
    // On an empty slot the number is split into bank and preset, both from 0: 130 - 1 = 129 is
    // bank 1, preset 1. A device that can tell its presets fills the three fields with its own
    // texts, and moving to a slot with a device replaces the event by that device's default one.
    const struct { const char* name; std::vector<std::string> fields; } cases[] = {
        {"empty slot 1", {"1 - <None Selected>", "2", "1", "1"}},
        {"Wren in slot 2: its default event and texts", {"2 - 0007_Wren", "col1 kind 9 no 300", "col2 kind 9 no 300", "col3 kind 9 no 300"}},
        {"Heron in slot 3: its default event, shown as numbers", {"3 - <Unsupported>", "3", "0", "41"}},
    };
    // The sheet opens on slot 0, so the first case is checked as it stands and each later one
    // takes a step up before its check.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first)
            Control(EventSheet::ID_DEVICE_UP);
        first = false;
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(Sheet().Field(n + 1).Text(), c.fields[static_cast<size_t>(n)]);
    }
    // The Wren's default event, kind 9 and number 300, is loaded again on the way back. Its own
    // steps then give kind 19 and number 1290, where the sheet's limits would give kind 10 and 300
    // + 128 - 1 = 427.
    Control(EventSheet::ID_DEVICE_DOWN);   // back to the Wren, whose own steps are used
    Control(EventSheet::ID_KIND_UP);
    Control(EventSheet::ID_BANK_UP);
    Control(EventSheet::ID_PRESET_DOWN);
    EXPECT_EQ(Sheet().WorkingEvent().m_kind, 19);
    EXPECT_EQ(Sheet().WorkingEvent().m_number, 1290);
    // The kind was stepped first, so the two number steps have to be asked for with 19 and not
    // with the 9 the event came with.
    EXPECT_EQ(wren.stepKinds, (std::vector<int32_t>{19, 19})) << "bank and number are stepped in the event's kind";
    Dump("auto_event_sheet.png");
}

TEST_F(AutoPageTest, RowsTellWhatEachEventDoes)
{
    AddDevice(4, DEVICE_WREN, "0009_Wren");
    RecallEvent param = Recall(0, 0, 5, 3, 0, 4, 20);
    param.m_marker = RecallEvent::MARKER_PARAM;
    param.m_group = 1;
    param.m_value = -6;
    // An event with a marker the list does not know: it has to keep its row, with its time and
    // slot, and not break the listing.
    RecallEvent odd = Recall(0, 0, 6, 0, 0, 1, 1);
    odd.m_marker = 'X';
    // Added out of order on purpose; the rows come out by time, so the event added first, at
    // 10:30:25, is in row 4.
    AddEvents({Recall(10, 30, 25, 12, 2, 2, 130), Recall(1, 0, 0, 0, 1, 0, 0), param, odd, Recall(2, 0, 0, 0, 4, 7, 8)});
    Tick();
    // Slots are shown from 1. Only slot 4 has a device, so the first and fifth rows say offline
    // and the fourth has the device's own text. A recall of kind 0 and number 0 is a blank one and
    // needs no device to be told. Row 5 lies one past the five events: it answers "<Empty>"
    // although the count below does not include it.
    const struct { int32_t row; const char* time; const char* slot; const char* event; } cases[] = {
        {0, "0:00:05 03", "1", "<Offline> Param 4, no: 1/20, val: -6"},
        {1, "0:00:06 00", "1", "<Unrecognized event>"},
        {2, "1:00:00 00", "2", "<Blank recall event>"},
        {3, "2:00:00 00", "5", "col0 kind 7 no 8"},
        {4, "10:30:25 12", "3", "<Offline> Recall 2:  1/1 <Unknown>"},
        {5, "", "", "<Empty>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const EditPage::EventListBoxBall::RowTexts texts = Edit().List().GetRowTexts(c.row);
        EXPECT_EQ(texts.time, c.time);
        EXPECT_EQ(texts.slot, c.slot);
        EXPECT_EQ(texts.event, c.event);
    }
    EXPECT_EQ(Edit().List().GetCount(), 5);
    EXPECT_EQ(Edit().ScrollBar().Slider().Value(), 0);
    Dump("auto_edit_page.png");
}

TEST_F(AutoPageTest, InsertNeedsADeviceOnTheCurrentSlot)
{
    // The current slot has no device yet, so the press has to end in a dialog and leave the list
    // empty.
    pageHost->currentSlot = 3;
    pageHost->time = Tc(12, 0, 0, 10);
    Press(Edit().Button(EditPage::ID_INSERT));
    ASSERT_TRUE(Edit().IsDialogOpen());
    EXPECT_EQ(Edit().Dialog().Line(0), "You need to select a device on the select page,");
    EXPECT_TRUE(Events().empty());
    // The dialog is closed before the next attempt; IsDialogOpen is what tells the two outcomes
    // apart.
    Press(*Edit().Dialog().Button(0));
    EXPECT_FALSE(Edit().IsDialogOpen());

    AddDevice(3, DEVICE_FINCH, "0010_Finch");
    // A later event, so that the place of the inserted one can be seen: 12:00:00 10 sorts before
    // 13:00:00 and comes out in row 0.
    AddEvents({Recall(13, 0, 0, 0, 0, 1, 1)});
    Press(Edit().Button(EditPage::ID_INSERT));
    const std::vector<RecallEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    // Time and slot are taken from the host at the moment of the press, while kind and number are
    // 0, the blank recall event.
    EXPECT_EQ(events[0].m_time, Tc(12, 0, 0, 10));
    EXPECT_EQ(events[0].m_slot, 3);
    EXPECT_EQ(events[0].m_marker, RecallEvent::MARKER_RECALL);
    EXPECT_EQ(events[0].m_kind, 0);
    EXPECT_EQ(events[0].m_number, 0);
    EXPECT_EQ(Edit().List().GetCount(), 2);
    // The selection is on the row where the new event was sorted in, so the next button press acts
    // on it.
    EXPECT_EQ(Edit().List().m_selected, 0);
}

TEST_F(AutoPageTest, CopyListsTheCopyAfterTheOriginalAndOpensTheSheetOnIt)
{
    AddEvents({Recall(1, 0, 0, 0, 0, 1, 5), Recall(2, 0, 0, 0, 1, 2, 6)});
    Tick();
    PressOnRow(0, EditPage::ID_COPY);
    const std::vector<RecallEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    RecallEvent copy = events[1];
    // The copy gets an id of its own. The id is then made equal, so that the comparison covers the
    // remaining fields at once.
    EXPECT_NE(copy.m_id, events[0].m_id);
    copy.m_id = events[0].m_id;
    EXPECT_EQ(copy, events[0]);
    // Original and copy have the same time; the copy is listed straight after the original and has
    // the selection.
    EXPECT_EQ(Edit().List().m_selected, 1);
    ASSERT_TRUE(Sheet().IsVisible());
    EXPECT_EQ(Sheet().WorkingEvent().m_id, events[1].m_id);

    // Changing the copy's preset and pressing OK replaces the copy only.
    Control(EventSheet::ID_PRESET_UP);
    Press(Sheet().OkButton());
    EXPECT_FALSE(Sheet().IsVisible());
    const std::vector<RecallEvent> after = Events();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].m_number, 5);
    EXPECT_EQ(after[1].m_number, 6);
    // OK replaces the event with the working copy's id and keeps that id, which is how the
    // original at the same time stays untouched.
    EXPECT_EQ(after[1].m_id, events[1].m_id);
}

TEST_F(AutoPageTest, ATimeChangeMovesTheEventOrWithRealignEveryLaterOneToo)
{
    // The events stand at 1:00:00, 1:00:03 and 1:00:20 and the first is edited. With realign, 5 s
    // up moves them to :05, :08 and :25 and it keeps row 0. Without it, the event alone goes to
    // :05, passes the one at :03 and ends in row 1, and the selection has to go with it.
    const struct { const char* name; bool realign; int direction; std::vector<Timecode> times; int selected; } cases[] = {
        {"+5 s with realign", true, 1, {Tc(1, 0, 5, 0), Tc(1, 0, 8, 0), Tc(1, 0, 25, 0)}, 0},
        {"+5 s without realign", false, 1, {Tc(1, 0, 3, 0), Tc(1, 0, 5, 0), Tc(1, 0, 20, 0)}, 1},
        {"-5 s with realign", true, -1, {Tc(0, 59, 55, 0), Tc(0, 59, 58, 0), Tc(1, 0, 15, 0)}, 0},
        {"-5 s without realign", false, -1, {Tc(0, 59, 55, 0), Tc(1, 0, 3, 0), Tc(1, 0, 20, 0)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::unique_ptr<EventWKey> key(root->GetEventWKey());
            key->ClearEvents();
        }
        AddEvents({Recall(1, 0, 0, 0, 0, 1, 1), Recall(1, 0, 3, 0, 0, 1, 2), Recall(1, 0, 20, 0, 0, 1, 3)});
        Tick();
        PressOnRow(0, EditPage::ID_MODIFY);
        // The latch keeps its state from one case to the next, as the same sheet is opened again,
        // so it is pressed only when it stands the wrong way.
        if (c.realign != Sheet().IsRealign())
            Control(EventSheet::ID_REALIGN);
        // The step is raised from frame to a second here and lowered again after the five
        // adjustments, since it too is kept for the next case.
        Control(EventSheet::ID_STEP_UP);   // 1 sec.
        for (int n = 0; n < 5; ++n)
            Control(c.direction > 0 ? EventSheet::ID_ADJUST_UP : EventSheet::ID_ADJUST_DOWN);
        Control(EventSheet::ID_STEP_DOWN);
        Press(Sheet().OkButton());
        const std::vector<RecallEvent> events = Events();
        ASSERT_EQ(events.size(), 3u);
        for (size_t n = 0; n < 3; ++n)
            EXPECT_EQ(events[n].m_time.Format(), c.times[n].Format());
        // The preset numbers 1 to 3 tell the events apart once times and rows have changed; 1 is
        // the edited one.
        EXPECT_EQ(events[static_cast<size_t>(c.selected)].m_number, 1);   // the edited event
        EXPECT_EQ(Edit().List().m_selected, c.selected);
        EXPECT_EQ(Edit().ScrollBar().Slider().Value(), c.selected);
        EXPECT_FALSE(Edit().IsFollowing());
    }
}

TEST_F(AutoPageTest, CancelLeavesTheListAlone)
{
    AddEvents({Recall(1, 0, 0, 0, 0, 1, 1)});
    Tick();
    PressOnRow(0, EditPage::ID_MODIFY);
    // A change has to be made first, or Cancel could not be told from OK: the working copy moves
    // on by a frame while the list keeps 1:00:00 00.
    Control(EventSheet::ID_ADJUST_UP);
    Press(Sheet().CancelButton());
    EXPECT_FALSE(Sheet().IsVisible());
    EXPECT_EQ(Events()[0].m_time, Tc(1, 0, 0, 0));
}

TEST_F(AutoPageTest, DeleteAsksFirstAndKeepWritesTheCurrentList)
{
    AddEvents({Recall(10, 30, 25, 12, 2, 2, 17), Recall(11, 0, 0, 0, 0, 1, 1)});
    Tick();
    // The button shows the unsaved colour as soon as the list holds events that have not been
    // written.
    EXPECT_EQ(Edit().Button(EditPage::ID_KEEP).ExplicitColor(), EditPage::UNSAVED_COLOR);

    PressOnRow(1, EditPage::ID_DELETE);
    ASSERT_TRUE(Edit().IsDialogOpen());
    EXPECT_EQ(Edit().Dialog().Line(0), "Delete selected event from event list?");
    // Refusing has to close the dialog and leave both events, so the delete is asked for once more
    // below.
    Press(*Edit().Dialog().Button(1));   // "No"
    EXPECT_FALSE(Edit().IsDialogOpen());
    EXPECT_EQ(Events().size(), 2u);

    PressOnRow(1, EditPage::ID_DELETE);
    Press(*Edit().Dialog().Button(0));   // "Yes"
    EXPECT_FALSE(Edit().IsDialogOpen());
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Edit().List().GetCount(), 1);
    // The last row is gone, so the selection moves to the row that is left and does not point past
    // the end.
    EXPECT_EQ(Edit().List().m_selected, 0);

    // Deleting does not write anything; the file appears with the press on the keep button.
    EXPECT_EQ(CurrentFile(), "<missing>");
    Press(Edit().Button(EditPage::ID_KEEP));
    // One line an event after the header: 10:30:25 12 as eight digits, slot 2 written as 3, R for
    // a recall with its kind 2, and the number 17 as it is, not split into bank and preset.
    EXPECT_EQ(CurrentFile(), "HELMLISTV1\n10302512,3,R2,17\n");
    EXPECT_EQ(Edit().Button(EditPage::ID_KEEP).ExplicitColor(), UiTheme::NO_COLOR);
    EXPECT_EQ(Edit().Button(EditPage::ID_KEEP).ColorIndex(), 1);

    // Added directly and not through a button, so the colour has to come from comparing the list
    // at the next tick.
    AddEvents({Recall(0, 0, 1, 0, 0, 1, 1)});
    Tick();
    EXPECT_EQ(Edit().Button(EditPage::ID_KEEP).ExplicitColor(), EditPage::UNSAVED_COLOR);
}

TEST_F(AutoPageTest, FollowMarkStandsAtTheNextEventAndFollowModeSelectsIt)
{
    // More events than the list box has rows, so that the next event can lie out of sight.
    std::vector<RecallEvent> many;
    for (int n = 0; n < 30; ++n)
        many.push_back(Recall(1, 0, n, 0, 0, 1, n + 1));
    AddEvents(many);
    pageHost->nextIndex = 2;
    Tick();
    ListBoxBall& list = Edit().List();
    const ImageBuffer& mark = root->Theme().GetImage(UiTheme::IMAGE_ARROW_H_SECOND);
    ASSERT_GT(mark.Width(), 0);
    const UiRect listRect = list.GetRect();
    // Rows are 25 pixels high, so row 2 begins 50 below the top of the list. The mark is centred
    // on that line, where the next event begins, and touches the list from the left.
    EXPECT_EQ(Edit().FollowMark(), UiRect(listRect.left - mark.Width(), listRect.top + 50 - mark.Height() / 2,
                                          listRect.left, listRect.top + 50 - mark.Height() / 2 + mark.Height()));

    pageHost->nextIndex = 20;   // below the visible rows: no mark
    ++pageHost->positionCounter;
    Tick();
    EXPECT_TRUE(Edit().FollowMark().IsEmpty());
    // Without follow mode the position moves on but the selection stays where the user put it.
    EXPECT_EQ(list.m_selected, 0);

    // The press selects the next event at once, before the following tick.
    Press(Edit().Button(EditPage::ID_FOLLOW));
    EXPECT_TRUE(Edit().IsFollowing());
    EXPECT_EQ(list.m_selected, 20);
    Tick();
    // Selecting row 20 has scrolled the list, so the mark is counted from the first visible row
    // and not from the first event.
    EXPECT_EQ(Edit().FollowMark().top, listRect.top + (20 - list.m_firstRow) * 25 - mark.Height() / 2);

    pageHost->nextIndex = 25;
    ++pageHost->positionCounter;
    Tick();
    // While following, a new position moves the selection and the slider with it, with no further
    // press.
    EXPECT_EQ(list.m_selected, 25);
    EXPECT_EQ(Edit().ScrollBar().Slider().Value(), 25);
    Dump("auto_follow.png");

    Press(list, 20, 5);   // a press in the list ends following
    EXPECT_FALSE(Edit().IsFollowing());
    EXPECT_EQ(Edit().ScrollBar().Slider().Value(), list.m_selected);
}

TEST_F(AutoPageTest, WriteAndReadSwitchRecordingAndPlaying)
{
    Press(Smpte().WriteButton());
    EXPECT_TRUE(pageHost->recording);
    EXPECT_TRUE(Smpte().WriteButton().IsSelected());
    // The second latch is set while the first is on, and releasing the first leaves the second
    // alone: recording and playing are switched apart from each other.
    Press(Smpte().ReadButton());
    EXPECT_TRUE(pageHost->enabled);
    EXPECT_TRUE(Smpte().ReadButton().IsSelected());
    Press(Smpte().WriteButton());
    EXPECT_FALSE(pageHost->recording);
    EXPECT_FALSE(Smpte().WriteButton().IsSelected());

    // The latches follow the task when the page is shown again.
    pageHost->enabled = false;
    pageHost->recording = true;
    // The host is changed behind the page, so another page is shown in between; it is the return
    // to this one that makes the latches take over the host's state.
    pages->ShowPage(pages->SelectPage());
    pages->ShowPage(pages->AutoPage());
    EXPECT_FALSE(Smpte().ReadButton().IsSelected());
    EXPECT_TRUE(Smpte().WriteButton().IsSelected());
}

TEST_F(AutoPageTest, OptionsSetTheMasterSlotAndTheStartOfDay)
{
    // Two devices of different sorts in slots 1 and 2, to see which of them the master field
    // accepts.
    AddDevice(1, DEVICE_MERLIN_GEN2, "0011_MerlinGEN2_A");
    AddDevice(2, DEVICE_EGRET, "0012_Egret");
    auto& options = Smpte().Options();
    Press(options.Tab());
    ASSERT_TRUE(options.IsVisible());
    EXPECT_FALSE(Edit().IsVisible());
    EXPECT_EQ(options.MasterField().Text(), "1 - <None Selected>");
    EXPECT_EQ(options.StartField().Text(), "0:00:00 00");

    // A step that changes nothing must not write the setting, so it is still empty after the first
    // case. Setting and return value count slots from 0, the field from 1. The third slot does
    // hold a device, but not a frame, so the field shows none selected although the slot number is
    // taken.
    const struct { const char* name; bool up; int slot; const char* written; const char* master; } cases[] = {
        {"down at slot 1 stays", false, 0, "", "1 - <None Selected>"},
        {"up to the frame", true, 1, "1", "2 - 0011_MerlinGEN2_A"},
        {"up to a unit", true, 2, "2", "3 - <None Selected>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first half of the button is down, hence the negation.
        PressHalf(options.MasterButton(), !c.up);
        EXPECT_EQ(root->GetAutoSyncDeviceNo(), c.slot);
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "AutoSyncDeviceNo", ""), c.written);
        EXPECT_EQ(options.MasterField().Text(), c.master);
    }
    // Nine presses from slot 2 would lead to 11; the number stops at 7, the last slot.
    for (int n = 0; n < 9; ++n)
        PressHalf(options.MasterButton(), false);
    EXPECT_EQ(root->GetAutoSyncDeviceNo(), 7);

    // The second half switches the offset on and the first half, further down, off. While it is
    // on, the day is shown to start at 23:00, an hour before midnight.
    PressHalf(options.StartButton(), false);   // on
    EXPECT_TRUE(root->IsAutoStartOffset());
    EXPECT_EQ(settings.ReadSettingString("HelmSetup", "AutoStartOffset", ""), "1");
    EXPECT_EQ(options.StartField().Text(), "23:00:00 00");
    Dump("auto_options.png");
    PressHalf(options.StartButton(), true);    // off
    EXPECT_FALSE(root->IsAutoStartOffset());
    EXPECT_EQ(options.StartField().Text(), "0:00:00 00");
}

TEST_F(AutoPageTest, EachTabShowsItsPageAndHidesTheOthersOfItsSet)
{
    HelmAutoPage& page = pages->AutoPage();
    // The upper tabs and the tabs inside the first page are two separate sets; a press changes
    // just the set its tab belongs to.
    const std::vector<FlipPageBall*> top = {&page.Smpte(), &page.LogSelect(), &page.LogSetup()};
    const std::vector<FlipPageBall*> smpte = {&Edit(), &Smpte().File(), &Smpte().Options()};
    // The order counts: the upper page has to be the SMPTE one again before its inner tabs can be
    // pressed. A tab pressed twice must stay selected and not switch its page off.
    const struct { const char* name; const std::vector<FlipPageBall*>* set; size_t pressed; } cases[] = {
        {"Log Select", &top, 1}, {"Log Setup", &top, 2},      {"Log Setup again", &top, 2},
        {"SMPTE", &top, 0},      {"File", &smpte, 1},         {"Options", &smpte, 2},
        {"Edit", &smpte, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press((*c.set)[c.pressed]->Tab());
        for (size_t n = 0; n < c.set->size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ((*c.set)[n]->IsVisible(), n == c.pressed);
            EXPECT_EQ((*c.set)[n]->Tab().IsSelected(), n == c.pressed);
        }
    }
}

TEST_F(AutoPageTest, OnTheControllerOnlyTheSmpteTabIsThere)
{
    // The fixture has built a desktop already, so it is taken down and the settings are emptied
    // before each new build; otherwise values kept by the first could carry over to the next.
    TearDown();
    settings.Clear();
    Build("", HelmBall::HW_GEN2);
    HelmAutoPage& page = pages->AutoPage();
    EXPECT_EQ(page.Smpte().Tab().GetParent(), &page);
    // The page objects exist here as well, but their tabs have no parent, so they are neither
    // shown nor reached by a press.
    EXPECT_EQ(page.LogSelect().Tab().GetParent(), nullptr);
    EXPECT_EQ(page.LogSetup().Tab().GetParent(), nullptr);
    TearDown();
    settings.Clear();
    Build("", HelmBall::HW_DESKTOP);
    EXPECT_EQ(pages->AutoPage().LogSelect().Tab().Text(1), "Select");
    EXPECT_EQ(pages->AutoPage().LogSetup().Tab().GetRect().top, 120 - 4);
}

namespace {

// A device ball with a frame software version and engines that keep loudness logs.
class LogDevice : public SlotDevice {
public:
    using SlotDevice::SlotDevice;
    // Answers for the one parameter that holds the software version and gives 0 for any other,
    // which also is what a version not yet known looks like.
    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override
    {
        return type == 6 && group == 127 && id == 64 ? version : 0;
    }
    // The range is checked before the array is read, so an engine number outside 0 to 3 means no
    // log.
    bool HasLoudnessLog(int engine) override { return engine >= 0 && engine < 4 && logs[engine]; }
    int32_t version = 0;
    // No test here changes these, so where a box offers fewer than four engines, that comes from
    // the device's type or version and not from this answer.
    bool logs[4] = {true, true, true, true};
};

class LogPagesTest : public AutoPageTest {
protected:
    // The device is reached through a port unless `bound` is false.
    LogDevice& AddLogDevice(int slot, int32_t type, const char* name, int32_t version = 0, bool bound = true)
    {
        // The slot gets its name first, then the ball is made, and last the page host is given a
        // plain pointer to it. The vector stays the owner.
        root->AssignDeviceSlot(slot, name);
        logDevices.push_back(std::make_unique<LogDevice>(type, slot, name));
        LogDevice& device = *logDevices.back();
        device.version = version;
        device.Create(root.get());
        if (bound)
            device.SetPortConnection(static_cast<int16_t>(slot), name, 0);
        pageHost->devices[static_cast<size_t>(slot)] = &device;
        return device;
    }
    // The base is taken down while the vector still holds the balls that the page host's plain
    // pointers lead to; they are released after it.
    void TearDown() override
    {
        AutoPageTest::TearDown();
        logDevices.clear();
    }
    HelmAutoPage::SelectPage& Select() { return pages->AutoPage().LogSelect(); }
    HelmAutoPage::SetupPage& LogSetup() { return pages->AutoPage().LogSetup(); }

    std::vector<std::unique_ptr<LogDevice>> logDevices;
};

}  // namespace

TEST_F(LogPagesTest, SelectBoxesOfferTheEnginesEachDeviceLogs)
{
    // Versions decide for two types: one takes 818 and refuses 817, the other refuses 1330, and a
    // version of 0 counts as not known and does not refuse. The first name also differs, as a
    // Kestrel's boxes begin with its meters, M1. A case without engines has to show a message
    // instead, so count 0 goes with a text.
    const struct { const char* name; int32_t type; int32_t version; int count; const char* first; const char* message; } cases[] = {
        { "Kestrel meters",       DEVICE_KESTREL,     0,    2, "M1", nullptr },
        { "Kite gen2 at 818",     DEVICE_KITE_GEN2,   818,  4, "E1", nullptr },
        { "Kite gen2 at 817",     DEVICE_KITE_GEN2,   817,  0, nullptr, "SW update is required to support" },
        { "Condor gen2 unknown",  DEVICE_CONDOR_GEN2, 0,    4, "E1", nullptr },
        { "Condor gen2 at 1330",  DEVICE_CONDOR_GEN2, 1330, 0, nullptr, "SW update is required to support" },
        { "Merlin gen2",          DEVICE_MERLIN_GEN2, 900,  3, "E1", nullptr },
        { "Egret",                DEVICE_EGRET,       0,    1, "E1", nullptr },
        { "first-generation",     DEVICE_CONDOR,      0,    0, nullptr, "Auto log retrieval is only" },
        { "Wren",                 DEVICE_WREN,        0,    0, nullptr, "Auto log retrieval is not" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no devices at all, so that box 3 is the only one that may show.
        logDevices.clear();
        pageHost->devices = {};
        AddLogDevice(3, c.type, "Unit 4", c.version);
        Press(Select().Tab());
        auto& box = Select().Box(3);
        EXPECT_TRUE(box.IsVisible());
        EXPECT_FALSE(Select().Box(2).IsVisible());
        EXPECT_EQ(box.Name().Text(), "Unit 4");
        // The boxes are used from the left, so exactly the first count of them are visible.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box.Engine(i).IsVisible(), i < c.count) << i;
        if (c.first) {
            EXPECT_EQ(box.Engine(0).Text(0), c.first);
        }
        EXPECT_EQ(box.Message(0).IsVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(box.Message(0).Text(), c.message);
        }
        // Leaves the page, so that the press on its tab in the next case shows it anew and fills
        // the box for the new device.
        Press(pages->AutoPage().Smpte().Tab());
    }
}

TEST_F(LogPagesTest, TickingAnEngineWritesItsBitAndUntickingClearsItsResult)
{
    AddLogDevice(1, DEVICE_KESTREL, "Kestrel 2");
    AddLogDevice(4, DEVICE_KITE_GEN2, "Kite 5", 900);
    Press(Select().Tab());
    // The box's place is not the engine number: a Kestrel's first box stands for engine 2, so the
    // bit is 1 * 4 + 2 = 6.
    Press(Select().Box(1).Engine(0));   // M1: engine 2 of slot 1
    EXPECT_TRUE(root->IsAutoLogEngine(1, 2));
    EXPECT_EQ(root->GetAutoLogEngines(), 1u << (1 * 4 + 2));
    EXPECT_TRUE(Select().Box(1).Engine(0).IsSelected());

    HelmAutoLogTask& task = root->GetAutoLogTask();
    // For this device place and engine are the same, so these set bits 4 * 4 + 1 = 17 and 4 * 4 +
    // 3 = 19.
    Press(Select().Box(4).Engine(1));
    Press(Select().Box(4).Engine(3));
    // Results are put into the task directly, so no retrieval has to run. One of each sort is set,
    // and they have to survive the unticking of another engine.
    task.SetEngineLogState(4, 1, AutoLogStatus::AUTOLOG_DONE);
    task.SetEngineLogState(4, 3, AutoLogStatus::AUTOLOG_FAILED);
    task.SetEngineLogState(1, 2, AutoLogStatus::AUTOLOG_IN_PROGRESS);
    Tick();
    Dump("log_select.png");

    Press(Select().Box(4).Engine(3));   // unticked: its failed light goes out
    EXPECT_FALSE(root->IsAutoLogEngine(4, 3));
    EXPECT_EQ(task.GetEngineLogState(4, 3), AutoLogStatus::AUTOLOG_IDLE);
    EXPECT_EQ(task.GetEngineLogState(4, 1), AutoLogStatus::AUTOLOG_DONE);
    // Bit 19 is gone; bits 6 and 17 are as they were.
    EXPECT_EQ(root->GetAutoLogEngines(), (1u << 6) | (1u << 17));
}

// A device ball that no service and no port reaches yet leaves its box as it was until it is bound.
TEST_F(LogPagesTest, AnUnboundDeviceLeavesItsBoxAsItWas)
{
    // The last argument leaves the port out: the ball is in its slot but nothing is connected to
    // it yet.
    LogDevice& device = AddLogDevice(2, DEVICE_KESTREL, "Kestrel 3", 0, false);
    Press(Select().Tab());
    auto& box = Select().Box(2);
    // The box itself shows, because the slot has a ball, but name, engines and message stay blank:
    // what the device offers is not worked out before it can be reached.
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.Name().Text(), "");
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(box.Engine(i).IsVisible()) << i;
    EXPECT_FALSE(box.Message(0).IsVisible());

    device.SetPortConnection(2, "Kestrel 3", 0);
    // Leaving and showing the page again is what fills the box, now that the device is connected.
    Press(pages->AutoPage().Smpte().Tab());
    Press(Select().Tab());
    EXPECT_EQ(box.Name().Text(), "Kestrel 3");
    EXPECT_TRUE(box.Engine(0).IsVisible());
    EXPECT_TRUE(box.Engine(1).IsVisible());
}

// An engine's light is the 7-pixel lamp in the state's colour at (53 + 63 i, 21) with the 13-pixel
// glow 3 pixels up and left of it: nothing outside the glow changes when the light comes on.
TEST_F(LogPagesTest, AnEngineLightIsTheLampWithItsGlowAroundIt)
{
    AddLogDevice(0, DEVICE_KITE_GEN2, "Kite 1", 900);
    Press(Select().Tab());
    auto& box = Select().Box(0);
    ASSERT_TRUE(box.Engine(1).IsVisible());
    screen.Paint();
    // A reference to the picture the screen paints into, not a copy. The pixels before the light
    // therefore have to be kept apart in dark, or the second paint would overwrite them.
    const ImageView& shown = screen.Screen();
    const UiRect r = OnScreen(box);
    std::vector<uint8_t> dark;
    // Three bytes a pixel: each row of the box is copied from its left to its right edge, so dark
    // is the box alone, packed without gaps.
    for (int32_t y = r.top; y < r.bottom; ++y)
        dark.insert(dark.end(), shown.Row(y) + r.left * 3, shown.Row(y) + r.right * 3);

    root->GetAutoLogTask().SetEngineLogState(0, 1, AutoLogStatus::AUTOLOG_DONE);
    Tick();
    screen.Paint();
    Dump("log_select_light.png");
    // For engine 1 the lamp begins at x = 53 + 63 = 116, y = 21. The glow begins 3 pixels before
    // it, so it covers 113 to 125 and 18 to 30, with right and bottom standing one past the last
    // pixel.
    const UiRect glow(53 + 63 - 3, 21 - 3, 53 + 63 - 3 + 13, 21 - 3 + 13);
    int changed = 0;
    for (int32_t y = 0; y < r.Height(); ++y)
        for (int32_t x = 0; x < r.Width(); ++x) {
            const uint8_t* now = shown.Row(r.top + y) + (r.left + x) * 3;
            // The screen is read at the box's place on it, the copy from its own first byte, with
            // the box's width as the row length.
            const uint8_t* before = dark.data() + (static_cast<size_t>(y) * r.Width() + x) * 3;
            if (std::equal(now, now + 3, before))
                continue;
            ++changed;
            EXPECT_TRUE(x >= glow.left && x < glow.right && y >= glow.top && y < glow.bottom) << x << "," << y;
        }
    // The lamp alone is 7 * 7 = 49 pixels, so more than that have to change to show that the glow
    // is drawn as well.
    EXPECT_GT(changed, 49);
    // Three pixels in from the lamp's corner is its middle, where the state's plain colour is
    // expected.
    EXPECT_TRUE(ScreenIs(r.left + 53 + 63 + 3, r.top + 21 + 3, HelmAutoPage::SelectPage::DONE_COLOR));
}

TEST_F(LogPagesTest, SetupStepsTheIntervalAndTheStartTime)
{
    // Set before the page is shown, which is when the fields take the two values over.
    root->SetAutoLogTimeInterval("1 Week");
    root->SetAutoLogTimeStart("Sun:03:10");
    Press(LogSetup().Tab());
    EXPECT_EQ(LogSetup().Interval().Text(), "1 Week");
    EXPECT_EQ(LogSetup().Day().Text(), "Sunday");
    EXPECT_EQ(LogSetup().Hour().Text(), "03");
    EXPECT_EQ(LogSetup().Minute().Text(), "10");

    // Buttons 0 to 3 are interval, day, hour and minute, and the first half is down. Each row goes
    // on from the one before. The day can be stepped only while the interval is a week, so the
    // same press that moved Sunday to Monday does nothing once it is a day.
    const struct { const char* name; int split; bool first; const char* interval; const char* start; } steps[] = {
        { "day down from Sunday",     1, true,  "1 Week", "Sun:03:10" },
        { "day up keeps the colon",   1, false, "1 Week", "Mon:03:10" },
        { "hour up",                  2, false, "1 Week", "Mon:04:10" },
        { "interval down",            0, true,  "1 Day",  "Mon:04:10" },
        { "day has no effect daily",  1, false, "1 Day",  "Mon:04:10" },
        { "to hourly",                0, true,  "12 Hours", "Mon:04:10" },
        { "minute down",              3, true,  "12 Hours", "Mon:04:09" },
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.name);
        PressHalf(LogSetup().Step(c.split), c.first);
        EXPECT_EQ(root->GetAutoLogTimeInterval(), c.interval);
        EXPECT_EQ(root->GetAutoLogTimeStart(), c.start);
    }
    root->SetAutoLogTimeInterval("1 Hour");
    root->SetAutoLogTimeStart("Mon:03:58");
    // The values were set on the root while the page was showing, so it has to be told to read
    // them again.
    LogSetup().Refresh();
    // With an hourly interval just the minute has a meaning; day and hour are blank and their
    // buttons disabled, but the stored text keeps them for a later, longer interval.
    EXPECT_EQ(LogSetup().Day().Text(), "");
    EXPECT_EQ(LogSetup().Hour().Text(), "");
    EXPECT_FALSE(LogSetup().Step(1).IsEnabled());
    EXPECT_FALSE(LogSetup().Step(2).IsEnabled());
    // A press on the disabled hour button must leave the text alone.
    PressHalf(LogSetup().Step(2), false);
    EXPECT_EQ(root->GetAutoLogTimeStart(), "Mon:03:58");
    // The first press reaches 59, the second has to stay there and not carry into the hour.
    PressHalf(LogSetup().Step(3), false);
    PressHalf(LogSetup().Step(3), false);
    EXPECT_EQ(root->GetAutoLogTimeStart(), "Mon:03:59");

    // Next time and countdown stay hidden until the retrieval is switched on.
    EXPECT_FALSE(LogSetup().NextTime().IsVisible());
    Press(LogSetup().AutoButton());
    EXPECT_TRUE(root->IsAutoLogEnabled());
    EXPECT_TRUE(LogSetup().AutoButton().IsSelected());
    EXPECT_TRUE(LogSetup().NextTime().IsVisible());
    EXPECT_TRUE(LogSetup().Countdown().IsVisible());
    Tick();
    EXPECT_EQ(LogSetup().Countdown().Text(), root->GetAutoLogTask().GetCountdownText());
    Dump("log_setup.png");
}

namespace {

using FilePage = HelmAutoPage::SMPTEPage::FilePage;

// Adds the way through the file page: a name typed on the keypad, the dialog answered, and the
// rows read back as text.
class FilePageTest : public AutoPageTest {
protected:
    FilePage& File() { return Smpte().File(); }
    void Show()
    {
        Press(File().Tab());
        ASSERT_TRUE(File().IsVisible());
    }
    // "New..." with `name` typed on its keypad and Enter.
    void NewName(const char* name)
    {
        // The press opens the keypad, and the characters go to the screen as key messages and not
        // to the field directly. The cast keeps bytes above 127 from turning negative. Enter ends
        // the entry, and the tick comes before a test looks at the dialog the name leads to.
        Press(File().Button(FilePage::ID_NEW));
        ASSERT_NE(File().NameField().Keypad(), nullptr);
        for (const char* p = name; *p; ++p)
            screen.Send(WM_CHAR, static_cast<unsigned char>(*p), 0);
        screen.Send(WM_KEYDOWN, VK_RETURN, 0);
        Tick();
    }
    // Presses the first button of whichever dialog is open, so the question has to be checked
    // before this is called.
    void Yes() { Press(*File().Dialog().Button(0)); }
    std::vector<std::string> Rows(FilePage::FileListBox& list)
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetItemText(i));
        return rows;
    }
};

}  // namespace

TEST(FilePageNames, NewNamesByStorage)
{
    // In the folder, spaces, hyphens and underscores are allowed, while a dot, an empty name and
    // letters outside ASCII are not. On a disk the name is turned to capitals, so "show1" becomes
    // "SHOW1", and spaces, hyphens and names as long as "toolongname" are refused. A refused name
    // has to leave checked empty.
    const struct { const char* name; bool disk; bool ok; const char* checked; } cases[] = {
        { "my list", false, true,  "my list" },  { "my.list", false, false, "" },
        { "Show_1-b", false, true, "Show_1-b" }, { "show1", true, true, "SHOW1" },
        { "show-1", true, false, "" },           { "show 1", true, false, "" },
        { "toolongname", true, false, "" },      { "", false, false, "" },
        { "caf\xC3\xA9", false, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string checked;
        EXPECT_EQ(FilePage::CheckName(c.name, c.disk, checked), c.ok);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST_F(FilePageTest, SavesListsInTheFolderAndLoadsThemBack)
{
    Show();
    const std::string folder = data.Path().string() + "/Event Lists/";
    EXPECT_EQ(File().StorageFolder(), folder) << "an empty setting means the data folder's own";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // An empty folder still gives one row, a text that says so. Row counts of this list are
    // therefore not file counts.
    EXPECT_EQ(Rows(File().PcList()), std::vector<std::string>{FilePage::EMPTY_ROW});
    EXPECT_TRUE(File().PcList().IsVisible());
    EXPECT_TRUE(File().FilePanel().IsVisible());

    AddEvents({Recall(1, 0, 0, 0, 0, 1, 5), Recall(2, 0, 0, 0, 1, 1, 6)});
    // Kept as text, because a line of the file has no id: the events loaded later can be compared
    // by what was saved and nothing else.
    const std::string saved = EventListFile::Format(Events());
    NewName("my list");
    ASSERT_TRUE(File().IsDialogOpen());
    EXPECT_EQ(File().Dialog().Line(0), "Save 'my list' file?");
    Yes();
    EXPECT_FALSE(File().IsDialogOpen());
    // The extension is added on saving and left out in the rows and in the dialog's question.
    EXPECT_NE(HostReadFile(folder + "my list.evl"), "<missing>");
    NewName("b-list");
    Yes();
    // Saved second but listed first: the rows are in order of name, which the row numbers used
    // below depend on.
    EXPECT_EQ(Rows(File().PcList()), (std::vector<std::string>{"b-list", "my list"}));

    // The name fails the check, so the dialog reports it and does not ask whether to save.
    NewName("my.list");
    EXPECT_EQ(File().Dialog().Line(0), "'my.list' is an invalid filename.");
    Press(*File().Dialog().Button(0));
    EXPECT_FALSE(File().IsDialogOpen());

    Press(File().Button(FilePage::ID_CLEAR));
    EXPECT_EQ(File().Dialog().Line(0), "Clear current Hv Helm event list?");
    Yes();
    EXPECT_TRUE(Events().empty());
    Press(File().Button(FilePage::ID_KEEP));
    // An empty list is written as the header line alone, so it can be told from a file that is not
    // there.
    EXPECT_EQ(CurrentFile(), "HELMLISTV1\n");

    // Row 1 is "my list"; the current list was emptied above, so what is compared afterwards can
    // only have come from the file.
    File().PcList().SetSelection(1);
    Press(File().Button(FilePage::ID_LOAD));
    EXPECT_EQ(File().Dialog().Line(0), "Replace current Hv Helm event list");
    EXPECT_EQ(File().Dialog().Line(1), "with 'my list' file?");
    Yes();
    EXPECT_EQ(EventListFile::Format(Events()), saved);
    Dump("file_page.png");

    File().PcList().SetSelection(0);
    Press(File().Button(FilePage::ID_DELETE));
    EXPECT_EQ(File().Dialog().Line(0), "Delete 'b-list' file?");
    Yes();
    // Only the chosen file goes: its row and the file itself are both gone, and the other one
    // stays.
    EXPECT_EQ(Rows(File().PcList()), std::vector<std::string>{"my list"});
    EXPECT_EQ(HostReadFile(folder + "b-list.evl"), "<missing>");
}

TEST_F(FilePageTest, WithoutDiskDevicesTheFolderIsTheOnlyStorage)
{
    // No discovery has been made, so there is no device to choose. The folder is selected from the
    // start, and the buttons for card and floppy are hidden, not just disabled.
    Show();
    EXPECT_EQ(File().DeviceField().Text(), "<No devices detected>");
    EXPECT_FALSE(File().DeviceButton().IsVisible());
    EXPECT_EQ(File().Storage(), FilePage::ID_PC);
    EXPECT_TRUE(File().Button(FilePage::ID_PC).IsSelected());
    EXPECT_FALSE(File().Button(FilePage::ID_CARD).IsVisible());
    EXPECT_FALSE(File().Button(FilePage::ID_FLOPPY).IsVisible());
}

// The card of a simulated frame, found by discovery in the test's own network namespace.
TEST_F(FilePageTest, StoresAndFetchesListsOnTheFramesCard)
{
    HELM_RUN_IN_OWN_NETNS();
    // Skips when the simulator's script is not there, since without it no frame can be started.
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim frame;
    ASSERT_TRUE(frame.Start({"--kind", "frame", "--bind", "10.77.0.2", "--name", "LabA_Condor_1", "--description",
                             "Studio frame", "--extra-type", "4", "--meter-ms", "0", "--keepalive-ms", "0"}));
    // Puts one file on the card before the page looks, so that the listing has something to find
    // that the page did not write itself.
    ASSERT_EQ(frame.Command("disk-put 50 OLD.EVL " + std::string("48454c4d4c49535456310a")).substr(0, 2), "OK");
    {
        // The pump lives just as long as the discovery, which is the call it is needed for here.
        ClockPump pump(5);
        root->DiscoverDevices();
    }
    // The rest of the test rests on this one disk service, so it stops here if the frame was not
    // found.
    ASSERT_EQ(root->GetDiskServiceCount(), 1);
    Show();
    EXPECT_EQ(File().DeviceField().Text(), "LabA_Condor_1");
    EXPECT_TRUE(File().Button(FilePage::ID_FLOPPY).IsVisible()) << "a first-generation frame has a floppy";
    Press(File().Button(FilePage::ID_CARD));
    // The card has a list box of its own in place of the folder's; which of the two shows follows
    // the storage button.
    EXPECT_TRUE(File().DeviceList().IsVisible());
    EXPECT_FALSE(File().PcList().IsVisible());
    Press(File().Button(FilePage::ID_LIST));
    EXPECT_FALSE(File().IsDialogOpen());
    // Names from the card are filled up with spaces to eight characters, and the rows keep them.
    EXPECT_EQ(Rows(File().DeviceList()), std::vector<std::string>{"OLD     "});

    AddEvents({Recall(1, 0, 0, 0, 0, 1, 5), Recall(3, 0, 0, 0, 2, 1, 7)});
    const std::string saved = EventListFile::Format(Events());
    NewName("show1");
    // Already in capitals when the question is asked, as the name was checked for a disk.
    EXPECT_EQ(File().Dialog().Line(0), "Save 'SHOW1' file?");
    Yes();
    EXPECT_FALSE(File().IsDialogOpen());
    // The new file is in the list without another press on the list button, so saving reads the
    // directory again.
    EXPECT_EQ(Rows(File().DeviceList()), (std::vector<std::string>{"OLD     ", "SHOW1   "}));
    EXPECT_EQ(File().Dialog().Progress(), 100);
    // Looks at the simulator's own log, to show that the list really went over the network.
    EXPECT_FALSE(frame.WaitForLog({"disk"}, 1000).empty());

    Press(File().Button(FilePage::ID_CLEAR));
    Yes();
    EXPECT_TRUE(Events().empty());
    File().DeviceList().SetSelection(1);
    Press(File().Button(FilePage::ID_LOAD));
    // For the card the question has the name with its extension and without the filling spaces,
    // unlike the folder's, which shows the bare name.
    EXPECT_EQ(File().Dialog().Line(1), "with 'SHOW1.EVL' file?");
    Yes();
    // The list was cleared before, so equal text shows that it came back from the card whole.
    EXPECT_EQ(EventListFile::Format(Events()), saved);
    Dump("file_page_card.png");

    File().DeviceList().SetSelection(0);
    Press(File().Button(FilePage::ID_DELETE));
    EXPECT_EQ(File().Dialog().Line(0), "Delete 'OLD.EVL' file?");
    Yes();
    EXPECT_EQ(Rows(File().DeviceList()), std::vector<std::string>{"SHOW1   "});
    // Stopped last, as nothing after this can reach the card. The list button then has to end in a
    // dialog and not wait for ever.
    frame.Stop();
    Press(File().Button(FilePage::ID_LIST));
    EXPECT_TRUE(File().IsDialogOpen()) << "a frame that does not answer ends in the media error dialog";
}

}  // namespace HelmAutoPageTestLocal
