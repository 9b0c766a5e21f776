/*
 * Implements the loudness-meter editor of a unit: a left panel with tabs and buttons beside four
 * pages, of which one is shown at a time. The constructor derives the parameter ids from the
 * engine and its Family, and Attach builds the pages and binds the links. Later, parameter
 * notifications refresh buttons, meters and captions, while device data notifications let the
 * fields and pages pull new meter words by comparing stamps. The pages find their editor by
 * walking up from themselves and fall back to defaults when there is none. The Family record
 * decides the variants, such as stereo inputs, engine blocks and extra rows.
 */
#include "device/loudness/UnitGaugeBall.h"

#include "comm/sync/ParamAddress.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/GaugeRadarLink.h"
#include "device/loudness/GaugeUnitEngines.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/UnitGaugeGroup.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>

using namespace GaugeBase;
using G = UnitGaugeGroup;

namespace {

constexpr int32_t TAB_PANEL_WIDTH = 60, PAGE_WIDTH = 370;
constexpr int32_t METER_ENGINE_FIRST = 2;
constexpr int32_t TAB_X = 4, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t NAME_LENGTH = 32;
constexpr uint8_t ENGINE_GENERAL = 9;
constexpr int32_t USER_FADER_OFFSET = 26;
constexpr int32_t TRUE_PEAK_OFFSET = 406;   // a channel's true-peak meter, from its level meter
constexpr int16_t UNITS_PER_DB = 10;
constexpr UiColor RESET_LED = 0xFF6450;
constexpr uint8_t SYSTEM = PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = SYSTEMGROUP_GENERAL;
// The id bases of engines 1 to 4; an engine's preset name starts one above.
constexpr int32_t ENGINE_BASES[UnitGaugeBall::ENGINES] = {318, 456, 192, 255};
// These are offsets, not ids; GetFaderParam adds the editor's id base.
constexpr int32_t FADER_PAGE_1[6] = {G::LOUDNESS_UNIT, G::LU_REFERENCE, G::LOW_LEVEL_BELOW,
                                     G::RADAR_RESOLUTION, G::PEAK_INDICATOR, G::ALERT_INDICATOR};

// Null when the nearest algorithm editor is of another class, so callers need a fallback.
UnitGaugeBall* EditorOf(UiBall* ball)
{
    return dynamic_cast<UnitGaugeBall*>(FindAlgoBall(ball));
}

std::string TimeOf(UiBall* ball, uint32_t seconds)
{
    UnitGaugeBall* editor = EditorOf(ball);
    return editor ? editor->FormatTime(seconds) : UnitGaugeBall::FormatGaugeTime(0, seconds);
}

Param* SystemParam(DeviceBaseBall* device, int32_t id)
{
    ParamGroupBase* group = device ? device->GetParamGroup(SYSTEM, SYSTEM_GROUP) : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

}  // namespace

// Builds the role map by adding an offset to the engine's id base. Roles outside the table stay at
// -1, which readers of the map take as "not there".
GaugeIdMap UnitGaugeBall::MapOf(int engine)
{
    GaugeIdMap map;
    map.words.fill(-1);
    const struct { int role; int32_t offset; } roles[] = {
        {ROLE_UNIT, G::LOUDNESS_UNIT},           {ROLE_REFERENCE, G::LU_REFERENCE},
        {ROLE_LOW_LEVEL, G::LOW_LEVEL_BELOW},    {ROLE_PEAK_INDICATOR, G::PEAK_INDICATOR},
        {ROLE_ALERT_INDICATOR, G::ALERT_INDICATOR}, {ROLE_RADAR_SPEED, G::RADAR_SPEED},
        {ROLE_RADAR_RESOLUTION, G::RADAR_RESOLUTION}, {ROLE_PAUSE, G::PAUSE},
        {ROLE_RESET, G::RESET},                  {ROLE_DESCRIPTOR_1, G::DESCRIPTOR_1},
        {ROLE_DESCRIPTOR_2, G::DESCRIPTOR_2},    {ROLE_LOUDNESS_STD, G::LOUDNESS_STD},
        {ROLE_SLIDING, G::SLIDING_LOUDNESS},     {ROLE_MAX, G::LOUDNESS_MAX},
        {ROLE_MOMENTARY_RANGE, G::MOMENTARY_RANGE}, {ROLE_PROG_ID, G::PROG_ID},
        {ROLE_M_THRESHOLD, G::M_THRESHOLD},      {ROLE_TP_METERS, G::TP_METERS},
        {ROLE_PRESET_VIEW, G::PRESETS},
    };
    const int32_t base = G::BaseOf(engine);
    for (const auto& r : roles)
        map.words[static_cast<size_t>(r.role)] = static_cast<int16_t>(base + r.offset);
    return map;
}

// Only a lock word equal to LOCKED selects the locked form; other values count as unlocked.
std::string UnitGaugeBall::FormatGaugeTime(int32_t lock, uint32_t seconds)
{
    return FormatElapsedTime(lock == LOCKED, seconds);
}

// ---- engine blocks ----

std::string UnitGaugeBall::EngineBlock::Label()
{
    // Tags 0 to 3 give "E1", "E2", "M1" and "M2".
    const int e = Tag();
    return e < 2 ? "E" + std::to_string(e + 1) : "M" + std::to_string(e - 1);
}

// Needs a device that offers the engine interface, and an editor at this tag with a nonzero
// parameter group. A null name becomes an empty string because building a std::string from null is
// undefined.
std::string UnitGaugeBall::EngineBlock::AlgorithmLine()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    auto* unit = dynamic_cast<GaugeUnitEngines*>(device);
    AlgoBall* editor = unit ? unit->GetEditor(Tag()) : nullptr;
    const char* name = editor && editor->m_ParamGroup != 0 ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    return name ? name : "";
}

