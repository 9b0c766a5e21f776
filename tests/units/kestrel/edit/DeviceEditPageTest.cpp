/*
 * Checks the Kestrel's edit page, first its downmix rule as a plain function, then the live page
 * inside a whole KestrelBall that has no unit to talk to. User actions arrive as notifications or,
 * in one test, as mouse events at the root; the results are read from the parameter mirror in the
 * ball's sync task and from the state of the widgets. Values a unit would report are put into that
 * mirror under the task's mutex and then passed to the widgets by DistributeChangedParams. Showing
 * and hiding matter as well: leaving the page ends its assign mode.
 */
#include "units/kestrel/edit/DeviceEditPage.h"

#include "device/params/Param.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceEditPageTestLocal {

namespace {

constexpr const char* OFF = "Downmix Off";
constexpr const char* S51 = "Downmix from 5.1 to Stereo";
constexpr const char* S71 = "Downmix from 7.1 to Stereo";
constexpr const char* F71 = "Downmix from 7.1 to 5.1";
// These are source formats. The table's other columns use other scales: a mode is 1 for stereo, 2
// for 5.1 and 3 for automatic, and a set is a speaker format, where 1 to 3 are stereo, 4 and 5 are
// 5.1 and 6 is 7.1.
constexpr int MONO = 0, STEREO = 1, FIVE_ONE = 2, SEVEN_ONE = 3;
constexpr int PHONES_SET = 1;   // the phones count as a stereo set

// A fixed mode names the target itself; automatic takes it from the set. The text names a downmix
// when the source is wider than the target: automatic with a 7.1 source gives "7.1 to 5.1" on set
// 4 and "Downmix Off" on set 6. gains is a separate answer and can't be told from the text: mode
// "5.1" clears it even where the text reads "Downmix Off", but a downmix switched off leaves it
// true in any mode.
TEST(DeviceEditPageDownmix, TextAndGainsForEveryModeSourceAndSet)
{
    const struct { bool on; int mode, source, set; const char* text; bool gains; } cases[] = {
        // Automatic.
        {true, 3, STEREO, 4, OFF, true},
        {true, 3, FIVE_ONE, 1, S51, true}, {true, 3, FIVE_ONE, 2, S51, true}, {true, 3, FIVE_ONE, 3, S51, true},
        {true, 3, FIVE_ONE, 4, OFF, true}, {true, 3, FIVE_ONE, 6, OFF, true},
        {true, 3, SEVEN_ONE, 1, S71, true}, {true, 3, SEVEN_ONE, 3, S71, true},
        {true, 3, SEVEN_ONE, 4, F71, false}, {true, 3, SEVEN_ONE, 5, F71, false},
        {true, 3, SEVEN_ONE, 6, OFF, true},
        {true, 3, SEVEN_ONE, PHONES_SET, S71, true},
        // Mode "Stereo".
        {true, 1, STEREO, 6, OFF, true}, {true, 1, FIVE_ONE, 6, S51, true}, {true, 1, SEVEN_ONE, 0, S71, true},
        // Mode "5.1".
        {true, 2, STEREO, 1, OFF, false}, {true, 2, FIVE_ONE, 4, OFF, false}, {true, 2, SEVEN_ONE, 4, F71, false},
        // What the table leaves out reads "Downmix Off": a mono source, automatic to a mono set.
        {true, 1, MONO, 1, OFF, true}, {true, 3, MONO, 1, OFF, true}, {true, 2, MONO, 1, OFF, false},
        {true, 3, FIVE_ONE, 0, OFF, true}, {true, 3, SEVEN_ONE, 0, OFF, true},
        // Off whatever the mode.
        {false, 1, SEVEN_ONE, 1, OFF, true}, {false, 2, SEVEN_ONE, 4, OFF, true}, {false, 3, FIVE_ONE, 1, OFF, true},
        {true, 0, SEVEN_ONE, 1, OFF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " mode " << c.mode << " source " << c.source << " set " << c.set);
        const DeviceEditPage::Downmix d = DeviceEditPage::DownmixOf(c.on, c.mode, c.source, c.set);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.gains, c.gains);
    }
}

