#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The loudness-meter group of a four-engine unit's meter engine (engine 3 or 4): one table of
// offsets 34..52 from the engine's block of ids (192 or 255), with short and long value texts. The
// reference and the alert threshold print in the unit the meter counts in. The families give their
// rows (their limits and value names differ), their group number and the class name their range
// warnings carry.
class UnitGaugeGroup : public ParamTableGroup {
public:
    // Offsets from the engine's id base.
    enum Offset : int32_t {
        LOUDNESS_UNIT = 34, LU_REFERENCE = 35, LOW_LEVEL_BELOW = 36, PEAK_INDICATOR = 37, ALERT_INDICATOR = 38,
        RADAR_SPEED = 39, RADAR_RESOLUTION = 40, PAUSE = 41, RESET = 42, DESCRIPTOR_1 = 43, DESCRIPTOR_2 = 44,
        LOUDNESS_STD = 45, SLIDING_LOUDNESS = 46, LOUDNESS_MAX = 47, MOMENTARY_RANGE = 48, PROG_ID = 49,
        M_THRESHOLD = 50, TP_METERS = 51, PRESETS = 52,
    };
    static constexpr int32_t FIRST_OFFSET = LOUDNESS_UNIT;
    static constexpr int32_t LAST_OFFSET = PRESETS;
    static constexpr int32_t ROWS = LAST_OFFSET - FIRST_OFFSET + 1;
    static constexpr int32_t UNIT_LKFS = 2;
    static constexpr int32_t M_THRESHOLD_OFF = 1;

    // Meter engine 2 (engine 3, ids from 192) or 3 (engine 4, ids from 255); another is engine 3.
    static int32_t BaseOf(int engine) { return engine == 3 ? 255 : 192; }
    int32_t Base() const { return GetIdBase(); }

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

protected:
    // `className` names the range warnings ("Class" of "Class::GetParamMin()").
    UnitGaugeGroup(int engine, uint8_t group, std::span<const ParamRow> rows, const char* className);

private:
    std::string m_minCaller, m_maxCaller;
};