std::string UnitGaugeBall::EngineBlock::PresetLine()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const int e = Tag();
    // An engine without an algorithm name shows no preset name either. The range check also
    // protects the ENGINE_BASES lookup below.
    if (!device || e < 0 || e >= ENGINES || AlgorithmLine().empty())
        return "";
    // For tag 0 the string is asked for with ids 319 and 326.
    const int32_t first = ENGINE_BASES[e] + 1;
    return device->GetParamString(static_cast<uint8_t>(PRESET_ENGINE_1 + e), ENGINE_GENERAL, first,
                                  first + 7);
}

std::string UnitGaugeBall::EngineBlock::FitPreset(const std::string& text, int32_t width, const Font* font)
{
    auto* unit = dynamic_cast<GaugeUnitEngines*>(FindDeviceBall(this));
    return unit ? unit->FitEngineText(text, width, font) : GaugeEngineBlock::FitPreset(text, width, font);
}

// ---- descriptor fields ----

bool UnitGaugeBall::DescrViewField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            BindFirstLinks();
            UpdateTargetLevel();
            // The displayed number depends on the target, which can change while the meter stands
            // still. Without this the next Feed would see equal stamps and leave the old number in
            // place.
            m_feed.Invalidate();
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateTargetLevel();
            m_feed.Invalidate();
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA:
        // Reading happens here alone, so the invalidations above take effect with the next device
        // data notification.
        m_feed.Feed(*this, m_device, m_module, m_meter, m_ownStates);
        return true;
    default:
        break;
    }
    return GaugeBase::DescrViewField::Notify(code, sender, argument);
}

// A family set on the panel wins over the editor's. The result can be null, which callers treat as
// all options off.
const UnitGaugeBall::Family* UnitGaugeBall::RadarMeterPage::LongtermDescrViewPanel::FamilyOf()
{
    if (m_family)
        return m_family;
    UnitGaugeBall* editor = EditorOf(this);
    return editor ? &editor->GetFamily() : nullptr;
}

