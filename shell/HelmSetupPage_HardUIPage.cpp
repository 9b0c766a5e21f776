/*
 * Builds the page for display brightness, mouse cursor, touch calibration and fader touch
 * sensitivity, and carries its presses to m_root and m_host. AddPage creates the controls, and
 * Refresh fills them from m_root. OnPress changes one setting at a time and, except after a slider
 * move, reads the value back into the control. Tick keeps the fader indicators in step with the
 * touches m_host reports. The AC threshold is shown reversed, as 127 minus its value, and each
 * place that reads or writes it has to keep to that.
 */
#include "shell/HelmSetupPage.h"

#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- HardUIPage ------------------------------------------------------------------------------

bool HelmSetupPage::HardUIPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "UI", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ImageBuffer* arrows = &m_root.Theme().GetImage(UiTheme::IMAGE_CURSOR_KEYS);
    ok = m_display.Create(10, 10, w - 230, 130, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_displayHeading, "Display Brightness", &m_display) && ok;
    ok = m_brightStep.Create(ID_BRIGHT_DOWN, ID_BRIGHT_UP, nullptr, 10, 35, SKIN_WIDE, COLOR_ACCENT, &m_display) && ok;
    m_brightStep.SetImage(arrows);
    ok = m_brightness.Create(ID_BRIGHTNESS, 120, 35, m_display.Width() - 150, 50, COLOR_ACCENT, &m_display) && ok;
    // The slider starts with the current brightness, while the two threshold sliders below start
    // at 0 and get their real values from Refresh.
    m_brightness.SetRange(18, 127, m_root.GetDisplayBrightness(), true);
    ok = m_cursor.Create(ID_CURSOR, nullptr, w - 200, 35, SKIN_LARGE, COLOR_ACCENT, this) && ok;
    m_cursor.SetTexts("Show", "Mouse", "Cursor");
    ok = m_calibrate.Create(ID_CALIBRATE, nullptr, w - 110, 25, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_calibrate.SetTexts("Calibrate", "Display", "Touch");
    ok = m_faders.Create(10, 150, w - 10, h - 150, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_fadersHeading, "Fader Touch Sensitivity", &m_faders) && ok;
    ok = m_faderTouch.Create(ID_FADER_TOUCH, nullptr, 40, 70, SKIN_HUGE, COLOR_ACCENT, &m_faders) && ok;
    m_faderTouch.SetTexts("Enable", "Fader", "Touch");
    Font* bold10 = GetFont(UiTheme::FONT_BOLD_10);
    static constexpr struct { int32_t y; const char* caption; } kRows[] = {{35, "AC sensitivity"}, {115, "DC sensitivity"}};
    // Each row uses three consecutive texts, so the second one takes m_rowTexts[3] to [5].
    // Controls stand 15 below their captions: 35 and 50 for AC, 115 and 130 for DC.
    for (int r = 0; r < 2; ++r) {
        const int32_t y = kRows[r].y;
        // The row's captions stand over its controls, each centred in its box.
        ok = m_rowTexts[3 * r].CreateText(180, y, 110, 15, kRows[r].caption, bold10, TEXT_CENTRED_LINE, COLOR_TEXT,
                                          &m_faders) && ok;
        ok = m_rowTexts[3 * r + 1].CreateText(290, y, 40, 15, "Min", bold10, TEXT_CENTRED_LINE, COLOR_TEXT,
                                              &m_faders) && ok;
        ok = m_rowTexts[3 * r + 2].CreateText(500, y, 40, 15, "Max", bold10, TEXT_CENTRED_LINE, COLOR_TEXT,
                                              &m_faders) && ok;
    }
    ok = m_acStep.Create(ID_AC_DOWN, ID_AC_UP, nullptr, 180, 50, SKIN_WIDE, COLOR_ACCENT, &m_faders) && ok;
    m_acStep.SetImage(arrows);
    ok = m_acSlider.Create(ID_AC, 290, 50, 260, 50, COLOR_ACCENT, &m_faders) && ok;
    m_acSlider.SetRange(0, 127, 0, true);
    ok = m_dcStep.Create(ID_DC_DOWN, ID_DC_UP, nullptr, 180, 130, SKIN_WIDE, COLOR_ACCENT, &m_faders) && ok;
    m_dcStep.SetImage(arrows);
    ok = m_dcSlider.Create(ID_DC, 290, 130, 260, 50, COLOR_ACCENT, &m_faders) && ok;
    m_dcSlider.SetRange(0, 127, 0, true);
    // Indicators are 82 wide at a spacing of 93, which leaves 11 between them; the third one
    // starts at x = 10 + 93 * 2 = 196. The minimum height of 1 covers a page too low to hold them.
    for (int i = 0; i < FADER_COUNT; ++i)
        ok = m_indicators[static_cast<size_t>(i)].Create(10 + 93 * i, 220, 82, std::max(1, m_faders.Height() - 220),
                                                         COLOR_ACCENT, BOTTOM, &m_faders) && ok;
    return ok;
}

