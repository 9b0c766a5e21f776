/*
 * Builds the Setup pages inside a headless 640 by 480 window, presses their controls by simulated
 * clicks and checks three outcomes: what the controls show, what reaches the settings, and what
 * was asked of the recorded host. SetupPageTest owns the window, settings, host, root and page;
 * Build connects them and TearDown takes them apart in the opposite order. UpdatePageTest adds a
 * controller folder and real update packages on disk. Many tests run a table of cases and rebuild
 * the page for each one, while settings, host and folders live on from case to case, so a case
 * must set or clear what it depends on.
 */
#include "shell/HelmSetupPage.h"

#include "device/snmp/SnmpAgent.h"

#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "shell/ControllerUpdate.h"
#include "shell/SetupText.h"
#include "tests/support/CabinetMaker.h"
#include "tests/shell/PagesFixture.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <pty.h>
#include <thread>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace HelmSetupPageTestLocal {

namespace {

using namespace pagestest;
using Page = HelmSetupPage;

// The host's side of the Setup pages, recorded.
class FakeSetupHost : public SetupHost {
public:
    // Counts the call before it looks at `settings`, so a reset is recorded even while no settings
    // are attached. Only the stored values are cleared here; bringing the values in the root's
    // memory back to their defaults is left to the page, which ResetAsksFirst checks.
    bool ResetSettings() override
    {
        ++resets;
        if (settings)
            settings->Clear();
        return true;
    }
    void StartTouchCalibration() override { ++calibrations; }
    bool RebootSystem() override { return ++reboots > 0; }
    int32_t RunNetworkResetTool() override { return ++adapterResets; }
    // One bit for each fader, counted from 0: with `touched` at 0b100100, faders 2 and 5 read as
    // touched and the others do not.
    bool IsFaderTouched(int32_t fader) override { return (touched >> fader) & 1; }
    std::string GetComputerName() override { return name; }
    bool SetComputerName(const std::string& text) override { return Store(name, text); }
    std::string GetLan1Address() override { return address; }
    std::string GetLan1Mask() override { return mask; }
    // Blanks are removed as the controller's store does.
    bool SetLan1Address(const std::string& text) override { return Store(address, SetupText::RemoveBlanks(text)); }
    bool SetLan1Mask(const std::string& text) override { return Store(mask, text); }
    Lan2State GetLan2State() override { return lan2; }
    void StartWebCheck() override { ++webChecks; }
    WebState GetWebState() override { return web; }
    std::string GetControllerRoot() override { return controllerRoot; }
    bool StartShell() override { return Call("StartShell"); }
    bool SetStartupShellHelm() override { return Call("ShellHelm"); }
    bool SetStartupShellExplorer() override { return Call("ShellExplorer"); }
    bool SetStartupShellUpdate() override { return Call("ShellUpdate"); }
    void StopTouchTool() override { Call("StopTouchTool"); }
    void SetRestartPath(const std::string& path) override { Call("Restart " + path); }
    // The call is recorded first, then exit code 0 is posted to the run loop if a screen is
    // attached. Without one the call is merely noted, so tests that run no loop can press Quit or
    // finish an update.
    void QuitApplication() override
    {
        Call("Quit");
        if (ui)
            ui->PostQuit(0);
    }
    // Does nothing while no screen is attached; such tests advance the page themselves with
    // WaitForWorker and Tick.
    void WakeMainWindow() override
    {
        if (ui)
            ui->Wake();
    }

    // Returns true so that the overrides above can record a call and report success in one
    // expression.
    bool Call(const std::string& what)
    {
        calls.push_back(what);
        return true;
    }

    // Stands for a store that may refuse. The text is recorded before `accept` is looked at, so
    // refused attempts are in `stored` too, while `value` keeps its old content and the caller
    // gets false.
    bool Store(std::string& value, const std::string& text)
    {
        stored.push_back(text);
        if (!accept)
            return false;
        value = text;
        return true;
    }

    // Not owned. Build points it at the fixture's settings, which makes ResetSettings clear the
    // same store the page reads.
    MemorySettings* settings = nullptr;
    int resets = 0, calibrations = 0, reboots = 0, adapterResets = 0, webChecks = 0;
    uint32_t touched = 0;
    std::string name = "HELM", address = "10.0.0.5", mask = "255.255.255.0";
    // Set to false to make the setters that go through Store refuse whatever they are given, valid
    // or not.
    bool accept = true;
    std::vector<std::string> stored;
    Lan2State lan2;
    WebState web = WEB_UNKNOWN;
    std::string controllerRoot;
    // The calls in the order they came, so a test can compare the whole hand-over sequence and not
    // just its parts.
    std::vector<std::string> calls;
    UiHostBase* ui = nullptr;   // woken and ended as the program's window would be
};

// A screen whose wake-up timer moves a manual clock on by the program's timer period, so the run
// loop's passes see time pass only as the timer brings it.
class TimedScreen : public UiHostHeadless {
public:
    using UiHostHeadless::UiHostHeadless;
    // Not owned, and null unless a test sets it; a test whose clock is a local variable must set
    // this back to null before it returns.
    ManualClock* clock = nullptr;
    bool HasMessage() { return PeekMessage(); }

protected:
    // The base class has to fetch the message first, because its kind is not known before. Other
    // messages leave the clock alone, so ten timer messages make 500 ms however long the test
    // really took.
    void GetMessage(UiMessage& out) override
    {
        UiHostHeadless::GetMessage(out);
        if (clock && out.message == WM_TIMER)
            clock->Advance(50);
    }
};

// Settings in memory whose writes can be made to fail, as a settings folder that cannot be written.
class LockableSettings : public MemorySettings {
public:
    // While locked, the call fails before it reaches the memory store, so the previous value stays
    // and can still be read.
    bool WriteSettingString(const char* section, const char* key, const char* text) override
    {
        return !locked && MemorySettings::WriteSettingString(section, key, text);
    }
    bool WriteSettingInt(const char* section, const char* key, int32_t value) override
    {
        return !locked && MemorySettings::WriteSettingInt(section, key, value);
    }
    // Set this after Build, which writes a setting of its own.
    bool locked = false;
};

// Fixture for all Setup page tests. Nothing is built in advance: a test calls Build with the
// hardware mode it wants, and calls TearDown itself before it builds again.
class SetupPageTest : public ::testing::Test {
protected:
    // Creates the root, its window and the Setup page for one hardware mode. The order matters:
    // the mode text has to be in the settings before LoadSettings and the page's constructor run,
    // and the root must exist before the page host and the page, which are both given a reference
    // to it.
    void Build(HardwareMode mode, const char* extMode = "")
    {
        settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", extMode);
        root = std::make_unique<HelmBall>(mode, &settings);
        root->SetFolders(data.Path().string(), data.Path().string());
        root->LoadSettings();
        ASSERT_TRUE(root->Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(root.get()));
        pageHost = std::make_unique<FakePageHost>(*root);
        // Must come before the page is used, or a reset would count but clear nothing.
        host.settings = &settings;
        setup = std::make_unique<HelmSetupPage>(*root, *pageHost, &host);
        ASSERT_TRUE(setup->AddPage(HelmDeviceBall::ID_SETUP, 488, 4, SKIN_TAB, UiRect(0, 62, 640, 480), root.get()));
        setup->SetActive(true);
    }
    // The page goes first because it was built on the root, and the screen lets go of the root
    // before the root is destroyed. GoogleTest calls this once more after tests that have already
    // called it; resetting an empty pointer does nothing, so the second run finds no page or root
    // to destroy.
    void TearDown() override
    {
        setup.reset();
        screen.DetachRoot();
        root.reset();
    }
    void Press(UiBall& ball, int32_t dx = -1, int32_t dy = -1) { pagestest::Press(screen, ball, dx, dy); }
    // Presses a quarter or three quarters of the way across, well away from the dividing middle:
    // for a button 80 wide that is x 20 for the first half and x 60 for the second.
    void PressHalf(SplitButtonBall& button, bool first)
    {
        Press(button, first ? button.Width() / 4 : 3 * button.Width() / 4, button.Height() / 2);
    }
    // Aims at the middle of the row: with rows 16 high, row 3 is pressed at 3 * 16 + 8 = 56. The
    // height is counted from the list's top edge, so it fits an unscrolled list.
    void PressRow(ListBoxBall& list, int32_t row)
    {
        Press(list, 20, row * list.m_rowHeight + list.m_rowHeight / 2);
    }
    void Show(FlipPageBall& page) { Press(page.Tab()); }
    // The default text lets a test tell a key that is absent from one that is stored but empty.
    std::string Setting(const char* section, const char* key)
    {
        return settings.ReadSettingString(section, key, "<missing>");
    }
    // Passes the same time, 0, on each call. It is meant for state the page polls on a tick; a
    // test that depends on elapsed time calls setup->Tick with its own times.
    void Tick() { setup->Tick(1, 0); }
    void Dump(const std::string& name) { pagestest::Dump(screen, name.c_str()); }