// A Kestrel without a unit: its task keeps what the page writes in the mirror.
class DeviceEditPageBall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is made current before the root and the ball are built, and TearDown shuts the
        // ball down before taking it away again.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball = std::make_unique<KestrelBall>(0, "0001_Kestrel_1");
        ASSERT_TRUE(ball->Create(&root));
        ball->SetVisible(true);   // as the shell's slot shows it: pages report their showing
        ball->ShowPage(KestrelBall::EDIT_PAGE_ID);
    }
    void TearDown() override
    {
        ball->Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    // Plays the unit's part: stores a value in the mirror, then lets the widgets hear of it. The
    // inner block ends before the distribution, so the widgets' reactions run without this
    // function holding the task's mutex.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        KestrelSyncTask* task = ball->GetKestrelTask();
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(type, group, id, value);
        }
        ball->DistributeChangedParams();
    }
    int32_t Input(int32_t id) { return ball->GetParamValue(3, 0, id); }
    DeviceEditPage& Page() { return ball->GetEditPage(); }
    // The first parameter field or button of `page` bound to input `id`.
    template <class T>
    static T* BoundTo(UiBall* page, int32_t id)
    {
        return FindOf<T>(page, [id](T& t) { return t.GetParam() && t.GetParam()->GetId() == id; });
    }
    static ParamField* FieldOf(UiBall* page, int32_t id) { return BoundTo<ParamField>(page, id); }
    static ParamButton* ButtonOf(UiBall* page, int32_t id) { return BoundTo<ParamButton>(page, id); }
    // Where `ball` lies in `within`'s coordinates.
    static UiRect PlaceIn(const UiBall& ball, const UiBall& within)
    {
        UiRect r = ball.GetRect();
        // Each rectangle is relative to its parent, so the parents' corners are added up to, but
        // without, `within`. A lamp at (32, 112) in a panel at (7, 7) comes to (39, 119). If
        // `within` is not among the parents, the walk runs to the top and the result is in the
        // topmost ball's terms.
        for (const UiBall* b = ball.GetParent(); b && b != &within; b = b->GetParent()) {
            r.left += b->GetRect().left;
            r.right += b->GetRect().left;
            r.top += b->GetRect().top;
            r.bottom += b->GetRect().top;
        }
        return r;
    }
    // Searches depth first, starting with `within` itself, and returns the first match or null.
    // The cast accepts derived classes too, so a loose match may stop at an earlier ball than the
    // one meant.
    template <class T>
    static T* FindOf(UiBall* within, const std::function<bool(T&)>& match)
    {
        if (auto* t = dynamic_cast<T*>(within); t && match(*t))
            return t;
        for (size_t n = 0; n < within->GetChildCount(); ++n)
            if (T* found = FindOf<T>(within->GetChild(n), match))
                return found;
        return nullptr;
    }

    // Members are destroyed from the last to the first, so the ball goes before the root it was
    // created under, and the theme outlives both.
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    std::unique_ptr<KestrelBall> ball;
};

TEST_F(DeviceEditPageBall, SubPagesAreBuiltWholeAndChosenByTheirTabs)
{
    // The fixture's ball was built before this capture began, so a second one is built to have its
    // messages recorded.
    SysLogCapture log;
    KestrelBall other(1, "0002_Kestrel_2");
    ASSERT_TRUE(other.Create(&root));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    other.Shutdown();
    DeviceEditPage& page = Page();
    EXPECT_TRUE(page.GetMain().IsVisible());
    for (FlipPageBall* sub : {static_cast<FlipPageBall*>(&page.GetFormat()), static_cast<FlipPageBall*>(&page.GetSetup()),
                              static_cast<FlipPageBall*>(&page.GetRemote()), static_cast<FlipPageBall*>(&page.GetMain())}) {
        page.Notify(NOTIFY_ACTIVATED, &sub->Tab(), 0);
        EXPECT_TRUE(sub->IsVisible());
    }
    EXPECT_FALSE(page.GetFormat().IsVisible());
}

