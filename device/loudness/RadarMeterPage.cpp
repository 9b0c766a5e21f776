/*
 * Connects a loudness editor's parameters to the radar page and turns a descriptor selection into
 * read-out text. CreatePage finds the editor and device, SetIdMap supplies the parameter ids, and
 * RefreshReadoutValues or SetReadoutValues stores the unit and integration times that ReadoutText
 * then uses. Until an id, the editor and the device are all present, lookups yield fallbacks or
 * empty text. Notify ties the radar view's buffers to the page being shown or hidden.
 */
#include "device/loudness/RadarMeterPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/params/ParamGroupBase.h"

namespace GaugeBase {

RadarMeterPage::RadarMeterPage()
{
    // A negative id means "no such parameter" to OwnValue and ValueText, so a page without a map
    // reads fallbacks instead of parameter 0.
    m_map.words.fill(-1);
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

RadarMeterPage::~RadarMeterPage() = default;

bool RadarMeterPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!AddPage(id, "Radar", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent))
        return false;
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    return true;
}

bool RadarMeterPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && m_radar) {
        DeviceHost* host = DeviceHost::Get();
        if (argument) {
            // Activation comes first because it may allocate buffers and rebuild the picture; the
            // history is then cleared for a fresh start. Without a host, anti-aliasing counts as
            // on.
            m_radar->SetActive(host ? host->IsAntiAliasEnabled() : true);
            m_radar->ClearHistory();
        } else if (m_radar->IsAntiAliased() && !(host && host->IsGen2Mode())) {
            m_radar->FreeBuffers();
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

void RadarMeterPage::SetIdMap(const GaugeIdMap& map)
{
    m_map = map;
    m_descriptor1Id = map[ROLE_DESCRIPTOR_1];
    m_descriptor2Id = map[ROLE_DESCRIPTOR_2];
    m_slidingId = map[ROLE_SLIDING];
    m_maxId = map[ROLE_MAX];
}

int32_t RadarMeterPage::OwnValue(int32_t id, int32_t fallback)
{
    if (id < 0 || !m_device || !m_editor)
        return fallback;
    return ParamGroupBase::ShownValue(m_device, m_editor->m_PresetType, m_editor->m_ParamGroup, id);
}

void RadarMeterPage::RefreshReadoutValues(int32_t descriptorId)
{
    int32_t unit = UNIT_LUFS;
    if (m_map.Has(ROLE_UNIT) && m_device && m_editor) {
        // The unit may live in another parameter group than the editor's own, so its address is
        // resolved through the map, while the other values come from OwnValue.
        uint8_t type = 0, group = 0;
        m_map.ResolveUnitAddress(m_editor->m_PresetType, m_editor->m_ParamGroup, type, group);
        unit = ParamGroupBase::ShownValue(m_device, type, group, m_map[ROLE_UNIT]);
    }
    SetReadoutValues(unit, SelectionOfValue(OwnValue(descriptorId, SELECT_OFF), m_offFirst), OwnValue(m_slidingId, 0),
                     OwnValue(m_maxId, 0));
}

void RadarMeterPage::SetReadoutValues(int32_t unitIndex, int32_t unitRow, int32_t sliding, int32_t max)
{
    m_unitIndex = unitIndex;
    m_unitRow = unitRow;
    m_slidingValue = sliding;
    m_maxValue = max;
}

std::string RadarMeterPage::ValueText(int32_t id, int32_t value)
{
    if (id < 0 || !m_device || !m_editor)
        return "";
    // The group formats the value, so a parameter's own wording appears; a missing group or
    // parameter gives an empty string.
    ParamGroupBase* group = m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup);
    Param* param = group ? group->GetParam(id) : nullptr;
    return param ? group->GetValueText(m_device, param, value) : "";
}

// The selection is read afresh here, but the unit and integration times are the stored ones, so
// these must be set beforehand. A range reading also stores UNIT_LU, which UnitIndex() returns
// until the values are next set.
std::string RadarMeterPage::ReadoutText(int32_t descriptorId)
{
    const int32_t value = OwnValue(descriptorId, SELECT_OFF);
    const int32_t selection = SelectionOfValue(value, m_offFirst);
    switch (selection) {
    case SELECT_RANGE:
        m_unitIndex = UNIT_LU;
        return ValueText(descriptorId, value) + " " + ReadoutUnit(m_unitRow, m_unitIndex);
    case SELECT_PROGRAM:
        return ValueText(descriptorId, value) + " " + ReadoutUnit(m_unitRow, m_unitIndex);
    case SELECT_SLIDING:
        return "Sliding " + ValueText(m_slidingId, m_slidingValue) + " " + ReadoutUnit(m_unitRow, m_unitIndex);
    case SELECT_MAX:
        return "Max " + ValueText(m_maxId, m_maxValue) + " " + ReadoutUnit(m_unitRow, m_unitIndex);
    default:
        return "";
    }
}

void RadarMeterPage::FormatReadout(StaticBall& text, int32_t descriptorId)
{
    text.SetText(ReadoutText(descriptorId).c_str(), true);
}

}  // namespace GaugeBase
