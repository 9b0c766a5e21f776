/*
 * Checks how the parameter buttons turn a value into a lit or dark state, and a press into a new
 * value. Most tests bind a button to a parameter of the test device and press it with direct mouse
 * calls. They then read back the device's value map, its list of sent changes, or the button's
 * colours and pixels. A value written straight into the map reaches a button only through a later
 * refresh or notification, so that step comes before the check.
 */
#include "device/widgets/ParamButton.h"

#include "device/widgets/ParamLEDButton.h"
#include "device/widgets/ParamPixButtonBall.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace ParamButtonTestLocal {

namespace {

using namespace devtest;

class ParamButtonTest : public DeviceWidgetTest {
protected:
    // Writes the map entry directly, with no call to the button. Tests follow it with
    // RefreshState, NotifyLinks or Notify where the shown state matters.
    void SetValue(int32_t id, int32_t value) { device->values[{TestDevice::TYPE, TestDevice::GROUP, id}] = value; }
    int32_t Value(int32_t id) { return device->GetParamValue(TestDevice::TYPE, TestDevice::GROUP, id); }
};

TEST_F(ParamButtonTest, LitRule)
{
    // With neither flag set, a value is lit above the middle of the range, whichever way round the
    // ends are: for 0/100, 50 is dark and 51 lit, and 100/0 at 51 is lit too. With either flag
    // set, the rows are lit only at the on value itself, so 5 is dark when on is 4.
    const struct { const char* name; int32_t value; bool single, two; int32_t off, on; bool lit; } cases[] = {
        {"0/1 at 0", 0, false, false, 0, 1, false},
        {"0/1 at 1", 1, false, false, 0, 1, true},
        {"0/1 at 7", 7, false, false, 0, 1, true},
        {"0/100 at 50", 50, false, false, 0, 100, false},
        {"0/100 at 51", 51, false, false, 0, 100, true},
        {"reversed 100/0 at 51", 51, false, false, 100, 0, true},
        {"single at on", 4, true, false, 0, 4, true},
        {"single above on", 5, true, false, 0, 4, false},
        {"two-value at off", 2, false, true, 2, 9, false},
        {"two-value between", 5, false, true, 2, 9, false},
        {"two-value at on", 9, false, true, 2, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamToggle::IsLitValue(c.value, c.single, c.two, c.off, c.on), c.lit);
    }
}

TEST_F(ParamButtonTest, CreateTakesNameAndRangeAndPressesToggle)
{
    ParamButton button;
    ASSERT_TRUE(button.Create(device->P(P_HUNDRED), 10, 10, 4, device.get()));
    EXPECT_EQ(button.Text(0), "Hundred");
    EXPECT_EQ(button.GetOffValue(), 0);
    EXPECT_EQ(button.GetOnValue(), 100);
    EXPECT_FALSE(button.IsLit());
    button.OnLButtonDown(1, 10, 10);
    EXPECT_EQ(Value(P_HUNDRED), 100);
    EXPECT_TRUE(button.IsLit());
    // The release ends the first press, so the next down counts as a new one and sends the off
    // value.
    button.OnLButtonUp(1, 10, 10);
    button.OnLButtonDown(1, 10, 10);
    EXPECT_EQ(Value(P_HUNDRED), 0);
    EXPECT_FALSE(button.IsLit());

    // Without a parameter there is no range to take, so the button falls back to 0 and 1.
    ParamButton unbound;
    ASSERT_TRUE(unbound.Create(nullptr, 10, 80, 4, device.get()));
    EXPECT_EQ(unbound.GetOffValue(), 0);
    EXPECT_EQ(unbound.GetOnValue(), 1);
}

TEST_F(ParamButtonTest, ALitSingleValueButtonSendsNothing)
{
    ParamButton button;
    button.Create(device->P(P_FIVE), 10, 10, 4, device.get());
    button.SetOnValue(3);
    SetValue(P_FIVE, 3);
    button.RefreshState();
    // Emptied after the setup, so a change found below can only come from the press.
    device->changes.clear();
    button.OnLButtonDown(1, 10, 10);
    EXPECT_TRUE(device->changes.empty());
    button.OnLButtonUp(1, 10, 10);
    SetValue(P_FIVE, 1);   // unlit: a press sends the on value
    button.OnLButtonDown(1, 10, 10);
    EXPECT_EQ(Value(P_FIVE), 3);
}

TEST_F(ParamButtonTest, ColoursFollowTheStateOnEveryChange)
{
    ParamButton button;
    button.Create(device->P(P_SWITCH), 10, 10, 4, device.get());
    // The first colour is for dark, the second for lit. NO_COLOR leaves the dark button on its
    // scheme index, 3 until SetDefaultColor changes it.
    button.SetColors(UiTheme::NO_COLOR, UiRgb(0xE0, 0xB8, 0));
    EXPECT_EQ(button.ExplicitColor(), UiTheme::NO_COLOR);
    EXPECT_EQ(button.ColorIndex(), 3);
    SetValue(P_SWITCH, 1);
    device->P(P_SWITCH)->NotifyLinks();   // what the distribution does
    EXPECT_EQ(button.ExplicitColor(), UiRgb(0xE0, 0xB8, 0));
    SetValue(P_SWITCH, 0);
    button.Notify(NOTIFY_PAGE_ACTIVE, device.get(), 1);
    EXPECT_EQ(button.ExplicitColor(), UiTheme::NO_COLOR);
    button.SetDefaultColor(1);
    EXPECT_EQ(button.ColorIndex(), 1);
}

TEST_F(ParamButtonTest, LedButtonDrawsItsLedOnlyWhenLit)
{
    ParamLEDButton led;
    ASSERT_TRUE(led.CreateWithImage(UiRgb(0x50, 0x64, 0xFF), device->P(P_SWITCH), 10, 10, 4, device.get()));
    EXPECT_EQ(led.GetLedColor(), UiRgb(0x50, 0x64, 0xFF));
    const ImageView dark = Render(led);
    // Switches the LED without touching the parameter, so the two pictures differ by the LED state
    // alone.
    led.SetLed(true);
    const ImageView lit = Render(led);
    EXPECT_TRUE(PixelIs(lit, led.Width() / 2, 14, UiRgb(0x50, 0x64, 0xFF)));
    EXPECT_FALSE(PixelIs(dark, led.Width() / 2, 14, UiRgb(0x50, 0x64, 0xFF)));

    ParamLEDButton none;
    none.Create(0, device->P(P_SWITCH), 10, 80, 4, device.get());
    // Same place, size and parameter as the button above, so a whole pixel row can be compared
    // byte for byte.
    ParamButton plain;
    plain.Create(device->P(P_SWITCH), 10, 80, 4, device.get());
    none.SetLed(true);
    const ImageView a = Render(none), b = Render(plain);
    EXPECT_EQ(0, std::memcmp(a.Row(14), b.Row(14), static_cast<size_t>(a.Width()) * 3));   // LED colour 0: no LED
}

TEST_F(ParamButtonTest, PictureButtonTintsByStateAndIgnoresPressesWhileDisabled)
{
    ImageBuffer& image = theme.GetSkin(0).mask;
    ParamPixButtonBall pix;
    ASSERT_TRUE(pix.Create(device->P(P_SWITCH), 10, 10, &image, 3, device.get()));
    pix.SetImages(UiRgb(10, 10, 10), UiRgb(0, 200, 0));
    EXPECT_FALSE(pix.IsLit());
    EXPECT_EQ(pix.ExplicitColor(), UiRgb(10, 10, 10));
    pix.OnLButtonDown(1, 5, 5);
    EXPECT_EQ(Value(P_SWITCH), 1);
    EXPECT_TRUE(pix.IsLit());
    EXPECT_TRUE(pix.IsSelected());
    EXPECT_EQ(pix.ExplicitColor(), UiRgb(0, 200, 0));
    pix.OnLButtonUp(1, 5, 5);
    // The value stays 1 from the press, so the off tint checked below comes from the disabled
    // state and not from the value.
    pix.SetInactive(true);
    pix.RefreshState();
    EXPECT_EQ(pix.ExplicitColor(), UiRgb(10, 10, 10));   // disabled: the off tint
    device->changes.clear();
    // Delivered straight to the handler, past the mouse calls, so the handler itself has to refuse
    // while disabled.
    pix.Notify(NOTIFY_ACTIVATED, &pix, 0);
    EXPECT_TRUE(device->changes.empty());
}

}  // namespace

}  // namespace ParamButtonTestLocal
