// The Kestrel's "Frame" page: the status lamps' rules, the 96 kHz refusal, the speaker-set format
// names and the tab colours travelling up from the pages of "System"; on a Kestrel ball the pages
// made at their first show, the speaker-set tabs, the I/O page's board, rate buttons, advanced
// question and MADI grid.
#include "units/kestrel/frame/KestrelSystemPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/avocet/AvocetStatusLamps.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/TickClock.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/ui/SurfaceDirt.h"
#include "tests/ui/widgets/KitFixture.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelSystemPageTestLocal {

namespace {

using Status = KestrelSystemPage::StatusPage;
using kestreltest::RecordingKestrel;
using T = AvocetTabbedPage::Tone;
// A value apart from green, amber and red, handed to the rules as the unlit colour, so a lamp left
// idle can be told from one that was coloured.
constexpr UiColor IDLE = 0x101010;
constexpr UiColor G = AvocetStatusLamps::GREEN, A = AvocetStatusLamps::AMBER, R = AvocetStatusLamps::RED;

// The first four words share one code: 1 green, 2 amber, 3 red, anything else idle. The lock word
// has its own: 2 green, 1 and 3 red, anything else idle. The tab takes the worst lamp, red before
// amber before plain, so {1, 2, 1, 3, 2} gives green, amber, green, red, green and a red tab. A
// blocked link is tested before the bypass, and either one overrides the words.
TEST(KestrelStatusRules, EachWordBypassAndBlockedLink)
{
    // The rows fill this by position, so the order of the fields must stay that of the lamps
    // listed in each row.
    struct Words { int32_t running, net, remote, sync, lock; };
    const struct {
        const char* name;
        Words w;
        bool blocked, bypassed;
        std::array<UiColor, 5> lamps;   // running, net, remote, sync, lock
        T tab;
    } cases[] = {
        {"all good", {1, 1, 1, 1, 2}, false, false, {G, G, G, G, G}, T::TONE_PLAIN},
        {"nothing known: zeros idle", {0, 0, 0, 0, 0}, false, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"running warning", {2, 1, 1, 1, 2}, false, false, {A, G, G, G, G}, T::TONE_AMBER},
        {"running error", {3, 1, 1, 1, 2}, false, false, {R, G, G, G, G}, T::TONE_RED},
        {"net warning", {1, 2, 1, 1, 2}, false, false, {G, A, G, G, G}, T::TONE_AMBER},
        {"net error", {1, 3, 1, 1, 2}, false, false, {G, R, G, G, G}, T::TONE_RED},
        {"remote unsupported: amber", {1, 1, 2, 1, 2}, false, false, {G, G, A, G, G}, T::TONE_AMBER},
        {"remote error", {1, 1, 3, 1, 2}, false, false, {G, G, R, G, G}, T::TONE_RED},
        {"sync warning", {1, 1, 1, 2, 2}, false, false, {G, G, G, A, G}, T::TONE_AMBER},
        {"no clock and a net warning: red wins", {1, 2, 1, 3, 2}, false, false, {G, A, G, R, G}, T::TONE_RED},
        {"no lock: red", {1, 1, 1, 1, 1}, false, false, {G, G, G, G, R}, T::TONE_RED},
        {"freewheel: red like no lock", {1, 1, 1, 1, 3}, false, false, {G, G, G, G, R}, T::TONE_RED},
        {"words past the codes", {4, -1, 7, 9, 4}, false, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"bypassed: all amber whatever the words", {3, 3, 3, 3, 1}, false, true, {A, A, A, A, A}, T::TONE_AMBER},
        {"bypassed with good words", {1, 1, 1, 1, 2}, false, true, {A, A, A, A, A}, T::TONE_AMBER},
        {"version conflict: all idle", {3, 3, 3, 3, 1}, true, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"blocked wins over bypass", {1, 1, 1, 1, 2}, true, true, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order has to match kStatusWords, because the same number means different things by
        // place: a 2 is amber for sync but green for lock. Swapping two entries here would judge a
        // word by the wrong code.
        const std::array<int32_t, 5> values = {c.w.running, c.w.net, c.w.remote, c.w.sync, c.w.lock};
        const Status::Lamps lamps = Status::Evaluate(KestrelSystemPage::kStatusWords, values, c.blocked, c.bypassed, IDLE);
        EXPECT_EQ(lamps.colors, c.lamps);
        EXPECT_EQ(lamps.tab, c.tab);
    }
}

TEST(KestrelSpeakerConfigName, NamesOfTheSevenFormats)
{
    // The index is the format number stored for a speaker set. The loop below runs to
    // SPEAKER_CONFIG_COUNT, so a new format needs its name here too, or the loop would read past
    // this array.
    const char* const names[] = {
        "Mono", "Stereo, No Sub", "Stereo, 1 Sub", "Stereo, 2 Subs", "5 Ch, 1 Sub", "5 Ch, 2 Subs", "7 Ch, 1 Sub",
    };
    for (int32_t f = 0; f < SPEAKER_CONFIG_COUNT; ++f)
        EXPECT_STREQ(SpeakerConfigName(f), names[f]) << f;
    // A number on either side of the range gives an empty string and not a null pointer, which
    // EXPECT_STREQ would tell apart from "".
    EXPECT_STREQ(SpeakerConfigName(-1), "");
    EXPECT_STREQ(SpeakerConfigName(7), "");
}

// Set 1 fits 96 kHz up to format 5, sets 2 and 3 up to format 1. An empty text means the rate is
// allowed. For 6, 1, 2 the sets 1 and 3 are over their limits and are named, while set 2 at 1 is
// left out.
TEST(KestrelHighRateRule, RefusalNamesEverySetThatDoesNotFit)
{
    using AES = KestrelSystemPage::IOPage::AESPage;
    // The expected text is compared whole: a headline, an empty line, then one line for each
    // offending set in set order. The last line ends in a newline as well, which the dialog later
    // counts as a further, empty line.
    const struct { const char* name; int32_t set1, set2, set3; const char* text; } cases[] = {
        {"set 1 at 7.1, set 3 at 2.1",
         6, 1, 2, "96 kHz is not available when\n\nSpeaker Set 1 is 7 Ch, 1 Sub\nSpeaker Set 3 is Stereo, 1 Sub\n"},
        {"largest formats that fit", 5, 1, 1, ""},
        {"mono everywhere", 0, 0, 0, ""},
        {"set 2 at 2.1", 1, 2, 1, "96 kHz is not available when\n\nSpeaker Set 2 is Stereo, 1 Sub\n"},
        {"all three too large", 6, 6, 3,
         "96 kHz is not available when\n\nSpeaker Set 1 is 7 Ch, 1 Sub\nSpeaker Set 2 is 7 Ch, 1 Sub\n"
         "Speaker Set 3 is Stereo, 2 Subs\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AES::HighRateRefusal(c.set1, c.set2, c.set3), c.text);
    }
}

// States 1, 2 and 3 have a colour each and other numbers leave the light idle. The last row
// repeats the green state 2 with the link blocked, to show that blocking wins over the state.
TEST(KestrelMadiRules, LightColourByInputState)
{
    using MADI = KestrelSystemPage::IOPage::MADIPage;
    const struct { int32_t state; bool blocked; UiColor color; } cases[] = {
        {0, false, IDLE}, {1, false, R}, {2, false, G}, {3, false, 0x00D2FA}, {4, false, IDLE}, {2, true, IDLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MADI::StateColor(c.state, c.blocked, IDLE), c.color) << c.state << " " << c.blocked;
}

// "System" without a device: its tabs and the tones they pass up.
class KestrelSystemTabsTest : public KitTest {
protected:
    void SetUp() override
    {
        // The kit's own set-up comes first, since the page is then created on the kit's root,
        // which also receives what "System" passes up.
        KitTest::SetUp();
        system.CreatePage(KestrelSystemPage::ID_SYSTEM, AvocetTabbedPage::TAB_X, AvocetTabbedPage::TabY(1),
                          UiRect(62, 0, 660, 420), &root);
    }
    // Being a member of the derived fixture, the page is destroyed before the root it hangs on,
    // which belongs to the base.
    KestrelSystemPage::SystemPage system;
};

// Tones are set on the two leaf tabs and read on their parents: "Setup" takes the tone of
// "Version", and "System" the worse of "Status" and "Setup". With "Status" red and "Version"
// amber, "Setup" stays amber while "System" turns red.
TEST_F(KestrelSystemTabsTest, VersionToSetupToSystemRedWinsAndBackToPlain)
{
    FlipPageBall& version = system.Setup().Version();
    // The steps run in order on the same pages without a reset, so each one also proves that the
    // colour of the step before is given up. Both leaf tones are set in every step, plain
    // included, for that reason.
    const struct { const char* name; T status, version; T setup, system; } steps[] = {
        {"version amber", T::TONE_PLAIN, T::TONE_AMBER, T::TONE_AMBER, T::TONE_AMBER},
        {"red status wins over an amber setup", T::TONE_RED, T::TONE_AMBER, T::TONE_AMBER, T::TONE_RED},
        {"version red", T::TONE_PLAIN, T::TONE_RED, T::TONE_RED, T::TONE_RED},
        {"amber status", T::TONE_AMBER, T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_AMBER},
        {"nothing coloured", T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_PLAIN},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        AvocetTabbedPage::SetTone(system.Status(), s.status);
        AvocetTabbedPage::SetTone(version, s.version);
        EXPECT_EQ(AvocetTabbedPage::ToneOf(&system.Setup()), s.setup);
        EXPECT_EQ(AvocetTabbedPage::ToneOf(&system), s.system);
    }
    // "System" keeps the colour report to itself.
    EXPECT_EQ(root.Count(NOTIFY_TAB_COLOR), 0);
}

TEST_F(KestrelSystemTabsTest, TabsShowTheirPagesAndTheIOPageWaitsForTheUnit)
{
    EXPECT_TRUE(system.Status().IsVisible());
    EXPECT_EQ(system.IO(), nullptr);
    // Announces "System" as the active page by hand, which is the moment the I/O page could be
    // made. Without a unit that has been read it must stay null.
    system.Notify(NOTIFY_PAGE_ACTIVE, &system, 1);
    EXPECT_EQ(system.IO(), nullptr);   // no link has read a unit
    // "Status" is already visible at the start, so it comes last: its press is then a real change
    // of page, and it leaves "Prefs" hidden for the check after the loop. The casts give the list
    // one pointer type.
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&system.Prefs()), static_cast<FlipPageBall*>(&system.Setup()),
                               static_cast<FlipPageBall*>(&system.Status())}) {
        page->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(page->IsVisible());
    }
    EXPECT_FALSE(system.Prefs().IsVisible());
}

// The frame on a Kestrel ball of its own, its pages built from the ball's groups.
class KestrelFrameTest : public kestreltest::KestrelPageTest {
protected:
    // The unit was read with board `kind` (1 AES, 0 SDI): the system group takes the board's rows.
    void Board(int32_t kind)
    {
        // The board word and the software number are reported as the unit would send them. The
        // group's mode is then set under the sync task's mutex, which the key holds until this
        // helper returns.
        System(10012, kind);
        System(10004, 0x010200);
        KestrelSyncTask* task = ball.GetKestrelTask();
        Mutex::Key key(task->GetMutex());
        ball.GetSystemGroup().SetIOMode(kind);
    }
    KestrelSystemPage::SystemPage& SystemPage() { return Frame().GetSystemPage(); }
    // "System" shown on a unit whose board is known: its I/O page made.
    KestrelSystemPage::IOPage& ShowIO(int32_t board)
    {
        // The board has to be known before the page is shown. In the other order the press on
        // "System" finds no board and the I/O page is still null when this helper needs it.
        Board(board);
        ShowFrame();
        PressTab(SystemPage());
        // An EXPECT because googletest's ASSERT macros return without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_NE(SystemPage().IO(), nullptr);
        PressTab(*SystemPage().IO());
        return *SystemPage().IO();
    }
    // The writes to one parameter in the order they were made. Checks on a press use this so that
    // writes to other parameters do not disturb them.
    std::vector<RecordingKestrel::Write> Writes(int32_t id) const { return ball.WritesTo({id}); }
};

TEST_F(KestrelFrameTest, FirstShowMakesRoutingAndSetsOnceAndStudioSetupHidesTheSets)
{
    EXPECT_EQ(Frame().GetRoutingPage(), nullptr);
    EXPECT_EQ(Frame().GetSpeakerSetPage(0), nullptr);
    // Parameter 1 is the studio set-up switch. It is on before the first show, so the three sets'
    // tabs are expected to be visible as soon as they are made.
    System(1, 1);
    ShowFrame();
    ASSERT_NE(Frame().GetRoutingPage(), nullptr);
    EXPECT_TRUE(Frame().GetRoutingPage()->IsVisible());
    // The addresses are kept to compare after the frame is reopened: the same pointers mean the
    // pages were reused and not built a second time.
    const FlipPageBall* routing = Frame().GetRoutingPage();
    std::array<const FlipPageBall*, 3> sets{};
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(Frame().GetSpeakerSetPage(s), nullptr);
        sets[static_cast<size_t>(s)] = Frame().GetSpeakerSetPage(s);
        EXPECT_TRUE(Frame().GetSpeakerSetPage(s)->Tab().IsVisible()) << s;
        EXPECT_EQ(Frame().GetSpeakerSetPage(s)->Tab().Text(0), "Set" + std::to_string(s + 1));
    }
    // Leaving and opening again makes nothing new.
    ball.ShowPage(KestrelBall::MAIN_PAGE_ID);
    ball.ShowPage(KestrelBall::SYSTEM_PAGE_ID);
    EXPECT_EQ(Frame().GetRoutingPage(), routing);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(Frame().GetSpeakerSetPage(s), sets[static_cast<size_t>(s)]);

