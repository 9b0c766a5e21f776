#include "shell/HelmBall.h"

#include "shell/MemorySettings.h"
#include "ui/UiBackground.h"

#include <gtest/gtest.h>

namespace {

// Counts colour notifications, visible or not.
class ColourProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        count += code == NOTIFY_COLORS_CHANGED;
        return UiBall::Notify(code, sender, argument);
    }
    int count = 0;
};

}  // namespace

TEST(HelmBall, ThemeIsCurrentWhileTheRootLives)
{
    {
        HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
        EXPECT_EQ(UiTheme::Current(), &helm.Theme());
    }
    EXPECT_EQ(UiTheme::Current(), nullptr);
}

TEST(HelmBall, SetColorSchemeWritesAndAppliesEverywhere)
{
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    ColourProbe visible, hidden;
    ASSERT_TRUE(visible.Create(2, 0, 0, 10, 10, 0, true, &helm));
    ASSERT_TRUE(hidden.Create(3, 0, 0, 10, 10, 0, false, &helm));
    visible.SetOwned(false);
    hidden.SetOwned(false);

    const struct { int32_t number; const char* written; int32_t selected; } cases[] = {
        {2, "2", 2}, {8, "8", 0}, {-3, "-3", 0}, {7, "7", 7},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        helm.SetColorScheme(c.number);
        ++n;
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "ColorSchemeNo", ""), c.written);
        EXPECT_EQ(helm.Theme().SelectedScheme(), c.selected);
        EXPECT_EQ(visible.count, n);
        EXPECT_EQ(hidden.count, n);
        ASSERT_NE(helm.GetBackground(), nullptr);
        EXPECT_EQ(helm.GetBackground()->cellSize, 1);
        EXPECT_EQ(helm.GetBackground()->color1, helm.Theme().Color(0));
    }
}

TEST(HelmBall, UserSchemeWrittenReversedOrRefusedWithoutWriting)
{
    for (int32_t mode : {HelmBall::HW_DESKTOP, HelmBall::HW_GEN2}) {
        SCOPED_TRACE(mode);
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        helm.SetColorScheme(3);
        const int writes = settings.WriteCount();
        const SchemeColors before = helm.Theme().Colors();

        SchemeBase unreadable = {0x000000, 0x404040, 0x606060, 0x808080, 0x303030, 0x000000};
        EXPECT_FALSE(helm.SetUserColorScheme(1002, unreadable));
        EXPECT_FALSE(helm.SetUserColorScheme(1006, ColorSchemes::DefaultUserScheme(false)));
        EXPECT_EQ(settings.WriteCount(), writes);
        EXPECT_EQ(helm.Theme().Colors(), before);
        EXPECT_EQ(helm.Theme().SelectedScheme(), 3);

        const SchemeBase mine = {0x0000C0, 0x404040, 0x606060, 0x808080, 0x123456, 0xFFFFFF};
        EXPECT_TRUE(helm.SetUserColorScheme(1002, mine));
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "UserColorScheme2", ""),
                  "C00000,404040,606060,808080,563412,FFFFFF");
        EXPECT_EQ(settings.ReadSettingInt("HelmSetup", "ColorSchemeNo", 0), 1002);
        EXPECT_EQ(helm.Theme().Colors(), ColorSchemes::Derive(mine));
        EXPECT_EQ(settings.FlushCount(), mode == HelmBall::HW_DESKTOP ? 0 : 1);
    }
}

TEST(HelmBall, LoadSettingsReadsSchemesAndFallsBackToTheDefault)
{
    MemorySettings settings;
    settings.WriteSettingString("HelmSetup", "ColorSchemeNo", "1001");
    settings.WriteSettingString("HelmSetup", "UserColorScheme0", "C00000,404040,606060,808080,563412,FFFFFF");
    settings.WriteSettingString("HelmSetup", "UserColorScheme1", "C00000,404040");   // malformed
    HelmBall helm(HelmBall::HW_GEN1, &settings);
    helm.LoadSettings();
    EXPECT_EQ(helm.Theme().SelectedScheme(), 1001);
    EXPECT_EQ(helm.Theme().UserScheme(1000)[0], 0x0000C0u);
    EXPECT_EQ(helm.Theme().UserScheme(1001), ColorSchemes::DefaultUserScheme(true));
    EXPECT_EQ(helm.Theme().Color(0), 0x000000u);   // the first-generation default user scheme

    MemorySettings wrapped;
    wrapped.WriteSettingString("HelmSetup", "ColorSchemeNo", "65538");   // read as 16 bits: 2
    HelmBall other(HelmBall::HW_DESKTOP, &wrapped);
    other.LoadSettings();
    EXPECT_EQ(other.Theme().SelectedScheme(), 2);
}
