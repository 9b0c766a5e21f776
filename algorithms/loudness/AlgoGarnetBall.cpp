/*
 * Builds the pages of the Garnet editor and keeps their captions, units and radar labels in step
 * with two switches: the editor's own scale parameter and the device-wide clock mode. Scale
 * decides whether the calibrated or the digital reference level is in force; clock mode decides
 * whether peaks are titled true peak or sample peak. Parameter links report a change to their
 * owner as NOTIFY_PARAM_CHANGED, and the owner then re-reads the values. Measurements take another
 * path: NOTIFY_DEVICE_DATA makes each read-out fetch tag and value pairs or time words itself. A
 * page must be created before its links are bound.
 */
#include "algorithms/loudness/AlgoGarnetBall.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"

#include <cmath>
#include <cstdio>

using namespace GaugeBase;
using G = ParamGroupGarnet;

namespace {

// Marks a table slot without a parameter of its own; GetFaderParam answers such a slot with the
// shell's default assignment.
constexpr int32_t NO_FADER = -1;
// CAL_REF_LEVEL stands here for both reference levels, because ValidateFaderParam swaps in
// DIG_REF_LEVEL while the scale is digital.
constexpr int32_t FADER_IDS[FrameGaugeBall::FADERS] = {
    G::SCALE, G::CAL_REF_LEVEL, G::LOW_LEVEL_BELOW, G::RADAR_RESOLUTION, G::PEAK_INDICATOR, NO_FADER,
};
constexpr UiColor WHITE = 0xFFFFFF;
constexpr int32_t LONGTERM_HEIGHT = 75;
constexpr int32_t COVER_MARGIN = 10;
constexpr int32_t CAPTION_X = 35, FIELD_X = 225, UNIT_X = 295, FIELD_W = 60, FIELD_H = 30;
// The age at which a ring colour has faded fully to black; FadeOf rejects greater ages and also
// uses this value as the divisor of its curve.
constexpr int32_t AGE_LAST = 359;

// Yields null when the algorithm editor found for the ball is not a FrameGaugeBall, so the helpers
// below test the result before using it.
FrameGaugeBall* ShellOf(UiBall* ball)
{
    return dynamic_cast<FrameGaugeBall*>(FindAlgoBall(ball));
}

Param* GroupParam(UiBall* page, int32_t id)
{
    FrameGaugeBall* editor = ShellOf(page);
    return editor ? editor->OwnParam(id) : nullptr;
}

// Returns 0 when no editor is found, so callers cannot tell a missing editor from a parameter
// whose value is 0.
int32_t GroupValue(UiBall* page, int32_t id)
{
    FrameGaugeBall* editor = ShellOf(page);
    return editor ? editor->OwnValue(id) : 0;
}

// Clock mode belongs to the device's system group rather than to this editor's group, hence the
// lookup through the device. The result is null if the device or the group is absent.
Param* ClockModeParam(UiBall* ball)
{
    DeviceBaseBall* device = FindDeviceBall(ball);
    ParamGroupBase* group =
        device ? device->GetParamGroup(FrameGaugeBall::SYSTEM_TYPE, FrameGaugeBall::SYSTEM_GROUP) : nullptr;
    return group ? group->GetParam(FrameGaugeBall::CLOCK_MODE_ID) : nullptr;
}

// Without a device this gives 0, the value for which the captions in this editor choose their
// true-peak wording.
int32_t ClockMode(UiBall* ball)
{
    DeviceBaseBall* device = FindDeviceBall(ball);
    return device ? device->GetParamValue(FrameGaugeBall::SYSTEM_TYPE, FrameGaugeBall::SYSTEM_GROUP,
                                          FrameGaugeBall::CLOCK_MODE_ID)
                  : 0;
}

bool Group(PanelBall& panel, StaticBall& caption, const char* text, int32_t y, int32_t width, int32_t height,
           UiBall* page)
{
    // Starting at x 10 with width - 10 puts the panel's right edge exactly at `width`: for 300 it
    // spans 10 to 300. The caption is then 270 wide inside a 290 panel, an inset of 10 on both
    // sides.
    bool ok = panel.Create(10, y, width - 10, height, COLOR_INSET, PanelBall::BORDER_BOTTOM, page);
    // The create call stands to the left of && so that it still runs after an earlier failure;
    // with the operands swapped, one failure would leave the later widgets uncreated. The page
    // builders below rely on the same order.
    ok = caption.CreateText(10, 5, width - 30, 24, text, GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_TOP_LEFT, COLOR_TEXT,
                            &panel) && ok;
    return ok;
}

}  // namespace

