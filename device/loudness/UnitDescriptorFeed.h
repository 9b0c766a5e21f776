#pragma once
#include <cstdint>

class DeviceBaseBall;

namespace GaugeBase {

class DescrViewField;

// Feeds one descriptor field or long-term panel from a unit's loudness-meter module: meter 10
// program loudness, 11 loudness maximum, 12 loudness range, 13 true-peak maximum, 14 sliding
// loudness, in tenths (below -999 no value). Program loudness and range show only while meter 18
// (the measurement state) reads 2; the sliding loudness pulses while meter 19 reads 0. The
// loudness values show relative to the field's target. UI thread only.
class UnitDescriptorFeed {
public:
    enum Meter : int {
        METER_PROGRAM = 10, METER_MAX = 11, METER_RANGE = 12, METER_TRUE_PEAK = 13, METER_SLIDING = 14,
        METER_STATE = 18, METER_SLIDING_STATE = 19,
    };
    static constexpr int32_t MEASURING = 2;

    // The meter a descriptor selection shows: 0 range, 1 program, 2 sliding, 3 maximum, 5 true
    // peak; -1 for "Off" (4) and anything else.
    static int MeterOfSelection(int32_t selection);
    // The value a meter word shows: relative to `target` for the loudness meters with a value.
    static int32_t Shown(int meter, int32_t value, int32_t target);

    // Reads `meter` (and the states it follows) when one of them moved and puts it into `field`;
    // true when something moved. A meter of -1 shows nothing. With `ownStates` the measurement
    // state's own number (0 "--", 1 "-", 2 the value, 3 blank) picks the display, a larger or
    // negative one changing nothing; else any state but 2 shows "--".
    bool Feed(DescrViewField& field, DeviceBaseBall* device, int module, int meter, bool ownStates = false);
    // The next Feed reads again even when nothing moved.
    void Invalidate();

private:
    static constexpr int WATCHED = 3;   // the meter, the measurement state, the sliding state
    uint32_t m_stamps[WATCHED] = {};
    int m_meter = -1;
};

}  // namespace GaugeBase
