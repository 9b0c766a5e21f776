/*
 * Adapts the shared frame gauge editor to one parameter group by supplying its pages, role map and
 * fader table. Statistics arrive as tag and value pairs through a shared pair of meter words, so
 * one message carries one quantity, and each reader picks the tags it needs and keeps the last
 * value. Parameter changes redo the texts that depend on targets and units. Some groups and rows
 * depend on device type and version; that is decided while the pages are created, not later.
 */
#include "algorithms/loudness/AlgoZoisiteBall.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace GaugeBase;
using Z = ParamGroupZoisite;

namespace {

// Indexed by fader number; GetFaderParam checks the number against FADERS before reading.
constexpr int32_t FADER_IDS[FrameGaugeBall::FADERS] = {
    Z::LOUDNESS_UNIT, Z::LU_REFERENCE, Z::LOW_LEVEL_BELOW, Z::RADAR_RESOLUTION, Z::PEAK_INDICATOR, Z::ALERT_INDICATOR,
};

// Gives null when the page is not inside a FrameGaugeBall, just as GroupValue gives 0.
Param* GroupParam(UiBall* page, int32_t id)
{
    auto* editor = dynamic_cast<FrameGaugeBall*>(FindAlgoBall(page));
    return editor ? editor->OwnParam(id) : nullptr;
}

int32_t GroupValue(UiBall* page, int32_t id)
{
    auto* editor = dynamic_cast<FrameGaugeBall*>(FindAlgoBall(page));
    return editor ? editor->OwnValue(id) : 0;
}

int32_t FrameVersionWord(DeviceBaseBall* device)
{
    return device ? device->GetParamValue(FrameGaugeBall::SYSTEM_TYPE, FrameGaugeBall::GLOBAL_GROUP,
                                          FrameGaugeBall::VERSION_ID)
                  : 0;
}

bool KiteFrom(DeviceBaseBall* device, int32_t word)
{
    // Tests the device pointer first, so the type and version are not queried without one. The
    // version only has to reach the given word; newer ones pass too.
    return device && FrameGaugeBall::IsKiteOrMerlin(device->GetDeviceType()) && FrameVersionWord(device) >= word;
}

}  // namespace

// The statistics fields.

bool AlgoZoisiteBall::DescrViewField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            // Links and target level come before UpdateState, so that the field is drawn with
            // current settings when its page opens.
            BindFirstLinks();
            m_pulse = 0;
            UpdateTargetLevel();
            UpdateState();
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateTargetLevel();
            // Makes the remembered stamp differ from the device's, so the next device data is read
            // again and shown against the new target even if the meter has not moved.
            --m_lastStamp;
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA: {
        int16_t tag = 0, value = 0;
        // Without a new pair there is nothing to feed, but the notification is still consumed and
        // does not reach the base class.
        if (FrameGaugeBall::ReadDescriptorPair(m_device, m_module, m_lastStamp, tag, value))
            FrameGaugeBall::FeedDescriptorPair(*this, tag, value);
        return true;
    }
    default:
        break;
    }
    return GaugeBase::DescrViewField::Notify(code, sender, argument);
}

// The pages.

bool AlgoZoisiteBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // The boxes are created only if the base page succeeded, since they are placed on it.
    return GaugeBase::MainPage::CreatePage(id, tabX, tabY, rect, parent) && CreateDescriptorBoxes(rect.Width());
}

