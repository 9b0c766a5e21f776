#pragma once
#include "algorithms/reverb/EarlyReflectionRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameter group of an early-reflection generator (Sodalite, Sunstone): its table, and the
// value texts that read other parameters of the group (the delay with the multiplier, the shade
// with its offset, the feedback with the sum over every tap) or a rule of their own (offsets,
// positions, pans). What differs between the generators is the layout record. Any thread for the
// range queries; the texts on the UI thread.
class EarlyReflectionGroup : public ParamTableGroup {
public:
    struct Layout {
        int32_t firstTap;                        // "Delay 1"
        int32_t shadeEq;                         // "Lo Freq"; Apply follows "Hi Gain"
        std::span<const int32_t> positions;      // "%0.2f" of value / 63
        int32_t focus = -1;                      // "%d %%" of twice the value; -1: none
        // The pan's degrees by its magnitude, whose last entry reads "Back"; empty: the value itself.
        std::span<const int16_t> panDegrees = {};
        // Output Format's names from value `formatFirst` on; empty: the row's own names.
        std::span<const char* const> formatNames = {};
        int32_t formatFirst = 0;
    };

    EarlyReflectionGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const Layout& layout);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    const Layout& GetLayout() const { return m_layout; }
    int32_t TapId(int32_t tap, int32_t p) const { return EarlyReflection::TapId(m_layout.firstTap, tap, p); }

    // A delay value's milliseconds: 0.02 ms a step below 2000, an exponential curve to 9000 ms at 4095.
    static double DelayValueToMs(int32_t value);
    // The texts by their rules; `multiplier`, `offset` and `sum` as the group reads them.
    static std::string DelayText(int32_t value, int32_t multiplier);
    static std::string ShadeText(int32_t value, int32_t offset);
    static std::string FeedbackText(int32_t value, int32_t offset, int64_t sum);
    std::string PanText(int32_t value) const;

private:
    // A value of this group; `fallback` without a device.
    int32_t Read(DeviceBaseBall* device, int32_t id, int32_t fallback) const;

    Layout m_layout;
};
