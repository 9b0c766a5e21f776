#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeTruePeakSections.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelParamGroupGauge.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

using namespace GaugeBase;
using G = KestrelParamGroupGauge;
using Sections = GaugeTruePeakSections;

namespace {

constexpr int32_t ID_BASES[2] = {G::M1_BASE, G::M2_BASE};
constexpr int32_t MARGIN = 7;
constexpr int32_t TRUE_PEAK_OFFSET = 406;   // a channel's true-peak peak, from its meter
constexpr int16_t UNITS_PER_DB = 10;
constexpr int32_t COVER_W = 640, COVER_H = 480, COVER_OPACITY = 128;
constexpr int32_t COVER_INDEX = 2;
constexpr UiColor PLR_COLOR = 0x4BCAE4;

std::string FormatTime(int32_t lock, uint32_t seconds)
{
    return KestrelFormatGaugeTime(lock, seconds);
}

const UnitGaugeBall::Family kKestrel = [] {
    UnitGaugeBall::Family f{G::GROUP, false, false, true};
    f.idBases = ID_BASES;
    f.mapOf = &KestrelAlgoGaugeBall::KestrelMapOf;
    f.remoteLock = KestrelAlgoGaugeBall::KESTREL_REMOTE_LOCK;
    f.resetting = KestrelAlgoGaugeBall::KESTREL_RESETTING;
    f.lock = KestrelAlgoGaugeBall::CLOCK_STATUS;
    f.formatTime = &FormatTime;
    f.engineBlocks = false;
    f.programIdRow = false;
    f.fixedFaderPage = false;
    f.offFirst = true;
    f.ownStates = true;
    f.resetRise = 130;
    f.pauseRise = 70;
    // The statistics and set-up pages withdraw the engine page's GPI cover; Main and Radar keep it.
    f.uncoveredPages = (1u << (UnitGaugeBall::TAB_SETUP - UnitGaugeBall::TAB_MAIN)) |
                       (1u << (UnitGaugeBall::TAB_STATS - UnitGaugeBall::TAB_MAIN));
    return f;
}();

KestrelAlgoGaugeBall* EditorOf(UiBall* ball)
{
    return dynamic_cast<KestrelAlgoGaugeBall*>(FindAlgoBall(ball));
}

}  // namespace

const UnitGaugeBall::Family& KestrelAlgoGaugeBall::MeterFamily()
{
    return kKestrel;
}

GaugeIdMap KestrelAlgoGaugeBall::KestrelMapOf(int engine)
{
    const bool m2 = engine != G::ENGINE_M1;
    const int32_t base = m2 ? G::M2_BASE : G::M1_BASE;
    GaugeIdMap map;
    map.words.fill(-1);
    const struct { int role; int32_t offset; bool m1, m2; } roles[] = {
        {ROLE_REFERENCE, G::LU_REFERENCE, true, true},
        {ROLE_LOW_LEVEL, G::LOW_LEVEL_BELOW, true, true},
        {ROLE_PEAK_INDICATOR, G::PEAK_INDICATOR, true, true},
        {ROLE_ALERT_INDICATOR, 38, true, true},   // no row on the unit
        {ROLE_RADAR_SPEED, G::RADAR_SPEED, true, true},
        {ROLE_RADAR_RESOLUTION, G::RADAR_RESOLUTION, true, true},
        {ROLE_PAUSE, G::PAUSE, true, true},
        {ROLE_RESET, G::RESET, true, true},
        {ROLE_DESCRIPTOR_1, G::DESCRIPTOR_1, true, true},
        {ROLE_DESCRIPTOR_2, G::DESCRIPTOR_2, true, true},
        {ROLE_LOUDNESS_STD, G::LOUDNESS_STD, true, true},
        {ROLE_SLIDING, G::SLIDING_LOUDNESS, true, true},
        {ROLE_MAX, G::LOUDNESS_MAX, true, true},
        {ROLE_MOMENTARY_RANGE, G::MOMENTARY_RANGE, true, true},
        {ROLE_PROG_ID, G::PROG_ID, true, true},
        {ROLE_M_THRESHOLD, G::SILENT_SPARE, true, false},
        {ROLE_TP_METERS, G::TP_METERS, true, true},
        {ROLE_PRESET_VIEW, 52, true, false},
        {ROLE_AUDIO_FORMAT, G::AUDIO_FORMAT, false, true},
        {ROLE_BACK_GAIN, G::BACK_GAIN, true, true},
        {ROLE_SIDE_GAIN, G::SIDE_GAIN, true, true},
    };
    for (const auto& r : roles)
        if (m2 ? r.m2 : r.m1)
            map.words[static_cast<size_t>(r.role)] = static_cast<int16_t>(base + r.offset);
    map.words[ROLE_UNIT] = LOUDNESS_UNIT;
    map.words[ROLE_UNIT_TYPE] = UNIT_TYPE;
    map.words[ROLE_UNIT_GROUP] = UNIT_GROUP;
    return map;
}