bool AlgoZoisiteBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                            UiBall* parent)
{
    if (!GaugeBase::SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width();
    bool ok = CreateRadarGroup(w);
    ok = CreateTruePeakPanels(w) && ok;
    // Remembered in a member because group 3 and field 7 exist only when this is true.
    m_alertPanel = KiteFrom(FindDeviceBall(this), M_ALERT_KITE_WORD);
    if (m_alertPanel) {
        ok = CreateGroup(3, "M Loudness Alert", 10, 275, w - 10, 105) && ok;
        ok = m_fields[7].Create(OwnParam(Z::M_THRESHOLD), 10, 35, 105, &m_panels[3]) && ok;
    }
    return ok;
}

bool AlgoZoisiteBall::StatsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                            UiBall* parent)
{
    if (!GaugeBase::StatsPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    DeviceBaseBall* device = FindDeviceBall(this);
    AlgoBall* editor = FindAlgoBall(this);
    // The order of the three steps matters: the five common rows, then the optional program id
    // row, then FinishRows to close the layout. A further row belongs before FinishRows.
    bool ok = CreateRows({&m_fields[0], &m_fields[1], &m_fields[2], &m_fields[3], &m_fields[4]});
    if (KiteFrom(device, PROGRAM_ID_KITE_WORD))
        ok = CreateProgramIdRow() && ok;
    ok = FinishRows() && ok;
    const int32_t linked[] = {Z::LOUDNESS_UNIT, Z::SLIDING_LOUDNESS, Z::LOUDNESS_MAX, Z::PROG_ID};
    for (size_t i = 0; i < std::size(linked); ++i) {
        m_links[i].SetOwner(this);
        // The fourth link, the program id, stays unbound unless its row was created; the first
        // three are bound on every device.
        if (i < 3 || HasProgramId())
            m_links[i].Bind(GroupParam(this, linked[i]));
    }
    // Falls back to module 0 without an editor, the same default that Notify uses.
    m_words.Attach(device, editor ? editor->m_DynMeterModule : 0);
    return ok;
}

void AlgoZoisiteBall::StatsPage::Refresh()
{
    RefreshRows(GroupValue(this, Z::PROG_ID));
}

bool AlgoZoisiteBall::StatsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Refreshes only when this page itself is activated, not when an activation from another
        // sender passes through.
        if (argument && sender == this)
            Refresh();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            Refresh();
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA: {
        DeviceBaseBall* device = FindDeviceBall(this);
        AlgoBall* editor = FindAlgoBall(this);
        const int module = editor ? editor->m_DynMeterModule : 0;
        if (m_words.Moved(WORD_TIME_LOW))
            m_time.SetText(FrameGaugeBall::ElapsedText(device, module).c_str(), true);
        // The tag word signals a new pair. Only one of the three inputs arrives at a time, so the
        // members keep the other two and the text is formed from the latest known values. Other
        // tags leave all three as they are.
        if (m_words.Moved(WORD_DESCRIPTOR_SELECT)) {
            const int16_t tag = m_words.Read(WORD_DESCRIPTOR_SELECT);
            const int16_t value = m_words.Read(WORD_DESCRIPTOR_VALUE);
            if (tag == FrameGaugeBall::TAG_STATE)
                m_state = value;
            else if (tag == FrameGaugeBall::TAG_PROGRAM)
                m_program = value;
            else if (tag == FrameGaugeBall::TAG_TRUE_PEAK)
                m_truePeak = value;
            m_plr.SetText(PlrText(m_state, m_program, m_truePeak).c_str(), true);
        }
        // Unlike the statistics fields, the page passes device data on to its base class after
        // using it.
        break;
    }
    default:
        break;
    }
    return GaugeBase::StatsPage::Notify(code, sender, argument);
}

// The radar page.

AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::RadarViewPanel()
{
    // Owners are set at construction, ahead of SetIdMap, which binds the links to parameters.
    m_rangeLink.SetOwner(this);
    m_extraLink.SetOwner(this);
}

bool AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::LabelText(int32_t unit, int32_t reference,
                                                                int32_t momentaryRange, int i, std::string& text,
                                                                UiColor& color)
{
    // The reference is stored in half steps from -36: 24 gives -24 and 25 gives -23.5. Dividing by
    // 2.0 rather than 2 keeps the half.
    return LoudnessLabelText(unit, reference / 2.0 - 36, momentaryRange, i, text, color);
}

void AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::UpdateScaleTexts()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return;
    ShowLoudnessScale(editor->RoleValue(ROLE_UNIT, 0), editor->RoleValue(ROLE_REFERENCE, 0) / 2.0 - 36,
                      editor->RoleValue(ROLE_MOMENTARY_RANGE, 0));
}

void AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::SetIdMap(const GaugeIdMap& map)
{
    // The base class takes the map first; the two extra roles are bound after it, and the scale is
    // written last, when the links are in place.
    GaugeBase::RadarViewPanel::SetIdMap(map);
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return;
    m_rangeLink.Bind(editor->RoleParam(ROLE_MOMENTARY_RANGE));
    // The extra role is optional; binding null clears an earlier link when the new map lacks it.
    m_extraLink.Bind(map.Has(ROLE_EXTRA) ? editor->RoleParam(ROLE_EXTRA) : nullptr);
    UpdateScaleTexts();
}

