/*
 * Drives a parameter field through presses, moves and notifications, and checks what it sends to
 * the device and what it paints. A press on the handle at the right edge captures the mouse, moves
 * then send values, and a release or a lost capture ends the drag. Other presses on an enabled
 * field only report a touch to the root. The painting tests write the device's value map directly
 * and render again, since the field reads it on each paint. The last tests cover the link between
 * a selected field and its fader, and the lamps of the indicator variants.
 */
#include "device/widgets/ParamField.h"

#include "device/widgets/ParamWarn2Indicators.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace ParamFieldTestLocal {

namespace {

using namespace devtest;

class ParamFieldTest : public DeviceWidgetTest {
protected:
    static constexpr int32_t WIDTH = 200;

    // A field on parameter `id` at the top-left of the device.
    void Make(int32_t id)
    {
        // The previous field is destroyed by this assignment, before the new one is created on the
        // device, so table rows don't share drag state.
        field = std::make_unique<ParamField>();
        // A failed ASSERT returns from this helper only; the calling test carries on with a field
        // that was not created.
        ASSERT_TRUE(field->Create(device->P(id), 0, 0, WIDTH, device.get()));
    }
    void SetValue(int32_t id, int32_t value) { device->values[{TestDevice::TYPE, TestDevice::GROUP, id}] = value; }
    int32_t Value(int32_t id) { return device->GetParamValue(TestDevice::TYPE, TestDevice::GROUP, id); }

