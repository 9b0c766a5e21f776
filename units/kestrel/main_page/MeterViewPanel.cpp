/*
 * Shows one loudness meter as two pages in the same rectangle, the radar and a panel of
 * statistics, with a button on each that leads to the other. The panel owns an editor, which
 * creates both pages, hands them the meter's parameter ids and reports the page shown to the main
 * page above it. The statistics follow parameter links: a change comes back to the panel as a
 * notification and refreshes its texts and the choice of true-peak section. The radar's buffers
 * may be freed while the page is inactive, so its history is asked for again on each activation.
 */
#include "units/kestrel/main_page/MeterViewPanel.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeTruePeakSections.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelParamGroupGauge.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/DeviceMainPage.h"
#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"

using namespace GaugeBase;
using Task = KestrelSyncTask;
using Sections = GaugeTruePeakSections;
using Stats = MeterViewPanel::DeviceMainGaugeAlgo::StatsPanel;

namespace {

constexpr int32_t ENGINE_M1 = 2;
constexpr uint8_t GAUGE_GROUP = KestrelParamGroupGauge::GROUP;
constexpr uint8_t ENGINE_GENERAL = 9;
constexpr int32_t NAME_LENGTH = 32;
constexpr uint8_t METER_MODULE = 5;
constexpr int32_t TRUE_PEAK_OFFSET = 406;
constexpr int16_t UNITS_PER_DB = 10;
constexpr int32_t BUTTON_STYLE = 4, BUTTON_COLOR = 3;
constexpr UiColor BLACK = 0x000000, WHITE = 0xFFFFFF, GREY = 0x666666;
constexpr int SOURCES = 3;

// The rows: field rectangle's top, kind, unit label, creation caption, and whether the unit
// label follows the loudness unit.
struct StatsRow {
    int32_t y;
    uint8_t kind;
    int meter;
    const char* unit;
    const char* caption;
    bool loudness;
};
// Row i describes m_fields[i], m_units[i] and m_captions[i], so the table's order is the order on
// screen.
constexpr StatsRow ROWS[Stats::FIELDS] = {
    {10, DescrViewField::KIND_PROGRAM, 10, "LUFS", "Program Loudness", true},
    {50, DescrViewField::KIND_FIFTH, 13, "dBTP", "True-peak Max", false},
    {90, DescrViewField::KIND_MAX, 11, "LUFS", "S Loudness Max", true},
    {130, DescrViewField::KIND_SLIDING, 14, "LUFS", "Peak to Loudness", true},
    {170, DescrViewField::KIND_RANGE, 12, "LU", "Loudness Range", false},
};
// Positions in ROWS of the two captions RefreshTexts rewrites; they must follow if rows are moved.
constexpr int MAX_ROW = 2, SLIDING_ROW = 3;

}  // namespace

// ---- the statistics ----