bool AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument)
            UpdateScaleTexts();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateScaleTexts();
            WriteTime();
            // Consumed here, so the base class does not see changes reported by the view's own
            // links.
            return true;
        }
        break;
    default:
        break;
    }
    return GaugeBase::RadarViewPanel::Notify(code, sender, argument);
}

bool AlgoZoisiteBall::RadarMeterPage::LongtermDescrViewPanel::Notify(UiNotify code, UiBall* sender,
                                                                     intptr_t argument)
{
    if (code != NOTIFY_DEVICE_DATA)
        return GaugeBase::LongtermDescrViewPanel::Notify(code, sender, argument);
    int16_t tag = 0, value = 0;
    // Returns true when no new pair has come, since device data is handled completely in this
    // override.
    if (!FrameGaugeBall::ReadDescriptorPair(m_device, m_module, m_lastStamp, tag, value))
        return true;
    const int32_t mode = GetDisplayMode();
    if (tag == FrameGaugeBall::TAG_STATE) {
        // State concerns only the range and program displays; in the other modes it is ignored.
        if ((mode == SELECT_RANGE || mode == SELECT_PROGRAM) && m_state != value) {
            m_state = static_cast<uint8_t>(value);
            UpdateState();
        }
        return true;
    }
    if (tag == FrameGaugeBall::TAG_STEADY) {
        // Steadiness is shown only for the sliding value.
        if (mode == SELECT_SLIDING) {
            m_steady = value != 0;
            UpdateState();
        }
        return true;
    }
    // Tags -1..-4 select program loudness, range, sliding and maximum; -5 none.
    static constexpr int32_t MODE_OF_TAG[] = {SELECT_PROGRAM, SELECT_RANGE, SELECT_SLIDING, SELECT_MAX};
    // The bounds are tested first because the tag forms the index: -1 gives entry 0 and -4 gives
    // entry 3. A pair for a quantity other than the displayed one is dropped.
    if (tag > FrameGaugeBall::TAG_PROGRAM || tag < FrameGaugeBall::TAG_MAX || MODE_OF_TAG[-tag - 1] != mode)
        return true;
    int32_t shown = value;
    // The target is subtracted so that the value reads relative to it: -200 with a target of -230
    // becomes 30. A range is already a difference, and the "no value" mark must stay recognisable,
    // so both are left as they are.
    if (value > VALUE_NONE && mode != SELECT_RANGE)
        shown -= GetTarget();
    if (shown != m_value) {
        m_value = static_cast<int16_t>(shown);
        UpdateState();
    }
    return true;
}

bool AlgoZoisiteBall::RadarMeterPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                 UiBall* parent)
{
    return CreateReadoutPage(id, tabX, tabY, rect, parent,
                             {Z::DESCRIPTOR_1, Z::DESCRIPTOR_2, Z::LOUDNESS_STD, Z::SLIDING_LOUDNESS, Z::LOUDNESS_MAX,
                              Z::LOUDNESS_UNIT});
}

// The editor.

AlgoZoisiteBall::AlgoZoisiteBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : FrameGaugeBall(engineIndex, presetType, paramGroup)
{
    // Called in the constructor body, where the page members already exist; the base constructor
    // runs before them.
    UsePages(m_main, m_setup, m_stats, m_radar);
}

AlgoZoisiteBall::~AlgoZoisiteBall() = default;

const GaugeIdMap& AlgoZoisiteBall::EditorMap() const
{
    return ZOISITE_ID_MAP;
}

bool AlgoZoisiteBall::CreatePages(const UiRect& rect)
{
    return CreateTabPages(rect, m_main, m_setup, m_stats, m_radar);
}

bool AlgoZoisiteBall::GetFaderParam(int fader, ParamAddress& address)
{
    // Page 1 is the only one with faders; on refusal the address keeps its old content.
    if (m_FaderPage != 1 || fader < 0 || fader >= FADERS)
        return false;
    address = {m_PresetType, m_ParamGroup, FADER_IDS[fader]};
    return true;
}
