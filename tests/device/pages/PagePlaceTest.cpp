/*
 * Checks the fault search over page placement rows, both for a single row and for a whole table.
 * One table of good rows is tested while compiling and again at run time, and its first and third
 * rows also frame each row of the case list. A case goes through FindPlaceFault alone and then
 * through FindPagePlaceFault inside such a three-row table, and both must give the same answer.
 */
#include "device/pages/PagePlace.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/PanelBall.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace PagePlaceTestLocal {

namespace {

// Gives the Custom rows a maker that is not null. It is not constexpr, so the static_assert on
// kGood could not be evaluated if the check called a maker instead of just looking at the pointer.
UiBall* MakeNothing(const PagePlace&, UiBall*, Param*)
{
    return nullptr;
}

// Rows 0 and 2 also stand around each case row in the test below, so they must stay free of
// faults: one in row 0 would be met first and hide the fault under test.
constexpr PagePlace kGood[] = {
    Panel({0, 62, 640, 300}, "Compressor").Borders(PanelBall::BORDER_BOTTOM),
    Text({10, 130, 200, 20}, "Ratio").Align(TEXT_LEFT_LINE).Color(COLOR_FACE_TEXT).Font(UiTheme::FONT_BOLD_16),
    Field({10, 72, 150}, 0),
    Display({170, 72, 150}, 1).Group(3, 7),
    Toggle({330, 72}, 2).Skin(SKIN_WIDE).Values(0, 1).Caption("On"),
    Led({440, 72}, 3, 0x00FF00).On(4).Id(1005),
    Picture({10, 200}, 4, 2).Color(COLOR_ACCENT),
    Custom({10, 260, 100, 60}, &MakeNothing).Parameter(5),
    Custom({120, 260, 100, 60}, &MakeNothing),
};
// Needs the check to stay constexpr; a fault in kGood then stops the build before a test runs.
static_assert(CheckPagePlaces(kGood));

}  // namespace

// Each bad row is named by the first fault it has; a good row after a bad one does not hide it.
TEST(PagePlace, FindPagePlaceFaultNamesTheFault)
{
    // The width goes straight into the finished row, giving a size to a kind that must not have
    // one.
    PagePlace wideButton = Toggle({0, 0}, 1);
    wideButton.rect.width = 60;
    // Only type is set here, while group keeps what Field left in it, so half of the pair is
    // present.
    PagePlace halfGroup = Field({0, 0, 100}, 1);
    halfGroup.type = 3;
    // FONT_COUNT serves as the first value past the font table.
    PagePlace noFont = Text({0, 0, 10, 10}, "x");
    noFont.font = static_cast<UiTheme::FontId>(UiTheme::FONT_COUNT);
    // The last case expects no fault: a command button may answer with a message box's OK, while a
    // Custom row or a field may not take such an id.
    const struct {
        const char* name;
        PagePlace place;
        PagePlaceFault fault;
    } cases[] = {
        {"panel without width", Panel({0, 0, 0, 100}), PLACE_FAULT_SIZE},
        {"text of negative height", Text({0, 0, 100, -1}, "x"), PLACE_FAULT_SIZE},
        {"custom without size", Custom({5, 5}, &MakeNothing), PLACE_FAULT_SIZE},
        {"field of its own height", Field({0, 0, 100, 40}, 1), PLACE_FAULT_SIZE},
        {"field without width", Field({0, 0}, 1), PLACE_FAULT_SIZE},
        {"button with a size", wideButton, PLACE_FAULT_SIZE},
        {"command button with a size", Button({0, 0, 80, 40}, 1000, "Go"), PLACE_FAULT_SIZE},
        {"lamp without width", Lamp({0, 0}, 1), PLACE_FAULT_SIZE},
        {"lamp without parameter", Lamp({0, 0, 100}, PLACE_NO_PARAM), PLACE_FAULT_NO_PARAM},
        {"field without parameter", Field({0, 0, 100}, PLACE_NO_PARAM), PLACE_FAULT_NO_PARAM},
        {"display with negative id", Display({0, 0, 100}, -7), PLACE_FAULT_NO_PARAM},
        {"toggle without parameter", Toggle({0, 0}, -1), PLACE_FAULT_NO_PARAM},
        {"picture without parameter", Picture({0, 0}, -1, 2), PLACE_FAULT_NO_PARAM},
        {"panel naming a parameter", Panel({0, 0, 10, 10}).Parameter(3), PLACE_FAULT_STRAY_PARAM},
        {"text naming a parameter", Text({0, 0, 10, 10}, "x").Parameter(0), PLACE_FAULT_STRAY_PARAM},
        {"command button naming a parameter", Button({0, 0}, 1000, "Go").Parameter(2), PLACE_FAULT_STRAY_PARAM},
        {"command button with id 0", Button({0, 0}, 0, "Go"), PLACE_FAULT_WIDGET_ID},
        {"type without group", halfGroup, PLACE_FAULT_HALF_GROUP},
        {"colour past the table", Panel({0, 0, 10, 10}).Color(10), PLACE_FAULT_COLOR},
        {"negative colour", Toggle({0, 0}, 1).Color(-1), PLACE_FAULT_COLOR},
        {"colour on a field", Field({0, 0, 100}, 1).Color(COLOR_FACE), PLACE_FAULT_COLOR},
        {"skin past the table", Toggle({0, 0}, 1).Skin(SKIN_STYLE_COUNT), PLACE_FAULT_SKIN},
        {"font past the table", noFont, PLACE_FAULT_FONT},
        {"LED without lamp", Led({0, 0}, 1, 0), PLACE_FAULT_NO_LAMP},
        {"picture without image", Picture({0, 0}, 1, PLACE_NO_IMAGE), PLACE_FAULT_NO_IMAGE},
        {"values on a field", Field({0, 0, 100}, 1).Values(0, 1), PLACE_FAULT_STRAY_VALUES},
        {"on value on a text", Text({0, 0, 10, 10}, "x").On(1), PLACE_FAULT_STRAY_VALUES},
        {"custom without function", Custom({0, 0, 10, 10}, nullptr), PLACE_FAULT_NO_MAKER},
        {"widget id 0", Panel({0, 0, 10, 10}).Id(0), PLACE_FAULT_WIDGET_ID},
        {"the device ball's id", Field({0, 0, 100}, 1).Id(DeviceBaseBall::BALL_ID), PLACE_FAULT_WIDGET_ID},
        {"the editor's id", Text({0, 0, 10, 10}, "x").Id(AlgoBall::BALL_ID), PLACE_FAULT_WIDGET_ID},
        {"a lamp with a message box's OK", Custom({0, 0, 20, 10}, MakeNothing).Id(DialogBall::ID_OK),
         PLACE_FAULT_WIDGET_ID},
        {"a field with a message box's No", Field({0, 0, 100}, 1).Id(DialogBall::ID_NO), PLACE_FAULT_WIDGET_ID},
        {"a command button that answers OK", Button({0, 0}, DialogBall::ID_OK, "OK"), PLACE_FAULT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPlaceFault(c.place), c.fault);
        // The case row sits in the middle, so the search must go on past a good row to reach it.
        const PagePlace table[] = {kGood[0], c.place, kGood[2]};
        EXPECT_EQ(FindPagePlaceFault(table), c.fault);
    }
    EXPECT_EQ(FindPagePlaceFault(kGood), PLACE_FAULT_NONE);
    // A table without rows has no fault.
    EXPECT_EQ(FindPagePlaceFault({}), PLACE_FAULT_NONE);
}

}  // namespace PagePlaceTestLocal