// The statistics fields.

bool AlgoGarnetBall::DescrViewField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Activation refreshes the field and then still falls through to the base handler, whereas
    // device data is consumed here and does not reach the base.
    if (code == NOTIFY_PAGE_ACTIVE && argument)
        UpdateState();
    if (code == NOTIFY_DEVICE_DATA) {
        int16_t tag = 0, value = 0;
        // m_lastStamp is handed to the reader with each call, and the field is fed only when the
        // reader reports a pair. FeedDescriptorPair gets the tag as well, since one pair of words
        // serves several kinds of value.
        if (FrameGaugeBall::ReadDescriptorPair(m_device, m_module, m_lastStamp, tag, value))
            FrameGaugeBall::FeedDescriptorPair(*this, tag, value);
        return true;
    }
    return GaugeBase::DescrViewField::Notify(code, sender, argument);
}

// The main page.

bool AlgoGarnetBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!GaugeBase::MainPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    bool ok = Group(m_panels[0], m_captions[0], "Ref Level", 70, rect.Width(), 170, this);
    ok = m_fields[0].Create(GroupParam(this, G::SCALE), 10, 35, 125, &m_panels[0]) && ok;
    ok = m_fields[1].Create(GroupParam(this, G::CAL_REF_LEVEL), 10, 95, 125, &m_panels[0]) && ok;
    ok = m_fields[2].Create(GroupParam(this, G::DIG_REF_LEVEL), 145, 95, 125, &m_panels[0]) && ok;
    // The page owns the link, so a change of scale comes back to Notify with the page itself as
    // sender. UpdateFields is called once by hand below to set the initial state.
    m_link.SetOwner(this);
    m_link.Bind(GroupParam(this, G::SCALE));
    UpdateFields();
    return ok;
}

// Keeps exactly one of the two reference fields enabled: the digital one under the digital scale,
// the calibrated one under any other.
void AlgoGarnetBall::MainPage::UpdateFields()
{
    const bool digital = GroupValue(this, G::SCALE) == G::SCALE_DIGITAL_FS;
    m_fields[1].SetDisabled(digital);
    m_fields[2].SetDisabled(!digital);
}

bool AlgoGarnetBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The sender test limits the refresh to this page's own activation; the notification then
    // carries on to the base page.
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this)
        UpdateFields();
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateFields();
        return true;
    }
    return GaugeBase::MainPage::Notify(code, sender, argument);
}

// The setup page.

bool AlgoGarnetBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!GaugeBase::SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width();
    bool ok = CreateGroup(0, "Radar Page", 10, 10, w - 10, 160);
    const struct { int32_t id, x, y; } fields[] = {
        {G::RADAR_SPEED, 10, 35}, {G::RADAR_RESOLUTION, 125, 35}, {G::LOW_LEVEL_BELOW, 10, 95}, {G::PEAK_INDICATOR, 125, 95},
    };
    for (size_t i = 0; i < std::size(fields); ++i)
        ok = m_fields[i].Create(OwnParam(fields[i].id), fields[i].x, fields[i].y, 105, &m_panels[0]) && ok;
    ok = CreateTruePeakPanels(w) && ok;
    m_link.SetOwner(this);
    // Bound to the system group's clock mode, whose change makes Notify reword the true-peak
    // caption.
    m_link.Bind(ClockModeParam(this));
    return ok;
}

bool AlgoGarnetBall::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        TruePeakCaption().SetText(ClockMode(this) != 0 ? "Peak Meters" : "True Peak Meters", true);
        return true;
    }
    return TruePeakSetupPage::Notify(code, sender, argument);
}

// The statistics page.

