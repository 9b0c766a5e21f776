// The Plover's I/O, remote, network and labels pages on the shared bodies, with the Plover's own
// tables: no bypass-option field, 16 channels on an AES board with newer software, its questions.
#include "units/plover/PloverSystemPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/SetupPageSteps.h"
#include "tests/device/avocet/UnitPageFixture.h"
#include "tests/support/DialogText.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/DialogBall.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PloverSystemPageTestLocal {

using RecordingPlover = avocettest::RecordingUnitBall<PloverBall>;
using W = RecordingPlover::Write;
using Tone = AvocetTabbedPage::Tone;
using Board = PloverSystemPage::BoardPage;
using Remote = PloverSystemPage::RemotePage;
using Net = PloverSystemPage::NetPage;
using Labels = PloverSystemPage::LabelsPage;
using avocettest::Enter;

constexpr int32_t NEWER = 0x010100;   // above 1.0.0: an AES board runs 16 channels

// Words put in place with System() wait until something distributes them or a page is shown, so a
// test can build up the whole state first and then open the page on it. The Open helpers take the
// page from hidden to shown, and the tests read the pages and the recorded writes directly.
class PloverPageTest : public avocettest::UnitPageTest<PloverBall> {
protected:
    PloverPageTest() : UnitPageTest("0001_Plover_1") {}
    // Distributing at once lets a page that is already open react to the change, where System()
    // alone leaves the word for the next update.
    void Set(int32_t id, int32_t value)
    {
        System(id, value);
        ball.DistributeChangedParams();
    }
    // The unit reported its board and software; the "Frame" page and its "System" page are shown.
    PloverSystemPage::SystemPage& OpenSystem(int32_t board, int32_t channels = 8)
    {
        // The board's own words are added first, then the board and software words are set, and
        // only then is the configuration applied, because the layout and the channel count are
        // worked out from them at that point.
        ball.GetSystemGroup().AddIOParams(board);
        System(PloverBall::BOARD, board);
        // Exactly 16 picks the newer software; any other count gives 1.0.0. The tests ask for 16
        // on board 1 alone, the AES board.
        System(2004, channels == 16 ? NEWER : 0x010000);
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
        // Going by way of the library page means the system page is shown anew, even if an earlier
        // step left it as the current page.
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
        ball.ShowPage(PloverBall::SYSTEM_PAGE_ID);
        PloverSystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        // A function that returns a value can't use the ASSERT macros of googletest, so the
        // helpers that open pages record a failure with EXPECT and go on.
        EXPECT_TRUE(system.IsVisible());
        return system;
    }
    Board& OpenBoard(int32_t board, int32_t channels = 8)
    {
        PloverSystemPage::IOPage* io = OpenSystem(board, channels).IO();
        EXPECT_NE(io, nullptr);
        io->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(io->Board()->IsVisible());
        return *io->Board();
    }
    static void Press(UiBall& page, int32_t id)
    {
        // The page gets a click from a throwaway button that carries nothing but the id. The real
        // button is neither looked up nor checked, so this also delivers the answer of a dialog,
        // but it proves nothing about whether a user could have pressed that button.
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }
    std::vector<W> WritesTo(std::initializer_list<int32_t> ids) const { return ball.WritesTo(ids); }
    static int32_t CountFields(UiBall* top)
    {
        // Walks the tree with a stack of its own, the top included. The cast also counts classes
        // derived from ParamField, and hidden fields count like visible ones, so the result tells
        // what was built and not what shows.
        int32_t fields = 0;
        std::vector<UiBall*> stack = {top};
        while (!stack.empty()) {
            UiBall* b = stack.back();
            stack.pop_back();
            fields += dynamic_cast<ParamField*>(b) ? 1 : 0;
            for (size_t i = 0; i < b->GetChildCount(); ++i)
                stack.push_back(b->GetChild(i));
        }
        return fields;
    }
};

// ---- I/O ---------------------------------------------------------------------------------------

