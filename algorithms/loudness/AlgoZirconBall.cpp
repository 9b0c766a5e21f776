/*
 * Shows a loudness meter as three tab pages next to a column of input meters and two buttons.
 * Attach sets the editor's role map first, creates the pages, passes the map on to the radar page
 * and ends by showing that page. Tab clicks come in through Notify and are carried out by
 * ShowPage, which leaves one page active. The radar view and the long-term panels refresh from
 * notifications: activation and parameter changes redo texts that depend on settings, while device
 * data moves the read-outs.
 */
#include "algorithms/loudness/AlgoZirconBall.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeTruePeakSections.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/UiNotify.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdio>

using namespace GaugeBase;

namespace {

// Indexed by fader number, so the order here is the order of the faders.
constexpr int32_t FADER_IDS[AlgoZirconBall::FADERS] = {
    ParamGroupZircon::SCALE,           ParamGroupZircon::LU_REFERENCE,   ParamGroupZircon::LOW_LEVEL_BELOW,
    ParamGroupZircon::RADAR_RESOLUTION, ParamGroupZircon::PEAK_INDICATOR, ParamGroupZircon::OBS_INDICATOR,
};
// Page 0 counts as well but carries no parameters, since GetFaderParam refuses pages below 1.
constexpr int FADER_PAGES = 2;
constexpr int32_t PAGES_WIDTH = 370;
constexpr int32_t PANEL_BORDERS = PanelBall::BORDER_BOTTOM;
constexpr int32_t GROUP_HEIGHT = 100;
constexpr int32_t FIELD_Y = 35;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor ABOVE_REFERENCE = 0x0000FF;
constexpr UiColor BUTTON_ON = THEME_AMBER;
constexpr int32_t INPUT_WIDTH = 135;
constexpr int32_t TRUE_PEAK_OFFSET = 16;   // a strip's true-peak meter, from its level meter
constexpr int32_t LONGTERM_HEIGHT = 75;

}  // namespace

// The radar view.

std::string AlgoZirconBall::RadarView::LabelText(int32_t scale, int32_t reference, int i, UiColor& color)
{
    // Set before the early returns, so the caller has a defined colour for an index out of range,
    // for the LU scale and for the last label.
    color = WHITE;
    if (i < 0 || i >= SCALE_LABELS)
        return "";
    char text[16];
    if (scale == ParamGroupZircon::SCALE_LU) {
        // Labels fall in steps of 6 from +18, so index 3 is 0 and index 8 is -30. The last one
        // breaks the step: it reads -42, where the rule would give -36. Zero is printed with "%d"
        // because "%+d" would show it as "+0".
        const int32_t v = i == SCALE_LABELS - 1 ? -42 : 18 - 6 * i;
        std::snprintf(text, sizeof(text), v == 0 ? "%d" : "%+d", v);
        return text;
    }
    // The top label, 18 above the reference level. The raw value 6 gives n = -6, so the labels
    // start at -6, index 3 reads -24 and the last reads -66, which matches the +18, 0 and -42 of
    // the LU scale.
    const int32_t n = reference - 12;
    if (i == SCALE_LABELS - 1) {
        std::snprintf(text, sizeof(text), "%+d", n - 60);
        return text;
    }
    const int32_t v = n - 6 * i;
    // Only labels above zero change colour. With a raw reference of 15 the first label is +3 and
    // coloured, and the second is -3 and white.
    if (v > 0)
        color = ABOVE_REFERENCE;
    std::snprintf(text, sizeof(text), v == 0 ? "%d" : "%+d", v);
    return text;
}

