// The Heron's remote pages: the controls that follow the board and the GPI functions, and the
// calibration cover that copies a GPI voltage into a threshold.
#include "units/heron/HeronSystemPage.h"

#include "device/pages/PageBuilder.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

namespace HeronRemotePageTestLocal {

using herontest::HeronPageTest;
using W = herontest::RecordingHeron::Write;
using Remote = HeronSystemPage::RemotePage;
using Cal = Remote::CalPage;

// Opens the remote page for a given board and offers short checks on controls by id. Set passes a
// value on to the pages at once, so a check can follow it directly.
class HeronRemoteTest : public HeronPageTest {
protected:
    // The unit reported its board; the remote page is shown.
    Remote& OpenRemote(int32_t board)
    {
        // The board's rows and the board value are in place before the page is shown, because the
        // remote page is built for one board.
        ball.GetSystemGroup().AddIOParams(board);
        System(HeronBall::BOARD, board);
        Distribute();
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        HeronSystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Remote* remote = system.Remote();
        // ASSERT_NE returns without a value and cannot be used in a function that returns a
        // reference, so this is an EXPECT.
        EXPECT_NE(remote, nullptr);
        remote->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(remote->Master().IsVisible());
        return *remote;
    }
    void Set(int32_t id, int32_t value)
    {
        System(id, value);
        Distribute();
    }
    static bool Shown(UiBall* page, int32_t id)
    {
        // A control that was never made counts as not shown, so a false result covers both a
        // hidden control and a missing one. Enabled and Active treat a missing control the same
        // way.
        UiBall* ball = FindPlace(page, id);
        return ball && ball->IsVisible();
    }
    static bool Enabled(UiBall* page, int32_t id)
    {
        UiBall* ball = FindPlace(page, id);
        return ball && ball->IsEnabled();
    }
    static bool Active(UiBall* page, int32_t id)
    {
        // Inactive is a state of buttons only, apart from enabled, hence the cast; a control of
        // another type gives false.
        auto* button = dynamic_cast<ButtonBall*>(FindPlace(page, id));
        return button && !button->IsInactive();
    }
    static void Press(UiBall& page, int32_t id)
    {
        // A throwaway button with the wanted id stands in for the real one. The page gets the same
        // notification whether its own button is visible, covered or absent.
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }
};

TEST_F(HeronRemoteTest, MasterPageFollowsTheBoardAndTheSdiSwitch)
{
    Remote& aes = OpenRemote(1);
    EXPECT_FALSE(aes.Sdi().Tab().IsVisible());
    EXPECT_FALSE(Shown(&aes.Master(), Remote::ID_SDI_ENABLE));
    EXPECT_FALSE(Shown(&aes.Master(), Remote::ID_SDI_PROCESSING));
    EXPECT_TRUE(Shown(&aes.Master(), Remote::ID_PROCESSING));
    Set(37, 1);   // an AES board has no metadata whatever the switch says
    EXPECT_TRUE(Shown(&aes.Master(), Remote::ID_PROCESSING));
    EXPECT_FALSE(Shown(&aes.Master(), Remote::ID_SDI_PROCESSING));
}

TEST_F(HeronRemoteTest, MasterPageOnAnSdiBoard)
{
    Remote& sdi = OpenRemote(0);
    EXPECT_TRUE(sdi.Sdi().Tab().IsVisible());
    EXPECT_TRUE(Shown(&sdi.Master(), Remote::ID_SDI_ENABLE));
    EXPECT_TRUE(Shown(&sdi.Master(), Remote::ID_PROCESSING));
    EXPECT_FALSE(Shown(&sdi.Master(), Remote::ID_SDI_PROCESSING));
    // Parameter 37 swaps the two processing controls: exactly one of them is visible before and
    // after the change.
    Set(37, 1);
    EXPECT_FALSE(Shown(&sdi.Master(), Remote::ID_PROCESSING));
    EXPECT_TRUE(Shown(&sdi.Master(), Remote::ID_SDI_PROCESSING));
    // GPI 1 in a dual mode takes GPI 2's switch only while GPI 1 is on.
    Set(12, 6);
    // Function 6 is a dual mode, but with 32 still 0 GPI 1 is off and GPI 2 keeps its switch.
    EXPECT_TRUE(Active(&sdi.Master(), Remote::ID_PROCESSING_ENABLE));
    Set(32, 1);
    EXPECT_FALSE(Active(&sdi.Master(), Remote::ID_PROCESSING_ENABLE));
}

TEST_F(HeronRemoteTest, ABoardChangeMakesThePageAgainForTheNewBoard)
{
    Remote* sdi = &OpenRemote(0);
    EXPECT_TRUE(sdi->Sdi().Tab().IsVisible());
    ball.GetSystemGroup().AddIOParams(1);
    System(HeronBall::BOARD, 1);
    ball.GetSystemPage().ApplyConfiguration();   // as a new reading of the unit does
    // The page is asked for again, because a board change replaces it and the first pointer must
    // not be used any more.
    Remote* aes = ball.GetSystemPage().GetSystemPage().Remote();
    ASSERT_NE(aes, nullptr);
    EXPECT_EQ(aes->GetBuiltBoard(), 1);
    EXPECT_FALSE(aes->Sdi().Tab().IsVisible());
    EXPECT_TRUE(aes->IsVisible());   // still the page shown
    EXPECT_FALSE(Shown(&aes->Master(), Remote::ID_SDI_PROCESSING));
    ball.GetSystemPage().ApplyConfiguration();
    EXPECT_EQ(ball.GetSystemPage().GetSystemPage().Remote(), aes);   // the same board keeps the page
}

TEST_F(HeronRemoteTest, GpiColumnsFollowTheFunctions)
{
    Remote& remote = OpenRemote(0);
    remote.Gpi().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    Remote::GPIPage& gpi = remote.Gpi();
    ASSERT_TRUE(gpi.IsVisible());
    // The bank needs a GPI 1 function, and an engine field needs a function on its own GPI. GPI
    // 2's fields also need GPI 1 not to be in a switched-on dual mode. With 6 and 1, GPI 2 loses
    // its function, engine and switch though its function is 2; with 6 and 0 it has them back.
    // Function 5 is the last single mode and 6 the first dual one.
    const struct {
        const char* name;
        int32_t function1, enable1, function2, function3;
        bool bank, function2On, engine2On, enable2On, engine3On;
    } cases[] = {
        {"all off", 0, 0, 0, 0, false, true, false, true, false},
        {"scene recall, GPI 2 and 3 working", 1, 1, 2, 1, true, true, true, true, true},
        {"dual mode switched on takes GPI 2", 6, 1, 2, 0, true, false, false, false, false},
        {"dual mode switched off frees GPI 2", 6, 0, 2, 0, true, true, true, true, false},
        {"the highest single mode leaves GPI 2", 5, 1, 0, 0, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(12, c.function1);
        Set(32, c.enable1);
        Set(13, c.function2);
        Set(14, c.function3);
        EXPECT_EQ(Enabled(&gpi, Remote::ID_SCENE_BANK), c.bank);
        EXPECT_EQ(Enabled(&gpi, Remote::ID_GPI2_FUNCTION), c.function2On);
        EXPECT_EQ(Enabled(&gpi, Remote::ID_GPI2_ENGINE), c.engine2On);
        EXPECT_EQ(Active(&gpi, Remote::ID_PROCESSING_ENABLE), c.enable2On);
        EXPECT_EQ(Enabled(&gpi, Remote::ID_GPI3_ENGINE), c.engine3On);
    }
}

TEST_F(HeronRemoteTest, CalibrationCopiesTheChosenVoltageUnchanged)
{
    Remote& remote = OpenRemote(0);
    remote.Cal().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    Cal& cal = remote.Cal();
    EXPECT_FALSE(cal.IsCovered());
    // Each GPI gets its own voltage, 1000 to 1003, so a copy from the wrong one would show in the
    // written value.
    for (int32_t n = 0; n < 4; ++n)
        Set(2034 + n, 1000 + n);
    Set(2036, 4321);   // above the thresholds' range: still copied as it is

    // The offset 2 picks the third GPI, whose voltage is 2036; only its row may appear on the
    // cover.
    Press(cal, Cal::ID_CALIBRATE + 2);
    ASSERT_TRUE(cal.IsCovered());
    for (int32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Shown(&cal.Cover(), Cal::ID_COVER_VOLTAGE + n), n == 2);
        EXPECT_EQ(Shown(&cal.Cover(), Cal::ID_COVER_HI + n), n == 2);
        EXPECT_EQ(Shown(&cal.Cover(), Cal::ID_COVER_LO + n), n == 2);
    }
    ball.writes.clear();
    Press(cal, Cal::ID_SET_HI);
    // The upper threshold ids start at 20, so the third GPI's is 22. Its lower one is 18.
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 22, 4321}}));
    // The voltage changes while the cover is open, and the second button must take the new
    // reading, not the one from when the cover opened.
    Set(2036, -7);
    Press(cal, Cal::ID_SET_LO);
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 22, 4321}, {0, 1, 18, -7}}));

    Press(cal, 1006);   // other buttons are swallowed
    EXPECT_TRUE(cal.IsCovered());
    Press(cal, Cal::ID_OK);
    EXPECT_FALSE(cal.IsCovered());
    // Neither the swallowed button nor OK may add a write to the two already made.
    EXPECT_EQ(ball.writes.size(), 2u);

    // Opening the cover for the first GPI has to switch the row and the target: the voltage 1000
    // now goes to id 20.
    Press(cal, Cal::ID_CALIBRATE);
    EXPECT_TRUE(Shown(&cal.Cover(), Cal::ID_COVER_HI));
    EXPECT_FALSE(Shown(&cal.Cover(), Cal::ID_COVER_HI + 2));
    Press(cal, Cal::ID_SET_HI);
    EXPECT_EQ(ball.writes.back(), (W{0, 1, 20, 1000}));
}

}  // namespace HeronRemotePageTestLocal