    // Studio set-up off while Set2 is shown: the sets' tabs go, routing shows, the microphone field
    // is locked; on again: the tabs come back and routing stays.
    PressTab(*Frame().GetSpeakerSetPage(1));
    // Set2 must really be the page shown here. Only then does switching the set-up off test that
    // the frame leaves a page whose tab goes away and falls back to routing.
    ASSERT_TRUE(Frame().GetSpeakerSetPage(1)->IsVisible());
    ParamField* mic = SystemPage().Prefs().MicCalField();
    ASSERT_NE(mic, nullptr);
    EXPECT_FALSE(mic->IsDisabled());
    // The report alone is not checked: the tabs and the microphone field are looked at after the
    // distribution that brings the changed parameter to the pages.
    System(1, 0);
    ball.DistributeChangedParams();
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(Frame().GetSpeakerSetPage(s)->Tab().IsVisible()) << s;
    EXPECT_TRUE(Frame().GetRoutingPage()->IsVisible());
    EXPECT_FALSE(Frame().GetSpeakerSetPage(1)->IsVisible());
    EXPECT_TRUE(mic->IsDisabled());
    System(1, 1);
    ball.DistributeChangedParams();
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(Frame().GetSpeakerSetPage(s)->Tab().IsVisible()) << s;
    EXPECT_TRUE(Frame().GetRoutingPage()->IsVisible());
    EXPECT_FALSE(mic->IsDisabled());
}