KestrelAlgoGaugeBall::TruePeakShown KestrelAlgoGaugeBall::TruePeakOf(bool hasFormat, int32_t tpMeters, int32_t format)
{
    if (!hasFormat)
        return {true, false};
    const bool on = tpMeters > 0;
    return {on && format == 0, on && format == FORMAT_7_1};
}

// ---- pages ----

KestrelAlgoGaugeBall::MainPage::MainPage()
{
    m_unitLink.SetOwner(this);
}

bool KestrelAlgoGaugeBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                UiBall* parent)
{
    if (!GaugeBase::MainPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const bool ok = CreateDescriptorBoxes(rect.Width(), MARGIN, ROLE_AUDIO_FORMAT);
    KestrelAlgoGaugeBall* editor = EditorOf(this);
    m_unitLink.Bind(editor ? editor->RoleParam(ROLE_UNIT) : nullptr);
    return ok;
}

bool KestrelAlgoGaugeBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The reference reads in the unit-wide unit.
        m_fields[5].Notify(NOTIFY_PARAM_CHANGED, &m_fields[5], 0);
        return true;
    }
    return GaugeBase::MainPage::Notify(code, sender, argument);
}

bool KestrelAlgoGaugeBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                 UiBall* parent)
{
    if (!GaugeBase::SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    KestrelAlgoGaugeBall* editor = EditorOf(this);
    const auto param = [editor](int role) { return editor ? editor->RoleParam(role) : nullptr; };
    const int32_t w = rect.Width();
    bool ok = CreateGroup(0, "Radar Page", MARGIN, MARGIN, w - MARGIN, 160);
    const struct { int role, panel; int32_t x, y; } fields[] = {
        {ROLE_MOMENTARY_RANGE, 0, 10, 35}, {ROLE_RADAR_SPEED, 0, 125, 35}, {ROLE_RADAR_RESOLUTION, 0, 240, 35},
        {ROLE_LOW_LEVEL, 0, 10, 95},       {ROLE_PEAK_INDICATOR, 0, 240, 95},
        {ROLE_BACK_GAIN, 2, 10, 35},       {ROLE_SIDE_GAIN, 2, 125, 35},
    };
    constexpr int32_t TP_W = 110, BOX_H = 105, BOX_Y = 170;
    ok = CreateGroup(1, "TP Meters", w - TP_W, BOX_Y, TP_W, BOX_H) && ok;
    ok = m_buttons[0].Create(param(ROLE_TP_METERS), TP_W / 2 - 25, 35, SKIN_NORMAL, &m_panels[1]) && ok;
    m_buttons[0].SetTexts("On", nullptr, nullptr);
    ok = CreateGroup(2, "Gain Weighting", MARGIN, BOX_Y, w - 124, BOX_H) && ok;
    for (size_t i = 0; i < std::size(fields); ++i)
        ok = m_fields[i].Create(param(fields[i].role), fields[i].x, fields[i].y, 105, &m_panels[fields[i].panel]) && ok;
    m_link.SetOwner(this);
    m_link.Bind(param(ROLE_AUDIO_FORMAT));
    UpdateGainFields();
    return ok;
}

void KestrelAlgoGaugeBall::SetupPage::UpdateGainFields()
{
    KestrelAlgoGaugeBall* editor = EditorOf(this);
    const bool sevenOne = editor && editor->RoleValue(ROLE_AUDIO_FORMAT, 0) == FORMAT_7_1;
    m_fields[BACK_FIELD].SetDisabled(!sevenOne);
    m_fields[SIDE_FIELD].SetDisabled(!sevenOne);
}

bool KestrelAlgoGaugeBall::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this) {
        KestrelAlgoGaugeBall* editor = EditorOf(this);
        m_buttons[0].SetSelected(editor && editor->RoleValue(ROLE_TP_METERS, 0) > 0);
        UpdateGainFields();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateGainFields();
        return true;
    }
    return GaugeBase::SetupPage::Notify(code, sender, argument);
}