bool UnitGaugeBall::RadarMeterPage::LongtermDescrViewPanel::Notify(UiNotify code, UiBall* sender,
                                                                        intptr_t argument)
{
    if (code == NOTIFY_DEVICE_DATA) {
        const Family* family = FamilyOf();
        m_feed.Feed(*this, m_device, m_module, UnitDescriptorFeed::MeterOfSelection(GetDisplayMode()),
                    family && family->ownStates);
        return true;
    }
    // A new selection or target must be read again even if no meter moved. The notification still
    // goes on to the base class.
    if ((code == NOTIFY_PAGE_ACTIVE && argument) || (code == NOTIFY_PARAM_CHANGED && sender == this))
        m_feed.Invalidate();
    return GaugeBase::LongtermDescrViewPanel::Notify(code, sender, argument);
}

// Translates the parameter's number into a selection after the base update, and computes the
// target again if the two differ, because the earlier target belonged to the untranslated number.
void UnitGaugeBall::RadarMeterPage::LongtermDescrViewPanel::UpdateTargetLevel()
{
    GaugeBase::LongtermDescrViewPanel::UpdateTargetLevel();
    const Family* family = FamilyOf();
    // The selection as the kit counts it; a value outside the table is "Off".
    const int32_t selection = SelectionOfValue(m_displayMode, family && family->offFirst);
    if (selection != m_displayMode) {
        m_displayMode = selection;
        ComputeTarget(selection != SELECT_RANGE && selection != SELECT_OFF);
    }
    if (!family || !family->offKeepsMeter)
        return;
    // "Off" goes on showing what the read-out showed before (its target is the one of "Off").
    if (m_displayMode == SELECT_OFF && m_kept >= 0)
        m_displayMode = m_kept;
    else
        m_kept = m_displayMode;
}

// ---- pages ----

bool UnitGaugeBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                              UiBall* parent)
{
    return GaugeBase::MainPage::CreatePage(id, tabX, tabY, rect, parent) && CreateDescriptorBoxes(rect.Width());
}

// Adds this unit's groups to the shell. Fields 0 to 5 belong to the radar group, so the fields
// here start at 6. Each call stands before "&& ok", which means a failure is remembered but the
// remaining widgets are still created.
bool UnitGaugeBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                               UiBall* parent)
{
    if (!GaugeBase::SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    UnitGaugeBall* editor = EditorOf(this);
    const auto param = [editor](int role) { return editor ? editor->RoleParam(role) : nullptr; };
    const int32_t w = rect.Width();
    bool ok = CreateRadarGroup(w);
    // Groups 1 and 2 share a row: at width 370 they cover x 10 to 185 and 195 to 370.
    ok = CreateGroup(1, "True Peak Meters", 10, 170, w / 2 - 10, 105) && ok;
    ok = m_fields[6].Create(param(ROLE_TP_METERS), 10, 35, 105, &m_panels[1]) && ok;
    ok = CreateGroup(2, "Preset View", w / 2 + 10, 170, w / 2 - 10, 105) && ok;
    ok = m_buttons[0].Create(param(ROLE_PRESET_VIEW), 10, 35, SKIN_NORMAL, &m_panels[2]) && ok;
    m_buttons[0].SetTexts("Preset", "View", nullptr);
    ok = CreateGroup(3, "M Loudness Alert", 10, 275, w - 10, 105) && ok;
    ok = m_fields[7].Create(param(ROLE_M_THRESHOLD), 10, 35, 105, &m_panels[3]) && ok;
    return ok;
}

bool UnitGaugeBall::StatsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                               UiBall* parent)
{
    if (!GaugeBase::StatsPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    bool ok = CreateRows({&m_fields[0], &m_fields[1], &m_fields[2], &m_fields[3], &m_fields[4]});
    // The rows read program loudness, maximum, range, true-peak maximum and sliding loudness.
    UnitGaugeBall* editor = EditorOf(this);
    for (int i = 0; i < FIELDS; ++i) {
        // Relies on the meter numbers 10 to 14 being consecutive and in the order of the rows.
        m_fields[i].SetMeter(UnitDescriptorFeed::METER_PROGRAM + i);
        m_fields[i].SetReferenceOffset(0);
        m_fields[i].SetOwnStates(editor && editor->GetFamily().ownStates);
    }
    if (!editor || editor->GetFamily().programIdRow)
        ok = CreateProgramIdRow() && ok;
    ok = FinishRows() && ok;
    m_time.SetText(TimeOf(this, 0).c_str(), true);
    // These roles fill links 0 to 3 by position. Link 4 is left for BindLock, but it already has
    // its owner from the loop below.
    const int roles[] = {ROLE_UNIT, ROLE_SLIDING, ROLE_MAX, ROLE_PROG_ID};
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i].SetOwner(this);
    for (size_t i = 0; i < std::size(roles); ++i)
        m_links[i].Bind(editor ? editor->RoleParam(roles[i]) : nullptr);
    return ok;
}