// Covers the case where the page is opened first and the unit read afterwards: the I/O page then
// appears on a tick of "System", with no new press. The board known at that moment decides which
// of the SDI and AES pages exists, and this choice is final.
TEST_F(KestrelFrameTest, IOPageWaitsForTheBoardAndIsMadeOnce)
{
    ShowFrame();
    PressTab(SystemPage());
    EXPECT_EQ(SystemPage().IO(), nullptr);   // shown before the unit was read
    EXPECT_FALSE(SystemPage().Status().IsClockBuilt());
    Board(0);
    Tick(SystemPage());
    ASSERT_NE(SystemPage().IO(), nullptr);
    EXPECT_NE(SystemPage().IO()->SDI(), nullptr);
    EXPECT_EQ(SystemPage().IO()->AES(), nullptr);
    KestrelSystemPage::IOPage* io = SystemPage().IO();
    // The clock part of "Status" is built on that page's own tick, separate from the tick of
    // "System" that made the I/O page.
    Tick(SystemPage().Status());
    EXPECT_TRUE(SystemPage().Status().IsClockBuilt());
    EXPECT_NE(SystemPage().Status().Indicator(AvocetClockStatusPage::LAMP_LOCK), nullptr);
    // A board word that changes later changes nothing.
    System(10012, 1);
    ball.DistributeChangedParams();
    PressTab(Frame().GetPhonesPage());
    PressTab(SystemPage());
    EXPECT_EQ(SystemPage().IO(), io);
    EXPECT_EQ(io->AES(), nullptr);
}

