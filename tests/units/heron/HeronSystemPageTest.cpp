// The Heron's "Frame" page: the lazily made pages, the tab colours up the tree, the status lamps
// and the I/O board pages' controls, which write only on the operator's actions.
#include "units/heron/HeronSystemPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/DialogBall.h"

#include <gtest/gtest.h>

namespace HeronSystemPageTestLocal {

using herontest::HeronPageTest;
using W = herontest::RecordingHeron::Write;
using Tone = AvocetTabbedPage::Tone;
using Board = HeronSystemPage::BoardPage;

// Opens the Heron's system page on a device ball that records its writes, and checks tones, lamps,
// layouts and those writes. Tests set the unit's words with System(), open pages through
// OpenSystem or OpenBoard, which activate the tabs as an operator would, and call Distribute()
// before judging the reaction to a later change. Answer() plays a press in the question dialog.
// Writes add up in one list, so tests that look at a single action clear it first.
class HeronSystemTest : public HeronPageTest {
protected:
    // The unit reported its board; the "Frame" page and its "System" page are shown.
    HeronSystemPage::SystemPage& OpenSystem(int32_t board, int32_t channels = 8)
    {
        ball.GetSystemGroup().AddIOParams(board);
        System(HeronBall::BOARD, board);
        // Sixteen channels are asked for by a word above NEWER_SOFTWARE; 0 leaves the unit at 8.
        System(2004, channels == 16 ? HeronBall::NEWER_SOFTWARE + 1 : 0);
        ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        HeronSystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(system.IsVisible());
        return system;
    }
    Board& OpenBoard(int32_t board, int32_t channels = 8)
    {
        // The I/O page is made when the system page is first shown, so that page has to be opened
        // before IO() is used.
        HeronSystemPage::SystemPage& system = OpenSystem(board, channels);
        HeronSystemPage::IOPage* io = system.IO();
        EXPECT_NE(io, nullptr);
        io->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(io->Board()->IsVisible());
        return *io->Board();
    }
    static Tone ToneOf(FlipPageBall* page) { return AvocetTabbedPage::ToneOf(page); }
    // Sends a button that carries nothing but the id, so the page must tell the answers apart by
    // id. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void Answer(Board& page, int32_t id)
    {
        ASSERT_TRUE(page.Dialog().GetParent() != nullptr) << "the question is shown";
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }
};

TEST_F(HeronSystemTest, PagesAreMadeOnTheirFirstShowOnly)
{
    EXPECT_EQ(ball.GetSystemPage().GetRoutingPage(), nullptr);
    EXPECT_EQ(ball.GetSystemPage().GetSystemPage().IO(), nullptr);
    HeronSystemPage::SystemPage& system = OpenSystem(0);
    ASSERT_NE(ball.GetSystemPage().GetRoutingPage(), nullptr);
    HeronSystemPage::IOPage* io = system.IO();
    ASSERT_NE(io, nullptr);
    EXPECT_NE(io->Board(), nullptr);
    EXPECT_EQ(io->GetBuiltBoard(), 0);
    // Away and back twice: the same pages.
    for (int i = 0; i < 2; ++i) {
        ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        system.Status().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    }
    // The same pointer after two rounds away and back shows that the page was kept.
    EXPECT_EQ(system.IO(), io);
    EXPECT_TRUE(ball.writes.empty()) << "showing pages writes nothing";
}

TEST_F(HeronSystemTest, TabColoursTravelUpTheTree)
{
    HeronSystemPage::SystemPage& system = OpenSystem(1);
    HeronSystemPage::IOPage* io = system.IO();
    ASSERT_NE(io, nullptr);
    // Starts from good values, so that only the steps below can colour a tab.
    System(2025, 3);
    System(2078, 2);
    for (int32_t id : {2026, 2027, 2028})
        System(id, 1);
    Distribute();
    system.Status().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    // Each step changes one word and the others keep their values. The bypass set in the fourth
    // step stays on until "bypass off", which is why the tabs return to amber, not plain, when the
    // supply is back. The system tab shows the worse of its two children: red status and amber I/O
    // give red.
    const struct { const char* name; int32_t id, value; Tone status, io, system; } steps[] = {
        {"all good", 2026, 1, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN},
        {"a sync warning", 2026, 2, Tone::TONE_AMBER, Tone::TONE_PLAIN, Tone::TONE_AMBER},
        {"sync back", 2026, 1, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN},
        {"the relay bypass: status and I/O amber", 59, 1, Tone::TONE_AMBER, Tone::TONE_AMBER, Tone::TONE_AMBER},
        {"power warning set to error", 26, 2, Tone::TONE_AMBER, Tone::TONE_AMBER, Tone::TONE_AMBER},
        {"a supply fails: red beats the amber I/O tab", 2025, 2, Tone::TONE_RED, Tone::TONE_AMBER, Tone::TONE_RED},
        {"the supply is back: amber again", 2025, 3, Tone::TONE_AMBER, Tone::TONE_AMBER, Tone::TONE_AMBER},
        {"bypass off", 59, 0, Tone::TONE_PLAIN, Tone::TONE_PLAIN, Tone::TONE_PLAIN},
        {"no lock", 2078, 1, Tone::TONE_RED, Tone::TONE_PLAIN, Tone::TONE_RED},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        System(s.id, s.value);
        Distribute();
        EXPECT_EQ(ToneOf(&system.Status()), s.status);
        EXPECT_EQ(ToneOf(io), s.io);
        EXPECT_EQ(ToneOf(&system), s.system);
    }
}

TEST_F(HeronSystemTest, ShowingTheBoardPagesWritesNothing)
{
    // In each row the bypass, word 59, is set while the option or the advanced mode needed to show
    // its button is off. The page must not clear it on the unit, and must still report it: the
    // button is hidden but selected, and the tab is amber.
    const struct { const char* name; int32_t board, bypass, option, advanced; } cases[] = {
        {"SDI: bypass set on the unit, advanced off", 0, 1, 1, 0},
        {"SDI: bypass set, option off", 0, 1, 0, 1},
        {"AES: bypass set, advanced off", 1, 1, 1, 0},
        {"AES: bypass set, option off", 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(59, c.bypass);
        System(60, c.option);
        // The advanced switch is word 65 on an AES board and 67 on SDI.
        System(c.board == 1 ? 65 : 67, c.advanced);
        Board& page = OpenBoard(c.board);
        ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        EXPECT_TRUE(ball.writes.empty());
        EXPECT_EQ(ball.GetParamValue(0, 1, 59), c.bypass);
        EXPECT_FALSE(page.BypassButton().IsVisible());
        EXPECT_TRUE(page.BypassButton().IsSelected());
        EXPECT_EQ(ToneOf(&page), Tone::TONE_AMBER) << "the bypass still shows";
    }
}

TEST_F(HeronSystemTest, TurningAdvancedOffAsksThenResets)
{
    // Lists the writes in the order they must be made: the switch, then the bypass off, and on AES
    // also word 64 back to 1.
    const struct { const char* name; int32_t board; std::vector<W> writes; } cases[] = {
        {"AES", 1, {{0, 1, 65, 0}, {0, 1, 59, 0}, {0, 1, 64, 1}}},
        {"SDI", 0, {{0, 1, 67, 0}, {0, 1, 59, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t advanced = c.board == 1 ? 65 : 67;
        System(advanced, 1);
        System(60, 1);
        System(59, 1);
        // Words 59 and 64 start at values other than those the reset writes, so each reset is a
        // real change.
        System(64, 0);
        Board& page = OpenBoard(c.board);
        EXPECT_TRUE(page.AdvancedButton().IsSelected());
        EXPECT_TRUE(page.BypassButton().IsVisible());
        ball.writes.clear();
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(ball.writes.empty()) << "only asked";
        // No leaves the switch on, so the second press has to ask again.
        Answer(page, DialogBall::ID_NO);
        EXPECT_TRUE(ball.writes.empty());
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        Answer(page, DialogBall::ID_YES);
        std::vector<W> written;
        // Writes to other words are left out; these ids are compared in the order written.
        for (const W& w : ball.writes)
            if (w.id == 59 || w.id == 64 || w.id == advanced)
                written.push_back(w);
        EXPECT_EQ(written, c.writes);
        EXPECT_EQ(page.Dialog().GetParent(), nullptr);
        EXPECT_FALSE(page.AdvancedButton().IsSelected());
        EXPECT_FALSE(page.BypassButton().IsVisible());
        for (ParamField* field : page.AdvancedFields())
            EXPECT_TRUE(field->IsDisabled());
        // Back on without a question.
        ball.writes.clear();
        page.AdvancedButton().SendNotify(NOTIFY_ACTIVATED, 0);
        ASSERT_EQ(ball.writes.size(), 1u);
        EXPECT_EQ(ball.writes[0], (W{0, 1, advanced, 1}));
        EXPECT_TRUE(page.AdvancedButton().IsSelected());
        ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(HeronSystemTest, TheBypassOptionOffEndsTheRelayBypass)
{
    // Advanced mode and the option must both be on, or the bypass button would be hidden.
    System(65, 1);
    System(60, 1);
    Board& page = OpenBoard(1);
    ball.writes.clear();
    page.BypassButton().SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_EQ(ball.writes.size(), 1u);
    EXPECT_EQ(ball.writes[0], (W{0, 1, 59, 1}));
    EXPECT_TRUE(page.BypassButton().IsSelected());
    ball.writes.clear();
    // Here the option goes off by a new word value, not by a press. The page itself then writes 59
    // to 0, as its button is hidden and could no longer end the bypass.
    System(60, 0);
    Distribute();
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 59, 0}}));
    EXPECT_FALSE(page.BypassButton().IsVisible());
    EXPECT_EQ(ToneOf(&page), Tone::TONE_PLAIN);
}

TEST_F(HeronSystemTest, BoardLayoutsFollowWord58AndTheChannels)
{
    // The option field is missing where 58 is 2 or 3, and the bypass button then sits further
    // left: on AES at 10 instead of 150. Sixteen channels double the group lamps and the dither
    // fields from 4 to 8.
    const struct { const char* name; int32_t board, channels, word58; bool option; int32_t bypassX, lamps, dither; } cases[] = {
        {"SDI with the option", 0, 8, 0, true, 255, 4, 4},
        {"SDI without", 0, 8, 2, false, 125, 4, 4},
        {"AES 8 with the option", 1, 8, 1, true, 150, 4, 4},
        {"AES 8 without", 1, 8, 3, false, 10, 4, 4},
        {"AES 16", 1, 16, 0, true, 150, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(58, c.word58);
        ball.GetSystemPage().GetSystemPage().RebuildIOPage();   // 58 is read as the page is made
        Board& page = OpenBoard(c.board, c.channels);
        EXPECT_EQ(page.OptionField() != nullptr, c.option);
        EXPECT_EQ(page.BypassButton().GetRect().left + 4, c.bypassX) << "its face";
        EXPECT_EQ(page.GroupLampCount(), c.lamps);
        int32_t fields = 0;
        HeronSystemPage::IOPage* io = ball.GetSystemPage().GetSystemPage().IO();
        // Walks the tree with its own stack and counts ParamFields at whatever depth they sit; the
        // cast gives null for other balls.
        std::vector<UiBall*> stack = {io->Dither()};
        while (!stack.empty()) {
            UiBall* b = stack.back();
            stack.pop_back();
            fields += dynamic_cast<ParamField*>(b) ? 1 : 0;
            for (size_t i = 0; i < b->GetChildCount(); ++i)
                stack.push_back(b->GetChild(i));
        }
        EXPECT_EQ(fields, c.dither);
        ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
    }
}

TEST_F(HeronSystemTest, TheInputLampFollowsTheBoard)
{
    // Lock value 3 shows green on SDI but red on AES. With lock value 2, the internal clock, word
    // 61 at 1, makes the AES lamp amber.
    const struct { const char* name; int32_t board, lock, clock; UiColor lamp; } cases[] = {
        {"SDI freewheel", 0, 3, 0, AvocetStatusLamps::GREEN},
        {"AES freewheel", 1, 3, 0, AvocetStatusLamps::RED},
        {"AES on its internal clock", 1, 2, 1, AvocetStatusLamps::AMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(2078, c.lock);
        System(61, c.clock);
        Board& page = OpenBoard(c.board);
        ASSERT_NE(page.InputLamp(), nullptr);
        EXPECT_EQ(page.InputLamp()->m_indicatorColor, c.lamp);
        ball.ShowPage(HeronBall::LIBRARY_PAGE_ID);
    }
}

}  // namespace HeronSystemPageTestLocal

namespace HeronSystemPageTestLocal {

TEST_F(HeronSystemTest, ABoardChangeRebuildsTheIOPageAtTheSameChannelCount)
{
    HeronSystemPage::SystemPage& system = OpenSystem(0);
    HeronSystemPage::IOPage* sdi = system.IO();
    ASSERT_NE(sdi, nullptr);
    EXPECT_EQ(sdi->Board()->GetBoard(), AvocetIoControls::BOARD_SDI);
    // An AES board with older software keeps 8 channels.
    ball.GetSystemGroup().AddIOParams(1);
    System(HeronBall::BOARD, 1);
    ball.GetSystemPage().ApplyConfiguration();
    // The channel count stays at 8, so the board alone has to cause the rebuild.
    EXPECT_EQ(ball.GetChannelCount(), 8);
    ASSERT_NE(system.IO(), nullptr);
    // Asks the page which board it was built for rather than comparing it with the old pointer,
    // since a new object may get a freed address.
    EXPECT_EQ(system.IO()->GetBuiltBoard(), 1);
    EXPECT_EQ(system.IO()->Board()->GetBoard(), AvocetIoControls::BOARD_AES);
    // The same unit again: nothing is made anew.
    HeronSystemPage::IOPage* aes = system.IO();
    HeronRoutingPage* routing = ball.GetSystemPage().GetRoutingPage();
    ball.GetSystemPage().ApplyConfiguration();
    // Applying an unchanged configuration must keep both pages, so pointers to them stay valid.
    EXPECT_EQ(system.IO(), aes);
    EXPECT_EQ(ball.GetSystemPage().GetRoutingPage(), routing);
}

}  // namespace HeronSystemPageTestLocal

namespace HeronSystemPageTestLocal {

TEST_F(HeronSystemTest, TheFrameIdentificationFieldFollowsTheUnitAtTheFirstShow)
{
    // Set before the page is first shown, because the field's presence is decided when the page is
    // made.
    System(HeronSystemPage::P_FEATURES, 4);
    HeronSystemPage::SystemPage& system = OpenSystem(0);
    int32_t found = 0;
    std::vector<UiBall*> stack = {&system.Status()};
    while (!stack.empty()) {
        UiBall* b = stack.back();
        stack.pop_back();
        // GetParam() is tested before the id is read, so a field without a parameter is passed
        // over.
        if (auto* field = dynamic_cast<ParamField*>(b); field && field->GetParam() && field->GetParam()->GetId() == 2053)
            ++found;
        for (size_t i = 0; i < b->GetChildCount(); ++i)
            stack.push_back(b->GetChild(i));
    }
    EXPECT_EQ(found, 1) << "reported before the page was first shown, after the device ball was made";
}

}  // namespace HeronSystemPageTestLocal
