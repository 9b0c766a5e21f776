/*
 * Turns raw parameter values of an early-reflection generator into display text. GetValueText
 * works out which row an id belongs to, reads the other group values its rule needs through Read,
 * and passes plain numbers to the static text helpers, which need no device. In those texts a
 * trailing " *" marks a number that a global multiplier or offset alters, and brackets mark a
 * result beyond its limit. Ids without a rule here go on to ParamTableGroup.
 */
#include "algorithms/reverb/EarlyReflectionGroup.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using E = EarlyReflection;

constexpr int32_t LINEAR_DELAY_END = 2000;
constexpr double LINEAR_MS_PER_STEP = 0.02;
// The curve meets the linear part at the switch: 0.02 * 2000 is 40 ms, and the exponential at 2000
// gives about 5.69 + 34.31, also 40. Changing one constant alone makes the delay jump there.
constexpr double CURVE_SCALE = 0.00504444096428198;
constexpr double CURVE_RATE = 0.00351419509755121;
constexpr double CURVE_OFFSET = 34.3087964047595;
constexpr double TWO_DECIMALS_BELOW_MS = 40.0;
constexpr double ONE_DECIMAL_BELOW_MS = 1000.0;
constexpr double LONGEST_MS = 9000.0;
constexpr int32_t POSITION_SCALE = 63;
constexpr const char* DEGREE = "\u00B0";

template <typename... Args>
std::string Printf(const char* format, Args... args)
{
    // snprintf cuts longer output to 63 characters, so a huge number from an out-of-range value
    // cannot overrun the buffer. The arguments go through C varargs and must match the format
    // exactly.
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

double Percent(int32_t value)
{
    return value * 100.0 / 30.0;
}

}  // namespace

// The layout is copied, but its spans still point at the caller's arrays, which must outlive the
// group.
EarlyReflectionGroup::EarlyReflectionGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                           const Layout& layout)
    : ParamTableGroup(type, group, rows), m_layout(layout)
{
}

double EarlyReflectionGroup::DelayValueToMs(int32_t value)
{
    if (value < LINEAR_DELAY_END)
        return LINEAR_MS_PER_STEP * value;
    return CURVE_SCALE * std::exp(CURVE_RATE * value) + CURVE_OFFSET;
}

std::string EarlyReflectionGroup::DelayText(int32_t value, int32_t multiplier)
{
    const double ms = DelayValueToMs(value);
    std::string text;
    if (ms < TWO_DECIMALS_BELOW_MS) {
        text = Printf("%.2f ms", ms);
    } else {
        // The multiplied delay picks the form; the number is the tap's own.
        const double effective = multiplier / 100.0 * ms;
        // With a multiplier of 200, a 600 ms tap counts as 1200 ms here and reads "600 ms *"
        // instead of "600.0 ms *".
        if (effective < ONE_DECIMAL_BELOW_MS)
            text = Printf("%.1f ms", ms);
        else
            text = Printf(effective > LONGEST_MS ? "(%.0f ms)" : "%.0f ms", ms);
    }
    if (value != 0 && multiplier != E::MULTIPLIER_UNITY)
        text += " *";
    return text;
}

std::string EarlyReflectionGroup::ShadeText(int32_t value, int32_t offset)
{
    const double p = Percent(value);
    if (p == 0.0)
        return "0 %";
    // Both ends of 0..30 at once: a sum below 0 wraps far above 30.
    const bool outside = static_cast<uint16_t>(value + offset) > E::SHADE_MAX;
    // Shade 20 with offset 15 sums to 35 and reads "(67 %) *"; the percentage is the tap's own 20
    // of 30.
    std::string text = Printf(outside ? "(%.0f %%)" : "%.0f %%", p);
    if (offset != 0)
        text += " *";
    return text;
}

std::string EarlyReflectionGroup::FeedbackText(int32_t value, int32_t offset, int64_t sum)
{
    // The sum covers the whole group, so going over 30 brackets every tap that has feedback, while
    // a tap at 0 stays plain.
    std::string text = Printf(value > 0 && sum > E::FEEDBACK_MAX ? "(%.0f %%)" : "%.0f %%", Percent(value));
    if (value != 0 && offset != 0)
        text += " *";
    return text;
}