    // Members are destroyed from the last to the first, so the page goes before the page host and
    // the root, and these before the host, settings and folder they were given.
    TimedScreen screen{640, 480};
    testpaths::TempDir data;
    LockableSettings settings;
    FakeSetupHost host;
    std::unique_ptr<HelmBall> root;
    std::unique_ptr<FakePageHost> pageHost;
    std::unique_ptr<HelmSetupPage> setup;
};

// Joins caption and id, as in "Info 1000", so that one comparison of the lists checks the
// captions, the ids, the number of tabs and their order.
std::vector<std::string> TabCaptions(const std::vector<FlipPageBall*>& pages)
{
    std::vector<std::string> captions;
    for (FlipPageBall* page : pages)
        captions.push_back(page->Tab().Text(0) + " " + std::to_string(page->Tab().GetId()));
    return captions;
}

}  // namespace

TEST_F(SetupPageTest, EachHardwareModeHasItsOwnSubPages)
{
    using V = std::vector<std::string>;
    // `tabs` gives the expected tabs from left to right. The flags tell which optional parts the
    // mode adds. `develop` concerns the extra controls of the Info and UI pages, so it is false
    // for the simulation even in DEVELOP. `lan2` and `restart` exclude each other here, and the PC
    // has neither.
    const struct {
        const char* name;
        HardwareMode mode;
        const char* ext;
        V tabs;
        bool ports, remote, develop, agent, lan2, restart;
    } cases[] = {
        {"PC", HW_DESKTOP, "",
         V{"Info 1000", "Devices 1002", "Security 1003", "Joystick 1004", "UI 1005", "Color 1006"},
         true, true, false, true, false, false},
        {"PC in DEVELOP", HW_DESKTOP, "DEVELOP",
         V{"Info 1000", "Devices 1002", "Security 1003", "Joystick 1004", "UI 1005", "Color 1006"},
         true, true, true, true, false, false},
        {"first generation", HW_GEN1, "",
         V{"Update 1001", "Devices 1002", "Security 1003", "Joystick 1004", "UI 1005", "Color 1006", "Net 1007"},
         false, false, false, false, false, true},
        {"second generation", HW_GEN2, "",
         V{"Update 1001", "Devices 1002", "Security 1003", "Joystick 1004", "UI 1005", "Color 1006", "Net 1007"},
         true, false, false, false, true, false},
        {"simulation", HW_SIMULATE, "DEVELOP",
         V{"Update 1001", "Devices 1002", "Security 1003", "Joystick 1004", "UI 1005", "Color 1006", "Net 1007"},
         true, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.mode, c.ext);
        EXPECT_EQ(TabCaptions(setup->SubPages()), c.tabs);
        EXPECT_TRUE(setup->SubPages().front()->IsVisible());
        Page::DevicePage& devices = setup->Devices();
        EXPECT_EQ(devices.HasPorts(), c.ports);
        // A part that the mode leaves out still exists as an object but was not added to a page,
        // so its missing parent is what shows the difference.
        EXPECT_EQ(devices.Ports().Tab().GetParent() != nullptr, c.ports);
        EXPECT_EQ(devices.Remote().Tab().GetParent() != nullptr, c.remote);
        EXPECT_EQ(setup->Info().HasDevelopControls(), c.develop);
        EXPECT_EQ(setup->SoftUI().HasAntiAlias(), c.develop);
        EXPECT_EQ(setup->Security().AgentPanel().GetParent() != nullptr, c.agent);
        EXPECT_EQ(setup->Network().Lan2Panel().GetParent() != nullptr, c.lan2);
        EXPECT_EQ(setup->Network().RestartButton().GetParent() != nullptr, c.restart);
        // Each tab shows its sub-page alone; a screenshot of each is kept.
        for (FlipPageBall* page : setup->SubPages()) {
            Show(*page);
            // Adds up the visible pages as 0 or 1. Together with the check that the pressed page
            // is visible, a total of 1 proves that the page shown before was hidden.
            int shown = 0;
            for (FlipPageBall* other : setup->SubPages())
                shown += other->IsVisible();
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(page->IsVisible()) << page->Tab().Text(0);
            Dump(std::string("setup-") + std::to_string(c.mode) + c.ext + "-" + page->Tab().Text(0) + ".png");
        }
        Show(setup->Devices());
        // Both pages are cast to their common base because the braced list needs a single element
        // type.
        for (FlipPageBall* sub : {static_cast<FlipPageBall*>(&devices.Ports()),
                                  static_cast<FlipPageBall*>(&devices.Remote())}) {
            // The first generation has neither of these two pages, and the second generation and
            // the simulation have no Remote page.
            if (!sub->Tab().GetParent())
                continue;
            Show(*sub);
            EXPECT_TRUE(sub->IsVisible());
            // The device selection is what the Devices page shows by itself, so it has to give way
            // to the sub-page.
            EXPECT_FALSE(devices.Select().IsVisible());
            Dump(std::string("setup-") + std::to_string(c.mode) + c.ext + "-Devices-" + sub->Tab().Text(0) + ".png");
        }
        // GoogleTest cleans up only after the whole test. Without this call the next Build would
        // replace the root while the old page and the screen still refer to it.
        TearDown();
    }
}

TEST_F(SetupPageTest, SchemeRowsCarryTheSchemeTablesColoursAndOnlyUserSchemesShowSliders)
{
    // The built-in schemes and the default user scheme are looked up by generation, so both tables
    // are gone through.
    for (const HardwareMode mode : {HW_DESKTOP, HW_GEN1}) {
        SCOPED_TRACE(mode == HW_GEN1 ? "first generation" : "PC");
        Build(mode);
        Page::ColorPage& color = setup->Color();
        Show(color);
        const bool gen1 = mode == HW_GEN1;
        // Row 0 last: it is selected at first, and pressing the selected row changes nothing.
        for (const int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}) {
            SCOPED_TRACE("row " + std::to_string(row));
            PressRow(color.Schemes(), row);
            // Rows 0 to 7 are built-in schemes and store their row number. Rows 8 to 13 are user
            // schemes and store 1000 upwards: row 9 is stored as 1001 and reads "User scheme 2".
            const int32_t number = row < 8 ? row : 1000 + row - 8;
            EXPECT_EQ(Setting("HelmSetup", "ColorSchemeNo"), std::to_string(number));
            // No user scheme is applied in this test, so each of the six user rows still shows the
            // default colours.
            const SchemeBase& expected =
                row < 8 ? ColorSchemes::BuiltIns(gen1)[row].colors : ColorSchemes::DefaultUserScheme(gen1);
            EXPECT_EQ(color.Edited(), expected);
            // Built-in schemes cannot be edited, so their sliders stay hidden.
            EXPECT_EQ(color.Slider(0).IsVisible(), row >= 8);
            EXPECT_EQ(color.Schemes().GetItemText(row),
                      row < 8 ? std::string(ColorSchemes::BuiltIns(gen1)[row].name)
                              : "User scheme " + std::to_string(row - 7));
            if (row < 8)
                continue;
            for (int element = 0; element < Page::ColorPage::ELEMENT_COUNT; ++element) {
                PressRow(color.Elements(), element);
                // Red is in the lowest byte, then green, then blue. A colour 0x332211 puts slider
                // 0 at 17, slider 1 at 34 and slider 2 at 51.
                const UiColor c = expected[static_cast<size_t>(element)];
                EXPECT_EQ(color.Slider(0).Slider().Value(), static_cast<int32_t>(c & 0xFF));
                EXPECT_EQ(color.Slider(1).Slider().Value(), static_cast<int32_t>((c >> 8) & 0xFF));
                EXPECT_EQ(color.Slider(2).Slider().Value(), static_cast<int32_t>((c >> 16) & 0xFF));
                EXPECT_EQ(color.Value(1).Text(), std::to_string((c >> 8) & 0xFF));
            }
        }
        // Eight built-in and six user schemes fill rows 0 to 13, so row 14 is the first one past
        // the end.
        EXPECT_EQ(color.Schemes().GetItemText(14), "<None>");
        TearDown();
    }
}

