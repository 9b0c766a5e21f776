// The library's Recall, Store and Delete pages of a Wren ball against the simulated Wren on the
// watched manual clock: what each action sends, what it asks first, the recall wait on the page's
// tick, and the lists following the unit's directory.
#include "units/sysex_common/SysExLibraryBasePage.h"

#include "tests/support/WaitFor.h"
#include "tests/units/wren_finch/WrenBallRoad.h"
#include "ui/UiNotify.h"
#include "units/wren_finch/WrenLibraryPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace SysExLibraryBasePageTestLocal {

using namespace wrentest;

class LibraryRoad : public WrenBallRoad {
protected:
    // Bank 32 of the system kind: slots 1 and 3 of 4 hold presets, bank 33 none.
    void StartUnit()
    {
        SimWren& sim = AddUnit({"--banks", "0:0,32-33", "--banks", "1:0,32", "--preset-count", "4", "--headers",
                                "0:32=0,2", "--headers", "0:33=none"});
        ASSERT_TRUE(sim.IsReady());
        MakeBall();
        ASSERT_TRUE(Synchronise());
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
    }
    SysExLibraryBasePage& Page(SysExLibraryBasePage& page)
    {
        ball->GetLibraryPage().ShowSubPage(&page);
        page.SetPresetType(0);
        return page;
    }
    std::vector<std::string> Rows(SysExLibraryBasePage& page)
    {
        std::vector<std::string> rows;
        SysExPresetListBoxBall& list = page.GetPresetList();
        for (int32_t row = 0; row < list.GetCount(); ++row)
            rows.push_back(list.GetItemText(row));
        return rows;
    }
    // Ticks the page until `condition` holds (the unit answers in real time).
    bool TickUntil(SysExLibraryBasePage& page, const std::function<bool()>& condition)
    {
        return WaitFor([&] {
            Tick();
            page.Tick(0, 0);
            return condition();
        });
    }
    // The page still waits 9999 ms after its action and, at ten seconds, waits no more and says `message`.
    void ExpectTheWaitEndsAtTenSeconds(SysExLibraryBasePage& page, const std::function<bool()>& waiting,
                                       const std::string& message)
    {
        clock.Advance(9999);
        page.Tick(0, 0);
        EXPECT_TRUE(waiting());
        clock.Advance(1);
        page.Tick(0, 0);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(page.GetLastMessage(), message);
    }
    void Select(SysExLibraryBasePage& page, int row)
    {
        page.GetPresetList().SetSelection(row);
        page.Notify(NOTIFY_SELECTION_CHANGED, &page.GetPresetList(), 0);
    }
    // The preset commands the unit received, once there are `count` of them (it reads in real time).
    std::vector<std::string> PresetCommands(size_t count = 0)
    {
        WaitFor([&] { return unit->Asked("L").size() >= count; }, count == 0 ? 0 : 10000);
        return unit->Asked("L");
    }
};

TEST_F(LibraryRoad, RecallSendsTheCommandAndWaitsOnTheTick)
{
    StartUnit();
    SysExLibraryPage& library = ball->GetLibraryPage();
    EXPECT_TRUE(library.GetRecallPage().GetEmblem().Image().IsValid()) << "the recall picture";
    EXPECT_TRUE(library.GetStorePage().GetEmblem().Image().IsValid()) << "the store picture";
    EXPECT_FALSE(library.GetDeletePage().GetEmblem().Image().IsValid());
    SysExLibraryBasePage& recall = Page(ball->GetLibraryPage().GetRecallPage());
    EXPECT_EQ(Rows(recall), (std::vector<std::string>{"1 Sys 4097", "3 Sys 4099"}));
    Select(recall, 1);
    recall.PressAction();
    EXPECT_EQ(PresetCommands(1), (std::vector<std::string>{"0:4099:0:1"}));
    ASSERT_EQ(deviceHost.recalls.size(), 1u);
    EXPECT_EQ(deviceHost.recalls[0].kind, 0);
    EXPECT_EQ(deviceHost.recalls[0].number, 4099);
    EXPECT_TRUE(TickUntil(recall, [&] { return !recall.IsRecallWaiting(); }));
    EXPECT_EQ(recall.GetLastMessage(), "");
    EXPECT_TRUE(recall.IsFading());

    // A silent unit: the page keeps ticking, and ten seconds later says so.
    ASSERT_EQ(unit->Command("silence on"), "OK");
    recall.PressAction();
    ExpectTheWaitEndsAtTenSeconds(recall, [&] { return recall.IsRecallWaiting(); },
                                  "The Wren did not respond to the recall command.");
}

TEST_F(LibraryRoad, RecallAndDeleteIgnoreRowsThatHoldNoPreset)
{
    StartUnit();
    SysExLibraryBasePage& recall = Page(ball->GetLibraryPage().GetRecallPage());
    recall.GetBankList().SetSelection(1);   // bank 33: no preset
    recall.Notify(NOTIFY_SELECTION_CHANGED, &recall.GetBankList(), 0);
    EXPECT_EQ(Rows(recall), (std::vector<std::string>{"<Empty>"}));
    recall.PressAction();
    SysExLibraryBasePage& remove = Page(ball->GetLibraryPage().GetDeletePage());
    remove.GetPresetList().SetSelection(5);
    remove.PressAction();
    EXPECT_TRUE(PresetCommands().empty());
    EXPECT_TRUE(deviceHost.recalls.empty());
}

