/*
 * Shows one meter value as text, with a lamp that can pulse beside a sliding value. The kind given
 * at creation fixes the display mode, and two parameters, a unit and a reference, yield a target
 * in tenths. ShowWord subtracts that target from incoming words of some kinds and hands a changed
 * value to UpdateState, which chooses between number and dash. Each Tick asks for a redraw, and
 * drawing is what moves the pulse on.
 */
#include "device/loudness/DescrViewField.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeTheme.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/UiRect.h"
#include "ui/UiTickDemand.h"

#include <cstdio>
#include <cstring>

namespace GaugeBase {

namespace {

constexpr int32_t LAMP_X = 0;
constexpr int32_t LAMP_Y = 5;

}  // namespace

DescrViewField::DescrViewField()
{
    m_referenceLink.SetOwner(this);
    m_unitLink.SetOwner(this);
}

DescrViewField::~DescrViewField() = default;

int32_t DescrViewField::DisplayModeOf(uint8_t kind)
{
    // No kind gives mode 4, the blank one that UpdateState handles. -1 marks an unknown kind,
    // which CreateField refuses unless its caller allows it.
    switch (kind) {
    case KIND_PROGRAM: return 1;
    case KIND_RANGE: return 0;
    case KIND_SLIDING: return 2;
    case KIND_MAX: return 3;
    case KIND_FIFTH: return 5;
    default: return -1;
    }
}

std::string DescrViewField::StateText(uint8_t state, int16_t value, bool plain)
{
    switch (state) {
    case STATE_DASHES: return "--";
    case STATE_DASH: return "-";
    case STATE_BLANK: return " ";
    default: break;
    }
    char text[32];
    // Values are in tenths: 15 becomes "+1.5", or "1.5" when plain; -235 is "-23.5" either way.
    std::snprintf(text, sizeof text, plain ? "%.1f" : "%+.1f", value * 0.1);
    return text;
}

bool DescrViewField::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint8_t kind,
                            UiBall* parent)
{
    if (!CreateField(x, y, width, height, colorIndex, kind, parent))
        return false;
    const bool ok = m_text.CreateText(0, 0, width, height, "", GaugeFont(FONT_GAUGE_LARGE_VALUE), DT_RIGHT, COLOR_TEXT,
                                      this);
    m_text.SetColor(GAUGE_VALUE_COLOR);
    return ok;
}

bool DescrViewField::CreateField(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                                 uint8_t kind, UiBall* parent, bool anyKind)
{
    int32_t mode = DisplayModeOf(kind);
    if (mode < 0 && anyKind)
        mode = 0;
    if (mode < 0) {
        SysLog::Write("ERROR: DescrViewField::Create(): no descriptor of kind %u", kind);
        return false;
    }
    if (!PanelBall::Create(x, y, width, height, colorIndex, 0, parent))
        return false;
    // Both may be null. The later methods test them, and the module falls back to 0.
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    m_module = m_editor ? m_editor->m_DynMeterModule : 0;
    m_kind = kind;
    // ShowWord ignores a value equal to the stored one, so the dashes stay until a word other than
    // "no value" arrives.
    m_value = VALUE_NONE;
    m_state = STATE_DASHES;
    m_steady = true;
    m_pulse = 0;
    m_displayMode = mode;
    TintedGaugeLamp(m_lamp);
    return true;
}

void DescrViewField::SetParamIds(int32_t referenceId, int32_t unitId, int32_t presetType, int32_t group)
{
    m_referenceId = referenceId;
    m_unitId = unitId;
    m_unitType = presetType;
    m_unitGroup = group;
}

bool DescrViewField::BindFirstLinks()
{
    if (!m_device || !m_editor)
        return false;
    ParamGroupBase* own = m_device->GetParamGroup(m_editor->m_PresetType, m_editor->m_ParamGroup);
    // A negative id unbinds the link, which lets the function be called again after the ids
    // changed.
    m_referenceLink.Bind(own && m_referenceId >= 0 ? own->GetParam(m_referenceId) : nullptr);
    if (m_unitId < 0) {
        m_unitLink.Bind(nullptr);
        return true;
    }
    // A negative type or group means the editor's own. It is resolved before the cast below, where
    // -1 would turn into 255, and the result is kept for later calls.
    if (m_unitType < 0)
        m_unitType = m_editor->m_PresetType;
    if (m_unitGroup < 0)
        m_unitGroup = m_editor->m_ParamGroup;
    ParamGroupBase* unitGroup =
        m_device->GetParamGroup(static_cast<uint8_t>(m_unitType), static_cast<uint8_t>(m_unitGroup));
    m_unitLink.Bind(unitGroup ? unitGroup->GetParam(m_unitId) : nullptr);
    return true;
}