TEST_F(KestrelFrameTest, StatusLampsFollowTheWordsAndTurnAmberOnBypass)
{
    Board(1);
    ShowFrame();
    PressTab(SystemPage());
    AvocetClockStatusPage& status = SystemPage().Status();
    ASSERT_TRUE(status.IsClockBuilt());
    System(10025, 1);
    System(10026, 1);
    System(10027, 1);
    // The one bad word: 3 in the sync word gives a red lamp. The 2 sent to 10087 next is the good
    // code for lock, so red on the tabs can come from sync alone.
    System(10028, 3);
    System(10087, 2);
    ball.DistributeChangedParams();
    // Looks the indicator up afresh at each call, so the same helper serves before and after the
    // bypass.
    auto color = [&](int lamp) { return status.Indicator(lamp)->m_indicatorColor; };
    EXPECT_EQ(color(AvocetClockStatusPage::LAMP_THIRD), G);
    EXPECT_EQ(color(AvocetClockStatusPage::LAMP_SYNC), R);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&status), T::TONE_RED);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&SystemPage()), T::TONE_RED);
    // The sync word is still 3 here, so the tab going from red to amber shows that the bypass
    // hides the words and does not merely add to them.
    System(191, 1);
    ball.DistributeChangedParams();
    for (int lamp = 0; lamp < AvocetClockStatusPage::LAMP_COUNT; ++lamp)
        EXPECT_EQ(color(lamp), A) << lamp;
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&SystemPage()), T::TONE_AMBER);
    // Both have to be put right: with the bypass off but sync still at 3, the lamp and the tabs
    // would turn red again and not plain.
    System(191, 0);
    System(10028, 1);
    ball.DistributeChangedParams();
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&SystemPage()), T::TONE_PLAIN);
}

