// The Wren's device ball against the simulated Wren on a pseudo-terminal, on the watched manual
// clock: the dialog pass, the recall events on the unit's directory, the system pages' handlers,
// the engine page's Bypass and the monitor.
#include "units/wren_finch/WrenBall.h"

#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/support/WaitFor.h"
#include "tests/units/wren_finch/WrenBallRoad.h"
#include "ui/UiNotify.h"
#include "units/wren_finch/WrenAlgoBall.h"
#include "units/wren_finch/WrenFamily.h"
#include "units/wren_finch/WrenParamGroupAlgo.h"
#include "units/sysex_common/SysExTwinMonitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace WrenBallTestLocal {

namespace {

using namespace wrentest;
using W = WrenFamily;
using D = DeviceBaseBall;

// The dialog mode is worked out in the ball's tick, so a Tick() stands between a change of the
// link and the check of the mode. The modes run from no port, through connecting and retrieving,
// to no dialog, and back to connecting when the unit goes silent.
TEST_F(WrenBallRoad, TheDialogFollowsTheLink)
{
    ASSERT_TRUE(AddUnit({}).IsReady());
    MakeBall();
    Tick();
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_NOT_DETECTED);

    // Assigning the port is enough to leave DIALOG_NOT_DETECTED; the test has not stepped the
    // clock yet.
    Plug();
    Tick();
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_CONNECTING);
    // Steps the manual clock by 1001 ms, 60 times at most, so the limit is about a minute of the
    // clock's time and not of real time.
    ASSERT_TRUE(Until([&] { return Linked(); }, 1001));
    Tick();
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_RETRIEVING);
    ASSERT_TRUE(WaitForWoken(*Task(), [&] { return Task()->IsSynchronized(); }, 20000));
    Tick();
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_NONE);
    EXPECT_FALSE(ball->IsDialogShown());

    // A unit that falls silent: the link drops on the clock and the dialog says so.
    ASSERT_EQ(unit->Command("silence on"), "OK");
    ASSERT_TRUE(Until([&] { return !Linked(); }, 1001));
    Tick();
    // The port is still assigned, so a lost link leads back to connecting and not to
    // DIALOG_NOT_DETECTED.
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_CONNECTING);
}

// The clone question, then the wait that the unit's media results move along: a refusal shows
// its media text until OK, a clone that goes through closes the wait.
TEST_F(WrenBallRoad, CloneCardWaitsForTheUnit)
{
    ASSERT_TRUE(AddUnit({"--media-step-ms", "20"}).IsReady());
    MakeBall();
    ASSERT_TRUE(Synchronise());
    Tick();
    SysExTwinSystemPage::CardPage& card = ball->GetSystemPage().Card();
    ball->ShowPage(SysExUnitBall::ID_SYSTEM);
    ball->GetSystemPage().ShowSubPage(SysExTwinSystemPage::ID_CARD);
    // Asks and answers the clone question once. The question is the card page's own dialog and a
    // child of that page while it is open; Yes takes it off the page and puts the ball's dialog
    // into transfer mode within the same call, without a tick. The lambda returns nothing because
    // ASSERT macros need a void function.
    const auto clone = [&] {
        Press(card, FindPlace(&card, SysExTwinSystemPage::CardPage::ID_CLONE));
        ASSERT_EQ(card.GetDialog().GetParent(), &card);
        EXPECT_EQ(card.GetDialog().Line(0), "Insert a memory card in the Wren.");
        Press(card, card.GetDialog().Button(0));   // Yes
        EXPECT_NE(card.GetDialog().GetParent(), &card);
        EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_TRANSFER);
    };

    // The unit refuses: no card in the drive.
    ASSERT_EQ(unit->Command("media-fail 4 once"), "OK");
    // The toggle is set before the question is asked, because the pending mode checked after
    // clone() depends on it.
    Press(card, card.GetExclude());
    EXPECT_TRUE(card.GetExclude()->IsSelected());
    clone();
    EXPECT_EQ(card.GetPendingMode(), 2) << "the exclude toggle is on";
    // The unit's refusal arrives in real time and reaches the dialog through the dialog pass, so
    // the ball is ticked on every poll before its mode is read.
    ASSERT_TRUE(WaitFor([&] {
        Tick();
        return ball->GetDialogMode() == D::DIALOG_ERROR;
    }));
    EXPECT_EQ(ball->GetDialog().Line(0), "Create clone card failed.");
    EXPECT_EQ(ball->GetDialog().Line(1), "No media inserted in drive.");
    // One more dialog pass must leave the error standing; without this tick the check would only
    // repeat what the wait has just seen.
    Tick();
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_ERROR) << "shown until OK";
    // The error is shown in the ball's own dialog, so OK is reported to the ball, whereas Yes was
    // reported to the card page. The mode is cleared in the call itself.
    Press(*ball, ball->GetDialog().Button(0));   // OK
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_NONE);

    // Without the toggle the whole card is cloned; progress, then done.
    Press(card, card.GetExclude());
    clone();
    // The failure was armed for one request, so this clone runs through. Success closes the wait
    // by itself, with no button to press.
    ASSERT_TRUE(WaitFor([&] {
        Tick();
        return ball->GetDialogMode() == D::DIALOG_NONE;
    }));
    // The two requests differ in their third field: 2 with the exclude toggle on, 1 with it off.
    // The exact comparison also shows that the refused clone was not repeated and that OK sent no
    // request of this kind.
    EXPECT_EQ(unit->Asked("M"), (std::vector<std::string>{"1:0:2:1", "1:0:1:1"}));
}