Stats::StatsPanel()
{
    // Notify takes a parameter change as its own only when the sender is this panel, hence the
    // owner on each link.
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

Stats::~StatsPanel()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

// The -1 for other formats equals no section index, so UpdateFormat hides all of them without a
// case of its own.
int Stats::SectionOfFormat(int32_t format)
{
    switch (format) {
    case 1: return STEREO;
    case 2: return FIVE_ONE;
    case 3: return SEVEN_ONE;
    default: return -1;
    }
}

int32_t Stats::Value(int32_t type, int32_t group, int32_t id)
{
    // Negative ids mean "not set" and must be caught before the casts, which would turn -1 into
    // 255.
    if (!m_device || type < 0 || group < 0 || id < 0)
        return 0;
    return ParamGroupBase::ShownValue(m_device, static_cast<uint8_t>(type), static_cast<uint8_t>(group), id);
}

bool Stats::Create(int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, w, h, COLOR_INSET, 0, parent);
    SetColor(BLACK);
    // Both lookups start from this panel, so it must already have been created under its parent;
    // the parameter groups below depend on them.
    m_device = FindDeviceBall(this);
    m_editor = dynamic_cast<AlgoGaugeBaseBall*>(FindAlgoBall(this));
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_12) : nullptr;
    SetFont(font);
    for (int i = 0; i < FIELDS; ++i) {
        const StatsRow& r = ROWS[i];
        UnitGaugeBall::DescrViewField& field = m_fields[static_cast<size_t>(i)];
        // Create stands before "&& ok" here and below, so one failed item does not keep the rest
        // from being made.
        ok = field.Create(10, r.y, 60, 30, COLOR_NONE, r.kind, this) && ok;
        field.SetMeter(r.meter);
        field.SetReferenceOffset(0);
        field.SetOwnStates(true);
        ok = m_units[static_cast<size_t>(i)].CreateLabel(75, r.y + 3, r.unit, font, COLOR_TEXT, this) && ok;
        ok = m_captions[static_cast<size_t>(i)].CreateText(10, r.y + 17, 140, 14, r.caption, font, TEXT_LEFT_LINE,
                                                           COLOR_TEXT, this) && ok;
        m_units[static_cast<size_t>(i)].SetColor(WHITE);
        m_captions[static_cast<size_t>(i)].SetColor(WHITE);
    }
    ok = m_dbtp.CreateLabel(180, 13, "dBTP", font, COLOR_TEXT, this) && ok;
    m_dbtp.SetColor(WHITE);
    // The three sections read the same source and lie over each other at the same corner;
    // UpdateFormat lets at most one show.
    const Sections::Source source{METER_MODULE, 1, TRUE_PEAK_OFFSET};
    ok = Sections::CreateSection(m_sections[STEREO], Sections::STEREO_STRIPS, source, w - 135, 7, 130, h - 20,
                                 UNITS_PER_DB, this) && ok;
    ok = Sections::CreateSection(m_sections[FIVE_ONE], Sections::POINT_ONE_STRIPS, source, w - 135, 7, 130, h - 20,
                                 UNITS_PER_DB, this) && ok;
    ok = Sections::CreateSection(m_sections[SEVEN_ONE], Sections::SEVEN_ONE_STRIPS, source, w - 135, 7, 135, h - 20,
                                 UNITS_PER_DB, this) && ok;
    ok = Sections::CreateTitleLines(m_lines, this) && ok;
    ParamGroupBase* gauge = m_device && m_editor ? m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup)
                                                 : nullptr;
    ok = m_reset.Create(gauge ? gauge->GetParam(RESET) : nullptr, 110, h - 60, BUTTON_STYLE, this) && ok;
    m_reset.SetTexts("Reset", "M1", nullptr);
    ok = m_greyLines[0].Create(80, h - 34, 20, 1, COLOR_TEXT, this) && ok;
    ok = m_greyLines[1].Create(80, h - 74, 1, 40, COLOR_TEXT, this) && ok;
    for (StaticBall& line : m_greyLines)
        line.SetColor(GREY);
    // The source and the three sources' formats decide the section.
    ParamGroupBase* in = m_device ? m_device->GetParamGroup(Task::PRESET_IN, 0) : nullptr;
    // Links 3 to 6 are bound once here, as the input parameters do not depend on the id map; links
    // 0 to 2 wait for SetParamIds.
    m_links[3].Bind(in ? in->GetParam(SOURCE) : nullptr);
    // The formats lie two ids apart: sources 0, 1 and 2 use SOURCE_FORMAT_FIRST plus 0, 2 and 4.
    for (int s = 0; s < SOURCES; ++s)
        m_links[static_cast<size_t>(4 + s)].Bind(in ? in->GetParam(SOURCE_FORMAT_FIRST + 2 * s) : nullptr);
    // Must follow the creation of the sections and lines, whose visibility it sets.
    UpdateFormat();
    return ok;
}

// A negative unit type or group stands for the editor's own. The ids are kept as given, and
// RefreshTexts resolves them by the same rule.
void Stats::SetParamIds(int32_t referenceId, int32_t unitId, int32_t slidingId, int32_t maxId, int32_t unitType,
                        int32_t unitGroup)
{
    m_unitId = unitId;
    m_slidingId = slidingId;
    m_maxId = maxId;
    m_unitType = unitType;
    m_unitGroup = unitGroup;
    for (UnitGaugeBall::DescrViewField& field : m_fields)
        field.SetParamIds(referenceId, unitId, unitType, unitGroup);
    ParamGroupBase* own = m_device && m_editor ? m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup)
                                               : nullptr;
    ParamGroupBase* unitGroupOf =
        m_device && m_editor
            ? m_device->GetParamGroup(static_cast<uint8_t>(unitType < 0 ? m_editor->m_PresetType : unitType),
                                      static_cast<uint8_t>(unitGroup < 0 ? m_editor->m_ParamGroup : unitGroup))
            : nullptr;
    // The unit may live in another group than the meter, whereas the two integration times are
    // looked up in the meter's own. A negative id leaves its link without a parameter.
    m_links[0].Bind(unitGroupOf && unitId >= 0 ? unitGroupOf->GetParam(unitId) : nullptr);
    m_links[1].Bind(own && slidingId >= 0 ? own->GetParam(slidingId) : nullptr);
    m_links[2].Bind(own && maxId >= 0 ? own->GetParam(maxId) : nullptr);
}

