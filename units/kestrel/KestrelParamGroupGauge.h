#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

class DeviceBaseBall;

// The settings of one of the Kestrel's two loudness meters (group 6 of the meter's preset type):
// M1 (engine 2, ids 366 + r) and M2 (engine 3, ids 432 + r), r the offsets below. Both tables are
// one template with the engine's base added; M1 names two rows for its place on the main page.
class KestrelParamGroupGauge : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 6;
    static constexpr int32_t M1_BASE = 366, M2_BASE = 432;
    static constexpr int32_t ENGINE_M1 = 2, ENGINE_M2 = 3;
    enum Offset : int32_t {
        LOUDNESS_UNIT = 34, LU_REFERENCE = 35, LOW_LEVEL_BELOW = 36, PEAK_INDICATOR = 37, RADAR_SPEED = 39,
        RADAR_RESOLUTION = 40, PAUSE = 41, RESET = 42, DESCRIPTOR_1 = 43, DESCRIPTOR_2 = 44, LOUDNESS_STD = 45,
        SLIDING_LOUDNESS = 46, LOUDNESS_MAX = 47, MOMENTARY_RANGE = 48, PROG_ID = 49, SILENT_SPARE = 50,
        TP_METERS = 51, AUDIO_FORMAT = 53, BACK_GAIN = 54, SIDE_GAIN = 55,
    };
    static constexpr size_t ROWS = 19;

    // Engine 2 with table flag 0 is M1 (base 366), engine 3 with flag 1 M2 (base 432); the
    // preset type is the engine + 3.
    KestrelParamGroupGauge(int32_t engine, int32_t tableFlag);

    int32_t Base() const { return m_base; }

    // The reference in the unit-wide loudness unit, the true-peak indicator and the surround gains
    // where they apply; the row's text otherwise.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // An id without a row answers 0 with a warning line (offset 50: silently).
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

private:
    int32_t Limit(DeviceBaseBall* device, int32_t id, bool maximum);
    // The surround gains apply: M1 while the current source is 7.1, M2 while its Audio Format is.
    bool SurroundGainsApply(DeviceBaseBall* device);

    int32_t m_base;
};

namespace kestrel {

extern const std::span<const ParamRow> kGaugeM1Table;
extern const std::span<const ParamRow> kGaugeM2Table;

}  // namespace kestrel
