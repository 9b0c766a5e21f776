/*
 * Runs a table-built editor whose record supplies the id shift, meter geometry, titles and trim
 * pages, so one class can serve devices with shifted parameter ids. Attach adds meters, titles,
 * the calibration button and trim pages to the table's pages, binds the parameter links, then lets
 * RefreshPages match the fields to the current values. Later changes come in through Notify, which
 * refreshes the pages and, for parameters that the fader rules depend on, asks the device to
 * update the affected faders. Fader lookups pass through ToolboxFaderRules with a fresh Config.
 */
#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"

#include "algorithms/eq_fx_surround/ToolboxRows.h"
#include "comm/sync/FaderFrame.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiNotify.h"

namespace {

constexpr uint8_t NO_TYPE = 255;
constexpr int32_t REF_SELECT = 55;   // Citrine's; its twin has none
constexpr int32_t METER_WIDTH = 10, METER_TOP = 30, METER_GAP = 5;
constexpr int FORMAT_PAGE = 1, BASS_PAGE = 2, TRIM_PAGE = 4, CALIB_PAGE = 5;
constexpr int32_t TRIM_TAB_Y = 10, TRIM_TOP = 70;
constexpr int32_t CALIBRATION_X = 40, CALIBRATION_Y = 30;

// The n-th panel of `page`; null past its panels.
UiBall* PanelOf(UiBall* page, int n)
{
    // Counts from zero: n drops only when a child is a panel, because && stops before it for other
    // children. With n = 2 the third panel is returned.
    for (size_t i = 0; page && i < page->GetChildCount(); ++i)
        if (dynamic_cast<PanelBall*>(page->GetChild(i)) && n-- == 0)
            return page->GetChild(i);
    return nullptr;
}

}  // namespace

AlgoToolboxBall::AlgoToolboxBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const ToolboxRecord& record)
    : AlgoTableBall(engine, presetType, algorithm, record.table), m_toolbox(record)
{
    // As owner, the editor gets the links' changes in Notify with itself as sender. Attach binds
    // them later.
    for (ParamLink& link : m_watched)
        link.SetOwner(this);
    for (ParamLink& link : m_shown)
        link.SetOwner(this);
}

// Works everything out from current values and keeps no state between calls, so it can be repeated
// after any change.
void AlgoToolboxBall::RefreshPages()
{
    const int32_t s = m_toolbox.shift;
    const ToolboxConfig c = Config();
    const int32_t f = c.outputFormat, mode = c.lfeMode;
    // Takes an unshifted id. A table without that field gives null, which disable skips.
    const auto field = [this, s](int32_t id) { return FindField(this, id + s); };
    const auto disable = [&field](int32_t id, bool off) {
        if (ParamField* p = field(id))
            p->SetDisabled(off);
    };
    disable(TI::MONO_90, f == 0 || f == 2);
    disable(TI::MONO_OUTPUT, f != 3);
    // Each mix level belongs to one output format: format 1 shows one field, formats 2 and 3 show
    // three each, and format 0 shows none.
    const struct {
        int32_t id;
        int32_t format;
    } mixLevels[] = {{44, 1}, {49, 2}, {50, 2}, {51, 2}, {52, 3}, {53, 3}, {54, 3}};
    for (const auto& m : mixLevels)
        if (ParamField* p = field(m.id)) {
            p->SetVisible(f == m.format);
            p->ReleaseSelection();
        }
    disable(TI::LIMITER_THRESHOLD, f == 0);
    disable(TI::LIMITER_RELEASE, f == 0);
    if (m_toolbox.limiterTitles.size() == 5) {
        // Formats 0 to 2 pick their own title, and format 3 picks 3 or 4 by MONO_OUTPUT; with
        // MONO_OUTPUT at 1, k is 4. Other values fall back to 0, so k stays inside the five
        // titles.
        const size_t k = f == 3 ? (Value(TI::MONO_OUTPUT + s) == 0 ? 3 : 4) : static_cast<size_t>(f >= 0 && f < 3 ? f : 0);
        m_limiterTitle.SetText(m_toolbox.limiterTitles[k], true);
    }
    m_bassTitle.SetText(mode == 1 ? "Main Channels To LFE" : mode == 2 ? "LFE To Main Channels" : m_toolbox.bassInactiveTitle,
                        true);
    // A cut field needs both an active LFE mode and a nonzero order, which is why the orders are
    // linked in Attach too.
    disable(TI::LO_CUT, mode == 0 || Value(TI::LO_CUT_ORDER + s) == 0);
    disable(TI::HI_CUT, mode == 0 || Value(TI::HI_CUT_ORDER + s) == 0);
    disable(TI::LO_CUT_ORDER, mode == 0);
    disable(TI::HI_CUT_ORDER, mode == 0);
    for (int32_t id = TI::BASS_LEVEL_FIRST; id < TI::BASS_LEVEL_FIRST + 6; ++id)
        disable(id, mode == 0);
    disable(TI::GEN_SINE_FREQ, c.generatorType != 0);
    disable(TI::GEN_SINE_TRIM, c.generatorType != 0);
    m_calibration.SetSelected(Value(TI::GEN_ENABLE + s) != 0);
}

