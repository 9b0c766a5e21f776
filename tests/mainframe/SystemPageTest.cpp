#include "mainframe/SystemPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SystemPageMIDIPage.h"
#include "mainframe/SystemPageServicePage.h"
#include "mainframe/SystemPageSWUpdatePage.h"
#include "tests/device/DeviceTestKit.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageTestLocal {

namespace {

// A frame's ball on a 640 x 480 root with its system page; the host gives the modes.
class SystemPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        Drop();
        UiTheme::SetCurrent(nullptr);
    }
    SystemPage& Make(int32_t type)
    {
        Drop();
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", type)));
        EXPECT_NE(ball, nullptr);
        return ball->GetSystemPage();
    }
    void Drop()
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
    }
    static int32_t TabY(FlipPageBall& page) { return page.Tab().GetRect().top + 4; }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    UiBall root;
    std::unique_ptr<CondorBall> ball;
};

TEST_F(SystemPageTest, EditionsAndModesDecideTheUpdateAndServiceTabs)
{
    const struct {
        const char* name;
        int32_t type, hardware, utility;
        bool update, service;
        const char* clockText;
    } cases[] = {
        {"first generation", DEVICE_CONDOR, 0, 2, false, false, "Clock"},
        {"Kite, first generation", DEVICE_KITE, 0, 1, false, false, "Clock"},
        {"second generation, desktop", DEVICE_CONDOR_GEN2, 0, 0, true, false, "Clock"},
        {"second generation, first-generation controller", DEVICE_CONDOR_GEN2, 1, 2, false, false, "Clock"},
        {"second generation, SERVICE", DEVICE_CONDOR_ALT_GEN2, 2, 1, true, true, "Clock"},
        {"second generation, DEVELOP, simulation", DEVICE_CONDOR_GEN2, 3, 2, true, true, "Clock"},
        {"second generation, TESTSERVER", DEVICE_CONDOR_GEN2, 0, 3, true, false, "Clock"},
        {"Kite GEN2", DEVICE_KITE_GEN2, 0, 0, true, false, "State"},
        {"Merlin GEN2", DEVICE_MERLIN_GEN2, 0, 0, true, false, "State"},
        {"Merlin", DEVICE_MERLIN, 0, 0, false, false, "Clock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.hardwareMode = c.hardware;
        host.utilityMode = c.utility;
        SystemPage& system = Make(c.type);
        EXPECT_EQ(system.Tab().Text(0), "System");
        EXPECT_EQ(TabY(system.Main()), 8);
        EXPECT_EQ(TabY(system.IO()), 64);
        EXPECT_EQ(TabY(system.Version()), 120);
        ASSERT_EQ(system.Update() != nullptr, c.update);
        ASSERT_EQ(system.Service() != nullptr, c.service);
        if (c.update) {
            EXPECT_EQ(TabY(*system.Update()), 176);
        }
        if (c.service) {
            EXPECT_EQ(TabY(*system.Service()), 232);
        }
        EXPECT_EQ(system.Main().Clock().Tab().Text(0), c.clockText);
        // The first visit shows Main / Clock, I/O / Setup and MIDI / Setup.
        EXPECT_TRUE(system.Main().IsVisible());
        EXPECT_TRUE(system.Main().Clock().IsVisible());
        EXPECT_TRUE(system.IO().Setup().IsVisible());
        EXPECT_TRUE(system.Main().Midi().Page(0).IsVisible());
    }
}

// Leaf pages colour their tabs; each container's tab takes the worst state below it, error
// before warning; the Main tab follows the clock page alone.
TEST_F(SystemPageTest, TabColoursPropagateUpTheTree)
{
    using S = SystemPage::TabState;
    const S N = SystemPage::TAB_NORMAL, W = SystemPage::TAB_WARNING, E = SystemPage::TAB_ERROR;
    const struct {
        const char* name;
        S clock;
        S slots[4];
        S gpi;   // not a propagating page: it must not colour Main
        S main, io, system;
    } cases[] = {
        {"nothing", N, {N, N, N, N}, N, N, N, N},
        {"clock error", E, {N, N, N, N}, N, E, N, E},
        {"clock warning", W, {N, N, N, N}, N, W, N, W},
        {"slot warning", N, {N, N, W, N}, N, N, W, W},
        {"slot error over slot warning", N, {W, N, N, E}, N, N, E, E},
        {"clock error over slot warning", E, {N, W, N, N}, N, E, W, E},
        {"slot error over clock warning", W, {N, N, E, N}, N, W, E, E},
        {"other main pages do not count", N, {N, N, N, N}, E, N, N, N},
    };
    SystemPage& system = Make(DEVICE_CONDOR_GEN2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s = 0; s < 4; ++s)
            SystemPage::SetTabState(system.IO().Slot(s), c.slots[s]);
        SystemPage::SetTabState(system.Main().Gpi(), c.gpi);
        SystemPage::SetTabState(system.Main().Clock(), c.clock);
        EXPECT_EQ(SystemPage::GetTabState(system.Main()), c.main);
        EXPECT_EQ(SystemPage::GetTabState(system.IO()), c.io);
        EXPECT_EQ(SystemPage::GetTabState(system), c.system);
    }
    // When the clock state clears, the System tab falls back to the I/O tab's warning.
    SystemPage::SetTabState(system.IO().Slot(1), W);
    SystemPage::SetTabState(system.Main().Clock(), E);
    EXPECT_EQ(SystemPage::GetTabState(system), E);
    SystemPage::SetTabState(system.Main().Clock(), N);
    EXPECT_EQ(SystemPage::GetTabState(system), W);
    // The colours are the words the system uses.
    EXPECT_EQ(system.Tab().ColorIndex(), 999);
    EXPECT_EQ(system.Tab().ExplicitColor(), 0x00B8E0u);
    SystemPage::SetTabState(system.IO().Slot(1), N);
    EXPECT_EQ(system.Tab().ColorIndex(), COLOR_FACE);
}

