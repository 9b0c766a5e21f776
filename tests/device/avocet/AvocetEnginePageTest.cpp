#include "device/avocet/AvocetEnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetEnginePageTestLocal {

namespace {

// An editor that counts its deletions.
class CountedEditor : public AlgoBall {
public:
    CountedEditor(int32_t engine, int& deleted) : AlgoBall(engine, 255, 0), m_deleted(deleted) {}
    ~CountedEditor() override { ++m_deleted; }

private:
    int& m_deleted;
};

class AvocetEnginePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(device.Create(&root));
        device.SetEditAreaHeight(200);
    }
    void TearDown() override
    {
        device.Shutdown();
        UiTheme::SetCurrent(nullptr);
    }

    UiTheme theme;
    RecordingRoot root;
    AvocetDevice device{DEVICE_HERON, 0, "Hv_Heron"};
};

}  // namespace

TEST_F(AvocetEnginePageTest, AttachFillsTheParent)
{
    UiBall area;
    ASSERT_TRUE(area.Create(9, 0, 62, 640, 376, 0, true, &device));
    AvocetEnginePage page;
    page.SetFlag(true);
    ASSERT_TRUE(page.Attach(&area, 2));
    EXPECT_EQ(page.GetId(), 1);
    EXPECT_EQ(page.GetRect().left, 0);
    EXPECT_EQ(page.GetRect().top, 0);
    EXPECT_EQ(page.Width(), 640);
    EXPECT_EQ(page.Height(), 376);
    EXPECT_TRUE(page.IsVisible());
    EXPECT_EQ(page.GetEngine(), 2);
    EXPECT_FALSE(page.GetFlag());
}

// The page owns its editor: a new editor replaces (and deletes) the old one under the edit page
// proper, and the page deletes the last one before its own widgets.
TEST_F(AvocetEnginePageTest, OwnsAndReplacesItsEditor)
{
    int deleted = 0;
    {
        AvocetEnginePage page;
        ASSERT_TRUE(page.AddEnginePage(30, "E1", 584, 4, UiRect(0, 62, 640, 438), &device, 0));
        ASSERT_TRUE(page.CreateEditPage("E1"));
        ASSERT_TRUE(page.SetEditor(std::make_unique<CountedEditor>(0, deleted)));
        AlgoBall* first = page.GetEditor();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetParent(), &page.GetEditPage().GetEditPage());
        EXPECT_EQ(first->GetId(), AlgoBall::BALL_ID);

        ASSERT_TRUE(page.SetEditor(std::make_unique<CountedEditor>(0, deleted)));
        EXPECT_EQ(deleted, 1);
        EXPECT_NE(page.GetEditor(), nullptr);
        EXPECT_EQ(page.GetEditPage().GetEditPage().GetChildCount(), 1u);

        EXPECT_FALSE(page.SetEditor(nullptr));
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(page.GetEditor(), nullptr);
        ASSERT_TRUE(page.SetEditor(std::make_unique<CountedEditor>(0, deleted)));
    }
    EXPECT_EQ(deleted, 3);
}

}  // namespace AvocetEnginePageTestLocal