void DescrViewField::ComputeTarget(bool applies)
{
    // Cleared first, so every early return leaves the values without an offset.
    m_target = 0;
    if (m_unitId < 0 || !m_device || !m_editor)
        return;
    if (m_unitType < 0)
        m_unitType = m_editor->m_PresetType;
    if (m_unitGroup < 0)
        m_unitGroup = m_editor->m_ParamGroup;
    const int32_t unit =
        ParamGroupBase::ShownValue(m_device, static_cast<uint8_t>(m_unitType), static_cast<uint8_t>(m_unitGroup), m_unitId);
    // The offset applies only while the unit parameter reads 1 and a reference exists.
    if (!applies || unit != 1 || m_referenceId < 0)
        return;
    const int32_t reference =
        ParamGroupBase::ShownValue(m_device, m_editor->m_PresetType, m_editor->m_ParamGroup, m_referenceId);
    // The reference counts in halves, the target in tenths. Reference 40 with an offset of 43
    // gives (20 - 43) * 10 = -230, and a word of -200 is then shown as 30, "+3.0".
    m_target = static_cast<int32_t>((reference * 0.5 - m_referenceOffset) * 10);
}

void DescrViewField::UpdateTargetLevel()
{
    // The two kinds left out are also the ones ShowWord does not offset.
    ComputeTarget(m_kind != KIND_RANGE && m_kind != KIND_FIFTH);
}

bool DescrViewField::ShowWord(int16_t word)
{
    int32_t value = word;
    // "No value" stays no value: offset by a target it would read as a loudness.
    if (word > VALUE_NONE && (m_kind == KIND_PROGRAM || m_kind == KIND_SLIDING || m_kind == KIND_MAX))
        value -= m_target;
    const auto shown = static_cast<int16_t>(value);
    // Compared after the offset, so the same word is shown again once the target has moved.
    if (shown == m_value)
        return false;
    m_value = shown;
    UpdateState();
    return true;
}

void DescrViewField::UpdateState()
{
    const bool hasValue = m_value > VALUE_NONE;
    switch (m_displayMode) {
    case 0:
    case 1:
        // Modes 0 and 1 only turn a number into a dash here; they do not bring a dashed field
        // back.
        if (m_state == STATE_VALUE)
            m_state = hasValue ? STATE_VALUE : STATE_DASH;
        m_pulse = 0;
        break;
    case 2:
        m_state = hasValue ? STATE_VALUE : STATE_DASH;
        // The pulse starts at its brightest and falls. Starting only from 0 keeps a new value from
        // restarting a pulse already running.
        if (!m_steady && m_pulse == 0) {
            m_pulse = PULSE_HIGH;
            m_pulseDirection = -1;
        } else if (m_steady) {
            m_pulse = 0;
        }
        break;
    case 3:
    case 5:
        m_state = hasValue ? STATE_VALUE : STATE_DASH;
        m_pulse = 0;
        break;
    case 4:
        m_state = STATE_BLANK;
        m_pulse = 0;
        break;
    default:
        return;
    }
    // Plain drops the plus sign, so zero reads "0.0" and not "+0.0".
    const bool plain = m_displayMode == 0 || m_value == 0 || (m_editor && m_editor->m_ParamGroup == GARNET_GROUP);
    m_text.SetText(StateText(m_state, m_value, plain).c_str(), true);
    Invalidate();
}

bool DescrViewField::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    Invalidate();
    PanelBall::Tick(count, now);
    return true;
}

void DescrViewField::DrawPulse(int32_t x, int32_t y, ImageView& canvas, int32_t lampX, int32_t lampY)
{
    if (m_pulse == 0)
        return;
    // One step per draw, so the pulse's speed follows the redraw rate.
    m_pulse += PULSE_STEP * m_pulseDirection;
    if (m_pulse >= PULSE_HIGH) {
        m_pulse = PULSE_HIGH;
        m_pulseDirection = -1;
    } else if (m_pulse <= PULSE_LOW) {
        // PULSE_LOW must stay above 0, because 0 means off and the pulse would stop there for
        // good.
        m_pulse = PULSE_LOW;
        m_pulseDirection = 1;
    }
    if (m_lamp.IsValid())
        UiBlitImage(m_lamp, x, y, canvas, lampX, lampY, m_pulse);
}

bool DescrViewField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect field = GetClientRect();
    // The background is filled first so that the lamp of the previous draw does not show through a
    // dimmer one; the lamp comes last, on top of the panel.
    UiFillRect(x, y, canvas, &field, 0, 255);
    PanelBall::Draw(x, y, canvas);
    DrawPulse(x, y, canvas, LAMP_X, LAMP_Y);
    return true;
}

}  // namespace GaugeBase