TEST_F(KestrelFrameTest, RateButtonsWriteTheDomainOrRefuse)
{
    // Parameters 695, 997 and 1299 hold the formats of sets 1, 2 and 3. With 6, 1 and 2 the first
    // and third are too large for 96 kHz, so the dialog must name those two and skip Set2.
    Out(695, 6);
    Out(997, 1);
    Out(1299, 2);
    KestrelSystemPage::IOPage& io = ShowIO(1);
    ASSERT_NE(io.AES(), nullptr);
    KestrelSystemPage::IOPage::AESPage& aes = *io.AES();
    // The lock lamp: green on the internal clock, red on freewheel.
    System(193, 1);
    // Lock code 2 is the locked state. The code 3 sent afterwards must turn the same lamp red.
    System(10087, 2);
    ball.DistributeChangedParams();
    ASSERT_NE(aes.LockIndicator(), nullptr);
    EXPECT_EQ(aes.LockIndicator()->m_indicatorColor, G);
    System(10087, 3);
    ball.DistributeChangedParams();
    EXPECT_EQ(aes.LockIndicator()->m_indicatorColor, R);
    ASSERT_NE(aes.RateButton(0), nullptr);
    ASSERT_NE(aes.RateButton(1), nullptr);
    EXPECT_TRUE(aes.RateButton(0)->IsSelected());
    EXPECT_FALSE(aes.RateButton(1)->IsSelected());
    ball.writes.clear();
    // A refused press writes nothing to 192, the rate parameter, and opens the dialog on the page
    // in place of it.
    aes.RateButton(1)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(Writes(192).empty());
    // The five lines are the headline, an empty line, the lines of sets 1 and 3, and the empty one
    // after the final newline.
    ASSERT_EQ(aes.Dialog().LineCount(), 5);   // the text ends with a newline
    EXPECT_EQ(aes.Dialog().Line(0), "96 kHz is not available when");
    EXPECT_EQ(aes.Dialog().Line(2), "Speaker Set 1 is 7 Ch, 1 Sub");
    EXPECT_EQ(aes.Dialog().Line(3), "Speaker Set 3 is Stereo, 1 Sub");
    EXPECT_EQ(aes.Dialog().GetParent(), &aes);
    // Closing the dialog takes it off the page, so a null parent is how the test sees that it is
    // gone.
    aes.Dialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(aes.Dialog().GetParent(), nullptr);
    // "44.1-48" outside the 96 kHz domain changes nothing.
    aes.RateButton(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(Writes(192).empty());

    // Formats 5, 1 and 1 are the largest that fit, so the same press now goes through. The new
    // formats are distributed first, so that the page knows them.
    Out(695, 5);
    Out(1299, 1);
    ball.DistributeChangedParams();
    aes.RateButton(1)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(Writes(192), (std::vector<RecordingKestrel::Write>{{0, 1, 192, 1}}));
    // The selection is checked with no distribution after the press: the buttons change at once
    // and do not wait for the unit's values to be passed round.
    EXPECT_TRUE(aes.RateButton(1)->IsSelected());
    EXPECT_FALSE(aes.RateButton(0)->IsSelected());
    // The same button that wrote nothing before writes 0 now, because the rate parameter is at 1
    // and there is a domain to leave.
    aes.RateButton(0)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(Writes(192).back(), (RecordingKestrel::Write{0, 1, 192, 0}));
    EXPECT_TRUE(aes.RateButton(0)->IsSelected());
}

TEST_F(KestrelFrameTest, AdvancedOffAsksFirstAndTheBypassNeedsAdvancedAndOption)
{
    // Parameter 199 is the advanced mode and 191 the bypass. They are set before the page is made,
    // so this also checks that the page reads its first state from the unit's values.
    System(199, 1);
    System(192, 1);
    System(191, 1);
    KestrelSystemPage::IOPage& io = ShowIO(0);
    ASSERT_NE(io.SDI(), nullptr);
    KestrelSystemPage::IOPage::SDIPage& sdi = *io.SDI();
    EXPECT_TRUE(sdi.AdvancedButton().IsSelected());
    EXPECT_TRUE(sdi.BypassButton().IsVisible());
    EXPECT_TRUE(sdi.BypassButton().IsSelected());
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&sdi), T::TONE_AMBER);
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&io), T::TONE_AMBER);
    ASSERT_NE(sdi.LockIndicator(), nullptr);
    EXPECT_EQ(sdi.LockIndicator()->m_indicatorColor, A);   // bypassed

    ball.writes.clear();
    // Turning the advanced mode off takes two steps: the press only opens the question, and 199 is
    // written when "Yes" is pressed. "No" closes the matter without a write, and the question can
    // be asked again.
    sdi.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(Writes(199).empty());
    ASSERT_EQ(sdi.Dialog().GetParent(), &sdi);
    EXPECT_EQ(sdi.Dialog().Line(3), "Do you wish to turn advanced off?");
    sdi.Dialog().Button(1)->SendNotify(NOTIFY_ACTIVATED, 0);   // No
    EXPECT_TRUE(Writes(199).empty());
    sdi.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
    sdi.Dialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);   // Yes
    EXPECT_EQ(Writes(199), (std::vector<RecordingKestrel::Write>{{0, 1, 199, 0}}));
    // Without the advanced mode the bypass goes off and its button away.
    ball.DistributeChangedParams();
    // Nobody pressed the bypass button: the page itself writes 0 to 191 when the distribution
    // tells it that the advanced mode is off. Otherwise the bypass would stay on with its button
    // hidden.
    EXPECT_EQ(Writes(191).back(), (RecordingKestrel::Write{0, 1, 191, 0}));
    EXPECT_FALSE(sdi.BypassButton().IsVisible());
    EXPECT_FALSE(sdi.AdvancedButton().IsSelected());
    EXPECT_TRUE(sdi.AdvancedField(0)->IsDisabled());
    EXPECT_EQ(AvocetTabbedPage::ToneOf(&io), T::TONE_PLAIN);
    // Turning it on asks nothing.
    sdi.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
    // The write follows the press directly, with no dialog answered in between.
    EXPECT_EQ(Writes(199).back(), (RecordingKestrel::Write{0, 1, 199, 1}));
    // Freewheel is green on the SDI page.
    System(10087, 3);
    // The bypass was cleared above, which this check needs: while it was on, the lamp was amber.
    // The same lock code 3 is red on the AES page, so the two boards judge it by different rules.
    ball.DistributeChangedParams();
    EXPECT_EQ(sdi.LockIndicator()->m_indicatorColor, G);
}

