/*
 * Checks a fader field of the test device by drawing it and comparing pixels with the scheme's
 * colours. SetUp creates the row, picks field 2 and binds it to a parameter. The tests then change
 * style, highlight, touch, fine mode or binding. Touch is set on the device and reaches the field
 * only through Tick, whereas the other changes are made on the field itself.
 */
#include "device/widgets/FaderField.h"

#include "tests/device/DeviceTestKit.h"
#include "ui/ColorHls.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace FaderFieldTestLocal {

namespace {

using namespace devtest;

class FaderFieldTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        FaderField::CreateRow(device.get());
        // Field 2 goes with entry 2 of the device's controllerTouched, which the tests set to
        // imitate a hand on the fader.
        field = device->GetFaderField(2);
        field->SetParam(device->P(P_LEVEL));
    }
    FaderField* field = nullptr;
};

// The field's colour: its style's entry (entry 1 for a highlighted normal field), lighter while
// touched and while fine.
TEST_F(FaderFieldTest, ColourFollowsStyleHighlightTouchAndFine)
{
    // Highlight moves only the normal style, from entry 2 to entry 1; the override style keeps
    // entry 3. Touch lightens by 30 and fine by 20, each tested alone.
    const struct { const char* name; int32_t style; bool highlight, touched, fine; int32_t entry; int lighter; } cases[] = {
        {"normal", 2, false, false, false, 2, 0},
        {"override", 3, false, false, false, 3, 0},
        {"highlighted", 2, true, false, false, 1, 0},
        {"highlighted override", 3, true, false, false, 3, 0},
        {"touched", 2, false, true, false, 2, 30},
        {"fine", 2, false, false, true, 2, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetStyle(c.style);
        field->GetLink().SetHighlight(c.highlight ? 1 : 0);
        device->controllerTouched[2] = c.touched;
        field->SetFine(c.fine);
        // Picks up the touch set on the device; without this call IsTouched and the drawing would
        // still show the case before.
        field->Tick(0, 0);
        EXPECT_EQ(field->IsTouched(), c.touched);
        // With no lightening the scheme colour is compared directly, so no rounding in the colour
        // conversion can enter.
        const UiColor expected = c.lighter ? AdjustLuminance(theme.Color(c.entry), c.lighter) : theme.Color(c.entry);
        // Bottom right: beside the text, and below the fine pattern that covers the top left.
        EXPECT_TRUE(PixelIs(Render(*field), field->Width() - 1, field->Height() - 1, expected));
    }
}

TEST_F(FaderFieldTest, FineOnlyWhileBoundAndClearedByANewParameter)
{
    field->SetFine(true);
    EXPECT_TRUE(field->IsFine());
    // Fine mode belongs to the binding: it ends when another parameter is set, and an unbound
    // field refuses it.
    field->SetParam(device->P(P_FIVE));
    EXPECT_FALSE(field->IsFine());
    field->SetParam(nullptr);
    field->SetFine(true);
    EXPECT_FALSE(field->IsFine());
}

TEST_F(FaderFieldTest, CurrentFieldIsStriped)
{
    field->SetCurrent(true);
    const UiColor c = theme.Color(2);
    const ImageView canvas = Render(*field);
    // The stripes repeat every three rows: lighter by 20, lighter by 10, then plain. Row 3 is
    // checked to show the pattern starting again.
    const int32_t x = field->Width() - 2;   // right of any text
    EXPECT_TRUE(PixelIs(canvas, x, 0, AdjustLuminance(c, 20)));
    EXPECT_TRUE(PixelIs(canvas, x, 1, AdjustLuminance(c, 10)));
    EXPECT_TRUE(PixelIs(canvas, x, 2, c));
    EXPECT_TRUE(PixelIs(canvas, x, 3, AdjustLuminance(c, 20)));
    field->SetCurrent(false);
    EXPECT_TRUE(PixelIs(Render(*field), x, 0, c));
}

TEST_F(FaderFieldTest, TickRedrawsOnlyWhenTheTouchChanges)
{
    // The field starts untouched, so the first Tick has nothing to redraw. Later only a press or a
    // release returns true; holding on at 100 returns false.
    EXPECT_FALSE(field->Tick(0, 0));
    device->controllerTouched[2] = true;
    EXPECT_TRUE(field->Tick(1, 50));
    EXPECT_FALSE(field->Tick(2, 100));
    device->controllerTouched[2] = false;
    EXPECT_TRUE(field->Tick(3, 150));
}

TEST_F(FaderFieldTest, BoundFieldShowsNameAndValueUnboundOnlyItsColour)
{
    device->values[{TestDevice::TYPE, TestDevice::GROUP, P_LEVEL}] = 20;
    const ImageView bound = Render(*field);
    field->SetParam(nullptr);
    const ImageView unbound = Render(*field);
    // Counts pixels where any of the three colour bytes differs. The loose limit of 50 proves that
    // text is drawn without depending on the exact shapes of the font.
    int differing = 0;
    for (int32_t y = 0; y < bound.Height(); ++y)
        for (int32_t x = 0; x < bound.Width(); ++x)
            differing += std::memcmp(bound.Row(y) + x * 3, unbound.Row(y) + x * 3, 3) != 0;
    EXPECT_GT(differing, 50);   // the text
    // Follows the middle column through every row, so leftover text crossing it would show as
    // another colour.
    for (int32_t y = 0; y < unbound.Height(); ++y)
        EXPECT_TRUE(PixelIs(unbound, unbound.Width() / 2, y, theme.Color(2)));
}

}  // namespace

}  // namespace FaderFieldTestLocal