void Stats::UpdateFormat()
{
    if (!m_device)
        return;
    // The unit's own words (its mono format lies below the format rows' range); a source outside
    // the three reads as mono: no section.
    const int32_t source = m_device->GetParamValue(Task::PRESET_IN, 0, SOURCE);
    // Source 2 with format 3 reads the third format parameter and shows SEVEN_ONE; source 3 gives
    // format 0 and so no section.
    const int32_t format =
        source >= 0 && source < SOURCES ? m_device->GetParamValue(Task::PRESET_IN, 0, SOURCE_FORMAT_FIRST + 2 * source) : 0;
    const int shown = SectionOfFormat(format);
    for (int i = 0; i < SECTIONS; ++i)
        m_sections[static_cast<size_t>(i)].SetVisible(i == shown);
    m_dbtp.SetVisible(shown == SEVEN_ONE);
    for (StaticBall& line : m_lines)
        line.SetVisible(shown == SEVEN_ONE);
}

void Stats::RefreshTexts()
{
    if (!m_editor)
        return;
    const int32_t type = m_unitType < 0 ? m_editor->m_PresetType : m_unitType;
    const int32_t group = m_unitGroup < 0 ? m_editor->m_ParamGroup : m_unitGroup;
    const std::string unit = UnitName(Value(type, group, m_unitId));
    // Rows without the loudness flag keep the label they were created with, "dBTP" or "LU",
    // whatever unit is chosen.
    for (int i = 0; i < FIELDS; ++i)
        if (ROWS[i].loudness)
            m_units[static_cast<size_t>(i)].SetText(unit.c_str(), true);
    ParamGroupBase* own = m_device ? m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup) : nullptr;
    // Gives an empty text when the group or parameter is missing, so the caption then shows its
    // fixed words alone.
    const auto text = [&](int32_t id) -> std::string {
        Param* param = own && id >= 0 ? own->GetParam(id) : nullptr;
        return param ? own->GetValueText(m_device, param, Value(m_editor->m_PresetType, m_editor->m_ParamGroup, id)) : "";
    };
    // From the first refresh on this replaces the creation caption "Peak to Loudness"; with a time
    // text of "10 sec" it reads "Sliding Loudness 10 sec".
    m_captions[SLIDING_ROW].SetText(("Sliding Loudness " + text(m_slidingId)).c_str(), true);
    m_captions[MAX_ROW].SetText(("Loudness Max " + text(m_maxId)).c_str(), true);
}

bool Stats::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Parameters may have changed while the page was away, so both are renewed. This notification
    // still goes on to PanelBall, while an own parameter change ends here.
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateFormat();
        RefreshTexts();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RefreshTexts();
        UpdateFormat();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- the editor ----

MeterViewPanel::DeviceMainGaugeAlgo::DeviceMainGaugeAlgo()
    : AlgoGaugeBaseBall(ENGINE_M1, static_cast<uint8_t>(Task::PRESET_GAUGE_1), GAUGE_GROUP)
{
    m_NameGroup = ENGINE_GENERAL;
    m_NameFirstId = M1_BASE + 1;
    m_NameLength = NAME_LENGTH;
    // The radar view takes the module for its history requests from the editor's m_DynMeterModule;
    // the true-peak sections name the same module through METER_MODULE.
    m_LevelMeterModule = METER_MODULE;
    m_DynMeterModule = METER_MODULE;
}

MeterViewPanel::DeviceMainGaugeAlgo::~DeviceMainGaugeAlgo() = default;