TEST_F(KestrelFrameTest, MadiGridWritesTheChannelAndFollowsTheUnit)
{
    KestrelSystemPage::IOPage& io = ShowIO(1);
    KestrelSystemPage::IOPage::MADIPage& madi = io.MADI();
    PressTab(madi);
    ASSERT_TRUE(madi.IsShown());
    EXPECT_EQ(madi.GetSelected(), 0);
    // Fader 0 edits 331, the number of the selected channel, and fader 1 that channel's own input
    // at 332 plus the channel. So channel 0 has 332, channel 5 has 337 and channel 9 has 341.
    EXPECT_EQ(Override(0).address, (ParamAddress{2, 0, 331}));
    EXPECT_EQ(Override(1).address, (ParamAddress{2, 0, 332}));

    ball.writes.clear();
    madi.CellButton(5).SendNotify(NOTIFY_ACTIVATED, 0);
    // The press writes the channel to the unit. The highlight, the override of fader 1 and the
    // visible input field are checked once the value has been distributed.
    EXPECT_EQ(Writes(331), (std::vector<RecordingKestrel::Write>{{2, 0, 331, 5}}));
    ball.DistributeChangedParams();
    EXPECT_EQ(madi.GetSelected(), 5);
    EXPECT_EQ(Override(1).address, (ParamAddress{2, 0, 337}));
    ASSERT_NE(madi.InputField(5), nullptr);
    EXPECT_TRUE(madi.InputField(5)->IsVisible());
    EXPECT_FALSE(madi.InputField(0)->IsVisible());

    // The unit moves the routing channel: the highlight follows on the next tick.
    Report(2, 0, 331, 9);
    // 341 is channel 9's input, counted from 0, while the cell shows it counted from 1: 40 reads
    // "41".
    Report(2, 0, 341, 40);
    ball.DistributeChangedParams();
    Tick(madi);
    EXPECT_EQ(madi.GetSelected(), 9);
    EXPECT_EQ(madi.CellValue(9).Text(), "41");
    EXPECT_EQ(Override(1).address, (ParamAddress{2, 0, 341}));

    // Hidden: every fader given back.
    PressTab(*io.AES());
    // Checks all six faders, not just the two the grid takes, so that an override left anywhere on
    // the strip is noticed.
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(Overridden(f)) << f;
}

