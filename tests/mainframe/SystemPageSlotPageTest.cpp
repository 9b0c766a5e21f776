/*
 * Checks the view a slot page makes for the card type its slot reports: the parameters it binds,
 * how sync errors, the clock rate and SDI status change it, and the poll groups it holds while
 * shown. Tests build a frame with Make, report a card with ReceiveCard and then send values with
 * Receive. A view goes when its card does, so a pointer from View must be fetched again after the
 * slot's type changes. Slots 0 to 3 are DSP, A, B and C, and a slot's parameter group is 11 plus
 * its number.
 */
#include "mainframe/SystemPageSlotPage.h"

#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "mainframe/FramePage.h"
#include "tests/mainframe/SystemPageFrameFixture.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageSlotPageTestLocal {

namespace {

using SlotPage = SystemPage::IOPage::SlotPage;
using CardBall = SlotPage::CardBall;

// Every parameter field under `ball`, depth first, as "group:id name" (disabled ones marked).
void CollectFields(UiBall& ball, std::vector<std::string>& out)
{
    // Children are taken in index order, so the expected lists fix the order of the fields as well
    // as their parameters.
    for (size_t n = 0; n < ball.GetChildCount(); ++n) {
        UiBall* child = ball.GetChild(n);
        // A field ends the descent: only balls of other kinds are searched for further fields.
        if (auto* field = dynamic_cast<ParamField*>(child)) {
            // A field without a parameter is listed as "unbound" and a null name as empty text, so
            // a binding mistake shows up in the compared list instead of crashing the test.
            Param* param = field->GetParam();
            std::string text = param ? std::to_string(param->GetGroup()->GetGroup()) + ":" +
                                           std::to_string(param->GetId()) + " " +
                                           (param->GetDef()->name ? param->GetDef()->name : "")
                                     : std::string("unbound");
            out.push_back(field->IsDisabled() ? text + " (display)" : text);
        } else if (child) {
            CollectFields(*child, out);
        }
    }
}

// Every ball under `ball`, depth first.
void CollectBalls(UiBall& ball, std::vector<UiBall*>& out)
{
    for (size_t n = 0; n < ball.GetChildCount(); ++n)
        if (UiBall* child = ball.GetChild(n)) {
            // Parents come before their children; the starting ball itself is not listed.
            out.push_back(child);
            CollectBalls(*child, out);
        }
}

class SlotPageTest : public SystemPageFrameTest {
protected:
    SlotPage& Page(int32_t slot) { return ball->GetSystemPage().IO().SlotEditor(slot); }
    // Null while the slot's card type has no view, so callers check it before use.
    CardBall* View(int32_t slot) { return Page(slot).GetCardBall(); }
    // Gives an empty list when the slot has no view.
    std::vector<std::string> Fields(int32_t slot)
    {
        std::vector<std::string> out;
        if (CardBall* view = View(slot))
            CollectFields(*view, out);
        return out;
    }
    // Opens each page on the way to the slot, from the outside in: frame page, system page, I/O
    // page, slot page. The poll test needs this, because receiving a card makes a view but does
    // not show it.
    void ShowSlot(int32_t slot)
    {
        SystemPage& system = ball->GetSystemPage();
        ball->GetLibraryPage().SetActive(false);
        ball->GetFramePage().SetActive(true);
        ball->GetFramePage().ShowSubPage(FramePage::ID_SYSTEM);
        system.SelectPage(&system.IO());
        system.IO().SelectPage(&Page(slot));
    }
};

// Which view a reported card type makes in which slot, with the parameters of the slot's own group.
TEST_F(SlotPageTest, EachCardTypeGetsItsViewBoundToItsSlotsGroup)
{
    using List = std::vector<std::string>;
    // Runs channel pair by channel pair: dither, status bit, input. Within each kind the ids rise
    // by one per pair, so inputs 1-2 to 7-8 are ids 22 to 25.
    const List gantry = {"11:18 Dither 1-2", "11:10 Status Bit 1-2", "11:22 Input 1-2 (display)",
                           "11:19 Dither 3-4", "11:11 Status Bit 3-4", "11:23 Input 3-4 (display)",
                           "11:20 Dither 5-6", "11:12 Status Bit 5-6", "11:24 Input 5-6 (display)",
                           "11:21 Dither 7-8", "11:13 Status Bit 7-8", "11:25 Input 7-8 (display)"};
    // The same three fields per pair as the Gantry, but with ids from 30 to 41, group 14 for slot
    // C and channels 9 to 16.
    const List trellisC = {"14:34 Dither 9-10", "14:30 Status Bit 9-10", "14:38 Input 9-10 (display)",
                             "14:35 Dither 11-12", "14:31 Status Bit 11-12", "14:39 Input 11-12 (display)",
                             "14:36 Dither 13-14", "14:32 Status Bit 13-14", "14:40 Input 13-14 (display)",
                             "14:37 Dither 15-16", "14:33 Status Bit 15-16", "14:41 Input 15-16 (display)"};
    // Follows the order in the view, not the ids: 84 stands before 83.
    const List duplexA = {"12:80 Level In", "12:81 Level Out", "12:82 Filter", "12:84 Soft Clip",
                            "12:83 Output Connection"};
    // The first field belongs to group 0, the frame's own, and the rest to the slot's group.
    const List pergola = {"0:36 Locked Clock Rate (display)", "11:101 Frequency (display)", "11:100 Format (display)",
                            "11:91 Input Select", "11:92 Input Ch 1-4", "11:93 Input Ch 5-8", "11:94 Output Ch 1-4",
                            "11:95 Output Ch 5-8", "11:87 Dither 1-2", "11:88 Dither 3-4", "11:89 Dither 5-6",
                            "11:90 Dither 7-8"};
    // The slot's own ids are the Pergola's plus 21: Input Select is 91 there and 112 here, Dither
    // 1-2 is 87 and Dither 9-10 is 108. The clock rate keeps group 0, id 36.
    const List latticeB = {"0:36 Locked Clock Rate (display)", "13:122 Frequency (display)",
                             "13:121 Format (display)", "13:112 Input Select", "13:113 Input Ch 9-12",
                             "13:114 Input Ch 13-16", "13:115 Output Ch 9-12", "13:116 Output Ch 13-16",
                             "13:108 Dither 9-10", "13:109 Dither 11-12", "13:110 Dither 13-14",
                             "13:111 Dither 15-16"};
    const struct {
        const char* name;
        int32_t slot, type;
        const char* title;   // null: no view
        // Null together with title; it is dereferenced only in rows that expect a view.
        const List* fields;
    } cases[] = {
        {"Gantry in DSP", 0, 2, "Gantry Card", &gantry},
        {"Trellis in C", 3, 5, "Trellis Card", &trellisC},
        {"Duplex in A", 1, 4, "Duplex Card", &duplexA},
        {"Pergola in DSP", 0, 6, "Pergola Card", &pergola},
        {"Lattice in B", 2, 7, "Lattice Card", &latticeB},
        {"no card", 1, 0, nullptr, nullptr},
        {"type 1", 0, 1, nullptr, nullptr},
        {"type 3", 2, 3, nullptr, nullptr},
        {"unsupported card", 3, 8, nullptr, nullptr},
        {"type 9", 1, 9, nullptr, nullptr},
        {"negative type", 2, -5, nullptr, nullptr},
        {"huge type", 3, 0x7FFFFFFF, nullptr, nullptr},
    };
    Make(DEVICE_CONDOR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveCard(c.slot, c.type);
        CardBall* view = View(c.slot);
        // Comparing the two null tests covers both directions: a view that should not exist fails
        // just as an absent one does.
        ASSERT_EQ(view != nullptr, c.title != nullptr);
        if (!view)
            continue;
        EXPECT_EQ(view->Title(), std::string(c.title));
        // The view is a child of the slot's page and fills its full width.
        EXPECT_EQ(view->GetParent(), &Page(c.slot));
        EXPECT_EQ(view->Width(), Page(c.slot).Width());
        EXPECT_EQ(Fields(c.slot), *c.fields);
        // One frame serves all the rows, so the card is taken out again before the next row.
        ReceiveCard(c.slot, 0);
        EXPECT_EQ(View(c.slot), nullptr) << "the view goes with its card";
    }
}

// Every widget of each view reaches the frame's ball by walking up; a part whose own id were the
// device ball's would stop that walk at itself, and its field would draw neither name nor value.
TEST_F(SlotPageTest, EveryPartOfEachViewFindsTheFramesBall)
{
    const struct {
        const char* name;
        int32_t slot, type;
    } cases[] = {
        {"Gantry", 0, 2}, {"Trellis", 1, 5}, {"Duplex", 3, 4}, {"Pergola", 0, 6}, {"Lattice", 2, 7},
    };
    Make(DEVICE_CONDOR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveCard(c.slot, c.type);
        CardBall* view = View(c.slot);
        ASSERT_NE(view, nullptr);
        std::vector<UiBall*> parts;
        CollectBalls(*view, parts);
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        ASSERT_GT(parts.size(), 10u);
        for (UiBall* part : parts)
            EXPECT_EQ(FindDeviceBall(part), static_cast<DeviceBaseBall*>(ball.get())) << "part id " << part->GetId();
        ReceiveCard(c.slot, 0);
    }
}

// A Gantry input in sync error: its lamp in the warning colour, the reset button, and the DSP,
// I/O and System tabs in the warning colour; all clear again with the error.
TEST_F(SlotPageTest, AGantrySyncErrorColoursTheLampTheTabsAndOffersTheReset)
{
    SystemPage& system = Make(DEVICE_CONDOR);
    ReceiveCard(0, 2);
    // The Trellis test casts to this same class, so both cards share the reset button and the
    // input parts.
    auto* view = dynamic_cast<SlotPage::GantryCardBall*>(View(0));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ResetButton().IsVisible());
    EXPECT_EQ(SystemPage::GetTabState(system), SystemPage::TAB_NORMAL);