// The const_casts are needed because the lookup functions take a non-const ball. Without an editor
// or device the answer is 0.
int32_t UnitGaugeBall::StatsPage::Meter(int meter) const
{
    AlgoBall* editor = FindAlgoBall(const_cast<StatsPage*>(this));
    DeviceBaseBall* device = FindDeviceBall(const_cast<StatsPage*>(this));
    return editor && device ? device->GetMeterValue(editor->m_DynMeterModule, meter) : 0;
}

// True only on the call that actually binds the lock word, so the caller refreshes once. While the
// parameter is absent the link stays empty and a later call tries again.
bool UnitGaugeBall::StatsPage::BindLock()
{
    // The lock word's row exists once the unit named its board: bound when first there.
    ParamLink& lock = m_links[4];
    UnitGaugeBall* editor = EditorOf(this);
    if (lock.GetParam() || !editor)
        return false;
    lock.Bind(SystemParam(FindDeviceBall(this), editor->GetFamily().lock));
    return lock.GetParam() != nullptr;
}

void UnitGaugeBall::StatsPage::Refresh()
{
    UnitGaugeBall* editor = EditorOf(this);
    RefreshRows(editor ? editor->RoleValue(ROLE_PROG_ID, 0) : 0);
    // A negative count is raised to 0 first, since the conversion to unsigned would make it a huge
    // number of seconds.
    m_time.SetText(TimeOf(this, static_cast<uint32_t>(std::max(0, Meter(15)))).c_str(), true);
}

bool UnitGaugeBall::StatsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            BindLock();
            Refresh();
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            Refresh();
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA: {
        AlgoBall* editor = FindAlgoBall(this);
        DeviceBaseBall* device = FindDeviceBall(this);
        if (!editor || !device)
            break;
        const int module = editor->m_DynMeterModule;
        // The time format depends on the lock word, so its first appearance rewrites the captions
        // although no meter has moved.
        if (BindLock())
            Refresh();
        const auto moved = [&](int k, int meter) {
            const uint32_t stamp = device->GetMeterStamp(module, meter);
            const bool m = stamp != m_stamps[k];
            m_stamps[k] = stamp;
            return m;
        };
        if (moved(0, 15))
            m_time.SetText(TimeOf(this, static_cast<uint32_t>(std::max(0, Meter(15)))).c_str(), true);
        // Evaluated on its own line, and the true-peak check comes first in the condition below,
        // so both stamps are recorded each time. A short circuit would leave one of them old and
        // repeat the update.
        const bool program = moved(1, UnitDescriptorFeed::METER_PROGRAM);
        if (moved(2, UnitDescriptorFeed::METER_TRUE_PEAK) || program)
            m_plr.SetText(PlrText(Meter(UnitDescriptorFeed::METER_STATE), Meter(UnitDescriptorFeed::METER_PROGRAM),
                                  Meter(UnitDescriptorFeed::METER_TRUE_PEAK)).c_str(), true);
        break;
    }
    default:
        break;
    }
    return PlrStatsPage::Notify(code, sender, argument);
}

std::string UnitGaugeBall::RadarMeterPage::RadarViewPanel::FormatTime(uint32_t seconds)
{
    return TimeOf(this, seconds);
}