TEST_F(SetupPageTest, EditedColoursApplyOnlyWhenAcceptedAndReadable)
{
    Build(HW_DESKTOP);
    Page::ColorPage& color = setup->Color();
    Show(color);
    PressRow(color.Schemes(), 9);   // "User scheme 2"
    // A copy taken before the first edit, to prove that moving a slider leaves the theme in use
    // alone.
    const SchemeColors before = root->Theme().Colors();
    PressRow(color.Elements(), 1);
    // Four pixels from the left edge is close enough to the end to give the value 0.
    Press(color.Slider(0).Slider(), 4, color.Slider(0).Slider().Height() / 2);   // red to its low end
    EXPECT_EQ(color.Edited()[1] & 0xFF, 0u);
    EXPECT_TRUE(color.ApplyButton().IsVisible());
    EXPECT_EQ(root->Theme().Colors(), before) << "a slider changes only the edited copy";

    Press(color.ApplyButton());
    EXPECT_FALSE(color.IsDialogOpen());
    EXPECT_EQ(root->Theme().Colors()[1], color.Edited()[1]);
    // User schemes count from 0 in the settings: "User scheme 2" has the number 1001, and its
    // colours are stored under UserColorScheme1.
    EXPECT_EQ(Setting("HelmSetup", "ColorSchemeNo"), "1001");
    // Kept to compare with after the refused edit below.
    const std::string stored = Setting("HelmSetup", "UserColorScheme1");
    EXPECT_NE(stored, "<missing>");

    // Text as dark as the background: refused, nothing stored.
    PressRow(color.Elements(), 5);
    // Element 0 is the background. Giving element 5 the same three values leaves no contrast
    // between them.
    const UiColor background = color.Edited()[0];
    for (int n = 0; n < 3; ++n) {
        SliderBall& slider = color.Slider(n).Slider();
        // Takes one byte of the background for each slider: n = 1 shifts by 8 and gets the green
        // part. The notification is sent by hand because no press is simulated here to raise it.
        slider.SetValue(static_cast<int32_t>((background >> (8 * n)) & 0xFF));
        slider.SendNotify(NOTIFY_ACTIVATED, 0);
    }
    Press(color.ApplyButton());
    ASSERT_TRUE(color.IsDialogOpen());
    EXPECT_EQ(color.Dialog().Line(0), "The edited colors could not be applied.");
    // The same text as before shows that the check comes before the write, so a refused scheme
    // does not damage the one accepted earlier.
    EXPECT_EQ(Setting("HelmSetup", "UserColorScheme1"), stored);
    Press(*color.Dialog().Button(0));
    EXPECT_FALSE(color.IsDialogOpen());
}

TEST_F(SetupPageTest, RemoteAddressesAreCheckedBeforeTheyAreStored)
{
    const struct { const char* name; const char* typed; bool stored; const char* setting; } cases[] = {
        {"an address", "192.168.1.20", true, "192.168.1.20"},
        {"blanks inside", "10. 0.0.1", true, "10.0.0.1"},
        {"all zero clears", "0.0.0.0", true, "0.0.0.0"},
        {"empty clears", "", true, "0.0.0.0"},
        {"loopback", "127.0.0.1", false, "172.16.0.9"},
        {"past the unicast range", "223.1.1.1", false, "172.16.0.9"},
        {"zero network", "0.1.2.3", false, "172.16.0.9"},
        {"number too large", "10.0.0.256", false, "172.16.0.9"},
        {"three numbers", "10.0.1", false, "172.16.0.9"},
        {"five numbers", "1.2.3.4.5", false, "172.16.0.9"},
        {"a letter", "10.0.0.a", false, "172.16.0.9"},
    };
    Build(HW_DESKTOP);
    Page::DevicePage::RemoteIPPage& remote = setup->Devices().Remote();
    Show(setup->Devices());
    Show(remote);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same known address, so a refused text cannot be mistaken for a
        // value left over from the case before. The write goes past the page, and LoadAddresses
        // brings it into the fields.
        settings.WriteSettingString("RemoteSetup", "IP3", "172.16.0.9");
        remote.LoadAddresses();
        remote.Field(2).SetText(c.typed);
        // Reports the end of the edit directly, without going through the on-screen keyboard.
        remote.Notify(NOTIFY_EDIT_DONE, &remote.Field(2), 0);
        EXPECT_EQ(Setting("RemoteSetup", "IP3"), c.setting);
        // The field is checked as well as the setting: after a refusal it must go back to the
        // stored address, and after "10. 0.0.1" it must show the text without the blank.
        EXPECT_EQ(remote.Field(2).Text(), c.setting);
        EXPECT_EQ(remote.IsDialogOpen(), !c.stored);
        if (!c.stored) {
            EXPECT_EQ(remote.Dialog().Line(0), "Invalid IP address");
            // The dialog has to be closed, or it would still be open when the next case checks for
            // one.
            Press(*remote.Dialog().Button(0));
        }
        if (c.stored) {
            // Fields count from 0, while the root and the setting names count from 1: Field(2) is
            // IP3 and the root's address 3.
            EXPECT_EQ(root->GetRemoteAddress(3), c.setting);
        }
    }
    // The last label shows the same shift by one: field 9 is address 10.
    EXPECT_EQ(remote.Field(9).Label(), "IP Address [10]");
}

// The device list's selected row is filled in the face colour, the list's own selection colour.
TEST_F(SetupPageTest, TheDeviceListsSelectedRowInTheFaceColour)
{
    Build(HW_DESKTOP);
    Page::DevicePage::SelectPage& select = setup->Devices().Select();
    Show(setup->Devices());
    ListBoxBall& list = select.List();
    EXPECT_EQ(list.m_selColorIndex, COLOR_FACE);
    UiTheme* theme = UiTheme::Current();
    ASSERT_NE(theme, nullptr);
    // The list is drawn into an image of its own size, so pixel positions in the image are
    // positions in the list.
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, list.Width(), list.Height(), false));
    list.Invalidate();
    list.Draw(0, 0, canvas);
    const UiColor face = theme->Color(COLOR_FACE);
    const uint8_t* p = canvas.Row(2) + 3 * (list.Width() - 20);   // red, green, blue; right of the text
    // A theme colour holds red in its lowest byte, the same order as the image's bytes, so the
    // parts are compared one by one from the lowest up.
    EXPECT_EQ(p[0], face & 0xFF);
    EXPECT_EQ(p[1], (face >> 8) & 0xFF);
    EXPECT_EQ(p[2], (face >> 16) & 0xFF);
}