// A tab press activates its page; pressing the active page's tab again sends no deactivate and
// activate pair, so a page's poll registration is not repeated.
TEST_F(SystemPageTest, TabsSelectTheirPagesAndTheActiveTabChangesNothing)
{
    class Counter : public UiBall {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
        {
            if (code == NOTIFY_PAGE_ACTIVE)
                (argument ? activated : deactivated)++;
            return UiBall::Notify(code, sender, argument);
        }
        int activated = 0, deactivated = 0;
    };
    SystemPage& system = Make(DEVICE_CONDOR_GEN2);
    const bool frameShown = ball->GetFramePage().IsVisible();
    const bool libraryShown = ball->GetLibraryPage().IsVisible();
    Counter counter;
    ASSERT_TRUE(counter.Create(5, 0, 0, 10, 10, 0, true, &system.Main().Gpi()));
    system.Main().Gpi().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(system.Main().Gpi().IsVisible());
    EXPECT_FALSE(system.Main().Clock().IsVisible());
    const int activated = counter.activated, deactivated = counter.deactivated;
    system.Main().Gpi().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(counter.activated, activated);
    EXPECT_EQ(counter.deactivated, deactivated);

    system.IO().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(system.IO().IsVisible());
    EXPECT_FALSE(system.Main().IsVisible());
    system.IO().Slot(2).Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(system.IO().Slot(2).IsVisible());
    EXPECT_FALSE(system.IO().Setup().IsVisible());
    // The frame's own page row is not moved by the system page's tab ids (1000 .. 1005).
    EXPECT_EQ(ball->GetFramePage().IsVisible(), frameShown);
    EXPECT_EQ(ball->GetLibraryPage().IsVisible(), libraryShown);
    counter.Detach();
}

}  // namespace

}  // namespace SystemPageTestLocal
