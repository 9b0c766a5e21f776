/*
 * Builds the "?" page from a fixed table: Create adds the flip page, then a panel that fills its
 * client area, then one text widget per table row as a child of that panel. After that the page
 * needs no device and no notifications. To change the wording, change the table and keep its
 * length equal to TEXTS.
 */
#include "units/kestrel/library/DeviceHelpPage.h"

#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

// Positions are relative to the panel. The height is not stored, because Create derives it from
// the row index.
struct HelpText {
    int32_t x, y, width;
    const char* text;
};

// The title first, then the preset types' contents, what no preset holds and the rate's limits.
constexpr HelpText kTexts[DeviceHelpPage::TEXTS] = {
    {21, 14, 250, "Kestrel Data Hierarchy"},
    {21, 47, 50, "Studio:"},
    {93, 47, 350, "Speaker Calibration. Sets 1-3 Setup. Output Routing."},
    {93, 63, 350, "Master Clock. I/O Settings. Units. Exposure Prefs."},
    {21, 87, 50, "Project:"},
    {93, 87, 350, "Routing, Engine, and M2."},
    {21, 111, 50, "Routing:"},
    {93, 111, 350, "Input routing. Pre-selection of inputs (MADI)."},
    {21, 135, 50, "Engine:"},
    {93, 135, 350, "Edit pages. Main page meters. Headphone settings."},
    {21, 159, 50, "M2:"},
    {93, 159, 350, "Meter 2 settings."},
    {21, 183, 350, "Parameters not in library: Network settings, lock functions"},
    {93, 199, 350, "and sample rate 44.1-48 / 44.1-96 selection."},
    {21, 223, 380, "Limitations:"},
    {93, 223, 380, "44.1-48: 7 Ch Surr. + 1 Sub, 7 Ch Surr. + 1 Sub, Stereo + 2 Subs."},
    {93, 239, 380, "44.1-96: 5 Ch Surr. + 2 Subs, Stereo, Stereo. M2 disabled."},
};
constexpr int32_t TEXT_HEIGHT = 12, TITLE_HEIGHT = 16;

}  // namespace

bool DeviceHelpPage::Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& page, UiBall* parent)
{
    // Without the page there is no client area to fill, so only this failure ends Create early;
    // later ones are gathered in ok.
    if (!AddPage(id, "?", tabX, tabY, 4, 4, page, parent))
        return false;
    const UiRect& client = GetClientRect();
    bool ok = m_panel.Create(0, 0, client.Width(), client.Height(), 4, PanelBall::BORDER_BOTTOM, this);
    // Without a theme both fonts are null and the texts are still created.
    UiTheme* theme = UiTheme::Current();
    Font* title = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    Font* label = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    for (int n = 0; n < TEXTS; ++n) {
        const HelpText& t = kTexts[n];
        // CreateText stands left of the &&, so one failed text does not keep the later ones from
        // being made.
        ok = m_texts[static_cast<size_t>(n)].CreateText(t.x, t.y, t.width, n == 0 ? TITLE_HEIGHT : TEXT_HEIGHT, t.text,
                                                        n == 0 ? title : label, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel)
             && ok;
    }
    return ok;
}
