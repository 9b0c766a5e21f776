/*
 * Tests the builder that turns a table of rows into the widgets of a page. BuildPage makes one
 * child per row, binds it to a parameter found through the page's group, the device or a resolver,
 * and hands it to the page to own; BuildPanel does the same inside a panel, and FindPlace looks
 * widgets up by id. A row that cannot be made is logged and skipped, and the call returns false.
 * The fixture puts a fresh page under a test device, while counted widgets and the parameters'
 * link lists show whether anything was left behind.
 */
#include "device/pages/PageBuilder.h"

#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamLEDButton.h"
#include "device/widgets/ParamPixButtonBall.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PageBuilderTestLocal {

namespace {

using namespace devtest;

// A custom place's widget that counts the living ones and remembers what its maker was given.
class CountedBall : public UiBall {
public:
    // Counting in the constructor and destructor lets a test see a deletion without touching the
    // deleted widget.
    CountedBall() { ++live; }
    ~CountedBall() override { --live; }

    static inline int live = 0;
    const PagePlace* place = nullptr;
    UiBall* page = nullptr;
    Param* param = nullptr;
};

// Creating the ball with the page as its parent is what puts it on the page. It is created with id
// 1, so the 1100 expected later must come from the row. The row's address is kept, which requires
// the row to outlive the ball.
UiBall* MakeCounted(const PagePlace& place, UiBall* page, Param* param)
{
    auto* ball = new CountedBall;
    ball->place = &place;
    ball->page = page;
    ball->param = param;
    ball->Create(1, place.rect.x, place.rect.y, place.rect.width, place.rect.height, 0, true, page);
    return ball;
}

// Makes its widget without putting it on the page.
UiBall* MakeElsewhere(const PagePlace&, UiBall*, Param*)
{
    // The ball has no parent, so nobody but the builder can delete it; the test expects the live
    // count to return to 0.
    return new CountedBall;
}

UiBall* MakeNothing(const PagePlace&, UiBall*, Param*)
{
    return nullptr;
}

// One row of each kind. The order matters, because child n of the page is row n and the tests
// below pick widgets by that number.
constexpr PagePlace kPage[] = {
    Panel({0, 0, 640, 200}, "Compressor").Borders(PanelBall::BORDER_BOTTOM),
    Text({10, 30, 200, 20}, "Ratio").Align(TEXT_LEFT_LINE).Font(UiTheme::FONT_BOLD_16),
    Field({10, 60, 150}, P_LEVEL),
    Display({170, 60, 150}, P_MODE),
    Toggle({330, 60}, P_SWITCH).Skin(SKIN_WIDE).Caption("Bypass").Id(1001),
    Led({440, 60}, P_HUNDRED, 0x00FF00).Values(10, 90).Color(COLOR_ACCENT),
    Picture({10, 120}, P_FIVE, 2).On(3),
    Custom({200, 120, 100, 40}, &MakeCounted).Parameter(P_FIFTY).Id(1100),
};
static_assert(CheckPagePlaces(kPage));

ParamGroupBase* g_otherGroup = nullptr;   // what the test resolver answers for (5, 1)

// The resolvers are plain functions that cannot capture a test's locals, so their answers travel
// through globals that the test sets and clears.
ParamGroupBase* ResolveOther(uint8_t type, uint8_t group)
{
    return type == 5 && group == 1 ? g_otherGroup : nullptr;
}

ImageBuffer* g_picture = nullptr;   // what the test image resolver answers for 42

ImageBuffer* ResolvePicture(int32_t image)
{
    return image == 42 ? g_picture : nullptr;
}

class PageBuilderTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        NewPage();
    }
    void TearDown() override
    {
        // The page goes before the device, as its widgets are linked to the device's parameters
        // and unlink when deleted.
        page.reset();
        DeviceWidgetTest::TearDown();
    }

    // A fresh page under the device ball, deleted by the test rather than by the device.
    void NewPage()
    {
        // Assigning a new page deletes the previous one with its widgets, so a loop can start each
        // case clean. The page is marked as not owned because the unique_ptr deletes it; if its
        // parent did so too, it would be deleted twice.
        page = std::make_unique<UiBall>();
        ASSERT_TRUE(page->Create(50, 0, 62, 640, 300, 0, true, device.get()));
        page->SetOwned(false);
    }

    template <class Widget>
    Widget* Child(size_t n)
    {
        // Gives null when the child is of another type, so the callers check the kind of widget
        // with it as well as fetching it.
        return dynamic_cast<Widget*>(page->GetChild(n));
    }

    // The ball of a skinned button whose face's top-left is (x, y).
    UiRect ButtonRect(int32_t x, int32_t y, int32_t style)
    {
        // The ball reaches 4 pixels beyond the face on the left and top and 6 on the right and
        // bottom, so a face at (330, 60) belongs to a ball starting at (326, 56).
        const ImageBuffer& face = theme.GetSkin(style).face;
        return UiRect(x - 4, y - 4, x + face.Width() + 6, y + face.Height() + 6);
    }

    SysLogCapture log;
    std::unique_ptr<UiBall> page;
};