bool AlgoGarnetBall::StatsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!GaugeBase::StatsPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    bool ok = m_captions[0].CreateText(CAPTION_X, 100, FIELD_X - CAPTION_X, FIELD_H, "Annoyance Level", font,
                                       TEXT_LEFT_LINE, COLOR_TEXT, this);
    ok = m_fields[0].Create(FIELD_X, 100, FIELD_W, FIELD_H, COLOR_NONE, DescrViewField::KIND_PROGRAM, this) && ok;
    ok = m_units[0].CreateText(UNIT_X, 100, 40, FIELD_H, "dB", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = m_captions[1].CreateText(CAPTION_X, 135, FIELD_X - CAPTION_X, FIELD_H, "Sample-Peak Max", font,
                                  TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = m_fields[1].Create(FIELD_X, 135, FIELD_W, FIELD_H, COLOR_NONE, DescrViewField::KIND_FIFTH, this) && ok;
    ok = m_units[1].CreateText(UNIT_X, 135, 40, FIELD_H, "dBFS", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    for (StaticBall* text : {&m_captions[0], &m_captions[1], &m_units[0], &m_units[1]})
        text->SetColor(WHITE);
    ok = m_time.CreateText(217, 50, 110, 20, "00:00:00", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    m_time.SetColor(WHITE);
    // The base page works on pointers to its own field type, so the two derived fields are passed
    // by address and must live as long as the page. Any further slots of the array are null.
    GaugeBase::DescrViewField* fields[FIELDS] = {&m_fields[0], &m_fields[1]};
    SetFields(fields);
    for (ParamLink& link : m_links)
        link.SetOwner(this);
    m_links[0].Bind(GroupParam(this, G::SCALE));
    m_links[1].Bind(ClockModeParam(this));
    AlgoBall* editor = FindAlgoBall(this);
    // The time words are read from the meter module of the enclosing editor, or from module 0 when
    // no editor is found.
    m_words.Attach(FindDeviceBall(this), editor ? editor->m_DynMeterModule : 0);
    return ok;
}

void AlgoGarnetBall::StatsPage::Refresh()
{
    // Blanks the old time; the text returns with the next movement of the low time word, handled
    // in Notify.
    m_time.SetText("", true);
    m_captions[1].SetText(ClockMode(this) == 0 ? "True-Peak Max" : "Sample Peak Max", true);
    m_units[0].SetText(GroupValue(this, G::SCALE) == G::SCALE_DIGITAL_FS ? "dBFS" : "dB", true);
}

bool AlgoGarnetBall::StatsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument && sender == this)
            Refresh();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            Refresh();
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA:
        // The elapsed text is rebuilt only when the low time word has moved, not on each data
        // notification. The break lets the base page handle the same data too.
        if (m_words.Moved(WORD_TIME_LOW))
            m_time.SetText(FrameGaugeBall::ElapsedText(FindDeviceBall(this), m_words.GetModule()).c_str(), true);
        break;
    default:
        break;
    }
    return GaugeBase::StatsPage::Notify(code, sender, argument);
}

// The radar page.

AlgoGarnetBall::RadarMeterPage::RadarViewPanel::RadarViewPanel()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

std::string AlgoGarnetBall::RadarMeterPage::RadarViewPanel::LabelText(int32_t scale, int32_t calibrated,
                                                                      int32_t digital, int i)
{
    const int32_t reference = scale == G::SCALE_DIGITAL_FS ? digital : calibrated;
    // The reference counts in half units, hence the division by 2.0, which keeps the half. A
    // calibrated reference of 170 gives 85 + 18 = 103 at the top and 103 - 54 = 49 for label 9.
    const double first = reference / 2.0 + 18;
    char text[24];
    // Steps of 6 are whole, so the first label settles the format for the full scale: 171 gives
    // 103.5, 97.5 and so on with one decimal, while 170 gives plain whole numbers.
    std::snprintf(text, sizeof(text), first == std::floor(first) ? "%.0f" : "%.1f", first - 6 * i);
    return text;
}

UiColor AlgoGarnetBall::RadarMeterPage::RadarViewPanel::FadeOf(int ring, int age)
{
    // A ring or age out of range gives black, which also guards the PALETTE index below.
    if (ring < 0 || ring >= RINGS || age < 0 || age > AGE_LAST)
        return 0;
    // The cubic holds the colour for long and drops it late. At age 180 keep is about 0.874, so
    // 0x55 (85) becomes 74 and ring 0 shows 0x4A4A4A; at 359 keep is 0. The cast to double comes
    // first, so the products are not computed in int.
    const double keep = 1.0 - static_cast<double>(age) * age * age / (static_cast<double>(AGE_LAST) * AGE_LAST * AGE_LAST);
    UiColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Adding 0.5 before floor rounds to nearest. As keep lies between 0 and 1, a channel stays
        // within 8 bits and cannot spill into its neighbour when shifted back.
        const auto channel = static_cast<uint32_t>(std::floor(((PALETTE[ring] >> shift) & 0xFF) * keep + 0.5));
        out |= channel << shift;
    }
    return out;
}

