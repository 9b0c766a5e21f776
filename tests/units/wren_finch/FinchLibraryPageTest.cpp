// The Finch's library on a simulated Finch: Engine presets only, every slot of a bank with its
// slider and bank labels, the algorithm's name, the automatic-info setting on the Store page, the
// questions without a preset-type word, and the bank page without renaming.
#include "units/wren_finch/FinchLibraryPage.h"

#include "tests/support/WaitFor.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "units/wren_finch/FinchBall.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FinchLibraryPageTestLocal {

using namespace devtest;
using namespace sysexkit;

// Factory banks 0 to 2 (2 with 20 presets), user bank 32 and user bank 33 with slot 3 alone.
class FinchLibraryRoad : public SimUnitBallTest<FinchBall, FinchSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        Open("finch", FinchFamily::Record(), "Sim1_Finch_1", 0x510000);
    }
    std::vector<std::string> SimArguments() const override
    {
        // Slots in the header lists count from 0, while the labels count from 1: "1:33=2" leaves
        // bank 33 with the preset shown as U03, and "1:32=0-1" gives bank 32 the presets 01 and
        // 02.
        return {"--banks", "1:0-2,32-33", "--bank-size", "1:2=20", "--headers", "1:33=2", "--headers", "1:32=0-1"};
    }
    // Brings the library up first, then the sub page, and refreshes the buttons so that they match
    // the page before a test looks at them or presses one.
    SysExLibraryBasePage& Show(SysExLibraryBasePage& page)
    {
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&page);
        page.UpdateButtons();
        return page;
    }
    void SelectBank(SysExLibraryBasePage& page, int number)
    {
        // Looks the bank up by its number, because rows and numbers differ: with banks 0, 1, 2, 32
        // and 33, bank 32 is row 3. Rows without a bank are passed over.
        SysExBankListBoxBall& banks = page.GetBankList();
        for (int32_t row = 0; row < banks.GetCount(); ++row)
            if (banks.GetRow(row) && banks.GetRow(row)->GetNumber() == number) {
                banks.SetSelection(row);
                // Tells the page about the selection as the list would. It follows SetSelection,
                // so that the page finds the new row when it handles the message.
                page.Notify(NOTIFY_SELECTION_CHANGED, &banks, 0);
                return;
            }
        // Records the failure but does not end the test, so checks after a missing bank run with
        // the earlier selection.
        ADD_FAILURE() << "no bank " << number;
    }
    std::vector<int> Banks(SysExLibraryBasePage& page)
    {
        // Keeps the order of the rows, so comparing the result checks the order of the banks as
        // well as which are listed.
        std::vector<int> numbers;
        for (int32_t row = 0; row < page.GetBankList().GetCount(); ++row)
            if (const BankInfo* bank = page.GetBankList().GetRow(row))
                numbers.push_back(bank->GetNumber());
        return numbers;
    }
    // Distributes the unit's changes until `condition` holds.
    bool Until(const std::function<bool()>& condition)
    {
        return WaitFor([&] {
            ball->DistributeChangedParams();
            return condition();
        });
    }
};

TEST_F(FinchLibraryRoad, RecallListsEverySlotWithBankLabelsAndTheSlider)
{
    SysExLibraryBasePage& recall = Show(ball->GetLibraryPage().GetRecallPage());
    EXPECT_EQ(recall.GetActionButton().GetId(), 1003);
    // A null parent shows that the button was never put on the page, which is stronger than its
    // being hidden.
    EXPECT_EQ(recall.GetTypeButton(0).GetParent(), nullptr) << "no System/Engine strip";
    EXPECT_EQ(recall.GetBankTab().GetId(), 1011);
    EXPECT_EQ(Banks(recall), (std::vector<int>{0, 1, 2, 32, 33})) << "factory and every user bank";

    SelectBank(recall, 2);
    SysExPresetListBoxBall& list = recall.GetPresetList();
    ASSERT_EQ(list.GetCount(), 20) << "a bank of 20 shows 20 rows";
    // Row 4 is slot 5 of bank 2. The label joins the bank and the two-digit slot, "205", and the
    // preset's number is 2 * 128 + 5 = 261.
    EXPECT_EQ(list.GetItemText(4), "205 Eng 261");
    // The slider works in rows: 20 presets give the range 0 to 19.
    EXPECT_EQ(recall.GetSlider().Slider().First(), 0);
    EXPECT_EQ(recall.GetSlider().Slider().Second(), 19);

    // The slider picks the row; the row's algorithm byte names the algorithm.
    recall.GetSlider().SetValue(13);
    // The message names the inner slider as its sender, not the control around it. SetValue comes
    // first, so the page can take row 13 from the slider.
    recall.Notify(NOTIFY_ACTIVATED, &recall.GetSlider().Slider(), 0);
    EXPECT_EQ(list.m_selected, 13);
    const PresetHeader* row = list.GetSelectedRow();
    ASSERT_NE(row, nullptr);
    // The name comes from the selected preset's header, not from the algorithm the unit is
    // running.
    const char* algorithm = ball->GetAlgorithmName(row->GetCategory());
    ASSERT_NE(algorithm, nullptr) << "category " << int(row->GetCategory());
    EXPECT_EQ(recall.GetAlgorithmText().Text(), algorithm);

    // A selection in the list moves the slider.
    list.SetSelection(3);
    recall.Notify(NOTIFY_SELECTION_CHANGED, &list, 0);
    EXPECT_EQ(recall.GetSlider().Slider().Value(), 3);

    SelectBank(recall, 33);
    ASSERT_EQ(list.GetCount(), 1);
    // Row and slot part here: the bank's only preset is in row 0 but has slot 3, so its label is
    // "U03" and its number 33 * 128 + 3 = 4227.
    EXPECT_EQ(list.GetItemText(0), "U03 Eng 4227");
}