bool UnitGaugeBall::RadarMeterPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                    UiBall* parent)
{
    // The search starts at the parent because the page itself has not been created yet.
    UnitGaugeBall* editor = EditorOf(parent);
    const GaugeIdMap map = editor ? editor->GetIdMap() : MapOf(METER_ENGINE_FIRST);
    // The unit is linked by its role: it may live in another group than the editor's.
    bool ok = CreateReadoutPage(id, tabX, tabY, rect, parent,
                                {map[ROLE_DESCRIPTOR_1], map[ROLE_DESCRIPTOR_2], map[ROLE_LOUDNESS_STD], map[ROLE_SLIDING],
                                 map[ROLE_MAX], -1});
    m_links[LINKED - 1].Bind(editor ? editor->RoleParam(ROLE_UNIT) : nullptr);
    // Beyond the read-outs' links: the reference and the ring spacing place every point.
    m_links[LINKED].Bind(editor ? editor->RoleParam(ROLE_REFERENCE) : nullptr);
    m_links[LINKED + 1].Bind(editor ? editor->RoleParam(ROLE_RADAR_RESOLUTION) : nullptr);
    // The page made the view as the kit's view: the unit's part follows.
    m_view.Prepare();
    m_view.SetSkippedFraction(editor && editor->GetFamily().skippedEmpty ? 0.0 : 1.0);
    SetSelectionsOffFirst(editor && editor->GetFamily().offFirst);
    for (LongtermDescrViewPanel& readout : m_readouts)
        readout.SetReferenceOffset(0);
    // Gives Notify a baseline, so the first unrelated parameter change does not ask for the
    // history.
    Remember();
    return ok;
}

void UnitGaugeBall::RadarMeterPage::Remember()
{
    UnitGaugeBall* editor = EditorOf(this);
    m_reference = editor ? editor->RoleValue(ROLE_REFERENCE, 0) : 0;
    m_resolution = editor ? editor->RoleValue(ROLE_RADAR_RESOLUTION, 0) : 0;
}

bool UnitGaugeBall::RadarMeterPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        // The shell clears the view when shown; the unit's history fills it again, asked at the
        // view's next tick or drawing (however often the page was shown before that).
        const bool handled = ReadoutRadarPage::Notify(code, sender, argument);
        // Has to follow the base call, which clears the view; asked earlier, the request would be
        // followed by that clearing.
        m_view.AskWholeHistory();
        Remember();
        return handled;
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const int32_t reference = m_reference, resolution = m_resolution;
        Remember();
        // Only a changed reference or resolution moves the plotted points. The other links report
        // here too, and a new descriptor selection must not fetch the whole history.
        if (reference != m_reference || resolution != m_resolution)
            m_view.RequestWholeHistory();
    }
    return ReadoutRadarPage::Notify(code, sender, argument);
}

// ---- the editor ----

UnitGaugeBall::UnitGaugeBall(int32_t engine, const Family& family)
    : AlgoGaugeBaseBall(engine, static_cast<uint8_t>(PRESET_ENGINE_1 + engine), family.group),
      m_family(family),
      m_idBase(family.idBases ? family.idBases[(engine - METER_ENGINE_FIRST) & 1] : G::BaseOf(engine)),
      m_map(family.mapOf ? family.mapOf(engine) : MapOf(engine))
{
    SetLeftPanelWidth(TAB_PANEL_WIDTH);
    m_NameGroup = ENGINE_GENERAL;
    // The name starts one id above the base, as in the ENGINE_BASES table.
    m_NameFirstId = static_cast<int16_t>(m_idBase + 1);
    m_NameLength = NAME_LENGTH;
    m_LevelMeterModule = m_PresetType;
    m_DynMeterModule = m_PresetType;
    m_InMeterBase = 1;
    m_FaderPageCount = family.fixedFaderPage ? 2 : 1;
    if (m_family.stereoInputs)
        SetChannelsStereo(0);
    else
        SetChannels51(0);
    // Notify acts on parameter changes whose sender is the editor itself, so the links are given
    // this as their owner before Attach binds them.
    for (ParamLink& link : m_links)
        link.SetOwner(this);
    SetIdMap(m_map);
}

