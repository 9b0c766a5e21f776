/*
 * Turns meter words from the device into a lit angle and paints the lamps below that angle. New
 * data goes through SetValue and parameter changes arrive through the four links; both merely
 * raise m_changed, which the next Tick turns into a redraw. BuildLamps works out the lamp geometry
 * beforehand, as rectangle blocks or as pixel lists, so Draw just picks a colour or a list per
 * lamp. SetParamIds may run before or after Create, because both bind the links and compute the
 * thresholds again.
 */
#include "device/loudness/ShortTermMeter.h"

#include <algorithm>

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiNotify.h"
#include "ui/UiTickDemand.h"

#include <cmath>
#include <numbers>

namespace GaugeBase {

namespace {

constexpr int32_t MARK_CAPACITY = LAMP_MARK_MAX_PIXELS;
constexpr float PLAIN_SPREAD = 0.4f;    // the three radial segments of a plain lamp, in degrees
constexpr int32_t PLAIN_INNER = 2;      // from the arc radius outwards
constexpr int32_t PLAIN_LENGTH = 5;

// Without a host this answers true while Gen2Mode answers false, so Create then builds no lamps
// and the meter stays bare until SetActive(true) allocates the lists.
bool AntiAliasEnabled()
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->IsAntiAliasEnabled() : true;
}

bool Gen2Mode()
{
    DeviceHost* host = DeviceHost::Get();
    return host && host->IsGen2Mode();
}

// Halves go towards positive infinity, also for negative input: -2.5 gives -2, where std::lround
// would give -3. The lamp offsets from the centre are negative on two sides, so the choice shifts
// pixels there.
int32_t RoundHalfUp(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}  // namespace

float ShortTermMeter::LampAngle(int lamp)
{
    return FIRST_ANGLE + LAMP_STEP * static_cast<float>(lamp);
}

// A value of 500 gives 0.5 * 99.9011 * 2.73 + 90, about 226.4 degrees, and 1000 just reaches the
// cap of 362.73. The cap lies above the last lamp at 360.27, so a full value lights all 100.
// Negative values, VALUE_NONE among them, end below FIRST_ANGLE and light nothing.
float ShortTermMeter::LitAngle(int32_t value)
{
    const float a = static_cast<float>(value) * 0.001f * 99.9011f * LAMP_STEP + FIRST_ANGLE;
    return a > LAST_ANGLE ? LAST_ANGLE : a;
}

// For 500 the lit angle is about 226.4, so lamps 0 to 49 count (lamp 49 sits at 223.77) and the
// result is 50.
int ShortTermMeter::LitLamps(int32_t value)
{
    const float a = LitAngle(value);
    int lit = 0;
    if (a > FIRST_ANGLE)
        while (lit < LAMPS && LampAngle(lit) < a)
            ++lit;
    return lit;
}

// Both comparisons are strict, so an angle equal to a threshold keeps the lower state. With
// threshold 2 at 270, lamp 65 (267.45) is still below it and lamp 66 (270.18) is the first in
// state 2.
int ShortTermMeter::LampState(float angle, float threshold1, float threshold2)
{
    if (angle > threshold2)
        return 2;
    return angle > threshold1 ? 1 : 0;
}

int16_t ShortTermMeter::ConvertReading(int16_t reading, int32_t momentaryRange, int32_t reference)
{
    // The reference counts in halves and the reading in tenths. Reading -230 with reference -46
    // gives x = 0, which becomes 666 in either range (18000 / 27 or 36000 / 54), a little past 12
    // o'clock.
    const float x = static_cast<float>(reading) * 0.1f - static_cast<float>(reference) * 0.5f;
    const float v = momentaryRange == 0 ? (x + 18.0f) * 1000.0f / 27.0f : (x + 36.0f) * 1000.0f / 54.0f;
    // Clamping comes before the narrowing: reading 32767 would give about 122000 in the smaller
    // range and wrap to an unrelated value in 16 bits.
    return static_cast<int16_t>(static_cast<int32_t>(std::clamp(v, -32768.0f, 32767.0f)));   // any device word
}

// One step is 10 degrees in range 0 and 5 in the others, close to the 27 and 54 unit spans of
// ConvertReading. A frame engine's 24 in the wide range means -6 steps, so 270 - 30 = 240 degrees.
float ShortTermMeter::LowThreshold(int32_t lowLevel, int32_t momentaryRange, bool newerUnit)
{
    float x = static_cast<float>(newerUnit ? lowLevel : lowLevel - 30);
    x *= momentaryRange != 0 ? 5.0f : 10.0f;
    return TOP_ANGLE + x;
}

ShortTermMeter::ShortTermMeter()
{
    // A negative id means "not mapped": Value then returns its fallback and BindLinks binds null.
    m_ids.words.fill(-1);
    for (ParamLink* link : {&m_referenceLink, &m_unitLink, &m_lowLevelLink, &m_rangeLink})
        link->SetOwner(this);
}

ShortTermMeter::~ShortTermMeter() = default;

bool ShortTermMeter::Create(int32_t x, int32_t y, int32_t width, int32_t height, int meterIndex,
                            const UiColor* colors, UiBall* parent)
{
    if (!PanelBall::Create(x, y, width, height, COLOR_NONE, 0, parent))
        return false;
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    m_module = m_editor ? m_editor->m_DynMeterModule : 0;
    m_meterIndex = meterIndex;
    for (int i = 0; i < 3; ++i)
        m_colors[i] = colors ? colors[i] : 0;
    m_value = VALUE_NONE;
    m_cx = RoundHalfUp(width / 2.0);
    m_cy = RoundHalfUp(height / 2.0) - 5;
    m_radius = height / 2 - 17;
    // The mode has to be known before AllocBuffers, which refuses to work in plain mode, and the
    // centre and radius before BuildLamps, which bakes them into the geometry.
    m_antiAlias = AntiAliasEnabled();
    FreeBuffers();
    if (Gen2Mode() && m_antiAlias)
        AllocBuffers();
    if (!m_antiAlias || Gen2Mode())
        BuildLamps();
    BindLinks();
    UpdateThresholds();
    return true;
}

bool ShortTermMeter::IsNewerUnit() const
{
    return m_device && m_device->IsAvocetDevice();
}

int32_t ShortTermMeter::Value(int role, int32_t fallback) const
{
    const int16_t id = m_ids[role];
    if (id < 0 || !m_device || !m_editor)
        return fallback;
    // The unit parameter may have an address of its own, so its type and group are resolved from
    // the map; other roles use the editor's pair.
    uint8_t type = m_editor->m_PresetType, group = m_editor->m_ParamGroup;
    if (role == ROLE_UNIT)
        m_ids.ResolveUnitAddress(type, group, type, group);
    return ParamGroupBase::ShownValue(m_device, type, group, id);
}

void ShortTermMeter::SetParamIds(const GaugeIdMap& map)
{
    for (int role : {ROLE_UNIT, ROLE_REFERENCE, ROLE_LOW_LEVEL, ROLE_MOMENTARY_RANGE, ROLE_UNIT_TYPE, ROLE_UNIT_GROUP})
        m_ids.words[static_cast<size_t>(role)] = map[role];
    BindLinks();
    UpdateThresholds();
}

void ShortTermMeter::BindLinks()
{
    auto param = [this](int role) -> Param* {
        const int16_t id = m_ids[role];
        if (id < 0 || !m_device || !m_editor)
            return nullptr;
        uint8_t type = m_editor->m_PresetType, group = m_editor->m_ParamGroup;
        if (role == ROLE_UNIT)
            m_ids.ResolveUnitAddress(type, group, type, group);
        ParamGroupBase* params = m_device->GetParamGroup(type, group);
        return params ? params->GetParam(id) : nullptr;
    };
    // Frame engines get just the low-level link, since their value arrives ready to show and needs
    // no reference, unit or range.
    const bool newer = IsNewerUnit();
    m_referenceLink.Bind(newer ? param(ROLE_REFERENCE) : nullptr);
    m_unitLink.Bind(newer ? param(ROLE_UNIT) : nullptr);
    m_lowLevelLink.Bind(param(ROLE_LOW_LEVEL));
    m_rangeLink.Bind(newer ? param(ROLE_MOMENTARY_RANGE) : nullptr);
}

void ShortTermMeter::UpdateValue()
{
    if (!m_device)
        return;
    const auto reading = static_cast<int16_t>(m_device->GetMeterValue(m_module, m_meterIndex));
    SetValue(ConvertReading(reading, Value(ROLE_MOMENTARY_RANGE, 0), Value(ROLE_REFERENCE, 0)));
}

void ShortTermMeter::SetValue(int16_t value)
{
    // The flag is accumulated, so setting the same value again before the next tick cannot hide an
    // earlier change.
    m_changed = m_changed || value != m_value;
    m_value = value;
}

void ShortTermMeter::UpdateThresholds()
{
    // With no range id the fallback of 1 selects 5 degrees per step.
    const float threshold1 = LowThreshold(Value(ROLE_LOW_LEVEL, 0), Value(ROLE_MOMENTARY_RANGE, 1), IsNewerUnit());
    m_changed = m_changed || threshold1 != m_threshold1 || m_threshold2 != TOP_ANGLE;
    m_threshold1 = threshold1;
    m_threshold2 = TOP_ANGLE;
}

bool ShortTermMeter::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument && IsNewerUnit())
            UpdateThresholds();
        break;
    case NOTIFY_DEVICE_DATA: {
        // Without a device the stamp compares equal to the stored one and the case ends here,
        // which keeps the m_device uses below from seeing null.
        const uint32_t stamp = m_device ? m_device->GetMeterStamp(m_module, m_meterIndex) : m_stamp;
        if (stamp == m_stamp)
            break;
        m_stamp = stamp;
        if (IsNewerUnit())
            UpdateValue();
        else
            SetValue(static_cast<int16_t>(0u - static_cast<uint32_t>(m_device->GetMeterValue(m_module, m_meterIndex))));
        return true;
    }
    case NOTIFY_PARAM_CHANGED:
        if (sender != this)
            break;
        if (reinterpret_cast<Param*>(argument) == m_lowLevelLink.GetParam())
            UpdateThresholds();
        if (IsNewerUnit())
            UpdateValue();
        return true;
    default:
        break;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool ShortTermMeter::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    const bool changed = m_changed;
    if (changed)
        Invalidate();
    m_changed = false;
    // The base tick stands first in the expression, so it runs whether or not the meter changed.
    return PanelBall::Tick(count, now) || changed;
}