    // Id 23 is the Gantry's "Input 3-4", the second of ids 22 to 25, so only the lamp at k = 1 may
    // change. The value 2 is the sync error.
    Receive(11, 23, 2);
    for (int k = 0; k < 4; ++k) {
        auto* lamp = dynamic_cast<ParamWarnIndicator*>(view->Part(CardBall::ID_INPUT_0 + k));
        ASSERT_NE(lamp, nullptr);
        if (k == 1)
            EXPECT_EQ(lamp->m_indicatorColor, 0x00B8E0u);
        else
            EXPECT_NE(lamp->m_indicatorColor, 0x00B8E0u);
    }
    EXPECT_TRUE(view->ResetButton().IsVisible());
    EXPECT_EQ(view->ResetButton().Text(0), "Reset");
    EXPECT_EQ(view->ResetButton().Text(1), "Error");
    // The warning climbs from the slot page to the I/O page and on to the system page, and each
    // level is checked.
    EXPECT_EQ(SystemPage::GetTabState(Page(0)), SystemPage::TAB_WARNING);
    EXPECT_EQ(SystemPage::GetTabState(system.IO()), SystemPage::TAB_WARNING);
    EXPECT_EQ(SystemPage::GetTabState(system), SystemPage::TAB_WARNING);

    // The value 1 ends the error; the Trellis test below ends it with 0.
    Receive(11, 23, 1);
    EXPECT_FALSE(view->ResetButton().IsVisible());
    EXPECT_EQ(SystemPage::GetTabState(system), SystemPage::TAB_NORMAL);
}