UnitGaugeBall::~UnitGaugeBall()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

int32_t UnitGaugeBall::SystemValue(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(SYSTEM, SYSTEM_GROUP, id) : 0;
}

// The order is a contract: Notify derives the index from the tab id, ShowPage tests for 2 and 3,
// and Attach opens page 3. ShowPage also calls into all four entries, so main and setup must not
// be null by then.
FlipPageBall* UnitGaugeBall::PageAt(int k)
{
    FlipPageBall* pages[PAGES] = {m_mainShown, m_setupShown, &m_stats, &m_radar};
    return k >= 0 && k < PAGES ? pages[k] : nullptr;
}

// Swaps in other main and setup pages by pointer; they have to outlive their use here.
void UnitGaugeBall::UsePages(FlipPageBall* main, FlipPageBall* setup)
{
    m_mainShown = main;
    m_setupShown = setup;
}

bool UnitGaugeBall::CreateMainAndSetup(const UiRect& rect)
{
    bool ok = m_main.CreatePage(TAB_MAIN, TAB_X, TAB_Y, rect, this);
    return m_setup.CreatePage(TAB_SETUP, TAB_X, TAB_Y + TAB_STEP, rect, this) && ok;
}

std::string UnitGaugeBall::FormatTime(uint32_t seconds)
{
    const int32_t lock = SystemValue(m_family.lock);
    return m_family.formatTime ? m_family.formatTime(lock, seconds) : FormatGaugeTime(lock, seconds);
}