TEST_F(PloverPageTest, BoardControlsFollowTheUnitsWordsAndShowingWritesNothing)
{
    // Runs the 16 combinations of board, advanced, option and bypass, since the button's
    // visibility, its selection and the tab's tone each depend on a different part of them.
    for (int32_t board : {0, 1})
        for (int32_t advanced : {0, 1})
            for (int32_t option : {0, 1})
                for (int32_t bypass : {0, 1}) {
                    SCOPED_TRACE(::testing::Message() << "board " << board << " advanced " << advanced << " option "
                                                      << option << " bypass " << bypass);
                    // The advanced switch is word 65 on the AES board and word 67 on the SDI
                    // board, while the option (60) and the bypass (59) are shared by both.
                    System(board == 1 ? 65 : 67, advanced);
                    System(60, option);
                    System(59, bypass);
                    // Cleared before the page opens, not after, so that a write made while opening
                    // is caught below.
                    ball.writes.clear();
                    Board& page = OpenBoard(board);
                    EXPECT_TRUE(ball.writes.empty()) << "showing the page writes nothing";
                    // Both words are needed: with advanced on and the option off the button stays
                    // hidden, although its selected state still follows word 59.
                    const bool visible = advanced && option;
                    EXPECT_EQ(page.BypassButton().IsVisible(), visible);
                    EXPECT_EQ(page.BypassButton().IsSelected(), bypass == 1);
                    EXPECT_EQ(page.AdvancedButton().IsSelected(), advanced == 1);
                    for (ParamField* field : page.AdvancedFields())
                        EXPECT_EQ(field->IsDisabled(), advanced == 0);
                    // The unit's bypass shows on the tab whether or not the button may end it.
                    const Tone tone = bypass ? Tone::TONE_AMBER : Tone::TONE_PLAIN;
                    EXPECT_EQ(AvocetTabbedPage::ToneOf(&page), tone);
                    // The container's tab repeats the board's tone, so a bypass can be seen
                    // without opening the board page.
                    EXPECT_EQ(AvocetTabbedPage::ToneOf(ball.GetSystemPage().GetSystemPage().IO()), tone);
                    ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
                }
}

