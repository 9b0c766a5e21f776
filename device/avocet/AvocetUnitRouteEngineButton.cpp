/*
 * Paints an engine's selection button as three centred text rows over the ordinary button face:
 * the short label, the preset name and the algorithm name. The texts are read from the device's
 * parameters on each draw, so the button caches none of them. The general block's base id, set by
 * the page or derived from the engine, decides which parameters are read.
 */
#include "device/avocet/AvocetUnitRouteEngineButton.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitDevice.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

constexpr int32_t NAME_CHARS_LAST = 8;   // the preset name: general ids base + 1 .. base + 8
constexpr int32_t TEXT_TOP = 15;
constexpr int32_t LABEL_ROW = 24;
constexpr int32_t NAME_ROW = 11;
constexpr int32_t NAME_INSET = 5;

}  // namespace

std::string AvocetUnitRouteEngineButton::EngineLabel(int32_t engine)
{
    char text[8];
    // The M numbers restart at 1: index 2 gives 2 - 1, so M1.
    std::snprintf(text, sizeof text, engine < 2 ? "E%d" : "M%d", engine < 2 ? engine + 1 : engine - 1);
    return text;
}

int32_t AvocetUnitRouteEngineButton::GetGeneralBase() const
{
    // A negative m_base means that no base was set, so the button's engine decides it.
    return m_base >= 0 ? m_base : AvocetParamGroupEngGeneral::BaseOf(GetEngine());
}

bool AvocetUnitRouteEngineButton::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    ButtonBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    auto* device = dynamic_cast<AvocetDevice*>(FindDeviceBall(this));
    if (!theme)
        return true;
    const int32_t engine = GetEngine();
    // Text moves one pixel right and down while the button is pressed or selected.
    const int32_t o = IsPressed() || IsSelected() ? 1 : 0;
    UiRect r(o + 4, o + TEXT_TOP, Width(), Height());
    const std::string label = EngineLabel(engine);
    UiDrawText(x, y, canvas, label.c_str(), UiRect(r.left, r.top, r.right, r.top + LABEL_ROW), TEXT_CENTRED_LINE,
               theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_BOLD_16), 255);
    // Without a device only the label can be drawn, as the other rows come from its parameters.
    if (!device)
        return true;
    Font* small = theme->GetFont(UiTheme::FONT_BOLD_10);
    const int32_t base = GetGeneralBase();
    const auto type = static_cast<uint8_t>(engine + 3);
    const int32_t algorithm =
        device->GetParamValue(type, AvocetParamGroupEngGeneral::GROUP, base + AvocetParamGroupEngGeneral::ALGORITHM_OFFSET);
    r.top += LABEL_ROW;
    // Algorithm 0 means an empty engine: the name row stays blank but still takes its height, so
    // the last row doesn't move.
    if (algorithm != 0) {
        std::string name = device->GetParamString(type, AvocetParamGroupEngGeneral::GROUP, base + 1, base + NAME_CHARS_LAST);
        UiRect nameRect(r.left, r.top, r.right, r.top + NAME_ROW);
        uint32_t align = TEXT_CENTRED_LINE;
        const UiTextSize size = UiMeasureText(name.c_str(), UiRect(0, 0, 10000, 100), TEXT_LEFT_LINE, small);
        // The 10 is NAME_INSET on both sides. In a row 96 wide, a name wider than 86 is fitted to
        // the inset 86 and aligned left instead of centred.
        if (size.width > nameRect.Width() - 10) {
            nameRect = UiRect(nameRect.left + NAME_INSET, nameRect.top, nameRect.right - NAME_INSET, nameRect.bottom);
            name = AvocetRouteIOBlock::FitLabel(name, nameRect.Width(), small);
            align = TEXT_LEFT_LINE;
        }
        UiDrawText(x, y, canvas, name.c_str(), nameRect, align, theme->Color(COLOR_TEXT), small, 255);
    }
    r.top += NAME_ROW;
    const char* algorithmName =
        algorithm != 0 ? device->GetAlgorithmName(algorithm) : AvocetUnitDevice::GetEmptyEngineText(engine);
    UiDrawText(x, y, canvas, algorithmName ? algorithmName : "", UiRect(r.left, r.top, r.right, r.top + NAME_ROW),
               TEXT_CENTRED_LINE, theme->Color(COLOR_BACKGROUND), small, 255);
    return true;
}