TEST_F(SetupPageTest, DeviceSelectionAssignsFreeSlotsOnly)
{
    Build(HW_DESKTOP);
    Page::DevicePage::SelectPage& select = setup->Devices().Select();
    Show(setup->Devices());
    // An empty list shows a line of text in place of a device, and the controls that act on a
    // selected device are hidden.
    EXPECT_EQ(select.List().GetItemText(0), "<No devices detected>");
    EXPECT_EQ(select.Status().Text(), "No devices detected");
    EXPECT_FALSE(select.Inner().IsVisible());

    // The names the page host will report at the next discovery; nothing changes on the page until
    // Detect is pressed.
    pageHost->found = {"Unit_A", "Unit_B"};
    Press(select.DetectButton());
    // One press must lead to exactly one discovery and one report of errors.
    EXPECT_EQ(pageHost->discoveries, 1);
    EXPECT_EQ(pageHost->errorReports, 1);
    // The rows are used from here on, so the test stops if they are missing.
    ASSERT_EQ(select.List().GetCount(), 2);
    EXPECT_EQ(select.Status().Text(), "Selected device 1 of 2");
    EXPECT_TRUE(select.Inner().IsVisible());
    Press(select.UpButton());
    EXPECT_EQ(select.List().m_selected, 0) << "up does nothing on the first row";

    // Slot buttons count from 0 and the setting names from 1, so slot 2 is stored as Device3.
    Press(select.SlotButton(2));
    EXPECT_STREQ(root->GetSlotName(2), root->GetDiscoveredDevice(0)->name.c_str());
    EXPECT_TRUE(select.SlotButton(2).IsSelected());
    EXPECT_EQ(Setting("HelmSetup", "Device3"), root->GetDiscoveredDevice(0)->name);

    Press(select.DownButton());
    EXPECT_EQ(select.Status().Text(), "Selected device 2 of 2");
    Press(select.DownButton());
    EXPECT_EQ(select.List().m_selected, 1) << "down does nothing on the last row";
    // The other device's slot is occupied for this one.
    EXPECT_FALSE(select.SlotButton(2).IsVisible());
    // An occupied slot shows an image in place of its button, so this device cannot be put into
    // it.
    EXPECT_TRUE(select.OccupiedImage(2).IsVisible());
    EXPECT_TRUE(select.SlotButton(3).IsVisible());

    // Moving the first device: the latched slot clears it, another free slot takes it.
    Press(select.UpButton());
    // Choosing slot 5 moves the first device: slot 2 is freed in the same step, because a device
    // holds one slot at a time.
    Press(select.SlotButton(5));
    EXPECT_FALSE(root->IsSlotAssigned(2));
    EXPECT_TRUE(root->IsSlotAssigned(5));
    // Pressing the slot the device already holds takes it out again and leaves it without a slot.
    Press(select.SlotButton(5));
    EXPECT_FALSE(root->IsSlotAssigned(5));
}

TEST_F(SetupPageTest, SerialPortsShowThosePresentWithoutGaps)
{
    // Five pseudo-terminals stand for COM1..COM5.
    int masters[5], slaves[5];
    char names[5][64];
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(openpty(&masters[i], &slaves[i], names[i], nullptr, nullptr), 0);
        // Tells the program which device file stands for each COM name. Both ends of each terminal
        // stay open until the end of the test, so the names remain valid for both cases.
        settings.WriteSettingString("SerialPorts", ("COM" + std::to_string(i + 1)).c_str(), names[i]);
    }
    // `shown` lists the ports that must get a button, counted from 0. The second generation leaves
    // out ports 1 and 2 although their terminals exist.
    const struct { const char* name; HardwareMode mode; std::vector<int> shown; } cases[] = {
        {"PC", HW_DESKTOP, {0, 1, 2, 3, 4}},
        {"second generation", HW_GEN2, {0, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x10 has only bit 4 set, so port 4 alone starts enabled. It is written anew for each
        // case, because the case before ends by enabling port 3, and before Build, which loads the
        // settings.
        settings.WriteSettingInt("HelmSetup", "UseSerialPortMask", 0x10);
        Build(c.mode);
        Page::DevicePage::PortsPage& ports = setup->Devices().Ports();
        Show(setup->Devices());
        Show(ports);
        // Counts the ports shown so far, which gives the place of the next button in the row.
        int k = 0;
        for (int i = 0; i < Page::DevicePage::PortsPage::PORT_COUNT; ++i) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
            EXPECT_EQ(ports.IsAttached(i) && ports.PortButton(i).IsVisible(), shown) << i;
            if (!shown)
                continue;
            // Places are 56 apart and close up over ports that are left out. Port 3 is the fourth
            // button on the PC, at 3 * 56 + 6 = 174, but the second one on the second generation,
            // at 56 + 6 = 62.
            EXPECT_EQ(ports.PortButton(i).GetRect().left, k * 56 + 10 - 4) << i;
            EXPECT_EQ(ports.PortButton(i).IsSelected(), i == 4) << i;
            ++k;
        }
        Press(ports.PortButton(3));
        EXPECT_TRUE(root->IsSerialPortEnabled(3));
        EXPECT_TRUE(ports.PortButton(3).IsSelected());
        TearDown();
    }
    // Closed after the last TearDown, when the root that used the ports is gone.
    for (int i = 0; i < 5; ++i) {
        close(masters[i]);
        close(slaves[i]);
    }
}

TEST_F(SetupPageTest, SecuritySwitchesAreStoredAndAMissingAgentReadsNA)
{
    Build(HW_DESKTOP);
    Page::SecurityPage& security = setup->Security();
    Show(security);
    // No agent is installed in this test, so both the status and the version have to say so.
    EXPECT_EQ(security.AgentStatus(0).Text(), "N/A");
    EXPECT_EQ(security.AgentVersion().Text(), "N/A");
    Press(security.StickyButton());
    EXPECT_TRUE(root->IsStickyClip());
    EXPECT_TRUE(security.StickyButton().IsSelected());
    EXPECT_EQ(Setting("HelmSetup", "StickyClip"), "ON");
    Press(security.LockButton());
    EXPECT_TRUE(root->IsLockDeviceUI());
    // The same button switches the option off again. No dialog may appear, since both changes
    // could be written.
    Press(security.StickyButton());
    EXPECT_FALSE(root->IsStickyClip());
    EXPECT_FALSE(security.IsDialogOpen());
    TearDown();
    Build(HW_GEN2);
    // The second generation has no agent panel, so the options panel takes the whole height of the
    // page apart from 10 pixels.
    EXPECT_EQ(setup->Security().OptionsPanel().Height(), setup->Security().Height() - 10);
}