// A name that fits is drawn in the 16 point bold font. One that is too long drops to the 10 point
// font and, if it still does not fit, ends in three dots. The tick after SetDeviceName is what
// brings the name into the header.
TEST_F(WrenBallRoad, TheHeaderFitsTheDeviceName)
{
    ASSERT_TRUE(AddUnit({}).IsReady());
    MakeBall();
    ball->SetDeviceName("Wren 2");
    Tick();
    EXPECT_EQ(ball->GetNameText().Text(), "Wren 2");
    EXPECT_EQ(ball->GetNameText().TextFont(), UiTheme::Current()->GetFont(UiTheme::FONT_BOLD_16));
    ball->SetDeviceName("A Wren with a name far too long for its box");
    Tick();
    const std::string shown = ball->GetNameText().Text();
    // Guards the substr below: with fewer than three characters, size() - 3 would wrap round and
    // substr would throw. More than three also means that some of the name is left in front of the
    // dots.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(ball->GetNameText().TextFont(), UiTheme::Current()->GetFont(UiTheme::FONT_BOLD_10));
}

// Bank 0 of each kind holds presets 1..8 ("Sys n" / "Eng n"), bank 32 likewise; bank 1 exists on
// the engine side only.
class WrenEvents : public WrenBallRoad {
protected:
    // The base SetUp comes first because it connects the ports to the device host, and the unit
    // must exist before Synchronise() plugs the ball into its port.
    void SetUp() override
    {
        WrenBallRoad::SetUp();
        // A bank spans 128 numbers, counted from 1, so bank 1 starts at 129 and bank 32 at 4097.
        // With 8 presets in each, the engine side holds 1..8, 129..136 and 4097..4104, and the
        // system side the same without the middle run.
        ASSERT_TRUE(AddUnit({"--banks", "0:0,32", "--banks", "1:0,1,32", "--preset-count", "8"}).IsReady());
        MakeBall();
        ASSERT_TRUE(Synchronise());
    }
};