TEST_F(PageBuilderTest, EveryKindIsMadeWhereItsRowSaysAndOwnedByThePage)
{
    ASSERT_TRUE(BuildPage(page.get(), &device->group, kPage));
    ASSERT_EQ(page->GetChildCount(), std::size(kPage));

    // Picture rows carry no size, so the expected rectangle is taken from the image itself.
    const ImageBuffer& picture = theme.ListImage(2);
    const struct {
        const char* name;
        UiRect rect;
        int32_t id;
    } cases[] = {
        {"panel", UiRect(0, 0, 640, 200), 1},
        {"text", UiRect(10, 30, 210, 50), 1},
        {"field", UiRect(10, 60, 160, 60 + ParamField::HEIGHT), 1},
        {"display", UiRect(170, 60, 320, 60 + ParamField::HEIGHT), 1},
        {"toggle", ButtonRect(330, 60, SKIN_WIDE), 1001},
        {"LED", ButtonRect(440, 60, SKIN_NORMAL), 1},
        {"picture", UiRect(10, 120, 10 + picture.Width(), 120 + picture.Height()), 1},
        {"custom", UiRect(200, 120, 300, 160), 1100},
    };
    // Custom widgets are held to the same rules as the built-in kinds: the row's rectangle, the
    // row's id, and owned by the page. Rows without an Id expect 1.
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].name);
        UiBall* ball = page->GetChild(n);
        EXPECT_EQ(ball->GetRect(), cases[n].rect);
        EXPECT_EQ(ball->GetId(), cases[n].id);
        EXPECT_TRUE(ball->IsOwned());
    }

    PanelBall* panel = Child<PanelBall>(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ColorIndex(), COLOR_INSET);
    // The title is a child of the panel, not of the page, which is why the page's child count
    // still equals the number of rows.
    ASSERT_EQ(panel->GetChildCount(), 1u);
    auto* title = dynamic_cast<StaticBall*>(panel->GetChild(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Compressor");
    EXPECT_EQ(title->GetRect().left, 10);
    EXPECT_EQ(title->GetRect().top, 5);
    EXPECT_TRUE(title->IsOwned());

    StaticBall* text = Child<StaticBall>(1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Ratio");
    EXPECT_EQ(text->TextFont(), theme.GetFont(UiTheme::FONT_BOLD_16));

    ParamField* field = Child<ParamField>(2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetParam(), device->P(P_LEVEL));
    EXPECT_FALSE(field->IsDisabled());
    EXPECT_TRUE(field->HasDragHandle());

    ParamField* display = Child<ParamField>(3);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetParam(), device->P(P_MODE));
    // A Display row gives the same widget class as a Field row; being disabled and having no drag
    // handle is what sets it apart.
    EXPECT_TRUE(display->IsDisabled());
    EXPECT_FALSE(display->HasDragHandle());

    ParamButton* toggle = Child<ParamButton>(4);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetParam(), device->P(P_SWITCH));
    EXPECT_EQ(toggle->Style(), SKIN_WIDE);
    EXPECT_EQ(toggle->Text(0), "Bypass");
    EXPECT_EQ(toggle->ColorIndex(), COLOR_FACE);
    EXPECT_EQ(toggle->ButtonFont(), theme.GetFont(UiTheme::FONT_BUTTON));

    ParamLEDButton* led = Child<ParamLEDButton>(5);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->GetParam(), device->P(P_HUNDRED));
    // The row has no caption, so the button takes the parameter's name.
    EXPECT_EQ(led->Text(0), "Hundred");
    EXPECT_EQ(led->GetLedColor(), 0x00FF00u);
    EXPECT_EQ(led->GetOffValue(), 10);
    EXPECT_EQ(led->GetOnValue(), 90);
    EXPECT_EQ(led->ColorIndex(), COLOR_ACCENT);

    ParamPixButtonBall* pictureButton = Child<ParamPixButtonBall>(6);
    ASSERT_NE(pictureButton, nullptr);
    EXPECT_EQ(pictureButton->GetParam(), device->P(P_FIVE));

    CountedBall* custom = Child<CountedBall>(7);
    ASSERT_NE(custom, nullptr);
    // The maker must be given the table's own row, not a copy, so the addresses are compared.
    EXPECT_EQ(custom->place, &kPage[7]);
    EXPECT_EQ(custom->page, page.get());
    EXPECT_EQ(custom->param, device->P(P_FIFTY));
    // A page built without trouble writes nothing to the log.
    EXPECT_TRUE(log.All().empty());
}