// Every routing change reaches the grid: with the selection kept, only the cell whose number
// changed is drawn again (the fader keeps its override and the page its look).
TEST_F(KestrelFrameTest, MadiGridRedrawsOnlyTheCellsThatChange)
{
    KestrelSystemPage::IOPage& io = ShowIO(1);
    KestrelSystemPage::IOPage::MADIPage& madi = io.MADI();
    PressTab(madi);
    ASSERT_TRUE(madi.IsShown());
    // The drawn-again check below reads the dirty areas of a surface, so the root needs one before
    // anything is reported.
    ASSERT_TRUE(root.CreateSurface(false, false));
    Surface& surface = *root.GetSurface();
    ball.DistributeChangedParams();   // the ball's own first-pass redraws (its name, the dialog)
    // Forgets what was marked up to here. Without this, the redraws of the first distribution
    // would count against cells that did not change.
    surface.RemoveDirtyRect(nullptr);
    Report(2, 0, 335, 7);   // MADI channel 4 carries MADI input 8; channel 1 stays selected
    ball.DistributeChangedParams();
    madi.Tick(++ticks, TickClock::NowMs());
    // The selection must still be channel 0, since a moved highlight would itself redraw cells and
    // spoil the count that follows.
    ASSERT_EQ(madi.GetSelected(), 0);
    EXPECT_EQ(madi.CellValue(3).Text(), "8");
    // The comparison works both ways: cell 3 (335 is 332 + 3) must be marked for drawing and each
    // other cell must not, so a full redraw fails as surely as a missing one.
    for (int k = 0; k < KestrelSystemPage::IOPage::MADIPage::CELLS; ++k)
        EXPECT_EQ(uitest::IsDrawnAgain(surface, madi.Cell(k)), k == 3) << k;
}

