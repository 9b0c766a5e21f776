// The header and the fader-group selector of the five unit families' device balls, on the real
// balls: where the name and the clock lie, when the clock shows, and that the selector's bottom is
// the page area's, lying over the pages; and the skin of the system pages' tabs.
#include "device/avocet/AvocetUnitBall.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiNotify.h"
#include "ui/widgets/FlipPageBall.h"
#include "units/heron/HeronBall.h"
#include "units/ibis/IbisBall.h"
#include "units/kestrel/KestrelBall.h"
#include "units/osprey/OspreyBall.h"
#include "units/plover/PloverBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace AvocetUnitHeadersTestLocal {

namespace {

struct Family {
    const char* name;
    std::function<std::unique_ptr<AvocetUnitBall>(UiBall&)> make;
    int32_t titleWidth;
    const char* render;   // the header's reference render; null: none
    int32_t systemTabStyle = SKIN_NORMAL;   // "System" and the status and setup pages under it
};

template <class Ball>
Family Of(const char* name, const char* slot, int32_t titleWidth, const char* render, int32_t systemTabStyle = SKIN_NORMAL)
{
    return Family{name,
                  [slot](UiBall& root) -> std::unique_ptr<AvocetUnitBall> {
                      auto ball = std::make_unique<Ball>(0, slot);
                      EXPECT_TRUE(ball->Create(&root));
                      return ball;
                  },
                  titleWidth, render, systemTabStyle};
}

const Family kFamilies[] = {
    Of<HeronBall>("Heron", "0001_Heron_1", AvocetDevice::TITLE_WIDTH, nullptr, SKIN_SMALL),
    Of<PloverBall>("Plover", "0001_Plover_1", AvocetDevice::TITLE_WIDTH, nullptr),
    Of<IbisBall>("Ibis", "0001_Ibis_1", 175, nullptr),   // the Ibis's title box is wider
    Of<KestrelBall>("Kestrel", "0001_Kestrel_1", AvocetDevice::TITLE_WIDTH, "kestrel_header"),
    Of<OspreyBall>("Osprey", "0001_Osprey_1", AvocetDevice::TITLE_WIDTH, "osprey_header"),
};

class AvocetUnitHeadersTest : public avocettest::FamilyBallTest<AvocetUnitBall> {
protected:
    void Open(const Family& family, int32_t startPage = 0)
    {
        Close();
        deviceHost.startPage = startPage;
        OpenMade(family.make);
    }
    // The page area's bottom: the fader row's top less 2.
    int32_t PageBottom() const { return ball->Height() - DeviceBaseBall::FADER_ROW_HEIGHT - 2; }
    // The child index of `child` under the ball; -1 when it is not one.
    int IndexOf(const UiBall& child) const
    {
        for (size_t i = 0; i < ball->GetChildCount(); ++i)
            if (ball->GetChild(i) == &child)
                return static_cast<int>(i);
        return -1;
    }
};

// The name in a box at (140, 4), 50 high; the clock under it at (160, 35), 75 by 25.
TEST_F(AvocetUnitHeadersTest, TheNameAndTheClockLieWhereTheHeaderPutsThem)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family);
        EXPECT_EQ(ball->GetTitle().GetParent(), &ball->GetStatusBar());
        EXPECT_EQ(ball->GetTitle().GetRect(), UiRect(140, 4, 140 + family.titleWidth, 54));
        EXPECT_EQ(ball->GetClock().GetParent(), &ball->GetStatusBar());
        EXPECT_EQ(ball->GetClock().GetRect(), UiRect(160, 35, 235, 60));
    }
}

// The header is a plain panel of the face colour, and its clock reads the automation's time code
// (here stopped at 10:20:30).
TEST_F(AvocetUnitHeadersTest, TheHeaderIsAFacePanelWhoseClockReadsTheHostsTimeCode)
{
    deviceHost.timecode.Feed(Timecode::Make(10, 20, 30, 0), 1000);
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family);
        EXPECT_EQ(ball->GetStatusBar().ColorIndex(), COLOR_FACE);
        EXPECT_EQ(ball->GetStatusBar().Borders(), 0u);
        ball->GetClock().Refresh();
        EXPECT_EQ(ball->GetClock().Text(), "10:20:30");
    }
}

