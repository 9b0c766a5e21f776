#include "shell/HVH_UpdateBall.h"

#include "hosts/headless/UiHostHeadless.h"
#include "ui/UiBackground.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace HVH_UpdateBallTestLocal {

TEST(HVH_UpdateBall, CoversTheHostWithPictureAndText)
{
    UiHostHeadless host(640, 480);
    UiTheme theme;
    theme.ApplyColorScheme();
    UiTheme::SetCurrent(&theme);
    {
        UiBall root;
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        auto* update = new HVH_UpdateBall();   // owned by the root, as the update code makes it
        ASSERT_TRUE(update->Init(&root));
        EXPECT_EQ(update->GetParent(), &root);
        EXPECT_EQ(update->GetId(), 1);
        EXPECT_EQ(update->GetRect(), UiRect(0, 0, 640, 480));
        ASSERT_NE(update->GetBackground(), nullptr);
        EXPECT_EQ(update->GetBackground()->color1, theme.Color(0));
        ASSERT_EQ(update->GetChildCount(), 2u);
        const UiRect picture = update->GetChild(0)->GetRect();
        EXPECT_GT(picture.Width(), 0);
        EXPECT_EQ(picture.right, 640 - 10);
        EXPECT_EQ(picture.bottom, 480);
        EXPECT_EQ(update->GetChild(1)->GetRect(), UiRect(20, 20, 620, 70));
        EXPECT_EQ(update->Text(), "");
        update->SetText("Installing the new software...");
        EXPECT_EQ(update->Text(), "Installing the new software...");
        host.AttachRoot(&root);
        EXPECT_TRUE(host.Paint());
        host.DetachRoot();
    }   // the root deletes the display with it
    UiTheme::SetCurrent(nullptr);
}

}  // namespace HVH_UpdateBallTestLocal