TEST_F(PloverPageTest, BoardLayoutsFollowTheBoardAndTheChannels)
{
    // The last two columns are half the channel count: 8 channels give 4 lamps and 4 dither
    // fields, 16 give 8 of each. The number of advanced fields depends on the board and not on the
    // channels.
    const struct { const char* name; int32_t board, channels; const char* tab; int32_t bypassX, advanced, lamps, dither; } cases[] = {
        {"SDI", 0, 8, "SDI", 125, 4, 4, 4},
        {"AES, older software", 1, 8, "AES", 10, 2, 4, 4},
        {"AES, newer software", 1, 16, "AES", 10, 2, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board& page = OpenBoard(c.board, c.channels);
        EXPECT_EQ(ball.GetChannelCount(), c.channels);
        EXPECT_EQ(page.Tab().GetId(), c.board == 1 ? AvocetIOPage::ID_AES : AvocetIOPage::ID_SDI);
        EXPECT_EQ(page.OptionField(), nullptr) << "the Plover has no bypass-option field";
        // The button's rectangle starts 4 pixels left of its face, so a face at 125 means a
        // rectangle at 121.
        EXPECT_EQ(page.BypassButton().GetRect().left + 4, c.bypassX) << "its face";
        EXPECT_EQ(static_cast<int32_t>(page.AdvancedFields().size()), c.advanced);
        EXPECT_EQ(page.GroupLampCount(), c.lamps);
        EXPECT_EQ(CountFields(ball.GetSystemPage().GetSystemPage().IO()->Dither()), c.dither);
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(PloverPageTest, AdvancedOffAsksAndWritesInOrderOnlyOnYes)
{
    // The last two numbers of a write are the word and its value. The order counts: the advanced
    // switch goes to 0 first, then the bypass, and the AES board also sets word 64 to 1.
    const struct { const char* name; int32_t board; std::vector<W> writes; } cases[] = {
        {"AES", 1, {{0, 1, 65, 0}, {0, 1, 59, 0}, {0, 1, 64, 1}}},
        {"SDI", 0, {{0, 1, 67, 0}, {0, 1, 59, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t advanced = c.board == 1 ? 65 : 67;
        // Bypass and option start at 1 as well, so the write that ends the bypass really changes
        // something.
        System(advanced, 1);
        System(60, 1);
        System(59, 1);
        Board& page = OpenBoard(c.board);
        ball.writes.clear();
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        ASSERT_NE(page.Dialog().GetParent(), nullptr);
        EXPECT_EQ(DialogText(page.Dialog()), "Turning advanced off will reset\nthe parameters to default values.\n\n"
                                             "Do you wish to turn advanced off?");
        EXPECT_EQ(page.Dialog().Symbol(), DialogBall::SYMBOL_INFORMATION);
        Press(page, DialogBall::ID_NO);
        EXPECT_TRUE(ball.writes.empty()) << "No sends nothing";
        // Answering No must leave the switch on, so the same press has to bring up the same
        // question again.
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        Press(page, DialogBall::ID_YES);
        // The filter keeps the order in which the writes were made, not the order of the ids given
        // here. Word 64 is listed for the SDI board too, so a stray write to it would fail the
        // case.
        EXPECT_EQ(WritesTo({59, 64, advanced}), c.writes);
        EXPECT_EQ(page.Dialog().GetParent(), nullptr);
        // Back on: the switch alone, no question.
        ball.writes.clear();
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        // Compares the whole record, unfiltered, so turning advanced on may not touch the bypass
        // or any other word.
        EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, advanced, 1}}));
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(PloverPageTest, TheBypassOptionChangingAloneWritesNothing)
{
    // Advanced, option and bypass are all on, which is the state in which the bypass button shows.
    System(65, 1);
    System(60, 1);
    System(59, 1);
    Board& page = OpenBoard(1);
    ball.writes.clear();
    // Taking the option away while the bypass is on must not make the page send a bypass-off of
    // its own.
    Set(60, 0);
    EXPECT_TRUE(ball.writes.empty()) << "the page watches no link to the option";
    // The next update shows the button hidden, still without a write.
    Set(59, 0);
    EXPECT_FALSE(page.BypassButton().IsVisible());
    EXPECT_TRUE(ball.writes.empty());
}

TEST_F(PloverPageTest, TheInputLampFollowsTheBoard)
{
    // The same lock value can mean different colours: 3 is green on SDI and red on AES. The last
    // row has no lock and is bypassed, and amber wins over red.
    const struct { const char* name; int32_t board, lock, clock, bypass; UiColor lamp; } cases[] = {
        {"SDI lock", 0, 2, 0, 0, AvocetStatusLamps::GREEN},
        {"SDI freewheel", 0, 3, 0, 0, AvocetStatusLamps::GREEN},
        {"SDI no lock", 0, 1, 0, 0, AvocetStatusLamps::RED},
        {"AES freewheel", 1, 3, 0, 0, AvocetStatusLamps::RED},
        {"AES lock on its own clock", 1, 2, 0, 0, AvocetStatusLamps::GREEN},
        {"AES on its internal clock", 1, 2, 1, 0, AvocetStatusLamps::AMBER},
        {"SDI bypassed", 0, 1, 0, 1, AvocetStatusLamps::AMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the three words anew, so no value of an earlier row carries over into the
        // next lamp.
        System(2078, c.lock);
        System(61, c.clock);
        System(59, c.bypass);
        Board& page = OpenBoard(c.board);
        ASSERT_NE(page.InputLamp(), nullptr);
        EXPECT_EQ(page.InputLamp()->m_indicatorColor, c.lamp);
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

// ---- Remote ------------------------------------------------------------------------------------

class PloverRemoteTest : public PloverPageTest {
protected:
    Remote& OpenRemote(int32_t board)
    {
        Remote* remote = OpenSystem(board).Remote();
        EXPECT_NE(remote, nullptr);
        remote->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        return *remote;
    }
    static bool Enabled(UiBall* page, int32_t id)
    {
        // A missing control counts as not enabled, so an expected false also holds when the page
        // has no such control, while an expected true proves that it exists.
        UiBall* b = FindPlace(page, id);
        return b && b->IsEnabled();
    }
    static bool Active(UiBall* page, int32_t id)
    {
        // Buttons are judged by their inactive state instead of the enabled flag. A place that is
        // absent or isn't a button gives false.
        auto* button = dynamic_cast<ButtonBall*>(FindPlace(page, id));
        return button && !button->IsInactive();
    }
};

TEST_F(PloverRemoteTest, GpiFunctionsEnableTheirFields)
{
    // Function 7 on GPI 1 takes GPI 2 over only together with its enable: with words 12 = 7 and 32
    // = 1, GPI 2's function, engine and enable are all closed although its own function is 1, and
    // with 32 = 0 they open again. A function of 0 closes the scene bank for GPI 1 and the engine
    // field for GPI 2 and 3, but GPI 2's function field stays open so that it can be turned on.
    const struct {
        const char* name;
        int32_t f1, enable1, f2, f3;
        bool sceneBank, f2Field, engine2, enable2, engine3;
    } cases[] = {
        {"GPI 1 DUAL and enabled takes GPI 2", 7, 1, 1, 1, true, false, false, false, true},
        {"GPI 1 DUAL but not enabled", 7, 0, 1, 1, true, true, true, true, true},
        {"GPI 1 off", 0, 1, 1, 1, false, true, true, true, true},
        {"GPI 2 and 3 off", 1, 1, 0, 0, true, true, false, true, false},
        {"GPI 1 the last single function", 5, 1, 2, 0, true, true, true, true, false},
    };
    // Opened once for all rows, so each row is reached by changes to a live page and controls
    // closed by one row must open again in a later one.
    Remote& remote = OpenRemote(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Master page follows every change of its words; the GPI page updates as it is shown.
        Set(12, c.f1);
        Set(32, c.enable1);
        Set(13, c.f2);
        Set(14, c.f3);
        remote.Master().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        // The enable button stands on both the Master and the GPI page under the same id, and both
        // must agree.
        EXPECT_EQ(Active(&remote.Master(), Remote::ID_PROCESSING_ENABLE), c.enable2);
        remote.Gpi().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(Enabled(&remote.Gpi(), Remote::ID_SCENE_BANK), c.sceneBank);
        EXPECT_EQ(Enabled(&remote.Gpi(), Remote::ID_GPI2_FUNCTION), c.f2Field);
        EXPECT_EQ(Enabled(&remote.Gpi(), Remote::ID_GPI2_ENGINE), c.engine2);
        EXPECT_EQ(Active(&remote.Gpi(), Remote::ID_PROCESSING_ENABLE), c.enable2);
        EXPECT_EQ(Enabled(&remote.Gpi(), Remote::ID_GPI3_ENGINE), c.engine3);
    }
    // Following the unit's words must not send anything back to it.
    EXPECT_TRUE(ball.writes.empty());
}

TEST_F(PloverRemoteTest, TheSdiTabAndMetadataFollowTheBoard)
{
    // On the SDI board word 37 decides which of the two processing controls shows. The AES row
    // sets it to 1 as well, to prove that it is ignored there.
    const struct { const char* name; int32_t board, sdi; bool sdiTab, sdiButton, processing, sdiProcessing; } cases[] = {
        {"SDI board, metadata off", 0, 0, true, true, true, false},
        {"SDI board, metadata on", 0, 1, true, true, false, true},
        {"AES board", 1, 1, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(37, c.sdi);
        Remote& remote = OpenRemote(c.board);
        remote.Master().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(remote.Sdi().Tab().IsVisible(), c.sdiTab);
        UiBall* button = FindPlace(&remote.Master(), Remote::ID_SDI_ENABLE);
        // A control that was never built counts as hidden, which lets one expectation cover both
        // ways of leaving it out.
        EXPECT_EQ(button && button->IsVisible(), c.sdiButton);
        UiBall* processing = FindPlace(&remote.Master(), Remote::ID_PROCESSING);
        EXPECT_EQ(processing && processing->IsVisible(), c.processing);
        UiBall* sdiProcessing = FindPlace(&remote.Master(), Remote::ID_SDI_PROCESSING);
        EXPECT_EQ(sdiProcessing && sdiProcessing->IsVisible(), c.sdiProcessing);
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(PloverRemoteTest, CalibrationCopiesTheChosenGpisVoltage)
{
    Remote& remote = OpenRemote(0);
    Remote::CalPage& cal = remote.Cal();
    remote.Cal().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    System(2036, 4321);   // GPI 3's voltage
    // A different value in the neighbouring word, so that a voltage taken from the wrong GPI would
    // show in the writes below.
    System(2035, 1111);
    // The calibrate buttons have consecutive ids counted from 0, so plus 2 is GPI 3.
    Press(cal, Remote::CalPage::ID_CALIBRATE + 2);
    ASSERT_TRUE(cal.IsCovered());
    EXPECT_EQ(cal.GetGpi(), 2);
    auto* note = dynamic_cast<StaticBall*>(FindPlace(&cal.Cover(), Remote::CalPage::ID_COVER_NOTE));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "This is the current voltage detected on the GPI input of the Plover");
    // The cover holds a voltage field for each of the four GPIs, and only the chosen one may be
    // visible.
    for (int32_t gpi = 0; gpi < 4; ++gpi) {
        UiBall* voltage = FindPlace(&cal.Cover(), Remote::CalPage::ID_COVER_VOLTAGE + gpi);
        ASSERT_NE(voltage, nullptr);
        EXPECT_EQ(voltage->IsVisible(), gpi == 2);
    }
    ball.writes.clear();
    Press(cal, Remote::CalPage::ID_SET_HI);
    Press(cal, Remote::CalPage::ID_SET_LO);
    // Both limits get 4321 because the voltage doesn't change between the two presses; the high
    // limit goes to word 22 and the low one to word 18.
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 22, 4321}, {0, 1, 18, 4321}}));
    Press(cal, Remote::CalPage::ID_OK);
    EXPECT_FALSE(cal.IsCovered());
}

// ---- Net ---------------------------------------------------------------------------------------

class PloverNetTest : public PloverPageTest {
protected:
    Net& OpenNet()
    {
        // An address is packed with its first number in the highest byte: C0 A8 01 14 is
        // 192.168.1.20. The words are set before the page is shown, so its fields start from them.
        System(595, int32_t(0xC0A80114));   // 192.168.1.20
        System(596, int32_t(0xFFFFFF00));
        System(597, int32_t(0xC0A80101));
        ball.ShowPage(PloverBall::SYSTEM_PAGE_ID);
        return avocettest::ShowTab(avocettest::ShowSetup(ball.GetSystemPage().GetSystemPage()).Net());
    }
};

TEST_F(PloverNetTest, AddressesAreCheckedThenAskedAboutWithThePloversQuestions)
{
    Net& page = OpenNet();
    EXPECT_EQ(page.Address().Text(), "192.168.1.20");
    const struct {
        const char* name;
        int32_t field;
        const char* text;
        const char* answer;   // the first question, or the refusal
        uint32_t written;
    } cases[] = {
        {"blanks are dropped", Net::ID_ADDRESS, " 192. 168.1.21",
         "New IP address: 192.168.1.21\nDo you wish to set this IP address?", 0xC0A80115},
        {"three numbers", Net::ID_ADDRESS, "192.168.1", "Invalid IP address", 0},
        {"a letter", Net::ID_ADDRESS, "192.168.1.x", "Invalid IP address", 0},
        {"loopback", Net::ID_ADDRESS, "127.0.0.1", "Invalid IP address", 0},
        {"first number 0", Net::ID_ADDRESS, "0.1.2.3", "Invalid IP address", 0},
        {"first number 223", Net::ID_ADDRESS, "223.1.1.1", "Invalid IP address", 0},
        {"last number 255", Net::ID_ADDRESS, "10.0.0.255", "Invalid IP address", 0},
        {"second number 255", Net::ID_ADDRESS, "126.255.254.254", "Invalid IP address", 0},
        {"the highest address", Net::ID_ADDRESS, "222.254.254.254",
         "New IP address: 222.254.254.254\nDo you wish to set this IP address?", 0xDEFEFEFE},
        {"address 0.0.0.0", Net::ID_ADDRESS, "0.0.0.0", "Invalid IP address", 0},
        {"no gateway", Net::ID_GATEWAY, "0.0.0.0", "New Gateway address: 0.0.0.0\nDo you wish to set this gateway?", 0},
        {"mask /24", Net::ID_MASK, "255.255.255.0", "New subnet mask: 255.255.255.0\nDo you wish to set this subnet mask?",
         0xFFFFFF00},
        {"mask /23", Net::ID_MASK, "255.255.254.0", "New subnet mask: 255.255.254.0\nDo you wish to set this subnet mask?",
         0xFFFFFE00},
        {"mask /31", Net::ID_MASK, "255.255.255.254",
         "New subnet mask: 255.255.255.254\nDo you wish to set this subnet mask?", 0xFFFFFFFE},
        {"mask all ones", Net::ID_MASK, "255.255.255.255", "Invalid subnet mask", 0},
        {"mask all zeros", Net::ID_MASK, "0.0.0.0", "Invalid subnet mask", 0},
        {"mask with a hole", Net::ID_MASK, "255.0.255.0", "Invalid subnet mask", 0},
        {"mask 253", Net::ID_MASK, "255.255.253.0", "Invalid subnet mask", 0},
    };
    // The order must be address, mask, gateway, because the question is picked below by the
    // field's id minus ID_ADDRESS.
    const char* const restart[] = {
        "The Plover has to be restarted\nto make the new IP address active.\n\nDo you wish to reboot the\nPlover now?",
        "The Plover has to be restarted\nto make the new subnet mask active.\n\nDo you wish to reboot the\nPlover now?",
        "The Plover has to be restarted\nto make the new gateway active.\n\nDo you wish to reboot the\nPlover now?",
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball.writes.clear();
        EditTextBall& field = c.field == Net::ID_ADDRESS ? page.Address() : c.field == Net::ID_MASK ? page.Mask()
                                                                                                     : page.Gateway();
        Enter(page, field, c.text);
        ASSERT_NE(page.Dialog().GetParent(), nullptr);
        EXPECT_EQ(DialogText(page.Dialog()), c.answer);
        // The expected text itself tells a refusal from a question. A written value of 0 can't,
        // since the empty gateway is accepted and writes 0.
        const bool refused = std::string(c.answer).rfind("Invalid", 0) == 0;
        if (refused) {
            Press(page, DialogBall::ID_OK);
            EXPECT_TRUE(WritesTo({595, 596, 597}).empty());
            continue;
        }
        Press(page, DialogBall::ID_YES);
        const int32_t param = c.field == Net::ID_ADDRESS ? 595 : c.field == Net::ID_MASK ? 596 : 597;
        // The three words are checked together, so a value that went to a neighbouring setting
        // fails. The cast turns a value such as 0xDEFEFEFE into the signed form in which writes
        // are recorded.
        EXPECT_EQ(WritesTo({595, 596, 597}), (std::vector<W>{{0, 1, param, int32_t(c.written)}}));
        // Yes does not close the matter: the same dialog now asks about the restart.
        EXPECT_EQ(DialogText(page.Dialog()), restart[c.field - Net::ID_ADDRESS]);
        Press(page, DialogBall::ID_NO);
        // Declining the restart leaves the reboot word alone, while the new setting has already
        // been written.
        EXPECT_TRUE(WritesTo({2002}).empty());
        EXPECT_EQ(page.Pending(), 0);
    }
}

TEST_F(PloverNetTest, TheRebootWritesAndWaitsAndTheNameGoesToItsWords)
{
    Net& page = OpenNet();
    page.RebootButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(DialogText(page.Dialog()), "Reboot device?");
    // Pending holds the id of the question that waits for an answer, and goes back to 0 once it is
    // answered.
    EXPECT_EQ(page.Pending(), Net::ID_REBOOT);
    Press(page, DialogBall::ID_YES);
    EXPECT_EQ(WritesTo({2002}), (std::vector<W>{{0, 1, 2002, 1}}));
    EXPECT_EQ(page.Pending(), 0);

    Enter(page, page.Name(), "Studio B_Plover_1");
    // The name has 17 characters and needs more than four words of the eight from 612 to 619, at
    // four characters a word.
    EXPECT_EQ(ball.GetParamString(0, 1, 612, 619), "Studio B_Plover_1");
    EXPECT_EQ(ball.GetDeviceName(), "Studio B_Plover_1");
}

// ---- Labels ------------------------------------------------------------------------------------

class PloverLabelsTest : public PloverPageTest {
protected:
    Labels& OpenLabels(int32_t channels)
    {
        // Board 1 is used for both counts, as 16 channels are run by the AES board alone.
        return avocettest::ShowLabels(avocettest::ShowTab(OpenSystem(1, channels).Setup()).Labels(), channels);
    }
    // The qualified name is needed: a plain Press would find the fixture's own function first.
    static void Step(Labels& page, int32_t id) { avocettest::Press(page, id); }
    // A press `below` pixels under the top of list `column`, in page coordinates.
    static void PressList(Labels& page, int32_t column, int32_t below)
    {
        const UiRect list = page.List(column).GetRect();
        page.OnLButtonDown(0, list.left + 40, list.top + below);
    }
};

TEST_F(PloverLabelsTest, LabelIdsAndTheStoredLabelOfTheSameChannel)
{
    // A label takes four words, in blocks of eight labels: inputs 1 to 8 from 620, outputs 1 to 8
    // from 652, inputs 9 to 16 from 684, outputs 9 to 16 from 716. Channel 15 of the outputs is
    // thus 716 + 4 * 7 = 744.
    const struct { int32_t column, channel, first; } ids[] = {
        {0, 0, 620}, {0, 7, 648}, {1, 0, 652}, {1, 7, 680}, {0, 8, 684}, {0, 15, 712}, {1, 8, 716}, {1, 15, 744},
    };
    for (const auto& c : ids)
        EXPECT_EQ(Labels::AdjustLabelParamId(c.column, c.channel), c.first) << c.column << "/" << c.channel;

    for (int32_t channels : {8, 16}) {
        SCOPED_TRACE(channels);
        Labels& page = OpenLabels(channels);
        // Output 2 named once: the unit clears it, the page still shows the name it read.
        System(656, 0x3274754F);   // "Out2", the first character lowest
        // Label 9, counted from 0 at four words each, starts at 620 + 4 * 9 = 656, which is output
        // 2. It has to be read before the word is cleared, or there would be no name left to keep.
        ball.ReadChannelLabel(9);
        System(656, 0);
        EXPECT_EQ(page.RowText(1, 1), "Out2");
        // The same row in the other column: a kept name must not spill over to the input of that
        // number.
        EXPECT_EQ(page.RowText(0, 1), "") << "input 2 has none";
        if (channels == 16)
            EXPECT_EQ(page.RowText(0, 9), "") << "input 10 is another channel";
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(PloverLabelsTest, StepsAndPressesStayInTheLists)
{
    for (int32_t channels : {8, 16}) {
        SCOPED_TRACE(channels);
        Labels& page = OpenLabels(channels);
        // The rows start 4 pixels below the list's top, and the last one must still fit inside the
        // list.
        EXPECT_EQ(page.RowHeight() * channels + 4 <= page.List(0).Height(), true);
        const int32_t last = channels - 1;
        // The two lists act as one chain, inputs first: a step past the last input lands on output
        // 1, and the steps stop at both ends instead of wrapping.
        const struct { const char* name; int32_t column, row, step, toColumn, toRow; } steps[] = {
            {"previous on input 1", 0, 0, Labels::ID_UP, 0, 0},
            {"next on the last input", 0, last, Labels::ID_DOWN, 1, 0},
            {"previous on output 1", 1, 0, Labels::ID_UP, 0, last},
            {"next on the last output", 1, last, Labels::ID_DOWN, 1, last},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            // Lands just inside the wanted row: row 0 is pressed 5 pixels below the top, row 1 one
            // row height further down.
            PressList(page, s.column, 4 + s.row * page.RowHeight() + 1);
            // The step is only worth judging from the right start, so a press that missed ends the
            // test here.
            ASSERT_EQ(page.SelectedColumn(), s.column);
            ASSERT_EQ(page.SelectedRow(), s.row);
            Step(page, s.step);
            EXPECT_EQ(page.SelectedColumn(), s.toColumn);
            EXPECT_EQ(page.SelectedRow(), s.toRow);
        }
        // This point lies above the first row, which begins at 4, and must count as row 0 and not
        // as a row before it.
        PressList(page, 1, 3);
        EXPECT_EQ(page.SelectedRow(), 0) << "3 pixels below the top";
        // The selection stands in the other column at this point, so the press has to move both
        // column and row.
        PressList(page, 0, page.List(0).Height() - 2);
        EXPECT_EQ(page.SelectedColumn(), 0);
        EXPECT_EQ(page.SelectedRow(), last) << "below the last row";
        ball.ShowPage(PloverBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(PloverLabelsTest, OutputNineIsWrittenAfterTheFirstThirtyTwoLabels)
{
    Labels& page = OpenLabels(16);
    // Rows count from 0, so row 8 is output 9, the first label of the last block.
    PressList(page, 1, 4 + 8 * page.RowHeight() + 1);
    ASSERT_EQ(page.SelectedRow(), 8);
    EXPECT_EQ(page.Field().Label(), "Output 9 label");
    page.Field().SetText("Out Nine");
    // Setting the text from code is not an edit, so the page is told that one has ended; that is
    // when it stores the label.
    page.Notify(NOTIFY_EDIT_DONE, &page.Field(), 0);
    EXPECT_EQ(ball.GetParamString(0, 1, 716, 719), "Out Nine");
    // Words 684 to 687 belong to the same row of the input list, where a mix-up of the columns
    // would put the text.
    EXPECT_EQ(ball.GetParamString(0, 1, 684, 687), "") << "input 9 stays";
}

// The Plover's tabs: every face in the face colour; the I/O, remote and setup containers outlined
// in the inset colour; the update folder in the accent colour.
TEST_F(PloverPageTest, TheTabsAndTheUpdateFolderTakeTheirColours)
{
    PloverSystemPage::SystemPage& system = OpenSystem(0);
    ASSERT_NE(system.IO(), nullptr);
    ASSERT_NE(system.Remote(), nullptr);
    // The pages have different types, so the table holds them by their common base, which is
    // enough to reach the tab.
    const struct { const char* name; FlipPageBall* page; int32_t outline; } cases[] = {
        {"Frame", &ball.GetSystemPage(), COLOR_BACKGROUND},
        {"System", &system, COLOR_BACKGROUND},
        {"I/O", system.IO(), COLOR_INSET},
        {"Remote", system.Remote(), COLOR_INSET},
        {"Setup", &system.Setup(), COLOR_INSET},
        {"Update", &system.Setup().Update(), COLOR_BACKGROUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The face colour and the outline are separate settings of a tab, so both are checked for
        // each page.
        EXPECT_EQ(c.page->Tab().ColorIndex(), COLOR_FACE);
        EXPECT_EQ(c.page->Tab().GetTabColorIndex(), c.outline);
    }
    EXPECT_EQ(system.Setup().Update().Folder().ColorIndex(), COLOR_ACCENT);
    EXPECT_EQ(system.Setup().Labels().Grid().SelectedColor(), COLOR_TEXT);
    EXPECT_EQ(system.Setup().Labels().Grid().OtherColor(), COLOR_FACE_TEXT);
}

}  // namespace PloverSystemPageTestLocal
