// The Osprey's "Frame" page: the pages made at their first show and again for a new channel count,
// the tab colours up the tree, the status lamps and the I/O and remote pages on the Osprey's words
// (I/O from 38, I/O status from 2064).
#include "units/osprey/OspreySystemPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarn2Indicators.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/units/osprey/OspreyPageFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/DialogBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace OspreySystemPageTestLocal {

using ospreytest::OspreyPageTest;
using W = ospreytest::RecordingOsprey::Write;
using Tone = AvocetTabbedPage::Tone;
using Board = OspreySystemPage::BoardPage;
using Remote = OspreySystemPage::RemotePage;
using Cal = Remote::CalPage;
namespace P = avocet_places;
// One-letter names keep the expected lamp colours of the case tables below in narrow columns.
constexpr UiColor G = AvocetStatusLamps::GREEN, A = AvocetStatusLamps::AMBER, R = AvocetStatusLamps::RED;

// Opens the "Frame" page down to the page a test needs, feeds it unit words and looks at what it
// shows. The ball records the writes the pages make, so a test can compare them one by one or
// prove that there were none.
class OspreySystemTest : public OspreyPageTest {
protected:
    OspreySystemPage& Frame() { return ball.GetSystemPage(); }
    // The unit reported its board; the "Frame" page and its "System" page are shown.
    OspreySystemPage::SystemPage& OpenSystem(int32_t board, bool newer = false)
    {
        // The board and software age are set before the page is shown, because pages are made at
        // their first show and take their layout from them.
        Configure(board, newer);
        ball.ShowPage(OspreyBall::SYSTEM_PAGE_ID);
        OspreySystemPage::SystemPage& system = Frame().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        // Helpers that return a reference can't use the ASSERT macros, which need a void function,
        // so a failure here is reported and the helper goes on.
        EXPECT_TRUE(system.IsVisible());
        return system;
    }
    // Goes one level deeper than OpenSystem, to the board's own tab under I/O. Activating the tab
    // stands for the user's click.
    Board& OpenBoard(int32_t board, bool newer = false)
    {
        OspreySystemPage::SystemPage& system = OpenSystem(board, newer);
        OspreySystemPage::IOPage* io = system.IO();
        EXPECT_NE(io, nullptr);
        io->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(io->Board()->IsVisible());
        return *io->Board();
    }
    // Opens with older software in all cases, as it leaves out the second argument of OpenSystem.
    Remote& OpenRemote(int32_t board)
    {
        OspreySystemPage::SystemPage& system = OpenSystem(board);
        Remote* remote = system.Remote();
        EXPECT_NE(remote, nullptr);
        remote->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        return *remote;
    }
    // Sets one word and passes it on at once. Where several words must take effect together, tests
    // call System for each and Distribute once at the end.
    void Set(int32_t id, int32_t value)
    {
        System(id, value);
        Distribute();
    }
    static Tone ToneOf(FlipPageBall* page) { return AvocetTabbedPage::ToneOf(page); }
    static void Press(UiBall& page, int32_t id)
    {
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }
    // False both for a control that was never made and for one that is hidden; a test that cares
    // about the difference must use FindPlace itself.
    static bool Shown(UiBall* page, int32_t id)
    {
        UiBall* found = FindPlace(page, id);
        return found && found->IsVisible();
    }
    // The parameter ids of the fields under `page`.
    static std::vector<int32_t> FieldIds(UiBall* page)
    {
        // Walks the tree with a stack. The last child pushed is the first one taken, so siblings
        // come out in reverse: fields made as 50, 51, 52, 53 are returned as 53, 52, 51, 50.
        // Hidden fields are included, fields without a parameter are not, and an id used twice
        // appears twice.
        std::vector<int32_t> ids;
        std::vector<UiBall*> stack = {page};
        while (!stack.empty()) {
            UiBall* b = stack.back();
            stack.pop_back();
            if (auto* field = dynamic_cast<ParamField*>(b); field && field->GetParam())
                ids.push_back(field->GetParam()->GetId());
            for (size_t i = 0; i < b->GetChildCount(); ++i)
                stack.push_back(b->GetChild(i));
        }
        return ids;
    }
    void CheckStatus(int32_t board);
    static bool Has(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

// Follows one page tree through three configurations: SDI with 8 channels, AES with 16, and AES
// with 8 again. Pages are replaced when the channel count changes, yet the tab the user was on has
// to stay in front.
TEST_F(OspreySystemTest, TheFramesPagesComeAtTheirFirstShowAndFollowTheChannelCount)
{
    // The ball starts on the "Frame" page, whose first show made the routing page.
    Configure(0, false);
    OspreyRoutingPage* routing = Frame().GetRoutingPage();
    ASSERT_NE(routing, nullptr);
    EXPECT_TRUE(routing->IsVisible()) << "the first show shows routing";
    EXPECT_EQ(routing->GetBuiltChannels(), 8);
    OspreySystemPage::SystemPage& system = Frame().GetSystemPage();
    // Nothing below "System" exists before its tab is first activated; the same two getters return
    // pages right after.
    EXPECT_EQ(system.IO(), nullptr);
    EXPECT_EQ(system.Remote(), nullptr);
    system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(system.Status().IsVisible());
    ASSERT_NE(system.IO(), nullptr);
    ASSERT_NE(system.Remote(), nullptr);
    EXPECT_EQ(system.IO()->Board()->Tab().GetId(), AvocetIOPage::ID_SDI);
    EXPECT_EQ(system.IO()->Dither()->Tab().GetId(), AvocetIOPage::ID_SDI_DITHER);
    // Leaves I/O as the shown tab, so the change of board below has a visible page to replace.
    system.IO()->Tab().SendNotify(NOTIFY_ACTIVATED, 0);

    // The unit turns to an AES board with newer software: 16 channels, the I/O page still shown.
    Configure(1, true);
    EXPECT_EQ(ball.GetChannelCount(), 16);
    // The routing page is fetched anew after each change of channel count, since the earlier
    // pointer belongs to the page that was replaced. The reference to the system page is kept
    // throughout.
    ASSERT_NE(Frame().GetRoutingPage(), nullptr);
    EXPECT_EQ(Frame().GetRoutingPage()->GetBuiltChannels(), 16);
    // Making the page again must not bring it to the front, as "System" is the tab being shown.
    EXPECT_FALSE(Frame().GetRoutingPage()->IsVisible());
    ASSERT_NE(system.IO(), nullptr);
    EXPECT_TRUE(system.IO()->IsVisible()) << "the shown tab stays";
    EXPECT_EQ(system.IO()->GetBuiltChannels(), 16);
    EXPECT_EQ(system.IO()->Board()->Tab().GetId(), AvocetIOPage::ID_AES);
    EXPECT_EQ(system.IO()->Dither()->Tab().GetId(), AvocetIOPage::ID_AES_DITHER);
    // One lamp stands for two channels: 16 channels give 8 lamps here, and 8 channels give 4
    // further down.
    EXPECT_EQ(system.IO()->Board()->GroupLampCount(), 8);
    EXPECT_EQ(FieldIds(system.IO()->Dither()).size(), 8u) << "50..57";
    EXPECT_FALSE(system.Remote()->Sdi().Tab().IsVisible()) << "no SDI tab on AES";
    // Back to older software: 8 channels, the routing page shown again where it was.
    Frame().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    // Makes routing the shown tab before the next change, the opposite of the case above where it
    // was hidden.
    Frame().GetRoutingPage()->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    Configure(1, false);
    ASSERT_NE(Frame().GetRoutingPage(), nullptr);
    EXPECT_EQ(Frame().GetRoutingPage()->GetBuiltChannels(), 8);
    EXPECT_TRUE(Frame().GetRoutingPage()->IsVisible());
    EXPECT_EQ(system.IO()->Board()->GroupLampCount(), 4);
    // The descending order comes from the walk in FieldIds, not from the page.
    EXPECT_EQ(FieldIds(system.IO()->Dither()), (std::vector<int32_t>{53, 52, 51, 50})) << "four dither fields";
    EXPECT_TRUE(ball.writes.empty()) << "showing and making pages writes nothing";
}

// One row of the lamp tables: the board, eight words as the unit reports them, then the four lamp
// colours and the tab tone they must give. CheckStatus pairs each input column with its parameter
// id.
struct StatusCase {
    const char* name;
    int32_t board, power, warning, bypass, clockMaster, lock, sync, alert, signal;
    UiColor supply1, supply2, lockLamp, syncLamp;
    Tone tab;
};
// Word 2025 holds one bit per supply: 3 is both on, 1 leaves supply 2 off and 2 leaves supply 1
// off. An off supply has a red lamp in any case, while the warning word decides the tab: 0 leaves
// it plain, 1 makes it amber, 2 red. The relay bypass turns the lock and sync lamps amber even
// over no lock (1) and a sync error (3), and the tab follows with amber. The clock word counts on
// AES alone.
const StatusCase kStatusCases[] = {
    {"all good", 0, 3, 0, 0, 0, 2, 1, 1, 1, G, G, G, G, Tone::TONE_PLAIN},
    {"both supplies on: green whatever the warning", 0, 3, 2, 0, 0, 2, 1, 1, 1, G, G, G, G, Tone::TONE_PLAIN},
    {"supply 2 off, warning off: no tab", 0, 1, 0, 0, 0, 2, 1, 1, 1, G, R, G, G, Tone::TONE_PLAIN},
    {"supply 1 off as an error", 0, 2, 2, 0, 0, 2, 1, 1, 1, R, G, G, G, Tone::TONE_RED},
    {"relay bypass 39: amber over no lock", 0, 3, 0, 1, 0, 1, 3, 1, 1, G, G, A, A, Tone::TONE_AMBER},
    {"SDI ignores 41", 0, 3, 0, 0, 1, 2, 1, 1, 1, G, G, G, G, Tone::TONE_PLAIN},
    {"freewheel (2068 = 3) is red", 0, 3, 0, 0, 0, 3, 1, 1, 1, G, G, R, G, Tone::TONE_RED},
    {"a sync warning", 0, 3, 0, 0, 0, 2, 2, 1, 1, G, G, G, A, Tone::TONE_AMBER},
    {"a signal error", 0, 3, 0, 0, 0, 2, 1, 1, 3, G, G, G, G, Tone::TONE_RED},
    {"AES on its internal clock (41): amber lock", 1, 3, 0, 0, 1, 2, 1, 1, 1, G, G, A, G, Tone::TONE_AMBER},
    {"AES locked on an input", 1, 3, 0, 0, 0, 2, 1, 1, 1, G, G, G, G, Tone::TONE_PLAIN},
    {"AES bypass with a power warning", 1, 1, 1, 1, 1, 2, 1, 1, 1, G, R, A, A, Tone::TONE_AMBER},
};

// The board is noted at the status page's first show: one board per test.
void OspreySystemTest::CheckStatus(int32_t board)
{
    OspreySystemPage::SystemPage& system = OpenSystem(board);
    AvocetUnitStatusPage& status = system.Status();
    // The rows are chosen by this board, so a page that noted another one would be tested against
    // the wrong expectations.
    ASSERT_EQ(status.GetBoard(), board);
    // The cast gives null for a missing lamp and for one of another class; the assertion below
    // catches both.
    auto* power = dynamic_cast<ParamWarn2Indicators*>(FindPlace(&status, P::ID_POWER_LAMPS));
    auto* lock = dynamic_cast<ParamWarnIndicator*>(FindPlace(&status, P::ID_LOCK_LAMP));
    auto* sync = dynamic_cast<ParamWarnIndicator*>(FindPlace(&status, P::ID_SYNC_LAMP));
    ASSERT_TRUE(power && lock && sync);
    ASSERT_NE(lock->GetParam(), nullptr);
    EXPECT_EQ(lock->GetParam()->GetId(), 2068);
    for (const StatusCase& c : kStatusCases) {
        if (c.board != board)
            continue;
        SCOPED_TRACE(c.name);
        // All eight words are set for each row, so nothing from the previous row can carry over.
        const std::pair<int32_t, int32_t> words[] = {
            {2025, c.power}, {26, c.warning}, {OspreySystemPage::P_BYPASS, c.bypass},
            {OspreySystemPage::P_CLOCK_MASTER, c.clockMaster}, {OspreySystemPage::P_LOCK, c.lock},
            {2026, c.sync}, {2027, c.alert}, {2028, c.signal}};
        for (const auto& [id, value] : words)
            System(id, value);
        Distribute();
        // Refreshes the lamps directly, so the test does not depend on when the page would do it
        // by itself.
        status.UpdateIndicators();
        EXPECT_EQ(power->m_indicatorColor1, c.supply1);
        EXPECT_EQ(power->m_indicatorColor2, c.supply2);
        EXPECT_EQ(lock->m_indicatorColor, c.lockLamp);
        EXPECT_EQ(sync->m_indicatorColor, c.syncLamp);
        EXPECT_EQ(ToneOf(&status), c.tab);
    }
}

TEST_F(OspreySystemTest, StatusLampsOnAnSdiBoard)
{
    CheckStatus(0);
}

TEST_F(OspreySystemTest, StatusLampsOnAnAesBoard)
{
    CheckStatus(1);
}

// A container's tab takes the worst tone of the pages inside it, red before amber before plain.
// The test raises and clears tones in the status and setup branches and follows them to "System",
// where they must stop.
TEST_F(OspreySystemTest, TabColoursTravelUpToTheSystemTabOnly)
{
    OspreySystemPage::SystemPage& system = OpenSystem(1);
    // Starts from a unit in order: both supplies on, locked, and sync, alert and signal at 1. The
    // status tab is then plain, and a later tone comes from the step that caused it.
    System(2025, 3);
    System(OspreySystemPage::P_LOCK, 2);
    for (int32_t id : {2026, 2027, 2028})
        System(id, 1);
    Distribute();
    system.Status().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    // Noted before the first step; each step must leave the outermost tab at this tone.
    const Tone frame = ToneOf(&Frame());
    AvocetVersionPage& version = system.Setup().Version();
    // The steps build on each other. An id of 0 or more is a word to set; -1 sets the version
    // tab's tone instead, and value is then unused. In the red step the alert goes to 3 while the
    // version tab is still amber, so setup stays amber and "System" turns red. Once the alert is
    // back at 1, "System" falls back to amber, not to plain.
    const struct { const char* name; int32_t id, value; Tone versionTab, status, setup, system; } steps[] = {
        {"all good", 2026, 1, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN},
        {"an amber version tab turns setup and system amber", -1, 0, Tone::TONE_AMBER, Tone::TONE_PLAIN,
         Tone::TONE_AMBER, Tone::TONE_AMBER},
        {"a red status tab wins", 2027, 3, Tone::TONE_AMBER, Tone::TONE_RED, Tone::TONE_AMBER, Tone::TONE_RED},
        {"the alert back: amber", 2027, 1, Tone::TONE_AMBER, Tone::TONE_PLAIN, Tone::TONE_AMBER, Tone::TONE_AMBER},
        {"the version tab plain again", -1, 0, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN},
        {"the relay bypass", OspreySystemPage::P_BYPASS, 1, Tone::TONE_PLAIN, Tone::TONE_AMBER, Tone::TONE_PLAIN,
         Tone::TONE_AMBER},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.id >= 0) {
            Set(s.id, s.value);
        } else {
            AvocetTabbedPage::SetTone(version, s.versionTab);   // as the version page's conflict does
        }
        EXPECT_EQ(ToneOf(&system.Status()), s.status);
        EXPECT_EQ(ToneOf(&system.Setup()), s.setup);
        EXPECT_EQ(ToneOf(&system), s.system);
        EXPECT_EQ(ToneOf(&Frame()), frame) << "the Frame tab keeps its own";
    }
}

TEST_F(OspreySystemTest, BoardPagesUseTheOspreysWords)
{
    // Word 38 below 2 means the bypass option exists: values 0 and 1 give the option field, id 40,
    // at the end of the list, while 2 and 3 leave it out. The bypass button moves along with it,
    // from 125 to 255 on SDI and from 10 to 150 on AES.
    const struct { const char* name; int32_t board, option; bool optionField; int32_t bypassX; std::vector<int32_t> fields; } cases[] = {
        {"SDI with the option (38 below 2)", 0, 1, true, 255, {2068, 2071, 43, 42, 44, 46, 45, 40}},
        {"SDI without", 0, 2, false, 125, {2068, 2071, 43, 42, 44, 46, 45}},
        {"AES with the option", 1, 0, true, 150, {2068, 2067, 43, 41, 44, 40}},
        {"AES without", 1, 3, false, 10, {2068, 2067, 43, 41, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(OspreySystemPage::P_BYPASS_OPTION_EXISTS, c.option);
        Frame().GetSystemPage().RebuildIOPage();   // 38 is read as the page is made
        Board& page = OpenBoard(c.board);
        EXPECT_EQ(page.OptionField() != nullptr, c.optionField);
        // The button's rectangle begins 4 to the left of its visible face, so a face at 255 means
        // a left edge of 251.
        EXPECT_EQ(page.BypassButton().GetRect().left + 4, c.bypassX) << "its face";
        const std::vector<int32_t> ids = FieldIds(&page);
        for (int32_t id : c.fields)
            EXPECT_TRUE(Has(ids, id)) << id;
        // With every expected id found above and no id listed twice, equal sizes mean that the
        // page has no other field.
        EXPECT_EQ(ids.size(), c.fields.size());
        EXPECT_EQ(page.AdvancedParam(), c.board == 1 ? 45 : 47);
        // Leaves the "Frame" page, so the next case opens it again with its own words and board.
        ball.ShowPage(OspreyBall::LIBRARY_PAGE_ID);
    }
}

// This lamp sits on the board page and judges lock in its own way: SDI freewheel, lock word 3, is
// green here although the status page shows it red.
TEST_F(OspreySystemTest, TheLockLampFollowsTheBoardOnTheOspreysWords)
{
    // The bypass turns an SDI board amber even when locked. On AES the internal clock does the
    // same, and freewheel is red.
    const struct { const char* name; int32_t board, lock, clock, bypass; UiColor lamp; } cases[] = {
        {"SDI locked", 0, 2, 0, 0, G},
        {"SDI freewheel", 0, 3, 0, 0, G},
        {"SDI no lock", 0, 1, 0, 0, R},
        {"SDI relay bypass", 0, 2, 0, 1, A},
        {"AES freewheel", 1, 3, 0, 0, R},
        {"AES on its internal clock", 1, 2, 1, 0, A},
        {"AES locked on an input", 1, 2, 0, 0, G},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The words are set before the page opens, so the lamp is tested on a page that starts out
        // with them.
        System(OspreySystemPage::P_LOCK, c.lock);
        System(OspreySystemPage::P_CLOCK_MASTER, c.clock);
        System(OspreySystemPage::P_BYPASS, c.bypass);
        Board& page = OpenBoard(c.board);
        page.UpdateInputIndicator();
        ASSERT_NE(page.InputLamp(), nullptr);
        EXPECT_EQ(page.InputLamp()->m_indicatorColor, c.lamp);
        ball.ShowPage(OspreyBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(OspreySystemTest, AdvancedAsksBeforeTurningOffAndTheOptionEndsTheBypass)
{
    // The expected writes in their order; the third number is the parameter id and the fourth the
    // value. Turning "Advanced" off comes first, then the bypass goes off, and on AES word 44 is
    // set to 1 as well.
    const struct { const char* name; int32_t board; std::vector<W> writes; } cases[] = {
        {"AES", 1, {{0, 1, 45, 0}, {0, 1, 39, 0}, {0, 1, 44, 1}}},
        {"SDI", 0, {{0, 1, 47, 0}, {0, 1, 39, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t advanced = c.board == 1 ? 45 : 47;
        // Everything starts on, except 44, which starts at 0 so that the AES write of 1 is a real
        // change.
        System(advanced, 1);
        System(40, 1);
        System(39, 1);
        System(44, 0);
        Board& page = OpenBoard(c.board);
        EXPECT_TRUE(page.AdvancedButton().IsSelected());
        EXPECT_TRUE(page.BypassButton().IsVisible());
        EXPECT_TRUE(page.BypassButton().IsSelected());
        ball.writes.clear();
        // The first click just opens the question. Answering no must leave the unit untouched, so
        // the button is pressed a second time before the yes.
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(ball.writes.empty()) << "only asked";
        ASSERT_NE(page.Dialog().GetParent(), nullptr);
        Press(page, DialogBall::ID_NO);
        EXPECT_TRUE(ball.writes.empty());
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        Press(page, DialogBall::ID_YES);
        // WritesTo keeps the order in which the writes were made, not that of the ids passed in:
        // the advanced word is last in the filter but first in the result. Naming 44 for SDI too
        // proves that it is not written there.
        EXPECT_EQ(ball.WritesTo({39, 44, advanced}), c.writes);
        EXPECT_FALSE(page.BypassButton().IsVisible());
        ball.ShowPage(OspreyBall::LIBRARY_PAGE_ID);
    }
    // "Bypass Option" set to "Disabled" while the bypass is on turns it off.
    System(45, 1);
    System(40, 1);
    System(39, 1);
    // The words are in place before the page opens, so the bypass is already on when the option is
    // taken away.
    Board& page = OpenBoard(1);
    ball.writes.clear();
    Set(40, 0);
    // The whole record is compared, so the page may answer the option change with this one write
    // and nothing else. It also shows that Set, which plays the unit's part, is not recorded as a
    // write.
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 39, 0}}));
    EXPECT_FALSE(page.BypassButton().IsVisible());
}

// Checks which remote controls exist on each board, then one calibration from the press to the
// written value. The AES part runs first and the board is then changed under the open page.
TEST_F(OspreySystemTest, RemotePagesOnBothBoards)
{
    // AES: no SDI tab, no "SDI" switch, the processing state is 2043's.
    Remote& aes = OpenRemote(1);
    // The master page is made active and refreshed by hand, so its controls are up to date before
    // their visibility is checked.
    aes.Master().SetActive(true);
    aes.Master().UpdateControls();
    EXPECT_FALSE(aes.Sdi().Tab().IsVisible());
    EXPECT_FALSE(Shown(&aes.Master(), Remote::ID_SDI_ENABLE));
    EXPECT_TRUE(Shown(&aes.Master(), Remote::ID_PROCESSING));
    // The SDI page object is there on AES too, but it holds no fields.
    EXPECT_TRUE(FieldIds(&aes.Sdi()).empty());
    EXPECT_FALSE(Has(FieldIds(&aes.Gpi()), 31)) << "GPI 3 has no engine field";
    EXPECT_TRUE(Has(FieldIds(&aes.Gpi()), 14));

    // SDI: the metadata switch is 34; with it on, the processing state shown is 2080's.
    Frame().GetSystemPage().ApplyConfiguration(8, 0);
    Configure(0, false);
    // Fetched again because the change of board may have replaced the page that aes refers to; aes
    // is not used from here on.
    Remote* sdi = Frame().GetSystemPage().Remote();
    ASSERT_NE(sdi, nullptr);
    EXPECT_TRUE(sdi->Sdi().Tab().IsVisible());
    const std::vector<int32_t> sdiFields = FieldIds(&sdi->Sdi());
    for (int32_t id : {52, 53, 54, 55, 56, 2079, 2080})
        EXPECT_TRUE(Has(sdiFields, id)) << id;
    // The switch picks which of two state displays is shown: with 34 on it is the SDI one, and the
    // general one is hidden. Turning 34 off hides the SDI one again.
    Set(34, 1);
    sdi->Master().UpdateControls();
    EXPECT_TRUE(Shown(&sdi->Master(), Remote::ID_SDI_PROCESSING));
    EXPECT_FALSE(Shown(&sdi->Master(), Remote::ID_PROCESSING));
    Set(34, 0);
    sdi->Master().UpdateControls();
    EXPECT_FALSE(Shown(&sdi->Master(), Remote::ID_SDI_PROCESSING));

    // Calibrating GPI 3 and pressing "Set Hi" writes 22 := the value of 2036.
    Cal& cal = sdi->Cal();
    // The measured level is put in place first, as "Set Hi" takes the value that 2036 has at that
    // moment.
    Set(2036, 4321);
    // The calibrate ids follow one another from GPI 1, so + 2 is GPI 3.
    Press(cal, Cal::ID_CALIBRATE + 2);
    ASSERT_TRUE(cal.IsCovered());
    // Drops whatever opening the calibration may have written, so that just the result of "Set Hi"
    // is compared.
    ball.writes.clear();
    Press(cal, Cal::ID_SET_HI);
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 22, 4321}}));
    UiBall* note = FindPlace(&cal.Cover(), Cal::ID_COVER_NOTE);
    ASSERT_NE(note, nullptr);
    // The note's text must name this device, since the calibration page also has to read correctly
    // for the user of an Osprey.
    EXPECT_NE(static_cast<StaticBall*>(note)->Text().find("of the Osprey"), std::string::npos);
}

// Every container's tab, "Frame" too, and the update page's tab: the face colour in the plain
// outline; the update page's folder field in the accent colour.
TEST_F(OspreySystemTest, TheTabsAndTheUpdateFolderTakeTheirColours)
{
    OspreySystemPage::SystemPage& system = OpenSystem(0);
    // The table below takes these two pointers, which are null until "System" has been shown.
    ASSERT_NE(system.IO(), nullptr);
    ASSERT_NE(system.Remote(), nullptr);
    const struct { const char* name; FlipPageBall* page; } cases[] = {
        {"Frame", &Frame()},
        {"System", &system},
        {"I/O", system.IO()},
        {"Remote", system.Remote()},
        {"Setup", &system.Setup()},
        {"Update", &system.Setup().Update()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tab has two separate colours, the one it is filled with and the one of its outline;
        // setting one does not stand for the other, so both are checked.
        EXPECT_EQ(c.page->Tab().ColorIndex(), COLOR_FACE);
        EXPECT_EQ(c.page->Tab().GetTabColorIndex(), COLOR_BACKGROUND) << "the plain outline";
    }
    EXPECT_EQ(system.Setup().Update().Folder().ColorIndex(), COLOR_ACCENT);
}

}  // namespace OspreySystemPageTestLocal