TEST_F(FinchLibraryRoad, RefillKeepsTheFirstVisibleRow)
{
    SysExLibraryBasePage& recall = Show(ball->GetLibraryPage().GetRecallPage());
    SelectBank(recall, 2);
    SysExPresetListBoxBall& list = recall.GetPresetList();
    // Needed for the test to mean anything: if all 20 rows fitted, there would be nothing to
    // scroll.
    ASSERT_LT(list.VisibleRows(), 20);
    // The first visible row, 6, and the selected row, 8, differ on purpose, so a refill that
    // scrolled to the selection or back to the top would be noticed.
    list.ScrollTo(6);
    list.SetSelection(8);
    recall.Notify(NOTIFY_SELECTION_CHANGED, &list, 0);
    recall.FillPresetList();
    EXPECT_EQ(list.m_firstRow, 6);
    EXPECT_EQ(list.m_selected, 8);
}

TEST_F(FinchLibraryRoad, AutomaticInfoHidesTheInfoFieldAndWidensTheName)
{
    SysExLibraryBasePage& store = Show(ball->GetLibraryPage().GetStorePage());
    EXPECT_EQ(store.GetActionButton().GetId(), 1004);
    EXPECT_EQ(store.GetNameField().Width(), 110);
    EXPECT_TRUE(store.GetCommentField().IsVisible());
    // The setting goes on and then off again, so the test also shows that the narrow name and the
    // info field come back.
    const struct { int value; int32_t width; bool info; } cases[] = {{1, 185, false}, {0, 110, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Changes the value in the simulator, not on the page, so the page can follow only once
        // the ball has distributed the change.
        ASSERT_EQ(unit->Command("set 0 3 12 " + std::to_string(c.value)), "OK");
        EXPECT_TRUE(Until([&] { return store.GetNameField().Width() == c.width; }));
        // Read once without waiting: the field's visibility has to change in the same step as the
        // width.
        EXPECT_EQ(store.GetCommentField().IsVisible(), c.info);
    }
}

TEST_F(FinchLibraryRoad, QuestionsNameNoPresetType)
{
    SysExLibraryBasePage& store = Show(ball->GetLibraryPage().GetStorePage());
    SelectBank(store, 32);
    // Row 1 of bank 32 is slot 02, number 32 * 128 + 2 = 4098, the preset both questions have to
    // name.
    store.GetPresetList().SetSelection(1);
    store.Notify(NOTIFY_SELECTION_CHANGED, &store.GetPresetList(), 0);
    store.PressAction();
    EXPECT_EQ(store.GetLastMessage(), "Store preset overwriting old user preset:\n02   Eng 4098\n\nAre you sure?");
    // Refusing closes the question without storing, so the preset is still there for the Delete
    // page.
    store.Answer(DialogBall::ID_NO);
    SysExLibraryBasePage& remove = Show(ball->GetLibraryPage().GetDeletePage());
    EXPECT_EQ(remove.GetActionButton().GetId(), 1005);
    SelectBank(remove, 32);
    // No preset is selected on this page by the test, yet the question must name slot 02: the
    // choice made on the Store page has to carry over.
    remove.PressAction();
    EXPECT_EQ(remove.GetLastMessage(), "Delete user preset:\n02   Eng 4098\n\nAre you sure?");
}

TEST_F(FinchLibraryRoad, TheBankPageHasNoRenameAndTheFinchsIds)
{
    ball->ShowPage(SysExUnitBall::ID_LIBRARY);
    SysExLibraryBankPage& bank = ball->GetLibraryPage().GetBankPage();
    ball->GetLibraryPage().ShowSubPage(&bank);
    EXPECT_FALSE(bank.OffersRename());
    EXPECT_EQ(bank.GetRenameButton().GetParent(), nullptr);
    bank.PressTab(SysExLibraryBankPage::ID_TO_BANK);
    // Selecting a target bank first rules out a missing selection as the reason why PressRename
    // leaves nothing pending.
    bank.GetToBankList().SetSelection(1);   // bank 33
    bank.PressRename();
    EXPECT_EQ(bank.GetPending(), SysExLibraryBankPage::PENDING_NONE);
    EXPECT_STREQ(FinchLibraryPage::BankFiles().folder, "Finch Presets");
    EXPECT_STREQ(FinchLibraryPage::BankFiles().suffixes[1], "_Finch.syx");
}

}  // namespace FinchLibraryPageTestLocal