// The test agent answers the status its environment variable holds at each call.
TEST_F(SetupPageTest, SecurityFetchesALoadedAgentsStatusEveryTenSeconds)
{
    // Has to outlive its use by the page: the page is torn down and the agent uninstalled before
    // this variable goes out of scope.
    SnmpAgent agent;
    ASSERT_TRUE(agent.Load(SnmpAgent::FILE_NAME, HELM_SNMP_AGENT_DIR));
    SnmpAgent::Install(&agent);
    // Set before Build so that the page finds a status when it is first shown. The two lines of
    // the text go to AgentStatus(0) and AgentStatus(1).
    setenv("HELM_SNMP_AGENT_STATUS", "Agent running\nfirst", 1);
    Build(HW_DESKTOP);
    Page::SecurityPage& security = setup->Security();
    Show(security);
    EXPECT_EQ(security.AgentStatus(1).Text(), "first");
    // Fetches fall at 5000, 15000 and 25000. At 14999 only 9999 ms have passed, so the old text
    // must stay although the agent would already answer "third". The step at 24999 shows that the
    // ten seconds count from the fetch at 15000.
    const struct { const char* name; uint32_t now; const char* status; const char* shown; } steps[] = {
        {"the first tick fetches", 5000, "Agent running\nsecond", "second"},
        {"not yet ten seconds", 14999, "Agent running\nthird", "second"},
        {"ten seconds on", 15000, "Agent running\nthird", "third"},
        {"the next ten", 24999, "Agent running\nfourth", "third"},
        {"counted from the last fetch", 25000, "Agent running\nfourth", "fourth"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The text changes before the tick, so the page can show the new one only if it really
        // asked the agent again.
        setenv("HELM_SNMP_AGENT_STATUS", s.status, 1);
        setup->Tick(1, s.now);
        EXPECT_EQ(security.AgentStatus(1).Text(), s.shown);
        EXPECT_EQ(security.AgentStatus(0).Text(), "Agent running");
    }
    // Environment variables belong to the whole process and would be seen by tests that run later.
    unsetenv("HELM_SNMP_AGENT_STATUS");
    TearDown();
    SnmpAgent::Install(nullptr);
}

TEST_F(SetupPageTest, JoystickStepsStayWithinTheirRanges)
{
    Build(HW_DESKTOP);
    Page::JoystickPage& joystick = setup->Joystick();
    Show(joystick);
    EXPECT_FALSE(joystick.StepButton(0).IsVisible()) << "only Enable while disabled";
    Press(joystick.EnableButton());
    ASSERT_TRUE(joystick.StepButton(0).IsVisible());
    // The slot is shown counted from 1, so this is slot 0, with no device in it.
    EXPECT_EQ(joystick.Field(0).Text(), "1 - <None Selected>");
    EXPECT_EQ(joystick.Field(1).Text(), "1");

    // The cases build on each other: each row goes on from the value the earlier cases left. Most
    // press far more often than the range allows, for example 9 times up from slot 1, which must
    // stop at 8, so a step past either end would show.
    const struct { const char* name; int row; bool up; int presses; const char* shown; } cases[] = {
        {"slot down at 0 stays", 0, false, 1, "1 - <None Selected>"},
        {"slot up to 8", 0, true, 9, "8 - <None Selected>"},
        {"channel up to 16", 1, true, 20, "16"},
        {"channel down to 1", 1, false, 20, "1"},
        {"X controller up stops at 119", 2, true, 45, "119"},
        {"X controller down stops at 0", 2, false, 130, "0"},
        {"grab controller one down", 4, false, 1, "81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first half of a step button counts down and the second half up, hence the negated
        // `up`.
        for (int n = 0; n < c.presses; ++n)
            PressHalf(joystick.StepButton(c.row), !c.up);
        EXPECT_EQ(joystick.Field(c.row).Text(), c.shown);
    }
    JoystickSetup stored;
    // Reads the stored text back with the program's own parser, so the test does not depend on how
    // the text is laid out.
    ASSERT_TRUE(HelmSettings::ParseJoystickSetup(Setting("HelmSetup", "Joystick0"), stored));
    EXPECT_EQ(stored.enabled, 1);
    // Shown as slot 8, stored counted from 0.
    EXPECT_EQ(stored.slot, 7);
    EXPECT_EQ(stored.xController, 0);
    EXPECT_EQ(stored.switchController, 81);

    Press(joystick.EnableButton());
    EXPECT_FALSE(joystick.StepButton(0).IsVisible());
    ASSERT_TRUE(HelmSettings::ParseJoystickSetup(Setting("HelmSetup", "Joystick0"), stored));
    EXPECT_EQ(stored.enabled, 0);
    EXPECT_EQ(stored.slot, 7) << "the numbers stay while disabled";
}

// The AC and DC rows' caption, "Min" and "Max" stand over the row's controls:
// the AC row's at y 35, the DC row's at y 115; the caption from x 180, "Min" from 290, "Max" from 500.
TEST_F(SetupPageTest, TheFaderTouchRowsCaptionsStandOverTheirControls)
{
    Build(HW_GEN2);
    Page::HardUIPage& ui = setup->HardUI();
    // `n` runs through the captions row by row: 0 to 2 belong to the AC row, 3 to 5 to the DC row.
    const struct { int n; const char* text; int32_t x, y; } cases[] = {
        {0, "AC sensitivity", 180, 35}, {1, "Min", 290, 35}, {2, "Max", 500, 35},
        {3, "DC sensitivity", 180, 115}, {4, "Min", 290, 115}, {5, "Max", 500, 115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        StaticBall& text = ui.RowText(c.n);
        EXPECT_EQ(text.Text(), c.text);
        EXPECT_EQ(text.GetRect().left, c.x);
        EXPECT_EQ(text.GetRect().top, c.y);
    }
    EXPECT_EQ(ui.RowText(0).GetRect().bottom, 50) << "just over the controls' row at y 50";
}

TEST_F(SetupPageTest, DisplayAndFaderTouchValuesAreClampedAndShown)
{
    Build(HW_GEN2);
    Page::HardUIPage& ui = setup->HardUI();
    // 18 is the lowest brightness. The values are set on the root before the page is shown, and
    // the page takes its sliders from them.
    root->SetDisplayBrightness(18);
    root->SetFaderTouchThresholds(20, 30);
    Show(ui);
    // The AC slider shows sensitivity, which runs against the threshold: 127 - 20 = 107. The DC
    // slider shows its threshold as it is, 30.
    EXPECT_EQ(ui.AcSlider().Value(), 107);
    EXPECT_EQ(ui.DcSlider().Value(), 30);
    // The first half steps down, and at the lowest value it must leave the brightness alone.
    PressHalf(ui.BrightnessStep(), true);
    EXPECT_EQ(root->GetDisplayBrightness(), 18);
    PressHalf(ui.BrightnessStep(), false);
    EXPECT_EQ(root->GetDisplayBrightness(), 19);
    EXPECT_EQ(ui.Brightness().Value(), 19);
    // The highest brightness, where a step up must change nothing.
    root->SetDisplayBrightness(127);
    PressHalf(ui.BrightnessStep(), false);
    EXPECT_EQ(root->GetDisplayBrightness(), 127);

    PressHalf(ui.AcStep(), true);   // sensitivity down: threshold up
    EXPECT_EQ(root->GetFaderTouchACThreshold(), 21);
    EXPECT_EQ(ui.AcSlider().Value(), 106);
    // Three pixels from the right edge gives the full 127, which as a threshold is 127 - 127 = 0.
    Press(ui.AcSlider(), ui.AcSlider().Width() - 3, ui.AcSlider().Height() / 2);
    EXPECT_EQ(ui.AcSlider().Value(), 127);
    EXPECT_EQ(root->GetFaderTouchACThreshold(), 0);
    EXPECT_EQ(root->GetFaderTouchDCThreshold(), 30) << "the other threshold is passed unchanged";
    // On the DC row the second half raises the threshold itself, so the two rows' step buttons act
    // on their thresholds in opposite directions.
    PressHalf(ui.DcStep(), false);
    EXPECT_EQ(root->GetFaderTouchDCThreshold(), 31);
    EXPECT_EQ(Setting("HelmSetup", "FaderTouchDCThreshold"), "31");

    Press(ui.CursorButton());
    // Compares the button with the root's state and not with a fixed value, so the test makes no
    // assumption about how the cursor was set at the start.
    EXPECT_EQ(ui.CursorButton().IsSelected(), root->IsShowCursor());
    Press(ui.CalibrateButton());
    EXPECT_EQ(host.calibrations, 1);

    // Bits 2 and 5 are set, so exactly these two of the six indicators must light up at the next
    // tick.
    host.touched = 0b100100;
    Tick();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ui.Indicator(i).ColorIndex(), i == 2 || i == 5 ? COLOR_ACCENT_TEXT : COLOR_ACCENT) << i;
    // Letting go must show as well: the indicators follow the faders on each tick and do not stay
    // lit.
    host.touched = 0;
    Tick();
    EXPECT_EQ(ui.Indicator(2).ColorIndex(), COLOR_ACCENT);
}

TEST_F(SetupPageTest, WindowSizeTakesEffectAtTheNextStart)
{
    // The last two rows, an unknown word and a null text, must fall back to the button that
    // "LARGE" latches.
    const struct { const char* stored; int32_t latched; } cases[] = {
        {"MEDIUM", Page::SoftUIPage::ID_RIGHT},
        {"SMALL", Page::SoftUIPage::ID_NONE},
        {"LARGE", Page::SoftUIPage::ID_BOTTOM},
        {"odd", Page::SoftUIPage::ID_BOTTOM},
        {nullptr, Page::SoftUIPage::ID_BOTTOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // Written before Build, because the page picks the latched button from what is stored when
        // it is built.
        settings.WriteSettingString("HostSetup", "WindowSize", c.stored);
        Build(HW_DESKTOP);
        Page::SoftUIPage& ui = setup->SoftUI();
        Show(ui);
        for (const int32_t id : {Page::SoftUIPage::ID_BOTTOM, Page::SoftUIPage::ID_RIGHT, Page::SoftUIPage::ID_NONE})
            EXPECT_EQ(ui.Button(id).IsSelected(), id == c.latched) << id;
        TearDown();
    }
    Build(HW_DESKTOP);
    Page::SoftUIPage& ui = setup->SoftUI();
    Show(ui);
    // The note stays hidden until the size is changed, because the window keeps its present size
    // until the program is started again.
    EXPECT_FALSE(ui.Note(0).IsVisible());
    Press(ui.Button(Page::SoftUIPage::ID_NONE));
    EXPECT_EQ(Setting("HostSetup", "WindowSize"), "SMALL");
    EXPECT_TRUE(ui.Note(0).IsVisible());
    EXPECT_TRUE(ui.Button(Page::SoftUIPage::ID_NONE).IsSelected());
    Press(ui.Button(Page::SoftUIPage::ID_ON_TOP));
    EXPECT_TRUE(root->IsAlwaysOnTop());
    // The page and the start-up share this setting, so the exact text matters and not just that
    // something was stored.
    EXPECT_EQ(Setting("HostSetup", "AlwaysOnTop"), "ON") << "as the start-up reads it";
}

TEST_F(SetupPageTest, ResetAsksFirst)
{
    Build(HW_DESKTOP);
    Page::InfoPage& info = setup->Info();
    // Serves as a marker: it has to survive the "No" and be gone after the "Yes".
    root->SetStickyClip(true);
    Press(info.ResetButton());
    ASSERT_TRUE(info.IsDialogOpen());
    EXPECT_EQ(host.resets, 0);
    Press(*info.Dialog().Button(1));   // "No"
    EXPECT_FALSE(info.IsDialogOpen());
    EXPECT_EQ(host.resets, 0);
    EXPECT_TRUE(root->IsStickyClip());

    Press(info.ResetButton());
    ASSERT_TRUE(info.IsDialogOpen());
    EXPECT_EQ(info.Dialog().Button(0)->Text(0), "Yes");
    Press(*info.Dialog().Button(0));
    EXPECT_EQ(host.resets, 1);
    // The host clears only the stored settings, so this holds only if the page also brings the
    // root's own copy back to the defaults.
    EXPECT_FALSE(root->IsStickyClip()) << "the settings in memory are the defaults afterwards";
}

TEST_F(SetupPageTest, AChangeThatCannotBeWrittenSaysSo)
{
    Build(HW_GEN2);
    // Locked only now, because Build writes a setting itself.
    settings.locked = true;
    // Each case names the page to show and a change to make on it. The pointers and references
    // stay valid because the page is not rebuilt in this test.
    const struct { const char* name; FlipPageBall* page; std::function<void()> change; } cases[] = {
        {"sticky clip", &setup->Security(), [&] { Press(setup->Security().StickyButton()); }},
        {"joystick", &setup->Joystick(), [&] { Press(setup->Joystick().EnableButton()); }},
        {"brightness", &setup->HardUI(), [&] { PressHalf(setup->HardUI().BrightnessStep(), false); }},
        {"colour scheme", &setup->Color(), [&] { PressRow(setup->Color().Schemes(), 3); }},
        {"serial port", &setup->Devices(), [&] {
             Show(setup->Devices().Ports());
             // The notification goes straight to the page, so the case does not depend on a serial
             // port being present and its button being shown.
             setup->Devices().Ports().Notify(NOTIFY_ACTIVATED, &setup->Devices().Ports().PortButton(0), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(*c.page);
        c.change();
        // The Devices page is not a SubPage itself, so the cast gives null for it, and the dialog
        // is looked for on the Ports page, where the change was made.
        Page::SubPage* shown = dynamic_cast<Page::SubPage*>(c.page);
        if (!shown)
            shown = &setup->Devices().Ports();
        ASSERT_TRUE(shown->IsDialogOpen());
        EXPECT_EQ(shown->Dialog().Line(0), "The change could not be saved.");
        Press(*shown->Dialog().Button(0));
        EXPECT_FALSE(shown->IsDialogOpen());
    }
    // Once writing works again a change must go through without a dialog, so the failure leaves
    // nothing behind.
    settings.locked = false;
    Show(setup->Security());
    Press(setup->Security().LockButton());
    EXPECT_FALSE(setup->Security().IsDialogOpen());
}

TEST_F(SetupPageTest, NetworkValuesAreStoredThroughTheHost)
{
    Build(HW_GEN2);
    Page::NetworkPage& net = setup->Network();
    Show(net);
    EXPECT_EQ(net.AddressField().Text(), "10.0.0.5");
    EXPECT_EQ(net.StatusLine().Text(), "LAN 2 Not Connected");
    EXPECT_FALSE(net.Lan2Value(0).IsVisible());

    // The surrounding blanks are taken off by the host's store, and the value it then holds is
    // what counts.
    net.AddressField().SetText(" 192.168.0.50 ");
    net.Notify(NOTIFY_EDIT_DONE, &net.AddressField(), 0);
    EXPECT_EQ(host.address, "192.168.0.50");
    EXPECT_TRUE(net.Note(0).IsVisible());

    Press(net.DefaultButton());
    EXPECT_EQ(host.mask, "255.255.255.0");

    host.accept = false;
    net.AddressField().SetText("192.168.0.x");
    net.Notify(NOTIFY_EDIT_DONE, &net.AddressField(), 0);
    ASSERT_TRUE(net.IsDialogOpen());
    EXPECT_EQ(net.Dialog().Line(0), "The value was not stored: it is not valid.");
    EXPECT_EQ(net.AddressField().Text(), "192.168.0.50") << "the field shows the stored value again";
    Press(*net.Dialog().Button(0));
    net.AddressField().SetText("192.168.0.51");
    net.Notify(NOTIFY_EDIT_DONE, &net.AddressField(), 0);
    ASSERT_TRUE(net.IsDialogOpen());
    EXPECT_EQ(net.Dialog().Line(0), "The change could not be saved.");
}

TEST_F(SetupPageTest, Lan2StatusFollowsTheAdapterAndTheWebCheck)
{
    // Set before Build so that the page finds a connected adapter when it is first shown.
    host.lan2.connected = true;
    host.lan2.address = "10.77.0.1";
    host.lan2.mask = "255.255.255.0";
    host.lan2.gateway = "10.77.0.254";
    host.web = SetupHost::WEB_CHECKING;
    Build(HW_SIMULATE);
    Page::NetworkPage& net = setup->Network();
    Show(net);
    // A lower limit, since the page may start the check more than once while it opens.
    EXPECT_GE(host.webChecks, 1);
    EXPECT_EQ(net.Lan2Value(0).Text(), "10.77.0.1");
    EXPECT_EQ(net.Lan2Value(2).Text(), "10.77.0.254");
    EXPECT_TRUE(net.Lan2Value(0).IsVisible());
    const struct { SetupHost::WebState web; const char* status; } cases[] = {
        {SetupHost::WEB_REACHABLE, "Connected. Hv Website Available"},
        {SetupHost::WEB_UNREACHABLE, "Connected. Hv Website Not Available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The result of the check arrives without any input from the user, so the page has to pick
        // it up on a tick.
        host.web = c.web;
        Tick();
        EXPECT_EQ(net.StatusLine().Text(), c.status);
    }
    host.lan2.connected = false;
    // Detect has to read the adapter again at once: the status line changes and the address fields
    // disappear without a tick.
    Press(net.DetectButton());
    EXPECT_EQ(net.StatusLine().Text(), "LAN 2 Not Connected");
    EXPECT_FALSE(net.Lan2Value(0).IsVisible());
}

TEST_F(SetupPageTest, FirstGenerationNetworkShowsTheRestartButtonAfterAChange)
{
    Build(HW_GEN1);
    Page::NetworkPage& net = setup->Network();
    Show(net);
    EXPECT_FALSE(net.RestartButton().IsVisible());
    // Any accepted change makes the button appear; the computer's name stands for all of them
    // here.
    net.NameField().SetText("PANEL2");
    net.Notify(NOTIFY_EDIT_DONE, &net.NameField(), 0);
    EXPECT_EQ(host.name, "PANEL2");
    EXPECT_TRUE(net.RestartButton().IsVisible());
    Press(net.RestartButton());
    EXPECT_EQ(host.reboots, 1);
}

// --- Update ------------------------------------------------------------------------------------

namespace {

using UpdatePage = Page::UpdatePage;

// The Update page over a controller root of its own, with packages made by gcab in a folder.
class UpdatePageTest : public SetupPageTest {
protected:
    // Gives the host a controller folder inside the temporary folder before the page is built, so
    // an update unpacks there and not into a real installation.
    void BuildUpdate(HardwareMode mode, const char* extMode = "")
    {
        host.controllerRoot = (data.Path() / "root").string();
        std::filesystem::create_directories(data.Path() / "root" / "Program");
        Build(mode, extMode);
    }
    UpdatePage& Update() { return setup->Update(); }
    // A package whose program says "new" and whose manifest gives `version`.
    std::string MakePackage(const std::string& name, const std::string& version)
    {
        // Returns the folder and not the package, because that is what the update path names; the
        // page looks for the package by its own file name. The manifest's version ends in CR and
        // LF, which must not show up in the version read from it.
        const std::string folder = (data.Path() / "packages").string();
        std::filesystem::create_directories(folder);
        const cabinets::Files files = {{"helm", "#!/bin/sh\necho new\n"}, {"helm.version", version + "\r\n"}};
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing.
        EXPECT_TRUE(cabinets::Make(data.Path() / ("src-" + name), folder + "/" + name, files));
        return folder;
    }
    DialogBall& Dialog() { return Update().Dialog(); }
    std::string DialogText()
    {
        // Joins the lines with line breaks between them and none at the end, so an empty line in
        // the middle of a message shows as two breaks in a row.
        std::string text;
        for (int32_t n = 0; n < Dialog().LineCount(); ++n)
            text += (n ? "\n" : "") + Dialog().Line(n);
        return text;
    }
    // Presses the dialog's button with that id.
    void Answer(int32_t id)
    {
        // Looks by id because the place of a button depends on which buttons the dialog has. A
        // place without a button gives null and is passed over.
        for (int32_t place = 0; place < 10; ++place) {
            ButtonBall* button = Dialog().Button(place);
            if (button && button->GetId() == id) {
                Press(*button);
                return;
            }
        }
        ADD_FAILURE() << "no dialog button " << id;
    }
    // Lets the update's worker end and the page take up its end.
    void FinishUpdate()
    {
        // The wait has to come before the tick: a tick that came too early would still find the
        // worker running, and the update would not be taken as ended.
        Update().WaitForWorker();
        Tick();
        EXPECT_FALSE(Update().IsUpdating());
    }
};

}  // namespace

TEST_F(UpdatePageTest, LayoutFollowsTheModeAndDevelopAddsTheShellButtons)
{
    // The DEVELOP text brings the shell buttons to the simulation's Update page, although the
    // simulation gets no develop controls on its other pages.
    const struct { const char* name; HardwareMode mode; const char* ext; bool develop; } cases[] = {
        {"first generation", HW_GEN1, "", false},
        {"second generation", HW_GEN2, "", false},
        {"simulation in DEVELOP", HW_SIMULATE, "DEVELOP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildUpdate(c.mode, c.ext);
        UpdatePage& page = Update();
        ASSERT_TRUE(page.IsVisible());
        EXPECT_EQ(page.VersionText().Text(), HelmBall::VERSION_BUILD);
        // Without a disk-service device the device row has nothing to update from.
        EXPECT_EQ(page.DeviceLabel().Text(), UpdatePage::NO_DEVICES_TEXT);
        EXPECT_FALSE(page.Button(UpdatePage::ID_DEVICE).IsVisible());
        EXPECT_FALSE(page.DeviceStep().IsVisible());
        EXPECT_TRUE(page.Button(UpdatePage::ID_DETECT).IsVisible());
        // No update path yet: nothing to update from in the folder row.
        ASSERT_STREQ(root->GetNetworkUpdatePath(), "");
        EXPECT_FALSE(page.Button(UpdatePage::ID_FOLDER).IsVisible());
        EXPECT_EQ(page.PathField().Text(), UpdatePage::NO_PATH_TEXT);
        // `x` and `y` give the corner of the button's face, as it is seen on the screen.
        const struct { int32_t id; int32_t x, y; const char* line1; const char* line2; } buttons[] = {
            {UpdatePage::ID_DEVICE, 40, 90, "Update From", "Device"},
            {UpdatePage::ID_FOLDER, 40, 200, "Update From", "Shared Folder"},
            {UpdatePage::ID_WEB, 40, 310, "Update From", "Hv Website"},
            {UpdatePage::ID_RESET, 440, 310, "Reset Setup", "to Defaults"},
        };
        for (const auto& b : buttons) {
            ButtonBall& button = page.Button(b.id);
            EXPECT_EQ(button.GetId(), b.id);
            // A button's rectangle starts 4 pixels before its face, for the shadow.
            EXPECT_EQ(button.GetRect().left + 4, b.x) << b.id;
            EXPECT_EQ(button.GetRect().top + 4, b.y) << b.id;
            EXPECT_EQ(button.Text(0), b.line1);
            EXPECT_EQ(button.Text(1), b.line2);
        }
        // The button objects exist in each mode; being a child of the page is what makes them part
        // of it.
        for (const int32_t id : {UpdatePage::ID_QUIT, UpdatePage::ID_SHELL_HELM, UpdatePage::ID_SHELL_EXPLORER,
                                 UpdatePage::ID_EXPLORE})
            EXPECT_EQ(page.Button(id).GetParent() == &page, c.develop) << id;
        Dump(std::string("setup-update-") + std::to_string(c.mode) + c.ext + ".png");
        TearDown();
    }
}

TEST_F(UpdatePageTest, DevelopButtonsReachTheHost)
{
    BuildUpdate(HW_GEN2, "DEVELOP");
    // Pressed in the order the expected calls are listed. Quit comes last, and since no screen is
    // attached to the host it is only recorded.
    for (const int32_t id : {UpdatePage::ID_SHELL_HELM, UpdatePage::ID_SHELL_EXPLORER, UpdatePage::ID_EXPLORE,
                             UpdatePage::ID_QUIT})
        Press(Update().Button(id));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShellHelm", "ShellExplorer", "StartShell", "Quit"}));
}

TEST_F(UpdatePageTest, TheUpdatePathIsEnteredOnTheKeyboard)
{
    BuildUpdate(HW_GEN2);
    ASSERT_FALSE(Update().Button(UpdatePage::ID_FOLDER).IsVisible());
    Press(Update().PathField());
    Update().PathField().SetText("/srv/updates/");
    // Ends the edit as the keyboard would. The page must then store the path and show the folder
    // button at once, with no need to open the page again.
    Update().Notify(NOTIFY_EDIT_DONE, &Update().PathField(), 0);
    EXPECT_STREQ(root->GetNetworkUpdatePath(), "/srv/updates/");
    EXPECT_EQ(Setting("HelmSetup", "NetworkUpdatePath"), "/srv/updates/");
    EXPECT_TRUE(Update().Button(UpdatePage::ID_FOLDER).IsVisible());
    EXPECT_EQ(Update().PathField().Text(), "/srv/updates/");
}

TEST_F(UpdatePageTest, DetectDiscoversAndReportsAgain)
{
    BuildUpdate(HW_GEN1);
    pageHost->found = {"Serial unit"};   // no disk service: still nothing to update from
    Press(Update().Button(UpdatePage::ID_DETECT));
    EXPECT_EQ(pageHost->discoveries, 1);
    EXPECT_EQ(pageHost->errorReports, 1);
    EXPECT_EQ(Update().DeviceLabel().Text(), UpdatePage::NO_DEVICES_TEXT);
}

TEST_F(UpdatePageTest, EveryActionAsksFirstAndNoLeavesEverythingAsItWas)
{
    // `question` is the full text of the dialog, lines joined by line breaks; the shared folder's
    // question repeats the path it will use.
    const struct { const char* name; int32_t id; std::string question; } cases[] = {
        {"shared folder", UpdatePage::ID_FOLDER, "Update Hv Helm software from network\n/srv/updates/?"},
        {"web", UpdatePage::ID_WEB, "Update Hv Helm software from web?"},
        {"reset", UpdatePage::ID_RESET, ControllerUpdate::RESET_QUESTION},
    };
    BuildUpdate(HW_GEN2);
    // Set directly on the root, past the page, so Refresh is needed for the folder button to
    // appear and be pressable.
    ASSERT_TRUE(root->SetNetworkUpdatePath("/srv/updates/"));
    Update().Refresh();
    // A marker in the settings: it must outlast each "No" and disappear with the final "Yes".
    settings.WriteSettingString("HelmSetup", "ShowCursor", "ON");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(Update().Button(c.id));
        ASSERT_TRUE(Update().IsDialogOpen());
        // While the question is open the page remembers which action it is about by the button's
        // id. A "No" puts this back to 0, so a later answer cannot start an old action.
        EXPECT_EQ(Update().Pending(), c.id);
        EXPECT_EQ(DialogText(), c.question);
        Answer(DialogBall::ID_NO);
        EXPECT_FALSE(Update().IsDialogOpen());
        EXPECT_EQ(Update().Pending(), 0);
        EXPECT_FALSE(Update().IsUpdating());
    }
    EXPECT_EQ(host.resets, 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(Setting("HelmSetup", "ShowCursor"), "ON");

    Press(Update().Button(UpdatePage::ID_RESET));
    Answer(DialogBall::ID_YES);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(Setting("HelmSetup", "ShowCursor"), "<missing>");
    EXPECT_FALSE(Update().IsDialogOpen());
}

TEST_F(UpdatePageTest, WebWithoutASiteSaysTheDownloadFailed)
{
    BuildUpdate(HW_GEN2);
    Press(Update().Button(UpdatePage::ID_WEB));
    Answer(DialogBall::ID_YES);
    // The failure is known at once, before any worker is started, so the message can be checked
    // without waiting.
    EXPECT_FALSE(Update().IsUpdating());
    ASSERT_TRUE(Update().IsDialogOpen());
    EXPECT_EQ(DialogText(), "Download from web failed");
    Answer(DialogBall::ID_OK);
    EXPECT_FALSE(Update().IsDialogOpen());
    EXPECT_TRUE(host.calls.empty());
}

// Holds the thread that writes a line holding `text` until released.
class HoldingLog : public SysLogSink {
public:
    // Keeps the pointer and not a copy, so the text has to live as long as the log; a string
    // literal does.
    explicit HoldingLog(const char* text) : m_text(text) {}
    void WriteLine(const char* line) override
    {
        // Other lines return at once, so only the thread that writes the awaited line is stopped.
        if (!std::strstr(line, m_text))
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        // Tells the test that the thread has arrived, then sleeps. The wait gives up the mutex,
        // which lets WaitUntilHeld and Release take it. Once released, the flag stays set, so
        // later lines with the same text pass without stopping.
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Gives up after 30 seconds and returns false, so a line that is not written fails the
        // test and does not hang it.
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_held; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    const char* m_text;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_released = false;
};

// The update's worker is held while the run loop goes quiet (no message, no timer) and then ends
// with no input: its end alone must bring the passes that hand over to the update program.
TEST_F(UpdatePageTest, AWorkerEndingWithoutInputEndsTheRunLoopsWait)
{
    BuildUpdate(HW_GEN2);
    host.lan2.connected = true;
    ASSERT_TRUE(root->SetNetworkUpdatePath(MakePackage("helmgen2.cab", "8.4.00").c_str()));
    Update().Refresh();
    // Starts 100 seconds ahead, so times taken before this point lie in the past and do not seem
    // to come from the future.
    ScopedManualClock clock(TickClock::NowMs() + 100000);
    screen.clock = &clock;
    // A short real period, while each timer message still counts as 50 ms on the manual clock, so
    // the passes run quickly.
    screen.SetTimerPeriod(1);
    // Lets the host's wake and quit calls reach the run loop; without it the loop would not hear
    // of the worker's end.
    host.ui = &screen;
    HoldingLog log("Unpacking update:");
    // Installed before the update starts, or the worker might write the line before anything could
    // hold it.
    SysLog::Install(&log);
    Press(Update().Button(UpdatePage::ID_FOLDER));
    Answer(DialogBall::ID_YES);
    ASSERT_TRUE(Update().IsUpdating());
    ASSERT_TRUE(log.WaitUntilHeld());

    UiMessage message;
    int32_t code = -1;
    bool quiet = false;
    // Works through everything pending until neither a message nor a timer is left. The limit of
    // 1000 passes turns a loop that does not go quiet into a failure.
    for (int pass = 0; pass < 1000 && !quiet; ++pass) {
        while (screen.OnIdle(0)) {
        }
        quiet = !screen.IsTimerWanted() && !screen.HasMessage();
        if (!quiet)
            ASSERT_TRUE(screen.PumpMessage(message, code));
    }
    ASSERT_TRUE(quiet);
    EXPECT_NE(Update().UnpackDisplay(), nullptr) << "the unpacking was shown while the loop still ran";

    std::mutex mutex;
    std::condition_variable ended;
    bool running = true;
    // Ends the loop with code 99 if nothing has woken it within 30 seconds, so a missed wake fails
    // the test and does not block it. A normal end gives code 0 through QuitApplication.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return !running; }))
            screen.PostQuit(99);
    });
    log.Release();
    // False means the first message was already the quit, with its code filled in. Otherwise the
    // rest of the hand-over still has to run, and Run goes on until the quit comes.
    if (screen.PumpMessage(message, code))   // only the worker can end this wait
        code = screen.Run();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Changed under the mutex and tested in the watchdog's wait, so the watchdog cannot miss
        // it even if it has not begun to wait yet.
        running = false;
    }
    ended.notify_one();
    // The thread uses local variables of this test, so it has to end before they go.
    watchdog.join();
    // The log and the clock are locals too; whatever still points at them must let go before the
    // test returns.
    SysLog::Install(nullptr);
    screen.clock = nullptr;
    host.ui = nullptr;
    EXPECT_EQ(code, 0) << "the run loop slept through the worker's end";
    EXPECT_FALSE(Update().IsUpdating());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShellUpdate", "StopTouchTool",
                                                    "Restart " + host.controllerRoot + "/Update/helm", "Quit"}));
}

TEST_F(UpdatePageTest, SharedFolderUpdateHandsOverOrSaysWhyNot)
{
    // The same version 4.0 is accepted by the first generation and refused by the simulation, and
    // the same missing folder gives another message when LAN 2 is down. The package's file name
    // differs by mode as well.
    const struct {
        const char* name;
        HardwareMode mode;
        const char* package;   // null: the folder does not exist
        const char* version;
        bool lan2;
        const char* message;   // null: accepted
    } cases[] = {
        {"second generation takes its own package", HW_GEN2, "helmgen2.cab", "8.4.00", true, nullptr},
        {"first generation takes the common package", HW_GEN1, "helm.cab", "4.0", true, nullptr},
        {"second generation refuses an old program", HW_SIMULATE, "helm.cab", "4.0", true,
         "Illegal version of update file (4.0)"},
        {"missing folder", HW_GEN2, nullptr, "", true, "Could not locate update files or network path"},
        {"missing folder, LAN 2 down", HW_GEN2, nullptr, "", false, "No network connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildUpdate(c.mode);
        host.lan2.connected = c.lan2;
        // The folder "absent" is not created, which stands for a share that cannot be reached.
        const std::string folder = c.package ? MakePackage(c.package, c.version) : data.File("absent");
        ASSERT_TRUE(root->SetNetworkUpdatePath(folder.c_str()));
        Update().Refresh();
        Press(Update().Button(UpdatePage::ID_FOLDER));
        Answer(DialogBall::ID_YES);
        ASSERT_TRUE(Update().IsUpdating());
        // The waiting text covers the whole root page, without buttons.
        EXPECT_EQ(Dialog().GetParent(), root.get());
        // Without buttons the user cannot close the text while the worker is running.
        EXPECT_EQ(Dialog().ButtonCount(), 0);
        EXPECT_EQ(DialogText(), "Copying Hv Helm software update from network\n\nPlease wait...");
        Dump(std::string("setup-update-waiting-") + std::to_string(c.mode) + ".png");
        FinishUpdate();
        EXPECT_EQ(Update().UnpackDisplay(), nullptr);
        const std::string updated = host.controllerRoot + "/Update/helm";
        if (!c.message) {
            // The order counts: the start-up shell is switched to the update program and the touch
            // tool stopped before the restart path is set, and quitting comes last.
            EXPECT_EQ(host.calls, (std::vector<std::string>{"ShellUpdate", "StopTouchTool", "Restart " + updated,
                                                            "Quit"}));
            // The hand-over names a program to start, so that file must really have been unpacked.
            EXPECT_TRUE(std::filesystem::is_regular_file(updated));
        } else {
            // A refused update must not have touched the shell, the touch tool or the restart
            // path.
            EXPECT_TRUE(host.calls.empty());
            ASSERT_TRUE(Update().IsDialogOpen());
            EXPECT_EQ(DialogText(), c.message);
            EXPECT_EQ(Dialog().Symbol(), DialogBall::SYMBOL_WARNING);
            Dump(std::string("setup-update-refused-") + std::to_string(c.mode) + ".png");
            Answer(DialogBall::ID_OK);
            EXPECT_FALSE(Update().IsDialogOpen());
        }
        // The host and the temporary folder outlast the case. Without this, the next case would
        // see old calls, and an earlier package or unpacked program could make it pass.
        host.calls.clear();
        TearDown();
        std::filesystem::remove_all(data.Path() / "root");
        std::filesystem::remove_all(data.Path() / "packages");
    }
}

}  // namespace HelmSetupPageTestLocal
