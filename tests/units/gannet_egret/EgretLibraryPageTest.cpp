// The Egret's library on a simulated Egret: the Finch's whole-bank pages with the Egret's ids, a
// single "Bank" tab, the automatic-info setting switched by its own button on the Store page, and
// its bank files in "Egret Presets".
#include "units/gannet_egret/EgretLibraryPage.h"

#include "tests/support/WaitFor.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/UiNotify.h"
#include "units/gannet_egret/EgretBall.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace EgretLibraryPageTestLocal {

namespace {

using namespace sysexkit;

class EgretLibraryRoad : public SimUnitBallTest<EgretBall, EgretSyncTask> {
protected:
    // The base's SetUp runs first; Open then brings up the simulated unit, and the tests reach
    // both ends of the link through `ball` and `unit`.
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        Open("egret", EgretFamily::Record(), "Sim1_Egret_1", 0x5B0000);
    }
    // Brings one sub page to the front and has its buttons updated before the caller reads them.
    // It returns the page it was given, so a test can show and keep it in one line.
    SysExLibraryBasePage& Show(SysExLibraryBasePage& page)
    {
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&page);
        page.UpdateButtons();
        return page;
    }
    // For conditions on the pages: each poll first distributes the changed parameters, so that a
    // value come from the unit can reach the controls. A condition on the unit alone needs only
    // WaitFor.
    bool Until(const std::function<bool()>& condition)
    {
        return WaitFor([&] {
            ball->DistributeChangedParams();
            return condition();
        });
    }
};

TEST_F(EgretLibraryRoad, ThePagesCarryTheEgretsIdsAndASingleBankTab)
{
    SysExLibraryPage& library = ball->GetLibraryPage();
    const struct { const char* name; SysExLibraryBasePage& page; int32_t action; bool autoInfo; } cases[] = {
        {"recall", library.GetRecallPage(), 1002, false},
        {"store", library.GetStorePage(), 1003, true},
        {"delete", library.GetDeletePage(), 1004, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.page);
        EXPECT_EQ(c.page.GetActionButton().GetId(), c.action);
        EXPECT_EQ(c.page.GetSlider().GetId(), 1005);
        EXPECT_EQ(c.page.GetTypeButton(0).GetParent(), nullptr) << "no System/Engine strip";
        ParamButton& autoInfo = c.page.GetAutoInfoButton();
        // The button counts as offered only when it has a parent, is visible itself and lies on a
        // visible page. The parent is tested first, and only the store page may pass all three.
        EXPECT_EQ(autoInfo.GetParent() != nullptr && autoInfo.IsVisible() && c.page.IsVisible(), c.autoInfo);
    }
    SysExLibraryBasePage& recall = Show(library.GetRecallPage());
    EXPECT_EQ(recall.GetBankTab().GetId(), 1007);
    EXPECT_TRUE(recall.GetBankTab().IsVisible());
}

TEST_F(EgretLibraryRoad, TheAutoInfoButtonSwitchesTheSettingThatHidesTheInfoField)
{
    SysExLibraryBasePage& store = Show(ball->GetLibraryPage().GetStorePage());
    ParamButton& button = store.GetAutoInfoButton();
    EXPECT_EQ(button.GetParent(), store.GetBankList().GetParent()) << "in the bank pane";
    EXPECT_EQ(store.GetNameField().Width(), 155);
    EXPECT_EQ(store.GetCommentField().GetRect().left, 172);
    EXPECT_TRUE(store.GetCommentField().IsVisible());
    EXPECT_FALSE(button.IsLit());

    button.Notify(NOTIFY_ACTIVATED, &button, 0);
    // The unit is asked before the page is looked at: a changed page alone would not prove that
    // the setting had reached the unit. The name field then widens from 155 to 230 as the info
    // field goes.
    EXPECT_TRUE(WaitFor([&] { return unit->Command("get 0 2 1") == "OK 1"; }));
    EXPECT_TRUE(Until([&] { return store.GetNameField().Width() == 230; }));
    EXPECT_FALSE(store.GetCommentField().IsVisible());
    EXPECT_TRUE(button.IsLit());

    // The way back starts at the unit, without a click, so the page has to follow a change it did
    // not make itself.
    ASSERT_EQ(unit->Command("set 0 2 1 0"), "OK");
    EXPECT_TRUE(Until([&] { return store.GetNameField().Width() == 155; }));
    EXPECT_TRUE(store.GetCommentField().IsVisible());
    EXPECT_FALSE(button.IsLit());
}

TEST_F(EgretLibraryRoad, TheBankPageIsTheFinchsWithTheEgretsFiles)
{
    ball->ShowPage(SysExUnitBall::ID_LIBRARY);
    SysExLibraryBankPage& bank = ball->GetLibraryPage().GetBankPage();
    ball->GetLibraryPage().ShowSubPage(&bank);
    EXPECT_FALSE(bank.OffersRename());
    EXPECT_EQ(bank.GetRenameButton().GetParent(), nullptr);
    const SysExBankFileRecord& files = EgretLibraryPage::BankFiles();
    EXPECT_STREQ(files.folder, "Egret Presets");
    // The pointer itself is compared: entry 0 has no suffix at all, which is not the same as an
    // empty one.
    EXPECT_EQ(files.suffixes[0], nullptr);
    EXPECT_STREQ(files.suffixes[1], "_Egret.syx");
    EXPECT_STREQ(files.bankToFile, "Egret bank to file copy");
    EXPECT_STREQ(files.fileToBank, "File to Egret bank copy");
}

}  // namespace

}  // namespace EgretLibraryPageTestLocal
