/*
 * Lets the user choose the interface's color scheme and edit the six base colors of a user scheme.
 * The edits live in m_edited, a working copy that LoadScheme fills from the active theme, slider
 * presses change and the element list paints as swatches. Slider changes stay in that copy until
 * Apply passes it to the root, whereas choosing another scheme takes effect at once. LoadScheme
 * depends on both the selected scheme row and the theme's current colors, so both have to be up to
 * date before it runs.
 */
#include "shell/HelmSetupPage.h"

#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "ui/Blend.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- ColorPage -------------------------------------------------------------------------------

HelmSetupPage::ColorPage::ColorPage(HelmBall& root, SetupHost& host)
    : SubPage(root, host), m_schemes(root), m_elements(*this)
{
}

// Maps list rows to scheme numbers, which are not contiguous: built-in schemes use their row, user
// schemes follow from USER_FIRST. With 8 built-ins and USER_FIRST 1000, row 9 gives 1000 + 9 - 8 =
// 1001. A row outside the list gives -1, which callers must expect.
int32_t HelmSetupPage::ColorPage::SchemeListBox::RowNumber(int32_t row)
{
    if (row >= 0 && row < ColorSchemes::BUILT_IN_COUNT)
        return row;
    if (row >= ColorSchemes::BUILT_IN_COUNT && row < ColorSchemes::BUILT_IN_COUNT + ColorSchemes::USER_COUNT)
        return ColorSchemes::USER_FIRST + row - ColorSchemes::BUILT_IN_COUNT;
    return -1;
}

// Inverse of RowNumber, except that an unknown number falls back to row 0 instead of -1, so the
// list still gets a valid row.
int32_t HelmSetupPage::ColorPage::SchemeListBox::NumberRow(int32_t number)
{
    if (number >= 0 && number < ColorSchemes::BUILT_IN_COUNT)
        return number;
    if (ColorSchemes::IsUserScheme(number))
        return ColorSchemes::BUILT_IN_COUNT + number - ColorSchemes::USER_FIRST;
    return 0;
}

std::string HelmSetupPage::ColorPage::SchemeListBox::GetItemText(int32_t row)
{
    const int32_t number = RowNumber(row);
    // The table of built-in names depends on the hardware mode, so a name must be looked up
    // through the root and not cached by number.
    if (number >= 0 && number < ColorSchemes::BUILT_IN_COUNT)
        return ColorSchemes::BuiltIns(m_root.HardwareMode() == HelmBall::HW_GEN1)[number].name;
    // User schemes are shown counting from 1: number 1000 reads "User scheme 1".
    if (ColorSchemes::IsUserScheme(number))
        return Format("User scheme %d", number - 999);
    return "<None>";
}

std::string HelmSetupPage::ColorPage::ElementListBox::GetItemText(int32_t row)
{
    static constexpr const char* kNames[] = {"Background",         "Helm Panel Front", "Helm Panel Back",
                                             "Device Panel Front", "Device Panel Back", "Text"};
    return row >= 0 && row < ELEMENT_COUNT ? kNames[row] : "";
}

void HelmSetupPage::ColorPage::ElementListBox::DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region,
                                                        int32_t x, int32_t y, ImageView& canvas)
{
    // The base class paints the row first; the swatch goes on top and would be covered in the
    // opposite order.
    ListBoxBall::DrawItem(row, rowRect, region, x, y, canvas);
    if (row < 0 || row >= ELEMENT_COUNT)
        return;
    const UiRect frame(rowRect.right - 35, rowRect.top + 3, rowRect.right - 5, rowRect.bottom - 3);
    const UiRect swatch(frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1);
    UiFillRect(x, y, canvas, &frame, 0x000000, 255);
    UiFillRect(x, y, canvas, &swatch, m_page.m_edited[static_cast<size_t>(row)], 255);
}