// The slot shown is (number - 1) modulo 128: 130 reads "01" in bank 1, and 4097 reads "00" in bank
// 32. Number 100 lies in an existing bank but past its 8 presets, so it keeps its slot 99 and
// reads as empty.
TEST_F(WrenEvents, FieldTextsReadTheDirectory)
{
    // Both events start as a recall of an existing preset and differ in the marker alone, so the
    // marker must be looked at before the number is turned into a name.
    RecallEvent param = devtest::RecallAt(0, 5);
    param.m_marker = RecallEvent::MARKER_PARAM;
    RecallEvent other = devtest::RecallAt(0, 5);
    other.m_marker = 'X';
    const struct { const char* name; RecallEvent event; int column; const char* text; } cases[] = {
        {"engine preset of bank 1", devtest::RecallAt(1, 130), 0, "Recall Engine:  01 - Eng 130"},
        {"system preset", devtest::RecallAt(0, 3), 0, "Recall System:  02 - Sys 3"},
        {"a slot without header", devtest::RecallAt(0, 100), 0, "Recall System:  99 - <Empty>"},
        {"blank", devtest::RecallAt(1, 0), 0, "<Blank recall event>"},
        {"a kind the Wren lacks", devtest::RecallAt(2, 3), 0, "<Invalid recall event>"},
        {"parameter event", param, 0, "<Wren param data>"},
        {"unknown marker", other, 0, "<Invalid Wren event>"},
        {"kind", devtest::RecallAt(1, 3), 1, "Engine"},
        {"kind past the Wren's", devtest::RecallAt(2, 3), 1, "<Invalid>"},
        {"bank", devtest::RecallAt(1, 130), 2, "Engine 1"},
        {"unknown bank", devtest::RecallAt(0, 130), 2, "<Empty bank>"},
        {"bank of blank", devtest::RecallAt(0, 0), 2, "<Empty bank>"},
        {"slot and name", devtest::RecallAt(0, 4097), 3, "00 - Sys 4097"},
        {"parameter group", devtest::RecallAt(0, 1), 4, "<Wren param group>"},
        {"parameter value", devtest::RecallAt(0, 1), 6, "<Wren param value>"},
        {"past the columns", devtest::RecallAt(0, 1), 7, "<Unrecognized event>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->GetEventFieldText(c.event, c.column), c.text);
    }
}

// Steps of the kind stop at the ends 0 and 1 instead of wrapping round.
TEST_F(WrenEvents, StepsWalkTheDirectory)
{
    EXPECT_EQ(ball->StepEventKind(0, -1), 0);
    EXPECT_EQ(ball->StepEventKind(1, 1), 1);
    EXPECT_EQ(ball->StepEventKind(0, 1), 1);
    // The last two columns are the numbers expected after a bank step and after a preset step,
    // both from the same start. A bank step adds whole banks of 128: slot 2 goes from 3 to 131,
    // then to 4099, since banks 2 to 31 do not exist. A preset step simply adds the step and stops
    // at 1 below. It also lands on slots without a preset, so 128 is a valid start and leads to
    // 129.
    const struct { const char* name; int32_t kind, number, step, bank, next; } cases[] = {
        // bank steps keep the slot; a directory position lands on the bank's number
        {"engine bank 0 to 1", 1, 3, 1, 131, 4},
        {"engine bank 1 to 32", 1, 131, 1, 4099, 132},
        {"system bank 0 to 32", 0, 3, 1, 4099, 4},
        {"no bank past the last", 0, 4099, 1, 4099, 4100},
        {"a preset back to the first", 1, 2, -5, 2, 1},
        {"past the bank's end into the next bank", 1, 128, 1, 256, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->StepEventBank(c.kind, c.number, c.step), c.bank);
        EXPECT_EQ(ball->StepEventNumber(c.kind, c.number, c.step), c.next);
    }
}

// An expected request reads kind, number, 0, 1; a null means that nothing may be sent. Numbers
// travel in 14 bits, so 16383 is the last that fits, and 16385 would keep its low bits only and
// arrive as 1.
TEST_F(WrenEvents, OnlyRecallsThatFitTheWireAreExecuted)
{
    const struct { const char* name; RecallEvent event; const char* asked; } cases[] = {
        {"system preset", devtest::RecallAt(0, 3), "0:3:0:1"},
        {"highest number", devtest::RecallAt(1, 16383), "1:16383:0:1"},
        {"a number that would wrap to preset 1", devtest::RecallAt(1, 16385), nullptr},
        {"a kind the Wren lacks", devtest::RecallAt(2, 3), nullptr},
        {"blank", devtest::RecallAt(1, 0), nullptr},
        {"another slot", devtest::RecallAt(1, 3, 0, 4), nullptr},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // The qualified call goes past the recording override straight to WrenBall's own code,
        // which is what decides whether a recall is sent.
        ball->WrenBall::ExecuteEvent(c.event);
        if (c.asked)
            expected.push_back(c.asked);
    }
    // A last recall that goes out marks the end: everything before it has reached the unit.
    ball->WrenBall::ExecuteEvent(devtest::RecallAt(0, 5));
    expected.push_back("0:5:0:1");
    // Waiting for at least the expected count lets a surplus request end the wait too; the exact
    // comparison that follows then reports it.
    ASSERT_TRUE(WaitFor([&] { return unit->AskedCount("L") >= static_cast<int>(expected.size()); }));
    EXPECT_EQ(unit->Asked("L"), expected);
}

// Up to time 600 the last system recall in the ball's slot is number 4 at 500 and the last engine
// recall is number 5 at 300. The system preset is executed first although its event is the later
// one, so the order goes by kind and not by time.
TEST_F(WrenEvents, ChaseRecallsTheLastSystemThenTheLastEnginePreset)
{
    {
        // The block ends the write key's life before the read key is fetched below.
        std::unique_ptr<EventWKey> key(deviceHost.events.GetEventWKey());
        ASSERT_TRUE(key);
        key->InsertSorted(devtest::RecallAt(1, 3, 100));
        key->InsertSorted(devtest::RecallAt(0, 2, 200));
        key->InsertSorted(devtest::RecallAt(1, 5, 300));
        key->InsertSorted(devtest::RecallAt(0, 7, 400, 3));   // another slot
        key->InsertSorted(devtest::RecallAt(0, 4, 500));
        key->InsertSorted(devtest::RecallAt(1, 6, 900));      // after the time
    }
    std::unique_ptr<EventRKey> key(deviceHost.events.GetEventRKey());
    ball->ChaseEvents(key.get(), Timecode(600));
    // ChaseEvents reaches the recording override through the virtual ExecuteEvent, so the list is
    // complete when the call returns and needs no wait.
    ASSERT_EQ(ball->executed.size(), 2u);
    EXPECT_EQ(ball->executed[0].m_kind, 0);
    EXPECT_EQ(ball->executed[0].m_number, 4);
    EXPECT_EQ(ball->executed[1].m_kind, 1);
    EXPECT_EQ(ball->executed[1].m_number, 5);
}

// Starts its tests with a ball that is linked, synchronised and ticked once. That last tick
// distributes the values received so far, so a test can read widgets straight away.
class WrenPages : public WrenBallRoad {
protected:
    void SetUp() override
    {
        WrenBallRoad::SetUp();
        ASSERT_TRUE(AddUnit({}).IsReady());
        MakeBall();
        ASSERT_TRUE(Synchronise());
        Tick();
    }
    SysExTwinSystemPage& System() { return ball->GetSystemPage(); }
    // Two levels have to be switched: the ball shows its system page, and that page then shows one
    // of its sub-pages.
    void ShowSystem(int32_t sub)
    {
        ball->ShowPage(SysExUnitBall::ID_SYSTEM);
        System().ShowSubPage(sub);
    }
};

// The code 8888 is above 8191, so its top bit of 14 counts as a sign: it is stored as 0xE2B8, and
// masking with 0x3FFF gives 0x22B8, which is 8888 again.
TEST_F(WrenPages, CodesAreSentOnlyAsFourDigitsOneToEight)
{
    // This is a byte offset with two bytes to a word; ImageWord doubles it again to find the place
    // in the hex text.
    constexpr int LOCK_OFFSET = 112 + 2 * W::IO_LOCK_CODE;   // the system image's I/O words
    ShowSystem(SysExTwinSystemPage::ID_FRONT);
    SysExTwinSystemPage::FrontPage& front = System().Front();
    // The last column is the unit's word after the row, so the rows build on each other: the
    // refused codes leave the 8888 of the first row in place until 1234 replaces it.
    const struct { const char* name; const char* typed; int32_t unit; } cases[] = {
        {"accepted", "8888", 8888},
        {"a digit above 8", "1289", 8888},
        {"three digits", "123", 8888},
        {"a zero", "1203", 8888},
        {"accepted again", "1234", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Plays the user's part in order: activating the field empties it, and the end of the edit
        // hands over the text. Setting the text alone would not submit it.
        front.Notify(NOTIFY_ACTIVATED, &front.GetLockField(), 0);
        EXPECT_EQ(front.GetLockField().Text(), "") << "a new code is typed from empty";
        front.GetLockField().SetText(c.typed);
        front.Notify(NOTIFY_EDIT_DONE, &front.GetLockField(), 0);
        // A value travels in 14 bits, which the simulator takes as signed: 8888 comes back as its
        // 16-bit negative. The unit's word holds the 14 bits that were sent.
        EXPECT_TRUE(WaitFor([&] { return (ImageWord(0, LOCK_OFFSET) & 0x3FFF) == c.unit; }))
            << ImageWord(0, LOCK_OFFSET);
        EXPECT_EQ(front.GetLockField().Text(), SysExTwinSystemPage::FrontPage::MASK) << "the code is never shown";
    }
    // The length is checked on both sides of four, and an empty text is refused as well. The
    // refusal value -1 cannot be mistaken for a code.
    EXPECT_EQ(SysExTwinSystemPage::FrontPage::ParseCode("8888"), 8888);
    EXPECT_EQ(SysExTwinSystemPage::FrontPage::ParseCode("88888"), -1);
    EXPECT_EQ(SysExTwinSystemPage::FrontPage::ParseCode(""), -1);
}

TEST_F(WrenPages, SetHiSendsTheCurrentVoltage)
{
    ShowSystem(SysExTwinSystemPage::ID_IO);
    SysExTwinSystemPage::IOPage& io = System().IO();
    ASSERT_EQ(unit->Command("set 0 127 67 734"), "OK");
    // Set Hi sends the voltage known to the ball, so the new reading has to arrive from the unit
    // before the button is pressed.
    ASSERT_TRUE(UntilValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_GPI_VOLTAGE, 734));
    Press(io, FindPlace(&io, SysExTwinSystemPage::IOPage::ID_CALIBRATE));
    ASSERT_TRUE(io.IsCalibrating());
    Press(io, FindPlace(&io, SysExTwinSystemPage::IOPage::ID_SET_HI));
    // Reads the unit and not the ball's mirror, which shows that the value has gone out over the
    // port.
    EXPECT_TRUE(WaitFor([&] { return UnitValue(0, 127, W::GLOBAL_GPI_HI) == 734; }));
    Press(io, FindPlace(&io, SysExTwinSystemPage::IOPage::ID_OK));
    EXPECT_FALSE(io.IsCalibrating());
}

TEST_F(WrenPages, ClockStatusColoursTheTabsAndTheLamp)
{
    const UiColor plain = UiTheme::Current()->Color(COLOR_INSET);
    // The locked state comes last on purpose of order: status 3 has to take back the explicit tab
    // colour that status 4 has just set, and return the lamp to the plain inset colour.
    const struct { int status; int32_t tabIndex; UiColor tab; UiColor lamp; } cases[] = {
        {0, SysExTwinSystemPage::COLOR_EXPLICIT, SysExTwinSystemPage::RED, SysExTwinSystemPage::IOPage::NO_LOCK_LAMP},
        {4, SysExTwinSystemPage::COLOR_EXPLICIT, SysExTwinSystemPage::AMBER, SysExTwinSystemPage::AMBER},
        {3, COLOR_FACE, UiTheme::NO_COLOR, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_EQ(unit->Command("clock " + std::to_string(c.status)), "OK");
        ASSERT_TRUE(UntilValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_CLOCK_STATUS, c.status));
        // The warning colour is carried by the I/O sub-page's tab and by the system page's tab
        // above it, so both levels are checked.
        for (FlipPageBall* page : {static_cast<FlipPageBall*>(&System().IO()), static_cast<FlipPageBall*>(&System())}) {
            EXPECT_EQ(page->Tab().ColorIndex(), c.tabIndex);
            EXPECT_EQ(page->Tab().ExplicitColor(), c.tab);
        }
        ASSERT_NE(System().IO().GetClockStatusField(), nullptr);
        EXPECT_EQ(System().IO().GetClockStatusField()->m_indicatorColor, c.lamp);
    }
}

TEST_F(WrenPages, NetPageShowsVersionsAndWritesTheIdentifier)
{
    // The high byte is the major version and the low byte the minor one in two digits: 261 is
    // 0x0105 and reads "1.05". Zero stands for a version not known.
    const struct { int32_t value; const char* text; } versions[] = {{261, "1.05"}, {0, "Unknown"}, {0x0203, "2.03"}};
    for (const auto& v : versions)
        EXPECT_EQ(SysExTwinSystemPage::NetPage::VersionText(v.value), v.text) << v.value;
    EXPECT_EQ(SysExTwinSystemPage::NetPage::SerialText(42), "0000042");
    EXPECT_EQ(SysExTwinSystemPage::NetPage::SerialText(0), "Unknown");

    ShowSystem(SysExTwinSystemPage::ID_NET);
    SysExTwinSystemPage::NetPage& net = System().Net();
    EXPECT_EQ(net.GetUnitVersion().Text(), "2.03");
    EXPECT_EQ(net.GetIdentifier().Text(), "WrenSim1");

    // A name that would break the device's settings section is refused with a message that fits
    // the page; nothing is sent and the field shows the unit's name again.
    const int symbol = theme.GetImage(UiTheme::IMAGE_WARNING).Width();
    for (const char* refused : {"Studio]", "[Studio", "St\"udio"}) {
        SCOPED_TRACE(refused);
        net.GetIdentifier().SetText(refused);
        net.Notify(NOTIFY_EDIT_DONE, &net.GetIdentifier(), 0);
        ASSERT_NE(net.GetDialog().GetParent(), nullptr);
        EXPECT_LE(net.GetDialog().WidestWidth() + symbol + 40, net.Width()) << "the message fits the page";
        // The ball's device name and the unit's identifier are separate texts that start out
        // different. A refused edit changes neither, while an accepted one sets both.
        EXPECT_EQ(ball->GetDeviceName(), "Sim1_Wren_1");
        EXPECT_EQ(net.GetIdentifier().Text(), "WrenSim1");
        // The page tells the buttons of its dialog by their id, so a loose button with ID_OK is
        // enough to answer it.
        ButtonBall ok;
        ok.SetId(DialogBall::ID_OK);
        net.Notify(NOTIFY_ACTIVATED, &ok, 0);
        EXPECT_EQ(net.GetDialog().GetParent(), nullptr);
    }
    EXPECT_EQ(UnitValue(0, 127, 0), 'W') << "the unit's name is untouched";

    net.GetIdentifier().SetText("Studio A");
    net.Notify(NOTIFY_EDIT_DONE, &net.GetIdentifier(), 0);
    EXPECT_EQ(ball->GetDeviceName(), "Studio A");
    // The unit keeps its name one character to an id, starting at 0. Ids 0 and 7 are the first and
    // last characters of "Studio A", and both differ from those of "WrenSim1".
    EXPECT_TRUE(WaitFor([&] { return UnitValue(0, 127, 0) == 'S' && UnitValue(0, 127, 7) == 'A'; }));
    Tick();
    EXPECT_EQ(ball->GetNameText().Text(), "Studio A");
}

// The button lights up on the press itself, before the unit has taken the value; a change made on
// the unit reaches the button through the mirror and the tick.
TEST_F(WrenPages, BypassRoundTrips)
{
    ball->ShowPage(SysExUnitBall::ID_ENGINE);
    ParamButton& bypass = ball->GetEnginePage().GetBypassButton();
    ASSERT_NE(bypass.GetParam(), nullptr);
    EXPECT_FALSE(bypass.IsLit());
    bypass.OnLButtonDown(1, 5, 5);
    bypass.OnLButtonUp(1, 5, 5);
    EXPECT_TRUE(bypass.IsLit());
    EXPECT_EQ(bypass.ExplicitColor(), SysExTwinEnginePage::BYPASS_COLOR);
    EXPECT_TRUE(WaitFor([&] { return UnitValue(0, 127, W::GLOBAL_BYPASS) == 1; }));

    // Counted after the unit has taken the press, so that the press's own message is not mistaken
    // for an echo of the change below.
    const int before = Received();
    ASSERT_EQ(unit->Command("set 0 127 32 0"), "OK");
    ASSERT_TRUE(UntilValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_BYPASS, 0));
    EXPECT_FALSE(bypass.IsLit());
    EXPECT_EQ(Received(), before) << "a change from the unit sends nothing back";
}