TEST_F(SlotPageTest, ATrellisSyncErrorColoursItsInputFieldInItsOwnSlot)
{
    SystemPage& system = Make(DEVICE_CONDOR);
    ReceiveCard(2, 5);
    auto* view = dynamic_cast<SlotPage::GantryCardBall*>(View(2));
    ASSERT_NE(view, nullptr);
    Receive(12, 41, 2);   // Slot A's group: not this card's
    EXPECT_FALSE(view->ResetButton().IsVisible());
    // Id 41 is the last of the Trellis inputs, 38 to 41, hence the part at ID_INPUT_0 + 3. The
    // same id in group 12 left this card alone, so the group decides which slot is meant.
    Receive(13, 41, 2);
    // A Trellis input is a field that takes the warning colour itself, where the Gantry has a
    // separate lamp.
    auto* field = dynamic_cast<ParamField*>(view->Part(CardBall::ID_INPUT_0 + 3));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetColor(), 0x00B8E0u);
    EXPECT_TRUE(view->ResetButton().IsVisible());
    EXPECT_EQ(SystemPage::GetTabState(Page(2)), SystemPage::TAB_WARNING);
    EXPECT_EQ(SystemPage::GetTabState(system), SystemPage::TAB_WARNING);
    Receive(13, 41, 0);
    EXPECT_EQ(field->GetColor(), UiTheme::NO_COLOR);
}

