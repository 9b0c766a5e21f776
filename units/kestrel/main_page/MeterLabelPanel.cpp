/*
 * Creates the labels of all layouts once, stacked in the same place, and from then on only
 * switches their visibility. ShowLayout picks the layout and UpdateVisibility applies it, so a
 * change of format creates no items and moves none.
 */
#include "units/kestrel/main_page/MeterLabelPanel.h"

#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"

#include <algorithm>

namespace {

constexpr int32_t HEADING_WIDTH = 30, HEADING_HEIGHT = 11;
constexpr int32_t UNDERLINE_Y = 11;
// The heading takes rows 0 to 10 and its underline row 11, so letters from row 13 leave one row
// free. Letter boxes are 10 wide at a step of 8 and overlap by 2: letter 3 spans 24 to 33, letter
// 4 starts at 32.
constexpr int32_t LETTER_Y = 13, LETTER_STEP = 8, LETTER_WIDTH = 10, LETTER_HEIGHT = 11;
constexpr UiColor WHITE = 0xFFFFFF;

}  // namespace

bool MeterLabelPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                             UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, colorIndex, flags, parent);
    Font* headingFont = ThemeFont(UiTheme::FONT_BOLD_11);
    Font* letterFont = ThemeFont(UiTheme::FONT_PLAIN_10);
    for (int32_t l = 0; l < kestrel::LABEL_LAYOUTS; ++l) {
        const kestrel::LabelLayout& layout = kestrel::GetLabelLayout(l);
        for (int32_t n = 0; n < kestrel::LABEL_HEADINGS; ++n) {
            const kestrel::LabelHeading& h = layout.headings[static_cast<size_t>(n)];
            StaticBall& heading = m_headings[Index(l, n, kestrel::LABEL_HEADINGS)];
            StaticBall& underline = m_underlines[Index(l, n, kestrel::LABEL_HEADINGS)];
            ok = heading.CreateText(h.x, 0, HEADING_WIDTH, HEADING_HEIGHT, h.text ? h.text : "", headingFont,
                                    TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
            heading.SetColor(WHITE);
            // Unused headings get their items too, so that Index holds for each layout; the width
            // is kept at 1 or more for them.
            ok = underline.Create(h.underlineX, UNDERLINE_Y, std::max(h.underlineWidth, 1), 1, COLOR_TEXT, this) && ok;
            underline.SetColor(WHITE);
        }
        for (int32_t n = 0; n < kestrel::LABEL_LETTERS; ++n) {
            const char* text = layout.letters[static_cast<size_t>(n)];
            StaticBall& letter = m_letters[Index(l, n, kestrel::LABEL_LETTERS)];
            ok = letter.CreateText(n * LETTER_STEP, LETTER_Y, LETTER_WIDTH, LETTER_HEIGHT, text ? text : "", letterFont,
                                   TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
            letter.SetColor(WHITE);
        }
    }
    // Needed here because ShowLayout returns early for the layout already set: asking a new panel
    // for layout 5 would otherwise leave the stacked layouts as created.
    UpdateVisibility();
    return ok;
}

void MeterLabelPanel::ShowLayout(int32_t layout)
{
    // The output view asks again on each change of its links (the monitor level among them).
    const int32_t shown = std::clamp(layout, 0, kestrel::LABEL_LAYOUTS - 1);
    // Compared after clamping, so 9 counts as 5 and causes no redraw when 5 is showing.
    if (shown == m_layout)
        return;
    m_layout = shown;
    UpdateVisibility();
}

void MeterLabelPanel::UpdateVisibility()
{
    for (int32_t l = 0; l < kestrel::LABEL_LAYOUTS; ++l) {
        const kestrel::LabelLayout& layout = kestrel::GetLabelLayout(l);
        const bool shown = l == m_layout;
        for (int32_t n = 0; n < kestrel::LABEL_HEADINGS; ++n) {
            // A null text hides the heading and its underline together; otherwise the 1 pixel line
            // would show alone.
            const bool used = shown && layout.headings[static_cast<size_t>(n)].text != nullptr;
            m_headings[Index(l, n, kestrel::LABEL_HEADINGS)].SetVisible(used);
            m_underlines[Index(l, n, kestrel::LABEL_HEADINGS)].SetVisible(used);
        }
        for (int32_t n = 0; n < kestrel::LABEL_LETTERS; ++n)
            m_letters[Index(l, n, kestrel::LABEL_LETTERS)].SetVisible(shown && layout.letters[static_cast<size_t>(n)]);
    }
    Invalidate();
}