void AlgoZirconBall::RadarView::UpdateScaleTexts()
{
    // The cast gives null when the view has no gauge editor, and scale and reference then both
    // count as 0.
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    const int32_t scale = editor ? editor->RoleValue(ROLE_UNIT, 0) : 0;
    const int32_t reference = editor ? editor->RoleValue(ROLE_REFERENCE, 0) : 0;
    UnitCaption().SetText(scale != ParamGroupZircon::SCALE_LU ? "LFS" : "LU", true);
    for (int i = 0; i < SCALE_LABELS; ++i) {
        // Starts from white for each label, so a label that was coloured under an earlier
        // reference loses the colour again.
        UiColor color = WHITE;
        const std::string text = LabelText(scale, reference, i, color);
        ScaleLabel(i).SetText(text.c_str(), true);
        ScaleLabel(i).SetColor(color);
    }
}

bool AlgoZirconBall::RadarView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Refreshes this view's own texts and then lets the base class handle the same notification,
    // whatever the code.
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument)
            UpdateScaleTexts();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateScaleTexts();
            WriteTime();
        }
        break;
    default:
        break;
    }
    return RadarViewPanel::Notify(code, sender, argument);
}

// The long-term read-outs.

std::string AlgoZirconBall::LongtermPanel::WordText(int16_t value)
{
    // -1200 and below stand for "no value". The limit itself still counts as a number: -1199
    // prints as "-119.9", and -235 as "-23.5".
    if (value < -1199)
        return "-";
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", value * 0.1);
    return text;
}

bool AlgoZirconBall::LongtermPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument)
            UpdateTargetLevel();
        break;
    case NOTIFY_DEVICE_DATA: {
        // Device data ends here in both cases and is not passed to the base class, whose own
        // handling of it is therefore bypassed.
        if (!m_device)
            return true;
        const uint32_t stamp = m_device->GetMeterStamp(m_module, m_kind);
        // Two filters keep redrawing down: an unchanged stamp means no new meter data, and an
        // unchanged word means the text would be the same. The initial word -1200 reads as "-", so
        // a first word of -1200 changes nothing.
        if (stamp != m_stamp) {
            m_stamp = stamp;
            const auto word = static_cast<int16_t>(m_device->GetMeterValue(m_module, m_kind));
            if (word != m_word) {
                m_word = word;
                m_text.SetText(WordText(word).c_str(), true);
            }
        }
        return true;
    }
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateTargetLevel();
            // Written without comparing, because the word has not changed here and the check in
            // the device data case would skip it.
            m_text.SetText(WordText(m_word).c_str(), true);
        }
        break;
    default:
        break;
    }
    return LongtermDescrViewPanel::Notify(code, sender, argument);
}

// The pages.

bool AlgoZirconBall::RadarPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!RadarMeterPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width(), h = rect.Height();
    // Starts at 10 with a height of h - 85 and so ends at h - 75, exactly where the two long-term
    // panels begin.
    bool ok = m_view.Create(10, 10, w - 10, h - 85, this);
    SetRadarView(&m_view);
    m_view.UpdateScaleTexts();
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    // The two panels split the width at w / 2. They watch neighbouring descriptor words, and each
    // shows its word directly as a number.
    ok = m_panels[0].Create(10, h - LONGTERM_HEIGHT, w / 2 - 10, LONGTERM_HEIGHT, COLOR_NONE, 0, WORD_DESCRIPTOR_SELECT,
                            this) && ok;
    ok = m_captions[0].CreateText(10, 5, w / 2 - 5, 14, "Consistency", font, 0, COLOR_TEXT, &m_panels[0]) && ok;
    ok = m_panels[1].Create(w / 2, h - LONGTERM_HEIGHT, w / 2, LONGTERM_HEIGHT, COLOR_NONE,
                            LongtermDescrViewPanel::STYLE_LAMP_RIGHT, WORD_DESCRIPTOR_VALUE, this) && ok;
    ok = m_captions[1].CreateText(0, 5, w / 2 - 10, 14, "Center of Gravity", font, 2, COLOR_TEXT, &m_panels[1]) && ok;
    for (StaticBall& caption : m_captions)
        caption.SetColor(WHITE);
    return ok;
}