// Chooses between pixel lists and plain blocks. Lists can be missing although the mode is
// unchanged, as after a Create outside Gen2 mode, so a fresh allocation also leads to BuildLamps.
// Going back to plain mode keeps the buffers for the next switch.
void ShortTermMeter::SetActive(bool antiAlias)
{
    const bool changed = antiAlias != m_antiAlias;
    m_antiAlias = antiAlias;
    bool allocated = false;
    if (m_antiAlias && !m_lists)
        allocated = AllocBuffers();
    if (!changed && !allocated)
        return;
    BuildLamps();
}

bool ShortTermMeter::AllocBuffers()
{
    if (!m_antiAlias)
        return false;
    if (!m_lists)
        m_lists = std::make_unique<PixelList[]>(LAMPS * LAMP_STATES);
    if (!m_points)
        m_points = std::make_unique<PixelPoint[]>(static_cast<size_t>(LAMPS * LAMP_STATES * MARK_CAPACITY));
    return true;
}

void ShortTermMeter::FreeBuffers()
{
    m_changed = m_changed || m_lists;
    m_lists.reset();
    m_points.reset();
}

void ShortTermMeter::BuildLamps()
{
    m_changed = true;
    if (!m_antiAlias) {
        m_lampBlocks.clear();
        for (int i = 0; i < LAMPS; ++i) {
            // Each start index is also the end of the lamp before it; the extra entry after the
            // loop closes lamp 99.
            m_lampFirst[static_cast<size_t>(i)] = m_lampBlocks.size();
            for (int k = 0; k < 3; ++k) {
                const double a = (LampAngle(i) + PLAIN_SPREAD * static_cast<float>(k - 1)) * std::numbers::pi / 180.0;
                const double inner = m_radius + PLAIN_INNER, outer = inner + PLAIN_LENGTH;
                ThickLineBlocks(RoundHalfUp(inner * std::cos(a)) + m_cx, RoundHalfUp(inner * std::sin(a)) + m_cy,
                                RoundHalfUp(outer * std::cos(a)) + m_cx, RoundHalfUp(outer * std::sin(a)) + m_cy,
                                m_lampBlocks);
            }
        }
        m_lampFirst[LAMPS] = m_lampBlocks.size();
        return;
    }
    if (!m_lists || !m_points)
        return;
    for (int n = 0; n < LAMPS * LAMP_STATES; ++n) {
        PixelList& list = m_lists[static_cast<size_t>(n)];
        // Each list gets its own slice of the shared point array, so m_points must live as long as
        // the lists. Entry 7 is lamp 1 in state 3: it takes m_colors[2] and starts at point 7 *
        // MARK_CAPACITY.
        list.points = &m_points[static_cast<size_t>(n * MARK_CAPACITY)];
        PixelListInit(list, MARK_CAPACITY, PixelList::MODE_PREMULTIPLIED, 1, 1);
        const int state = n % LAMP_STATES;
        list.color = state == 0 ? UNLIT_MARK : m_colors[state - 1];
    }
    BuildMarksFromImage(m_radius, m_cy, m_lists.get(), m_cx, LAMP_STATES, 255);
}