TEST_F(LibraryRoad, StoreTakesTheTypedNameIntoAnEmptySlotAndAsksBeforeOverwriting)
{
    StartUnit();
    SysExLibraryBasePage& store = Page(ball->GetLibraryPage().GetStorePage());
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"1 Sys 4097", "2 <Empty>", "3 Sys 4099", "4 <Empty>"}));
    Select(store, 1);
    store.GetNameField().SetText("Typed name");
    store.Notify(NOTIFY_EDIT_DONE, &store.GetNameField(), 0);
    store.GetCommentField().SetText("Typed comment");
    store.Notify(NOTIFY_EDIT_DONE, &store.GetCommentField(), 0);
    store.PressAction();   // an empty slot: at once
    EXPECT_EQ(PresetCommands(1), (std::vector<std::string>{"0:4098:1:1"}));
    EXPECT_TRUE(TickUntil(store, [&] { return Rows(store)[1] == "2 Typed name"; }));
    EXPECT_EQ(store.GetPresetList().GetRow(1)->GetInfo(), "Typed comment");

    Select(store, 0);
    store.PressAction();
    EXPECT_EQ(store.GetLastMessage(), "Store system preset overwriting old user preset:\n01   Sys 4097\n\nAre you sure?");
    store.Answer(DialogBall::ID_NO);
    store.PressAction();
    store.Answer(DialogBall::ID_YES);
    // The unit reads in order: a command sent by the No would come before this one.
    EXPECT_EQ(PresetCommands(2), (std::vector<std::string>{"0:4098:1:1", "0:4097:1:1"}));
}

// A store waits for the unit's answer behind a wait message: an answered one ends the wait at once;
// one the unit does not answer keeps a second press from sending a second store, and ten seconds
// later (the time a transfer waits for a store's acknowledgement) the page says that the
// transmission timed out.
TEST_F(LibraryRoad, AnUnansweredStoreTimesOutAfterTenSeconds)
{
    StartUnit();
    SysExLibraryBasePage& store = Page(ball->GetLibraryPage().GetStorePage());
    Select(store, 3);
    store.PressAction();
    EXPECT_EQ(PresetCommands(1), (std::vector<std::string>{"0:4100:1:1"}));
    EXPECT_TRUE(TickUntil(store, [&] { return !store.IsStoreWaiting(); }));
    EXPECT_EQ(store.GetDialog().GetParent(), nullptr);
    EXPECT_EQ(store.GetLastMessage(), "");

    ASSERT_EQ(unit->Command("drop L"), "OK");
    Select(store, 1);
    store.PressAction();
    EXPECT_EQ(PresetCommands(2), (std::vector<std::string>{"0:4100:1:1", "0:4098:1:1"}));
    EXPECT_TRUE(store.IsStoreWaiting());
    EXPECT_NE(store.GetDialog().GetParent(), nullptr) << "the wait message covers the page";
    store.PressAction();
    EXPECT_FALSE(WaitFor([&] { return unit->Asked("L").size() > 2; }, 300)) << "a second store went out";
    ExpectTheWaitEndsAtTenSeconds(store, [&] { return store.IsStoreWaiting(); }, "Preset transmission timed out");
}

TEST_F(LibraryRoad, StoreWithoutASlotSendsNothing)
{
    SimWren& sim = AddUnit({"--banks", "0:0", "--banks", "1:0", "--preset-count", "4"});
    ASSERT_TRUE(sim.IsReady());
    MakeBall();
    ASSERT_TRUE(Synchronise());
    ball->ShowPage(SysExUnitBall::ID_LIBRARY);
    SysExLibraryBasePage& store = Page(ball->GetLibraryPage().GetStorePage());
    EXPECT_EQ(store.GetBankList().GetItemText(0), "<Empty>");
    EXPECT_EQ(store.GetPresetList().GetCount(), 0);
    store.PressAction();
    EXPECT_TRUE(PresetCommands().empty());
}

TEST_F(LibraryRoad, DeleteAsksAndAnEmptiedBankLeavesTheList)
{
    StartUnit();
    SysExLibraryBasePage& remove = Page(ball->GetLibraryPage().GetDeletePage());
    EXPECT_EQ(remove.GetBankList().GetItemText(0), "U1: System 32");
    EXPECT_EQ(remove.GetBankList().GetCount(), 1);   // bank 33 holds no preset
    for (int left = 2; left > 0; --left) {
        SCOPED_TRACE(left);
        Select(remove, 0);
        const int number = remove.GetPresetList().GetRow(0)->GetNumber();
        remove.PressAction();
        EXPECT_EQ(remove.GetLastMessage(), "Delete system user preset:\n0" + std::to_string(number - 4096) + "   Sys " +
                                               std::to_string(number) + "\n\nAre you sure?");
        remove.Answer(DialogBall::ID_YES);
        EXPECT_EQ(PresetCommands(static_cast<size_t>(3 - left)).back(), "0:" + std::to_string(number) + ":2:1");
        EXPECT_TRUE(TickUntil(remove, [&] { return static_cast<int>(remove.GetPresetList().RowCount()) == left - 1; }));
    }
    EXPECT_EQ(remove.GetBankList().GetItemText(0), "<Empty>");
    EXPECT_EQ(Rows(remove), (std::vector<std::string>{"<Empty>"}));
}

TEST_F(LibraryRoad, TheInfoClickShowsTheComment)
{
    StartUnit();
    SysExLibraryBasePage& recall = Page(ball->GetLibraryPage().GetRecallPage());
    EXPECT_TRUE(recall.GetInfoText().IsVisible());
    const UiRect box = recall.GetInfoBox().GetRect();
    recall.OnLButtonDown(0, box.right + 2, box.top + 40);   // the image part, below the band
    EXPECT_EQ(recall.GetLastMessage(), "Preset: Sys 4097\n\nComment of preset 4097");
}

}  // namespace SysExLibraryBasePageTestLocal