// Each tab as its page is made: its face in the face colour, the speaker sets' and their "Setup"
// tabs' in the inset colour; "System", its "I/O" and "Setup" outlined in the inset colour. The
// update page's folder field is in the accent colour, its archive list in the list's normal font.
TEST_F(KestrelFrameTest, TabsAndTheUpdateFieldsTakeTheirColours)
{
    // The board is needed for the I/O page and the studio set-up for the speaker sets. The table
    // below takes the addresses of these pages and their tabs, which is why the pointers are
    // asserted first.
    Board(0);
    System(1, 1);
    ShowFrame();
    PressTab(SystemPage());
    ASSERT_NE(SystemPage().IO(), nullptr);
    for (int s = 0; s < 3; ++s)
        ASSERT_NE(Frame().GetSpeakerSetPage(s), nullptr);
    // The two colours are indexes into the theme: the face of the tab and the outline round it.
    // "Frame" has both in the face colour.
    const struct { const char* name; FlipPageBall* page; int32_t face, outline; } cases[] = {
        {"Edit", &ball.GetEditPage(), COLOR_FACE, COLOR_BACKGROUND},
        {"Frame", &Frame(), COLOR_FACE, COLOR_FACE},
        {"System", &SystemPage(), COLOR_FACE, COLOR_INSET},
        {"I/O", SystemPage().IO(), COLOR_FACE, COLOR_INSET},
        {"Setup", &SystemPage().Setup(), COLOR_FACE, COLOR_INSET},
        {"Version", &SystemPage().Setup().Version(), COLOR_FACE, COLOR_BACKGROUND},
        {"Net", &SystemPage().Setup().Net(), COLOR_FACE, COLOR_BACKGROUND},
        {"Update", &SystemPage().Setup().Update(), COLOR_FACE, COLOR_BACKGROUND},
        {"Set1", Frame().GetSpeakerSetPage(0), COLOR_INSET, COLOR_BACKGROUND},
        {"Set2", Frame().GetSpeakerSetPage(1), COLOR_INSET, COLOR_BACKGROUND},
        {"Set3", Frame().GetSpeakerSetPage(2), COLOR_INSET, COLOR_BACKGROUND},
        {"Set1 Setup", &Frame().GetSpeakerSetPage(0)->Setup(), COLOR_INSET, COLOR_BACKGROUND},
        {"Set3 Setup", &Frame().GetSpeakerSetPage(2)->Setup(), COLOR_INSET, COLOR_BACKGROUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.page->Tab().ColorIndex(), c.face);
        EXPECT_EQ(c.page->Tab().GetTabColorIndex(), c.outline);
    }
    AvocetUpdatePage& update = SystemPage().Setup().Update();
    EXPECT_EQ(update.Folder().ColorIndex(), COLOR_ACCENT);
    // The expected font comes from the theme in use, so the check compares with the very font the
    // list would be given and needs no size or name of its own beyond the bold 16.
    UiTheme* theme = UiTheme::Current();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(update.List().RowFont(*theme), theme->GetBoldFont(16)) << "the list's own font";
}

}  // namespace

}  // namespace KestrelSystemPageTestLocal