// The panels get the same roles except for the descriptor, which is what tells one read-out from
// the other.
void AlgoZirconBall::RadarPage::SetIdMap(const GaugeIdMap& map)
{
    RadarMeterPage::SetIdMap(map);
    m_view.SetIdMap(map);
    m_panels[0].SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_DESCRIPTOR_1], map[ROLE_UNIT_TYPE],
                            map[ROLE_UNIT_GROUP]);
    m_panels[1].SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_DESCRIPTOR_2], map[ROLE_UNIT_TYPE],
                            map[ROLE_UNIT_GROUP]);
}

namespace {

// A group panel with its caption, as the Zircon pages lay them out.
bool Group(PanelBall& panel, StaticBall& caption, const char* text, int32_t y, int32_t width, int32_t height,
           UiBall* page)
{
    // Starts at 10 and is 10 narrower than the page, so the right edge lies on the page's edge.
    bool ok = panel.Create(10, y, width - 10, height, COLOR_INSET, PANEL_BORDERS, page);
    ok = caption.CreateText(10, 5, width - 30, 24, text, GaugeFont(FONT_GAUGE_LARGE_VALUE), 0, COLOR_TEXT, &panel) &&
         ok;
    return ok;
}

// Finds the parameter through the editor and device above the page, and gives null when the
// editor, the device or the group is absent. The page must already be attached to its parent for
// the search to succeed.
Param* GroupParam(UiBall* page, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(page);
    DeviceBaseBall* device = FindDeviceBall(page);
    ParamGroupBase* group = editor && device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup)
                                             : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

}  // namespace