bool ShortTermMeter::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const float lit = LitAngle(m_value);
    const bool lists = m_antiAlias && m_lists;
    // Plain lamps in a row that share a colour are filled in one pass, in lamp order.
    size_t runFirst = 0;
    UiColor runColor = 0;
    for (int i = 0; i < LAMPS; ++i) {
        const float f = LampAngle(i);
        const bool on = lit > FIRST_ANGLE && f < lit;
        const int state = on ? LampState(f, m_threshold1, m_threshold2) : -1;
        if (m_antiAlias) {
            // State -1 plus one selects list 0, the unlit mark.
            if (lists)
                PixelListBlit(m_lists[static_cast<size_t>(i * LAMP_STATES + state + 1)], x, y, canvas);
            continue;
        }
        const UiColor color = on ? m_colors[state] : UNLIT_PLAIN;
        const size_t first = m_lampFirst[static_cast<size_t>(i)];
        // Colours are compared rather than states, so neighbours in different states with equal
        // colours share a run. With 50 lamps lit in one colour there are two fills, lamps 0 to 49
        // and 50 to 99, the second one after the loop.
        if (i > 0 && color != runColor) {
            FillRectList(x, y, canvas, m_lampBlocks, runFirst, first, runColor, PLAIN_OPACITY);
            runFirst = first;
        }
        runColor = color;
    }
    if (!m_antiAlias)
        FillRectList(x, y, canvas, m_lampBlocks, runFirst, m_lampFirst[LAMPS], runColor, PLAIN_OPACITY);
    return PanelBall::Draw(x, y, canvas);
}

}  // namespace GaugeBase
