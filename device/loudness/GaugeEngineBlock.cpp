/*
 * Draws a panel with an engine label at the top right and up to two lines of text at the left.
 * Draw gets the texts from the virtual Label, AlgorithmLine and PresetLine, and passes the preset
 * through FitPreset, where a derived class can shorten it.
 */
#include "device/loudness/GaugeEngineBlock.h"

#include "device/loudness/GaugeTheme.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace GaugeBase {

std::string GaugeEngineBlock::Label()
{
    // The tag counts from 0 and the label from 1, so tag 0 reads "E1".
    return "E" + std::to_string(Tag() + 1);
}

std::string GaugeEngineBlock::FitPreset(const std::string& text, int32_t, const Font*)
{
    return text;
}

bool GaugeEngineBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    // Without a theme there are no fonts or colours for the text, so the bare panel counts as
    // drawn.
    if (!theme)
        return true;
    const int32_t w = Width();
    const std::string label = Label();
    const UiRect labelRect(w - 30, 4, w - 4, 20);
    UiDrawText(x, y, canvas, label.c_str(), labelRect, 0, theme->Color(COLOR_FACE_TEXT),
               theme->GetFont(FONT_GAUGE_CAPTION), 255);
    Font* small = theme->GetFont(UiTheme::FONT_PLAIN_10);
    const UiRect nameRect(4, 10, w - 30, 20);
    UiDrawText(x, y, canvas, AlgorithmLine().c_str(), nameRect, TEXT_LEFT_LINE, theme->Color(COLOR_TEXT), small, 255);
    const std::string preset = FitPreset(PresetLine(), w - 5, small);
    if (!preset.empty()) {
        const UiRect presetRect(4, 25, w - 5, 35);
        UiDrawText(x, y, canvas, preset.c_str(), presetRect, TEXT_LEFT_LINE, theme->Color(COLOR_TEXT), small, 255);
    }
    return true;
}

}  // namespace GaugeBase
