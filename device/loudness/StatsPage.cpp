/*
 * Builds the statistics page's title, passes parameter ids on to the fields and writes the
 * captions. CreatePage finds the editor and device that the later calls read from, SetFields must
 * come before SetParamIds for the fields to get their ids, and RefreshValues then turns the
 * current parameter values into text. Without an editor or device the refresh leaves the captions
 * alone.
 */
#include "device/loudness/StatsPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/UiRect.h"

namespace GaugeBase {

namespace {
constexpr int32_t INSET = 10;
constexpr int32_t INSET_NARROW = 7;
constexpr int32_t TITLE_X = 35, TITLE_Y = 50, TITLE_W = 300, TITLE_H = 30;
constexpr UiColor WHITE = 0xFFFFFF;
}  // namespace

StatsPage::StatsPage() = default;
StatsPage::~StatsPage() = default;

bool StatsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!AddPage(id, "Stats", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent))
        return false;
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    m_module = m_editor ? m_editor->m_DynMeterModule : 0;
    const bool ok = m_title.CreateText(TITLE_X, TITLE_Y, TITLE_W, TITLE_H, "Statistics",
                                       GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_TOP_LEFT, COLOR_TEXT, this);
    m_title.SetColor(WHITE);
    return ok;
}

// Copies five pointers without taking ownership. Null entries are allowed, as SetParamIds skips
// them.
void StatsPage::SetFields(DescrViewField* const fields[FIELDS])
{
    for (int i = 0; i < FIELDS; ++i)
        m_fields[i] = fields[i];
}

// The reference id goes to the fields alone and is not kept here. A negative type or group stands
// for the editor's own, filled in by RefreshValues; the fields receive the pair as given.
void StatsPage::SetParamIds(int32_t referenceId, int32_t unitId, int32_t slidingId, int32_t maxId,
                            int32_t presetType, int32_t group)
{
    m_unitId = unitId;
    m_slidingId = slidingId;
    m_maxId = maxId;
    m_unitType = presetType;
    m_unitGroup = group;
    for (DescrViewField* field : m_fields)
        if (field)
            field->SetParamIds(referenceId, unitId, presetType, group);
}

std::string StatsPage::ValueText(int32_t id)
{
    if (id < 0 || !m_device || !m_editor)
        return "";
    ParamGroupBase* group = m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup);
    Param* param = group ? group->GetParam(id) : nullptr;
    if (!param)
        return "";
    return group->GetValueText(m_device, param, group->GetShownValue(m_device, id));
}

void StatsPage::RefreshValues(StaticBall* slidingCaption, StaticBall* maxCaption)
{
    if (!m_device || !m_editor)
        return;
    // The editor's address is stored on the first refresh and stays until SetParamIds replaces it.
    // This must precede the casts to uint8_t below, which would turn -1 into 255.
    if (m_unitType < 0)
        m_unitType = m_editor->m_PresetType;
    if (m_unitGroup < 0)
        m_unitGroup = m_editor->m_ParamGroup;
    const int32_t unit = m_unitId < 0 ? UNIT_LUFS
                                      : ParamGroupBase::ShownValue(m_device, static_cast<uint8_t>(m_unitType),
                                                                   static_cast<uint8_t>(m_unitGroup), m_unitId);
    m_rangeCaption.SetText(ReadoutUnit(SELECT_RANGE, unit).c_str(), true);
    for (StaticBall& caption : m_unitCaptions)
        caption.SetText(UnitName(unit).c_str(), true);
    // When the value text is empty the caption still shows its fixed words.
    if (slidingCaption)
        slidingCaption->SetText(("Sliding Loudness " + ValueText(m_slidingId)).c_str(), true);
    if (maxCaption)
        maxCaption->SetText(("Loudness Max " + ValueText(m_maxId)).c_str(), true);
}

bool StatsPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t inset = m_device && m_device->GetDeviceType() == INSET_NARROW_TYPE ? INSET_NARROW : INSET;
    // The right edge has no inset: a height of 500 with inset 10 fills from y 10 to 490 and from x
    // 10 to the full width.
    const UiRect back(inset, inset, Width(), Height() - inset);
    UiFillRect(x, y, canvas, &back, 0, 255);
    // The qualified call goes straight to UiBall, passing over any Draw of the classes in between.
    return UiBall::Draw(x, y, canvas);
}

}  // namespace GaugeBase
