/*
 * Checks the device selection page: eight slot places, their status colours and the dialog shown
 * while no slot is assigned. The static colour rule is tested directly; the other tests build the
 * page through the shared fixture, change slots on the root, devices or public fields of the page
 * host, and then look at the page. Such a change shows only after a step that reads it: Refresh()
 * for assignments and the dialog, Tick() for the levels and port connections behind the button
 * colours. Button presses go the other way, and their effect is read from the root's slot names,
 * the stored settings and what the page host recorded.
 */
#include "shell/HelmSelectPage.h"

#include "tests/shell/PagesFixture.h"

// This file's own names, apart from those of the files compiled with it.
namespace HelmSelectPageTestLocal {

namespace {

using namespace pagestest;

class SelectPageTest : public PagesTest {
protected:
    // Build() already activates the page with no slot assigned, so each test on this fixture
    // starts with the "Assign" dialog open.
    void SetUp() override { Build(); }
    HelmSelectPage& Page() { return pages->SelectPage(); }
};

}  // namespace

// The rule goes by priority: a missing path gives full red whatever the levels are, then an error
// above zero gives red, then a warning above zero gives amber, and otherwise no explicit colour is
// set.
TEST(HelmSelectPage, StatusColourFromPathAndLevels)
{
    using S = HelmSelectPage::StatusColor;
    // The level is a percentage that sets the opacity out of 255, with the fraction cut off: error
    // 50 gives 127.5 and so 127, error 1 gives 2.55 and so 2, error 20 gives 51 and warning 40
    // gives 102. With both levels set, the warning adds nothing: 20 and 80 look like error 20
    // alone.
    const struct { const char* name; bool path; int32_t error, warning; S look; } cases[] = {
        {"no connection path", false, 0, 0, {HelmSelectPage::RED, 255}},
        {"no path wins over levels", false, 10, 10, {HelmSelectPage::RED, 255}},
        {"error 50", true, 50, 0, {HelmSelectPage::RED, 127}},
        {"error 100", true, 100, 0, {HelmSelectPage::RED, 255}},
        {"error 1", true, 1, 0, {HelmSelectPage::RED, 2}},
        {"error wins over warning", true, 20, 80, {HelmSelectPage::RED, 51}},
        {"warning 40", true, 0, 40, {HelmSelectPage::AMBER, 102}},
        {"all well", true, 0, 0, {UiTheme::NO_COLOR, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelmSelectPage::ComputeStatusColor(c.path, c.error, c.warning), c.look);
    }
}

TEST_F(SelectPageTest, PlacesShowAssignmentSelectionNamesAndPictures)
{
    // Slot 1 has a device ball while slot 4 has only a name in the slot table, so the two assigned
    // places take different paths for their name text.
    SlotDevice& frame = AddDevice(1, DEVICE_CONDOR, "0042_Condor_Main");
    root->AssignDeviceSlot(4, "0043_Heron_Stage");   // assigned, ball not made yet
    pageHost->currentSlot = 1;
    Page().Refresh();

    UiTheme& theme = root->Theme();
    // The entry is the theme colour expected for the place: 6 for an empty one, 1 for the current
    // slot and 2 for an assigned slot that is not current.
    const struct { int slot; bool assigned; int32_t entry; const char* name; int32_t type; } cases[] = {
        {0, false, 6, "", 0},
        {1, true, 1, "0042_Condor_Main", DEVICE_CONDOR},
        {4, true, 2, "<Unknown device>", DEVICE_HERON},
        {7, false, 6, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        HelmSelectPage& page = Page();
        EXPECT_EQ(page.Placeholder(c.slot).IsVisible(), !c.assigned);
        EXPECT_EQ(page.SlotButton(c.slot).IsVisible(), c.assigned);
        EXPECT_EQ(page.NameText(c.slot).IsVisible(), c.assigned);
        if (c.assigned) {
            EXPECT_EQ(page.NameText(c.slot).Text(), c.name);
            EXPECT_EQ(page.SlotButton(c.slot).GetId(), HelmSelectPage::ID_FIRST_SLOT + c.slot);
        }
        // The colour sample below lies 240 pixels from the body's left edge, which this width of
        // 255 keeps inside the body. The screen has to be painted before the sample is read.
        EXPECT_EQ(page.Body(c.slot).GetRect().Width(), 255);
        // The place colour is the body's colour.
        screen.Paint();
        const UiRect body = OnScreen(page.Body(c.slot));
        EXPECT_TRUE(ScreenIs(body.left + 240, body.top + 60, theme.Color(c.entry)));
    }
    // The device ball builds its monitor in its place's status area.
    ASSERT_FALSE(frame.monitorParents.empty());
    // Only the latest parent counts, since the device may be handed a parent more than once as the
    // page refreshes.
    EXPECT_EQ(frame.monitorParents.back(), &Page().StatusArea(1));
    // The rectangle comes to (110, 128, 310, 203), so the status area is 200 wide and 75 high.
    EXPECT_EQ(Page().StatusArea(1).GetRect(), UiRect(110, 15 + 13 + 100, 310, 13 + 100 + 90));
    EXPECT_EQ(Page().SlotButton(5).GetRect().left, 320 + 10 - 4);
    Dump("select_page.png");
}

// Each place stands for one outcome of the colour rule: no port, an error, a warning, and a bound
// device with nothing to report.
TEST_F(SelectPageTest, SlotButtonsTakeTheStatusColourOnEveryTick)
{
    SlotDevice& unbound = AddDevice(0, DEVICE_WREN, "0001_Wren");
    SlotDevice& failing = AddDevice(1, DEVICE_WREN, "0002_Wren");
    SlotDevice& warning = AddDevice(2, DEVICE_WREN, "0003_Wren");
    SlotDevice& fine = AddDevice(3, DEVICE_WREN, "0004_Wren");
    // The device in slot 0 is left out on purpose: having no port connection is what makes its
    // button red.
    for (SlotDevice* device : {&failing, &warning, &fine})
        device->SetPortConnection(static_cast<int16_t>(device->GetSlotIndex()), "Unit", 0);
    failing.errorLevel = 50;
    warning.warningLevel = 40;
    Page().Refresh();

    const struct { int slot; UiColor color; int32_t opacity; } cases[] = {
        {0, HelmSelectPage::RED, 255},
        {1, HelmSelectPage::RED, 127},
        {2, HelmSelectPage::AMBER, 102},
        {3, UiTheme::NO_COLOR, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // The theme colour index stays 1 in every case; the status is laid over it as an explicit
        // colour, and NO_COLOR takes that away again.
        EXPECT_EQ(Page().SlotButton(c.slot).ColorIndex(), 1);
        EXPECT_EQ(Page().SlotButton(c.slot).ExplicitColor(), c.color);
        EXPECT_EQ(Page().SlotButton(c.slot).Opacity(), c.opacity);
    }

    // The levels are read again on every tick; a bound port clears the red of a device without path.
    failing.errorLevel = 0;
    // Both causes of red are removed before a single tick, so the two checks after it cover the
    // path and the level together.
    unbound.SetPortConnection(7, "Unit", 0);
    Tick();
    EXPECT_EQ(Page().SlotButton(0).ExplicitColor(), UiTheme::NO_COLOR);
    EXPECT_EQ(Page().SlotButton(1).ExplicitColor(), UiTheme::NO_COLOR);

    // While a log-retrieval run is in progress the buttons keep their colours.
    pageHost->logRun = true;
    // A tick and a refresh are both tried during the run, because either of them could otherwise
    // recolour the button. The error is not lost: the first tick after the run shows it at full
    // opacity.
    fine.errorLevel = 100;
    Tick();
    Page().Refresh();
    EXPECT_EQ(Page().SlotButton(3).ExplicitColor(), UiTheme::NO_COLOR);
    pageHost->logRun = false;
    Tick();
    EXPECT_EQ(Page().SlotButton(3).ExplicitColor(), HelmSelectPage::RED);
    EXPECT_EQ(Page().SlotButton(3).Opacity(), 255);
}

TEST_F(SelectPageTest, NoDeviceDialogOpensOnceAndClosesWhenASlotIsAssigned)
{
    ASSERT_TRUE(Page().IsDialogOpen());   // the activation at start-up refreshed
    EXPECT_EQ(Page().Dialog().Line(0), "There are currently no assigned devices.");
    EXPECT_EQ(Page().Dialog().Symbol(), DialogBall::SYMBOL_NONE);
    ASSERT_EQ(Page().Dialog().ButtonCount(), 1);
    EXPECT_EQ(Page().Dialog().Button(0)->GetId(), HelmSelectPage::ID_ASSIGN);
    EXPECT_EQ(Page().Dialog().Button(0)->Text(0), "Assign");
    Dump("select_page_no_devices.png");

    // Refreshing while it is open does not fill it anew.
    Page().Dialog().Printf("marker");
    Page().Refresh();
    EXPECT_EQ(Page().Dialog().Line(0), "marker");

    // Assigning directly on the root leaves the page uninformed, which is why the dialog survives
    // the tick and closes only at the explicit refresh.
    root->AssignDeviceSlot(2, "0009_Finch");
    Tick();   // the configuration counter has not moved: no refresh yet
    EXPECT_TRUE(Page().IsDialogOpen());
    Page().Refresh();
    EXPECT_FALSE(Page().IsDialogOpen());
}

TEST_F(SelectPageTest, AssignTakesTheFirstEightDiscoveredDevicesInOrder)
{
    // Ten devices exceed the eight slots, so the last two are dropped; with three, slots 3 to 7
    // must stay empty.
    const struct { const char* name; int found; int assigned; } cases[] = {
        {"ten devices", 10, 8},
        {"three devices", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots filled by the previous case are emptied first, since the dialog with its "Assign"
        // button opens only when no slot is assigned.
        for (int s = 0; s < 8; ++s)
            root->AssignDeviceSlot(s, nullptr);
        Page().Refresh();
        ASSERT_TRUE(Page().IsDialogOpen());
        pageHost->found.clear();
        // The single digit n keeps each id four characters long, "0000" to "0009", so sorting by
        // id gives the order of insertion. More than ten devices would break that.
        for (int n = 0; n < c.found; ++n)
            pageHost->found.push_back("000" + std::to_string(n) + "_Wren");
        // The counter runs on across the cases, so each one compares with its own starting value:
        // a successful assignment adds exactly one report.
        const int reports = pageHost->errorReports;
        Press(*Page().Dialog().Button(0));
        EXPECT_EQ(pageHost->errorReports, reports + 1);
        for (int s = 0; s < 8; ++s) {
            SCOPED_TRACE(s);
            // The list is sorted by type and id; the ids follow the order of the names here.
            EXPECT_EQ(root->GetSlotName(s), s < c.assigned ? "000" + std::to_string(s) + "_Wren" : std::string());
        }
        // The assignment must reach the settings too, where the keys count from 1: slot 0 is
        // stored as "Device1".
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "Device1", ""), "0000_Wren");
    }
}

TEST_F(SelectPageTest, AssignWithNothingFoundSaysSoAndOkBringsBackTheOffer)
{
    // The page host's list of found devices is left empty here, so the discovery runs once and
    // yields nothing to assign.
    ASSERT_TRUE(Page().IsDialogOpen());
    Press(*Page().Dialog().Button(0));
    EXPECT_EQ(pageHost->discoveries, 1);
    EXPECT_EQ(pageHost->errorReports, 0);
    ASSERT_TRUE(Page().IsDialogOpen());
    EXPECT_EQ(Page().Dialog().Line(0), "Hv Helm did not detect any connected devices.");
    ASSERT_EQ(Page().Dialog().ButtonCount(), 1);
    EXPECT_EQ(Page().Dialog().Button(0)->GetId(), DialogBall::ID_OK);
    for (int s = 0; s < 8; ++s)
        EXPECT_FALSE(root->IsSlotAssigned(s));
    Dump("select_page_not_detected.png");

    // "OK" does not leave the page bare: as still no slot is assigned, the dialog is filled again
    // with the first offer.
    Press(*Page().Dialog().Button(0));
    ASSERT_TRUE(Page().IsDialogOpen());
    EXPECT_EQ(Page().Dialog().Line(0), "There are currently no assigned devices.");
}

TEST_F(SelectPageTest, SlotButtonOpensTheDeviceBallOnlyWhenThereIsOne)
{
    AddDevice(3, DEVICE_EGRET, "0005_Egret");
    root->AssignDeviceSlot(6, "0006_Gannet");   // no ball yet
    Page().Refresh();
    ASSERT_FALSE(Page().IsDialogOpen());

    // Slot 6 is assigned, so its button can be pressed, but without a ball the press must change
    // neither the current slot nor the page shown.
    Press(Page().SlotButton(6));
    EXPECT_TRUE(pageHost->shows.empty());
    EXPECT_EQ(pageHost->currentSlot, 0);

    Press(Page().SlotButton(3));
    EXPECT_EQ(pageHost->currentSlot, 3);
    // Comparing the whole list also proves that the press on slot 6 added no entry and that this
    // one added just one.
    EXPECT_EQ(pageHost->shows, std::vector<bool>{false});
}

}  // namespace HelmSelectPageTestLocal
