/*
 * Draws the panel that tells the operator which engine and fader group the faders follow, with a
 * split button on top. Nothing is cached: each Draw asks the parent device for its selected engine
 * and editor and turns them into text through the two static label functions.
 */
#include "device/avocet/AvocetFaderSelector.h"

#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

bool AvocetFaderSelector::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                                 uint32_t borders, UiBall* parent)
{
    // The panel must exist first, as it is the button's parent.
    if (!PanelBall::Create(x, y, width, height, colorIndex, borders, parent))
        return false;
    m_selection = 0;
    // The tall skin, whose halves the operator presses; a button of skin 0 has no size to press.
    return m_button.Create(FIRST_PICTURE, SECOND_PICTURE, nullptr, BUTTON_X, BUTTON_Y, SKIN_TALL, COLOR_ACCENT, this);
}

std::string AvocetFaderSelector::EngineLabel(int32_t deviceType, int32_t engine)
{
    // Labels count from 1, and the third and fourth engines start again under M: engine 2 gives
    // "M1", but "E3" on Ibis.
    const int32_t n = engine + 1;
    if (deviceType == DEVICE_IBIS || n == 1 || n == 2)
        return "E" + std::to_string(n);
    return "M" + std::to_string(n - 2);
}

std::string AvocetFaderSelector::GroupLabel(bool subTableSelected, int32_t faderPageCount, int32_t faderPage)
{
    // The sub-table is tested first, so "Local" shows even for an editor without fader pages.
    if (subTableSelected)
        return "Local";
    if (faderPageCount <= 0)
        return "";
    return faderPage == 0 ? "User" : std::to_string(faderPage);
}

bool AvocetFaderSelector::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    // Without a theme there is no colour or font to draw with, so only the panel appears.
    if (!theme)
        return drawn;
    const UiColor color = theme->Color(COLOR_TEXT);
    const int32_t w = GetClientRect().Width() - 2;
    const int32_t h = GetClientRect().Height();
    const UiRect top(0, 0, w, h - 28);
    const UiRect group(0, 2, w, h);
    const UiRect bottom(0, 34, w, h);
    auto text = [&](const std::string& s, const UiRect& r, UiTheme::FontId font) {
        UiDrawText(x, y, canvas, s.c_str(), r, TEXT_CENTRED_LINE, color, theme->GetFont(font), 255);
    };
    // A disabled selector shows fixed texts and does not consult the device.
    if (!IsEnabled()) {
        text("E 1-3", top, UiTheme::FONT_BOLD_14);
        text("Group", group, UiTheme::FONT_BOLD_10);
        text("User", bottom, UiTheme::FONT_BOLD_14);
        return drawn;
    }
    // The cast gives null under a parent of another type; then only the "Group" line is drawn.
    AvocetDevice* device = dynamic_cast<AvocetDevice*>(GetParent());
    AlgoBall* editor = device ? device->GetSelectedEditor() : nullptr;
    text("Group", group, UiTheme::FONT_BOLD_10);
    if (device)
        text(EngineLabel(device->GetDeviceType(), device->GetSelectedEngine()), top, UiTheme::FONT_BOLD_14);
    if (editor) {
        const bool sub = editor->m_FaderSubPage >= 0;
        const std::string label = GroupLabel(sub, editor->m_FaderPageCount, editor->m_FaderPage);
        // Only page numbers get the large font: page 3 is drawn as "3" in 18, while "User" and
        // "Local" stay in 14.
        const bool big = !sub && editor->m_FaderPage != 0;
        text(label, bottom, big ? UiTheme::FONT_BOLD_18 : UiTheme::FONT_BOLD_14);
    }
    return drawn;
}
