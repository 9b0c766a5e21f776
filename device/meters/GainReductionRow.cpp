/*
 * Places a row of two gain-reduction strips and its two captions in an editor from a layout
 * record, and then shows, hides or renames them together. Create must come first, as it makes the
 * children the other methods act on.
 */
#include "device/meters/GainReductionRow.h"

#include "device/AlgoBall.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

bool GainReductionRow::Create(AlgoBall* editor, const GainReductionLayout& layout)
{
    if (!editor)
        return false;
    const int32_t w = editor->Width(), h = editor->Height();
    // A width of -20 in an editor 500 wide gives 480.
    const int32_t width = layout.width > 0 ? layout.width : w + layout.width;
    bool ok = m_row.CreateGainReductionRow(static_cast<uint8_t>(editor->m_DynMeterModule), layout.x,
                                           h - layout.fromBottom, width, layout.centred, editor);
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
    for (size_t k = 0; k < m_captions.size(); ++k)
        ok = m_captions[k].CreateText(layout.captionX[k], h - layout.captionFromBottom, CAPTION_WIDTH, CAPTION_HEIGHT,
                                      layout.captions[k], font, TEXT_TOP_LEFT, COLOR_TEXT, editor) && ok;
    return ok;
}

void GainReductionRow::SetVisible(bool visible)
{
    m_row.SetVisible(visible);
    for (StaticBall& caption : m_captions)
        caption.SetVisible(visible);
}

void GainReductionRow::SetCaptions(const char* left, const char* right)
{
    m_captions[0].SetText(left, true);
    m_captions[1].SetText(right, true);
}