// ---- the editor ----

KestrelAlgoGaugeBall::KestrelAlgoGaugeBall(int32_t engine) : UnitGaugeBall(engine, kKestrel)
{
    m_formatLink.SetOwner(this);
}

KestrelAlgoGaugeBall::~KestrelAlgoGaugeBall()
{
    m_formatLink.Unbind();
}

bool KestrelAlgoGaugeBall::CreateMainAndSetup(const UiRect& rect)
{
    UsePages(&m_kestrelMain, &m_kestrelSetup);
    bool ok = m_kestrelMain.CreatePage(TAB_MAIN, 4, 8, rect, this);
    return m_kestrelSetup.CreatePage(TAB_SETUP, 4, 64, rect, this) && ok;
}

bool KestrelAlgoGaugeBall::Attach(UiBall* parent)
{
    bool ok = UnitGaugeBall::Attach(parent);
    const int32_t w = Width(), h = Height();
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    Stats().PlrValue().SetColor(PLR_COLOR);
    ok = m_dbtp.CreateLabel(w - 138, 12, "dBTP", font, COLOR_TEXT, this) && ok;
    m_dbtp.SetColor(0xFFFFFF);
    const Sections::Source source{static_cast<uint8_t>(m_DynMeterModule), 1, TRUE_PEAK_OFFSET};
    ok = Sections::CreateSection(m_input, Sections::POINT_ONE_STRIPS, source, w - Sections::WIDTH, 7, Sections::WIDTH,
                                 h - 20, UNITS_PER_DB, this) && ok;
    ok = Sections::CreateSection(m_frontSideBack, Sections::SEVEN_ONE_STRIPS, source, w - Sections::WIDTH, 7,
                                 Sections::WIDTH, h - 20, UNITS_PER_DB, this) && ok;
    ok = Sections::CreateTitleLines(m_lines, this) && ok;
    m_formatLink.Bind(RoleParam(ROLE_AUDIO_FORMAT));
    // The 96 kHz cover joins the editor while it shows at that rate.
    ok = m_cover.Create(0, 0, COVER_W, COVER_H, COVER_INDEX, this) && ok;
    m_cover.SetOpacity(COVER_OPACITY);
    UiTheme* theme = UiTheme::Current();
    ok = m_coverLabel.CreateLabel(25, 15, "Not available at 96 kHz", theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr,
                                  COLOR_TEXT, &m_cover) && ok;
    m_cover.Detach();
    RefreshMeters();
    return ok;
}

void KestrelAlgoGaugeBall::RefreshMeters()
{
    const TruePeakShown shown = TruePeakOf(GetIdMap().Has(ROLE_AUDIO_FORMAT), RoleValue(ROLE_TP_METERS, 0),
                                           RoleValue(ROLE_AUDIO_FORMAT, 0));
    m_input.SetVisible(shown.input);
    m_frontSideBack.SetVisible(shown.frontSideBack);
    m_dbtp.SetVisible(shown.frontSideBack);
    for (StaticBall& line : m_lines)
        line.SetVisible(shown.frontSideBack);
}

bool KestrelAlgoGaugeBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender != this) {
        auto* kestrel = dynamic_cast<KestrelBall*>(GetDevice());
        if (argument && kestrel && kestrel->IsHighRate() && !IsCovered())
            AddChild(&m_cover);
        // The read-outs' captions follow the descriptors as they are when shown.
        if (argument)
            Radar().RefreshReadouts();
        else if (!argument && IsCovered())
            m_cover.Detach();
    }
    return UnitGaugeBall::Notify(code, sender, argument);
}

void KestrelAlgoGaugeBall::AllowEnginePanel(bool allowed)
{
    if (auto* kestrel = dynamic_cast<KestrelBall*>(GetDevice()))
        kestrel->SetGpiCoverAllowed(m_EngineIndex, allowed);
}

bool KestrelAlgoGaugeBall::RequestRadarHistory(int32_t first, int32_t count)
{
    DeviceBaseBall* device = GetDevice();
    auto* task = dynamic_cast<KestrelSyncTask*>(device ? device->GetSyncTask() : nullptr);
    return task && task->RequestGaugeRadarHistoryLocked(static_cast<uint8_t>(m_DynMeterModule), first, count);
}