UiColor AlgoGarnetBall::RadarMeterPage::RadarViewPanel::FadeColour(int ring, int age)
{
    return FadeOf(ring, age);
}

void AlgoGarnetBall::RadarMeterPage::RadarViewPanel::UpdateScaleTexts()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return;
    // Values are read by role through the editor's id map, not by Garnet parameter id, so the
    // panel needs only an AlgoGaugeBaseBall as its editor.
    const int32_t scale = editor->RoleValue(ROLE_SCALE_KIND, 0);
    const int32_t calibrated = editor->RoleValue(ROLE_CAL_REF_LEVEL, 0);
    const int32_t digital = editor->RoleValue(ROLE_DIG_REF_LEVEL, 0);
    for (int i = 0; i < SCALE_LABELS; ++i)
        ScaleLabel(i).SetText(LabelText(scale, calibrated, digital, i).c_str(), true);
}

void AlgoGarnetBall::RadarMeterPage::RadarViewPanel::SetIdMap(const GaugeIdMap& map)
{
    GaugeBase::RadarViewPanel::SetIdMap(map);
    UnitCaption().SetText("TASA", true);
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return;
    const int roles[] = {ROLE_SCALE_KIND, ROLE_CAL_REF_LEVEL, ROLE_DIG_REF_LEVEL, ROLE_EXTRA};
    // A role the map lacks binds null to its link, which replaces whatever parameter an earlier
    // map had put there.
    for (size_t i = 0; i < std::size(roles); ++i)
        m_links[i].Bind(map.Has(roles[i]) ? editor->RoleParam(roles[i]) : nullptr);
    UpdateScaleTexts();
}

bool AlgoGarnetBall::RadarMeterPage::RadarViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            UpdateScaleTexts();
            TimeText().SetText("", true);
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateScaleTexts();
            return true;
        }
        break;
    default:
        break;
    }
    return GaugeBase::RadarViewPanel::Notify(code, sender, argument);
}

bool AlgoGarnetBall::RadarMeterPage::CoverPanelBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Leaves the bottom 10 rows unpainted: a cover 75 high is filled for 65. The fill comes before
    // PanelBall::Draw so that the panel's own drawing lands on top of it.
    const UiRect black(0, 0, Width(), Height() - COVER_MARGIN);
    UiFillRect(x, y, canvas, &black, 0, 255);
    return PanelBall::Draw(x, y, canvas);
}

bool AlgoGarnetBall::RadarMeterPage::LongtermDescrViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code != NOTIFY_DEVICE_DATA)
        return GaugeBase::LongtermDescrViewPanel::Notify(code, sender, argument);
    int16_t tag = 0, value = 0;
    if (!FrameGaugeBall::ReadDescriptorPair(m_device, m_module, m_lastStamp, tag, value))
        return true;
    // One pair carries either the state or the programme value, so each is stored as it arrives
    // and other tags are ignored. UpdateState runs only when the stored value differs.
    if (tag == FrameGaugeBall::TAG_STATE && m_state != value) {
        m_state = static_cast<uint8_t>(value);
        UpdateState();
    } else if (tag == FrameGaugeBall::TAG_PROGRAM && m_value != value) {
        m_value = value;
        UpdateState();
    }
    return true;
}

