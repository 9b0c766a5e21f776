/*
 * Paints three centred lines of text over a panel that holds one split button, choosing the words
 * at each paint from the device ball's state. Create has to come first, since it stores the parent
 * that Draw asks for the selected engine and its editor. A disabled panel gets the overview
 * wording, an enabled one the engine number and the label of its fader page. No text is cached, so
 * a new engine or page shows at the next Draw.
 */
#include "mainframe/FaderSelector.h"

#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetFaderSelector.h"
#include "mainframe/CondorBall.h"
#include "ui/ThemeWords.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

namespace {

constexpr int32_t BUTTON_X = 4;
constexpr int32_t BUTTON_Y = 12;
constexpr int32_t GROUP_LINE_DROP = 34;   // the fader page's line below the engine's

}  // namespace

bool FaderSelector::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                           CondorBall* parent)
{
    m_device = parent;
    if (!PanelBall::Create(x, y, width, height, colorIndex, borders, parent))
        return false;
    const bool ok = m_button.Create(ID_DOWN, ID_UP, nullptr, BUTTON_X, BUTTON_Y, SKIN_TALL, COLOR_ACCENT, this);
    // Off, so that holding a half down gives one step and not a run of them.
    m_button.m_autoRepeat = 0;
    return ok;
}

const char* FaderSelector::OverviewName(int32_t deviceType)
{
    if (deviceType == DEVICE_MERLIN)
        return "E1-2";
    if (deviceType == DEVICE_MERLIN_GEN2)
        return "E1-3";
    return "E1-4";
}

bool FaderSelector::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    // Without a theme or a device there is no colour or engine to draw with, so the panel stays
    // bare.
    if (!theme || !m_device)
        return drawn;
    const UiColor color = theme->Color(COLOR_TEXT);
    const int32_t w = GetClientRect().Width() - 2;
    const int32_t h = GetClientRect().Height();
    const UiRect top(0, 0, w, h - 28);
    const UiRect group(0, 2, w, h);
    const UiRect bottom(0, GROUP_LINE_DROP, w, h);
    auto text = [&](const std::string& s, const UiRect& r, UiTheme::FontId font) {
        UiDrawText(x, y, canvas, s.c_str(), r, TEXT_CENTRED_LINE, color, theme->GetFont(font), 255);
    };
    if (!IsEnabled()) {
        text(OverviewName(m_device->GetDeviceType()), top, UiTheme::FONT_BOLD_14);
        text("Group", group, UiTheme::FONT_BOLD_10);
        text("Local", bottom, UiTheme::FONT_BOLD_14);
        return drawn;
    }
    text("Group", group, UiTheme::FONT_BOLD_10);
    // Engines count from 0 here, so index 2 reads "E3".
    text("E" + std::to_string(m_device->GetSelectedEngine() + 1), top, UiTheme::FONT_BOLD_14);
    if (AlgoBall* editor = m_device->GetEditor(m_device->GetSelectedEngine())) {
        const bool sub = editor->m_FaderSubPage >= 0;
        const std::string label = AvocetFaderSelector::GroupLabel(sub, editor->m_FaderPageCount, editor->m_FaderPage);
        // The large font is kept for main pages other than 0; page 0 and the sub-pages use the
        // smaller one.
        text(label, bottom, !sub && editor->m_FaderPage != 0 ? UiTheme::FONT_BOLD_18 : UiTheme::FONT_BOLD_14);
    }
    return drawn;
}