TEST_F(WrenPages, ThePageTabsShowTheirPage)
{
    ball->ShowPage(SysExUnitBall::ID_SYSTEM);
    EXPECT_TRUE(System().IsVisible());
    EXPECT_FALSE(ball->GetEnginePage().IsVisible());
    ball->Notify(NOTIFY_ACTIVATED, &ball->GetEnginePage().Tab(), 0);
    EXPECT_TRUE(ball->GetEnginePage().IsVisible());
    EXPECT_FALSE(System().IsVisible());
}

// The Engine page holds the unit's editor on the engine group: a configuration the unit reports
// relabels its pages, the level at full scale narrows the analog offsets, the firmware picks the
// measure's texts and a user assignment of engine general 34 puts its parameter on fader 1.
TEST_F(WrenPages, EngineEditorFollowsTheUnit)
{
    auto* editor = dynamic_cast<WrenAlgoBall*>(ball->GetEditor());
    ASSERT_NE(editor, nullptr);
    ball->ShowPage(SysExUnitBall::ID_ENGINE);
    EXPECT_EQ(editor->GetParent(), &ball->GetEnginePage().GetEditPage());
    ParamGroupBase* group = ball->GetParamGroup(1, 2);
    ASSERT_NE(group, nullptr);
    // The checks of ranges and texts below rest on this class, which works them out from the
    // device's current values.
    EXPECT_NE(dynamic_cast<WrenParamGroupAlgo*>(group), nullptr);

    ASSERT_EQ(unit->Command("set 1 2 2 2"), "OK");
    ASSERT_TRUE(UntilValue(1, 2, 2, 2));
    auto& fiveBand = static_cast<MultibandFiveBandPage&>(editor->Page(MultibandEditorBall::TAB_FIVE_BAND));
    EXPECT_EQ(fiveBand.Comp(0).Tab().Text(0), "M");
    EXPECT_EQ(fiveBand.Comp(1).Tab().Text(0), "S");

    ASSERT_EQ(unit->Command("set 1 2 228 24"), "OK");
    ASSERT_TRUE(UntilValue(1, 2, 228, 24));
    // With a level of 24 the input offset starts at -3 instead of -20, and the output offset ends
    // at 1 instead of 20.
    EXPECT_EQ(group->GetParamMin(ball.get(), 229), -3);
    EXPECT_EQ(group->GetParamMax(ball.get(), 230), 1);

    ASSERT_EQ(unit->Command("set 0 127 64 347"), "OK");
    ASSERT_TRUE(UntilValue(0, 127, 64, 347));
    // Firmware 347 gives value 0 of the measure this text; firmware 346 has another one for the
    // same value.
    EXPECT_EQ(group->GetValueText(ball.get(), group->GetParam(123), 0), "ITU BS.1770-3");

    ASSERT_EQ(unit->Command("set 1 0 34 228"), "OK");
    ASSERT_TRUE(UntilValue(1, 0, 34, 228));
    FaderAssignment assignment;
    ball->GetFaderParam(0, assignment);
    EXPECT_EQ(assignment.address, (ParamAddress{1, 2, 228}));
    // The same assignment object is used again, so an id without a parameter must clear the
    // address and not leave 228 in it.
    ASSERT_EQ(unit->Command("set 1 0 34 200"), "OK");
    ASSERT_TRUE(UntilValue(1, 0, 34, 200));
    ball->GetFaderParam(0, assignment);
    EXPECT_TRUE(assignment.address.IsNone()) << "the group has no parameter 200";
}