bool AlgoZirconBall::ZirconMainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                UiBall* parent)
{
    if (!MainPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width();
    using Z = ParamGroupZircon;
    // The three groups are 100 high and start at 70, 170 and 270, so they join without a gap; a
    // new height means moving the later ones too.
    bool ok = Group(m_panels[0], m_captions[0], "Measure", 70, w, GROUP_HEIGHT, this);
    // Created disabled: the measure is displayed but cannot be edited from this field.
    ok = m_fields[0].CreateDisabled(GroupParam(this, Z::LOUDNESS_MEASURE), 10, FIELD_Y, 120, &m_panels[0]) && ok;
    ok = m_fields[1].Create(GroupParam(this, Z::SCALE), 140, FIELD_Y, 190, &m_panels[0]) && ok;
    ok = Group(m_panels[1], m_captions[1], "References", 170, w, GROUP_HEIGHT, this) && ok;
    ok = m_fields[2].Create(GroupParam(this, Z::LU_REFERENCE), 10, FIELD_Y, 120, &m_panels[1]) && ok;
    ok = m_fields[3].Create(GroupParam(this, Z::LOW_LEVEL_BELOW), 140, FIELD_Y, 120, &m_panels[1]) && ok;
    // The third group uses the panel, caption and fields declared in this class, while the first
    // two use inherited ones.
    ok = Group(m_panel, m_caption, "Indicators", 270, w, GROUP_HEIGHT, this) && ok;
    ok = m_moreFields[0].Create(GroupParam(this, Z::PEAK_INDICATOR), 10, FIELD_Y, 120, &m_panel) && ok;
    ok = m_moreFields[1].Create(GroupParam(this, Z::OBS_INDICATOR), 140, FIELD_Y, 170, &m_panel) && ok;
    return ok;
}

bool AlgoZirconBall::ZirconSetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                 UiBall* parent)
{
    if (!SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    using Z = ParamGroupZircon;
    bool ok = Group(m_panels[0], m_captions[0], "Radar Page", 10, rect.Width(), 110, this);
    ok = m_fields[0].Create(GroupParam(this, Z::RADAR_SPEED), 10, FIELD_Y, 105, &m_panels[0]) && ok;
    ok = m_fields[1].Create(GroupParam(this, Z::RADAR_RESOLUTION), 125, FIELD_Y, 105, &m_panels[0]) && ok;
    return ok;
}

// The editor.

AlgoZirconBall::AlgoZirconBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : AlgoGaugeBaseBall(engineIndex, presetType, paramGroup)
{
    SetChannels8Numbered(0);
    SetChannels8Numbered(1);
    m_FaderPageCount = FADER_PAGES;
}

AlgoZirconBall::~AlgoZirconBall() = default;

bool AlgoZirconBall::Attach(UiBall* parent)
{
    if (!AlgoGaugeBaseBall::Attach(parent))
        return false;
    // The tab of the page that holds the editor (a frame's engine page) takes the loudness colour.
    for (UiBall* up = parent; up; up = up->GetParent())
        if (auto* page = dynamic_cast<FlipPageBall*>(up)) {
            page->Tab().SetTabColor(COLOR_INSET, 0);
            // Only the nearest enclosing page is coloured; pages further out keep their tab
            // colour.
            break;
        }
    const int32_t h = Height(), w = Width();
    bool ok = LeftPanel().Create(0, 0, LeftPanelWidth(), h, COLOR_INSET, PANEL_BORDERS, this);
    // Must come before the pages are created, because RadarPage::CreatePage already asks the
    // editor for role values to write its scale.
    SetIdMap(ZIRCON_ID_MAP);
    const UiRect pages(LeftPanelWidth() + 2, 0, LeftPanelWidth() + 2 + PAGES_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_setup.CreatePage(TAB_SETUP, 14, 64, pages, this) && ok;
    ok = m_radar.CreatePage(TAB_RADAR, 14, 120, pages, this) && ok;
    // Needs the finished page, as it hands the role ids to the view and to both long-term panels.
    m_radar.SetIdMap(GetIdMap());

    ok = m_inputs.Create(2, static_cast<uint8_t>(m_LevelMeterModule), "Input", w - INPUT_WIDTH, 10, INPUT_WIDTH, h - 20,
                         this) && ok;
    // Each strip combines a level meter with the true-peak meter 16 ids above it.
    GaugeTruePeakSections::AddStrips(m_inputs, {static_cast<uint8_t>(m_LevelMeterModule), m_InMeterBase, TRUE_PEAK_OFFSET},
                                     false);

    ok = m_resetButton.Create(OwnParam(ParamGroupZircon::RESET), 14, h - 120, SKIN_NORMAL, this) && ok;
    m_resetButton.SetColors(UiTheme::NO_COLOR, BUTTON_ON);
    ok = PauseButton().Create(OwnParam(ParamGroupZircon::PAUSE), 14, h - 60, SKIN_NORMAL, this) && ok;
    PauseButton().SetColors(UiTheme::NO_COLOR, BUTTON_ON);
    ShowPage(m_radar);
    return ok;
}

void AlgoZirconBall::ShowPage(FlipPageBall& page)
{
    // Stands before the early return, so the reset button is right even when the requested page is
    // already visible. The pause button is left alone and stays on all three pages.
    m_resetButton.SetVisible(&page == &m_radar);
    if (page.IsVisible())
        return;
    // Deactivates all three pages first, which spares the method from tracking which one was open.
    m_main.SetActive(false);
    m_setup.SetActive(false);
    m_radar.SetActive(false);
    page.SetActive(true);
}

bool AlgoZirconBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A click on one of the three tabs is consumed; other activations and a null sender go on to
    // the base class.
    if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case TAB_MAIN:
            ShowPage(m_main);
            return true;
        case TAB_SETUP:
            ShowPage(m_setup);
            return true;
        case TAB_RADAR:
            ShowPage(m_radar);
            return true;
        default:
            break;
        }
    }
    return AlgoGaugeBaseBall::Notify(code, sender, argument);
}

bool AlgoZirconBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The range test precedes the table access, so a bad fader number never indexes FADER_IDS. On
    // refusal the address is left untouched.
    if (m_FaderPage < 1 || fader < 0 || fader >= FADERS || FADER_IDS[fader] < 0)
        return false;
    address = {m_PresetType, m_ParamGroup, FADER_IDS[fader]};
    return true;
}