bool AlgoGarnetBall::RadarMeterPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                UiBall* parent)
{
    if (!GaugeBase::RadarMeterPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width(), h = rect.Height();
    // The view ends at 10 + h - 85 = h - 75, just where the bottom strip begins. With h = 400 it
    // covers 10 to 325, and the cover and read-out share 325 to 400, meeting at w / 2.
    bool ok = m_view.Create(10, 10, w - 10, h - 85, this);
    SetRadarView(&m_view);
    ok = m_cover.Create(10, h - LONGTERM_HEIGHT, w / 2 - 10, LONGTERM_HEIGHT, COLOR_NONE, PanelBall::BORDER_BOTTOM,
                        this) && ok;
    ok = m_readout.Create(w / 2, h - LONGTERM_HEIGHT, w / 2, LONGTERM_HEIGHT, COLOR_NONE,
                          LongtermDescrViewPanel::STYLE_LAMP_RIGHT, DescrViewField::KIND_PROGRAM, this) && ok;
    ok = m_captions[0].CreateText(0, 5, w / 2 - 10, 14, "Leq (M)", GaugeFont(FONT_GAUGE_BUTTON), 0, COLOR_TEXT,
                                  &m_readout) && ok;
    m_captions[0].SetColor(WHITE);
    return ok;
}

void AlgoGarnetBall::RadarMeterPage::SetIdMap(const GaugeIdMap& map)
{
    GaugeBase::RadarMeterPage::SetIdMap(map);
    // The view and the read-out are members of this class, so the map is passed on to them here
    // after the base page has taken it.
    m_view.SetIdMap(map);
    m_readout.SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_DESCRIPTOR_2], map[ROLE_UNIT_TYPE],
                          map[ROLE_UNIT_GROUP]);
}

// The editor.

AlgoGarnetBall::AlgoGarnetBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : FrameGaugeBall(engineIndex, presetType, paramGroup)
{
    // Done in the constructor body because the pages are members, which are constructed only after
    // the FrameGaugeBall base.
    UsePages(m_main, m_setup, m_stats, m_radar);
    m_scaleLink.SetOwner(this);
    m_clockLink.SetOwner(this);
}

AlgoGarnetBall::~AlgoGarnetBall() = default;

const GaugeIdMap& AlgoGarnetBall::EditorMap() const
{
    return GARNET_ID_MAP;
}

bool AlgoGarnetBall::CreatePages(const UiRect& rect)
{
    return CreateTabPages(rect, m_main, m_setup, m_stats, m_radar);
}

void AlgoGarnetBall::BindLinks()
{
    m_scaleLink.Bind(OwnParam(G::SCALE));
    m_clockLink.Bind(ClockModeParam(this));
}

void AlgoGarnetBall::UpdatePeakTitles()
{
    const char* title = ClockMode(this) != 0 ? "Sample Peak" : "True-Peak Input";
    for (int i = 0; i < SECTIONS; ++i) {
        // Sections that have not been created are skipped, so this may run before the full set
        // exists.
        if (SectionCreated(i))
            TruePeakSection(i).SetTitle(title);
    }
}

bool AlgoGarnetBall::OwnLinkChanged()
{
    UpdatePeakTitles();
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return true;
    // Collects one bit per fader that holds either reference level, since a switch of scale
    // changes which of the two applies. Faders 1 and 3, for example, give 0b1010, and only those
    // are updated.
    uint32_t mask = 0;
    for (int fader = 0; fader < FADERS; ++fader) {
        const ParamAddress a = device->GetFaderAssignment(fader).address;
        if (a.type == m_PresetType && a.group == m_ParamGroup && (a.id == G::CAL_REF_LEVEL || a.id == G::DIG_REF_LEVEL))
            mask |= 1u << fader;
    }
    if (mask)
        device->UpdateFaders(mask);
    return true;
}

bool AlgoGarnetBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The range tests precede the table lookup, so an invalid fader number does not index
    // FADER_IDS. Fader page 0 takes the default assignment for all faders.
    if (m_FaderPage == 0 || fader < 0 || fader >= FADERS || FADER_IDS[fader] == NO_FADER)
        GetDefaultFaderParam(fader, address);
    else
        address = {m_PresetType, m_ParamGroup, FADER_IDS[fader]};
    // Corrects the address in place, for default and table assignments alike; its result only
    // tells whether anything moved and is not needed here.
    ValidateFaderParam(address);
    return true;
}

bool AlgoGarnetBall::ValidateFaderParam(ParamAddress& address)
{
    // Addresses of another preset type or group pass unchanged, since the same id there may mean a
    // different parameter.
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    const bool digital = OwnValue(G::SCALE) == G::SCALE_DIGITAL_FS;
    // Under the digital scale a request for CAL_REF_LEVEL becomes DIG_REF_LEVEL, and the next test
    // does the reverse. An address that already fits the scale returns false, so a second call
    // changes nothing.
    if (address.id == G::CAL_REF_LEVEL && digital) {
        address.id = G::DIG_REF_LEVEL;
        return true;
    }
    if (address.id == G::DIG_REF_LEVEL && !digital) {
        address.id = G::CAL_REF_LEVEL;
        return true;
    }
    return false;
}