// The selector's bottom is the page area's; it comes after every page, so it is drawn over them;
// the engine and library pages' side columns end 2 pixels above it.
TEST_F(AvocetUnitHeadersTest, TheFaderSelectorEndsWithThePagesAndLiesOverThem)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family);
        AvocetFaderSelector& selector = ball->GetFaderSelector();
        EXPECT_EQ(selector.GetRect(), UiRect(0, PageBottom() - 120, 60, PageBottom()));
        const int at = IndexOf(selector);
        ASSERT_GE(at, 0);
        int pages = 0;
        for (size_t i = 0; i < ball->GetChildCount(); ++i) {
            if (dynamic_cast<FlipPageBall*>(ball->GetChild(i))) {
                ++pages;
                EXPECT_LT(static_cast<int>(i), at) << "page " << ball->GetChild(i)->GetId() << " lies over the selector";
            }
        }
        EXPECT_GT(pages, 0);
        EXPECT_EQ(AvocetDevice::PAGE_TOP + ball->GetEditAreaHeight() + 2, selector.GetRect().top);
    }
}

// "E3" shows the Kestrel's first meter page with the selector on it: most of the selector's
// pixels are its own, not the page's.
TEST_F(AvocetUnitHeadersTest, TheKestrelsFirstMeterPageLeavesTheSelectorInSight)
{
    Open(kFamilies[3], 3);
    auto& kestrel = static_cast<KestrelBall&>(*ball);
    ball->SetVisible(true);
    ASSERT_TRUE(kestrel.GetMeterPage(2).IsVisible());
    AvocetFaderSelector& selector = ball->GetFaderSelector();
    ASSERT_TRUE(selector.IsVisible());
    ASSERT_TRUE(selector.IsEnabled());
    ball->CloseDialog();
    const ImageView with = KitTest::Render(*ball);
    selector.SetVisible(false);
    const ImageView without = KitTest::Render(*ball);
    const UiRect r = selector.GetRect();
    int differing = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint8_t* a = with.Row(y) + 3 * x;
            const uint8_t* b = without.Row(y) + 3 * x;
            differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    EXPECT_GT(differing, r.Width() * r.Height() / 2) << "the page covers the selector";
}

// The tabs of "System" and of its status and setup pages (under the unit's system page, tab 1001) take
// the family's skin: the Heron's small keys, the normal buttons on the others.
TEST_F(AvocetUnitHeadersTest, TheSystemPagesTabsTakeTheFamilysSkin)
{
    constexpr int32_t SYSTEM_PAGE = 1001;
    const std::function<void(UiBall&, std::map<std::string, int32_t>&)> collect =
        [&collect](UiBall& ball, std::map<std::string, int32_t>& styles) {
            for (size_t i = 0; i < ball.GetChildCount(); ++i) {
                UiBall* child = ball.GetChild(i);
                if (auto* page = dynamic_cast<FlipPageBall*>(child))
                    styles.emplace(page->Tab().Text(0), page->Tab().Style());
                collect(*child, styles);
            }
        };
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family);
        std::map<std::string, int32_t> styles;
        for (size_t i = 0; i < ball->GetChildCount(); ++i)
            if (auto* page = dynamic_cast<FlipPageBall*>(ball->GetChild(i)); page && page->Tab().GetId() == SYSTEM_PAGE)
                collect(*page, styles);
        for (const char* tab : {"System", "Status", "Setup"}) {
            ASSERT_EQ(styles.count(tab), 1u) << tab;
            EXPECT_EQ(styles[tab], family.systemTabStyle) << tab;
        }
    }
}

// The clock shows while the automation's Read or Write is on, and only then.
TEST_F(AvocetUnitHeadersTest, TheClockShowsWhileReadOrWriteIsOn)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Open(family);
        devtest::CheckClockShowsWhileReadOrWrite(deviceHost, *ball, ball->GetClock());
    }
}

// The header as the operator sees it: the name over the clock (Read on).
TEST_F(AvocetUnitHeadersTest, HeaderRenders)
{
    for (const Family& family : kFamilies) {
        if (!family.render)
            continue;
        SCOPED_TRACE(family.name);
        Open(family);
        deviceHost.automationRead = true;
        ball->Notify(NOTIFY_PAGE_ACTIVE, ball.get(), 1);
        ball->GetStatusBar().Invalidate();
        gaugetest::CheckRender(KitTest::Render(ball->GetStatusBar()), family.render, "tests/device/avocet/renders");
    }
}

}  // namespace

}  // namespace AvocetUnitHeadersTestLocal
