#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

class DeviceBaseBall;

// The Kestrel's input and monitoring side (input preset type, group 0): the three sources, the
// source and speaker-set choice, the down-mix, the monitor controls, per-channel mute, solo and
// phase, the signal generator, the noise-floor view, the remote keys, the main page's display
// settings, the headphones and the sweet spot.
//
// Limits that follow values (Channel Select at 96 kHz, Model and Impedance by Vendor and Model) read
// them through the device ball's mirror without the task's lock, so the synchronisation task may
// ask them with its mutex held.
class DeviceParamGroupIn : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 3;
    static constexpr uint8_t GROUP = 0;
    enum Id : int32_t {
        SOURCE = 532, NOISE_TYPE = 533, NOISE_CORRELATE = 534, CHANNEL_SELECT = 535, GENERATOR_ALL = 536,
        GENERATOR_ON = 537, SINE_LEVEL = 538, NOISE_FLOOR_ON = 539, NOISE_FLOOR_ZOOM = 540, DOWNMIX_ON = 541,
        DOWNMIX = 542, DOWNMIX_GAIN_FIRST = 543, DOWNMIX_GAIN_LAST = 546, SINE_FREQUENCY = 547, LEVEL_RMS = 548,
        DELAY = 549, DELAY_UNIT = 550, MONO_SIDE = 551, MONITOR_MS = 552, MONO_SUM = 553,
        SOURCE_FORMAT_FIRST = 554,   // source s: 554 + 2s
        SOURCE_GAIN_FIRST = 555,     // source s: 555 + 2s
        SOLO_SELECT = 560, MUTE_FIRST = 561, SOLO_FIRST = 569, PHASE_FIRST = 577,
        MASTER_FADER = 585, CUT = 586, DIM = 587, DIM_LEVEL = 588, REF_SELECT = 589, REF_LEVEL_FIRST = 590,
        F1_KEY = 593, ALT_KEY = 596, SPEAKER_SET = 597,
        SET_CHANNEL_ON_FIRST = 598,  // set s, channel c: 598 + 8s + c, up to 617
        PHONES_LEFT_ON = 622, PHONES_RIGHT_ON = 623,
        M1_METER_TYPE = 630, UPPER_BARGRAPH = 631, LOWER_BARGRAPH = 632, RIGHT_DESCRIPTOR = 633,
        SPL_WEIGHTING = 634, VENDOR = 635, MODEL = 636, IMPEDANCE = 637, GAIN_TRIM = 638, BALANCE = 639,
        OTHER_IMPEDANCE = 640, OTHER_GAIN = 641, OTHER_BALANCE = 642, SWEET_SPOT = 643, F4_KEY = 644,
        F5_KEY = 645, OUTER_RING = 646,
    };
    static constexpr int32_t SOURCES = 3;
    static constexpr int32_t VENDOR_OTHER = 0;
    static constexpr int32_t VENDORS = 7;
    static constexpr int32_t MODEL_PLACES = 9;       // per vendor
    static constexpr int32_t IMPEDANCE_PLACES = 2;   // per model
    static constexpr size_t ROWS = 105;

    DeviceParamGroupIn();

    // The source and speaker-set names the operator gave, the headphone texts by the current
    // Vendor, the sine frequencies the generator names and the delay in the chosen unit; the
    // row's text otherwise.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    // A headphone model's name ("N/A" for a place without one); vendor or model outside the
    // table: null.
    static const char* ModelName(int32_t vendor, int32_t model);
    // The name of impedance `place` of a model; null outside the table.
    static const char* ImpedanceName(int32_t vendor, int32_t model, int32_t place);

protected:
    // Channel Select's maximum at 96 kHz.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
};

namespace kestrel {

extern const std::span<const ParamRow> kInTable;
// The ids without a row that answer a range (the unit's spare switches).
extern const std::span<const ParamIdRange> kInUnlisted;

}  // namespace kestrel