// The base attaches first, since the device and the height are read afterwards. Pages are created
// before they receive the ids, and the links are bound before the first refresh. As in the pages,
// creation goes on after a failure and the result reports it.
bool UnitGaugeBall::Attach(UiBall* parent)
{
    bool ok = AlgoGaugeBaseBall::Attach(parent);
    if (auto* page = dynamic_cast<FlipPageBall*>(parent))
        page->Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    DeviceBaseBall* device = GetDevice();
    const int32_t h = Height();
    const int32_t left = LeftPanelWidth();
    ok = LeftPanel().Create(0, 0, left, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // With the left panel 60 wide the pages span x 62 to 432. The tabs stand 56 apart, at y 8, 64,
    // 120 and 176.
    const UiRect rect(left + 2, 0, left + 2 + PAGE_WIDTH, h);
    ok = CreateMainAndSetup(rect) && ok;
    ok = m_stats.CreatePage(TAB_STATS, TAB_X, TAB_Y + 2 * TAB_STEP, rect, this) && ok;
    ok = m_radar.CreatePage(TAB_RADAR, TAB_X, TAB_Y + 3 * TAB_STEP, rect, this) && ok;
    m_stats.SetParamIds(m_map[ROLE_REFERENCE], m_map[ROLE_UNIT], m_map[ROLE_SLIDING], m_map[ROLE_MAX],
                        m_map[ROLE_UNIT_TYPE], m_map[ROLE_UNIT_GROUP]);
    m_radar.SetIdMap(m_map);

    if (m_family.engineBlocks) {
        auto* unit = dynamic_cast<GaugeUnitEngines*>(device);
        // The count is kept within 1 to ENGINES because it bounds the loops over m_blocks. A
        // device without the engine interface gets the full number.
        m_engineCount = std::clamp(unit ? unit->GetEngineCount() : ENGINES, 1, ENGINES);
        ok = GaugeEngineBlock::Place(m_blocks, m_engineCount, this) && ok;
        ok = m_sections.CreateAll({static_cast<uint8_t>(m_LevelMeterModule), m_InMeterBase, TRUE_PEAK_OFFSET},
                                  m_engineCount, this) && ok;
        for (int i = 0; i < GaugeTruePeakSections::SECTIONS; ++i)
            m_sections.At(i).SetUnitsPerDb(UNITS_PER_DB);
    } else {
        // Zero makes the block loop in RefreshMeters do nothing.
        m_engineCount = 0;
    }

    ok = m_reset.Create(RESET_LED, RoleParam(ROLE_RESET), TAB_X, h - m_family.resetRise, SKIN_NORMAL, &LeftPanel()) &&
         ok;
    m_reset.SetColors(UiTheme::NO_COLOR, THEME_AMBER);
    ok = PauseButton().Create(RoleParam(ROLE_PAUSE), TAB_X, h - m_family.pauseRise, SKIN_NORMAL, &LeftPanel()) && ok;
    PauseButton().SetColors(UiTheme::NO_COLOR, THEME_AMBER);

    m_links[0].Bind(RoleParam(ROLE_RESET));
    m_links[1].Bind(SystemParam(device, m_family.remoteLock));
    m_links[2].Bind(SystemParam(device, m_family.resetting));
    m_links[3].Bind(RoleParam(ROLE_TP_METERS));
    m_links[4].Bind(RoleParam(ROLE_PRESET_VIEW));
    RefreshMeters();
    // Opens on the radar page and also brings the buttons up to date through RefreshButtons.
    ShowPage(3);
    return ok;
}

void UnitGaugeBall::ShowPage(int k)
{
    FlipPageBall* shown = PageAt(k);
    // A repeated choice is ignored only while the page is visible; a hidden one is activated
    // again.
    if (!shown || (k == m_shown && shown->IsVisible()))
        return;
    for (int i = 0; i < PAGES; ++i)
        PageAt(i)->SetActive(false);
    // Set before the activation, so that code reading m_shown while the page becomes active, such
    // as CoverAllowedOnShownPage, gets the new page.
    m_shown = k;
    shown->SetActive(true);
    // The reset button belongs to the statistics and radar pages. Its visibility comes first
    // because RefreshButtons skips a hidden button.
    m_reset.SetVisible(k == 2 || k == 3);
    RefreshButtons();
    AllowSidePanel();
}

void UnitGaugeBall::AllowSidePanel()
{
    AllowEnginePanel(CoverAllowedOnShownPage());
}

bool UnitGaugeBall::CoverAllowedOnShownPage() const
{
    // Bit k of the mask forbids the cover on page k: a mask of 8 forbids it on the radar page
    // alone. An index outside the pages, as before the first ShowPage, allows it.
    return m_shown < 0 || m_shown >= PAGES || (m_family.uncoveredPages & (1u << m_shown)) == 0;
}

// Applies the two view settings: which true-peak section is visible, and whether the engine blocks
// are. With stereo inputs every setting except off is turned into the stereo one before the
// section is chosen.
void UnitGaugeBall::RefreshMeters()
{
    const int32_t presets = RoleValue(ROLE_PRESET_VIEW, 0);
    int32_t tpMeters = RoleValue(ROLE_TP_METERS, 0);
    // A stereo meter's one true-peak setting shows its "L" and "R" strips.
    if (m_family.stereoInputs && tpMeters != GaugeTruePeakSections::TP_OFF)
        tpMeters = GaugeTruePeakSections::TP_STEREO;
    m_sections.ShowOnly(SectionFor(tpMeters, presets));
    for (int i = 0; i < m_engineCount; ++i)
        m_blocks[i].SetVisible(presets != 0);
}

void UnitGaugeBall::RefreshButtons()
{
    const bool locked = SystemValue(m_family.remoteLock) != 0;
    if (m_reset.IsVisible()) {
        // Without the unit's rule no reset covers this engine.
        auto* unit = dynamic_cast<GaugeUnitEngines*>(GetDevice());
        GaugeUnitEngines::ResetLook look;
        // This look stands when the device has no rule of its own: active unless remotely locked.
        // Otherwise the unit decides from the resetting word, the lock and the engine index. The
        // pause button follows the lock alone.
        look.active = !locked;
        if (unit)
            look = unit->GetResetLook(SystemValue(m_family.resetting), locked, m_EngineIndex);
        m_reset.SetLed(look.led);
        m_reset.SetColors(look.amberBoth ? THEME_AMBER : UiTheme::NO_COLOR, THEME_AMBER);
        m_reset.SetInactive(!look.active);
    }
    PauseButton().SetInactive(locked);
}

bool UnitGaugeBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (sender != this) {
            if (argument) {
                RefreshMeters();
                RefreshButtons();
            }
            // Leaving always allows the engine panel, while entering depends on the page that is
            // shown.
            AllowEnginePanel(argument == 0 || CoverAllowedOnShownPage());
        }
        break;
    case NOTIFY_ACTIVATED:
        // Only direct children count as tabs, since a nested control could carry an id in the same
        // range. The subtraction needs the tab ids to be consecutive in PageAt's order.
        if (sender && sender->GetParent() == this) {
            const int k = sender->GetId() - TAB_MAIN;
            if (k >= 0 && k < PAGES) {
                ShowPage(k);
                return true;
            }
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            RefreshMeters();
            RefreshButtons();
            return true;
        }
        break;
    default:
        break;
    }
    return AlgoGaugeBaseBall::Notify(code, sender, argument);
}

