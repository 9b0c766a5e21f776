// The "Controlled by GPI" covers of the four-engine units' and the Ibis's engine and library pages,
// on the real family balls: where the engine page's cover and its text lie, how it looks, and that
// a press follows the lock word the task holds at that moment rather than the cover the last
// distribution left.
#include "device/avocet/AvocetLibraryPage.h"
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/avocet/AvocetUnitTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "units/heron/HeronBall.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/plover/PloverBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace AvocetUnitCoversTestLocal {

namespace {

constexpr uint8_t SYSTEM_TYPE = AvocetUnitTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = AvocetUnitTask::SYSTEM_GROUP;

// One family's ball, its remote-lock word and its engine cover's look.
struct Family {
    const char* name;
    std::function<std::unique_ptr<AvocetDevice>(UiBall&)> make;
    std::function<void(AvocetDevice&, int32_t)> show;
    std::function<AvocetUnitEnginePage&(AvocetDevice&)> firstEngine;
    std::function<AvocetLibraryPage&(AvocetDevice&)> library;
    int32_t lockWord;
    int32_t coverWidth;
    int32_t textY;
    const char* render;   // null: no reference render
};

template <class Ball>
Family Of(const char* name, const char* slot, int32_t lockWord, int32_t coverWidth, int32_t textY, const char* render)
{
    return Family{
        name,
        [slot](UiBall& root) -> std::unique_ptr<AvocetDevice> {
            auto ball = std::make_unique<Ball>(0, slot);
            EXPECT_TRUE(ball->Create(&root));
            ball->SetVisible(true);
            return ball;
        },
        [](AvocetDevice& ball, int32_t page) { static_cast<Ball&>(ball).ShowPage(page); },
        [](AvocetDevice& ball) -> AvocetUnitEnginePage& { return static_cast<Ball&>(ball).GetEnginePageOf(0); },
        [](AvocetDevice& ball) -> AvocetLibraryPage& { return static_cast<Ball&>(ball).GetLibrary(); },
        lockWord, coverWidth, textY, render,
    };
}

class AvocetUnitCoversTest : public avocettest::FamilyBallTest<AvocetDevice> {
protected:
    AvocetUnitCoversTest() : FamilyBallTest(660, 730) {}

    void Open(const Family& family, int32_t page)
    {
        OpenMade(family.make);
        if (ball)
            family.show(*ball, page);
    }
    // The word in the task only; the device ball hears of it at its next distribution.
    void Hold(int32_t word, int32_t value)
    {
        AvocetSyncTask* task = ball->GetAvocetTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, word, value);
    }
    // A click at page point (x, y), through the root as the window delivers it.
    void Click(UiBall& page, int32_t x, int32_t y, bool doubleClick)
    {
        ball->CloseDialog();   // the link's dialog, which lies over the pages while no unit answers
        for (UiBall* b = &page; b && b != &root; b = b->GetParent()) {
            x += b->GetRect().left;
            y += b->GetRect().top;
        }
        root.OnMouseMove(0, x, y);
        if (doubleClick)
            root.OnLButtonDblClk(0, x, y);
        else
            root.OnLButtonDown(0, x, y);
        root.OnLButtonUp(0, x, y);
    }
};

const Family kFamilies[] = {
    Of<HeronBall>("Heron", "0001_Heron_1", 2046, 372, 10, nullptr),
    Of<PloverBall>("Plover", "0001_Plover_1", 2046, 383, 10, "plover_engine_gpi_cover"),
    Of<IbisBall>("Ibis", "0001_Ibis_1", IbisSyncTask::REMOTE_LOCK, 372, 15, "ibis_engine_gpi_cover"),
};

// A half-transparent box from x 122 over the page's full height, its text near its right edge.
TEST_F(AvocetUnitCoversTest, TheEngineCoverLiesOverTheEditorWithItsTextAtTheRight)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family, AvocetUnitEnginePage::FIRST_PAGE_ID);
        AvocetUnitEnginePage* page = &family.firstEngine(*ball);
        ASSERT_TRUE(page->IsVisible());
        Hold(family.lockWord, 1);
        ball->DistributeChangedParams();
        ASSERT_TRUE(page->IsCovered());
        EXPECT_EQ(page->GetCover().GetRect(), UiRect(122, 0, 122 + family.coverWidth, 480));
        EXPECT_FALSE(page->GetCover().IsTextBall()) << "a box, not a text";
        EXPECT_EQ(page->GetCoverLabel().Text(), "Controlled by GPI");
        EXPECT_EQ(page->GetCoverLabel().GetParent(), &page->GetCover());
        EXPECT_EQ(page->GetCoverLabel().GetRect().left, family.coverWidth - 155);
        EXPECT_EQ(page->GetCoverLabel().GetRect().top, family.textY);
        EXPECT_LE(page->GetCoverLabel().GetRect().right, family.coverWidth) << "the text stays on the cover";
        if (family.render) {
            page->Invalidate();
            gaugetest::CheckRender(KitTest::Render(*page), family.render, "tests/device/avocet/renders");
        }
    }
}

// Every cover follows the word the task holds when the press comes: a press just after the lock
// ended reaches the page, and one just after it began finds the cover.
TEST_F(AvocetUnitCoversTest, APressFollowsTheLockWordTheTaskHolds)
{
    const struct { const char* name; int32_t shown, held; bool doubleClick; } cases[] = {
        {"the lock ended, not yet distributed", 1, 0, false},
        {"the lock ended, a second click of a series", 1, 0, true},
        {"the lock began, not yet distributed", 0, 1, false},
        {"the lock began, a second click of a series", 0, 1, true},
        {"locked throughout", 1, 1, false},
        {"free throughout", 0, 0, false},
    };
    for (const Family& family : kFamilies) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << family.name << ": " << c.name);
            Open(family, AvocetUnitEnginePage::FIRST_PAGE_ID);
            AvocetUnitEnginePage* engine = &family.firstEngine(*ball);
            ASSERT_TRUE(engine->IsVisible());
            Hold(family.lockWord, c.shown);
            ball->DistributeChangedParams();
            ASSERT_EQ(engine->IsCovered(), c.shown != 0);
            Hold(family.lockWord, c.held);
            Click(*engine, 122 + 40, 200, c.doubleClick);
            EXPECT_EQ(engine->IsCovered(), c.held != 0) << "engine page";

            family.show(*ball, AvocetUnitBall::LIBRARY_PAGE_ID);
            AvocetLibraryPage* library = &family.library(*ball);
            ASSERT_TRUE(library->IsVisible());
            Hold(family.lockWord, c.shown);
            ball->DistributeChangedParams();
            ASSERT_EQ(library->IsCoverShown(), c.shown != 0);
            Hold(family.lockWord, c.held);
            Click(*library, 300, 200, c.doubleClick);
            EXPECT_EQ(library->IsCoverShown(), c.held != 0) << "library page";
        }
    }
}

}  // namespace

}  // namespace AvocetUnitCoversTestLocal