    std::unique_ptr<ParamField> field;
};

// A drag on the handle: the step per pixel, the half step that brings the first step half way,
// the floor below the start and the clamping, for plain values and list positions.
TEST_F(ParamFieldTest, DragStepsFollowTheRangeAndTheSpan)
{
    // The value is start + pixels * step + half a step, rounded down. Fine 0..1000 moves 0.5 per
    // pixel: 1 up gives 500 + 0.5 + 0.5 = 501, 1 down gives 500 - 0.5 + 0.5 = 500. A list moves
    // one position per 30 pixels: from position 1, 15 down gives 1 - 0.5 + 0.5 = 1 and stays,
    // while 16 down falls just below 1 and becomes position 0. List rows give values, not
    // positions, so position 1 is 10.
    const struct {
        const char* name;
        int32_t id;
        bool fine;
        int32_t start;
        int32_t up;        // pixels moved up (negative: down)
        int32_t expected;
    } cases[] = {
        {"0..1000: 5 per pixel", P_LEVEL, false, 500, 1, 505},
        {"0..1000: 10 pixels", P_LEVEL, false, 500, 10, 550},
        {"0..1000: down", P_LEVEL, false, 500, -3, 485},
        {"0..1000: clamped at the top", P_LEVEL, false, 990, 10, 1000},
        {"0..1000: clamped at the bottom", P_LEVEL, false, 10, -10, 0},
        {"fine 0..1000: no move", P_LEVEL, true, 500, 0, 500},
        {"fine 0..1000: first half pixel", P_LEVEL, true, 500, 1, 501},
        {"fine 0..1000: 1 per 2 pixels", P_LEVEL, true, 500, 2, 501},
        {"fine 0..1000: 3 pixels", P_LEVEL, true, 500, 3, 502},
        {"fine 0..1000: 1 down stays", P_LEVEL, true, 500, -1, 500},
        {"fine 0..1000: 2 down", P_LEVEL, true, 500, -2, 499},
        {"list of 3: 14 pixels", P_MODE, false, 10, 14, 10},
        {"list of 3: first step at 15", P_MODE, false, 10, 15, 20},
        {"list of 3: 30 pixels per step", P_MODE, false, 0, 45, 20},
        {"list of 3: 44 pixels", P_MODE, false, 0, 44, 10},
        {"list of 3: down 15 stays", P_MODE, false, 10, -15, 10},
        {"list of 3: down 16", P_MODE, false, 10, -16, 0},
        {"0..1: 14 pixels", P_SWITCH, false, 0, 14, 0},
        {"0..1: 15 pixels", P_SWITCH, false, 0, 15, 1},
        {"wide fine: 20 per pixel", P_WIDE, true, 0, 5, 100},
        {"wide: 200 per pixel", P_WIDE, false, 0, -7, -1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.id);
        SetValue(c.id, c.start);
        const int32_t y = 25;
        // A double click starts the fine drag, a single press the normal one. Fine steps are a
        // tenth of the normal ones: 0.5 against 5 for 0..1000, 20 against 200 for the wide range.
        if (c.fine)
            ASSERT_TRUE(field->OnLButtonDblClk(1, WIDTH - 5, y));
        else
            ASSERT_TRUE(field->OnLButtonDown(1, WIDTH - 5, y));
        ASSERT_TRUE(field->IsDragging());
        EXPECT_EQ(field->IsFineDrag(), c.fine);
        EXPECT_EQ(device->GetCaptured(), field.get());
        device->changes.clear();
        // Screen y grows downwards, so moving up subtracts from it.
        field->OnMouseMove(1, WIDTH - 5, y - c.up);
        // A move sends one change even when the value comes out as it was, as in the rows that
        // stay at 500 or 10.
        ASSERT_EQ(device->changes.size(), 1u);
        EXPECT_EQ(device->changes[0].first, c.id);
        EXPECT_EQ(Value(c.id), c.expected);
        field->OnLButtonUp(1, WIDTH - 5, y - c.up);
        EXPECT_FALSE(field->IsDragging());
        EXPECT_EQ(device->GetCaptured(), nullptr);
    }
}

TEST_F(ParamFieldTest, AParameterWithoutARangeCannotBeDragged)
{
    Make(P_FLAT);
    SetValue(P_FLAT, 5);
    field->OnLButtonDown(1, WIDTH - 5, 25);
    field->OnMouseMove(1, WIDTH - 5, 0);
    field->OnMouseMove(1, WIDTH - 5, 49);
    // The list was never cleared here, so this covers the press as well as the moves up and down.
    EXPECT_TRUE(device->changes.empty());
}

// Where a press lands and what state the field is in decide between a drag, a touch that picks
// the parameter for a fader, and nothing.
TEST_F(ParamFieldTest, APressDragsOnTheHandleElseTouches)
{
    // The handle is the last 11 pixels: with a width of 200, x = 189 drags and x = 188 touches. A
    // controller, a hidden handle or a missing parameter turns a press there into a touch, and a
    // disabled field does neither.
    const struct {
        const char* name;
        int32_t x;
        bool controller, disabled, handle, bound;
        bool drags, touches;
    } cases[] = {
        {"on the handle", WIDTH - 11, false, false, true, true, true, false},
        {"at width - 12", WIDTH - 12, false, false, true, true, false, true},
        {"on the name", 10, false, false, true, true, false, true},
        {"controller on the handle", WIDTH - 5, true, false, true, true, false, true},
        {"no handle", WIDTH - 5, false, false, false, true, false, true},
        {"unbound", WIDTH - 5, false, false, true, false, false, true},
        {"disabled on the handle", WIDTH - 5, false, true, true, true, false, false},
        {"disabled elsewhere", 10, false, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceHost.controller = c.controller;
        Make(P_LEVEL);
        if (!c.bound)
            field->SetParam(nullptr);
        field->SetDragHandle(c.handle);
        field->SetDisabled(c.disabled);
        // Creating and setting up the field may log notifications; only those of the press are to
        // be counted.
        root.log.clear();
        // The press counts as handled in every row, even when a disabled field does nothing with
        // it.
        EXPECT_TRUE(field->OnLButtonDown(1, c.x, 20));
        EXPECT_EQ(field->IsDragging(), c.drags);
        EXPECT_EQ(root.Count(NOTIFY_PARAM_TOUCHED, field.get()), c.touches ? 1 : 0);
        field->OnLButtonUp(1, c.x, 20);
    }
}

TEST_F(ParamFieldTest, CaptureLossEndsTheDrag)
{
    Make(P_LEVEL);
    field->OnLButtonDown(1, WIDTH - 5, 25);
    ASSERT_TRUE(field->IsDragging());
    // Ends the capture with no button release, so the field has to drop the drag by itself.
    // Otherwise the move below would still send a value.
    device->ReleaseCapture();
    EXPECT_FALSE(field->IsDragging());
    device->changes.clear();
    field->OnMouseMove(1, WIDTH - 5, 0);
    EXPECT_TRUE(device->changes.empty());
}

// The field paints from the mirror every time: the level bar follows a value that changed
// without any notification.
TEST_F(ParamFieldTest, PaintReadsTheMirrorEachTime)
{
    Make(P_LEVEL);
    const int32_t barX = WIDTH - 5;
    SetValue(P_LEVEL, 1000);   // bar top: 50 - 41 - 5 = 4
    ImageView full = Render(*field);
    // Colour 3 is the bar and colour 0 the ground behind it. Checking the top row and the one
    // above it pins the height to the pixel.
    EXPECT_TRUE(PixelIs(full, barX, 4, theme.Color(3)));
    EXPECT_TRUE(PixelIs(full, barX, 3, theme.Color(0)));
    SetValue(P_LEVEL, 0);      // bar top: 45
    ImageView empty = Render(*field);
    // The bar grows upwards from row 45, which is painted even at 0, so an empty level still shows
    // a line.
    EXPECT_TRUE(PixelIs(empty, barX, 45, theme.Color(3)));
    EXPECT_TRUE(PixelIs(empty, barX, 44, theme.Color(0)));
    SetValue(P_LEVEL, 5000);   // out of range: shown at the maximum
    EXPECT_TRUE(PixelIs(Render(*field), barX, 4, theme.Color(3)));
}

TEST_F(ParamFieldTest, BackgroundShowsSelectionDisabledStateAndColour)
{
    Make(P_LEVEL);
    // Pixel (1, 1) lies just inside the border, so it shows the background: scheme colour 3
    // normally, 8 when selected, 4 when disabled, unless the field has its own colour.
    EXPECT_TRUE(PixelIs(Render(*field), 1, 1, theme.Color(3)));
    device->P(P_LEVEL)->SetSelected(true);
    EXPECT_TRUE(PixelIs(Render(*field), 1, 1, theme.Color(8)));
    device->P(P_LEVEL)->SetSelected(false);
    field->SetColor(UiRgb(10, 200, 30));
    EXPECT_TRUE(PixelIs(Render(*field), 1, 1, UiRgb(10, 200, 30)));
    field->SetDisabled(true);   // scheme border, own colour inside
    const ImageView disabled = Render(*field);
    EXPECT_TRUE(PixelIs(disabled, 0, 0, theme.Color(3)));
    EXPECT_TRUE(PixelIs(disabled, 1, 1, UiRgb(10, 200, 30)));
    field->SetColor(UiTheme::NO_COLOR);
    EXPECT_TRUE(PixelIs(Render(*field), 1, 1, theme.Color(4)));
}

// The discrete marker sits at the list position: the inner box of the marker moves by
// (h - 10) / (n - 1) pixels per position.
TEST_F(ParamFieldTest, DiscreteMarkerFollowsTheListPosition)
{
    Make(P_MODE);
    // With a height of 50 and 3 entries, each position moves the marker by (50 - 10) / 2 = 20
    // pixels, so value 10 at position 1 gives 50 - 20 = 30.
    const struct { int32_t value; int32_t markerY; } cases[] = {{0, 50}, {10, 30}, {20, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetValue(P_MODE, c.value);
        const ImageView canvas = Render(*field);
        // Sampled 5 rows above markerY, at rows 45, 25 and 5. The second sample, 4 pixels to the
        // left, must still be ground.
        EXPECT_TRUE(PixelIs(canvas, WIDTH - 6, c.markerY - 5, theme.Color(3)));
        EXPECT_TRUE(PixelIs(canvas, WIDTH - 10, c.markerY - 5, theme.Color(0)));
    }
}

TEST_F(ParamFieldTest, HidingAPageFreesTheFaderOfItsSelectedField)
{
    Make(P_LEVEL);
    // Assigning the fader also selects the parameter, which is the state that hiding the page has
    // to undo.
    device->AssignFaderFromField(field.get(), DeviceBaseBall::TOUCHED_FADER);
    ASSERT_TRUE(device->P(P_LEVEL)->IsSelected());
    // The last argument 0 says that the page is no longer active.
    field->Notify(NOTIFY_PAGE_ACTIVE, device.get(), 0);
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
    FaderAssignment override;
    EXPECT_FALSE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, override));
}

TEST_F(ParamFieldTest, DisablingOrHidingASelectedFieldReleasesTheSelection)
{
    // ReleaseSelection leaves a shown and enabled field selected, so the first row keeps its
    // selection.
    const struct { const char* name; bool disable; bool hide; bool released; } cases[] = {
        {"shown and enabled", false, false, false},
        {"disabled", true, false, true},
        {"hidden", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(P_LEVEL);
        device->AssignFaderFromField(field.get(), DeviceBaseBall::TOUCHED_FADER);
        if (c.hide)
            field->SetVisible(false);
        // Disabling gives up the selection at once, without a call to ReleaseSelection; the other
        // rows ask for it explicitly.
        if (c.disable)
            field->SetDisabled(true);
        else
            field->ReleaseSelection();
        EXPECT_EQ(device->P(P_LEVEL)->IsSelected(), !c.released);
        // Takes the fader assignment away again, as the first row leaves it in place and the next
        // row needs a fresh start.
        device->SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, nullptr, 2);
    }
}

TEST_F(ParamFieldTest, IndicatorLampsSitAtTheRightEdge)
{
    ParamWarnIndicator one;
    ASSERT_TRUE(one.Create(device->P(P_LEVEL), 0, 0, WIDTH, device.get()));
    // The handle sits at the same edge as the lamps, so it is switched off for both widgets.
    one.SetDragHandle(false);
    const ImageView plain = Render(one);
    one.SetIndicatorColor(UiRgb(255, 0, 0));
    const ImageView lit = Render(one);
    ParamWarn2Indicators two;
    ASSERT_TRUE(two.Create(device->P(P_LEVEL), 0, 0, WIDTH, device.get()));
    two.SetDragHandle(false);
    // The second colour 0 leaves the second lamp unlit, so only the first one shows in the
    // comparison.
    two.SetIndicatorColors(UiRgb(255, 0, 0), 0);
    const ImageView first = Render(two);

    // The lamp changes pixels only near the right edge; the first of two sits 12 pixels further left.
    auto changedColumns = [](const ImageView& a, const ImageView& b, int32_t& lo, int32_t& hi) {
        // Starts with an empty range, lo past the last column and hi before the first. Equal
        // pictures leave it that way.
        lo = a.Width();
        hi = -1;
        for (int32_t y = 0; y < a.Height(); ++y)
            for (int32_t x = 0; x < a.Width(); ++x)
                if (std::memcmp(a.Row(y) + x * 3, b.Row(y) + x * 3, 3) != 0) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
    };
    int32_t lo1, hi1, lo2, hi2;
    changedColumns(plain, lit, lo1, hi1);
    // Compared with the picture of the one-lamp widget, so both widgets must also paint the same
    // outside their lamps.
    changedColumns(plain, first, lo2, hi2);
    // Without this, a lamp that paints nothing would leave lo1 at 200 and pass the next check.
    ASSERT_GE(hi1, 0);
    EXPECT_GE(lo1, WIDTH - 18);
    // Both ends move by the same 12 pixels, so the lamp keeps its width as well.
    EXPECT_EQ(lo2, lo1 - 12);
    EXPECT_EQ(hi2, hi1 - 12);
}

}  // namespace

}  // namespace ParamFieldTestLocal