void HelmSetupPage::HardUIPage::Refresh()
{
    m_brightness.SetValue(m_root.GetDisplayBrightness());
    m_cursor.SetSelected(m_root.IsShowCursor());
    m_faderTouch.SetSelected(m_root.IsFaderTouch());
    // A low AC threshold means high sensitivity, so the slider shows the reverse: threshold 30
    // stands at 97. The DC threshold is shown unreversed.
    m_acSlider.SetValue(127 - m_root.GetFaderTouchACThreshold());
    m_dcSlider.SetValue(m_root.GetFaderTouchDCThreshold());
    UpdateTouchIndicators();
}

void HelmSetupPage::HardUIPage::UpdateTouchIndicators()
{
    for (int i = 0; i < FADER_COUNT; ++i) {
        PanelBall& indicator = m_indicators[static_cast<size_t>(i)];
        const int32_t index = m_host.IsFaderTouched(i) ? COLOR_ACCENT_TEXT : COLOR_ACCENT;
        // Sets the colour only when it differs, since Tick calls this again and again and most
        // calls find no change.
        if (indicator.ColorIndex() != index)
            indicator.SetColorIndex(index);
    }
}

bool HelmSetupPage::HardUIPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // A hidden page skips the indicators; the first tick after it is shown brings them up to date.
    if (IsVisible())
        UpdateTouchIndicators();
    return SubPage::Tick(count, now);
}

void HelmSetupPage::HardUIPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    // Both thresholds are read first because SetFaderTouchThresholds takes the pair: changing one
    // means handing the other back unchanged.
    const int32_t ac = m_root.GetFaderTouchACThreshold();
    const int32_t dc = m_root.GetFaderTouchDCThreshold();
    // The switch below goes by id alone, so the sender is first matched by address against this
    // page's own controls. A control added to the page must be listed here too, or its presses are
    // dropped.
    const bool own = sender == &m_calibrate || sender == &m_cursor || sender == &m_faderTouch ||
                     sender == &m_brightness || sender == &m_acSlider || sender == &m_dcSlider ||
                     sender == &m_brightStep.FirstPart() || sender == &m_brightStep.SecondPart() ||
                     sender == &m_acStep.FirstPart() || sender == &m_acStep.SecondPart() ||
                     sender == &m_dcStep.FirstPart() || sender == &m_dcStep.SecondPart();
    if (!own)
        return;
    switch (sender->GetId()) {
    case ID_CALIBRATE: m_host.StartTouchCalibration(); break;
    case ID_CURSOR:
        // The wanted state is the opposite of what the button shows. The button then takes the
        // state m_root reports, so it stays correct if the change failed.
        Saved(m_root.SetShowCursor(!m_cursor.IsSelected()));
        m_cursor.SetSelected(m_root.IsShowCursor());
        break;
    case ID_FADER_TOUCH:
        Saved(m_root.SetFaderTouch(!m_faderTouch.IsSelected()));
        m_faderTouch.SetSelected(m_root.IsFaderTouch());
        break;
    case ID_BRIGHT_DOWN:
    case ID_BRIGHT_UP:
        // The step is not limited here. Reading the brightness back lets the slider show the value
        // m_root actually holds.
        Saved(m_root.SetDisplayBrightness(m_root.GetDisplayBrightness() + (sender->GetId() == ID_BRIGHT_UP ? 1 : -1)));
        m_brightness.SetValue(m_root.GetDisplayBrightness());
        break;
    case ID_BRIGHTNESS: Saved(m_root.SetDisplayBrightness(m_brightness.Value())); break;
    case ID_AC_DOWN:
    case ID_AC_UP:
        // Down raises the threshold because the scale is reversed: from 30 to 31 the slider moves
        // from 97 to 96.
        Saved(m_root.SetFaderTouchThresholds(ac + (sender->GetId() == ID_AC_DOWN ? 1 : -1), dc));
        m_acSlider.SetValue(127 - m_root.GetFaderTouchACThreshold());
        break;
    // Turns the slider position back into a threshold, so 100 is stored as 27. The slider needs no
    // update, as the value came from it.
    case ID_AC: Saved(m_root.SetFaderTouchThresholds(127 - m_acSlider.Value(), dc)); break;
    case ID_DC_DOWN:
    case ID_DC_UP:
        Saved(m_root.SetFaderTouchThresholds(ac, dc + (sender->GetId() == ID_DC_UP ? 1 : -1)));
        m_dcSlider.SetValue(m_root.GetFaderTouchDCThreshold());
        break;
    case ID_DC: Saved(m_root.SetFaderTouchThresholds(ac, m_dcSlider.Value())); break;
    default: break;
    }
}