TEST_F(SlotPageTest, DoubleRateDisablesTheDuplexFilter)
{
    Make(DEVICE_CONDOR);
    ReceiveCard(3, 4);
    CardBall* view = View(3);
    ASSERT_NE(view, nullptr);
    auto* filter = dynamic_cast<ParamField*>(view->Part(CardBall::ID_FILTER));
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->IsDisabled());
    // Group 0, id 33 is the frame's rate: 1 disables the filter and 0 gives it back, on the same
    // field object.
    Receive(0, 33, 1);
    EXPECT_TRUE(filter->IsDisabled());
    Receive(0, 33, 0);
    EXPECT_FALSE(filter->IsDisabled());
    // The meters of slot C: ids 12 and 13, with secondaries 16 above.
    auto* duplex = dynamic_cast<SlotPage::DuplexCardBall*>(view);
    ASSERT_NE(duplex, nullptr);
    std::vector<int> ids;
    for (int n = 0; n < 2; ++n)
        for (size_t i = 0; i < duplex->Meters(n).GetChildCount(); ++i)
            if (auto* strip = dynamic_cast<MeterStrip*>(duplex->Meters(n).GetChild(i))) {
                // Joins module and meter id in one number: module 1, meter 12 becomes 112. Section
                // 0 is walked before section 1, so the comparison also fixes the order.
                ids.push_back(strip->Module() * 100 + strip->MeterId());
                EXPECT_EQ(strip->SecondaryOffset(), 16);
            }
    EXPECT_EQ(ids, (std::vector<int>{12, 13, 112, 113}));
}

TEST_F(SlotPageTest, SdiGroupStatusLightsItsLampInItsOwnColour)
{
    const struct {
        const char* name;
        int32_t slot, type;
        uint8_t group;
        // Id of the status for lamp 0; lamp n follows at firstStatus + n. The Lattice's 117 is
        // again the Pergola's 96 plus 21.
        int32_t firstStatus;
    } cases[] = {
        {"Pergola", 0, 6, 11, 96},
        {"Lattice in B", 2, 7, 13, 117},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each row, so the Lattice is tested with no Pergola in the DSP slot.
        Make(DEVICE_CONDOR);
        ReceiveCard(c.slot, c.type);
        auto* view = dynamic_cast<SlotPage::SDICardBall*>(View(c.slot));
        ASSERT_NE(view, nullptr);
        // Status 98 for the Pergola or 119 for the Lattice, which must colour lamp 2 and leave the
        // other three at 3.
        Receive(c.group, c.firstStatus + 2, 1);
        for (int n = 0; n < 4; ++n) {
            MeterStrip* lamp = view->GroupLamp(n);
            ASSERT_NE(lamp, nullptr);
            EXPECT_EQ(lamp->MeterId(), n);
            EXPECT_EQ(lamp->MeterType(), MeterStrip::TYPE_LED);
            EXPECT_EQ(lamp->LampColor(), n == 2 ? 0x2B8A5Cu : 3u);
        }
        Receive(c.group, c.firstStatus + 2, 0);
        EXPECT_EQ(view->GroupLamp(2)->LampColor(), 3u);
    }
}

// A changed channel group renames the frame's channels at once.
TEST_F(SlotPageTest, APergolaChannelGroupChangeRenamesTheChannels)
{
    Make(DEVICE_CONDOR);
    ReceiveCard(0, 6);
    ASSERT_NE(View(0), nullptr);
    // Taken before the change; the test asks only that the name differs afterwards, not what it
    // becomes.
    const std::string before = ball->GetChannelName(16);
    // Id 94 is the Pergola's "Output Ch 1-4" in the field list above.
    Receive(11, 94, 2);
    EXPECT_NE(ball->GetChannelName(16), before);
}

// A shown view registers its poll groups once and releases them when hidden or replaced.
TEST_F(SlotPageTest, AShownViewPollsItsGroupsUntilHiddenOrReplaced)
{
    Make(DEVICE_CONDOR);
    ReceiveCard(0, 2);
    ReceiveCard(1, 4);
    // Both cards have their views by now, yet the Gantry's group 1 is not polled until its page is
    // opened.
    EXPECT_EQ(Polls(1), 0) << "not shown yet";
    ShowSlot(0);
    EXPECT_EQ(Polls(1), 1);
    EXPECT_EQ(Polls(3), 0);
    // Opening slot A hides the Gantry view, which gives up group 1, while the Duplex view takes
    // groups 3 and 4.
    ShowSlot(1);
    EXPECT_EQ(Polls(1), 0);
    EXPECT_EQ(Polls(3), 1);
    EXPECT_EQ(Polls(4), 1);
    ReceiveCard(1, 6);   // replaced while shown: the new view polls its own group
    EXPECT_EQ(Polls(3), 0);
    EXPECT_EQ(Polls(4), 0);
    EXPECT_EQ(Polls(0), 1);
    // Removing the card of a shown slot leaves no view behind, so the count must return to zero
    // without a page change.
    ReceiveCard(1, 0);
    EXPECT_EQ(Polls(0), 0);
}

}  // namespace

}  // namespace SystemPageSlotPageTestLocal
