/*
 * Shows a fixed line of text in place of an engine's editor: the constructor stores the caption
 * and Attach lays it over the whole ball.
 */
#include "device/AlgoNoneBall.h"

#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/WidgetPaint.h"

AlgoNoneBall::AlgoNoneBall(int32_t engineIndex, uint8_t presetType, const char* text)
    : AlgoBall(engineIndex, presetType, 0), m_caption(text ? text : "Unused engine")
{
}

bool AlgoNoneBall::Attach(UiBall* parent)
{
    const bool ok = AlgoBall::Attach(parent);
    if (FlipPageBall* page = dynamic_cast<FlipPageBall*>(parent))
        page->Tab().SetTabColor(COLOR_BACKGROUND, 0);
    UiTheme* theme = UiTheme::Current();
    // Without a current theme the text is made with a null font.
    m_text.CreateText(0, 0, Width(), Height(), m_caption.c_str(), theme ? theme->GetFont(UiTheme::FONT_BOLD_18) : nullptr,
                      TEXT_CENTRED_LINE, COLOR_TEXT, this);
    return ok;
}