TEST_F(DeviceEditPageBall, ReferenceTwiceTurnsItOffAndASourceStopsTheToneFirst)
{
    DeviceEditPage::MainPage& main = Page().GetMain();
    main.Notify(NOTIFY_ACTIVATED, main.GetRefButton(1), 0);
    // For this button the parameter holds the index plus one, since 0 stands for no reference. The
    // source buttons below differ: button 2 writes 2.
    EXPECT_EQ(Input(589), 2);
    EXPECT_TRUE(main.GetRefButton(1)->IsSelected());
    main.Notify(NOTIFY_ACTIVATED, main.GetRefButton(1), 0);
    EXPECT_EQ(Input(589), 0);
    EXPECT_FALSE(main.GetRefButton(1)->IsSelected());

    // The tone has to be on beforehand, or the 0 expected after the source is chosen would prove
    // nothing.
    Report(3, 0, 537, 1);
    main.Notify(NOTIFY_ACTIVATED, main.GetSourceButton(2), 0);
    EXPECT_EQ(Input(537), 0);
    EXPECT_EQ(Input(532), 2);
    EXPECT_TRUE(main.GetSourceButton(2)->IsSelected());
    EXPECT_FALSE(main.GetSourceButton(0)->IsSelected());
}

TEST_F(DeviceEditPageBall, MasterFaderFollowsTheRemoteState)
{
    ParamField* master = Page().GetMain().GetMasterField();
    ASSERT_NE(master, nullptr);
    Report(0, 1, 10034, 1);
    EXPECT_TRUE(master->IsDisabled());
    Report(0, 1, 10034, 0);
    EXPECT_FALSE(master->IsDisabled());
}

// Entering the mode chooses fader 0; pressing another fader's field moves the choice and its
// highlight. A touched parameter field then writes its id to the chosen fader's own parameter,
// here 549 into 526 for fader 2, and a second touch writes -1 to free it.
TEST_F(DeviceEditPageBall, AssignModePutsATouchedFieldOnTheChosenFader)
{
    DeviceEditPage& page = Page();
    page.Notify(NOTIFY_ACTIVATED, &page.GetFaderButton(), 0);
    ASSERT_TRUE(page.IsAssignMode());
    EXPECT_TRUE(page.GetFaderButton().IsSelected());
    EXPECT_EQ(page.GetAssignedFader(), 0);
    EXPECT_TRUE(ball->GetFaderField(0)->GetLink().GetHighlight());
    // A press on the ball's third fader field: the ball hands it to the page while the mode is on.
    FaderField* third = ball->GetFaderField(2);
    // Starts at the middle of the field and adds each parent's corner below the root, because the
    // mouse events enter at the root and have to find the field from there.
    int32_t x = third->Width() / 2, y = third->Height() / 2;
    for (const UiBall* b = third; b && b != &root; b = b->GetParent()) {
        x += b->GetRect().left;
        y += b->GetRect().top;
    }
    ball->CloseDialog();   // the link's dialog, which lies over the ball while no unit answers
    root.OnMouseMove(0, x, y);
    root.OnLButtonDown(0, x, y);
    root.OnLButtonUp(0, x, y);
    EXPECT_EQ(page.GetAssignedFader(), 2);
    EXPECT_FALSE(ball->GetFaderField(0)->GetLink().GetHighlight());
    EXPECT_TRUE(third->GetLink().GetHighlight());

    ParamField* delay = FieldOf(&page.GetMain(), 549);
    ASSERT_NE(delay, nullptr);
    delay->SendNotify(NOTIFY_PARAM_UNAVAILABLE, 0);
    EXPECT_EQ(Input(526), 549);
    EXPECT_TRUE(delay->GetParam()->IsSelected());
    // The assignment so far stands in the mirror; this passes it on to the ball's fader table and
    // field, which are checked next.
    ball->DistributeChangedParams();
    EXPECT_EQ(ball->GetFaderAssignment(2).address.id, 549);
    EXPECT_EQ(third->GetParam(), delay->GetParam()) << "the field shows what its fader holds";

    delay->SendNotify(NOTIFY_PARAM_UNAVAILABLE, 0);
    EXPECT_EQ(Input(526), -1);
    EXPECT_FALSE(delay->GetParam()->IsSelected());

    // Hiding the page ends the mode.
    ball->ShowPage(KestrelBall::MAIN_PAGE_ID);
    EXPECT_FALSE(page.IsAssignMode());
    // No fader is -1, because 0 is a real fader.
    EXPECT_EQ(page.GetAssignedFader(), -1);
    EXPECT_FALSE(page.GetFaderButton().IsSelected());
}

