/*
 * Shows one descriptor value as large text on a black field with a pulsing lamp. The selection
 * parameter decides the display mode, which UpdateTargetLevel reads again when the page becomes
 * active or a bound parameter changes. Binding, target computation and the remaining notifications
 * are shared with the base class, so the overrides here add only the selection and the drawing.
 */
#include "device/loudness/LongtermDescrViewPanel.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"

namespace GaugeBase {

namespace {
constexpr int32_t TEXT_X = 10;
constexpr int32_t TEXT_Y = 25;          // below the caption area
constexpr int32_t FIELD_MARGIN = 10;    // the black field leaves the bottom 10 pixels
constexpr int32_t LAMP_Y = 37;
constexpr int32_t LAMP_LEFT_X = 90;
constexpr int32_t LAMP_RIGHT_INSET = 100;
}  // namespace

LongtermDescrViewPanel::LongtermDescrViewPanel()
{
    m_selectionLink.SetOwner(this);
}

bool LongtermDescrViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                                    uint32_t style, uint8_t kind, UiBall* parent)
{
    if (!CreateField(x, y, width, height, colorIndex, kind, parent, true))
        return false;
    m_style = style;
    const bool ok = m_text.CreateText(TEXT_X, TEXT_Y, width - 2 * TEXT_X, height - TEXT_Y, "-",
                                      GaugeFont(FONT_GAUGE_LONG_TERM_VALUE), style, COLOR_TEXT, this);
    // The text is created with a theme colour word, so the fixed read-out colour has to be set
    // afterwards.
    m_text.SetColor(GAUGE_VALUE_COLOR);
    BindFirstLinks();
    return ok;
}

void LongtermDescrViewPanel::SetParamIds(int32_t referenceId, int32_t unitId, int32_t selectionId, int32_t presetType,
                                         int32_t group)
{
    DescrViewField::SetParamIds(referenceId, unitId, presetType, group);
    m_selectionId = selectionId;
    BindFirstLinks();
    // The selection parameter is looked up in the editor's own preset type and group, not in the
    // ones passed in. Without a device, an editor or a valid id the link is bound to null.
    ParamGroupBase* own =
        m_device && m_editor ? m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup) : nullptr;
    m_selectionLink.Bind(own && selectionId >= 0 ? own->GetParam(selectionId) : nullptr);
}

void LongtermDescrViewPanel::UpdateTargetLevel()
{
    // Without a selection parameter the display mode stays as it was.
    if (m_selectionId >= 0 && m_device && m_editor)
        m_displayMode = ParamGroupBase::ShownValue(m_device, m_editor->m_PresetType, m_editor->m_ParamGroup, m_selectionId);
    // Only program, sliding and max ask for a target; Range and Off do not.
    ComputeTarget(m_displayMode != SELECT_RANGE && m_displayMode != SELECT_OFF);
}

bool LongtermDescrViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateTargetLevel();
        UpdateState();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateTargetLevel();
        if (m_displayMode == SELECT_OFF) {
            m_text.SetText(" ", true);
            Invalidate();
            // Changing the kept stamp makes it differ from the last one taken, so the cleared
            // value isn't mistaken for one that is up to date.
            --m_lastStamp;
            m_value = VALUE_NONE;
        }
    }
    // The base class gets every notification too, after the display mode has been brought up to
    // date.
    return DescrViewField::Notify(code, sender, argument);
}

bool LongtermDescrViewPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect field(0, 0, Width(), Height() - FIELD_MARGIN);
    // The opaque black goes down first, since the panel and then the lamp are painted over it.
    UiFillRect(x, y, canvas, &field, 0, 255);
    PanelBall::Draw(x, y, canvas);
    const int32_t lampX = (m_style & STYLE_LAMP_RIGHT) ? Width() - LAMP_RIGHT_INSET : LAMP_LEFT_X;
    DrawPulse(x, y, canvas, lampX, LAMP_Y);
    return true;
}

}  // namespace GaugeBase