bool MeterViewPanel::DeviceMainGaugeAlgo::Create(int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent)
{
    bool ok = AlgoGaugeBaseBall::Attach(parent);
    ok = m_radar.Create(x, y, w, h, this) && ok;
    // Each button is a child of the page it leaves, so it vanishes with that page and only the way
    // to the other one can be pressed.
    ok = m_page2.Create(PAGE_2, nullptr, 7, h - 60, BUTTON_STYLE, BUTTON_COLOR, &m_radar) && ok;
    m_page2.SetTexts("Page", "2", nullptr);
    ok = m_stats.Create(x, y, w, h, this) && ok;
    ok = m_page1.Create(PAGE_1, nullptr, 7, h - 60, BUTTON_STYLE, BUTTON_COLOR, &m_stats) && ok;
    m_page1.SetTexts("Page", "1", nullptr);
    // Comes after both pages exist, because SetIdMap hands the ids on to them and binds their
    // links.
    SetIdMap(MainMap());
    m_stats.SetVisible(false);
    return ok;
}

void MeterViewPanel::DeviceMainGaugeAlgo::SetIdMap(const GaugeIdMap& map)
{
    // The base goes first: the radar's SetIdMap reads role values and parameters back through the
    // editor, which must have the new map by then.
    AlgoGaugeBaseBall::SetIdMap(map);
    m_stats.SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_SLIDING], map[ROLE_MAX], map[ROLE_UNIT_TYPE],
                        map[ROLE_UNIT_GROUP]);
    m_radar.SetIdMap(map);
}

// Climbs to the nearest DeviceMainPage and stops there; under any other parent nothing is told.
// Pages count from 0, so the button marked 2 reports 1.
void MeterViewPanel::DeviceMainGaugeAlgo::TellMainPage(int32_t page)
{
    for (UiBall* ball = GetParent(); ball; ball = ball->GetParent())
        if (auto* main = dynamic_cast<DeviceMainPage*>(ball)) {
            main->SetViewPage(0, page);
            return;
        }
}

bool MeterViewPanel::DeviceMainGaugeAlgo::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_page2) {
        m_radar.SetVisible(false);
        // Done while the panel is still hidden, so it appears with the section of the present
        // format.
        m_stats.UpdateFormat();
        m_stats.SetVisible(true);
        // Calls the panel directly, as switching pages inside the editor is no page activation of
        // its own; the argument 1 makes it renew its captions.
        m_stats.Notify(NOTIFY_PAGE_ACTIVE, &m_stats, 1);
        TellMainPage(1);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender == &m_page1) {
        m_stats.SetVisible(false);
        m_radar.SetVisible(true);
        TellMainPage(0);
        return true;
    }
    if (code == NOTIFY_PAGE_ACTIVE) {
        DeviceHost* host = DeviceHost::Get();
        if (argument) {
            // The argument is the host's anti-alias setting, taken anew on each activation;
            // without a host it counts as on.
            m_radar.SetActive(host ? host->IsAntiAliasEnabled() : true);
            // The unit's history fills the radar again.
            m_radar.AskWholeHistory();
            m_shown = true;
        } else if (m_radar.HasBuffers() && !(host && host->IsGen2Mode())) {
            m_radar.FreeBuffers();
        }
    }
    // Activation is passed on as well, since the base has its own part in it; only the two page
    // buttons end above.
    return AlgoGaugeBaseBall::Notify(code, sender, argument);
}

// ---- the panel ----

GaugeIdMap MeterViewPanel::MainMap()
{
    // Must name the engine the editor's constructor passes to its base, or the ids would belong to
    // another meter.
    return KestrelAlgoGaugeBall::KestrelMapOf(ENGINE_M1);
}

MeterViewPanel::MeterViewPanel() = default;

MeterViewPanel::~MeterViewPanel()
{
    // The destructor's body runs before the members are destroyed, so the editor is detached while
    // it and the panel still exist. It is null if Create never ran.
    if (m_editor)
        m_editor->Detach();
}

bool MeterViewPanel::Create(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colorIndex, uint32_t flags,
                            UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, w, h, colorIndex, flags, parent);
    SetColor(BLACK);
    // Made only after the panel itself, which is the parent the editor attaches to and whose
    // ancestors TellMainPage climbs.
    m_editor = std::make_unique<DeviceMainGaugeAlgo>();
    return m_editor->Create(0, 0, w, h, this) && ok;
}