// The rows' values decide when a button is lit: the range's middle, one value, or two values.
// Panels reach the page's edges where their size is 0; places count negative coordinates from the
// panel's right and bottom edges; command buttons split their caption into lines; lamps are
// display-only fields with a lamp; FindPlace finds them by id inside the panel.
TEST_F(PageBuilderTest, PanelsPlaceTheirRowsAndFindPlaceFindsThem)
{
    static constexpr PagePlace kInside[] = {
        Button({-90, 35}, 1000, "Normal\nRate", SKIN_LARGE),
        Button({10, -60}, 1001, "One\nTwo\nThree\nFour"),
        Lamp({10, 35, 120}, P_MODE).Id(2036),
        Field({140, 35, 120}, P_LEVEL).Id(2037),
    };
    static_assert(CheckPagePlaces(kInside));
    // The page is 640 by 300, so the first panel is 630 wide and 240 high. The button at -90 then
    // has its face at 630 - 90 = 540, and the one at -60 has its top at 240 - 60 = 180. In the
    // last case the panel's own x of -200 counts from the page's right edge: 640 - 200 = 440.
    const struct {
        const char* name;
        PagePanel panel;
        UiRect rect;
    } cases[] = {
        {"to the right edge", {{10, 10, 0, 240}, "Clock Settings", kInside}, UiRect(10, 10, 640, 250)},
        {"to both edges", {{10, 60, 0, 0}, nullptr, kInside}, UiRect(10, 60, 640, 300)},
        {"from the right edge", {{-200, 0, 0, 100}, "Right", kInside}, UiRect(440, 0, 640, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewPage();
        PanelBall* panel = nullptr;
        ASSERT_TRUE(BuildPanel(page.get(), &device->group, c.panel, &panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetRect(), c.rect);
        EXPECT_TRUE(panel->IsOwned());
        auto* rate = dynamic_cast<ButtonBall*>(FindPlace(page.get(), 1000));
        ASSERT_NE(rate, nullptr);
        // The button is a grandchild of the page, so FindPlace has to search inside the panel.
        EXPECT_EQ(rate->GetParent(), panel);
        EXPECT_EQ(rate->GetRect(), ButtonRect(panel->Width() - 90, 35, SKIN_LARGE));
        EXPECT_EQ(rate->Text(0), "Normal");
        EXPECT_EQ(rate->Text(1), "Rate");
        auto* lines = dynamic_cast<ButtonBall*>(FindPlace(page.get(), 1001));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->GetRect().top, panel->Height() - 60 - 4);
        EXPECT_EQ(lines->Text(2), "Three");   // a fourth line is left out
        auto* lamp = dynamic_cast<ParamWarnIndicator*>(FindPlace(page.get(), 2036));
        ASSERT_NE(lamp, nullptr);
        EXPECT_TRUE(lamp->IsDisabled());
        EXPECT_FALSE(lamp->HasDragHandle());
        EXPECT_EQ(lamp->GetParam(), device->group.GetParam(P_MODE));
        // An ordinary Field row must not turn into a lamp.
        EXPECT_EQ(dynamic_cast<ParamWarnIndicator*>(FindPlace(page.get(), 2037)), nullptr);
        EXPECT_EQ(FindPlace(page.get(), 4242), nullptr);
    }
}

TEST_F(PageBuilderTest, ButtonValuesFromTheRow)
{
    const PagePlace places[] = {
        Toggle({0, 0}, P_HUNDRED),
        Toggle({0, 60}, P_HUNDRED).On(30),
        Toggle({0, 120}, P_HUNDRED).Values(30, 70),
        Picture({0, 180}, P_HUNDRED, 2).On(30),
    };
    ASSERT_TRUE(BuildPage(page.get(), &device->group, places));
    // The plain toggle lights in the upper part of the range, so it is off at 30 and on at 51 and
    // 70. On(30) lights at exactly 30, and Values(30, 70) treats 30 as off and 70 as on, with 51
    // lighting neither.
    const struct {
        const char* name;
        int32_t value;
        bool range, single, two, picture;
    } cases[] = {
        {"at 30", 30, false, true, false, true},
        {"at 51", 51, true, false, false, false},
        {"at 70", 70, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value goes straight into the device's store, which tells no widget about it, so each
        // button is refreshed by hand.
        device->values[{TestDevice::TYPE, TestDevice::GROUP, P_HUNDRED}] = c.value;
        for (size_t n = 0; n < 3; ++n)
            Child<ParamButton>(n)->RefreshState();
        Child<ParamPixButtonBall>(3)->RefreshState();
        EXPECT_EQ(Child<ParamButton>(0)->IsLit(), c.range);
        EXPECT_EQ(Child<ParamButton>(1)->IsLit(), c.single);
        EXPECT_EQ(Child<ParamButton>(2)->IsLit(), c.two);
        EXPECT_EQ(Child<ParamPixButtonBall>(3)->IsLit(), c.picture);
    }
}

// Deleting the page deletes every widget it was given, and their links leave the parameters.
TEST_F(PageBuilderTest, DeletingThePageDeletesEveryWidget)
{
    ASSERT_TRUE(BuildPage(page.get(), &device->group, kPage));
    EXPECT_EQ(CountedBall::live, 1);
    // P_FIFTY is left out because the custom widget just keeps the pointer and never links itself
    // to the parameter.
    for (int32_t id : {P_LEVEL, P_MODE, P_SWITCH, P_HUNDRED, P_FIVE}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(device->P(id)->GetLinks().size(), 1u);
    }
    page.reset();
    EXPECT_EQ(CountedBall::live, 0);
    for (int32_t id : {P_LEVEL, P_MODE, P_SWITCH, P_HUNDRED, P_FIVE}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(device->P(id)->GetLinks().empty());
    }
}

// A place that cannot be made is left out with a log line; the places around it are made.
TEST_F(PageBuilderTest, APlaceThatCannotBeMadeIsLeftOut)
{
    // Places are numbered from 0, so the bad row between two good ones is place 1. Group 3/7 in
    // the first message is the page's own group, used because that row names none. The last row is
    // faulty for its width of 0, which a PagePanel may have but a Panel row may not.
    const struct {
        const char* name;
        PagePlace place;
        const char* line;
    } cases[] = {
        {"missing parameter", Field({0, 0, 100}, 77), "place 1: no parameter 77 in group 3/7"},
        {"missing group", Field({0, 0, 100}, P_LEVEL).Group(9, 9), "place 1: no group 9/9"},
        {"empty image", Picture({0, 0}, P_SWITCH, 0), "place 1: no image 0"},
        {"image past the list", Picture({0, 0}, P_SWITCH, 20), "place 1: no image 20"},
        {"custom makes nothing", Custom({0, 0, 10, 10}, &MakeNothing), "place 1: its widget could not be made"},
        {"custom makes it elsewhere", Custom({0, 0, 10, 10}, &MakeElsewhere),
         "place 1: its widget could not be made"},
        {"faulty row", Panel({0, 0, 0, 10}), "place 1 is faulty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewPage();
        const std::vector<PagePlace> places = {Field({0, 0, 100}, P_LEVEL), c.place, Toggle({0, 60}, P_SWITCH)};
        // A capture for this case alone keeps a message from an earlier row from satisfying the
        // search.
        SysLogCapture lines;
        EXPECT_FALSE(BuildPage(page.get(), &device->group, places));
        // A skipped row leaves no gap: the toggle, third in the table, becomes child 1.
        ASSERT_EQ(page->GetChildCount(), 2u);
        EXPECT_NE(Child<ParamField>(0), nullptr);
        EXPECT_NE(Child<ParamButton>(1), nullptr);
        EXPECT_NE(lines.All().find(std::string("ERROR: PageBuilder::BuildPage(): ") + c.line), std::string::npos)
            << lines.All();
        // Matters for the maker that returns a ball without a parent, which the builder has to
        // delete.
        EXPECT_EQ(CountedBall::live, 0);
    }
}

// A page that is full takes no more widgets; the ones made for it are deleted, not leaked.
TEST_F(PageBuilderTest, AFullPageTakesNoMore)
{
    // Stops one short of the limit, so exactly one of the four rows below still fits.
    for (size_t n = 0; n + 1 < UiBall::MAX_CHILDREN; ++n)
        ASSERT_TRUE((new UiBall)->Create(1, 0, 0, 1, 1, 0, true, page.get()));
    const PagePlace places[] = {
        Field({0, 0, 100}, P_LEVEL),
        Field({0, 0, 100}, P_MODE),
        Panel({0, 0, 10, 10}, "Title"),
        Custom({0, 0, 10, 10}, &MakeCounted),
    };
    EXPECT_FALSE(BuildPage(page.get(), &device->group, places));
    EXPECT_EQ(page->GetChildCount(), UiBall::MAX_CHILDREN);
    // The first field took the last free slot and keeps its link. The second was refused, and its
    // parameter must not be left with a link to a deleted widget.
    EXPECT_EQ(device->P(P_LEVEL)->GetLinks().size(), 1u);
    EXPECT_TRUE(device->P(P_MODE)->GetLinks().empty());
    EXPECT_EQ(CountedBall::live, 0);
}

// A row of another group finds it through the device ball above the page, or through the
// page's own resolver; images come from the resolver when the page gives one.
TEST_F(PageBuilderTest, OtherGroupsAndImagesFromTheSources)
{
    // The group and the image are locals, destroyed before TearDown runs, so the page that uses
    // them has to be deleted within the test.
    TestGroup other(5, 1);
    g_otherGroup = &other;
    ImageBuffer image;
    ASSERT_TRUE(image.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, 16, 25));
    g_picture = &image;

    // BuildPage gets no group here, so the row's own group can be found just by going up from the
    // page to the device.
    const PagePlace viaDevice[] = {Field({0, 0, 100}, P_MODE).Group(TestDevice::TYPE, TestDevice::GROUP)};
    EXPECT_TRUE(BuildPage(page.get(), nullptr, viaDevice));
    EXPECT_EQ(Child<ParamField>(0)->GetParam(), device->P(P_MODE));

    NewPage();
    // The first row needs the group resolver, the second names no group and uses the page's, and
    // the third needs the image resolver for 42.
    const PagePlace viaResolver[] = {
        Field({0, 0, 100}, P_MODE).Group(5, 1),
        Field({0, 60, 100}, P_MODE),
        Picture({0, 120}, P_SWITCH, 42),
    };
    EXPECT_TRUE(BuildPage(page.get(), &device->group, viaResolver, PageSources{&ResolveOther, &ResolvePicture}));
    EXPECT_EQ(Child<ParamField>(0)->GetParam(), other.GetParam(P_MODE));
    EXPECT_EQ(Child<ParamField>(1)->GetParam(), device->P(P_MODE));
    // The size comes from the resolved 16 by 25 image, so the bottom edge is 120 + 25 = 145.
    EXPECT_EQ(Child<ParamPixButtonBall>(2)->GetRect(), UiRect(0, 120, 16, 145));

    NewPage();
    // Without a page group, row 1 has nothing to fall back on. It carries the no-group bytes
    // 255/255, and these appear in the message.
    EXPECT_FALSE(BuildPage(page.get(), nullptr, viaResolver));
    EXPECT_NE(log.All().find("ERROR: PageBuilder::BuildPage(): place 1: no group 255/255"), std::string::npos);

    EXPECT_FALSE(BuildPage(nullptr, &device->group, viaResolver));
    EXPECT_NE(log.All().find("ERROR: PageBuilder::BuildPage(): no page"), std::string::npos);

    page.reset();   // its widgets unbind from `other` before it goes
    // Cleared so that later tests cannot reach the destroyed locals through the resolvers.
    g_otherGroup = nullptr;
    g_picture = nullptr;
}

// The places paint in the colours their rows name.
TEST_F(PageBuilderTest, PlacesPaintInTheirRoles)
{
    // The page shrinks to the size of the first panel, so that panel covers it completely.
    page->Resize(300, 120);
    const PagePlace places[] = {
        Panel({0, 0, 300, 120}),
        Panel({200, 0, 100, 120}).Color(COLOR_ACCENT),
        Field({10, 10, 150}, P_LEVEL),
    };
    ASSERT_TRUE(BuildPage(page.get(), &device->group, places));
    const ImageView canvas = Render(*page);
    // Rows paint in table order, so the accent panel covers the inset one from x = 200. The points
    // lie at 180 on the first panel, at 250 on the second, and one pixel inside the field's corner
    // at (10, 10).
    EXPECT_TRUE(PixelIs(canvas, 180, 100, theme.Color(COLOR_INSET)));
    EXPECT_TRUE(PixelIs(canvas, 250, 100, theme.Color(COLOR_ACCENT)));
    EXPECT_TRUE(PixelIs(canvas, 11, 11, theme.Color(COLOR_FACE)));
}

}  // namespace

}  // namespace PageBuilderTestLocal