// ---- the monitor ------------------------------------------------------------------------------

TEST(SysExTwinMonitor, ClockBoxTexts)
{
    using In = SysExTwinMonitor::ClockInputs;
    // A first field of 2, 3 or 4 names the source directly. With 0 the preference list decides:
    // entry 0 for the analog input, entry 1 for the digital one, entry 2 when the converter is on,
    // with 1 for internal, 2 for word clock and 3 for digital. For a digital source the third
    // field picks AES/EBU or S/PDIF. Codes outside these lists give null.
    const struct { const char* name; In in; const char* text; } cases[] = {
        {"analog input, word clock preferred", {0, 0, 0, 0, {2, 0, 0}}, "W.Clock"},
        {"digital input, its preference digital, AES", {0, 1, 0, 0, {0, 3, 0}}, "AES/EBU"},
        {"digital input, its preference digital, S/PDIF", {0, 1, 1, 0, {0, 3, 0}}, "S/PDIF"},
        {"digital through the converter", {0, 1, 0, 1, {0, 3, 1}}, "Internal"},
        {"a preference past the list", {0, 0, 0, 0, {7, 0, 0}}, nullptr},
        {"engine clock internal", {2, 0, 0, 0, {}}, "Internal"},
        {"engine clock word clock", {3, 0, 0, 0, {}}, "W.Clock"},
        {"engine clock digital", {4, 0, 1, 0, {}}, "S/PDIF"},
        {"engine clock unknown", {5, 0, 0, 0, {}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* text = SysExTwinMonitor::ClockSourceText(c.in);
        // A std::string cannot be built from null, so a missing text becomes "(none)" on both
        // sides, and the texts are compared by content and not by pointer.
        EXPECT_EQ(text ? std::string(text) : std::string("(none)"), c.text ? c.text : "(none)");
    }
    EXPECT_STREQ(SysExTwinMonitor::ClockStatusText(0), "No Lock");
    EXPECT_STREQ(SysExTwinMonitor::ClockStatusText(4), "Internal");
    EXPECT_EQ(SysExTwinMonitor::ClockStatusText(5), nullptr);
    UiColor color = 0;
    // The result tells whether the status has a colour of its own: no lock and internal do, status
    // 2 does not.
    EXPECT_TRUE(SysExTwinMonitor::ClockBoxColor(0, color));
    EXPECT_EQ(color, SysExTwinMonitor::NO_LOCK_COLOR);
    EXPECT_TRUE(SysExTwinMonitor::ClockBoxColor(4, color));
    EXPECT_EQ(color, SysExTwinMonitor::INTERNAL_COLOR);
    EXPECT_FALSE(SysExTwinMonitor::ClockBoxColor(2, color));
}

TEST_F(WrenBallRoad, AMonitorWithoutAPortShowsNoMeters)
{
    ASSERT_TRUE(AddUnit({}).IsReady());
    MakeBall();
    UiBall overview;
    ASSERT_TRUE(overview.Create(1, 0, 0, 250, 60, 0, true, &root));
    ball->CreateMonitor(&overview);
    auto* monitor = dynamic_cast<SysExTwinMonitor*>(ball->GetMonitor());
    ASSERT_NE(monitor, nullptr);
    EXPECT_FALSE(monitor->HasMeters());
    EXPECT_EQ(monitor->GetLink(7).GetParam(), nullptr);
    const ImageView alone = Render(*monitor);
    EXPECT_TRUE(IsBlack(alone));

    // The port alone brings the meters: the test neither steps the clock nor waits for a link
    // before it creates the monitor again.
    Plug();
    ball->CreateMonitor(&overview);
    // Fetched anew, because the pointer from before the second CreateMonitor may no longer be the
    // ball's monitor.
    monitor = dynamic_cast<SysExTwinMonitor*>(ball->GetMonitor());
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->HasMeters());
    EXPECT_TRUE(monitor->IsShown());
    EXPECT_NE(monitor->GetLink(7).GetParam(), nullptr) << "the clock status";
    ASSERT_NE(ball->GetParamGroup(1, 2), nullptr);
    EXPECT_EQ(monitor->GetLink(0).GetParam(), ball->GetParamGroup(1, 2)->GetParam(227)) << "the engine's clock select";
    EXPECT_FALSE(IsBlack(Render(*monitor)));
}

}  // namespace

}  // namespace WrenBallTestLocal