std::string EarlyReflectionGroup::PanText(int32_t value) const
{
    if (value == 0)
        return "Center";
    // Widened first, because the magnitude of INT32_MIN does not fit in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    int64_t degrees = magnitude;
    if (!m_layout.panDegrees.empty()) {
        // A device word past the table has no angle: it reads as the number.
        if (magnitude >= static_cast<int64_t>(m_layout.panDegrees.size()))
            return Printf("%d", static_cast<int>(value));
        // The last entry is straight behind the listener, so the sign is dropped and both ends
        // read "Back".
        if (magnitude == static_cast<int64_t>(m_layout.panDegrees.size()) - 1)
            return "Back";
        degrees = m_layout.panDegrees[static_cast<size_t>(magnitude)];
    }
    return Printf(value > 0 ? "%lld%s Right" : "%lld%s Left", static_cast<long long>(degrees), DEGREE);
}

int32_t EarlyReflectionGroup::Read(DeviceBaseBall* device, int32_t id, int32_t fallback) const
{
    return device ? device->GetParamValue(m_type, m_group, id) : fallback;
}

std::string EarlyReflectionGroup::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // A missing parameter or one of another group becomes -1. The default focus is -1 too, which
    // is why that branch also asks for id >= 0.
    const int32_t id = param && param->GetGroup() == this ? param->GetId() : -1;
    if (id >= m_layout.firstTap && id < m_layout.firstTap + E::TAP_ROWS) {
        // Taps lie six ids apart, so the remainder is the TapParam: firstTap + 8 leaves 2, a PAN.
        switch ((id - m_layout.firstTap) % E::TAP_PARAMS) {
        case E::DELAY:
            return DelayText(value, Read(device, E::DELAY_MULTIPLIER, E::MULTIPLIER_UNITY));
        case E::LEVEL:
            return value == E::LEVEL_OFF ? std::string("Off") : Printf("%.1f dB", value * 0.5);
        case E::PAN:
            return PanText(value);
        case E::SHADE:
            return ShadeText(value, Read(device, E::SHADE_OFFSET, 0));
        case E::FEEDBACK: {
            const int32_t offset = Read(device, E::FB_OFFSET, 0);
            int64_t sum = 0;
            for (int32_t tap = 0; tap < E::TAPS; ++tap) {
                const int32_t feedback = Read(device, TapId(tap, E::FEEDBACK), 0);
                // The offset counts only for taps that have feedback. Taps at 10 and 15 with
                // offset 5 give 15 + 20 = 35, above 30, and the silent taps add nothing.
                if (feedback > 0)
                    sum += static_cast<int64_t>(feedback) + offset;
            }
            return FeedbackText(value, offset, sum);
        }
        // PHASE has no rule of its own and leaves the switch for the base class call at the end.
        default:
            break;
        }
    } else if (id == E::SHADE_OFFSET || id == E::FB_OFFSET) {
        const double p = Percent(value);
        return p == 0.0 ? std::string("0") : Printf("%+.0f", p);
    } else if (std::find(m_layout.positions.begin(), m_layout.positions.end(), id) != m_layout.positions.end()) {
        return Printf("%0.2f", static_cast<double>(value) / POSITION_SCALE);
    } else if (id >= 0 && id == m_layout.focus) {
        // Doubled in 64 bits and clamped, so an extreme value cannot overflow the int.
        return Printf("%d %%", static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) * 2, INT32_MIN, INT32_MAX)));
    } else if (id == E::OUTPUT_FORMAT && !m_layout.formatNames.empty()) {
        const int64_t k = static_cast<int64_t>(value) - m_layout.formatFirst;
        if (k >= 0 && k < static_cast<int64_t>(m_layout.formatNames.size()))
            return m_layout.formatNames[static_cast<size_t>(k)];
        return Printf("%d", static_cast<int>(value));
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
