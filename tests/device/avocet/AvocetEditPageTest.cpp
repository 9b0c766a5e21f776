#include "device/avocet/AvocetEditPage.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetEditPageTestLocal {

// The side panel runs the page's height on a Kestrel unit and the edit area's on the others, and
// the fader-assignment button sits near the bottom of whichever applies.
TEST(AvocetEditPage, SidePanelAndFaderButtonPerFamily)
{
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    const struct {
        const char* name;
        int32_t type;
        int32_t sideHeight;
        int32_t buttonTop;
    } cases[] = {
        {"Heron: the edit area", DEVICE_HERON, 200, 200 - 76},
        {"Ibis: the edit area", DEVICE_IBIS, 200, 200 - 76},
        {"Kestrel: the whole page", DEVICE_KESTREL, 380, 380 - 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoot root;
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        AvocetDevice device(c.type, 0, "Hv_Unit");
        ASSERT_TRUE(device.Create(&root));
        device.SetEditAreaHeight(200);
        AvocetEditPage page;
        ASSERT_TRUE(page.Create(7, "E1", 0, 40, 3, UiRect(0, 62, 640, 442), &device));
        EXPECT_EQ(page.GetSidePanel().Height(), c.sideHeight);
        EXPECT_EQ(page.GetSidePanel().Width(), AvocetEditPage::SIDE_WIDTH);
        EXPECT_EQ(page.GetFaderButton().GetId(), AvocetEditPage::ID_FADER_ASSIGN);
        EXPECT_EQ(page.GetFaderButton().GetRect().top + 4, c.buttonTop);   // the face lies 4 below the ball
        EXPECT_EQ(page.GetFaderButton().GetParent(), &page.GetSidePanel());
        // The edit page proper right of the panel, shown.
        EXPECT_EQ(page.GetEditPage().GetRect().left, AvocetEditPage::SIDE_WIDTH + 2);
        EXPECT_EQ(page.GetEditPage().GetRect().right, 640);
        EXPECT_TRUE(page.GetEditPage().IsEnabled());
        device.Shutdown();
    }
    // Without a device the panel takes the page's height.
    EXPECT_EQ(AvocetEditPage::SideHeight(DEVICE_HERON, 380, 0), 380);
    UiTheme::SetCurrent(nullptr);
}

// A second page beside the edit page (a meter engine's loudness log): the two tabs switch between
// them, and taking the page away leaves the edit tab working alone.
TEST(AvocetEditPage, ASecondPageSwitchesWithTheEditPage)
{
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    RecordingRoot root;
    ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    AvocetDevice device(DEVICE_HERON, 0, "Hv_Unit");
    ASSERT_TRUE(device.Create(&root));
    AvocetEditPage page;
    ASSERT_TRUE(page.Create(7, "M1", 0, 40, 3, UiRect(0, 62, 640, 442), &device));
    FlipPageBall second;
    ASSERT_TRUE(second.AddPage(1001, "Log", 4, 64, 3, 0, page.GetEditRect(), &page));
    page.SetSecondPage(&second);
    EXPECT_EQ(second.GetRect(), page.GetEditPage().GetRect());
    const struct { const char* name; FlipPageBall::FlipButtonBall* tab; bool edit; } steps[] = {
        { "the log tab", &second.Tab(), false },
        { "the log tab again", &second.Tab(), false },
        { "the edit tab", &page.GetEditPage().Tab(), true },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.tab->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(page.GetEditPage().IsEnabled(), s.edit);
        EXPECT_EQ(second.IsEnabled(), !s.edit);
    }
    page.SetSecondPage(nullptr);
    page.GetEditPage().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(page.GetEditPage().IsEnabled());
    device.Shutdown();
    UiTheme::SetCurrent(nullptr);
}

}  // namespace AvocetEditPageTestLocal