AlgoToolboxBall::~AlgoToolboxBall() = default;

// Expects an id with the shift already added. Without a device every value reads as 0.
int32_t AlgoToolboxBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

bool AlgoToolboxBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    const uint8_t levels = static_cast<uint8_t>(m_LevelMeterModule);
    bool ok = m_input.Create(0, levels, "Input", w - m_toolbox.meterX, 10, m_toolbox.meterWidth, 140, this);
    // Create stands before && ok so that an earlier failure doesn't skip the remaining parts.
    ok = m_limiter.Create(3, static_cast<uint8_t>(m_DynMeterModule), "Output", w - m_toolbox.limiterWidth, h - 225,
                          m_toolbox.limiterWidth, 20, this) && ok;
    ok = m_output.Create(0, levels, "Output", w - m_toolbox.meterX, h - 200, m_toolbox.meterWidth, 195, this) && ok;
    const struct {
        MeterSection& section;
        int32_t base;
    } columns[] = {{m_input, m_InMeterBase}, {m_output, m_OutMeterBase}};
    // Both columns use the same labels and offsets; only the base differs. An offset of 2 on a
    // base of 16 gives meter id 18.
    for (const auto& column : columns) {
        for (const ToolboxMeter& m : m_toolbox.meters) {
            column.section.AddSpace(m.spaceBefore);
            column.section.AddMeter(m.label, static_cast<uint8_t>(column.base + m.offset), METER_WIDTH, METER_TOP,
                                    METER_GAP);
        }
        column.section.CenterMeters();
        column.section.SetSecondaryMeter(true, SECONDARY_METER_OFFSET);
    }
    // Twenty pixels leave no room for a header above the strip.
    m_limiter.SetHeader(false);
    m_limiter.SetScaleShown(false);
    m_limiter.SetSideTexts("Limit", nullptr);
    // An absolute id of the processing module, not counted from the level meters' bases.
    m_limiter.AddMeter("", LIMITER_METER_ID, METER_WIDTH, METER_TOP, METER_GAP);
    m_limiter.CenterMeters();

    ParamGroupBase* group = OwnGroup();
    const int32_t s = m_toolbox.shift;
    // These are the parameters Config reads, so a change to one can alter what the fader rules
    // decide. The -1 leaves the last link unbound where there is no reference select.
    const int32_t watched[] = {TI::GEN_TYPE + s, TI::LFE_MODE + s, TI::OUTPUT_FORMAT + s,
                               m_toolbox.hasRefSelect ? REF_SELECT : -1};
    for (size_t k = 0; k < m_watched.size(); ++k)
        m_watched[k].Bind(group && watched[k] >= 0 ? group->GetParam(watched[k]) : nullptr);
    // RefreshPages reads these but Config doesn't, so their changes refresh the pages without
    // touching the faders.
    const int32_t shown[] = {TI::MONO_OUTPUT + s, TI::LO_CUT_ORDER + s, TI::HI_CUT_ORDER + s};
    for (size_t k = 0; k < m_shown.size(); ++k)
        m_shown[k].Bind(group ? group->GetParam(shown[k]) : nullptr);

    UiTheme* theme = UiTheme::Current();
    Font* bold = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    // Without either panel Attach returns false, while a missing calibration or trim page is
    // simply skipped.
    UiBall* limiterPanel = PanelOf(Page(FORMAT_PAGE), 2);
    UiBall* bassPanel = PanelOf(Page(BASS_PAGE), 3);
    ok = limiterPanel && m_limiterTitle.CreateText(10, 5, 300, 30, "", bold, 0, COLOR_TEXT, limiterPanel) && ok;
    ok = bassPanel && m_bassTitle.CreateText(10, 5, 300, 30, "", bold, 0, COLOR_TEXT, bassPanel) && ok;

    if (UiBall* calib = Page(CALIB_PAGE)) {
        ok = m_calibration.Create(CALIBRATION_BUTTON_ID, nullptr, CALIBRATION_X, CALIBRATION_Y, SKIN_HUGE, COLOR_FACE,
                                  calib) && ok;
        m_calibration.SetTexts("Output", "Calibration", "Signal");
        // The button owns this link, so changes made elsewhere reach Notify with the button as
        // sender, not the editor.
        m_calibrationLink.SetOwner(&m_calibration);
        m_calibrationLink.Bind(group ? group->GetParam(TI::GEN_ENABLE + s) : nullptr);
    }
    if (UiBall* trim = Page(TRIM_PAGE); trim && !m_toolbox.trimPages.empty()) {
        const AlgoSubPageSet::Layout layout{m_toolbox.trimFirstId, m_toolbox.trimTabX, m_toolbox.trimTabStep, TRIM_TAB_Y,
                                            UiRect(m_toolbox.trimLeft, TRIM_TOP, trim->Width(), trim->Height())};
        ok = m_trim.Create(m_toolbox.trimPages, layout, trim, this) && ok;
    }
    // Has to follow the creation of the titles and the button, since it fills in their text and
    // state.
    RefreshPages();
    return ok;
}

