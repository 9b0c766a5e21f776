#pragma once
#include "device/loudness/GaugeParamTexts.h"
#include "device/params/ParamTableGroup.h"

#include <array>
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

    // What a family's rows differ in: the alert modes (short and long texts) and the true-peak
    // settings, each ranging over its texts.
    struct FamilyTexts {
        std::span<const char* const> alert, alertLong, truePeak;
    };
    static constexpr ParamRef ON_UNIT[] = {{OWN_GROUP, LU_REFERENCE}, {OWN_GROUP, M_THRESHOLD}};

    // The nineteen rows, offsets 34..52, with the family's texts.
    static constexpr std::array<ParamRow, ROWS> RowsOf(const FamilyTexts& f)
    {
        using namespace GaugeParamTexts;
        const auto last = [](std::span<const char* const> names) { return static_cast<int32_t>(names.size()) - 1; };
        return {{
            Row(LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit).Dependants(ON_UNIT),
            Row(LU_REFERENCE, "LU Reference", -72, -12).Short("LU Ref"),
            Row(LOW_LEVEL_BELOW, "Low Level Below", -30, -6).Short("Low Lev Below"),
            Row(PEAK_INDICATOR, "Peak Indicator", 0, 30),
            Row(ALERT_INDICATOR, "Alert Indicator", 0, last(f.alert)).Names(f.alert).AltNames(f.alertLong),
            Row(RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed),
            Row(RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kRadarResolution),
            Row(PAUSE, "Pause", 0, 1),
            Row(RESET, "Reset", 0, 1),
            Row(DESCRIPTOR_1, "Descriptor 1", 0, 4).Short("Desc. 1").Names(kDescriptor),
            Row(DESCRIPTOR_2, "Descriptor 2", 0, 4).Short("Desc. 2").Names(kDescriptor),
            Row(LOUDNESS_STD, "Loudness Std", 0, 2).Short("Ldn Std").Names(kStdNew).AltNames(kStdNewLong),
            Row(SLIDING_LOUDNESS, "Sliding Loudness", 0, 8).Names(kSliding),
            Row(LOUDNESS_MAX, "Loudness Max", 0, 4).Short("Ldn Max").Names(kLoudnessMax),
            Row(MOMENTARY_RANGE, "Momentary Range", 0, 1).Names(kMomentaryRange),
            Row(PROG_ID, "ProgID", 0, 999),
            Row(M_THRESHOLD, "M Threshold", -60, 1),
            Row(TP_METERS, "TP Meters", 0, last(f.truePeak)).Names(f.truePeak),
            Row(PRESETS, "Presets", 0, 1).Discrete(),
        }};
    }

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