bool HelmSetupPage::ColorPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    // Each creation call stands left of "&& ok", so the remaining controls are still created after
    // one fails, and the result reports any failure.
    bool ok = AddSubPage(id, "Color", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ok = m_schemePanel.Create(10, 10, 200, h - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_schemeHeading, "Color Scheme", &m_schemePanel) && ok;
    ok = m_schemeDivider.Create(0, 28, 200, 2, COLOR_BACKGROUND, &m_schemePanel) && ok;
    ok = m_schemes.CreateInRect(ID_SCHEMES, UiRect(0, 30, 200, m_schemePanel.Height()), &m_schemePanel) && ok;
    m_schemes.m_rowHeight = 25;
    m_schemes.m_selColorIndex = COLOR_ACCENT;
    m_schemes.SetCount(ColorSchemes::BUILT_IN_COUNT + ColorSchemes::USER_COUNT);
    ok = m_elementPanel.Create(220, 10, w - 330, 200, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_elementHeading, "Color Element", &m_elementPanel) && ok;
    ok = m_elementDivider.Create(0, 28, w - 330, 2, COLOR_BACKGROUND, &m_elementPanel) && ok;
    ok = m_elements.CreateInRect(ID_ELEMENTS, UiRect(0, 30, w - 330, 200), &m_elementPanel) && ok;
    m_elements.m_rowHeight = 25;
    m_elements.m_selColorIndex = COLOR_ACCENT;
    m_elements.SetFont(GetFont(UiTheme::FONT_BOLD_14));
    m_elements.SetCount(ELEMENT_COUNT);
    static constexpr const char* kCaptions[] = {"R:", "G:", "B:"};
    for (int n = 0; n < 3; ++n) {
        const size_t i = static_cast<size_t>(n);
        // Caption and value start at the same x: the caption is left-aligned and the wider value
        // box right-aligned, so they share one line.
        ok = m_captions[i].CreateText(w - 80, 45 + 20 * n, 30, 20, kCaptions[n], GetFont(UiTheme::FONT_BOLD_12),
                                      TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        ok = m_values[i].CreateText(w - 80, 45 + 20 * n, 50, 20, "0", GetFont(UiTheme::FONT_BOLD_12), TEXT_RIGHT_LINE,
                                    COLOR_TEXT, this) && ok;
        // ID_RED, ID_GREEN and ID_BLUE must stay consecutive, because the ids are formed as ID_RED
        // + n.
        ok = m_sliders[i].Create(ID_RED + n, 220, 230 + 60 * n, w - 230, 50, COLOR_ACCENT, this) && ok;
        m_sliders[i].SetRange(0, 255, 0, true);
    }
    ok = m_apply.Create(ID_APPLY, nullptr, w - 90, 130, SKIN_LARGE, COLOR_ACCENT, this) && ok;
    m_apply.SetTexts("Apply", "User", "Scheme");
    m_apply.SetVisible(false);
    return ok;
}

void HelmSetupPage::ColorPage::Refresh()
{
    // Select the row first: LoadScheme reads it to decide whether the sliders appear.
    m_schemes.SetSelection(SchemeListBox::NumberRow(m_root.Settings().GetColorSchemeNo()));
    LoadScheme();
}

void HelmSetupPage::ColorPage::LoadScheme()
{
    // Copying the theme's colors drops any edits that were not applied.
    const SchemeColors& colors = m_root.Theme().Colors();
    std::copy_n(colors.begin(), ELEMENT_COUNT, m_edited.begin());
    // An invalid row yields -1 and so counts as not editable, like a built-in scheme.
    const bool user = SchemeListBox::RowNumber(m_schemes.m_selected) >= ColorSchemes::USER_FIRST;
    for (int n = 0; n < 3; ++n) {
        m_sliders[static_cast<size_t>(n)].SetVisible(user);
        m_captions[static_cast<size_t>(n)].SetVisible(user);
        m_values[static_cast<size_t>(n)].SetVisible(user);
    }
    m_apply.SetVisible(false);
    m_elements.Invalidate();
    ShowElement();
}

void HelmSetupPage::ColorPage::ShowElement()
{
    // The clamp keeps the index valid when the selection lies outside the six rows; element 0 is
    // shown for a negative one.
    const int32_t row = std::clamp<int32_t>(m_elements.m_selected, 0, ELEMENT_COUNT - 1);
    const UiColor color = m_edited[static_cast<size_t>(row)];
    // Red sits in the low byte: 0x336699 sets R to 153, G to 102 and B to 51.
    m_sliders[0].SetValue(static_cast<int32_t>(color & 0xFF));
    m_sliders[1].SetValue(static_cast<int32_t>((color >> 8) & 0xFF));
    m_sliders[2].SetValue(static_cast<int32_t>((color >> 16) & 0xFF));
    ShowValues();
}

void HelmSetupPage::ColorPage::ShowValues()
{
    for (int n = 0; n < 3; ++n)
        m_values[static_cast<size_t>(n)].SetText(Format("%d", m_sliders[static_cast<size_t>(n)].Slider().Value()).c_str(),
                                                 true);
}

bool HelmSetupPage::ColorPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_schemes) {
        Invalidate();
        // The scheme is switched before LoadScheme copies the theme's colors. LoadScheme also runs
        // after a failed save, so the page follows whatever the theme then holds.
        Saved(m_root.SetColorScheme(SchemeListBox::RowNumber(m_schemes.m_selected)));
        LoadScheme();
    } else if (code == NOTIFY_SELECTION_CHANGED && sender == &m_elements) {
        ShowElement();
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::ColorPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    // Presses arrive from the inner slider, not from the ArrowSliderBall around it, hence the
    // comparison with Slider().
    const bool slider = std::any_of(m_sliders.begin(), m_sliders.end(),
                                    [sender](ArrowSliderBall& s) { return sender == &s.Slider(); });
    if (slider) {
        m_apply.SetVisible(true);
        const int32_t row = std::clamp<int32_t>(m_elements.m_selected, 0, ELEMENT_COUNT - 1);
        // Rebuilds the whole color from all three sliders, the reverse of ShowElement. Their range
        // of 0 to 255 keeps each value within its own byte.
        m_edited[static_cast<size_t>(row)] = static_cast<UiColor>(m_sliders[0].Slider().Value()) |
                                             static_cast<UiColor>(m_sliders[1].Slider().Value()) << 8 |
                                             static_cast<UiColor>(m_sliders[2].Slider().Value()) << 16;
        m_elements.Invalidate();
        ShowValues();
    } else if (sender == &m_apply) {
        const int32_t number = SchemeListBox::RowNumber(m_schemes.m_selected);
        // A refusal returns before LoadScheme, so the edited colors and the Apply button remain
        // and the user can adjust them.
        if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(m_edited)) {
            m_dialog.Printf("%s", REFUSED_TEXT);
            m_dialog.SetButton(0, DialogBall::ID_OK, "OK", COLOR_ACCENT);
            m_dialog.ShowPlain(this, -1, -1);
            return;
        }
        Saved(m_root.SetUserColorScheme(number, m_edited));
        // Reloading hides Apply again and replaces the working copy with the theme's colors,
        // whether or not the save succeeded.
        LoadScheme();
    }
}
