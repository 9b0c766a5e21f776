// The Ibis's network page: its words 604..606, 621..628 and 10002 behind the Plover's fields, the
// restart questions naming the Ibis, "No" unlatching the reboot button at once, and the reboot
// moving the link to the address in 604.
#include "units/ibis/IbisSetupPage.h"

#include "comm/net/HvcomHvMsg.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "tests/support/DialogText.h"
#include "ui/UiNotify.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace IbisNetPageTestLocal {

using RecordingIbis = avocettest::RecordingUnitBall<IbisBall>;
using W = RecordingIbis::Write;
using Net = IbisSetupPage::NetPage;

constexpr uint32_t HOME = 0x0A4D0002;   // 10.77.0.2, where the link reaches the unit

class IbisNetTest : public unitversion::VersionPageFixture<RecordingIbis> {
protected:
    IbisNetTest() : VersionPageFixture("0001_Ibis_1", "") {}
    // A word as the link files the unit's reply, spread at once as the next tick would.
    void Set(int32_t id, int32_t value)
    {
        System(id, value);
        ball.DistributeChangedParams();
    }
    // The unit's words as the link read them, the link's address, and the "Net" page shown.
    Net& Open()
    {
        HvcomHvMsg control(servicetest::Record(SERVICE_HVMSG, 1), HOME);
        ball.SetHvMsgServices(&control, nullptr, nullptr);
        Set(604, int32_t(HOME));
        Set(605, int32_t(0xFFFFFF00));
        Set(606, int32_t(0x0A4D0001));
        ball.ShowPage(IbisBall::SYSTEM_PAGE_ID);
        IbisSystemPage& frame = ball.GetFramePage();
        frame.ShowSubPage(&frame.GetSystemPage());
        IbisSetupPage& setup = frame.GetSystemPage().Setup();
        frame.GetSystemPage().ShowSubPage(&setup);
        setup.Net().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(setup.Net().IsVisible());
        return setup.Net();
    }
    static void Press(Net& page, int32_t id)
    {
        ASSERT_NE(page.Dialog().GetParent(), nullptr) << "a question is open for " << id;
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }
    static void Enter(Net& page, EditTextBall& field, const char* text)
    {
        field.SetText(text);
        page.Notify(NOTIFY_EDIT_DONE, &field, 0);
    }
    std::vector<W> WritesTo(std::initializer_list<int32_t> ids) const { return ball.WritesTo(ids); }
};

// Each field shows and writes its Ibis word, never the Plover's, and the restart question names
// the Ibis; the identifier goes to 621..628 and the reboot to 10002.
TEST_F(IbisNetTest, EachFieldOnItsIbisWord)
{
    Net& page = Open();
    IbisSetupPage& setup = ball.GetFramePage().GetSystemPage().Setup();
    EXPECT_EQ(page.Tab().GetId(), IbisSetupPage::ID_NET);
    EXPECT_EQ(page.Tab().GetRect().top - setup.Version().Tab().GetRect().top, 56) << "the second tab";
    EXPECT_EQ(setup.Update().Tab().GetRect().top - page.Tab().GetRect().top, 56) << "above the update's";
    const UiRect panel = page.Panel().GetRect();
    EXPECT_EQ(panel.left, 7);
    EXPECT_EQ(panel.top, 7);
    EXPECT_EQ(panel.right - panel.left, page.Width() - 7);
    EXPECT_EQ(panel.bottom - panel.top, page.Height() - 20);

    const struct {
        EditTextBall& field;
        const char* shown;
        const char* text;
        int32_t id;
        uint32_t written;
        const char* named;
    } cases[] = {
        {page.Address(), "10.77.0.2", "10.77.0.9", 604, 0x0A4D0009, "IP address"},
        {page.Mask(), "255.255.255.0", "255.255.0.0", 605, 0xFFFF0000, "subnet mask"},
        {page.Gateway(), "10.77.0.1", "10.77.0.254", 606, 0x0A4D00FE, "gateway"},
    };
    const std::initializer_list<int32_t> network = {595, 596, 597, 2002, 604, 605, 606, 10002};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        EXPECT_EQ(c.field.Text(), c.shown);
        ball.writes.clear();
        Enter(page, c.field, c.text);
        Press(page, DialogBall::ID_YES);
        EXPECT_EQ(WritesTo(network), (std::vector<W>{{0, 1, c.id, int32_t(c.written)}}));
        EXPECT_EQ(DialogText(page.Dialog()), std::string("The Ibis has to be restarted\nto make the new ") + c.named +
                                                 " active.\n\nDo you wish to reboot the\nIbis now?");
        Press(page, DialogBall::ID_NO);
        EXPECT_EQ(page.Pending(), 0);
        EXPECT_EQ(WritesTo(network).size(), 1u) << "no reboot";
    }

    ball.writes.clear();
    page.RebootButton().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(DialogText(page.Dialog()), "Reboot device?");
    Press(page, DialogBall::ID_YES);
    EXPECT_EQ(WritesTo(network), (std::vector<W>{{0, 1, 10002, 1}}));

    Enter(page, page.Name(), "Hall B_Ibis_1");
    EXPECT_EQ(ball.GetParamString(0, 1, 621, 628), "Hall B_Ibis_1");
    EXPECT_EQ(ball.GetParamString(0, 1, 612, 619), "");
    EXPECT_EQ(ball.GetDeviceName(), "Hall B_Ibis_1");
}

// "No" to "Reboot device?" shows the button unlatched at once, while 10002 still reads 1; the next
// change of 10002 latches it again.
TEST_F(IbisNetTest, NoUnlatchesTheRebootButtonAtOnce)
{
    Net& page = Open();
    Set(10002, 1);
    EXPECT_TRUE(page.RebootButton().IsSelected());
    page.RebootButton().SendNotify(NOTIFY_ACTIVATED, 0);
    Press(page, DialogBall::ID_NO);
    EXPECT_FALSE(page.RebootButton().IsSelected());
    EXPECT_EQ(page.Pending(), 0);
    EXPECT_EQ(page.Dialog().GetParent(), nullptr);
    EXPECT_EQ(ball.GetParamValue(0, 1, 10002), 1);

    Set(10002, 2);
    EXPECT_TRUE(page.RebootButton().IsSelected());
    Set(10002, 0);
    EXPECT_FALSE(page.RebootButton().IsSelected());
}

// A new gateway shows the reboot hint; the reboot clears it. A new address shows it until the
// reboot moves the link to the address now in 604.
TEST_F(IbisNetTest, TheRebootMovesTheLinkToTheAddressIn604)
{
    Net& page = Open();
    EXPECT_FALSE(page.RebootNote().IsVisible()) << "604 is the address the link uses";

    Enter(page, page.Gateway(), "10.77.0.254");
    Press(page, DialogBall::ID_YES);
    EXPECT_TRUE(page.RebootNote().IsVisible());
    Press(page, DialogBall::ID_YES);   // reboot now
    EXPECT_FALSE(page.SettingsChanged());
    page.UpdateTexts();
    EXPECT_FALSE(page.RebootNote().IsVisible());
    EXPECT_EQ(ball.GetControlIp(), HOME);

    Enter(page, page.Address(), "10.77.0.9");
    Press(page, DialogBall::ID_YES);
    EXPECT_TRUE(page.RebootNote().IsVisible()) << "604 is not yet the link's address";
    Press(page, DialogBall::ID_YES);
    EXPECT_EQ(ball.GetControlIp(), 0x0A4D0009u);
    page.UpdateTexts();
    EXPECT_FALSE(page.RebootNote().IsVisible());
}

}  // namespace IbisNetPageTestLocal