TEST_F(DeviceEditPageBall, ToneLocksItsGeneratorWhileACalibrationRunsWhenFirstShown)
{
    // Reported before Tone is first shown, so the page has to pick up the running calibration on
    // showing; the later report of 0 tests a change while it is visible.
    Report(7, 0, 1666, 1);
    DeviceEditPage::SetupPage& setup = Page().GetSetup();
    Page().Notify(NOTIFY_ACTIVATED, &setup.Tab(), 0);
    setup.Notify(NOTIFY_ACTIVATED, &setup.GetTone().Tab(), 0);
    ASSERT_TRUE(setup.GetTone().IsVisible());
    EXPECT_TRUE(setup.GetTone().IsCalLocked());
    EXPECT_FALSE(setup.GetTone().GetSplValue().IsVisible());
    Report(7, 0, 1666, 0);
    EXPECT_FALSE(setup.GetTone().IsCalLocked());
    EXPECT_TRUE(setup.GetTone().GetSplValue().IsVisible());
}

// The Main sub-page: Cut, Dim and Master Fader from the sub-page's right edge; the "Tone" caption
// on the sub-page at (32, 102) over its lamp at (32, 112) in the upper panel (7, 7).
TEST_F(DeviceEditPageBall, MainPlacesCountFromTheSubPage)
{
    DeviceEditPage::MainPage& main = Page().GetMain();
    const int32_t w = main.Width();
    // Cut's top, for example, comes to Height() / 2 + 24 + 35 - 4, which is Height() / 2 + 55.
    const int32_t lowerX = 7, lowerY = main.Height() / 2 + 24;   // the lower panel, in which they stand
    const struct { const char* name; UiBall* ball; int32_t x, y; } cases[] = {
        // A button's box holds its shadow: it starts 4 pixels before the button's place.
        {"Cut", ButtonOf(&main, 586), lowerX + w - 125 - 4, lowerY + 35 - 4},
        {"Dim", ButtonOf(&main, 587), lowerX + w - 65 - 4, lowerY + 35 - 4},
        {"Master Fader", FieldOf(&main, DeviceEditPage::MASTER_FADER), lowerX + w - 125, lowerY + 95},
        {"Tone", FindOf<StaticBall>(&main, [](StaticBall& t) { return t.Text() == "Tone"; }), 32, 102},
        {"Tone lamp", FindOf<DeviceEditPage::Indicator>(&main, [](DeviceEditPage::Indicator&) { return true; }), 39, 119},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.ball, nullptr);
        const UiRect r = PlaceIn(*c.ball, main);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
    }
    // Taken by position, so the "Tone" row must stay fourth in the table. The parent is checked as
    // well because PlaceIn gives the same numbers however the ball is nested.
    const UiBall* tone = cases[3].ball;
    EXPECT_EQ(tone->GetParent(), &main) << "the caption stands on the sub-page";
}

}  // namespace

}  // namespace DeviceEditPageTestLocal