ToolboxConfig AlgoToolboxBall::Config()
{
    const int32_t s = m_toolbox.shift;
    ToolboxConfig c;
    c.generatorType = Value(TI::GEN_TYPE + s);
    c.lfeMode = Value(TI::LFE_MODE + s);
    c.outputFormat = Value(TI::OUTPUT_FORMAT + s);
    c.hasRefSelect = m_toolbox.hasRefSelect;
    // REF_SELECT is used without the shift, unlike the ids above.
    c.refSelect = c.hasRefSelect ? Value(REF_SELECT) : 0;
    return c;
}

void AlgoToolboxBall::RawFaderParam(int fader, ParamAddress& address)
{
    // Starts from an address naming no parameter, then tries the table and after it the default
    // assignment. The fader rules are not applied here.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
}

bool AlgoToolboxBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The result of the check is ignored because it edits the address in place. A dropped
    // parameter still returns true, with id -1.
    RawFaderParam(fader, address);
    ValidateFaderParam(address);
    return true;
}

bool AlgoToolboxBall::ValidateFaderParam(ParamAddress& address)
{
    // Parameters of other groups pass unchanged; true means the address was altered.
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    const int32_t s = m_toolbox.shift;
    // The rules work on unshifted ids. With a shift of 2, id 12 is checked as 10, and a
    // replacement of 11 goes back as 13.
    const ToolboxFaderOutcome o = ToolboxFaderRules::Check(address.id - s, Config());
    if (o.kind == ToolboxFaderOutcome::KEEP)
        return false;
    address.id = o.kind == ToolboxFaderOutcome::DROP ? -1 : o.id + s;
    return true;
}

// Sets bit k for each fader whose parameter the rules may change; faders 0 and 3 give 9.
// Overridden faders are left out.
uint32_t AlgoToolboxBall::CheckedFaders()
{
    DeviceBaseBall* device = GetDevice();
    uint32_t mask = 0;
    for (int k = 0; device && k < FADER_COUNT; ++k) {
        FaderAssignment ignored;
        if (device->GetFaderOverride(k, ignored))
            continue;
        // Uses the unchecked assignment: a fader already dropped to -1 would otherwise not be
        // recognised when a new setting brings its parameter back.
        ParamAddress a;
        RawFaderParam(k, a);
        if (a.type == m_PresetType && a.group == m_ParamGroup
            && ToolboxFaderRules::IsChecked(a.id - m_toolbox.shift, m_toolbox.hasRefSelect))
            mask |= 1u << k;
    }
    return mask;
}

bool AlgoToolboxBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The calibration switch shares its id with the first tab: told apart by the ball itself.
    if (sender == &m_calibration && (code == NOTIFY_ACTIVATED || code == NOTIFY_PARAM_CHANGED)) {
        const int32_t id = TI::GEN_ENABLE + m_toolbox.shift;
        // Any nonzero value switches to 0, and 0 to 1. The button is then set from the value read
        // back, not from the press.
        if (code == NOTIFY_ACTIVATED && GetDevice())
            GetDevice()->ChangeParamValue(m_PresetType, m_ParamGroup, id, Value(id) == 0 ? 1 : 0);
        m_calibration.SetSelected(Value(id) != 0);
        return true;
    }
    if (m_trim.Handle(code, sender))
        return true;
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RefreshPages();
        const Param* changed = reinterpret_cast<const Param*>(argument);
        bool watched = false;
        for (const ParamLink& link : m_watched)
            watched = watched || (changed && link.GetParam() == changed);
        // A null argument matches no link, so the pages are refreshed but the faders are not.
        const uint32_t mask = watched ? CheckedFaders() : 0;
        if (mask && GetDevice())
            GetDevice()->UpdateFaders(mask);
        return true;
    }
    const bool handled = AlgoTableBall::Notify(code, sender, argument);
    // The table may have handled a press that changes what is shown, so the field states are
    // applied again.
    if (code == NOTIFY_ACTIVATED && handled)
        RefreshPages();
    return handled;
}