bool UnitGaugeBall::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (DeviceBaseBall* device = GetDevice()) {
        bool changed = false;
        // The blocks name the algorithms and presets of several engines, so a change in any of the
        // four redraws the editor. The loop runs to the end so that each stamp is stored and one
        // change causes one redraw.
        for (int e = 0; e < ENGINES; ++e) {
            const uint32_t stamp = device->GetEngineChangeStamp(static_cast<uint8_t>(PRESET_ENGINE_1 + e));
            changed = changed || stamp != m_engineStamps[e];
            m_engineStamps[e] = stamp;
        }
        if (changed)
            Invalidate();
    }
    return AlgoGaugeBaseBall::Tick(count, now);
}

// True with an empty address means the fader exists but controls nothing; false means there is no
// such fader or page.
bool UnitGaugeBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (fader < 0 || fader >= 6)
        return false;
    DeviceBaseBall* device = GetDevice();
    if (m_FaderPage == 0) {
        // The stored word is an offset from the id base, with -1 for unassigned. With base 192,
        // fader 2 keeps its assignment at 192 + 26 + 2 = 220, and a stored 13 points to id 205. An
        // offset that is not one of the editor's own parameters is treated as unassigned.
        const int32_t stored =
            device ? device->GetParamValue(m_PresetType, ENGINE_GENERAL, m_idBase + USER_FADER_OFFSET + fader) : -1;
        address = stored != -1 && OwnParam(m_idBase + stored) ? ParamAddress{m_PresetType, m_ParamGroup, m_idBase + stored}
                                                              : ParamAddress{};
        return true;
    }
    if (m_FaderPage != 1 || !m_family.fixedFaderPage)
        return false;
    address = ParamAddress{m_PresetType, m_ParamGroup, m_idBase + FADER_PAGE_1[fader]};
    return true;
}

void UnitGaugeBall::SetReset(bool on)
{
    WriteRole(ROLE_RESET, on ? 1 : 0);
}

bool UnitGaugeBall::RequestRadarHistory(int32_t first, int32_t count)
{
    DeviceBaseBall* device = GetDevice();
    // A dynamic_cast of null gives null, so a missing device, a missing task and a task without
    // the radar interface all end in false, and nothing is requested.
    auto* link = dynamic_cast<GaugeRadarLink*>(device ? device->GetSyncTask() : nullptr);
    return link && link->RequestGaugeRadarHistoryData(m_DynMeterModule, first, count);
}

// Reads this engine's own reset parameter, unlike RefreshButtons, which looks at the system-wide
// resetting word. An unreadable parameter counts as not resetting.
bool UnitGaugeBall::IsResetting()
{
    return RoleValue(ROLE_RESET, 0) != 0;
}
